// What the renderer needs of the machine it runs on, one function per need,
// the same on POSIX and Windows: its arguments as UTF-8, paths from and to
// UTF-8, the console, and the interrupt key.
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace gc::cli {

// The command line as UTF-8 (on Windows read in UTF-16 from the system, so
// any name or path survives; elsewhere argv as it is).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// A path from UTF-8 text, and back; either slash separates on Windows.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

// Whether `out` is an interactive console or terminal.
bool IsConsole(std::FILE* out);
// Its width in columns; 80 when it has none.
int ConsoleWidth(std::FILE* out);
// Makes `out` show UTF-8 text and understand "\x1b[K" (erase to the end of
// the line); false when it cannot do the latter.
bool PrepareConsole(std::FILE* out);

// Raises `stop` on Ctrl+C (and SIGTERM, or Ctrl+Break on Windows) instead of
// ending the program, so the card in hand is finished.
void CatchInterrupt(std::atomic<bool>& stop);

}  // namespace gc::cli
