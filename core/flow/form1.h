// The window's record: the picture record plus the services the flow alone
// talks to (the name prompt, the file system and the save folder). The
// window, the headless renderer and the web page each own one and hand it
// to every procedure explicitly.
#pragma once

#include <string>

#include "core/flow/files.h"
#include "core/flow/prompt.h"
#include "core/picture/picture.h"

namespace gc {

// The platform services a picture flow talks to.
struct Services {
  Clock& clock;
  EventPump& events;
  Prompt& prompt;
  Files& files;
  std::string folder;  // where saves go, with a trailing separator
};

struct Form1 : Picture {
  explicit Form1(Services services) : Picture(services.clock, services.events), os(std::move(services)) {}
  Services os;
};

}  // namespace gc
