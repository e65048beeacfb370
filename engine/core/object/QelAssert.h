#pragma once
// Programming errors at service entry points. QEL_ASSERT(cond, "what to do
// about it") is true when `cond` holds. When it does not, a debug build
// prints the message with the place and aborts; a release build prints it
// once per call site and the expression is false, so the caller takes its
// safe fallback:
//   if (!QEL_ASSERT(kind <= 1, "uniform kind is 0 (vertex) or 1 (pixel)")) kind &= 1;
// QEL_ASSERT_FATAL may be defined before the include to choose either
// behaviour in one translation unit.
#ifndef QEL_ASSERT_FATAL
#ifdef NDEBUG
#define QEL_ASSERT_FATAL 0
#else
#define QEL_ASSERT_FATAL 1
#endif
#endif

// Reports a failed assertion; aborts when `fatal`, else prints only while
// `*reported` is false and then sets it. Always returns false.
bool qelAssertFailed(const char* condition, const char* message, const char* file, int line, bool fatal,
                     bool* reported);

#define QEL_ASSERT(cond, message)                                                                      \
  (static_cast<bool>(cond) ||                                                                          \
   qelAssertFailed(#cond, message, __FILE__, __LINE__, QEL_ASSERT_FATAL != 0, [] {                     \
     static bool reported = false;                                                                     \
     return &reported;                                                                                 \
   }()))
