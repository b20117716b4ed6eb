/*
 * Draws the bar on one console line: Show measures the time since construction, reads the
 * console's width, has the static Line build the text and overwrites the line after a carriage
 * return. Finish wipes that line. Line depends on its arguments alone, so its layout can be
 * checked without a console.
 */
#include "cli/progress.h"

#include <algorithm>
#include <cmath>

#include "cli/console.h"

namespace gc::cli {
namespace {

// Rounds to whole seconds and gives m:ss, or h:mm:ss from an hour on: 125 s gives 2:05, 3725.4 s
// gives 1:02:05.
std::string Duration(double seconds) {
  const long s = std::lround(seconds);
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, std::size_t total, bool enabled)
    : out_(out), total_(total), enabled_(enabled), escapes_(enabled && PrepareConsole(out)) {}

std::string ProgressBar::Line(std::size_t done, std::size_t total, double seconds, int width) {
  char counts[96];
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  std::string left = "--:--";
  if (done == total) left = "0:00";
  else if (rate > 0) left = Duration(static_cast<double>(total - done) / rate);
  std::snprintf(counts, sizeof counts, " %zu/%zu  %.1f cards/s  %s left", done, total, rate, left.c_str());
  // The bar takes what the numbers leave of the line, within reason.
  const int bar = std::clamp(width - 1 - 2 - static_cast<int>(std::string(counts).size()), 0, 40);
  std::string line;
  // A bar narrower than 10 columns is left out, and only the counts show.
  if (bar >= 10) {
    // With a total of 0 the bar is drawn full; otherwise bar 20 with 3 of 8 done fills 7 columns
    // (7.5, truncated).
    const auto filled = total ? static_cast<int>(static_cast<double>(bar) * done / total) : bar;
    line = "[" + std::string(filled, '#') + std::string(bar - filled, '.') + "]";
  }
  line += counts;
  // Kept within width - 1 columns; a width of 1 or less leaves an empty line.
  if (static_cast<int>(line.size()) > width - 1) line.resize(std::max(width - 1, 0));
  return line;
}

void ProgressBar::Show(std::size_t done) {
  if (!enabled_) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const int width = ConsoleWidth(out_);
  const std::string line = Line(done, total_, seconds, width);
  // Without escapes (an old Windows console) spaces wipe the longer line
  // before.
  if (escapes_) std::fprintf(out_, "\r%s\x1b[K", line.c_str());
  else std::fprintf(out_, "\r%-*s", std::max(width - 1, 0), line.c_str());
  std::fflush(out_);
  shown_ = true;
}

void ProgressBar::Finish() {
  if (!shown_) return;
  if (escapes_) std::fprintf(out_, "\r\x1b[K");
  else std::fprintf(out_, "\r%*s\r", std::max(ConsoleWidth(out_) - 1, 0), "");
  std::fflush(out_);
  shown_ = false;
}

}  // namespace gc::cli
