# The committed glyph table must be exactly what glyphgen makes of the font
# with the installed FreeType. Without FreeType there is no glyphgen and the
# check is reported as not run.
if(TARGET glyphgen)
  add_test(NAME glyph_table_regenerates
    COMMAND ${CMAKE_COMMAND}
            -DGLYPHGEN=$<TARGET_FILE:glyphgen>
            -DFONT=${CMAKE_SOURCE_DIR}/assets/DejaVuSans.ttf
            -DTABLE=${CMAKE_SOURCE_DIR}/core/base/glyphs_dejavu_sans.inc
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/glyphs_dejavu_sans.regenerated.inc
            -P ${CMAKE_SOURCE_DIR}/tools/glyphgen/check_table.cmake)
else()
  add_test(NAME glyph_table_regenerates COMMAND ${CMAKE_COMMAND} -E true)
  set_tests_properties(glyph_table_regenerates PROPERTIES DISABLED TRUE)
endif()

# The committed fold table must be exactly what foldgen makes of the pinned
# any-ascii (installed into tools/foldgen/node_modules when missing). Node is
# always there in CI; without it the check is reported as not run.
find_program(NODE node)
if(NODE)
  add_test(NAME fold_table_regenerates
    COMMAND ${CMAKE_COMMAND}
            -DNODE=${NODE}
            -DFOLDGEN_DIR=${CMAKE_SOURCE_DIR}/tools/foldgen
            -DTABLE=${CMAKE_SOURCE_DIR}/core/base/fold_table.inc
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/fold_table.regenerated.inc
            -P ${CMAKE_SOURCE_DIR}/tools/foldgen/check_table.cmake)
  set_tests_properties(fold_table_regenerates PROPERTIES TIMEOUT 300)
else()
  message(STATUS "node not found: the fold table is not regenerated and checked (fold_table_regenerates)")
  add_test(NAME fold_table_regenerates COMMAND ${CMAKE_COMMAND} -E true)
  set_tests_properties(fold_table_regenerates PROPERTIES DISABLED TRUE)
endif()

# The committed font chain table must be exactly what fontchain makes of the
# chain's font files.
add_test(NAME font_chain_regenerates
  COMMAND ${CMAKE_COMMAND}
          -DFONTCHAIN=$<TARGET_FILE:fontchain>
          -DCHAIN=${CMAKE_SOURCE_DIR}/tools/fontchain/chain.txt
          -DTABLE=${CMAKE_SOURCE_DIR}/core/base/font_chain.inc
          -DOUT=${CMAKE_CURRENT_BINARY_DIR}/font_chain.regenerated.inc
          -DASSETS=${CMAKE_SOURCE_DIR}/assets
          -DFONTS=${GREETCARD_TEXT_FONTS}
          -P ${CMAKE_SOURCE_DIR}/tools/fontchain/check_table.cmake)
