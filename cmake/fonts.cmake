# The caption's fonts (tools/fontchain/chain.txt: DejaVu Sans from assets/,
# the pinned fallbacks from GREETCARD_TEXT_FONTS) with their licences,
# copied where the programs look for them (system/font_folder.h), so that the
# build tree runs as an installed copy does:
#   GREETCARD_FONT_DIR   <build>/share/greetcard/fonts; <build>/bin/fonts on Windows
# The target gc_fonts makes it; tests read their fonts there.
if(WIN32)
  set(GREETCARD_FONT_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)
else()
  set(GREETCARD_FONT_DIR ${CMAKE_BINARY_DIR}/share/greetcard/fonts)
endif()

file(STRINGS ${CMAKE_SOURCE_DIR}/tools/fontchain/chain.txt gc_chain_lines REGEX "^[^#]")
set(gc_font_sources ${CMAKE_SOURCE_DIR}/assets/DejaVuSans-LICENSE.txt)
foreach(line IN LISTS gc_chain_lines)
  string(REGEX MATCH "^[^ \t]+" file "${line}")
  if(EXISTS ${CMAKE_SOURCE_DIR}/assets/${file})
    list(APPEND gc_font_sources ${CMAKE_SOURCE_DIR}/assets/${file})
  else()
    list(APPEND gc_font_sources ${GREETCARD_TEXT_FONTS}/${file})
  endif()
endforeach()
file(GLOB gc_font_licences ${GREETCARD_TEXT_FONTS}/*-copyright.txt)
list(APPEND gc_font_sources ${gc_font_licences})

set(gc_font_copies "")
foreach(source IN LISTS gc_font_sources)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${GREETCARD_FONT_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GREETCARD_FONT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${GREETCARD_FONT_DIR}/${name}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND gc_font_copies ${GREETCARD_FONT_DIR}/${name})
endforeach()
add_custom_target(gc_fonts ALL DEPENDS ${gc_font_copies})
set(GREETCARD_FONT_FILES ${gc_font_sources})
unset(gc_font_copies)
unset(gc_chain_lines)
