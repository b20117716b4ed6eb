# Portability: nothing that makes a picture may import the C library's
# trigonometry or powers (they round differently on each platform).
set(GC_NO_TRIG ${CMAKE_CURRENT_SOURCE_DIR}/portable/no_libm_trig.sh)
set(GC_NO_TRIG_FILES $<TARGET_FILE:gc_core>)
if(TARGET greetcard-render)
  list(APPEND GC_NO_TRIG_FILES $<TARGET_FILE:greetcard-render>)
endif()
add_test(NAME no_libm_trig COMMAND ${CMAKE_COMMAND} -E env NM=${CMAKE_NM} ${GC_NO_TRIG} ${GC_NO_TRIG_FILES}
  COMMAND_EXPAND_LISTS)
set_tests_properties(no_libm_trig PROPERTIES LABELS portable)

# The check itself, on two small objects: one with such imports (they must
# all be named), one without.
add_library(gc_trig_fixture OBJECT portable/trig_fixture.cpp)
add_library(gc_plain_fixture OBJECT portable/plain_fixture.cpp)
set_target_properties(gc_trig_fixture gc_plain_fixture PROPERTIES AUTOMOC OFF)
add_test(NAME no_libm_trig_sees_imports
  COMMAND ${CMAKE_COMMAND} -E env NM=${CMAKE_NM} ${GC_NO_TRIG} $<TARGET_OBJECTS:gc_trig_fixture>)
set_tests_properties(no_libm_trig_sees_imports PROPERTIES LABELS portable
  PASS_REGULAR_EXPRESSION "imports C library trigonometry or powers: atan2 cosf pow sin \n")
add_test(NAME no_libm_trig_passes_clean_object
  COMMAND ${CMAKE_COMMAND} -E env NM=${CMAKE_NM} ${GC_NO_TRIG} $<TARGET_OBJECTS:gc_plain_fixture>)
set_tests_properties(no_libm_trig_passes_clean_object PROPERTIES LABELS portable)
