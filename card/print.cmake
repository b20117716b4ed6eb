# The print-ready PDF of a card (print_card.h): our own PDF objects, zlib
# for the streams, and the caption's font built into the program
# (DejaVuSans.ttf as an array, generated at build time).
set(font_source ${CMAKE_CURRENT_BINARY_DIR}/dejavu_sans_file.cpp)
add_custom_command(
  OUTPUT ${font_source}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/assets/DejaVuSans.ttf -DINPUT_NAME=assets/DejaVuSans.ttf
          -DOUTPUT=${font_source} -DFUNCTION=DejaVuSansFile -P ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/DejaVuSans.ttf ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake
  VERBATIM)
set(GC_PRINT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/print_card.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/true_type.cpp
  ${font_source})
