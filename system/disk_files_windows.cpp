// The file system on Windows, through the wide API so that any user name
// or folder name works.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "system/disk_files.h"
#include "system/windows_text.h"

namespace gc {
namespace {

FileResult LastError() {
  const DWORD code = GetLastError();
  return {static_cast<int>(code), SystemErrorText(code)};
}

// A name beside `path` that no other writer of this process or another one
// picks at the same time.
std::wstring TemporaryName(const std::wstring& path) {
  static std::atomic<unsigned> counter{0};
  return path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L".tmp";
}

}  // namespace

FileResult DiskFiles::CreateFolder(const std::string& path) {
  if (!CreateDirectoryW(Utf8ToWide(path).c_str(), nullptr)) return LastError();
  return {};
}

FileResult DiskFiles::WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // A temporary file beside the target, flushed to disk, then moved over
  // the target: readers see the old file or the whole new one.
  const std::wstring target = Utf8ToWide(path);
  const std::wstring tmp = TemporaryName(target);
  HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  auto fail = [&] {
    const FileResult r = LastError();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    DeleteFileW(tmp.c_str());
    return r;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) return fail();
    done += written;
  }
  if (!FlushFileBuffers(h)) return fail();
  if (!CloseHandle(h)) {
    h = INVALID_HANDLE_VALUE;
    return fail();
  }
  h = INVALID_HANDLE_VALUE;
  if (!MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return fail();
  return {};
}

}  // namespace gc
