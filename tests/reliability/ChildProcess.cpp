/*
 * Starts a program with posix_spawn and follows it to its end with waitpid. A pid can be reaped
 * just once, so running() or kill(), whichever sees the end first, stores the result in exit_ and
 * sets ended_, and later calls answer from there. waitFor() polls running() and turns to kill() at
 * the deadline.
 */
#include "tests/reliability/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace reliability {

std::string ChildExit::describe() const {
  // Asked first, because a child killed at the deadline is also marked as signalled.
  if (timedOut) return "timed out";
  if (exited) return "exit code " + std::to_string(code);
  if (signalled) return "signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
  return "still running";
}

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& stdoutFile,
                           const std::filesystem::path& stderrFile,
                           const std::map<std::string, std::string>& environment) {
  if (args.empty()) throw std::runtime_error("no program to start");
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (!environment.count(name)) envStore.push_back(entry);
  }
  for (const auto& [name, value] : environment) envStore.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers are taken after envStore is complete, since a growing vector may move its strings
  // and leave them dangling.
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number instead of setting errno. The throw also means that the
  // destructor does not run, so kill() is not called with pid_ still -1, which would signal every
  // process it may reach.
  if (rc != 0) throw std::runtime_error("could not start " + args[0] + ": " + std::strerror(rc));
}

ChildProcess::~ChildProcess() {
  if (!ended_) kill();
}

ChildExit ChildProcess::reap(int status) const {
  ChildExit e;
  if (WIFEXITED(status)) {
    e.exited = true;
    e.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    e.signalled = true;
    e.signal = WTERMSIG(status);
  }
  return e;
}

bool ChildProcess::running() {
  if (ended_) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  ended_ = true;
  if (r == pid_) exit_ = reap(status);
  return false;
}

ChildExit ChildProcess::kill() {
  if (ended_) return exit_;
  ::kill(pid_, SIGKILL);
  int status = 0;
  // The wait itself may be cut short by a signal to this process and is then repeated.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  ended_ = true;
  exit_ = reap(status);
  return exit_;
}

ChildExit ChildProcess::waitFor(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (running()) {
    // running() comes first in every round, so a program found ended at the deadline keeps its own
    // exit.
    if (std::chrono::steady_clock::now() >= deadline) {
      ChildExit e = kill();
      e.timedOut = true;
      exit_ = e;
      return e;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exit_;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace reliability
