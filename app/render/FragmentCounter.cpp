#include "app/render/FragmentCounter.h"

namespace app {

FragmentCounter::FragmentCounter() {
#if !defined(CROSSTOWN_GLES)
  GLint bits = 0;
  glGetQueryiv(GL_SAMPLES_PASSED, GL_QUERY_COUNTER_BITS, &bits);
  available_ = bits > 0;
  if (available_)
    for (Query& q : queries_) glGenQueries(1, &q.id);
#endif
}

FragmentCounter::~FragmentCounter() {
  for (Query& q : queries_)
    if (q.id) glDeleteQueries(1, &q.id);
}

void FragmentCounter::begin(std::int64_t pixels) {
#if !defined(CROSSTOWN_GLES)
  if (!available_) return;
  collect();
  Query& q = queries_[next_];
  if (q.pending) return;  // the GPU is several frames behind: this pass goes uncounted
  q.pixels = pixels;
  glBeginQuery(GL_SAMPLES_PASSED, q.id);
  open_ = static_cast<int>(next_);
  next_ = (next_ + 1) % kQueries;
#else
  (void)pixels;
#endif
}

void FragmentCounter::end() {
#if !defined(CROSSTOWN_GLES)
  if (open_ < 0) return;
  glEndQuery(GL_SAMPLES_PASSED);
  queries_[static_cast<std::size_t>(open_)].pending = true;
  open_ = -1;
#endif
}

void FragmentCounter::collect() {
#if !defined(CROSSTOWN_GLES)
  // Oldest first, so the newest count that has come back is the one kept.
  for (std::size_t k = 0; k < kQueries; ++k) {
    Query& q = queries_[(next_ + k) % kQueries];
    if (!q.pending) continue;
    GLuint ready = 0;
    glGetQueryObjectuiv(q.id, GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) break;  // later ones are not back either
    GLuint64 samples = 0;
    glGetQueryObjectui64v(q.id, GL_QUERY_RESULT, &samples);
    q.pending = false;
    last_ = q.pixels > 0 ? static_cast<double>(samples) / static_cast<double>(q.pixels) : 0.0;
  }
#endif
}

double FragmentCounter::lastPerPixel() {
  if (!available_) return -1.0;
  collect();
  return last_;
}

}  // namespace app
