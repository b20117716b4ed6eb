# Regenerates the font chain's table into OUT and fails unless it equals
# TABLE byte for byte.
#   cmake -DFONTCHAIN=... -DCHAIN=... -DTABLE=... -DOUT=... -DASSETS=... -DFONTS=... -P check_table.cmake
execute_process(COMMAND ${FONTCHAIN} ${CHAIN} ${OUT} ${ASSETS} ${FONTS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fontchain failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${TABLE} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${TABLE} is not what fontchain makes of ${CHAIN} and its fonts; "
                      "see `diff ${TABLE} ${OUT}`, and if the change is meant (new fonts, a new chain), "
                      "`cmake --build <build> --target regenerate_font_chain`")
endif()
