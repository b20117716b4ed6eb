add_executable(test_platform
  base/numbers_test.cpp
  base/rng_test.cpp
  base/batch_math_test.cpp
  base/sha256_test.cpp
)
target_link_libraries(test_platform PRIVATE gc_core GTest::gtest_main)
gtest_discover_tests(test_platform)

add_executable(test_canvas
  base/canvas_test.cpp
  base/text_test.cpp
  base/bmp_test.cpp
  base/shown_rows_test.cpp
  base/scaled_canvas_test.cpp
  base/outline_fill_test.cpp
)
target_link_libraries(test_canvas PRIVATE gc_core GTest::gtest_main)
gtest_discover_tests(test_canvas)

add_executable(test_png base/png_test.cpp)
target_link_libraries(test_png PRIVATE gc_png GTest::gtest_main)
gtest_discover_tests(test_png)

# The fold of names to letters; one test reads the committed table's header.
add_executable(test_fold base/fold_test.cpp)
target_link_libraries(test_fold PRIVATE gc_core GTest::gtest_main)
target_compile_definitions(test_fold PRIVATE GC_FOLD_TABLE="${PROJECT_SOURCE_DIR}/core/base/fold_table.inc")
gtest_discover_tests(test_fold)

add_executable(test_names base/name_test.cpp)
target_link_libraries(test_names PRIVATE gc_core GTest::gtest_main)
gtest_discover_tests(test_names)
