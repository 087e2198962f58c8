#include "engine/scene/SceneLoad.h"

#include <chrono>

#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

SceneLoad::SceneLoad(World& world, std::filesystem::path file) : world_(world), file_(std::move(file)) {}

SceneLoad::~SceneLoad() = default;

float SceneLoad::progress() const {
  switch (state_) {
    case State::Reading: return 0.0f;
    case State::Building: return 0.9f * builder_->progress();
    case State::Ready: return 0.9f;
    // Released, only the swap is left: past the held 0.9, short of done.
    case State::Released: return 0.95f;
    case State::Done: return 1.0f;
    case State::Failed: return 0.0f;
  }
  return 0.0f;
}

bool SceneLoad::advance() {
  switch (state_) {
    case State::Reading:
      document_ = SceneDocument::parseFile(file_);
      builder_ = std::make_unique<SceneBuilder>(world_, *document_, file_.string());
      state_ = State::Building;
      return false;
    case State::Building: {
      const double budget = world_.sceneLoadBudget();
      if (budget <= 0.0) {
        if (builder_->buildSome(kObjectsPerSlice)) state_ = State::Ready;
        return false;
      }
      using Clock = std::chrono::steady_clock;
      const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
      do {
        if (builder_->buildSome(kObjectsPerClockLook)) {
          state_ = State::Ready;
          break;
        }
      } while (Clock::now() < until);
      return false;
    }
    case State::Ready:
      // The releasing frame still belongs to the old scene: it is drawn before the swap.
      if (allowSceneActivation) state_ = State::Released;
      return false;
    case State::Released:
      if (!allowSceneActivation) state_ = State::Ready;  // held back again before the swap
      return allowSceneActivation;
    default:
      return false;
  }
}

void SceneLoad::fail(const std::string& why) {
  error_ = why;
  abandon();
  state_ = State::Failed;
}

void SceneLoad::abandon() {
  // The builder refers to the document, so it must go first.
  builder_.reset();  // frees whatever was built aside
  document_.reset();
  // A finished load stays Done here, whereas fail() sets Failed regardless.
  if (state_ != State::Done) state_ = State::Failed;
}

}  // namespace engine
