# Golden cards: one table of SHA-256 digests of finished cards for every
# platform and compiler (tests/golden/cards.txt).
#   ctest -L golden                          check this build
#   cmake --build build --target golden_update   rewrite the table from it
add_executable(golden_check golden/golden_check.cpp)
target_link_libraries(golden_check PRIVATE gc_core)
set(GC_GOLDEN_TABLE ${CMAKE_CURRENT_SOURCE_DIR}/golden/cards.txt)
add_test(NAME golden_cards COMMAND golden_check ${GC_GOLDEN_TABLE})
set_tests_properties(golden_cards PROPERTIES LABELS "golden;portable" TIMEOUT 900)
add_custom_target(golden_update
  COMMAND golden_check --update ${GC_GOLDEN_TABLE}
  DEPENDS golden_check
  USES_TERMINAL)
if(TARGET greetcard-render)
  # The tool's own files: the same digests, by sha256sum.
  add_test(NAME golden_cards_render_tool
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/golden/check_render_tool.sh $<TARGET_FILE:greetcard-render> ${GC_GOLDEN_TABLE})
  set_tests_properties(golden_cards_render_tool PROPERTIES LABELS "golden;e2e" TIMEOUT 900)
  # Names in many scripts: shaped captions from the fonts beside the program.
  add_test(NAME golden_scripts_render_tool
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/golden/check_render_tool.sh $<TARGET_FILE:greetcard-render>
            ${CMAKE_CURRENT_SOURCE_DIR}/golden/scripts.txt)
  set_tests_properties(golden_scripts_render_tool PROPERTIES LABELS "golden;e2e" TIMEOUT 300)
endif()
