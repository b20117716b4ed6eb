# The card's animation (libwebp's animation encoder), the caption's year and
# list shards: what a card is made as beyond its name.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpmux)
add_library(gc_cli_cards STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frame_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/card_options.cpp
)
target_link_libraries(gc_cli_cards PUBLIC gc_cli CLI11::CLI11 PkgConfig::WEBP)
