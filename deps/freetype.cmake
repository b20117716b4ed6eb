# FreeType: its base, the TrueType driver with the SFNT tables and glyph
# names, the auto-hinter and the monochrome rasterizer, compiled from the
# library's one-file-per-module sources. The headers are staged with our
# ftoption.h and ftmodule.h in place of the library's own, so that the
# library and its users see the same options.
set(src ${TEXT_SRC}/freetype)
set(staged ${CMAKE_BINARY_DIR}/freetype-include)
file(COPY ${src}/include/ DESTINATION ${staged})
foreach(config ftoption.h ftmodule.h)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/freetype/${config} ${staged}/freetype/config/${config} COPYONLY)
endforeach()

add_library(freetype STATIC
  # ftsystem.c: plain C streams (fopen), the same on every platform.
  ${src}/src/base/ftsystem.c
  ${src}/src/base/ftinit.c
  ${src}/src/base/ftdebug.c
  ${src}/src/base/ftbase.c
  ${src}/src/base/ftbbox.c
  ${src}/src/base/ftbitmap.c
  ${src}/src/base/ftglyph.c
  ${src}/src/truetype/truetype.c
  ${src}/src/sfnt/sfnt.c
  ${src}/src/psnames/psnames.c
  ${src}/src/autofit/autofit.c
  ${src}/src/raster/raster.c
)
target_include_directories(freetype PRIVATE ${staged})
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY)
install(TARGETS freetype ARCHIVE DESTINATION lib)
install(DIRECTORY ${staged}/ DESTINATION include/freetype2)
install(FILES ${src}/LICENSE.TXT ${src}/docs/FTL.TXT DESTINATION share/licenses/freetype)
