# What a card is made as beyond its name: the animation, the year, shards.
if(TARGET gc_cli_cards)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(WEBP_DECODE REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
  add_executable(test_cards
    cards/frame_plan_test.cpp
    cards/shard_test.cpp
    cards/animation_test.cpp
    cards/card_options_tool_test.cpp
    cards/print_test.cpp
  )
  target_link_libraries(test_cards PRIVATE gc_cli_cards PkgConfig::WEBP_DECODE GTest::gtest_main)
  target_compile_definitions(test_cards PRIVATE GREETCARD_RENDER="$<TARGET_FILE:greetcard-render>")
  add_dependencies(test_cards greetcard-render)
  gtest_discover_tests(test_cards DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 900)

  # The animation played by a real browser: headless Chromium, driven over
  # its DevTools protocol; skipped (with a message) where there is none.
  find_program(NODE node)
  if(NODE)
    add_test(NAME browser_plays_animated_card
      COMMAND ${CMAKE_SOURCE_DIR}/tests/browser/play_card.sh $<TARGET_FILE:greetcard-render> ${NODE}
              ${CMAKE_SOURCE_DIR}/tests/browser/play_in_chromium.mjs)
    set_tests_properties(browser_plays_animated_card PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS e2e)
  endif()
endif()

# The printed pages as qpdf and poppler's tools read them.
if(TARGET greetcard-render)
  add_test(NAME printed_pages_read_back
    COMMAND ${CMAKE_SOURCE_DIR}/tests/print/check_pdf.sh $<TARGET_FILE:greetcard-render>)
  set_tests_properties(printed_pages_read_back PROPERTIES LABELS e2e TIMEOUT 300)
endif()
