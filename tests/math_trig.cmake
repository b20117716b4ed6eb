# sin, cos and tan against MPFR, bit for bit (a sample; the long run is
# `trig_check 2000000`). Skipped where MPFR is not installed.
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
find_library(GMP_LIBRARY gmp)
if(MPFR_INCLUDE_DIR AND MPFR_LIBRARY AND GMP_LIBRARY)
  add_executable(trig_check math/trig_check.cpp)
  target_include_directories(trig_check PRIVATE ${MPFR_INCLUDE_DIR})
  target_link_libraries(trig_check PRIVATE gc_core ${MPFR_LIBRARY} ${GMP_LIBRARY})
  add_test(NAME math_trig_against_mpfr COMMAND trig_check 20000)
  set_tests_properties(math_trig_against_mpfr PROPERTIES TIMEOUT 300)
  # Writes core/base/math/trig_tables.inc (run by hand: trig_tables_gen > it);
  # the test below fails if the committed file is not what it writes.
  add_executable(trig_tables_gen math/trig_tables_gen.cpp)
  target_include_directories(trig_tables_gen PRIVATE ${MPFR_INCLUDE_DIR})
  target_link_libraries(trig_tables_gen PRIVATE ${MPFR_LIBRARY} ${GMP_LIBRARY})
  add_test(NAME math_trig_tables_regenerate
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:trig_tables_gen>
            -DEXPECTED=${PROJECT_SOURCE_DIR}/core/base/math/trig_tables.inc
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/trig_tables.inc.new
            -P ${CMAKE_CURRENT_SOURCE_DIR}/math/same_output.cmake)
else()
  message(STATUS "MPFR not found: the sin/cos/tan check is skipped")
endif()
