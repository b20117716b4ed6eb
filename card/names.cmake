# The card formats and the words about a name: no rendering, so the fuzz
# configuration builds them too.
include_guard(GLOBAL)
add_library(gc_card_names STATIC
  ${CMAKE_CURRENT_LIST_DIR}/format.cpp
)
target_link_libraries(gc_card_names PUBLIC gc_core)
