# The caption: baked printable ASCII against a line laid out and shaped,
# with the fonts loaded and from their first load.
add_executable(bench_text text_bench.cpp)
target_link_libraries(bench_text PRIVATE gc_core benchmark::benchmark)
target_compile_definitions(bench_text PRIVATE GC_BENCH_FONT_DIR="${GREETCARD_FONT_DIR}")
add_dependencies(bench_text gc_fonts)
