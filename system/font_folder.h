// Where the program's fonts are (the caption's font chain,
// core/base/font_chain.h): beside the program, found from its own location,
// so that the build tree and an installed copy each use their own.
//   Linux:   <program's folder>/../share/greetcard/fonts  (/usr/bin -> /usr/share/greetcard/fonts)
//   Windows: <program's folder>/fonts
#pragma once

#include <filesystem>

namespace gc {

// The folder, or an empty path when the program cannot tell where it is.
// The folder itself may be missing: only a caption that needs a font says so.
std::filesystem::path FontFolder();

}  // namespace gc
