// Input no player would give, on the game scene: a thousand taps a second for a minute of play;
// every button's handlers run in every state of the game, shown or hidden; pause and resume, the
// back key, frame times of 0 and of 2 s in every state. Whatever comes, the game stays whole: cash
// and diamonds never fall below 0 through its own doing, a run's score never goes down, taps while
// the bus drives change nothing, nothing shows a number that is not one, and no error is logged.
//
// Each state is reached once; every abuse of it runs in a forked copy of the test process, so each
// one starts from exactly that state (and many run side by side).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ads/AdServices.h"
#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/checkPosScript.h"
#include "tests/reliability/GameSession.h"

namespace {

using reliability::GameSession;

game::GamePlayHandler& runOf(GameSession& g) { return *g.world->findObjectOfType<game::GamePlayHandler>(); }

/// What must hold at any moment; each broken rule is one line.
std::vector<std::string> brokenRules(GameSession& g, std::size_t errorsBefore) {
  std::vector<std::string> broken;
  if (g.cash() < 0) broken.push_back("cash is " + std::to_string(g.cash()));
  if (g.diamonds() < 0) broken.push_back("diamonds are " + std::to_string(g.diamonds()));
  const float scale = g.world->time().timeScale;
  if (scale != 0.0f && scale != 1.0f) broken.push_back("time scale is " + std::to_string(scale));
  const glm::vec3 bus = g.object("/Bus").position();
  if (!std::isfinite(bus.x) || !std::isfinite(bus.y) || !std::isfinite(bus.z)) broken.push_back("the bus is nowhere");
  for (engine::FilledImage* fill : g.world->allOfType<engine::FilledImage>()) {
    const float f = fill->fillAmount();
    if (!(f >= 0.0f && f <= 1.0f)) broken.push_back(fill->gameObject().path() + " is filled to " + std::to_string(f));
  }
  for (engine::TextLabel* label : g.world->allOfType<engine::TextLabel>())
    for (const char* junk : {"nan", "inf", "-2147483648"})
      if (label->text.find(junk) != std::string::npos)
        broken.push_back(label->gameObject().path() + " shows \"" + label->text + "\"");
  const std::vector<std::string> errors = g.errors();
  for (std::size_t i = errorsBefore; i < errors.size(); ++i) broken.push_back("error logged: " + errors[i]);
  return broken;
}

/// Runs every button's calls as a press would, whether or not the button is shown.
void callHandlers(GameSession& g, engine::Button& button) {
  for (const engine::ButtonCall& call : button.onClick) {
    engine::Component* target = call.target.get();
    if (!target) continue;
    g.world->guard(target->typeName(), call.method.c_str(),
                   [&] { g.world->callMethod(*target, call.method, call.argument); });
  }
}

/// A couple of seconds of a player going on: a tap now and then where the tap control is.
void playOn(GameSession& g) {
  for (int f = 0; f < 150; ++f) {
    if (f % 12 == 0) g.press("/Canvas/GamePlayButtons/TapArea");
    g.frames(1);
  }
}

bool tapUntil(GameSession& g, const std::string& dialog, int limitFrames = engine::Time::kStepsPerSecond * 120) {
  for (int f = 0; f < limitFrames && !g.visible(dialog); ++f) {
    if (f % 15 == 0) g.press("/Canvas/GamePlayButtons/TapArea");
    g.frames(1);
  }
  return g.visible(dialog);
}

/// A state of the game and how a player gets there from a fresh install.
struct GameState {
  std::string name;
  std::function<void(GameSession&)> storeBefore;  // progress stored before the launch
  std::function<bool(GameSession&)> reach;        // from the menu after start-up; false: not reached
};

std::vector<GameState> gameStates() {
  auto nothing = [](GameSession&) {};
  auto closeChest = [](GameSession& g) { return g.press("/Canvas/MenuDialogs/ChestDialog/Panel/Close"); };
  auto rich = [](GameSession& g) {
    g.store.setInt(game::kUserCash, 20000);
    g.store.setInt(game::kDiamond, 25);
  };
  auto inGarage = [=](GameSession& g) { return closeChest(g) && g.press("/Canvas/MainMenuButtons/GarageButton"); };
  auto inRun = [=](GameSession& g) {
    if (!closeChest(g) || !g.press("/Canvas/MainMenuButtons/Play")) return false;
    g.frames(2);
    return true;
  };
  return {
      {"chest open at start-up", nothing, [](GameSession& g) { return g.visible("/Canvas/MenuDialogs/ChestDialog"); }},
      {"menu", nothing, closeChest},
      {"settings", nothing, [=](GameSession& g) { return closeChest(g) && g.press("/Canvas/MainMenuButtons/RoundButtons/Settings"); }},
      {"rate dialog", [](GameSession& g) { g.store.setInt(game::kShowRateDialog, 3); },
       [=](GameSession& g) { return closeChest(g) && g.visible("/Canvas/MenuDialogs/RateUsDialog"); }},
      {"exit dialog", nothing, [=](GameSession& g) { return closeChest(g) && g.press("/Canvas/MainMenuButtons/RoundButtons/Quit"); }},
      {"garage", nothing, inGarage},
      {"garage, buy dialog", rich,
       [=](GameSession& g) {
         return inGarage(g) && g.press("/Canvas/CarSelectionButtons/Right") &&
                g.press("/Canvas/CarSelectionButtons/BuyButton") && g.visible("/Canvas/CarSelectionButtons/BuyDialog");
       }},
      {"garage, not enough cash", nothing,
       [=](GameSession& g) {
         return inGarage(g) && g.press("/Canvas/CarSelectionButtons/Right") &&
                g.press("/Canvas/CarSelectionButtons/BuyButton") &&
                g.visible("/Canvas/CarSelectionButtons/NotEnoughCashDialog");
       }},
      {"run, standing at the start", nothing, inRun},
      {"run, driving", nothing,
       [=](GameSession& g) {
         if (!inRun(g) || !g.press("/Canvas/GamePlayButtons/TapArea")) return false;
         g.frames(10);
         return !game::CarClass::isTapClick;
       }},
      {"run, paused", nothing, [=](GameSession& g) { return inRun(g) && g.press("/Canvas/GamePlayButtons/Pause"); }},
      {"run, revive offer", rich,
       [=](GameSession& g) {
         g.world->ads().setVideoReady(true);
         return inRun(g) && tapUntil(g, "/Canvas/RunDialogs/ReviveDialog");
       }},
      {"run, fail dialog", rich, [=](GameSession& g) { return inRun(g) && tapUntil(g, "/Canvas/RunDialogs/FailDialog"); }},
      {"run, not enough diamonds", nothing,
       [=](GameSession& g) {
         return inRun(g) && tapUntil(g, "/Canvas/RunDialogs/FailDialog") &&
                g.press("/Canvas/RunDialogs/FailDialog/Panel/ReviveDiamonds") &&
                g.visible("/Canvas/RunDialogs/NotEnoughDiamonds");
       }},
      {"run, level complete", nothing,
       [=](GameSession& g) {
         if (!inRun(g)) return false;
         runOf(g).ProgresssBar->setFillAmount(1.0f);
         g.frames(2);
         return g.visible("/Canvas/RunDialogs/CompleteDialog");
       }},
  };
}

/// One abuse of a state: what it does, by name.
struct Abuse {
  std::string name;
  std::function<void(GameSession&)> apply;
};

std::vector<Abuse> abusesOf(GameSession& g) {
  std::vector<Abuse> abuses;
  for (engine::Button* b : g.world->allOfType<engine::Button>()) {
    if (b->onClick.empty()) continue;
    const std::string path = b->gameObject().path();
    abuses.push_back({"the handlers of " + path, [path](GameSession& s) {
                        callHandlers(s, *s.object(path).getComponent<engine::Button>());
                        s.frames(1);
                      }});
  }
  abuses.push_back({"pause, then resume", [](GameSession& s) {
                      s.world->guard("test", "pause", [&] { runOf(s).pauseButtonClicked(); });
                      s.frames(30);
                      s.world->guard("test", "resume", [&] { runOf(s).resumeButtonClicked(); });
                      s.frames(1);
                      EXPECT_EQ(s.world->time().timeScale, 1.0f);
                    }});
  abuses.push_back({"pause twice, resume twice", [](GameSession& s) {
                      for (int i = 0; i < 2; ++i) s.world->guard("test", "pause", [&] { runOf(s).pauseButtonClicked(); });
                      s.frames(5);
                      for (int i = 0; i < 2; ++i) s.world->guard("test", "resume", [&] { runOf(s).resumeButtonClicked(); });
                      s.frames(1);
                    }});
  abuses.push_back({"the back key three times", [](GameSession& s) {
                      for (int i = 0; i < 3; ++i) {
                        s.world->input().pressKey(engine::Key::Escape);
                        s.frames(1);
                      }
                    }});
  abuses.push_back({"frames of 0 s", [](GameSession& s) { s.frames(300, 0.0f); }});
  abuses.push_back({"frames of 2 s", [](GameSession& s) { s.frames(40, 2.0f); }});
  abuses.push_back({"frames of 0 s and 2 s in turn, with taps", [](GameSession& s) {
                      for (int i = 0; i < 60; ++i) {
                        s.press("/Canvas/GamePlayButtons/TapArea");
                        s.frames(1, i % 2 ? 2.0f : 0.0f);
                      }
                    }});
  return abuses;
}

/// Runs `abuse` on a copy of this process in the state `g` is in; the copy reports what broke
/// through a pipe. Up to `parallel` copies run at once.
class ForkedAbuses {
 public:
  explicit ForkedAbuses(int parallel) : parallel_(parallel) {}
  ~ForkedAbuses() { finishAll(); }

  void run(GameSession& g, const std::string& label, const Abuse& abuse) {
    while (static_cast<int>(running_.size()) >= parallel_) finishOne();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      const std::size_t errorsBefore = g.errors().size();
      std::string report;
      try {
        abuse.apply(g);
        playOn(g);
        for (const std::string& broken : brokenRules(g, errorsBefore)) report += broken + "\n";
      } catch (const std::exception& e) {
        report += std::string("the game threw: ") + e.what() + "\n";
      }
      if (::testing::Test::HasFailure()) report += "an expectation in the abuse failed\n";
      for (std::size_t done = 0; done < report.size();) {
        const ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::_exit(0);  // no destructors, no leak report: the parent owns everything
    }
    ::close(fds[1]);
    running_.push_back({pid, fds[0], label + ", " + abuse.name});
    ++count_;
  }

  void finishAll() {
    while (!running_.empty()) finishOne();
  }
  /// Every abuse that broke something, with what it broke.
  const std::vector<std::string>& failures() const { return failures_; }
  int count() const { return count_; }

 private:
  struct Child {
    pid_t pid;
    int out;
    std::string label;
  };
  void finishOne() {
    Child c = running_.front();
    running_.erase(running_.begin());
    std::string report;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(c.out, buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
    ::close(c.out);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      report += "the game ended with " + std::string(WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                                         : "exit code " + std::to_string(WEXITSTATUS(status))) + "\n";
    if (!report.empty()) failures_.push_back(c.label + ":\n" + report);
  }

  int parallel_;
  int count_ = 0;
  std::vector<Child> running_;
  std::vector<std::string> failures_;
};

TEST(InputAbuse, EveryButtonPauseBackKeyAndFrameTimeInEveryState) {
  ForkedAbuses forks(static_cast<int>(std::max(2L, ::sysconf(_SC_NPROCESSORS_ONLN) / 2)));
  int states = 0;
  for (const GameState& state : gameStates()) {
    GameSession g;
    state.storeBefore(g);
    g.launch();
    ASSERT_TRUE(state.reach(g)) << "could not reach the state: " << state.name;
    g.frames(1);
    ASSERT_THAT(brokenRules(g, 0), ::testing::IsEmpty()) << state.name;
    ++states;
    for (const Abuse& abuse : abusesOf(g)) forks.run(g, state.name, abuse);
    forks.finishAll();  // before this state's world goes
  }
  for (const std::string& f : forks.failures()) ADD_FAILURE() << f;
  std::cout << "input abuse: " << forks.count() << " abuses over " << states << " states, " << forks.failures().size()
            << " broke something\n";
}

TEST(InputAbuse, AThousandTapsASecondForAMinuteOfPlay) {
  GameSession g;
  g.launch();
  ASSERT_TRUE(g.press("/Canvas/MenuDialogs/ChestDialog/Panel/Close"));
  const glm::vec2 tapAt = g.object("/Canvas/GamePlayButtons/TapArea").getComponent<engine::UIRect>()->center;
  constexpr int kFrames = engine::Time::kStepsPerSecond * 60;
  int taps = 0, runs = 0, drivingTaps = 0;
  std::size_t errorsBefore = g.errors().size();
  for (int f = 0; f < kFrames; ++f) {
    // Between runs the player goes straight on: restart from the fail dialog, Play from the menu.
    const bool newRun = g.press("/Canvas/RunDialogs/FailDialog/Panel/Restart") || g.press("/Canvas/MainMenuButtons/Play");
    runs += newRun;
    g.press("/Canvas/RunDialogs/CompleteDialog/Panel/Continue");
    const bool driving = !game::CarClass::isTapClick;
    const int waypoint = game::CarClass::i;
    const int score = game::checkPosScript::CurrentScore;
    // 1000 a second: 16 or 17 in each frame of 1/60 s.
    constexpr int kRate = engine::Time::kStepsPerSecond;
    const int now = (f + 1) * 1000 / kRate - f * 1000 / kRate;
    for (int t = 0; t < now; ++t) g.world->input().pointerPress(tapAt);
    taps += now;
    drivingTaps += driving && !newRun ? now : 0;
    g.frames(1);
    if (!newRun) {
      if (driving) EXPECT_EQ(game::CarClass::i, waypoint) << "taps while driving sent the bus on, frame " << f;
      else EXPECT_LE(game::CarClass::i, waypoint + 1) << now << " taps in one frame took more than one leg, frame " << f;
      EXPECT_GE(game::checkPosScript::CurrentScore, score) << "the score went down within a run, frame " << f;
    }
    const std::vector<std::string> broken = brokenRules(g, errorsBefore);
    errorsBefore = g.errors().size();
    ASSERT_THAT(broken, ::testing::IsEmpty()) << "frame " << f;
  }
  EXPECT_EQ(taps, 60000);
  EXPECT_GT(drivingTaps, 0);
  std::cout << "a thousand taps a second: " << taps << " taps (" << drivingTaps << " while driving) over " << runs
            << " runs, best score " << g.store.getInt(game::kBestScore, 0) << "\n";
}

}  // namespace
