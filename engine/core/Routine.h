#pragma once
// Routine: a timed routine written as a C++20 coroutine. A routine belongs to the behaviour that
// starts it; it runs at once up to its first wait, then resumes between frames (in the World's
// routine phase) when its wait is over. It stops when its behaviour's object is deactivated or
// destroyed — not when the behaviour is merely disabled.
//
//   Routine GamePlayHandler::LevelOneTraffic() { co_await waitSeconds(0.0001f); ... }
//   startRoutine(LevelOneTraffic(), "LevelOneTraffic");

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/CoroutineShim.h"

namespace engine {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame } kind = Kind::None;
  double wakeAt = 0.0;             ///< scaled time (s) at which a Seconds wait is over
  std::uint64_t afterFrame = 0;    ///< frame number after which a NextFrame wait is over
};

/// The coroutine object a routine function returns; hand it to Behaviour::startRoutine.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_{};
};

/// Awaitable: resume in the first frame at or after `seconds` of scaled time from now.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Awaitable: resume in the next frame's routine phase, whatever the time scale.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// co_await waitSeconds(s): wait s seconds on the scaled clock (stands still at timeScale 0).
inline WaitSeconds waitSeconds(float seconds) { return WaitSeconds{seconds}; }
/// co_await nextFrame(): wait until the next frame.
inline NextFrame nextFrame() { return NextFrame{}; }

}  // namespace engine
