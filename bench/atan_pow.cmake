# The correctly rounded atan, atan2 and pow against the C library's.
add_executable(bench_atan_pow atan_pow_bench.cpp)
target_link_libraries(bench_atan_pow PRIVATE gc_core benchmark::benchmark)
