# The text libraries' smoke program (smoke.cpp), for every target: check.sh
# runs it natively (ctest), under wine and under node (scripts/test.sh).
add_executable(text_libs_smoke ${CMAKE_SOURCE_DIR}/tests/text_libs/smoke.cpp
                               ${CMAKE_SOURCE_DIR}/tests/golden/sha256.cpp)
target_link_libraries(text_libs_smoke PRIVATE text::harfbuzz text::fribidi text::utf8proc text::freetype)
set_target_properties(text_libs_smoke PROPERTIES AUTOMOC OFF)
if(EMSCRIPTEN)
  target_link_options(text_libs_smoke PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1
                      -sALLOW_MEMORY_GROWTH=1 -sDISABLE_EXCEPTION_CATCHING=0)
  set_target_properties(text_libs_smoke PROPERTIES SUFFIX ".js")
endif()
