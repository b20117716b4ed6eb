# The card's animation (libwebp's animation encoder), the caption's year and
# list shards: what a card is made as beyond its name. Where libwebp is not
# to be had (the Windows cross-build), the tool makes still cards only and
# says so when asked for an animation.
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpmux)
endif()
add_library(gc_cli_cards STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frame_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/card_options.cpp
)
target_link_libraries(gc_cli_cards PUBLIC gc_cli CLI11::CLI11)
if(TARGET PkgConfig::WEBP)
  target_sources(gc_cli_cards PRIVATE ${CMAKE_CURRENT_LIST_DIR}/animation.cpp)
  target_link_libraries(gc_cli_cards PUBLIC PkgConfig::WEBP)
  target_compile_definitions(gc_cli_cards PUBLIC GREETCARD_ANIMATION=1)
else()
  target_compile_definitions(gc_cli_cards PUBLIC GREETCARD_ANIMATION=0)
endif()
