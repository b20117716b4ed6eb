/*
 * Maps a URL path to a regular file under the site root, or to nothing. The constructor resolves
 * the root once. Find checks each path segment and resolves the result with every symbolic link
 * followed, accepting it only if it still lies under that root. ContentType picks a media type
 * from the file's extension.
 */
#include "serve/site_files.h"

#include <string>

#include "serve/url_text.h"

namespace gc::serve {

namespace fs = std::filesystem;

SiteFiles::SiteFiles(const fs::path& root) {
  std::error_code ec;
  // A missing, non-directory or unresolvable root leaves root_ empty.
  if (root.empty() || !fs::is_directory(root, ec)) return;
  root_ = fs::canonical(root, ec);
  if (ec) root_.clear();
}

std::optional<fs::path> SiteFiles::Find(std::string_view url_path) const {
  if (!present()) return std::nullopt;
  const auto decoded = PercentDecode(url_path, false);
  if (!decoded || decoded->empty() || decoded->front() != '/') return std::nullopt;
  fs::path file = root_;
  std::string_view rest(*decoded);
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Empty segments are skipped, so //a/b resolves like /a/b.
    if (part.empty()) continue;
    // No parent or hidden entries, and no bytes the file system would read
    // differently from how they were checked.
    if (part.front() == '.' || part.find('\0') != std::string_view::npos || part.find('\\') != std::string_view::npos)
      return std::nullopt;
    file /= std::string(part);
  }
  std::error_code ec;
  // A directory, including the root itself for the path /, is served through its index.html.
  if (fs::is_directory(file, ec)) file /= "index.html";
  const fs::path real = fs::canonical(file, ec);
  if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
  // Inside the root even after every symbolic link is followed.
  const std::string inside = root_.string() + '/';
  if (real.string().compare(0, inside.size(), inside) != 0) return std::nullopt;
  return real;
}

const char* SiteFiles::ContentType(const fs::path& file) {
  static constexpr std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".png", "image/png"},
      {".webp", "image/webp"},
      {".bmp", "image/bmp"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".gz", "application/gzip"},
  };
  // The comparison is exact and case-sensitive. x.PNG and unknown extensions get
  // application/octet-stream, and archive.tar.gz counts as .gz.
  const std::string ext = file.extension().string();
  for (const auto& [known, type] : kTypes)
    if (ext == known) return type;
  return "application/octet-stream";
}

}  // namespace gc::serve
