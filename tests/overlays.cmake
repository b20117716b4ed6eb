add_executable(test_overlays
  overlays/read_back_test.cpp
  overlays/ornaments_test.cpp
  overlays/ornament_rings_test.cpp
  overlays/greeting_test.cpp
  overlays/greeting_year_test.cpp
  overlays/greeting_scripts_test.cpp
)
target_link_libraries(test_overlays PRIVATE gc_core GTest::gtest_main)
# The caption beyond printable ASCII reads the build tree's fonts.
target_compile_definitions(test_overlays PRIVATE GC_TEST_FONT_DIR="${GREETCARD_FONT_DIR}")
add_dependencies(test_overlays gc_fonts)
gtest_discover_tests(test_overlays)
