# The card at a larger scale against the card: time per brush mode, the
# box-filtered difference, side-by-side crops (docs/print.md).
add_executable(scale_bench scale_bench.cpp)
target_link_libraries(scale_bench PRIVATE gc_core gc_png)
