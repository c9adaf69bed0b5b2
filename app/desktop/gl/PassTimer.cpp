/*
 * Adds up the time of each pass and divides by the number of frames. Begin and End bracket a pass,
 * with a GPU query or with clock readings, and EndFrame closes the frame. Queries move from the
 * free list to the current frame, then to the frames in flight, and return to the free list once
 * Collect has read them.
 */
#include "app/desktop/gl/PassTimer.h"

#include <chrono>
#include <cstring>

namespace hf::app {

namespace {

// OpenGL ES 3.0 has no timer queries of its own (only an extension under other names).
#ifdef GL_TIME_ELAPSED
constexpr bool kHaveTimerQueries = true;
#else
constexpr bool kHaveTimerQueries = false;
#endif

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// glGetString returns null without a current context, which counts as not software here.
bool SoftwareRasteriser() {
  const auto* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return gpu && (std::strstr(gpu, "llvmpipe") || std::strstr(gpu, "softpipe") || std::strstr(gpu, "SWR"));
}

const char* PassName(Pass pass) {
  switch (pass) {
    case Pass::Shadow: return "shadow";
    case Pass::Opaque: return "opaque";
    case Pass::Transparent: return "transparent";
    case Pass::Interface: return "interface";
    case Pass::Resolve: return "resolve";
    case Pass::Present: return "present";
  }
  return "?";
}

PassTimer::~PassTimer() {
  if (!gpu_) return;
  for (auto& f : inFlight_)
    for (Span& s : f) free_.push_back(s.query);
  for (Span& s : frame_) free_.push_back(s.query);
  if (!free_.empty()) glDeleteQueries(static_cast<GLsizei>(free_.size()), free_.data());
}

void PassTimer::Enable(bool on, bool gpu) {
  if (on == enabled_) return;
  // Frames still in flight are read before timing stops, so their times are kept and their queries
  // return to the free list.
  if (!on) Collect(true);
  enabled_ = on;
  if (!on) return;
  gpu_ = false;
  if (kHaveTimerQueries && gpu && !SoftwareRasteriser()) {
#ifdef GL_TIME_ELAPSED
    GLint bits = 0;
    // A driver may accept the query type yet report a counter of zero bits, which means it cannot
    // time; the clock is used then.
    glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &bits);
    gpu_ = bits > 0;
#endif
  }
  Reset();
}

// Names are generated 16 at a time and reused, so a steady frame rate soon needs no new ones.
GLuint PassTimer::TakeQuery() {
  if (free_.empty()) {
    free_.resize(16);
    glGenQueries(16, free_.data());
  }
  GLuint q = free_.back();
  free_.pop_back();
  return q;
}

void PassTimer::Begin(Pass pass) {
  if (!enabled_ || open_) return;
  open_ = true;
  current_ = pass;
  if (gpu_) {
#ifdef GL_TIME_ELAPSED
    GLuint q = TakeQuery();
    frame_.push_back({pass, q});
    glBeginQuery(GL_TIME_ELAPSED, q);
#endif
  } else {
    // Waits for earlier commands, so their work is not charged to this pass.
    glFinish();
    startNs_ = NowNs();
  }
}

void PassTimer::End() {
  if (!enabled_ || !open_) return;
  open_ = false;
  if (gpu_) {
#ifdef GL_TIME_ELAPSED
    glEndQuery(GL_TIME_ELAPSED);
#endif
  } else {
    // Waits for the pass's own drawing before the clock is read; without this only the time to
    // issue the commands would count.
    glFinish();
    sumMs_[static_cast<int>(current_)] += static_cast<double>(NowNs() - startNs_) * 1e-6;
  }
}

void PassTimer::EndFrame() {
  if (!enabled_) return;
  // Closes a pass left open, so its query ends before its frame is queued.
  End();
  if (!gpu_) {
    ++frames_;
    return;
  }
  inFlight_.push_back(std::move(frame_));
  frame_.clear();
  // A few frames behind is enough for the GPU to be done with them; more would only pile up.
  Collect(inFlight_.size() > 4);
}

// Reads frames oldest first. Without `wait` it stops at the first frame whose last query is not
// ready; with it, reading a result blocks until the GPU has finished.
void PassTimer::Collect(bool wait) {
#ifdef GL_TIME_ELAPSED
  while (!inFlight_.empty()) {
    std::vector<Span>& f = inFlight_.front();
    if (!f.empty() && !wait) {
      GLint available = 0;
      glGetQueryObjectiv(f.back().query, GL_QUERY_RESULT_AVAILABLE, &available);
      if (!available) return;
    }
    for (Span& s : f) {
      GLuint64 ns = 0;
      glGetQueryObjectui64v(s.query, GL_QUERY_RESULT, &ns);
      sumMs_[static_cast<int>(s.pass)] += static_cast<double>(ns) * 1e-6;
      free_.push_back(s.query);
    }
    ++frames_;
    inFlight_.erase(inFlight_.begin());
  }
#else
  (void)wait;
#endif
}

std::array<double, kPassCount> PassTimer::MeanMilliseconds(bool wait) {
  if (gpu_) Collect(wait);
  std::array<double, kPassCount> mean{};
  // The divisor is frames, not runs: two cameras taking 1 ms each in a pass give 2 ms. With no
  // frames the means stay zero.
  if (frames_ > 0)
    for (int i = 0; i < kPassCount; ++i) mean[i] = sumMs_[i] / static_cast<double>(frames_);
  return mean;
}

void PassTimer::Reset() {
  // Frames in flight are drained first, or their times would land in the new sums.
  Collect(true);
  sumMs_ = {};
  frames_ = 0;
}

}  // namespace hf::app
