# FriBidi: the library's C files. Its Unicode tables (lib/*.tab.i) and
# lib/fribidi-unicode-version.h are made beforehand by scripts/text-libs.sh
# with the tarball's own generators and Unicode data, built for the host.
set(src ${TEXT_SRC}/fribidi/lib)
# fribidi/fribidi-config.h names the version: it must be this source's.
file(STRINGS ${TEXT_SRC}/fribidi/meson.build project_line LIMIT_COUNT 1 REGEX "version: '")
if(NOT project_line MATCHES "version: '1\\.0\\.8'")
  message(FATAL_ERROR "deps/fribidi/fribidi-config.h is for FriBidi 1.0.8, the source is not: ${project_line}")
endif()
add_library(fribidi STATIC
  ${src}/fribidi.c
  ${src}/fribidi-arabic.c
  ${src}/fribidi-bidi.c
  ${src}/fribidi-bidi-types.c
  ${src}/fribidi-char-sets.c
  ${src}/fribidi-char-sets-cap-rtl.c
  ${src}/fribidi-char-sets-cp1255.c
  ${src}/fribidi-char-sets-cp1256.c
  ${src}/fribidi-char-sets-iso8859-6.c
  ${src}/fribidi-char-sets-iso8859-8.c
  ${src}/fribidi-char-sets-utf8.c
  ${src}/fribidi-deprecated.c
  ${src}/fribidi-joining.c
  ${src}/fribidi-joining-types.c
  ${src}/fribidi-mirroring.c
  ${src}/fribidi-brackets.c
  ${src}/fribidi-run.c
  ${src}/fribidi-shape.c
)
# Our fribidi-config.h first; the C library's headers, as every target has them.
target_include_directories(fribidi PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fribidi ${src})
target_compile_definitions(fribidi PRIVATE HAVE_STDLIB_H=1 HAVE_STRING_H=1 HAVE_STRINGIZE=1 STDC_HEADERS=1)
install(TARGETS fribidi ARCHIVE DESTINATION lib)
install(FILES
  ${src}/fribidi-arabic.h ${src}/fribidi-begindecls.h ${src}/fribidi-bidi.h
  ${src}/fribidi-bidi-types.h ${src}/fribidi-bidi-types-list.h ${src}/fribidi-char-sets.h
  ${src}/fribidi-char-sets-list.h ${src}/fribidi-common.h ${src}/fribidi-deprecated.h
  ${src}/fribidi-enddecls.h ${src}/fribidi-flags.h ${src}/fribidi-joining.h
  ${src}/fribidi-joining-types.h ${src}/fribidi-joining-types-list.h ${src}/fribidi-mirroring.h
  ${src}/fribidi-brackets.h ${src}/fribidi-shape.h ${src}/fribidi-types.h ${src}/fribidi-unicode.h
  ${src}/fribidi.h ${src}/fribidi-unicode-version.h
  ${CMAKE_CURRENT_LIST_DIR}/fribidi/fribidi-config.h
  DESTINATION include/fribidi)
install(FILES ${TEXT_SRC}/fribidi/COPYING DESTINATION share/licenses/fribidi)
