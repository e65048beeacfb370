#include "engine/core/object/QelAssert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

bool qelAssertFailed(const char* condition, const char* message, const char* file, int line, bool fatal,
                     bool* reported) {
  if (fatal) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
  }
  // Call sites may be reached from several threads; the flag is only a hint
  // against repeats, so a rare second line is harmless.
  if (!std::atomic_ref<bool>(*reported).exchange(true))
    std::fprintf(stderr, "%s:%d: %s (%s); going on with the fallback\n", file, line, message, condition);
  return false;
}
