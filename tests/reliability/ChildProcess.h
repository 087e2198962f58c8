#pragma once
// A copy of the game's executable (or any program) started by a test without a shell: its
// arguments as a vector, extra environment variables, and its output kept in files, so that the
// test can stop it at a moment of its choosing and look at what it wrote.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace reliability {

/// How a child process ended.
struct ChildExit {
  bool exited = false;   ///< ended by itself with `code`
  int code = -1;
  bool signalled = false;  ///< ended by `signal` (SIGKILL from kill(), or a crash: SIGSEGV, SIGABRT...)
  int signal = 0;
  bool timedOut = false;  ///< still running at the deadline of waitFor (then killed)

  /// "exit code 2", "signal 9 (Killed)", "timed out".
  std::string describe() const;
};

/// One running program. Destroying a running one kills it and waits for it.
class ChildProcess {
 public:
  /// Starts `args[0]` (a path) with `args`; stdout and stderr go to the two files (created anew).
  /// `environment` is added to (or replaces entries of) this process's environment.
  /// Throws std::runtime_error when the program cannot be started.
  ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& stdoutFile,
               const std::filesystem::path& stderrFile, const std::map<std::string, std::string>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  /// True while the program runs (reaps it once it has ended).
  bool running();
  /// Sends SIGKILL (no clean-up in the program: what a power loss leaves) and waits for the end.
  ChildExit kill();
  /// Waits up to `limit` for the program to end by itself; kills it when the limit passes.
  ChildExit waitFor(std::chrono::milliseconds limit);

 private:
  ChildExit reap(int status) const;

  pid_t pid_ = -1;
  bool ended_ = false;
  ChildExit exit_;
};

/// The whole text of a file ("" when it cannot be read).
std::string readFile(const std::filesystem::path& file);

}  // namespace reliability
