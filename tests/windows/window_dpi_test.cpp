// The Win32 window's layout on monitors of other DPIs, as Windows tells a
// per-monitor aware window of them (WM_DPICHANGED, when it is moved to
// another monitor or the scale is changed). wine gives every monitor one
// DPI and never sends it, so the test sends it as Windows would. Run under
// wine by window_dpi_wine.sh; prints each failure, exits 1 if any.
#include "win32/windows_api.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/flow/files.h"
#include "core/flow/form1.h"
#include "core/flow/layout.h"
#include "core/flow/prompt.h"
#include "core/picture/clock.h"
#include "core/picture/events.h"
#include "win32/form_window.h"

namespace {

int failures = 0;
void Check(bool ok, const char* what, UINT dpi) {
  if (ok) return;
  ++failures;
  std::printf("FAIL at %u DPI: %s\n", dpi, what);
}

// `child`'s rectangle in its parent's client area.
RECT InParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool Placed(HWND control, const gc::ControlRect& c, UINT dpi) {
  const RECT r = InParent(control);
  auto px = [dpi](int v) { return gc::ScaledLength(v, dpi); };
  return r.left == px(c.left) && r.top == px(c.top) && r.right - r.left == px(c.width) &&
         r.bottom - r.top == px(c.height);
}

// The whole layout at `dpi`: the client area, Picture1, the three buttons
// and their font, all scaled by dpi / 96.
void CheckLayout(const gc::FormWindow& window, UINT dpi) {
  HWND hwnd = window.hwnd();
  Check(window.dpi() == dpi, "the window's DPI", dpi);
  RECT client;
  GetClientRect(hwnd, &client);
  Check(client.right == gc::ScaledLength(gc::kClientWidth, dpi) &&
            client.bottom == gc::ScaledLength(gc::kClientHeight, dpi),
        "the client area", dpi);
  Check(Placed(window.picture1(), gc::kPicture1Rect, dpi), "Picture1", dpi);
  Check(Placed(GetDlgItem(hwnd, gc::FormWindow::kRepeatId), gc::kCommand5Rect, dpi), "repeat", dpi);
  Check(Placed(GetDlgItem(hwnd, gc::FormWindow::kSaveId), gc::kCommand3Rect, dpi), "save", dpi);
  Check(Placed(GetDlgItem(hwnd, gc::FormWindow::kExitId), gc::kCommand2Rect, dpi), "exit", dpi);
  LOGFONTW font{};
  const auto handle = reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(hwnd, gc::FormWindow::kSaveId), WM_GETFONT, 0, 0));
  Check(handle && GetObjectW(handle, sizeof font, &font) && font.lfHeight == -gc::ScaledLength(11, dpi),
        "the buttons' font", dpi);
}

}  // namespace

int wmain() {
  gc::FixedClock clock;
  gc::NoEvents events;
  gc::ScriptedPrompt prompt(std::vector<std::string>{});
  gc::NullFiles files;
  auto form = std::make_unique<gc::Form1>(gc::Services{clock, events, prompt, files, ""});
  gc::FormWindow window(*form);
  if (!window.Create(GetModuleHandleW(nullptr))) {
    std::puts("FAIL: the window could not be created");
    return 1;
  }
  CheckLayout(window, window.dpi());  // the monitor it opened on
  // Moved to monitors of 200 %, 150 % and back to 100 %, to where Windows
  // suggests.
  for (const UINT dpi : {192u, 144u, 96u}) {
    RECT suggested{40, 30, 40 + 2000, 30 + 1800};
    SendMessageW(window.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    CheckLayout(window, dpi);
    RECT frame;
    GetWindowRect(window.hwnd(), &frame);
    Check(frame.left == suggested.left && frame.top == suggested.top, "the frame at the suggested place", dpi);
    // The picture keeps its scale until the next one begins.
    Check(window.picture_scale() == 1, "Picture1's scale before any picture", dpi);
  }
  DestroyWindow(window.hwnd());
  std::printf("%s\n", failures ? "window DPI test failed" : "window DPI test: ok");
  return failures ? 1 : 0;
}
