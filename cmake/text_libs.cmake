# The text libraries, built as static libraries from pinned sources by
# scripts/text-libs.sh into build-deps/<target>/ (native, windows or web,
# after the toolchain), as IMPORTED targets:
#   text::freetype text::harfbuzz text::harfbuzz_subset text::fribidi text::utf8proc
#   text::webp text::webpmux   (Windows only: the renderer's animations)
# GREETCARD_TEXT_LIBS names another prefix; GREETCARD_TEXT_FONTS is the
# folder of the pinned fonts (build-deps/fonts).
if(EMSCRIPTEN)
  set(GREETCARD_TEXT_TARGET web)
elseif(WIN32)
  set(GREETCARD_TEXT_TARGET windows)
else()
  set(GREETCARD_TEXT_TARGET native)
endif()
set(GREETCARD_TEXT_LIBS "${CMAKE_SOURCE_DIR}/build-deps/${GREETCARD_TEXT_TARGET}" CACHE PATH
    "Prefix of the text libraries (include/, lib/), as scripts/text-libs.sh builds it")
set(GREETCARD_TEXT_FONTS "${CMAKE_SOURCE_DIR}/build-deps/fonts" CACHE PATH
    "Folder of the pinned fonts, as scripts/text-libs.sh unpacks them")

# name | library file's base name | its headers' folder under include/ |
# compile definitions its users need | what it links
set(gc_text_libs
  "freetype|freetype|freetype2||"
  "harfbuzz|harfbuzz|harfbuzz||"
  "harfbuzz_subset|harfbuzz-subset|harfbuzz||text::harfbuzz"
  "fribidi|fribidi|fribidi||"
  "utf8proc|utf8proc||UTF8PROC_STATIC|"
)
if(GREETCARD_TEXT_TARGET STREQUAL "windows")
  list(APPEND gc_text_libs "webp|webp|||" "webpmux|webpmux|||text::webp")
endif()

set(gc_text_missing "")
foreach(entry IN LISTS gc_text_libs)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 1 file)
  set(path "${GREETCARD_TEXT_LIBS}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}${file}${CMAKE_STATIC_LIBRARY_SUFFIX}")
  if(NOT EXISTS "${path}")
    list(APPEND gc_text_missing "${path}")
  endif()
endforeach()
if(gc_text_missing)
  list(JOIN gc_text_missing "\n  " gc_text_missing)
  message(FATAL_ERROR "The text libraries for ${GREETCARD_TEXT_TARGET} are not built:\n  "
          "${gc_text_missing}\nRun scripts/text-libs.sh ${GREETCARD_TEXT_TARGET} first "
          "(or pass -DGREETCARD_TEXT_LIBS=PREFIX).")
endif()

foreach(entry IN LISTS gc_text_libs)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 file)
  list(GET entry 2 headers)
  list(GET entry 3 definitions)
  list(GET entry 4 links)
  add_library(text::${name} STATIC IMPORTED)
  set_target_properties(text::${name} PROPERTIES
    IMPORTED_LOCATION
      "${GREETCARD_TEXT_LIBS}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}${file}${CMAKE_STATIC_LIBRARY_SUFFIX}"
    INTERFACE_INCLUDE_DIRECTORIES "${GREETCARD_TEXT_LIBS}/include/${headers}"
    INTERFACE_COMPILE_DEFINITIONS "${definitions}"
    INTERFACE_LINK_LIBRARIES "${links}")
endforeach()
unset(gc_text_missing)
