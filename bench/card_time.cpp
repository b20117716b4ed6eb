// Wall time of whole cards in-process: for each name, start-up with a prompt
// that answers it, as the window makes its first picture (ramp, parameters,
// scan, read-back, ornaments, caption). Prints "<ms>\t<name>" per name, the
// median of the runs.
//   card_time [--runs N] NAME...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/flow/flow.h"

namespace {

double CardMs(const std::string& name) {
  gc::ScriptedPrompt prompt({name});
  gc::FixedClock clock;
  gc::NoEvents events;
  gc::NullFiles files;
  auto form = std::make_unique<gc::Form1>(gc::Services{clock, events, prompt, files, ""});
  const auto start = std::chrono::steady_clock::now();
  gc::Form_Load(*form);
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::vector<std::string> names;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++k]));
    } else {
      names.emplace_back(argv[k]);
    }
  }
  for (const std::string& name : names) {
    if (!gc::CheckName(name).ok) {
      std::fprintf(stderr, "not a valid name: %s\n", name.c_str());
      return 2;
    }
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) ms.push_back(CardMs(name));
    std::sort(ms.begin(), ms.end());
    std::printf("%.1f\t%s\n", ms[ms.size() / 2], name.c_str());
  }
  return 0;
}
