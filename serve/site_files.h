// The static web page's files under one folder, found by URL path: nothing
// outside the folder (no "..", no way out through a symbolic link), no
// hidden files, no listing of folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace gc::serve {

class SiteFiles {
 public:
  // An empty `root`, or one that is not a folder, serves nothing.
  explicit SiteFiles(const std::filesystem::path& root);

  bool present() const { return !root_.empty(); }
  const std::filesystem::path& root() const { return root_; }

  // The regular file for `url_path` (percent-encoded, starting with '/'), a
  // folder standing for its index.html; or nothing.
  std::optional<std::filesystem::path> Find(std::string_view url_path) const;

  // The Content-Type for a file, by its extension.
  static const char* ContentType(const std::filesystem::path& file);

 private:
  std::filesystem::path root_;  // canonical
};

}  // namespace gc::serve
