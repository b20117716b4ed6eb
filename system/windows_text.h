// Windows text: UTF-8 (the program's text everywhere) to and from UTF-16
// (the wide Windows API), and the system's own wording of an error code.
#pragma once

#include <string>
#include <string_view>

namespace gc {

// Invalid sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

// The system's message for a GetLastError() code, in UTF-8, without the
// trailing line end; "error N" when the system has none.
std::string SystemErrorText(unsigned long code);

}  // namespace gc
