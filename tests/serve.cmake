# greetcard-serve: its parts on their own, and the service over real HTTP on
# 127.0.0.1 with curl (tests/serve/serve_test.sh; about a minute and a half).
if(TARGET greetcard-serve)
  add_executable(test_serve serve/serve_parts_test.cpp)
  target_link_libraries(test_serve PRIVATE gc_serve GTest::gtest_main)
  gtest_discover_tests(test_serve DISCOVERY_TIMEOUT 30)
  add_test(NAME serve_http
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/serve/serve_test.sh $<TARGET_FILE:greetcard-serve>
            $<TARGET_FILE:greetcard-render> ${CMAKE_CURRENT_SOURCE_DIR}/golden/cards.txt)
  set_tests_properties(serve_http PROPERTIES LABELS e2e TIMEOUT 300 RUN_SERIAL ON)
endif()
