/*
 * Serves as the scan's per-row yield: it repaints and runs Qt's event loop, each on its own
 * throttle, then clears AVX upper state whenever Qt ran. Once an end has been requested, it throws
 * ProgramEnd.
 */
#include "qt/qt_event_pump.h"

#include <immintrin.h>

#include <QCoreApplication>

namespace gc {
namespace {

__attribute__((target("avx"))) void ZeroUpperAvx() { _mm256_zeroupper(); }

}  // namespace

void ClearUpperVectorState() {
  // A runtime check, so the AVX instruction only runs on CPUs that have it.
  if (__builtin_cpu_supports("avx")) ZeroUpperAvx();
}

void QtEventPump::DoEvents() {
  const auto now = std::chrono::steady_clock::now();
  bool in_qt = false;
  if (repaint_now_ && now - last_paint_ >= kRepaintInterval) {
    repaint_now_();
    last_paint_ = now;
    in_qt = true;
  }
  if (now - last_events_ >= kEventInterval) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    last_events_ = now;
    in_qt = true;
  }
  if (in_qt) ClearUpperVectorState();
  // The throw comes only after processEvents has returned, so it never unwinds through Qt's
  // dispatch.
  if (form_ && form_->end_requested) throw ProgramEnd{};
}

}  // namespace gc
