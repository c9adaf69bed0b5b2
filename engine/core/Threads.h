#pragma once
// Whether this build can start threads. The browser build has none (threads there
// would need cross-origin isolation on every host, and turn main-thread waits into
// busy-waits): what runs on a worker thread elsewhere runs inline on the main thread.

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define HF_HAS_THREADS 0
#else
#define HF_HAS_THREADS 1
#endif

namespace hf {
inline constexpr bool kHasThreads = HF_HAS_THREADS;
}  // namespace hf
