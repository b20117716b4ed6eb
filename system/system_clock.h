// The machine's local clock.
#pragma once

#include "core/picture/clock.h"

namespace gc {

class SystemClock final : public Clock {
 public:
  LocalTime Now() override;
};

}  // namespace gc
