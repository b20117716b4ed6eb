# HarfBuzz: the library as its one amalgamated file, and the subsetter's
# own files beside it (the library's objects are not repeated: a program
# links both). Its own tables for Unicode, no glib, ICU, graphite or
# FreeType, no platform shapers.
set(src ${TEXT_SRC}/harfbuzz/src)
set(hb_options
  # Nothing from the environment: HB_OPTIONS (and with it the
  # Uniscribe-compatible mode) and HB_SHAPER_LIST change nothing.
  HB_NO_GETENV
  # The default language is "c", not the process's locale (a GUI toolkit
  # sets that from LANG), and no locale is switched for number formats.
  HB_NO_SETLOCALE
  # Files are read with stdio, the same on every platform.
  HB_NO_MMAP
  # Thread-safe (the servers and renderers shape on several threads) with
  # std::mutex everywhere: one lock whatever the platform, and one that the
  # single-threaded WebAssembly build also has.
  HB_MUTEX_IMPL_STD_MUTEX
)
# As the library's own build compiles it.
set(hb_flags -fno-exceptions -fno-rtti)

add_library(harfbuzz STATIC ${src}/harfbuzz.cc)
target_compile_definitions(harfbuzz PRIVATE ${hb_options})
target_compile_options(harfbuzz PRIVATE ${hb_flags})

add_library(harfbuzz-subset STATIC
  ${src}/hb-subset-cff-common.cc
  ${src}/hb-subset-cff1.cc
  ${src}/hb-subset-cff2.cc
  ${src}/hb-subset-input.cc
  ${src}/hb-subset-plan.cc
  ${src}/hb-subset-repacker.cc
  ${src}/graph/gsubgpos-context.cc
  ${src}/hb-subset.cc
)
target_compile_definitions(harfbuzz-subset PRIVATE ${hb_options})
target_compile_options(harfbuzz-subset PRIVATE ${hb_flags})

install(TARGETS harfbuzz harfbuzz-subset ARCHIVE DESTINATION lib)
file(GLOB hb_headers ${src}/hb.h ${src}/hb-*.h)
list(FILTER hb_headers EXCLUDE REGEX "/hb-(coretext|directwrite|ft|gdi|glib|gobject.*|graphite2|icu|uniscribe)\\.h$")
install(FILES ${hb_headers} ${src}/hb-cplusplus.hh DESTINATION include/harfbuzz)
install(FILES ${TEXT_SRC}/harfbuzz/COPYING DESTINATION share/licenses/harfbuzz)
