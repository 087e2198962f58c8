#pragma once
// SceneLoad: a background load of a build scene. It advances one slice per frame on the main
// thread (read and parse, then a batch of objects per frame: a fixed count, or as many as the
// world's time budget per frame allows). While activation is held back it
// reports exactly 0.9 once everything is built. Released, it replaces the running scene at the end
// of the next frame, not of the releasing one: the frame that let the scene in (a loading bar
// shown full) is drawn before the old scene goes.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class World;
class SceneDocument;
class SceneBuilder;

/// Handle of a background scene load; shared between the World and whoever started it.
class SceneLoad {
 public:
  SceneLoad(World& world, std::filesystem::path file);
  ~SceneLoad();

  /// 0..1: building runs up to 0.9; exactly 0.9f while built and held; 0.95 once released and
  /// waiting for the next frame's swap; 1 when done.
  float progress() const;
  /// The new scene has replaced the old one.
  bool isDone() const { return state_ == State::Done; }
  /// The load stopped on a bad scene file (the reason went to the error log).
  bool failed() const { return state_ == State::Failed; }
  const std::string& error() const { return error_; }
  /// While false, the load stops at 0.9 and does not replace the scene. Set true, the scene is
  /// replaced at the end of the frame after the one in which the load first finds it true.
  bool allowSceneActivation = true;
  /// Released and built: the next frame's end replaces the running scene (the frame just stepped
  /// is the old scene's last; a window draws it before stepping again).
  bool activatesNextFrame() const { return state_ == State::Released; }

  /// Objects built per frame without a time budget.
  static constexpr std::size_t kObjectsPerSlice = 180;
  /// Objects built between looks at the clock under a time budget.
  static constexpr std::size_t kObjectsPerClockLook = 16;

 private:
  friend class World;
  enum class State { Reading, Building, Ready, Released, Done, Failed };
  /// One slice of work; true when the scene should replace the running one now.
  bool advance();
  void finish() { state_ = State::Done; }
  void fail(const std::string& why);
  void abandon();
  SceneBuilder& builder() { return *builder_; }
  const std::filesystem::path& file() const { return file_; }

  World& world_;
  std::filesystem::path file_;
  std::unique_ptr<SceneDocument> document_;
  std::unique_ptr<SceneBuilder> builder_;
  State state_ = State::Reading;
  std::string error_;
};

}  // namespace engine
