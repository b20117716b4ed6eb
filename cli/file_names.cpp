#include "cli/file_names.h"

#include <algorithm>

namespace gc::cli {

std::string CardFileName(std::string_view name, Format format) {
  std::string file(name);
  std::replace(file.begin(), file.end(), ' ', '_');
  return file + Extension(format);
}

}  // namespace gc::cli
