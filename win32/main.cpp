// greetcard.exe: asks for a name and paints its picture in a window.
#include "win32/windows_api.h"

#include <cwchar>
#include <memory>
#include <string>
#include <thread>

#include "core/flow/files.h"
#include "core/base/font_shelf.h"
#include "core/flow/form1.h"
#include "system/disk_files.h"
#include "system/font_folder.h"
#include "system/system_clock.h"
#include "win32/form_window.h"
#include "win32/name_prompt.h"
#include "win32/win32_event_pump.h"
#include "greetcard_version.h"

namespace {

// Writes an answer to the console or pipe the program was started from. A
// window program has no console of its own: output goes to standard output
// when it is redirected, else to the console of the parent (cmd.exe), else
// into a message box.
void Answer(const std::wstring& text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  bool attached = false;
  if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) == FILE_TYPE_UNKNOWN) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
      MessageBoxW(nullptr, text.c_str(), gc::kAppTitle, MB_OK | MB_ICONINFORMATION);
      return;
    }
    attached = true;
    out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  DWORD mode;
  DWORD written;
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  } else {
    std::string narrow(text.begin(), text.end());  // the answers are ASCII
    WriteFile(out, narrow.data(), static_cast<DWORD>(narrow.size()), &written, nullptr);
  }
  if (attached) {
    CloseHandle(out);
    FreeConsole();
  }
}

// --version and --help, answered before any window opens.
bool AnswerQuestion(const wchar_t* command_line) {
  std::wstring args(command_line);
  const auto first = args.find_first_not_of(L" \t");
  const auto last = args.find_last_not_of(L" \t");
  args = first == std::wstring::npos ? L"" : args.substr(first, last - first + 1);
  if (args == L"--version") {
    Answer(L"greetcard " GREETCARD_VERSION "\r\n");
    return true;
  }
  if (args == L"--help" || args == L"/?") {
    Answer(L"Usage: greetcard [--version] [--help]\r\n"
           L"Opens a window that asks for a name and paints its greeting card.\r\n"
           L"Cards are saved in C:\\wimgx\\. For cards without a window, see greetcard-render.\r\n");
    return true;
  }
  return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int show) {
  if (AnswerQuestion(command_line)) return 0;
  gc::DeclareDpiAware();

  gc::SystemClock clock;
  gc::Win32EventPump events;
  gc::Win32Prompt prompt;
  gc::DiskFiles files;
  gc::FontShelf fonts(gc::FontFolder());
  auto form = std::make_unique<gc::Form1>(gc::Services{clock, events, prompt, files, "C:\\wimgx\\"});
  form->fonts = &fonts;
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
