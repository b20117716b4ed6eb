# utf8proc: one C file (its tables are included from utf8proc_data.c).
set(src ${TEXT_SRC}/utf8proc)
add_library(utf8proc STATIC ${src}/utf8proc.c)
target_compile_definitions(utf8proc PRIVATE UTF8PROC_STATIC)
install(TARGETS utf8proc ARCHIVE DESTINATION lib)
install(FILES ${src}/utf8proc.h DESTINATION include)
install(FILES ${src}/LICENSE.md DESTINATION share/licenses/utf8proc)
