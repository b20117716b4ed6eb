# Whole cards in-process, the native side of the web page's timing table
# (tests/web/run.sh --measure).
add_executable(card_time card_time.cpp)
target_link_libraries(card_time PRIVATE gc_core)
