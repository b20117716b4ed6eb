// The per-row yield of the raster scan: the host handles its pending events
// (repaints, button clicks) once, then control returns to the scan.
#pragma once

namespace gc {

// A step of the picture that has just been painted on Picture1 by a stage
// that does not yield: the scan as a whole, one ornament, the caption.
enum class Painted { Field, Ornament, Caption };

class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void DoEvents() = 0;
  // Told after each painted step, for hosts that show a picture while it is
  // built beyond the scan's rows (an animation of the card). Not a yield:
  // no events are handled here, and nothing the picture is made with may be
  // changed. Hosts that do not watch pay one empty call per step.
  virtual void OnPainted(Painted) {}
};

// Headless hosts have no events to handle.
class NoEvents final : public EventPump {
 public:
  void DoEvents() override {}
};

}  // namespace gc
