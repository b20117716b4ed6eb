# The text libraries built by scripts/text-libs.sh link and run, and give
# the line every target gives, whatever the environment asks of them.
include(${CMAKE_CURRENT_LIST_DIR}/text_libs/smoke.cmake)
add_test(NAME text_libs_smoke
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/text_libs/check.sh native $<TARGET_FILE:text_libs_smoke>)
set_tests_properties(text_libs_smoke PROPERTIES LABELS portable ENVIRONMENT "FONTS=${GREETCARD_TEXT_FONTS}")
