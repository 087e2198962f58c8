// The game's content against what its scripts rely on: both build scenes load with the game's own
// script registry (every reference resolves), and the game scene gives the scripts the bus with
// its 14 models, the route, the traffic waves, the environments and their markers, the road's
// triggers, the named sounds, the run's tap control, the dialogs and the chest, in the start
// states the game expects. The start-up sequence then runs without a script error.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TrailRenderer.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneList.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/UIRect.h"
#include "game/ads/AdsCalling.h"
#include "game/ads/PrimaryAdsAdapter.h"
#include "game/ads/SecondaryInterstitialAds.h"
#include "game/aids/LightControl.h"
#include "game/aids/ScreenShotScript.h"
#include "game/aids/cameraMove.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LoadingStarter.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/RealTimeScript.h"
#include "game/frontend/chnagequality.h"
#include "game/garage/BusSelectionScriptNew.h"
#include "game/run/EnvOffScript.h"
#include "game/run/EnvSpawnScript.h"
#include "game/run/GamePlayHandler.h"
#include "game/run/LevelCompleteOpener.h"
#include "game/run/PoleScript.h"
#include "game/run/TrafficStartScript.h"
#include "game/state/StoreKeys.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/CarSpeedScript.h"
#include "game/vehicle/DiamondScript.h"
#include "game/vehicle/EdgeScoreScript.h"
#include "game/vehicle/EnemyScript.h"
#include "game/vehicle/ParticleScript.h"
#include "game/vehicle/TestLookAt.h"
#include "game/vehicle/checkPosScript.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

using engine::GameObject;

const std::filesystem::path kContent = CROSSTOWN_CONTENT_DIR;
// One world step in seconds. The tests that run the start-up or the loading advance the world only
// in steps of this length and write their time budgets as multiples of kStepsPerSecond.
constexpr float kFrame = engine::Time::kFixedStep;

/// Every object of the subtree of `root`, in scene order (parents before children).
std::vector<GameObject*> subtree(GameObject& root) {
  // The list is its own work queue: it grows while the loop walks it, so the loop uses an index,
  // because an insertion may move the elements and leave iterators dangling. A root with children
  // A and B, where A has a child A1, goes from [root] to [root, A, B] to [root, A, A1, B].
  std::vector<GameObject*> out{&root};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto& kids = out[i]->children();
    // Inserting right behind the current object, not at the end, is what puts a child before its
    // parent's next sibling. The tap control test compares positions in this list, so appending
    // instead would change what it checks.
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, kids.begin(), kids.end());
  }
  return out;
}

// An object counts as under itself, because the walk starts at the object and not at its parent. A
// script sitting directly on a dialog is therefore caught just like one deeper inside it.
bool isUnder(const GameObject& object, const GameObject& ancestor) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// Height is left out, so two points one above the other are at distance 0. It suits checks of
// where something stands on the ground.
float flatDistance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The player's data folder; a base before the world, which is made with it.
struct DataFolder {
  testkit::TempFolder dataDir;
};

// The order of the bases matters: C++ builds them from left to right and destroys them in reverse,
// so the folder exists before the world is given its path and is removed only after the world is
// gone. Each test gets its own fixture object, and so a newly loaded scene.
class GameSceneContract : public ::testing::Test, protected DataFolder, protected testkit::GameWorld {
 protected:
  GameSceneContract() : GameWorld(engine::WorldConfig{kContent, dataDir.path(), 7}) {}
  void SetUp() override {
    // A chest reward unlocked a moment ago, so that the chest dialog stays closed at the load like
    // every other dialog (a fresh install would open it with the first reward).
    const std::uint64_t now = engine::LocalClock::ticksOf(2026, 1, 1, 12, 0, 0);
    // The clock and the stored opening time get the same tick value, so no time has passed since
    // the last chest when the scene loads. Both have to be set before the load, which comes last
    // for that reason.
    world->clock().set(now);
    // The tick count is a 64-bit number and goes into the store as decimal text.
    store.setString(kLastChestOpen, std::to_string(now));
    store.setInt(kCollect, 1);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
    // half-loaded scene.
    ASSERT_NO_THROW(world->loadSceneFile(kContent / "scenes" / "game.json"));
  }
  /// The one live instance of T.
  template <class T>
  T& only() {
    // More than one instance is recorded as a failure, but the test goes on with the first. With
    // none there is nothing to refer to, and ASSERT macros cannot be used in a function that
    // returns a value, so it throws, which GoogleTest reports as a failure of the running test.
    const auto all = world->findObjectsOfType<T>();
    EXPECT_EQ(all.size(), 1u) << "live instances of " << typeid(T).name();
    if (all.empty()) throw std::runtime_error("no live instance");
    return *all.front();
  }
  GamePlayHandler& handler() { return only<GamePlayHandler>(); }
  CarClass& bus() { return only<CarClass>(); }
  MainMenuScript& menu() { return only<MainMenuScript>(); }
  GameObject& templateNamed(const std::string& name) {
    GameObject* t = world->loadTemplate(name);
    // Throwing ends the test at once, so callers can use the reference without a check of their
    // own.
    if (!t) throw std::runtime_error("no template " + name);
    return *t;
  }
};

// The bare calls are checks in themselves: only() records a failure unless exactly one live
// instance exists, and the reference it returns is not needed. An instance may be live and still
// disabled, as the garage script is.
TEST_F(GameSceneContract, ScriptsThatStartWithTheSceneAreLiveOnceOutsideTheDialogsTheyOpen) {
  only<MainMenuScript>();
  only<RealTimeScript>();
  only<chnagequality>();
  only<ScreenShotScript>();
  only<AdsCalling>();
  only<SecondaryInterstitialAds>();
  only<PrimaryAdsAdapter>();
  only<LevelCompleteOpener>();
  only<CarClass>();
  only<TestLookAt>();
  only<checkPosScript>();
  only<ParticleScript>();
  // The garage waits disabled for the main menu to open it.
  EXPECT_FALSE(only<BusSelectionScriptNew>().isEnabled());
  EXPECT_TRUE(handler().isEnabled());
  EXPECT_TRUE(menu().isEnabled());

  GamePlayHandler& run = handler();
  // The list holds pointers to the references, so the first star gives the reference and the
  // second the dialog's object.
  for (const engine::Ref<GameObject>* dialog :
       {&run.failDialouge, &run.ReviveDialouge, &run.PauseDialouge, &run.notEnoughDiamonds, &run.CompleteDialouge})
    EXPECT_FALSE(isUnder(run.gameObject(), **dialog)) << (*dialog)->path();
  MainMenuScript& m = menu();
  for (const engine::Ref<GameObject>* dialog : {&m.RateUsDialog, &m.ExitDialog, &m.SettingDialouge})
    EXPECT_FALSE(isUnder(m.gameObject(), **dialog)) << (*dialog)->path();
  RealTimeScript& chest = only<RealTimeScript>();
  EXPECT_FALSE(isUnder(chest.gameObject(), *chest.ChestDialouge));
}

TEST_F(GameSceneContract, TheBusIsThePlayerAndCarriesItsScripts) {
  CarClass& car = bus();
  GameObject& b = car.gameObject();
  EXPECT_TRUE(b.compareTag("Player"));
  // ASSERT and not EXPECT, because the next check reads through the pointer. The same split is
  // used throughout: fatal where later code depends on the result, non-fatal where it does not.
  ASSERT_NE(b.getComponent<engine::BoxCollider>(), nullptr);
  // The bus's box is solid, while the traffic test asks for trigger boxes on the vehicles and the
  // pole sweep.
  EXPECT_FALSE(b.getComponent<engine::BoxCollider>()->isTrigger);
  EXPECT_NE(b.getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(car.startMarker.get(), &b);
  EXPECT_EQ(handler().CARS.get(), &b) << "a restart must put the bus itself back";
  EXPECT_LT(flatDistance(b.position(), handler().carsPos->position()), 1e-3f);
  for (const engine::Ref<engine::AudioSource>* sound :
       {&car.carMovingSound, &car.carIdleSound, &car.carCrashSound, &car.SkidSound})
    EXPECT_TRUE(*sound);
  EXPECT_TRUE(car.TargetPos);
  EXPECT_EQ(car.ProgressBar.get(), handler().ProgresssBar.get()) << "one progress bar for the bus and the run";

  TestLookAt& look = only<TestLookAt>();
  EXPECT_EQ(&look.gameObject(), &b);
  ASSERT_TRUE(look.Targets);
  ASSERT_GT(look.Targets->childCount(), 0u);
  EXPECT_FALSE(isUnder(*look.Targets, b)) << "the facing point must stay put while the bus moves";
  // The facing script and the driving script each hold their own Targets reference. Only the
  // positions of the first children are compared, so the two may be separate groups as long as
  // their first points coincide on the ground.
  EXPECT_LT(flatDistance(look.Targets->child(0).position(), car.Targets->child(0).position()), 1e-3f)
      << "the bus faces its first waypoint at the start";
  ASSERT_TRUE(look.tire1);
  ASSERT_TRUE(look.tire2);
  EXPECT_TRUE(isUnder(look.tire1->gameObject(), b));
  EXPECT_TRUE(isUnder(look.tire2->gameObject(), b));

  const auto sweeps = world->findObjectsOfType<PoleScript>();
  ASSERT_EQ(sweeps.size(), 1u);
  GameObject& sweep = sweeps.front()->gameObject();
  EXPECT_TRUE(isUnder(sweep, b)) << "the pole sweep moves with the bus";
  EXPECT_FALSE(sweep.compareTag("Player")) << "a wide sweep tagged Player would crash into traffic it misses";
  ASSERT_NE(sweep.getComponent<engine::Collider>(), nullptr);
  EXPECT_TRUE(sweep.getComponent<engine::Collider>()->isTrigger);

  ParticleScript& crash = only<ParticleScript>();
  EXPECT_TRUE(crash.crashParticle);
  EXPECT_TRUE(crash.crashFireParticle);
}

TEST_F(GameSceneContract, FourteenBusModelsInTheGaragesOrderEachSettingItsSpeed) {
  GameObject& b = bus().gameObject();
  const auto& models = handler().myCars;
  ASSERT_EQ(models.size(), 14u);
  // A set drops repeats: if one model were listed twice among the 14 entries, the set would hold
  // 13 and the size check after the loop would fail.
  std::set<const GameObject*> distinct;
  int shown = 0;
  for (std::size_t k = 0; k < models.size(); ++k) {
    ASSERT_TRUE(models[k]) << k;
    const GameObject& model = *models[k];
    distinct.insert(&model);
    EXPECT_EQ(model.parent(), &b) << model.path();
    EXPECT_NE(model.getComponent<engine::MeshRenderer>(), nullptr) << model.path() << ": the revive blink hides it";
    const CarSpeedScript* speed = model.getComponent<CarSpeedScript>();
    ASSERT_NE(speed, nullptr) << model.path();
    EXPECT_TRUE(speed->isEnabled()) << model.path();
    EXPECT_GT(speed->carSpeed, 0.0f) << model.path();
    // Asks for the model's own switch and ignores its parents, so the count tells which models are
    // chosen even if something above them were hidden.
    shown += model.activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(distinct.size(), 14u);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(models[0]->activeSelf()) << "a fresh install drives bus 0";
  // Links the three checks: one model is shown, it is the first, and the speed the bus holds after
  // the load is the one set on that model.
  EXPECT_FLOAT_EQ(bus().speed, models[0]->getComponent<CarSpeedScript>()->carSpeed);

  BusSelectionScriptNew& garage = only<BusSelectionScriptNew>();
  // Both sizes are fatal checks because the prices are then read by index up to 13.
  ASSERT_EQ(garage.Cars.size(), 14u);
  ASSERT_EQ(garage.busPrices.size(), 14u);
  // The first bus costs nothing and the other 13 have a price above zero, which agrees with a
  // fresh install driving bus 0.
  EXPECT_EQ(garage.busPrices[0], 0);
  for (std::size_t k = 1; k < 14; ++k) EXPECT_GT(garage.busPrices[k], 0) << k;
  for (const auto& car : garage.Cars) {
    ASSERT_TRUE(car);
    // The mesh may sit on a child here, unlike the models on the bus, which need the renderer on
    // the model object itself.
    EXPECT_NE(car->getComponentInChildren<engine::MeshRenderer>(), nullptr) << car->path();
    EXPECT_TRUE(isUnder(*car, *garage.CarSelectionScene)) << car->path();
  }
}

TEST_F(GameSceneContract, TheRouteHoldsMoreWaypointsThanARunUsesWithLegsLongEnoughToDrive) {
  GameObject& route = templateNamed("Targets");
  EXPECT_GE(route.childCount(), 100u);
  // The placed copy: legs measured from the bus's start, in the world.
  const GameObject& placed = *bus().Targets;
  // The placed route must have as many waypoints as its template, so the minimum checked on the
  // template holds for the copy the bus drives as well.
  ASSERT_EQ(placed.childCount(), route.childCount());
  glm::vec3 from = handler().carsPos->position();
  std::size_t shortLegs = 0;
  for (const GameObject* waypoint : placed.children()) {
    // A leg runs from the previous waypoint, or from the start for the first one, and is measured
    // in three dimensions, so a difference in height adds to its length.
    if (glm::distance(from, waypoint->position()) < CarClass::kArriveDistance) ++shortLegs;
    from = waypoint->position();
  }
  // At most a tenth of the legs may be short. Multiplying avoids the rounding of an integer
  // division: with 105 waypoints, 10 short legs pass (100 <= 105) and 11 fail (110 > 105).
  EXPECT_LE(shortLegs * 10, placed.childCount()) << "legs under 4 units count as arrived at once";
}

// The road goes on lap after lap; what it must not do is pass an environment-spawn trigger
// again (each further pass places another copy in the third slot, which nothing destroys) or the
// first traffic-start trigger (it switches wave 1 off and wave 2 on). Each trigger's box is grown
// by the bus's reach, so a route that only grazes one counts as passing it.
TEST_F(GameSceneContract, TheRouteGoesOnFarBeyondAnyRunPassingEachSpawnTriggerOnce) {
  const GameObject& placed = *bus().Targets;
  // A flawless run at a waypoint every two seconds would need more than two and a half hours.
  EXPECT_GE(placed.childCount(), 5000u);

  // A trigger's grown box with its label and the number of times the route goes from outside to
  // inside it. The label holds the object's path and the kind of trigger, and the kind is searched
  // for again when the counts are judged.
  struct Volume {
    engine::OrientedBox box;
    std::string what;
    int entered = 0;
  };
  std::vector<Volume> volumes;
  // An ASSERT inside this lambda leaves only the lambda. A trigger without a box is recorded as a
  // failure, the rest of its kind is skipped, and the test itself goes on.
  auto add = [&](auto scripts, const char* what) {
    for (auto* script : scripts) {
      auto* box = script->gameObject().template getComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr) << script->gameObject().path();
      engine::OrientedBox b = box->orientedBox();
      // The growth is along the box's own first and third axes, because the half extents are
      // measured along those and not along the world's. Half extents of (6, 2, 1) become (10, 2,
      // 5); the height stays as it is.
      b.half += glm::vec3(4.0f, 0.0f, 4.0f);
      volumes.push_back({b, script->gameObject().path() + " (" + what + ")"});
    }
  };
  add(world->allOfType<EnvSpawnScript>(), "environment spawn");
  add(world->allOfType<TrafficStartScript>(), "traffic start");
  // Works for a turned box: the offset from the centre is projected on each of the box's axes and
  // compared with the half extent there. With a half extent of 5, a point 6 units along that axis
  // is outside and one exactly 5 units along is still inside.
  auto inside = [](const engine::OrientedBox& b, glm::vec3 p) {
    const glm::vec3 d = p - b.centre;
    for (int axis = 0; axis < 3; ++axis)
      if (std::abs(glm::dot(d, glm::normalize(b.axes[axis]))) > b.half[axis]) return false;
    return true;
  };
  // Remembers for each trigger whether the previous sample was inside. It is kept across
  // waypoints, so a trigger that spans several legs still counts as one pass.
  std::vector<bool> in(volumes.size(), false);
  glm::vec3 from = handler().carsPos->position();
  for (const GameObject* waypoint : placed.children()) {
    const glm::vec3 to = waypoint->position();
    // Samples lie at most about half a unit apart, so the route cannot jump over a grown box. A
    // leg of 7.3 units gives 1 + 14 = 15 steps of about 0.49. The added 1 also keeps the division
    // below valid for a leg of no length.
    const int steps = 1 + static_cast<int>(glm::distance(from, to) / 0.5f);
    // Starts at 1 because the leg's first point was already sampled as the end of the leg before;
    // the last step lands on the waypoint itself.
    for (int k = 1; k <= steps; ++k) {
      const glm::vec3 p = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
      for (std::size_t v = 0; v < volumes.size(); ++v) {
        // The sample takes the height of the box's centre, so a trigger placed above or below the
        // waypoints is still met and only the position on the ground decides.
        const bool now = inside(volumes[v].box, glm::vec3(p.x, volumes[v].box.centre.y, p.z));
        // Counts entries, not samples: the sequence outside, inside, inside, outside, inside makes
        // 2.
        if (now && !in[v]) ++volumes[v].entered;
        in[v] = now;
      }
    }
    from = to;
  }
  // The traffic-start trigger nearer the depot is the first one the bus meets.
  const glm::vec3 start = handler().carsPos->position();
  // Points into the vector, which is safe to hold because nothing is added to it from here on. The
  // loop below also compares addresses to recognise this one trigger.
  const Volume* firstTraffic = nullptr;
  for (const Volume& v : volumes)
    if (v.what.find("traffic start") != std::string::npos &&
        (!firstTraffic || glm::distance(v.box.centre, start) < glm::distance(firstTraffic->box.centre, start)))
      firstTraffic = &v;
  ASSERT_NE(firstTraffic, nullptr);
  // The triggers that must not be passed again need exactly one entry. The other traffic-start
  // triggers only have to be reached, and further laps may pass them as often as they like.
  for (const Volume& v : volumes) {
    if (v.what.find("environment spawn") != std::string::npos || &v == firstTraffic)
      EXPECT_EQ(v.entered, 1) << v.what;
    else
      EXPECT_GE(v.entered, 1) << v.what;
  }
}

TEST_F(GameSceneContract, TrafficWavesAreGroupsOfArmableVehiclesWithGapsToCross) {
  GamePlayHandler& run = handler();
  // Wave 1 is an object of the scene, switched on with its children hidden, whereas waves 2 and 3
  // are looked up as templates.
  GameObject& wave1 = *run.Level1Traffic;
  EXPECT_FALSE(wave1.isTemplate());
  EXPECT_TRUE(wave1.activeSelf());
  for (const GameObject* v : wave1.children()) EXPECT_FALSE(v->activeSelf()) << v->path() << " starts hidden";

  GameObject& wave2 = templateNamed("Level2Traffic");
  GameObject& wave3 = templateNamed("Level3Traffic");
  EXPECT_GT(wave2.childCount(), 210u) << "filling wave 2 in (a child a frame) must outlast the 3.4 s autoplay";
  // The groups the scene names give the counts of the templates' children.
  EXPECT_EQ(run.Level1TrafficIndex, static_cast<int>(wave1.childCount()));
  EXPECT_EQ(run.Level2TrafficIndex, static_cast<int>(wave2.childCount()));
  EXPECT_EQ(run.Level3TrafficIndex, static_cast<int>(wave3.childCount()));

  for (GameObject* wave : {&wave1, &wave2, &wave3}) {
    // What the spacing check needs of one vehicle: where it starts along its path, half the length
    // of its collider, and how far the collider's centre is shifted from the vehicle's origin,
    // without a sign.
    struct Car {
      float offset, halfLength, centreOffset;
    };
    // Vehicles share a lane only if their paths have exactly the same points in the same order;
    // one differing coordinate makes a separate lane. Vectors compare element by element, so they
    // can serve as map keys.
    std::map<std::vector<float>, std::vector<Car>> lanes;  // by the path's points
    std::size_t vehicles = 0;
    for (GameObject* v : wave->children()) {
      auto* hazard = v->getComponent<EnemyScript>();
      auto* path = v->getComponent<engine::PathFollower>();
      auto* box = v->getComponent<engine::BoxCollider>();
      // Only a child with none of the three parts is taken for the marker. A vehicle that lacks
      // just one or two of them goes on to the checks below and fails there.
      if (!hazard && !path && !box) continue;  // the end marker the filling-in never reaches
      ++vehicles;
      ASSERT_NE(hazard, nullptr) << v->path();
      ASSERT_NE(path, nullptr) << v->path();
      ASSERT_NE(box, nullptr) << v->path();
      EXPECT_TRUE(box->isTrigger) << v->path();
      EXPECT_NE(v->getComponent<engine::MeshRenderer>(), nullptr) << v->path();
      EXPECT_FALSE(v->compareTag("Player")) << v->path();
      // Two points are also what the spacing check relies on, since it reads the first six numbers
      // of the lane's key.
      ASSERT_GE(path->points.size(), 2u) << v->path();
      EXPECT_GT(path->speed, 0.0f) << v->path();
      std::vector<float> key;
      for (const glm::vec3& p : path->points) key.insert(key.end(), {p.x, p.y, p.z});
      // The collider's extent along the way the vehicle faces (its local Z), in world units.
      const glm::vec3 scale = v->transform().localScale;
      // A collider 8 long at a scale of 1.5 has a half length of 6, and a centre 0.5 off the
      // origin becomes 0.75. The sign is dropped, so the check below can take the shift as always
      // narrowing the gap.
      lanes[key].push_back({path->startOffset, box->size.get().z * scale.z * 0.5f, std::abs(box->center.get().z * scale.z)});
    }
    EXPECT_GT(vehicles, 0u) << wave->path();
    for (auto& [points, cars] : lanes) {
      const glm::vec3 a(points[0], points[1], points[2]), b(points[3], points[4], points[5]);
      // The lane's length is the distance between its first two points. It is used for the gap
      // that runs over the end of the path.
      const float length = glm::distance(a, b);
      // Once sorted by offset, the next entry in the list is the next vehicle on the lane.
      std::sort(cars.begin(), cars.end(), [](const Car& x, const Car& y) { return x.offset < y.offset; });
      for (std::size_t k = 0; k < cars.size(); ++k) {
        const Car& behind = cars[k];
        // The remainder pairs the last vehicle with the first, because the lane is treated as a
        // loop. A vehicle alone on its lane is paired with itself, and its gap becomes the whole
        // length.
        const Car& ahead = cars[(k + 1) % cars.size()];
        float apart = ahead.offset - behind.offset;
        // On a lane of 100 with offsets 10, 40 and 90, the last pair gives 10 - 90 = -80, and
        // adding the length makes the true gap of 20.
        if (apart <= 0.0f) apart += length;
        // Offsets are measured between origins, so both half lengths and both centre shifts are
        // taken off, as if each shift pointed into the gap. A distance of 20 with half lengths 4
        // and 3 and shifts 0.5 and 0 leaves 12.5, above the required 6.
        const float room = apart - behind.halfLength - ahead.halfLength - behind.centreOffset - ahead.centreOffset;
        EXPECT_GE(room, 6.0f) << wave->path() << ": vehicles of a lane too close for the bus to cross between";
      }
    }
  }
}

// Waves 1 and 2 fill in side by side, a vehicle a frame. Wave 2's end gathers the hazards that are
// switched on by then and restarts the run, which arms what it gathered; wave 1 goes on filling in
// if it is longer. Switching a vehicle on disarms it, so a vehicle of wave 1 switched on after
// that gathering is never armed and drives through the bus. Wave 2's own vehicles are all switched
// on before its end.
TEST_F(GameSceneContract, EveryVehicleOfTheFirstTwoWavesIsArmedOnceTheStartUpIsOver) {
  GamePlayHandler& run = handler();
  const int wave1Children = run.Level1TrafficIndex, wave2Children = run.Level2TrafficIndex;
  ASSERT_GT(wave1Children, 0);
  for (int frame = 0; frame < 6 * engine::Time::kStepsPerSecond; ++frame) world->step(kFrame);
  // One less than the number of children, because the last child is the end marker and is not
  // filled in. The check is fatal, since vehicles not yet switched on would make the result below
  // meaningless.
  ASSERT_EQ(run.Level1TrafficCount, wave1Children - 1) << "wave 1 is not filled in after the start-up";

  struct Wave {
    const char* name;
    GameObject* group;
  };
  for (const Wave& wave : {Wave{"wave 1", &*run.Level1Traffic}, Wave{"wave 2", &*run.Level2Traffic}}) {
    std::vector<std::string> unarmed;
    int vehicles = 0;
    for (GameObject* v : wave.group->children()) {
      auto* hazard = v->getComponent<EnemyScript>();
      if (!hazard) continue;
      ++vehicles;
      // Whatever its name suggests, isFail being true is what counts as armed here.
      if (!hazard->isFail) unarmed.push_back(v->name());
    }
    // The message may call front() and back() only because GoogleTest evaluates the streamed
    // values when the check fails, and it fails just when the list is not empty. Moving these
    // calls out of the statement would read from an empty vector.
    EXPECT_TRUE(unarmed.empty()) << wave.name << " (" << wave.group->path() << ", " << wave.group->childCount()
                                 << " children) has " << vehicles << " vehicles; wave 2's filling-in switches on "
                                 << wave2Children - 1 << " children before it gathers the traffic the restart arms: "
                                 << unarmed.size() << " vehicles of " << wave.name << " stay unarmed, " << unarmed.front()
                                 << " to " << unarmed.back();
  }
}

TEST_F(GameSceneContract, EnvironmentsAreTheThreeKindsWithAMarkerPerSlotAndKind) {
  GamePlayHandler& run = handler();
  // The order is part of the contract: the entries of ENV and the markers of a slot are both
  // looked up by the position of the kind in this list.
  const std::vector<std::string> kinds = {"city", "farm", "snow"};
  ASSERT_EQ(run.ENV.size(), kinds.size());
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    ASSERT_TRUE(run.ENV[k]);
    // Compares addresses, so the entry must be the very template that a lookup by name returns and
    // not a copy of it.
    EXPECT_EQ(run.ENV[k].get(), world->loadTemplate(kinds[k])) << "ENV entry " << k << " is the template " << kinds[k];
  }
  for (const auto* slot : {&run.Level1POS, &run.Level2POS, &run.Level3POS}) {
    ASSERT_EQ(slot->size(), 3u);
    for (const auto& marker : *slot) {
      ASSERT_TRUE(marker);
      EXPECT_FALSE(marker->isTemplate());
    }
  }
  // The first slot was filled at the load: its copy stands on the marker of its kind.
  ASSERT_TRUE(run.Level1ENV);
  const std::string name = run.Level1ENV->name();
  // A copy carries its template's name with "(Clone)" added, which tells which kind was placed.
  // "farm(Clone)" matches at index 1, so the copy must stand on the slot's second marker.
  const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const std::string& k) { return name == k + "(Clone)"; });
  // Fatal, because a name that matches no kind would give index 3 below, past the end of the three
  // markers.
  ASSERT_NE(kind, kinds.end()) << name;
  const GameObject& marker = *run.Level1POS[static_cast<std::size_t>(kind - kinds.begin())];
  EXPECT_LT(glm::distance(run.Level1ENV->position(), marker.position()), 1e-3f);
}

TEST_F(GameSceneContract, TriggersAndPickupsStandOnTheFixedRoadNotInTemplates) {
  // Shared by the five kinds of road script. Each kind has a minimum count, so an empty list
  // cannot pass unnoticed, and a missing collider ends the check for that kind only.
  auto onTriggers = [&](const auto& scripts, std::size_t atLeast, const char* what) {
    EXPECT_GE(scripts.size(), atLeast) << what;
    for (const auto* s : scripts) {
      const GameObject& o = s->gameObject();
      // Takes the parents into account as well: a trigger that is on but stands under a hidden
      // group would fail.
      EXPECT_TRUE(o.activeInHierarchy()) << o.path();
      const auto* volume = o.template getComponent<engine::Collider>();
      ASSERT_NE(volume, nullptr) << o.path();
      EXPECT_TRUE(volume->isTrigger) << o.path();
    }
  };
  onTriggers(world->allOfType<EnvSpawnScript>(), 2, "environment-spawn triggers");
  onTriggers(world->allOfType<TrafficStartScript>(), 2, "traffic-start triggers");
  onTriggers(world->allOfType<EnvOffScript>(), 1, "environment-off triggers");
  onTriggers(world->allOfType<DiamondScript>(), 1, "diamonds");
  onTriggers(world->allOfType<EdgeScoreScript>(), 1, "scoring edges");
  for (const EnvOffScript* off : world->allOfType<EnvOffScript>()) EXPECT_TRUE(off->oldEnv) << off->gameObject().path();
  // Compares only the number of entries with the number of diamonds in the world, so a diamond
  // added to the scene but missed by the run controller shows up here.
  EXPECT_EQ(handler().myDiamondScripts.size(), world->allOfType<DiamondScript>().size())
      << "a restart shows again the diamonds the run controller found";

  // An instance in a template would reset its class's counters or gates whenever a copy starts.
  const std::set<std::string> roadScripts = {"EnvSpawnScript", "TrafficStartScript", "EnvOffScript", "DiamondScript",
                                             "EdgeScoreScript", "PoleScript"};
  // Searches each template down to its deepest object, and the root itself, by the type name of
  // each component.
  for (const char* name : {"Targets", "Level2Traffic", "Level3Traffic", "city", "farm", "snow"})
    for (GameObject* o : subtree(templateNamed(name)))
      for (const auto& c : o->components()) EXPECT_EQ(roadScripts.count(c->typeName()), 0u) << o->path();
}

TEST_F(GameSceneContract, PolesAreTaggedChildrenOfThePoleGroup) {
  GameObject& poles = *handler().Pole;
  ASSERT_GT(poles.childCount(), 0u);
  for (const GameObject* p : poles.children()) {
    EXPECT_TRUE(p->compareTag("pole")) << p->path();
    EXPECT_NE(p->getComponent<engine::Collider>(), nullptr) << p->path();
  }
}

TEST_F(GameSceneContract, TheNamedSoundObjectsHaveTheirSources) {
  // The objects are looked up by these exact names, so renaming one in the scene breaks the lookup
  // even if its source is still there.
  for (const char* name : {"buttonclick", "Idle", "traffic", "BGSound", "Fail", "Moving", "diamond"}) {
    GameObject* o = world->find(name);
    ASSERT_NE(o, nullptr) << name;
    const auto* source = o->getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << name;
    EXPECT_FALSE(source->clip.empty()) << name;
  }
  EXPECT_TRUE(handler().YeahSound);
  RealTimeScript& chest = only<RealTimeScript>();
  EXPECT_TRUE(chest.Music);
  EXPECT_TRUE(chest.ClickSound);
}

TEST_F(GameSceneContract, EverythingStartsAsTheGameExpects) {
  GamePlayHandler& run = handler();
  EXPECT_TRUE(run.Firstcam->activeSelf());
  EXPECT_NE(run.Firstcam->getComponent<engine::Camera>(), nullptr);
  EXPECT_FALSE(run.Secondcam->activeSelf());
  EXPECT_NE(run.Secondcam->getComponent<engine::Camera>(), nullptr);
  const auto lights = world->findObjectsOfType<engine::Light>();
  // One directional light among the live ones is enough; lights of other kinds may exist beside
  // it.
  EXPECT_TRUE(std::any_of(lights.begin(), lights.end(), [](const auto& l) { return l->kind == "directional"; }));

  for (const engine::Ref<GameObject>* hidden : {&run.DiamondAnim, &run.TextAnim, &run.HandAnim})
    EXPECT_FALSE((*hidden)->activeSelf()) << (*hidden)->path();
  MainMenuScript& m = menu();
  BusSelectionScriptNew& garage = only<BusSelectionScriptNew>();
  RealTimeScript& chest = only<RealTimeScript>();
  // Asks for each dialog's own switch. A dialog left on under a hidden parent would otherwise pass
  // here and appear as soon as that parent is shown.
  for (const engine::Ref<GameObject>* dialog :
       {&run.failDialouge, &run.ReviveDialouge, &run.PauseDialouge, &run.notEnoughDiamonds, &run.CompleteDialouge,
        &m.RateUsDialog, &m.ExitDialog, &m.SettingDialouge, &garage.BuyDialog, &garage.NotEnoughCashDialog,
        &chest.ChestDialouge, &chest.Collected, &chest.unlockedAllCars})
    EXPECT_FALSE((*dialog)->activeSelf()) << (*dialog)->path();
  EXPECT_GT(run.watchFillBar->fillAmount(), 0.0f) << "an empty countdown bar would end a countdown at once";
  // The menu and the garage refer to the same four objects under partly different names: the
  // menu's CarSelectionButtons is the garage's CarSelectionMenu. If the pairs differed, one script
  // would switch objects the other does not know.
  EXPECT_TRUE(m.CarSelectionScene == garage.CarSelectionScene);
  EXPECT_TRUE(m.MainMenuScene == garage.MainSelectionScene);
  EXPECT_TRUE(m.MainMenuButtons == garage.MainSelectionMenu);
  EXPECT_TRUE(m.CarSelectionButtons == garage.CarSelectionMenu);
}

TEST_F(GameSceneContract, TheRunsTapControlIsAFullScreenSpaceButtonUnderTheRunsOtherButtons) {
  const engine::Component* busScript = &bus();
  const GamePlayHandler* run = &handler();
  std::vector<std::pair<std::size_t, std::string>> found;  // scene-order position, what it calls
  const engine::Button* tap = nullptr;
  std::size_t tapAt = 0;
  // Collected through the children and not by a search for live objects, so it does not matter
  // that these buttons are hidden while the menu is open.
  const auto objects = subtree(*menu().GamePlayButtons);
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const auto* button = objects[k]->getComponent<engine::Button>();
    if (!button) continue;
    for (const engine::ButtonCall& call : button->onClick) {
      // Both the method and the target must match, so a button that calls a method of the same
      // name on another object is not taken for the tap control.
      if (call.method == "onTapClick" && call.target.get() == busScript) {
        tap = button;
        tapAt = k;
      }
      if (call.target.get() == run) found.emplace_back(k, call.method);
    }
  }
  ASSERT_NE(tap, nullptr) << "no button in GamePlayButtons calls CarClass.onTapClick";
  EXPECT_EQ(tap->shortcut, engine::Key::Space);
  const auto* rect = tap->gameObject().getComponent<engine::UIRect>();
  ASSERT_NE(rect, nullptr);
  // A centre of (360, 640) with a size of 720 x 1280 covers exactly 0 to 720 and 0 to 1280, the
  // whole layout.
  EXPECT_EQ(rect->center, glm::vec2(360.0f, 640.0f));
  EXPECT_EQ(rect->size, glm::vec2(720.0f, 1280.0f));
  for (const char* method : {"pauseButtonClicked", "CameraButtonClicked", "HomebuttonClicked"}) {
    const auto it = std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.second == method; });
    ASSERT_NE(it, found.end()) << method;
    // A later position in scene order lies on top. With the tap control at 3, a pause button at 5
    // passes, but at 2 it would be covered by the full-screen button.
    EXPECT_GT(it->first, tapAt) << method << " must lie over the tap control";
  }
}

TEST_F(GameSceneContract, TheChestsSevenRewardsAreCollectedByButtonsNamedForThem) {
  RealTimeScript& chest = only<RealTimeScript>();
  ASSERT_EQ(chest.collectButton.size(), 7u);
  EXPECT_EQ(chest.lockRewrd.size(), 7u);
  EXPECT_EQ(chest.collected.size(), 7u);
  ASSERT_EQ(chest.cashAnimatr.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_TRUE(chest.lockRewrd[k]) << k;
    EXPECT_TRUE(chest.collected[k]) << k;
    EXPECT_TRUE(chest.cashAnimatr[k]) << k;
    ASSERT_TRUE(chest.collectButton[k]) << k;
    const GameObject& collect = *chest.collectButton[k];
    // The names count from 1 and the lists from 0, so the button at index 0 is called "1" and the
    // last one "7".
    EXPECT_EQ(collect.name(), std::to_string(k + 1));
    const auto* button = collect.getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << collect.path();
    ASSERT_GE(button->onClick.size(), 2u) << collect.path();
    const engine::ButtonCall& first = button->onClick[0];
    EXPECT_EQ(first.method, "lastCollectClick") << collect.path();
    EXPECT_EQ(first.target.get(), &chest) << collect.path();
    // get_if returns null when the argument holds another type, so a number or text in its place
    // is reported instead of throwing.
    const auto* self = std::get_if<engine::Ref<GameObject>>(&first.argument.data);
    ASSERT_NE(self, nullptr) << collect.path() << ": the collect call takes the button itself";
    EXPECT_EQ(self->get(), &collect);
    const engine::ButtonCall& reward = button->onClick[1];
    EXPECT_EQ(reward.target.get(), &chest) << collect.path();
    // The second call gives the reward, and only two kinds are accepted: cash, which needs a whole
    // number above zero as its argument, or adCar, whose argument is not checked here.
    if (reward.method == "AddCash") {
      const int* amount = std::get_if<int>(&reward.argument.data);
      ASSERT_NE(amount, nullptr) << collect.path();
      EXPECT_GT(*amount, 0) << collect.path();
    } else {
      EXPECT_EQ(reward.method, "adCar") << collect.path();
    }
  }
}

TEST_F(GameSceneContract, LinksAreHttpsAndTheAdIdentifiersAreSet) {
  MainMenuScript& m = menu();
  for (const std::string* url : {&m.StoreUrl, &m.SocialUrl, &m.DeveloperUrl, &m.MoreGamesUrl})
    EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
  EXPECT_FALSE(m.GameId.empty());
  PrimaryAdsAdapter& primary = only<PrimaryAdsAdapter>();
  for (const std::string* id : {&primary.AppID, &primary.BannerId, &primary.InterstialId, &primary.RewardedID,
                                &primary.TestDeviceId1, &primary.TestDeviceId2})
    EXPECT_FALSE(id->empty());
  EXPECT_FALSE(only<SecondaryInterstitialAds>().PlacementId.empty());
}

TEST_F(GameSceneContract, TheStartUpRunsWithoutAScriptErrorAndLeavesAFreshRunAtTheMenu) {
  for (int frame = 0; frame < 6 * engine::Time::kStepsPerSecond; ++frame) world->step(kFrame);
  // Prints the text of each error line, so a failure names the script's own message instead of
  // just a count. The log also holds whatever was written during the load.
  for (const auto& line : world->log().lines())
    EXPECT_NE(line.level, engine::LogLine::Level::Error) << line.text;
  GamePlayHandler& run = handler();
  MainMenuScript& m = menu();
  EXPECT_TRUE(m.MainMenuButtons->activeSelf());
  EXPECT_FALSE(m.GamePlayButtons->activeSelf());
  EXPECT_FALSE(run.tapToStart->activeSelf());
  EXPECT_EQ(GamePlayHandler::level3index, 2);
  // The autoplay's taps all came before the restart: the bus waits at its start for Play.
  EXPECT_EQ(CarClass::i, -1);
  EXPECT_LT(flatDistance(bus().gameObject().position(), run.carsPos->position()), 1e-3f);
  EXPECT_TRUE(run.Level1Traffic->activeSelf());
  EXPECT_FALSE(run.Level2Traffic->activeSelf());
  const auto& vehicles = run.Level1Traffic->children();
  // Leaves out the last child, the end marker. Writing k + 1 < size() and not k < size() - 1
  // matters, as the unsigned subtraction would wrap round to a huge number for an empty wave.
  for (std::size_t k = 0; k + 1 < vehicles.size(); ++k) EXPECT_TRUE(vehicles[k]->activeSelf()) << vehicles[k]->path();
}

TEST_F(GameSceneContract, EveryButtonIsAFingerSizedTargetInsideTheLayout) {
  // 96 reference pixels of the 720 x 1280 layout: about 9 mm on a phone held upright. A button the
  // size of the whole layout is a backdrop that swallows taps (a dialog's blocker, the tap control).
  constexpr float kTouch = 96.0f;
  std::size_t buttons = 0;
  // Takes in the buttons of dialogs that start hidden too, since those have to be pressable once
  // their dialog opens.
  for (const engine::Button* button : world->allOfType<engine::Button>()) {
    const GameObject& o = button->gameObject();
    const auto* rect = o.getComponent<engine::UIRect>();
    ASSERT_NE(rect, nullptr) << o.path() << ": a button needs a rect to be pressed";
    // A rect is stored as centre and size, so its corners lie half a size to either side. A 120 x
    // 120 button centred on (60, 60) just touches the layout's edges and passes.
    const glm::vec2 lo = rect->center - rect->size * 0.5f, hi = rect->center + rect->size * 0.5f;
    EXPECT_TRUE(lo.x >= 0.0f && lo.y >= 0.0f && hi.x <= engine::UIRect::kReferenceWidth &&
                hi.y <= engine::UIRect::kReferenceHeight)
        << o.path() << " reaches outside the layout";
    // Both sides must reach the full layout. A strip as wide as the screen but 90 high is still an
    // ordinary button and fails the size check.
    const bool backdrop = rect->size.x >= engine::UIRect::kReferenceWidth && rect->size.y >= engine::UIRect::kReferenceHeight;
    if (backdrop) continue;
    ++buttons;
    // The smaller side decides: 200 x 90 is too small although its area is large.
    EXPECT_GE(std::min(rect->size.x, rect->size.y), kTouch)
        << o.path() << " is " << rect->size.x << " x " << rect->size.y;
  }
  EXPECT_GT(buttons, 40u) << "the menu, the run, the garage, the chest and the dialogs all have buttons";
}

TEST_F(GameSceneContract, TheDevelopmentCameraWaitsSwitchedOffAndTheFailingLampFlickers) {
  const auto fly = world->allOfType<cameraMove>();
  ASSERT_EQ(fly.size(), 1u);
  const GameObject& cam = fly.front()->gameObject();
  EXPECT_NE(cam.getComponent<engine::Camera>(), nullptr) << cam.path();
  // Either switch is enough to keep the camera idle: an inactive object, itself or through a
  // parent, or a disabled script.
  EXPECT_FALSE(cam.activeInHierarchy() && fly.front()->isEnabled())
      << cam.path() << ": a free-fly camera switched on would take the view from the bus";

  // The city's failing street lamp: a point light with the flicker script on it, in the template.
  std::size_t flickering = 0;
  for (GameObject* o : subtree(templateNamed("city")))
    if (o->getComponent<LightControl>()) {
      ++flickering;
      const auto* light = o->getComponent<engine::Light>();
      ASSERT_NE(light, nullptr) << o->path();
      EXPECT_EQ(light->kind, "point") << o->path();
    }
  EXPECT_EQ(flickering, 1u);
}

TEST_F(GameSceneContract, EveryNamedSoundHasAClipTheSynthesizerPlays) {
  // The clip names the window's synthesizer voices (app/render/SynthVoice.cpp).
  const std::set<std::string> voiced = {"click", "engine_idle", "engine_move", "skid",    "crash",
                                        "diamond", "cheer",      "fail",        "traffic", "music"};
  // Checks the sources of the whole world, not only the named ones, so a new sound with a misspelt
  // or empty clip fails here.
  for (const engine::AudioSource* source : world->allOfType<engine::AudioSource>())
    EXPECT_EQ(voiced.count(source->clip), 1u) << source->gameObject().path() << ": clip \"" << source->clip << "\"";
  const GameObject* music = world->find("BGSound");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->getComponent<engine::AudioSource>()->loop) << "the music plays on under the game";
}

TEST(LoadingSceneContract, TheBuildListStartsWithTheLoadingSceneWhichHandsOverToTheGameScene) {
  // Compares the whole list, order included, so an added scene or a swap of the two fails.
  EXPECT_EQ(engine::SceneList::load(kContent), (std::vector<std::string>{"scenes/loading.json", "scenes/game.json"}));

  // Declared before the world so that it is destroyed after it. This test does not use the
  // fixture, because it must start from the loading scene and not from the game scene.
  testkit::TempFolder dataDir;
  testkit::GameWorld game(engine::WorldConfig{kContent, dataDir.path(), 7});
  engine::World& world = *game.world;
  ASSERT_NO_THROW(world.loadSceneFile(kContent / "scenes" / "loading.json"));
  const auto screens = world.findObjectsOfType<LoadingScreen>();
  ASSERT_EQ(screens.size(), 1u);
  const LoadingScreen& screen = *screens.front();
  ASSERT_TRUE(screen.loadingScreenobj);
  EXPECT_FALSE(screen.loadingScreenobj->activeSelf()) << "the panel shows when the load starts";
  ASSERT_TRUE(screen.slider);
  // The slider and the counter have to lie inside the panel, so that showing the panel shows them
  // as well.
  EXPECT_TRUE(isUnder(screen.slider->gameObject(), *screen.loadingScreenobj));
  ASSERT_TRUE(screen.counter);
  EXPECT_TRUE(isUnder(screen.counter->gameObject(), *screen.loadingScreenobj));
  EXPECT_EQ(world.findObjectsOfType<LoadingStarter>().size(), 1u);

  int frames = 0;
  // The frame limit keeps a loading that never finishes from hanging the test; the check after the
  // loop then reports the scene it stopped in. The comparison uses the bare file name, without the
  // folder that the build list has.
  while (world.sceneFile() != "game.json" && frames < 20 * engine::Time::kStepsPerSecond) {
    world.step(kFrame);
    ++frames;
  }
  EXPECT_EQ(world.sceneFile(), "game.json");
  // The count covers the whole hand-over, from the load of the first scene to the arrival in the
  // second.
  EXPECT_EQ(world.log().errorCount(), 0u);
}

}  // namespace
}  // namespace game
