// Fuzz target: the game's readers of stored progress. The input fills a memory store with keys
// and values — the game's own key names and arbitrary ones, integers and strings, the odd values
// another version or a damaged file could leave — sets the local time, then loads the game scene
// and plays five seconds (300 frames), pressing the main menu's, garage's, chest's and run's buttons
// and the Escape and F keys in the order the input says. Whatever was stored, nothing may crash
// or trip a sanitizer; script errors are caught by the engine and counted, not fatal.

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdServices.h"
#include "engine/core/LocalClock.h"
#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "fuzz/FuzzWorld.h"
#include "game/state/StoreKeys.h"

namespace {

std::vector<std::string> gameKeys() {
  std::vector<std::string> keys = {game::kUserCash,     game::kDiamond,      game::kBestScore, game::kLevels,
                                   game::kSelectedBus,  game::kShowRateDialog, game::kAlreadyRated,
                                   game::kHand,         game::kSound,        game::kSwitchAds, game::kCollect,
                                   game::kCollectClick, game::kLastChestOpen, game::kImageName};
  for (int bus = -1; bus <= 14; ++bus) keys.push_back(game::busStatusKey(bus));
  for (int reward = 0; reward <= 8; ++reward) keys.push_back(game::rewardKey(reward));
  return keys;
}

// Buttons a player reaches from the main menu; a press only counts while the button is shown.
const char* const kButtons[] = {
    "/Canvas/MainMenuButtons/Play",          "/Canvas/MainMenuButtons/GarageButton",
    "/Canvas/MainMenuButtons/Chest",         "/Canvas/MainMenuButtons/Video",
    "/Canvas/MainMenuButtons/RoundButtons/Settings", "/Canvas/MainMenuButtons/RoundButtons/Rate",
    "/Canvas/MainMenuButtons/RoundButtons/Quit",     "/Canvas/CarSelectionButtons/Back",
    "/Canvas/CarSelectionButtons/Left",      "/Canvas/CarSelectionButtons/Right",
    "/Canvas/CarSelectionButtons/BuyButton", "/Canvas/CarSelectionButtons/SelectButton",
    "/Canvas/CarSelectionButtons/VideoButton", "/Canvas/CarSelectionButtons/BuyDialog/Panel/Yes",
    "/Canvas/CarSelectionButtons/BuyDialog/Panel/No", "/Canvas/CarSelectionButtons/NotEnoughCashDialog/Panel/Ok",
    "/Canvas/MenuDialogs/ChestDialog/Panel/Close", "/Canvas/MenuDialogs/ChestDialog/Panel/Day1/1",
    "/Canvas/MenuDialogs/ChestDialog/Panel/Day2/2", "/Canvas/MenuDialogs/ChestDialog/Panel/Day3/3",
    "/Canvas/MenuDialogs/ChestDialog/Panel/Day4/4", "/Canvas/MenuDialogs/ChestDialog/Panel/Day5/5",
    "/Canvas/MenuDialogs/ChestDialog/Panel/Day6/6", "/Canvas/MenuDialogs/ChestDialog/Panel/Day7/7",
    "/Canvas/MenuDialogs/Collected/Panel/Ok",  "/Canvas/MenuDialogs/UnlockedAllCars/Panel/Ok",
    "/Canvas/MenuDialogs/SettingDialog/Panel/SoundOff", "/Canvas/MenuDialogs/SettingDialog/Panel/SoundOn",
    "/Canvas/MenuDialogs/SettingDialog/Panel/Ok", "/Canvas/MenuDialogs/RateUsDialog/Panel/Like",
    "/Canvas/MenuDialogs/RateUsDialog/Panel/Later", "/Canvas/MenuDialogs/ExitDialog/Panel/No",
    "/Canvas/GamePlayButtons/TapArea",       "/Canvas/GamePlayButtons/Pause",
    "/Canvas/GamePlayButtons/Home",          "/Canvas/RunDialogs/PauseDialog/Panel/Resume",
    "/Canvas/RunDialogs/PauseDialog/Panel/Restart", "/Canvas/RunDialogs/FailDialog/Panel/ReviveDiamonds",
    "/Canvas/RunDialogs/FailDialog/Panel/Home", "/Canvas/RunDialogs/ReviveDialog/Panel/NoThanks",
    "/Canvas/RunDialogs/NotEnoughDiamonds/Panel/Ok", "/Canvas/RunDialogs/CompleteDialog/Panel/Continue",
};
constexpr std::size_t kButtonCount = sizeof(kButtons) / sizeof(kButtons[0]);
// Five seconds of play: the menu's start-up, a dialog or two, the first legs of a run.
constexpr int kFrames = 300;

int storedInt(FuzzedDataProvider& in) {
  // The ends of the range, and the edges of the game's own ranges (buses 0-13, rewards 0-7).
  static const int kEdges[] = {INT_MAX, INT_MIN, -1, 0, 1, 2, 3, 7, 8, 13, 14, INT_MAX - 1};
  if (in.ConsumeBool()) return in.PickValueInArray(kEdges);
  return in.ConsumeIntegral<int>();
}

std::string storedText(FuzzedDataProvider& in) {
  static const char* const kEdges[] = {"", "0", "-1", "638712345678901234", "18446744073709551615",
                                       "99999999999999999999999", "1e30", "abc", " 5", "5 ", "0x10", "-0"};
  if (in.ConsumeBool()) return in.PickValueInArray(kEdges);
  return in.ConsumeRandomLengthString(40);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> keys = gameKeys();
  static std::set<std::string> errorsSeen;
  static fuzz::FuzzServices services(CROSSTOWN_CONTENT_DIR);
  FuzzedDataProvider in(data, size);

  services.registry.restoreStatics();
  auto fw = std::make_unique<fuzz::FuzzWorld>(services);
  engine::World* world = &fw->world;
  const int records = in.ConsumeIntegralInRange(0, 40);
  for (int i = 0; i < records; ++i) {
    // Mostly the game's own keys; now and then any text.
    const std::string key = in.ConsumeIntegralInRange(0, 3) != 0
                                ? keys[in.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)]
                                : in.ConsumeRandomLengthString(16);
    if (in.ConsumeBool())
      fw->store.setInt(key, storedInt(in));
    else
      fw->store.setString(key, storedText(in));
  }

  // Anywhere from the year 1 to far ahead, so the chest meets every waiting-time case.
  world->clock().set(in.ConsumeBool() ? engine::LocalClock::ticksOf(2026, 1, 1, 0, 0, 0) + in.ConsumeIntegral<std::uint32_t>() * 10'000'000ULL
                                      : in.ConsumeIntegral<std::uint64_t>() >> 1);
  world->ads().setFill(in.ConsumeBool() ? engine::AdFill::Always : engine::AdFill::Never);
  world->ads().setVideoReady(in.ConsumeBool());
  world->loadScene(1);  // the game scene must load: a SceneError here ends the run as a finding

  int frames = 0;
  while (frames < kFrames) {
    const int wait = in.ConsumeIntegralInRange(1, 40);
    for (int f = 0; f < wait && frames < kFrames; ++f, ++frames) world->step(engine::Time::kFixedStep);
    if (in.remaining_bytes() == 0) continue;
    const int action = in.ConsumeIntegralInRange<int>(0, static_cast<int>(kButtonCount) + 1);
    if (action == static_cast<int>(kButtonCount)) {
      world->input().pressKey(engine::Key::Escape);
    } else if (action == static_cast<int>(kButtonCount) + 1) {
      world->input().pressKey(engine::Key::F);
    } else if (engine::GameObject* o = world->findPath(kButtons[action]); o && o->activeInHierarchy()) {
      if (auto* button = o->getComponent<engine::Button>()) world->pressButton(*button);
    }
  }
  // Script errors are caught and logged by the engine; each new kind is shown once, for review.
  for (const engine::LogLine& line : world->log().lines())
    if (line.level == engine::LogLine::Level::Error && errorsSeen.insert(line.text).second)
      std::fprintf(stderr, "script error: %s\n", line.text.c_str());
  fw.reset();
  services.registry.restoreStatics();  // class-level text back as well, before the leak count
  return 0;
}
