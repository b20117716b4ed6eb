# One picture in the window versus headless: xvfb-run -a build/bin/bench_window
if(GREETCARD_GUI)
  add_executable(bench_window window_bench.cpp)
  target_link_libraries(bench_window PRIVATE gc_window benchmark::benchmark)
  # Whole cards in the window at the screen's scale: bench/density_bench.sh.
  add_executable(window_card_time window_card_time.cpp)
  target_link_libraries(window_card_time PRIVATE gc_window)
endif()
