/*
 * Plays one parsed scenario script against a headless world: play() sends each command to
 * expect(), which compares state, or to execute(), which changes it. Names in the script go
 * through object(), type() and instance(), which return null and fill a `problem` text that the
 * command code throws as a Problem. A wrong value goes to mismatch() instead, and the script
 * carries on after either. The store, the outside world, the captured log and the ad settings
 * outlive the world, which newWorld() can replace in mid-run. Expected log lines are marked as
 * they match, so that play() can count the unmarked errors at the end.
 */
#include "app/ScenarioRun.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneError.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/TextLabel.h"

namespace app {

using engine::Value;

namespace {

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// Default stream formatting keeps six significant digits, so a float 0.3 widened to 0.30000001 is
// reported as 0.3.
std::string fmt(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// Accepts the text only if all of it is a number: "1.5" passes, "1.5x" stops at the x and fails.
// Empty text needs its own test, because strtod then leaves `end` on the terminator as if
// everything had been read. `out` is written even when the result is false.
bool toDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}

// "12" passes, while "1.5" stops at the dot and fails, which lets wordValue() go on to try it as a
// decimal. The base is fixed at 10, so "010" is ten.
bool toInt(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0' && !s.empty();
}

// A scenario command cannot go on (bad path, unknown class): reported as one failure.
struct Problem {
  std::string message;
};

}  // namespace

// The folder, store and outside world must exist before newWorld(), which hands all three to the
// world it builds.
ScenarioRun::ScenarioRun(engine::Registry& registry, std::filesystem::path contentDir, const Scenario& scenario,
                         std::ostream& out, bool verbose)
    : registry_(registry), contentDir_(std::move(contentDir)), scenario_(scenario), out_(out), verbose_(verbose) {
  registry_.restoreStatics();  // a fresh process
  // The process id and the script's stem keep the data folders of runs in parallel processes
  // apart.
  dataDir_ = std::filesystem::temp_directory_path() /
             ("crosstown-scenario-" + std::to_string(::getpid()) + "-" + scenario.file.stem().string());
  // Files left under the same name by an earlier run would otherwise be visible to this one.
  std::filesystem::remove_all(dataDir_);
  std::filesystem::create_directories(dataDir_);
  store_ = std::make_unique<engine::MemoryStore>();
  outside_ = std::make_unique<engine::HeadlessOutsideWorld>();
  newWorld();
  std::uint64_t start = 0;
  engine::LocalClock::parseIso("2026-01-01T00:00:00", start);
  // Only the first world is set to the start time here; a later one takes over the ticks of the
  // world it replaces.
  world_->clock().set(start);
}

// The recorder lets go while the world still exists, and the world goes before the store and
// outside world it was built on.
ScenarioRun::~ScenarioRun() {
  recorder_.detach();
  world_.reset();
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dataDir_, ignored);
}

// Builds the first world, or replaces the current one as a restart of the game would. The old
// clock is read before its world is destroyed and put back at the end, so time does not jump at a
// restart.
void ScenarioRun::newWorld() {
  std::uint64_t ticks = 0;
  bool manual = false;
  if (world_) {
    ticks = world_->clock().nowTicks();
    manual = true;
    recorder_.detach();
    world_.reset();
  }
  world_ = std::make_unique<engine::World>(registry_, *store_, *outside_,
                                           engine::WorldConfig{contentDir_, dataDir_, seed_});
  recorder_.attach(*world_);  // reads the replay setting from the store, as a launch does
  // The outside world stays while worlds come and go, so it has to be pointed at the new world's
  // log each time.
  outside_->setLog(&world_->log());
  outside_->resetQuit();
  // Both vectors grow together, so one index serves a line and its mark. Neither is cleared for a
  // new world, which keeps logCursor_ valid across a restart.
  world_->log().setEcho([this](const engine::LogLine& line) {
    log_.push_back(line);
    accounted_.push_back(false);
    if (verbose_) out_ << (line.level == engine::LogLine::Level::Error ? "  error: " : "  log: ") << line.text << "\n";
  });
  world_->ads().setFill(engine::AdFill::Never);  // nothing is ready or loaded until a command says so
  world_->ads().setVideoReady(false);
  // Applied after the defaults above so that the script's settings win, and in the order they were
  // given, so the latest value for a setting is the one left standing.
  for (auto& [what, value] : adsSettings_) applyAds(what, value);
  if (manual) world_->clock().set(ticks);
}

// A Problem ends only the command that raised it; the next command still runs. The result counts
// failed expectations, problems and unexpected error lines together.
int ScenarioRun::play() {
  for (const ScenarioCommand& c : scenario_.commands) {
    try {
      if (c.verb() == "expect")
        expect(c);
      else
        execute(c);
    } catch (const Problem& p) {
      fail(c, p.message);
    }
  }
  // This has to wait for the last command, since an `expect log` late in the script may still
  // account for an error logged early on.
  for (std::size_t i = 0; i < log_.size(); ++i)
    if (log_[i].level == engine::LogLine::Level::Error && !accounted_[i]) {
      out_ << scenario_.file.string() << ": an error log line no 'expect log' accounts for: " << log_[i].text << "\n";
      ++failures_;
    }
  return failures_;
}

void ScenarioRun::fail(const ScenarioCommand& c, const std::string& message) {
  out_ << scenario_.file.string() << ":" << c.line << ": " << message << "\n";
  ++failures_;
}

// `what` names the thing looked at and the other two are ready to print, for example: expected
// label @Score "3", got "2". Callers add the quotes themselves.
void ScenarioRun::mismatch(const ScenarioCommand& c, const std::string& what, const std::string& wanted,
                           const std::string& got) {
  const std::string message = "expected " + what + " " + wanted + ", got " + got;
  if (quiet_) *quiet_ = message;  // a `frame until` that has not got there yet
  else fail(c, message);
}

// Each step gets the current dt_, narrowed to float. A count of zero or less runs nothing.
void ScenarioRun::runFrames(int frames) {
  for (int i = 0; i < frames; ++i) world_->step(static_cast<float>(dt_));
}

// Used by the `ads` command and again by newWorld() for each remembered setting. Any value other
// than the one tested for counts as not ready or not loaded, any video result but finished and
// skipped counts as failed, and an unknown setting name changes nothing.
void ScenarioRun::applyAds(const std::string& what, const std::string& value) {
  engine::AdServices& ads = world_->ads();
  if (what == "video") ads.setVideoReady(value == "ready");
  else if (what == "video-result")
    ads.setNextVideoResult(value == "finished" ? engine::ShowResult::Finished
                           : value == "skipped" ? engine::ShowResult::Skipped
                                                : engine::ShowResult::Failed);
  else if (what == "primary-rewarded") ads.setPrimaryRewardedFill(value == "loaded");
  else if (what == "primary-interstitial") ads.setPrimaryInterstitialFill(value == "loaded");
  else if (what == "secondary") ads.setSecondaryFill(value == "loaded");
}

// ---- resolving names ------------------------------------------------------------------------

const engine::TypeInfo* ScenarioRun::type(const std::string& name, std::string& problem) {
  const engine::TypeInfo* t = registry_.find(name);
  if (!t) problem = "no script class named '" + name + "'";
  return t;
}

// One instance stands for its class: with several alive, the script gets the one the world returns
// as first.
engine::Component* ScenarioRun::instance(const engine::TypeInfo& t, std::string& problem) {
  engine::Component* c = world_->firstLive(t);
  if (!c) problem = "no live " + t.name + " in the scene";
  return c;
}

// Splits at the first dot, so "Car.wheels[2]" gives "Car" and "wheels[2]", index included. With no
// dot, or nothing on one side of it, the result is false and both outputs keep their old contents.
bool ScenarioRun::splitMember(const std::string& text, std::string& typeName, std::string& member) {
  const auto dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
  typeName = text.substr(0, dot);
  member = text.substr(dot + 1);
  return true;
}

// Resolves a path to an object. Every null return fills `problem` and success leaves it alone, so
// a caller can report the text directly or test whether it is empty.
engine::GameObject* ScenarioRun::object(const std::string& path, std::string& problem) {
  if (path.empty()) {
    problem = "an empty path";
    return nullptr;
  }
  // Tested before any split at a dot, so object names in these paths may contain dots.
  if (path[0] == '/' || path.rfind("template:", 0) == 0) {
    engine::GameObject* o = world_->findPath(path);
    if (!o) problem = "no object at " + path;
    return o;
  }
  if (path[0] == '@') {
    engine::GameObject* o = world_->find(path.substr(1));
    if (!o) problem = "no active object named '" + path.substr(1) + "'";
    return o;
  }
  std::string typeName, member;
  // Text that does not split is taken as a class name as a whole, and the result is the object
  // carrying its first live instance.
  if (!splitMember(path, typeName, member)) {
    const engine::TypeInfo* t = type(path, problem);
    if (!t) return nullptr;
    engine::Component* c = instance(*t, problem);
    return c ? &c->gameObject() : nullptr;
  }
  const engine::TypeInfo* t = type(typeName, problem);
  if (!t) return nullptr;
  engine::Component* c = instance(*t, problem);
  if (!c) return nullptr;
  // -1 stands for "no index written"; negative indexes in the script are refused, so the two
  // cannot be confused.
  long long index = -1;
  // For "wheels[2]" the bracket is at 6 and the length is 9, so 9 - 6 - 2 = 1 character, "2", is
  // parsed. "wheels[]" leaves an empty text, which toInt() refuses.
  if (auto br = member.find('['); br != std::string::npos) {
    if (member.back() != ']' || !toInt(member.substr(br + 1, member.size() - br - 2), index) || index < 0) {
      problem = "bad array index in " + path;
      return nullptr;
    }
    // The field is registered under its bare name, so the index must be cut off before the lookup.
    member = member.substr(0, br);
  }
  const engine::FieldInfo* f = t->field(member);
  if (!f) {
    problem = t->name + " has no field '" + member + "'";
    return nullptr;
  }
  Value v;
  if (index >= 0) {
    if (!f->isArray()) {
      problem = t->name + "." + member + " is not an array";
      return nullptr;
    }
    // The message counts from one while the index counts from zero: index 3 into three entries
    // reads "has 3 entries, not 4".
    if (static_cast<std::size_t>(index) >= f->size(*c)) {
      problem = t->name + "." + member + " has " + std::to_string(f->size(*c)) + " entries, not " +
                std::to_string(index + 1);
      return nullptr;
    }
    v = f->getAt(*c, static_cast<std::size_t>(index));
  } else {
    v = f->get(*c);
  }
  // A field may refer to an object or to a component; for a component the answer is the object it
  // sits on. An empty reference of either kind falls through to the message below.
  if (auto* o = std::get_if<engine::Ref<engine::GameObject>>(&v.data); o && o->get()) return o->get();
  if (auto* r = std::get_if<engine::Ref<engine::Component>>(&v.data); r && r->get()) return &r->get()->gameObject();
  problem = path + " holds no object";
  return nullptr;
}

// The order of the tests decides the type: quoted text stays text even if it looks like a number,
// 3 becomes an int, and 3.0 or 3.5 a float. Whatever is left is resolved as an object path. A
// failure shows in `problem`, not in the returned value, so callers must test that text.
Value ScenarioRun::wordValue(const ScenarioWord& w, std::string& problem) {
  if (w.quoted) return Value(w.text);
  if (w.text == "true") return Value(true);
  if (w.text == "false") return Value(false);
  long long i;
  double d;
  if (toInt(w.text, i)) return Value(static_cast<int>(i));
  if (toDouble(w.text, d)) return Value(static_cast<float>(d));
  engine::GameObject* o = object(w.text, problem);
  if (!o) return {};
  return Value(engine::Ref<engine::GameObject>(o));
}

// The type of the actual value decides how the wanted word is read. `actualText` is filled in
// every case, ready for the mismatch message.
bool ScenarioRun::matches(const Value& actual, const ScenarioWord& wanted, const ScenarioWord* tolerance,
                          std::string& actualText) {
  double tol = 1e-4;
  if (tolerance) toDouble(tolerance->text, tol);
  actualText = actual.describe();
  if (auto* b = std::get_if<bool>(&actual.data)) return !wanted.quoted && wanted.text == (*b ? "true" : "false");
  if (auto* i = std::get_if<int>(&actual.data)) {
    double w;
    // Without a tolerance an int must be equal, though "3.0" also matches 3. With a tolerance of
    // 1, "4" matches 3 as well.
    return !wanted.quoted && toDouble(wanted.text, w) && std::abs(w - *i) <= (tolerance ? tol : 0.0);
  }
  if (auto* f = std::get_if<float>(&actual.data)) {
    double w;
    // A float always gets some slack, because a decimal such as 0.1 has no exact binary form.
    return !wanted.quoted && toDouble(wanted.text, w) && std::abs(w - *f) <= tol;
  }
  if (auto* s = std::get_if<std::string>(&actual.data)) return *s == wanted.text;
  if (auto* o = std::get_if<engine::Ref<engine::GameObject>>(&actual.data)) {
    if (!o->get()) return wanted.text == "none";
    std::string problem;
    // Compares identity, not names. If the wanted path cannot be resolved it gives null, which
    // cannot equal the object held here, so the problem text can be dropped.
    return object(wanted.text, problem) == o->get();
  }
  if (auto* r = std::get_if<engine::Ref<engine::Component>>(&actual.data)) {
    if (!r->get()) return wanted.text == "none";
    std::string problem;
    // A component is compared through its object, so a path to that object matches whichever of
    // its components is held.
    return object(wanted.text, problem) == &r->get()->gameObject();
  }
  return false;
}

// ---- commands -------------------------------------------------------------------------------

void ScenarioRun::execute(const ScenarioCommand& c) {
  const std::string& v = c.verb();
  std::string problem;
  // Turns a null lookup into a Problem. The lookup is the argument and so runs first, which means
  // `problem` already holds its reason here.
  auto need = [&](auto* p) {
    if (!p) throw Problem{problem};
    return p;
  };
  if (v == "scene") {
    long long n;
    try {
      // A whole number is a scene index; anything else is a file name.
      if (toInt(c.arg(0).text, n)) {
        world_->loadScene(static_cast<int>(n));
      } else {
        // A scene beside the script is preferred over one of the same name in the content folder.
        std::filesystem::path file = scenario_.file.parent_path() / c.arg(0).text;
        if (!std::filesystem::exists(file)) file = contentDir_ / c.arg(0).text;
        world_->loadSceneFile(file);
      }
    } catch (const engine::SceneError& e) {
      throw Problem{std::string("the scene did not load: ") + e.what()};
    }
  } else if (v == "restart-process") {
    // Class-level values go back to their start before the new world is built, so it begins with
    // them. The store is not touched, so saved progress survives the restart.
    registry_.restoreStatics();
    newWorld();
  } else if (v == "store") {
    const std::string& sub = c.arg(0).text;
    // `set` stores an integer, and any word other than `clear` and `set` stores text.
    if (sub == "clear") store_->clear();
    else if (sub == "set") store_->setInt(c.arg(1).text, std::stoi(c.arg(2).text));
    else store_->setString(c.arg(1).text, c.arg(2).text);
  } else if (v == "clock") {
    if (c.arg(0).text == "set") {
      std::uint64_t ticks;
      if (!engine::LocalClock::parseIso(c.arg(1).text, ticks))
        throw Problem{"'clock set' expects YYYY-MM-DDTHH:MM:SS, got " + c.arg(1).text};
      world_->clock().set(ticks);
    } else {
      world_->clock().add(std::stod(c.arg(1).text));
    }
  } else if (v == "seed") {
    // Kept for the worlds built later, and also applied to the current one, which was made with
    // the earlier seed.
    seed_ = static_cast<std::uint32_t>(std::stoul(c.arg(0).text));
    world_->random().seed(seed_);
    world_->ads().setSeed(seed_);
  } else if (v == "ads") {
    // Remembered as well as applied, so newWorld() can repeat it after a restart.
    adsSettings_.emplace_back(c.arg(0).text, c.arg(1).text);
    applyAds(c.arg(0).text, c.arg(1).text);
  } else if (v == "dt") {
    dt_ = std::stod(c.arg(0).text);
  } else if (v == "frame" && c.argc() >= 1 && c.arg(0).text == "until") {
    // Frame by frame until the expectation holds (checked after each frame), for moments whose
    // frame number depends on the content, such as the last frame of a scene load.
    ScenarioCommand e = c;
    // Turns the command into an ordinary expectation: `frame until label @Score "3"` loses its
    // first word, and "until" is then overwritten with "expect". The copy keeps the line number of
    // the original.
    e.words.erase(e.words.begin());
    e.words[0].text = "expect";
    std::string last;
    for (int frames = 1; frames <= kUntilLimit; ++frames) {
      runFrames(1);
      // An empty text after the check is the sign that the expectation held, so the reason from
      // the previous frame must be cleared first.
      last.clear();
      quiet_ = &last;
      try {
        expect(e);
      } catch (const Problem& p) {
        // A name that cannot be resolved yet is treated like a wrong value, so a script can wait
        // for an object that appears later.
        last = p.message;
      }
      // Reset before `last` goes out of scope; otherwise later mismatches would be written through
      // a dangling pointer instead of being counted.
      quiet_ = nullptr;
      if (last.empty()) return;
    }
    // All the silent attempts end as one failure, carrying the reason from the last frame.
    throw Problem{"'frame until' ran " + std::to_string(kUntilLimit) + " frames: " + last};
  } else if (v == "frame") {
    runFrames(c.argc() ? std::stoi(c.arg(0).text) : 1);
  } else if (v == "wait") {
    const double seconds = std::stod(c.arg(0).text);
    // Each frame counts for at most kMaxDelta, so a larger dt makes the wait run more frames, not
    // fewer.
    const double step = std::min(dt_, static_cast<double>(engine::Time::kMaxDelta));
    // With a step of zero or below, the loop underneath would not reach its end.
    if (step <= 0) throw Problem{"'wait' needs a frame time above 0 (see 'dt')"};
    // The slack absorbs rounding: with a step of 0.1, ten additions give 0.9999999999999999, and a
    // wait of 1 second would otherwise run an eleventh frame.
    for (double passed = 0; passed + 1e-9 < seconds; passed += step) runFrames(1);
  } else if (v == "press") {
    engine::GameObject* o = need(object(c.arg(0).text, problem));
    auto* b = o->getComponent<engine::Button>();
    if (!b) throw Problem{"no button at " + c.arg(0).text};
    world_->pressButton(*b);  // does nothing while the button is not active in hierarchy
  } else if (v == "call" || v == "tap") {
    // `tap` is a call with these fixed names and no argument; `call` overwrites both from the
    // script.
    std::string typeName = "CarClass", method = "onTapClick";
    if (v == "call" && !splitMember(c.arg(0).text, typeName, method))
      throw Problem{"'call' expects Type.method, got " + c.arg(0).text};
    const engine::TypeInfo* t = need(type(typeName, problem));
    engine::Component* target = need(instance(*t, problem));
    if (!t->method(method)) throw Problem{t->name + " has no public method '" + method + "'"};
    // Stays empty when the script gives no argument.
    Value arg;
    if (v == "call" && c.argc() == 2) {
      arg = wordValue(c.arg(1), problem);
      if (!problem.empty()) throw Problem{problem};
    }
    world_->guard(t->name, method.c_str(), [&] { world_->callMethod(*target, method, arg); });
  } else if (v == "key") {
    world_->input().pressKey(engine::keyFromName(c.arg(0).text));
  } else if (v == "move") {
    engine::GameObject* o = need(object(c.arg(0).text, problem));
    if (c.arg(1).text == "to") {
      engine::GameObject* to = need(object(c.arg(2).text, problem));
      // Copies the position once; the object does not follow the other one afterwards.
      o->setPosition(to->position());
    } else {
      o->setPosition({std::stof(c.arg(1).text), std::stof(c.arg(2).text), std::stof(c.arg(3).text)});
    }
  } else if (v == "set") {
    // The word `static` shifts the operands by one: `set static Car.lives 3` has its target in
    // argument 1 and its value in argument 2.
    const bool isStatic = c.arg(0).text == "static";
    const std::string& target = c.arg(isStatic ? 1 : 0).text;
    const ScenarioWord& word = c.arg(isStatic ? 2 : 1);
    std::string typeName, member;
    if (!splitMember(target, typeName, member)) throw Problem{"'set' expects Type.field, got " + target};
    const engine::TypeInfo* t = need(type(typeName, problem));
    Value value = wordValue(word, problem);
    if (!problem.empty()) throw Problem{problem};
    try {
      if (isStatic) {
        const engine::StaticFieldInfo* s = t->staticField(member);
        if (!s) throw Problem{t->name + " has no class-level field '" + member + "'"};
        s->set(value);
      } else {
        const engine::FieldInfo* f = t->field(member);
        if (!f) throw Problem{t->name + " has no field '" + member + "'"};
        f->set(*need(instance(*t, problem)), value);
      }
    } catch (const std::invalid_argument& e) {
      // Reports a value the field refuses. The Problems thrown inside the try are not std
      // exceptions, so they pass this handler and keep their own text.
      throw Problem{e.what()};
    }
  }
}

// Throws a Problem when the thing named cannot be found or looked at, and calls mismatch() when it
// can but differs. An expectation that holds leaves no trace, except that a log match moves the
// cursor.
void ScenarioRun::expect(const ScenarioCommand& c) {
  const std::string& kind = c.arg(0).text;
  std::string problem;
  auto need = [&](auto* p) {
    // Reads, for example: expected label @Score, got no active object named 'Score'.
    if (!p) throw Problem{"expected " + kind + " " + c.arg(1).text + ", got " + problem};
    return p;
  };
  const std::string what = kind + " " + c.arg(1).text;

  if (kind == "store") {
    const ScenarioWord& w = c.arg(2);
    // Quotes choose which kind of entry is read: "5" in quotes looks for stored text, a bare 5 for
    // a stored integer.
    if (w.quoted) {
      auto s = store_->findString(c.arg(1).text);
      if (!s || *s != w.text) mismatch(c, what, quote(w.text), s ? quote(*s) : "no text stored");
    } else {
      auto i = store_->findInt(c.arg(1).text);
      // Integers are compared as text, so a wanted "05" does not match a stored 5.
      if (!i || std::to_string(*i) != w.text) mismatch(c, what, w.text, i ? std::to_string(*i) : "no integer stored");
    }
  } else if (kind == "store-absent") {
    auto i = store_->findInt(c.arg(1).text);
    auto s = store_->findString(c.arg(1).text);
    // Either kind of entry breaks the expectation; if both exist, the integer is the one shown.
    if (i || s) mismatch(c, "store " + c.arg(1).text, "absent", i ? std::to_string(*i) : quote(*s));
  } else if (kind == "field" || kind == "static") {
    std::string typeName, member;
    if (!splitMember(c.arg(1).text, typeName, member)) throw Problem{"expected Type.field, got " + c.arg(1).text};
    const engine::TypeInfo* t = need(type(typeName, problem));
    Value actual;
    if (kind == "static") {
      const engine::StaticFieldInfo* s = t->staticField(member);
      if (!s) throw Problem{t->name + " has no class-level field '" + member + "'"};
      actual = s->get();
    } else {
      const engine::FieldInfo* f = t->field(member);
      if (!f) throw Problem{t->name + " has no field '" + member + "'"};
      actual = f->get(*need(instance(*t, problem)));
    }
    std::string got;
    // With four arguments the last is a tolerance, as in `expect field Car.speed 10 0.5`.
    const ScenarioWord* tol = c.argc() == 4 ? &c.arg(3) : nullptr;
    if (!matches(actual, c.arg(2), tol, got)) mismatch(c, what, c.arg(2).quoted ? quote(c.arg(2).text) : c.arg(2).text, got);
  } else if (kind == "label") {
    engine::GameObject* o = need(object(c.arg(1).text, problem));
    auto* label = o->getComponent<engine::TextLabel>();
    if (!label) throw Problem{"no text label at " + c.arg(1).text};
    if (label->text != c.arg(2).text) mismatch(c, what, quote(c.arg(2).text), quote(label->text));
  } else if (kind == "fill") {
    engine::GameObject* o = need(object(c.arg(1).text, problem));
    auto* fill = o->getComponent<engine::FilledImage>();
    if (!fill) throw Problem{"no filled image at " + c.arg(1).text};
    double want = std::stod(c.arg(2).text), tol = c.argc() == 4 ? std::stod(c.arg(3).text) : 1e-4;
    if (std::abs(fill->fillAmount() - want) > tol) mismatch(c, what, c.arg(2).text, fmt(fill->fillAmount()));
  } else if (kind == "active" || kind == "visible") {
    engine::GameObject* o = need(object(c.arg(1).text, problem));
    // `active` reads the object's own flag, while `visible` also depends on the objects above it.
    const bool actual = kind == "active" ? o->activeSelf() : o->activeInHierarchy();
    // Any word other than "true" is taken as expecting false.
    if ((c.arg(2).text == "true") != actual) mismatch(c, what, c.arg(2).text, actual ? "true" : "false");
  } else if (kind == "enabled") {
    const engine::TypeInfo* t = need(type(c.arg(1).text, problem));
    engine::Component* comp = world_->firstLive(*t);
    if (!comp) throw Problem{"expected " + what + " " + c.arg(2).text + ", got no live " + t->name};
    if ((c.arg(2).text == "true") != comp->isEnabled())
      mismatch(c, what, c.arg(2).text, comp->isEnabled() ? "true" : "false");
  } else if (kind == "playing") {
    engine::GameObject* o = need(object(c.arg(1).text, problem));
    auto* src = o->getComponent<engine::AudioSource>();
    if (!src) throw Problem{"no audio source at " + c.arg(1).text};
    if ((c.arg(2).text == "true") != src->isPlaying())
      mismatch(c, what, c.arg(2).text, src->isPlaying() ? "true" : "false");
  } else if (kind == "log") {
    // Searches forward from the last match and skips lines that differ, so these expectations
    // check order but not adjacency. With lines A, B, C, expecting C and then A fails, because the
    // search then starts after C.
    for (std::size_t i = logCursor_; i < log_.size(); ++i)
      if (log_[i].text == c.arg(1).text) {
        // Only the matched line is marked; error lines skipped on the way still count against the
        // script.
        accounted_[i] = true;
        logCursor_ = i + 1;
        return;
      }
    std::string seen;
    std::size_t shown = 0;
    // Shows at most five of the lines not yet passed, enough to spot a near miss. The cursor stays
    // where it is after a mismatch, so the next `expect log`, or the next frame of a `frame
    // until`, searches the same lines again.
    for (std::size_t i = logCursor_; i < log_.size() && shown < 5; ++i, ++shown) seen += (shown ? ", " : "") + quote(log_[i].text);
    if (log_.size() - logCursor_ > 5) seen += ", …";
    mismatch(c, "log", quote(c.arg(1).text), seen.empty() ? "no log line since the last 'expect log'" : seen);
  } else if (kind == "timescale") {
    // There is no target name here, so the wanted value and the tolerance sit one argument earlier
    // than for `fill`.
    const double want = std::stod(c.arg(1).text), tol = c.argc() == 3 ? std::stod(c.arg(2).text) : 1e-4;
    if (std::abs(world_->time().timeScale - want) > tol) mismatch(c, "timescale", c.arg(1).text, fmt(world_->time().timeScale));
  } else if (kind == "count") {
    const engine::TypeInfo* t = need(type(c.arg(1).text, problem));
    const std::size_t n = world_->countLive(*t);
    if (std::to_string(n) != c.arg(2).text) mismatch(c, what, c.arg(2).text, std::to_string(n));
  } else if (kind == "audio") {
    const bool paused = world_->audioPaused();
    if ((c.arg(1).text == "paused") != paused) mismatch(c, "audio", c.arg(1).text, paused ? "paused" : "running");
  } else if (kind == "replay") {
    const bool showing = recorder_.replaying();
    if ((c.arg(1).text == "showing") != showing) mismatch(c, "replay", c.arg(1).text, showing ? "showing" : "hidden");
  }
}

}  // namespace app
