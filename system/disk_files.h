// The machine's file system: folders and atomic whole-file writes (POSIX in
// disk_files.cpp, the wide Windows API in disk_files_windows.cpp).
#pragma once

#include "core/flow/files.h"

namespace gc {

// The real file system.
class DiskFiles final : public Files {
 public:
  FileResult CreateFolder(const std::string& path) override;
  FileResult WriteFileAtomically(const std::string& path,
                                 const std::vector<std::uint8_t>& bytes) override;
};

}  // namespace gc
