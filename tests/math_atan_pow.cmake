# The correctly rounded atan, atan2 and pow against MPFR, bit for bit, on a
# sample of every family of arguments (a few seconds). The long run:
#   nice build/bin/atan_pow_check 1000000
find_library(GC_MPFR_LIBRARY mpfr)
find_library(GC_GMP_LIBRARY gmp)
find_path(GC_MPFR_INCLUDE mpfr.h)
if(GC_MPFR_LIBRARY AND GC_GMP_LIBRARY AND GC_MPFR_INCLUDE)
  add_executable(atan_pow_check math/atan_pow_check.cpp)
  target_include_directories(atan_pow_check PRIVATE ${GC_MPFR_INCLUDE})
  target_link_libraries(atan_pow_check PRIVATE gc_core ${GC_MPFR_LIBRARY} ${GC_GMP_LIBRARY})
  add_test(NAME math_atan_pow COMMAND atan_pow_check 8000 7)
  set_tests_properties(math_atan_pow PROPERTIES TIMEOUT 120)
  # Regenerates core/base/math/cr_tables.cpp (see its header); the test
  # below fails if the committed file is not what it writes.
  add_executable(gen_cr_tables math/gen_cr_tables.cpp)
  target_include_directories(gen_cr_tables PRIVATE ${GC_MPFR_INCLUDE})
  target_link_libraries(gen_cr_tables PRIVATE ${GC_MPFR_LIBRARY} ${GC_GMP_LIBRARY})
  add_test(NAME math_cr_tables_regenerate
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:gen_cr_tables>
            -DEXPECTED=${PROJECT_SOURCE_DIR}/core/base/math/cr_tables.cpp
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/cr_tables.cpp.new
            -P ${CMAKE_CURRENT_SOURCE_DIR}/math/same_output.cmake)
else()
  message(STATUS "MPFR not found: the atan/pow check against it is skipped")
endif()
