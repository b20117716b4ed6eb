# A card's URL read into a name and a year: no Boost, so the fuzz
# configuration builds it too.
include_guard(GLOBAL)
include(${CMAKE_SOURCE_DIR}/card/names.cmake)
add_library(gc_serve_paths STATIC
  ${CMAKE_CURRENT_LIST_DIR}/url_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/card_ask.cpp
)
target_link_libraries(gc_serve_paths PUBLIC gc_card_names gc_core)
