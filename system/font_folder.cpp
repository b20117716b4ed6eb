/*
 * Finds the running program's own file and derives the font folder from it. On Windows that is the
 * program's folder plus "fonts"; elsewhere it is the program's folder plus
 * ../share/greetcard/fonts, normalized.
 */
#include "system/font_folder.h"

#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace gc {
namespace {

std::filesystem::path ProgramPath() {
#ifdef _WIN32
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    // A return of 0 is a failure and gives an empty path.
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), n));
    buffer.resize(buffer.size() * 2);  // cut short: try a longer buffer
  }
#else
  std::error_code ec;
  // /proc/self/exe links to the running program; any error reading it gives an empty path, which
  // FontFolder passes on.
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
#endif
}

}  // namespace

std::filesystem::path FontFolder() {
  const std::filesystem::path program = ProgramPath();
  if (program.empty()) return {};
#ifdef _WIN32
  return program.parent_path() / "fonts";
#else
  return (program.parent_path() / ".." / "share" / "greetcard" / "fonts").lexically_normal();
#endif
}

}  // namespace gc
