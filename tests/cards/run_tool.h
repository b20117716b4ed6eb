// Runs greetcard-render as a program, without a terminal.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gc::cli::testing {

// The outcome of one run of the tool, with everything it wrote to stdout and stderr.
struct ToolResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

// Reads the file in binary mode, so CR bytes and invalid UTF-8 reach the test unchanged.
inline std::string SlurpText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The child points stdout and stderr at files in `scratch` and execs the tool with `args` after
// argv[0]; the parent waits for it to end, then reads both files.
inline ToolResult RunTool(const std::filesystem::path& scratch, const std::vector<std::string>& args) {
  const auto out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // In the child, 99 marks a failed redirect and 98 a failed exec. _exit is used rather than
    // exit, so the child runs no atexit handlers and flushes none of the stdio buffers it copied
    // from the test process.
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(99);
    std::vector<char*> argv{const_cast<char*>(GREETCARD_RENDER)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(GREETCARD_RENDER, argv.data());
    _exit(98);
  }
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  // For example, a tool killed by SIGSEGV (11) gives 139.
  return {WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws), SlurpText(out), SlurpText(err)};
}

// Regular files in `dir`, by name.
inline std::set<std::string> FilesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  if (std::filesystem::is_directory(dir))
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// A test with a scratch folder of its own, removed afterwards, and the tool
// run in it.
class ToolInScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in this writable array into a unique folder name and creates the
    // folder; a null result ends SetUp with a fatal failure.
    char tmpl[] = "/tmp/greetcard-tool-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  // Removes the folder and everything the tool wrote into it.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  ToolResult Run(const std::vector<std::string>& args) { return RunTool(dir_, args); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Writes `content` byte for byte and returns the full path, ready to pass as an argument.
  std::string Write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return Path(name);
  }
  std::filesystem::path dir_;
};

}  // namespace gc::cli::testing
