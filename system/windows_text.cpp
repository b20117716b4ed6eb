/*
 * Converts between UTF-8 and UTF-16 with the Windows conversion calls, and turns system error
 * codes into UTF-8 text.
 */
#include "system/windows_text.h"

#include <windows.h>

namespace gc {

std::wstring Utf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  // The first call, with no buffer, asks for the length in wide characters, and the second fills a
  // string of exactly that size; a failing first call returns 0 and so gives an empty string.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string SystemErrorText(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // The system allocates the buffer itself, so it is freed with LocalFree whether or not any text
  // came back.
  std::wstring message = n && text ? std::wstring(text, n) : std::wstring();
  if (text) LocalFree(text);
  // Strips any run of trailing CR, LF and space; a message made only of these ends up empty and
  // gets the numeric fallback.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  if (message.empty()) return "error " + std::to_string(code);
  return WideToUtf8(message);
}

}  // namespace gc
