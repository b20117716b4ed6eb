// Shared by the greetcard-render tests: the picture the window's flow makes
// for a name, decoding of written cards, and names that cover brush modes.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/flow/flow.h"
#include "card/card.h"
#include "core/base/bmp.h"
#include "core/base/png.h"

namespace gc::cli::testing {

// Remembers folders and files instead of touching the disk.
class MemoryFiles final : public Files {
 public:
  FileResult CreateFolder(const std::string&) override { return {}; }
  FileResult WriteFileAtomically(const std::string&, const std::vector<std::uint8_t>&) override { return {}; }
};

// Calls `on_yield` at every per-row yield of the scan, and `on_painted`
// after each painted step.
class YieldHook final : public EventPump {
 public:
  std::function<void()> on_yield;
  std::function<void(Painted)> on_painted;
  void DoEvents() override {
    if (on_yield) on_yield();
  }
  void OnPainted(Painted step) override {
    if (on_painted) on_painted(step);
  }
};

// A window started the way the desktop program starts, with the viewer
// typing `name`; the clock reads an arbitrary moment, since it must not
// matter for pixels.
struct FlowWindow {
  explicit FlowWindow(const std::string& name) : prompt({name}) {}
  ScriptedPrompt prompt;
  FixedClock clock{{2010, 11, 16, 8, 48, 21}};
  YieldHook events;
  MemoryFiles files;
  Form1 form{Services{clock, events, prompt, files, "/nonexistent/"}};
};

inline std::vector<std::uint32_t> Pixels(const Canvas& c) {
  return {c.pixels(), c.pixels() + static_cast<std::size_t>(c.width()) * c.height()};
}

// Picture1 after start-up, from fresh state.
inline std::vector<std::uint32_t> FlowPicture(const std::string& name) {
  auto w = std::make_unique<FlowWindow>(name);
  Form_Load(w->form);
  return Pixels(w->form.Picture1);
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Packed colours of a written BMP or PNG, row-major; empty if unreadable or
// not 700 x 525.
inline std::vector<std::uint32_t> DecodeCard(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint32_t> out;
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    const auto d = DecodeBmp(bytes);
    if (!d || d->width != 700 || d->height != 525) return out;
    for (const Colour c : d->pixels) out.push_back(static_cast<std::uint32_t>(c));
    return out;
  }
  const auto d = DecodePng(bytes);
  if (!d || d->width != 700 || d->height != 525) return out;
  for (const Colour c : d->pixels) out.push_back(static_cast<std::uint32_t>(c));
  return out;
}

// The first `count` names of "a", "b", ..., "aa", ... whose pictures have
// pairwise different brush modes.
inline std::vector<std::string> NamesWithDifferentBrushes(std::size_t count) {
  std::vector<std::string> names;
  std::set<double> modes;
  for (int k = 1; names.size() < count && k < 20000; ++k) {
    std::string name;
    for (int v = k; v > 0; v = (v - 1) / 26) name.insert(name.begin(), static_cast<char>('a' + (v - 1) % 26));
    if (modes.insert(card::DrawCardInfo(name).nac).second) names.push_back(name);
  }
  return names;
}

}  // namespace gc::cli::testing
