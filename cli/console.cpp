/*
 * Provides one implementation per operating system, chosen at compile time, behind a single set of
 * functions. Interrupts reach the program through one global pointer to the caller's stop flag,
 * which CatchInterrupt sets before installing the handler. The handlers do nothing but store true
 * into that flag.
 */
#include "cli/console.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include "system/windows_text.h"
#else
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace gc::cli {
namespace {

std::atomic<bool>* g_stop = nullptr;
// Only a lock-free atomic may be stored into from a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free);

#ifdef _WIN32
HANDLE HandleOf(std::FILE* out) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out))); }

// Returning TRUE marks Ctrl+C and Ctrl+Break as handled, so the process is not ended; other
// events, or any event before a flag is set, go on to the next handler.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && g_stop) {
    *g_stop = true;
    return TRUE;
  }
  return FALSE;
}
#else
void OnSignal(int) {
  if (g_stop) *g_stop = true;
}
#endif

}  // namespace

std::filesystem::path PathFromUtf8(const std::string& utf8) {
  // The bytes are taken as char8_t so the path decodes them as UTF-8, not in the narrow system
  // encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string u = path.u8string();
  return std::string(u.begin(), u.end());
}

#ifdef _WIN32

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int n = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  // If the system cannot split the command line, the narrow argv is used as it is.
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.push_back(WideToUtf8(wide[k]));
  LocalFree(wide);
  return out;
}

bool IsConsole(std::FILE* out) {
  DWORD mode;
  return GetConsoleMode(HandleOf(out), &mode) != 0;
}

int ConsoleWidth(std::FILE* out) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  // The visible window's width, not the buffer's: Left 0 and Right 119 gives 120.
  if (GetConsoleScreenBufferInfo(HandleOf(out), &info)) return info.srWindow.Right - info.srWindow.Left + 1;
  return 80;
}

bool PrepareConsole(std::FILE* out) {
  SetConsoleOutputCP(CP_UTF8);
  DWORD mode;
  const HANDLE h = HandleOf(out);
  if (!GetConsoleMode(h, &mode)) return false;
  // True when virtual terminal processing is already on or can be switched on.
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
         SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void CatchInterrupt(std::atomic<bool>& stop) {
  g_stop = &stop;
  SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

bool IsConsole(std::FILE* out) { return ::isatty(::fileno(out)) != 0; }

int ConsoleWidth(std::FILE* out) {
  winsize ws{};
  if (::ioctl(::fileno(out), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

bool PrepareConsole(std::FILE*) { return true; }

void CatchInterrupt(std::atomic<bool>& stop) {
  g_stop = &stop;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // SA_RESTART resumes system calls the signal interrupted instead of letting them fail with
  // EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

#endif

}  // namespace gc::cli
