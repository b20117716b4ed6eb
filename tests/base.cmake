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

# Text in any script: laid out, shaped and drawn with the fonts of the
# build tree's fonts folder (cmake/fonts.cmake).
add_executable(test_shaping base/shaped_text_test.cpp)
target_link_libraries(test_shaping PRIVATE gc_core GTest::gtest_main)
target_compile_definitions(test_shaping PRIVATE GC_TEST_FONT_DIR="${GREETCARD_FONT_DIR}")
add_dependencies(test_shaping gc_fonts)
gtest_discover_tests(test_shaping)

# Shaped captions ignore what the environment asks of the text libraries.
add_executable(shaped_caption_digest base/shaped_caption_digest.cpp)
target_link_libraries(shaped_caption_digest PRIVATE gc_core)
add_dependencies(shaped_caption_digest gc_fonts)
add_test(NAME shaping_ignores_environment
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/base/shaping_environment.sh $<TARGET_FILE:shaped_caption_digest>
          ${GREETCARD_FONT_DIR})
