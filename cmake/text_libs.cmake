# The text libraries, built as static libraries from pinned sources by
# scripts/text-libs.sh into build-deps/<target>/ (native, windows or web,
# after the toolchain), as IMPORTED targets:
#   text::utf8proc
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

# name, library file's base name, compile definitions its users need
set(gc_text_libs
  "utf8proc|utf8proc|UTF8PROC_STATIC"
)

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
  list(GET entry 2 definitions)
  add_library(text::${name} STATIC IMPORTED)
  set_target_properties(text::${name} PROPERTIES
    IMPORTED_LOCATION
      "${GREETCARD_TEXT_LIBS}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}${file}${CMAKE_STATIC_LIBRARY_SUFFIX}"
    INTERFACE_INCLUDE_DIRECTORIES "${GREETCARD_TEXT_LIBS}/include")
  if(definitions)
    string(REPLACE "," ";" definitions "${definitions}")
    set_target_properties(text::${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
  endif()
endforeach()
unset(gc_text_missing)
