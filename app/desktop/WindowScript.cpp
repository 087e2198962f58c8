/*
 * Reads a text file of test commands and plays them against a running window. load() checks the
 * words of each command and throws on the first bad one, so a script with a typo never starts.
 * advance() is then called again and again: it runs commands through the Host until one has to
 * wait, a measurement is running, or input needs a frame to arrive, and it picks up at the same
 * command on the next call. A failure is kept in status_ and error_, and from then on advance()
 * only reports it.
 */
#include "app/desktop/WindowScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"

namespace app {

namespace {

// The whole word has to be a number: for "3s" stod reads 3 and stops after one character, so the
// sizes differ and it is refused. Words with no number, or one out of double's range, make stod
// throw.
bool isNumber(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Second list of accepted keys, consulted when keyFromName does not know a name. The error text in
// load() spells the names out again, so a key added here belongs there too.
const std::vector<std::string>& WindowScript::windowKeys() {
  static const std::vector<std::string> kKeys = {"Tab", "E", "O", "PageUp", "PageDown", "Home", "End", "F2", "R"};
  return kKeys;
}

WindowScript WindowScript::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the window script " + file.string());
  WindowScript script;
  script.file_ = file.string();
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // Cuts at the first '#' wherever it stands, and arguments are split at white space, so no
    // argument can hold either one.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    Command c{number, {}, {}};
    // Blank and comment-only lines yield no verb and are skipped, but they were counted already,
    // so error messages carry the file's real line numbers.
    if (!(words >> c.verb)) continue;
    for (std::string w; words >> w;) c.args.push_back(w);
    // Throws, so the checks below need no return after calling it.
    const auto bad = [&](const std::string& why) {
      throw std::runtime_error(script.file_ + ":" + std::to_string(number) + ": " + why);
    };
    double n = 0;
    const std::size_t argc = c.args.size();
    if (c.verb == "wait" || c.verb == "sleep" || c.verb == "measure") {
      if (argc != 1 || !isNumber(c.args[0], n) || n < 0) bad(c.verb + " needs a number of seconds");
    } else if (c.verb == "wait-visible" || c.verb == "wait-hidden") {
      if (argc < 1 || argc > 2 || (argc == 2 && !isNumber(c.args[1], n))) bad(c.verb + " needs PATH [SECONDS]");
    } else if (c.verb == "wait-fill") {
      double m = 0;
      if (argc < 2 || argc > 3 || !isNumber(c.args[1], n) || (argc == 3 && !isNumber(c.args[2], m)))
        bad("wait-fill needs PATH FILL [SECONDS]");
    } else if (c.verb == "click" || c.verb == "touch") {
      double m = 0;
      // A single argument is taken as an object path, even if it looks like a number; two must
      // both be numbers.
      if (!(argc == 1 || (argc == 2 && isNumber(c.args[0], n) && isNumber(c.args[1], m)))) bad(c.verb + " needs PATH or X Y");
    } else if (c.verb == "key") {
      const auto& extra = windowKeys();
      if (argc != 1 || (engine::keyFromName(c.args[0]) == engine::Key::None &&
                        std::find(extra.begin(), extra.end(), c.args[0]) == extra.end()))
        bad("key needs one of Space, Escape, F, F1, Enter, Left, Right, Up, Down, W, A, S, D, Tab, E, O, PageUp, "
            "PageDown, Home, End, F2, R");
    } else if (c.verb == "capture") {
      if (argc < 1 || argc > 2 || (argc == 2 && (!isNumber(c.args[1], n) || n < 1))) bad("capture needs FILE [FACTOR]");
    } else if (c.verb == "print-position" || c.verb == "print-visible" || c.verb == "open-url" ||
               c.verb == "capture-window" || c.verb == "click-if-visible" || c.verb == "print-label" ||
               c.verb == "print-store" || c.verb == "inspect") {
      if (argc != 1) bad(c.verb + " needs one argument");
    } else if (c.verb == "move") {
      if (argc != 3 || c.args[1] != "to") bad("move needs PATH to PATH2");
    } else if (c.verb == "quit" || c.verb == "print-frame") {
      if (argc != 0) bad(c.verb + " takes nothing");
    } else {
      bad("unknown command '" + c.verb + "'");
    }
    // Only checked commands get here, which is why advance() indexes args and converts them with
    // stod without testing them again.
    script.commands_.push_back(std::move(c));
  }
  return script;
}

// Records the failure but does not stop advance() by itself: each caller must break or return
// afterwards, before it reaches the step to the next command.
bool WindowScript::fail(const Command& c, const std::string& why) {
  error_ = file_ + ":" + std::to_string(c.line) + ": " + c.verb + ": " + why;
  status_ = Status::Failed;
  return false;
}

WindowScript::Status WindowScript::advance(Host& host) {
  engine::World& world = host.world();
  while (status_ == Status::Running) {
    // Tested before the end of the script, so a measurement started by the last command finishes
    // before the status becomes Done.
    if (host.busy()) return status_;
    if (next_ >= commands_.size()) {
      status_ = Status::Done;
      break;
    }
    const Command& c = commands_[next_];
    // Both clocks are read once per command. A wait that returns and is entered again on a later
    // call still counts from its first try.
    if (!started_) {
      started_ = true;
      startGame_ = world.time().unscaledTime;
      startReal_ = host.realTime();
    }
    // On null the failure is already recorded, and the caller only has to leave the loop.
    const auto object = [&](const std::string& path) -> engine::GameObject* {
      engine::GameObject* o = world.findPath(path);
      if (!o) fail(c, "no object at " + path);
      return o;
    };

    if (c.verb == "wait") {
      const double seconds = std::stod(c.args[0]);
      // The 1e-9 keeps a rounding error in the game clock from costing one more frame.
      if (world.time().unscaledTime - startGame_ + 1e-9 < seconds) {
        // Game time stands still while an ad covers the game; a wait must still end some day.
        if (host.realTime() - startReal_ > seconds * 20.0 + 60.0) fail(c, "the game stopped advancing");
        return status_;
      }
    } else if (c.verb == "sleep") {
      if (host.realTime() - startReal_ < std::stod(c.args[0])) return status_;
    } else if (c.verb == "wait-visible" || c.verb == "wait-hidden") {
      const double limit = c.args.size() == 2 ? std::stod(c.args[1]) : 60.0;
      const engine::GameObject* o = world.findPath(c.args[0]);
      const bool want = c.verb == "wait-visible";
      // A missing object meets neither condition, so wait-hidden on a path that never exists runs
      // into its limit instead of passing.
      if (!o || o->activeInHierarchy() != want) {
        if (host.realTime() - startReal_ > limit)
          fail(c, c.args[0] + (o ? std::string(" is still ") + (want ? "hidden" : "shown") : " does not exist") +
                      " after " + c.args.back() + " s");
        return status_;
      }
    } else if (c.verb == "wait-fill") {
      // Checked between drawn frames: a fill that lasts one step is seen when that step is drawn.
      const double limit = c.args.size() == 3 ? std::stod(c.args[2]) : 60.0;
      const double want = std::stod(c.args[1]);
      const engine::GameObject* o = world.findPath(c.args[0]);
      const auto* image = o ? o->getComponent<engine::FilledImage>() : nullptr;
      // The tolerance lets a script write a rounded fill: 0.3333 matches a third, being about
      // 0.00003 off.
      if (!image || std::abs(image->fillAmount() - want) > 1e-4) {
        if (host.realTime() - startReal_ > limit)
          fail(c, c.args[0] + (image ? " is filled to " + std::to_string(image->fillAmount())
                                     : std::string(o ? " has no FilledImage" : " does not exist")) +
                      " after " + std::to_string(limit) + " s");
        return status_;
      }
    } else if (c.verb == "click" || c.verb == "click-if-visible" || c.verb == "touch") {
      const auto press = [&](glm::vec2 at, const engine::GameObject* on = nullptr) {
        c.verb == "touch" ? host.touch(at, on) : host.click(at, on);
      };
      if (c.args.size() == 2) {
        press({std::stof(c.args[0]), std::stof(c.args[1])});
      } else {
        engine::GameObject* o = object(c.args[0]);
        if (!o) break;
        // Being hidden counts as success here, and the next command runs in the same call since no
        // input was sent. A path that does not exist still fails.
        if (c.verb == "click-if-visible" && !o->activeInHierarchy()) {
          ++next_;
          started_ = false;
          continue;
        }
        const auto* rect = o->getComponent<engine::UIRect>();
        if (!rect) {
          fail(c, c.args[0] + " has no UIRect");
          break;
        }
        if (!o->activeInHierarchy()) {
          fail(c, c.args[0] + " is not shown");
          break;
        }
        press(rect->center, o);
      }
    } else if (c.verb == "key") {
      host.key(c.args[0]);
    } else if (c.verb == "inspect") {
      engine::GameObject* o = object(c.args[0]);
      if (!o) break;
      host.inspect(*o);
    } else if (c.verb == "capture") {
      const int factor = c.args.size() == 2 ? std::stoi(c.args[1]) : 1;
      if (!host.capture(c.args[0], factor)) {
        fail(c, "the capture failed (see the error log)");
        break;
      }
    } else if (c.verb == "capture-window") {
      if (!host.captureWindow(c.args[0])) {
        fail(c, c.args[0] + " is not a file inside the data folder");
        break;
      }
    } else if (c.verb == "print-position") {
      engine::GameObject* o = object(c.args[0]);
      if (!o) break;
      const glm::vec3 p = o->position();
      std::printf("position %s %.4f %.4f %.4f\n", c.args[0].c_str(), p.x, p.y, p.z);
      // Flushed at once because stdout is usually block-buffered when piped, and a test reading it
      // would otherwise get the line late.
      std::fflush(stdout);
    } else if (c.verb == "print-visible") {
      engine::GameObject* o = object(c.args[0]);
      if (!o) break;
      std::printf("visible %s %s\n", c.args[0].c_str(), o->activeInHierarchy() ? "true" : "false");
      std::fflush(stdout);
    } else if (c.verb == "print-label") {
      engine::GameObject* o = object(c.args[0]);
      if (!o) break;
      const auto* label = o->getComponent<engine::TextLabel>();
      if (!label) {
        fail(c, c.args[0] + " has no TextLabel");
        break;
      }
      std::printf("label %s %s\n", c.args[0].c_str(), label->text.c_str());
      std::fflush(stdout);
    } else if (c.verb == "print-store" || c.verb == "inspect") {
      std::printf("store %s %d\n", c.args[0].c_str(), world.store().getInt(c.args[0]));
      std::fflush(stdout);
    } else if (c.verb == "move") {
      engine::GameObject* o = object(c.args[0]);
      // The second lookup is skipped when the first fails, so the error names the first missing
      // path.
      engine::GameObject* to = o ? object(c.args[2]) : nullptr;
      if (!o || !to) break;
      // Copies the position once; the object does not follow the other afterwards.
      o->setPosition(to->position());
    } else if (c.verb == "print-frame") {
      std::printf("frame %llu\n", static_cast<unsigned long long>(world.time().frameCount));
      std::fflush(stdout);
    } else if (c.verb == "measure") {
      // Only starts the measurement; the busy() test at the top of the loop holds back the
      // commands after it.
      host.measure(std::stod(c.args[0]));
    } else if (c.verb == "open-url") {
      host.openUrl(c.args[0]);
    } else if (c.verb == "quit") {
      host.quit();
    }
    // Reached only when the command is finished. `c` still refers to that command, not the next
    // one, so the verb test below is about what was just done.
    ++next_;
    started_ = false;
    // Input pushed now reaches the game in the next frame; let it arrive before going on.
    if (c.verb == "click" || c.verb == "click-if-visible" || c.verb == "touch" || c.verb == "key" || c.verb == "quit" ||
        c.verb == "capture-window")
      return status_;
  }
  return status_;
}

}  // namespace app
