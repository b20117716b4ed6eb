# Regenerates the glyph table into OUT and fails unless it equals TABLE byte
# for byte. cmake -DGLYPHGEN=... -DFONT=... -DTABLE=... -DOUT=... -P check_table.cmake
execute_process(COMMAND ${GLYPHGEN} ${FONT} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "glyphgen failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${TABLE} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${TABLE} is not what glyphgen makes of ${FONT} with this FreeType; "
                      "see `diff ${TABLE} ${OUT}`, and if the change is meant, "
                      "`cmake --build <build> --target regenerate_glyphs`")
endif()
