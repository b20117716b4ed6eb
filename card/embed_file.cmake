# Writes a C++ source with the bytes of a file as an array, at build time:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DFUNCTION=Name -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT_NAME} by card/embed_file.cmake; do not edit.
#include \"card/font_file.h\"
namespace gc::card {
namespace {
const std::uint8_t kBytes[] = {
${bytes}
};
}  // namespace
std::span<const std::uint8_t> ${FUNCTION}() { return kBytes; }
}  // namespace gc::card
")
