add_executable(test_render
  render/orbit_field_test.cpp
  render/shaping_test.cpp
  render/brush_test.cpp
  render/scan_test.cpp
  render/stage_rows_test.cpp
  render/scaled_brush_test.cpp
)
target_link_libraries(test_render PRIVATE gc_core GTest::gtest_main)
gtest_discover_tests(test_render)
