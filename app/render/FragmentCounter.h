#pragma once
// FragmentCounter: how many fragments a pass of the renderer shades, counted by the GPU with an
// occlusion query (GL_SAMPLES_PASSED: fragments that pass the depth test, which are the ones
// shaded and written). Results are read a frame or two later, once the GPU has them, so counting
// never waits for the GPU. OpenGL ES 3.0 and WebGL2 have only yes/no queries: there, and on a
// driver whose counter has no bits, the count is not available.

#include <array>
#include <cstdint>

#include "app/render/Gl.h"

namespace app {

class FragmentCounter {
 public:
  /// Needs a current GL context for its whole life.
  FragmentCounter();
  ~FragmentCounter();
  FragmentCounter(const FragmentCounter&) = delete;
  FragmentCounter& operator=(const FragmentCounter&) = delete;

  /// Whether this driver can count fragments at all.
  bool available() const { return available_; }
  /// Starts counting the fragments of a pass drawn into `pixels` pixels; end() closes it. Does
  /// nothing when not available or when every query is still in flight.
  void begin(std::int64_t pixels);
  void end();
  /// Fragments per pixel of the latest pass whose count has come back (negative: none yet, or
  /// not available).
  double lastPerPixel();

 private:
  static constexpr std::size_t kQueries = 4;
  struct Query {
    GLuint id = 0;
    std::int64_t pixels = 0;
    bool pending = false;
  };
  void collect();

  bool available_ = false;
  std::array<Query, kQueries> queries_{};
  std::size_t next_ = 0;
  int open_ = -1;  // the query of the pass being drawn
  double last_ = -1.0;
};

}  // namespace app
