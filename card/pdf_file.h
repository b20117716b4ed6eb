// A PDF file written object by object: numbered objects, streams
// compressed with zlib, the cross-reference table and the trailer. Just
// what a one-page print needs; the same calls give the same bytes (no
// dates, no random identifiers).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gc::card {

class PdfFile {
 public:
  PdfFile();

  // Reserves an object number, to refer to before the object is written.
  int Reserve() { return ++count_; }
  // Writes object `number` (from Reserve) as `body`, a dictionary or array.
  void Object(int number, std::string_view body);
  // Writes object `number` as a stream: `dictionary` is the stream's
  // dictionary without its brackets' closing part, i.e. its entries
  // ("/Type /XObject ..."); /Length and, with `deflate`, /Filter are added.
  void Stream(int number, std::string_view entries, std::span<const std::uint8_t> data, bool deflate);
  // The cross-reference table and the trailer; returns the whole file.
  std::vector<std::uint8_t> Finish(int root, int info);

 private:
  void Append(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }

  std::vector<std::uint8_t> out_;
  std::vector<std::size_t> offsets_;  // by object number - 1
  int count_ = 0;
};

// A number for a PDF operand: at most three decimals, no exponent, the same
// text on every machine.
std::string PdfNumber(double v);
// A literal string, (...) with \, ( and ) escaped and bytes outside
// printable ASCII as octal escapes.
std::string PdfString(std::string_view s);
// zlib (deflate) compression; throws std::runtime_error when zlib fails.
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> data, int level);

}  // namespace gc::card
