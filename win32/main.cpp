// greetcard.exe: asks for a name and paints its picture in a window.
#include "win32/windows_api.h"

#include <memory>
#include <thread>

#include "core/flow/files.h"
#include "core/flow/form1.h"
#include "system/disk_files.h"
#include "system/system_clock.h"
#include "win32/form_window.h"
#include "win32/name_prompt.h"
#include "win32/win32_event_pump.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  gc::DeclareDpiAware();

  gc::SystemClock clock;
  gc::Win32EventPump events;
  gc::Win32Prompt prompt;
  gc::DiskFiles files;
  auto form = std::make_unique<gc::Form1>(gc::Services{clock, events, prompt, files, "C:\\wimgx\\"});
  // A person waits for this one card: a second core, if there is one,
  // computes the rows' colours ahead.
  form->scan_ahead = std::thread::hardware_concurrency() > 1;
  gc::FormWindow window(*form);
  if (!window.Create(instance)) {
    MessageBoxW(nullptr, L"The window could not be created.", gc::kAppTitle, MB_OK | MB_ICONERROR);
    return 1;
  }
  events.Attach(form.get(), [&window](MSG& msg) { window.Dispatch(msg); }, [&window] { window.RepaintNow(); });
  prompt.SetOwner(window.hwnd());

  // On screen, black, before the name prompt opens.
  ShowWindow(window.hwnd(), show);
  UpdateWindow(window.hwnd());
  if (const auto status = window.Start()) return *status;

  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    window.Dispatch(msg);
  }
  return static_cast<int>(msg.wParam);
}
