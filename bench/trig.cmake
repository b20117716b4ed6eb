add_executable(trig_bench trig_bench.cpp)
target_link_libraries(trig_bench PRIVATE gc_core benchmark::benchmark)
