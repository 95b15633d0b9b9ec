#pragma once
// What a test does before it forks a child that may paint a window.
#include <cstdio>
#if __has_include(<QThreadPool>)
#include <QThreadPool>
#endif

namespace glass_testing {

// The pool threads that paint a large window in parts are let go, so a
// child that paints starts threads of its own rather than hand its parts to
// threads that were not forked with it (it would wait for them for ever).
inline void ForkReady() {
  std::fflush(nullptr);
#if __has_include(<QThreadPool>)
  (void)QThreadPool::globalInstance()->waitForDone();
#endif
}

}  // namespace glass_testing
