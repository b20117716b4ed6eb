# libwebp and libwebpmux (the animation encoder), for the Windows renderer's
# animations. Configured as Debian builds the library the native renderer
# links: SSE2 throughout, SSE4.1 versions picked at run time, near-lossless
# encoding; no threads (the renderer encodes on one). The MIPS, NEON and MSA
# versions are for other processors.
set(src ${TEXT_SRC}/libwebp)
file(GLOB webp_sources
  ${src}/src/dec/*.c ${src}/src/enc/*.c ${src}/src/dsp/*.c ${src}/src/utils/*.c ${src}/sharpyuv/*.c)
list(FILTER webp_sources EXCLUDE REGEX "_(mips32|mips_dsp_r2|neon|msa)\\.c$")
file(GLOB webp_sse41 ${src}/src/dsp/*_sse41.c)
set_source_files_properties(${webp_sse41} PROPERTIES COMPILE_OPTIONS -msse4.1)
add_library(webp STATIC ${webp_sources})
file(GLOB webpmux_sources ${src}/src/mux/*.c)
add_library(webpmux STATIC ${webpmux_sources})
foreach(lib webp webpmux)
  target_include_directories(${lib} PRIVATE ${src})
  target_compile_definitions(${lib} PRIVATE WEBP_HAVE_SSE2 WEBP_HAVE_SSE41)
endforeach()
install(TARGETS webp webpmux ARCHIVE DESTINATION lib)
install(FILES ${src}/src/webp/decode.h ${src}/src/webp/encode.h ${src}/src/webp/types.h
              ${src}/src/webp/mux.h ${src}/src/webp/mux_types.h
        DESTINATION include/webp)
install(FILES ${src}/COPYING ${src}/PATENTS DESTINATION share/licenses/libwebp)
