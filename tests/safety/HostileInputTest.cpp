// Input from outside the program that once got past the loaders (found by the fuzz targets in
// fuzz/): a bad scene file or scenario script must be refused with a message naming the file,
// never end the program with an exception nobody catches or move the clock out of its range.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <iterator>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "engine/core/LocalClock.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneError.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(HostileSceneText, NumberTooLargeForADoubleIsABadSceneFile) {
  // The JSON reader reports such a number as out of range rather than as a syntax error.
  const std::string text = R"({ "objects": [ { "name": "Bus", "position": [2e308, 0, 0] } ] })";
  try {
    engine::SceneDocument::parseText(text, "huge.json");
    FAIL() << "a number beyond a double's range was accepted";
  } catch (const engine::SceneError& e) {
    EXPECT_THAT(e.what(), AllOf(StartsWith("huge.json: "), HasSubstr("2e308")));
  }
}

TEST(HostileScenarioText, NumbersTheRunnerCannotUseAreRefusedWhenParsing) {
  // Each of these once parsed and then ended the runner (an uncaught conversion error) or drove
  // the clock past its range.
  const char* refused[] = {
      "store set UserCash 99999999999",  // beyond a 32-bit integer
      "store set UserCash 2147483648",
      "store set UserCash 1e3",          // not a whole decimal number: read as 1 before
      "store set UserCash 0x10",
      "frame 99999999999",
      "frame -1",
      "seed -1",
      "seed 4294967296",
      "clock add nan",
      "clock add 1e999",                 // reads as infinity
      "wait inf",
      "wait 1e-400",                     // below a double's range: read as 0 with a range error
      "move /Bus 1e39 0 0",              // beyond a float
      "move /Bus 0 1e-50 0",
      "dt nan",
      "expect fill /HUD/Bar nan",
      "expect timescale 1 inf",
      "expect timescale 1 close",        // a tolerance that is no number
      "expect fill /HUD/Bar 0.5 roughly",
      "expect field CarClass.speed 2 about",
  };
  std::vector<std::string> lines(std::begin(refused), std::end(refused));
  lines.push_back(std::string("frame \0\0" "2", 9));  // a NUL byte hid the rest of the word
  lines.push_back(std::string("wait 1\0" "e999", 11));
  for (const std::string& line : lines) {
    try {
      app::Scenario::parse(line + "\n", "hostile.scn");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const app::ScenarioSyntaxError& e) {
      EXPECT_THAT(e.what(), StartsWith("hostile.scn:1: ")) << line;
    }
  }
}

TEST(HostileScenarioText, EdgesOfTheRangesStillParse) {
  const char* accepted[] = {
      "store set UserCash 2147483647", "store set UserCash -2147483648", "frame 0", "frame 2147483647",
      "seed 0", "seed 4294967295", "clock add -1e300", "wait 0.5", "dt 1e-3",
      "expect fill /HUD/Bar 0.5 0.01", "expect timescale 0 0", "expect field CarClass.speed 2 0.5",
      "move /Bus 1.5 -2 3e10", "wait 1e-300",
  };
  for (const char* line : accepted)
    EXPECT_NO_THROW(app::Scenario::parse(std::string(line) + "\n", "edges.scn")) << line;
}

TEST(HostileClockMoves, ClockStaysWithinItsRange) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t start = engine::LocalClock::ticksOf(2026, 1, 1, 0, 0, 0);
  const struct {
    double seconds;
    std::uint64_t expected;
  } cases[] = {
      {1e300, kMax},
      {std::numeric_limits<double>::infinity(), kMax},
      {-1e300, 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {std::nan(""), start},  // a NaN moves nothing
      {86400, start + 86400 * engine::LocalClock::kTicksPerSecond},
  };
  for (const auto& c : cases) {
    engine::LocalClock clock;
    clock.set(start);
    clock.add(c.seconds);
    EXPECT_EQ(clock.nowTicks(), c.expected) << c.seconds;
  }
}

}  // namespace
