// The machine's file system: folders and atomic whole-file writes.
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
