# libFuzzer target for reading a card's URL (see serve_fuzz.cpp). Output:
# build-fuzz/bin/fuzz_card_urls.
include(${CMAKE_SOURCE_DIR}/serve/paths.cmake)
add_executable(fuzz_card_urls serve_fuzz.cpp)
target_link_libraries(fuzz_card_urls PRIVATE gc_serve_paths)
target_compile_options(fuzz_card_urls PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_card_urls PRIVATE -fsanitize=fuzzer)
