// The shared run flags are the class-level fields the game's scripts register; one call of the
// registry puts every one of them back to its process-start value, as a relaunch would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Registry.h"
#include "tests/support/GameWorld.h"

namespace {

/// A value of the same kind that differs from `v`.
engine::Value changed(const engine::Value& v) {
  if (auto* b = std::get_if<bool>(&v.data)) return !*b;
  if (auto* i = std::get_if<int>(&v.data)) return *i + 7;
  if (auto* f = std::get_if<float>(&v.data)) return *f + 1.5f;
  ADD_FAILURE() << "a class-level field of an unexpected kind: " << v.describe();
  return v;
}

TEST(SharedFlagsTest, RestoreStaticsPutsEveryClassLevelFieldBack) {
  const engine::Registry& reg = testkit::gameRegistry();
  reg.restoreStatics();

  std::vector<std::string> initial;
  for (const auto& type : reg.types())
    for (const auto& s : type->statics) {
      initial.push_back(s.get().describe());
      s.set(changed(s.get()));
      EXPECT_NE(s.get().describe(), initial.back()) << type->name << "." << s.name;
    }
  ASSERT_FALSE(initial.empty()) << "the game registers no class-level field";

  reg.restoreStatics();
  std::size_t n = 0;
  for (const auto& type : reg.types())
    for (const auto& s : type->statics) EXPECT_EQ(s.get().describe(), initial[n++]) << type->name << "." << s.name;
}

TEST(SharedFlagsTest, TheBusWaypointIndexStartsBeforeTheFirstWaypoint) {
  const engine::Registry& reg = testkit::gameRegistry();
  reg.restoreStatics();
  const engine::TypeInfo* car = reg.find("CarClass");
  ASSERT_NE(car, nullptr);
  const engine::StaticFieldInfo* i = car->staticField("i");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->get().describe(), "-1");
}

}  // namespace
