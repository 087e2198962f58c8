/*
 * Serves the game's requests to the desktop: opening links, quitting and saving screen captures,
 * with outcomes written to the log when one is set. openUrl() checks the link and finds the opener
 * before a double fork starts it as a separate process. captureScreen() gets its target from
 * capturePath(), creates the folders on the way and leaves the drawing to the installed capturer.
 * quit() only raises the flag that quitRequested() reports.
 */
#include "app/desktop/DesktopOutsideWorld.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace app {

namespace {

// The full path of `program` found through PATH (or as given when it holds a slash); "" if none.
std::string findProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The `<=` lets a trailing colon count as one more, empty entry: for "/bin:" the last round
  // starts at 5, the length of the text.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty PATH entry means the current directory, by the usual Unix convention.
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    const std::string candidate = dir + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace

void DesktopOutsideWorld::error(const std::string& text) const {
  if (log_) log_->error(text);
}

void DesktopOutsideWorld::info(const std::string& text) const {
  if (log_) log_->info(text);
}

void DesktopOutsideWorld::openUrl(const std::string& url) {
  if (!engine::isOpenableUrl(url)) {
    error("refused to open link that is not http or https: " + url);
    return;
  }
  const std::string program = findProgram(opener_);
  // Looked up in the parent because execv does not search PATH, and because a missing opener can
  // still be logged here.
  if (program.empty()) {
    error("cannot open link " + url + ": " + opener_ + " is not installed");
    return;
  }
  // Everything the child needs is ready before fork: after it, only exec and _exit.
  std::string arg0 = opener_, arg1 = url;
  // The link is a single argument that no shell parses, and the null pointer ends the list as
  // execv requires.
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  const pid_t child = fork();
  if (child < 0) {
    error("cannot open link " + url + ": " + std::strerror(errno));
    return;
  }
  if (child == 0) {
    // The child forks the opener and leaves at once, so the opener belongs to init and never
    // lingers as a zombie of the game; it gets no terminal input and none of the game's files.
    setsid();
    const pid_t opener = fork();
    // The exit status tells the waiting game whether the second fork worked; only the new process,
    // where fork gave 0, goes on below.
    if (opener != 0) _exit(opener < 0 ? 1 : 0);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    // Starts at 3 to keep standard input, output and error; the extra /dev/null descriptor is
    // closed along with the rest.
    close_range(3, ~0U, 0);
    execv(program.c_str(), argv);
    // Reached only if execv failed. _exit skips the exit handlers and stream flushing that belong
    // to the game's process.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, so it is repeated; it is short, as the child exits right
  // after its fork.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error("cannot open link " + url + ": could not start " + opener_);
    return;
  }
  opened_.push_back(url);
  info("open link: " + url);
}

void DesktopOutsideWorld::quit() {
  quit_ = true;
  info("quit requested");
}

// Works on the path text alone, so neither the file nor its folders need to exist yet. With a data
// folder /data, "shots/a.png" gives /data/shots/a.png, while "../a.png" becomes /a.png, whose
// relative form starts with ".." and is refused.
std::filesystem::path DesktopOutsideWorld::capturePath(const std::filesystem::path& file) const {
  if (file.empty() || dataDir_.empty()) return {};
  const std::filesystem::path base = dataDir_.lexically_normal();
  const std::filesystem::path target = (file.is_absolute() ? file : base / file).lexically_normal();
  const std::filesystem::path inside = target.lexically_relative(base);
  // A leading "." is the data folder itself, and a path ending in a slash has no file name;
  // neither can be a capture.
  if (inside.empty() || *inside.begin() == ".." || *inside.begin() == "." || !target.has_filename()) return {};
  return target;
}

bool DesktopOutsideWorld::captureScreen(const std::filesystem::path& file, int factor) {
  const std::filesystem::path target = capturePath(file);
  if (target.empty()) {
    error("screen capture refused: '" + file.string() + "' is not a file inside the data folder " + dataDir_.string());
    return false;
  }
  if (!capturer_) {
    error("screen capture of " + target.string() + " failed: the window is not running");
    return false;
  }
  // Captures are the player's own: folders made for them, like the data folder, are owner-only.
  std::error_code ec;
  const std::filesystem::path base = dataDir_.lexically_normal();
  // True only when the folder was created just now, so the permissions of an existing one are left
  // as they are.
  if (std::filesystem::create_directories(base, ec))
    std::filesystem::permissions(base, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
  std::filesystem::path folder = base;
  // Made one level at a time to know which folders are new and need their permissions set.
  for (const std::filesystem::path& part : target.parent_path().lexically_relative(base)) {
    // A file directly in the data folder has "." as its relative parent, so there is nothing to
    // create.
    if (part == ".") continue;
    folder /= part;
    if (std::filesystem::create_directory(folder, ec))
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    // Stops at once so that a later call does not overwrite the error reported below.
    if (ec) break;
  }
  if (ec || !std::filesystem::is_directory(target.parent_path(), ec)) {
    error("screen capture of " + target.string() + " failed: cannot create its folder: " +
          (ec ? ec.message() : std::string("a file has its name")));
    return false;
  }
  std::string why;
  // A factor of zero or below is raised to 1, the window's own size.
  if (!capturer_(target, std::max(factor, 1), why)) {
    error("screen capture of " + target.string() + " failed: " + why);
    return false;
  }
  info("screen captured: " + target.string());
  return true;
}

}  // namespace app
