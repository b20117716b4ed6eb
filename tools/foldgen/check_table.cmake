# Regenerates the fold table into OUT and fails unless it equals TABLE byte
# for byte; first installs the pinned any-ascii if it is not there.
#   cmake -DNODE=... -DFOLDGEN_DIR=... -DTABLE=... -DOUT=... -P check_table.cmake
execute_process(COMMAND ${FOLDGEN_DIR}/install.sh RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not install any-ascii for foldgen (${status}); try ${FOLDGEN_DIR}/install.sh")
endif()
execute_process(COMMAND ${NODE} ${FOLDGEN_DIR}/foldgen.mjs ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "foldgen failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${TABLE} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${TABLE} is not what foldgen makes of the pinned any-ascii; "
                      "see `diff ${TABLE} ${OUT}`. If the change is meant, it changes cards: "
                      "follow docs/fold.md (regenerate, new fold version and digest)")
endif()
