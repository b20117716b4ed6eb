/*
 * Writes a PDF into one growing byte buffer. Object numbers come first from Reserve; Object and
 * Stream then write objects in any order, each recording its byte offset. Finish appends the
 * cross-reference table built from those offsets, and then the trailer. PdfNumber and PdfString
 * format operands, and Deflate compresses stream data through zlib.
 */
#include "card/pdf_file.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace gc::card {

PdfFile::PdfFile() {
  // A comment with bytes above 127 marks the file as binary.
  Append("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

void PdfFile::Object(int number, std::string_view body) {
  // Numbers come from Reserve, so they run from 1 to count_. offsets_ grows on demand because an
  // object may be written before lower-numbered ones.
  if (number < 1 || number > count_) throw std::logic_error("PDF object not reserved");
  if (offsets_.size() < static_cast<std::size_t>(number)) offsets_.resize(number, 0);
  // The byte offset of the "N 0 obj" line, which the cross-reference table lists.
  offsets_[number - 1] = out_.size();
  Append(std::to_string(number) + " 0 obj\n");
  Append(body);
  Append("\nendobj\n");
}

void PdfFile::Stream(int number, std::string_view entries, std::span<const std::uint8_t> data, bool deflate) {
  std::vector<std::uint8_t> packed;
  if (deflate) packed = Deflate(data, 6);
  const std::span<const std::uint8_t> body = deflate ? std::span<const std::uint8_t>(packed) : data;
  std::string dict = "<< ";
  dict += entries;
  if (deflate) dict += " /Filter /FlateDecode";
  // /Length is the byte count of the data as stored, compressed or not.
  dict += " /Length " + std::to_string(body.size()) + " >>\nstream\n";
  if (number < 1 || number > count_) throw std::logic_error("PDF object not reserved");
  if (offsets_.size() < static_cast<std::size_t>(number)) offsets_.resize(number, 0);
  offsets_[number - 1] = out_.size();
  Append(std::to_string(number) + " 0 obj\n");
  Append(dict);
  // Inserted directly rather than through Append, since the body is a byte span and not text.
  out_.insert(out_.end(), body.begin(), body.end());
  Append("\nendstream\nendobj\n");
}

std::vector<std::uint8_t> PdfFile::Finish(int root, int info) {
  // A reserved object that was never written still has offset 0. No object can have that offset,
  // because the header comes first.
  offsets_.resize(count_, 0);
  for (const std::size_t at : offsets_)
    if (at == 0) throw std::logic_error("PDF object reserved but not written");
  const std::size_t xref = out_.size();
  // Entry 0 is the free-list head the format requires, and /Size counts it too, hence count_ + 1.
  Append("xref\n0 " + std::to_string(count_ + 1) + "\n0000000000 65535 f \n");
  for (const std::size_t at : offsets_) {
    char line[32];
    // Each entry is exactly 20 bytes: a ten-digit offset, the generation, 'n' and a two-byte line
    // end.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    Append(line);
  }
  Append("trailer\n<< /Size " + std::to_string(count_ + 1) + " /Root " + std::to_string(root) + " 0 R /Info " +
         std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  return std::move(out_);
}

std::string PdfNumber(double v) {
  if (!std::isfinite(v)) throw std::invalid_argument("PDF number not finite");
  // Rounds to thousandths in integers, so no printf float formatting is involved. 1.2345 gives
  // 1235 and prints as 1.235; 2.0 gives 2000 and prints as 2.
  const long long thousandths = std::llround(v * 1000);
  const bool negative = thousandths < 0;
  // The magnitude is taken in unsigned arithmetic, which stays defined even for the most negative
  // long long.
  const unsigned long long a = negative ? 0ull - static_cast<unsigned long long>(thousandths)
                                        : static_cast<unsigned long long>(thousandths);
  std::string s = (negative ? "-" : "") + std::to_string(a / 1000);
  unsigned long long frac = a % 1000;
  if (frac != 0) {
    std::string digits = std::to_string(frac);
    // Pads the fraction to three digits before trailing zeros are removed: 50 thousandths becomes
    // 050, then 05, so 0.05 prints as 0.05.
    digits.insert(0, 3 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    s += "." + digits;
  }
  // A value that rounds to zero from below, e.g. -0.0004, would otherwise print as -0.
  return s == "-0" ? "0" : s;
}

std::string PdfString(std::string_view s) {
  std::string out = "(";
  for (const char ch : s) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '\\' || ch == '(' || ch == ')') {
      out += '\\';
      out += ch;
    } else if (u < 32 || u > 126) {
      char buf[8];
      // A three-digit octal escape, e.g. a newline becomes \012; each byte of a multi-byte UTF-8
      // character is escaped on its own.
      std::snprintf(buf, sizeof buf, "\\%03o", u);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + ")";
}

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> data, int level) {
  // compressBound gives the largest output zlib can produce, so compress2 always has room; size
  // then holds the real length.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level) != Z_OK)
    throw std::runtime_error("zlib could not compress");
  out.resize(size);
  return out;
}

}  // namespace gc::card
