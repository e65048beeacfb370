#pragma once
// Writing coroutine bodies. A coroutine is a task member function that runs a
// little each frame; these macros hide the resume protocol (resume 0 on first
// entry, a label when resuming, -1 when its frame is being destroyed) so that
// a body reads top to bottom:
//
//   class cBlink : public QelTask {
//    public:
//     bool main(QEL_CO_PARAMS) override;
//     bool coFlash(QEL_CO_PARAMS);
//   };
//
//   bool cBlink::main(QEL_CO_PARAMS) {
//     QEL_CO_LOCALS(int i = 0; SPtr target;);  // optional; lives across waits as L
//     QEL_CO_BEGIN();
//     for (L.i = 0; L.i < 3; ++L.i) {
//       QEL_CO_CALL(coFlash);                   // runs coFlash to its end, then on
//       QEL_CO_WAIT(2);                         // sleeps two whole frames
//     }
//     QEL_CO_RETURN();                          // or just fall off the end
//     QEL_CO_END();
//   }
//
// Arguments: derive a record from QelTask::QelCoArgs, open the callee with
// QEL_CO_BEGIN_ARGS(Record) (it is then `A`), and call it with
// QEL_CO_CALL_ARGS(coFoo, new Record(...)). Joining a coroutine started
// elsewhere: keep a handle on the record you passed and
// `while (!L.args->isEnd()) QEL_CO_YIELD();`.
//
// Inside a body the running thread is `coCtx` and the frame `coFrame`
// (the names QEL_CO_PARAMS gives them).
//
// A sub-call with a result: QEL_CO_CALL_RESULT(coSum, SumArgs, L.sum, 2, 3),
// where SumArgs derives from QelCoResultArgs<int> and coSum ends with
// QEL_CO_RETURN_RESULT(A.a + A.b). Coroutines started by the hash of their
// names register in a per-class table (engine/core/task/QelCoTable.h).
//
// Rules the macros rely on (the compiler rejects most breaks of them, and
// scripts/check-coroutines, run with the tests, the two it lets through):
// - Keep state that must survive a wait or a call in the locals record: plain
//   locals are gone after every wait. A local with an initialiser in scope
//   across a wait does not compile ("jump to case label"); one without does,
//   and reads garbage after the wait.
// - Keep other works in the locals record by weak or shared handle, never by
//   raw pointer: the work may end while this coroutine waits.
// - At most one wait or call per source line (labels are line numbers), and
//   none inside a switch statement of the body.
// - On unwinding (the frame is destroyed by a stop or a return) the body does
//   not run; release resources in the locals record's destructor.
#include <cassert>
#include <type_traits>

#include "engine/core/task/QelTask.h"

// The per-call view of a frame. It holds its own handles on the frame's
// locals and argument records, so both outlive the frame when the coroutine
// stops its own thread; after that (argument record ended) it writes nothing
// to the frame or the thread. What does not depend on the locals record's
// type is compiled once, in QelTask.cpp, rather than in every coroutine.
class QelCoFrameBase {
 public:
  QelCoFrameBase(const QelCoFrameBase&) = delete;
  QelCoFrameBase& operator=(const QelCoFrameBase&) = delete;

  int32_t resumePoint() const { return mResume; }
  bool argsEnded() const;
  void waitAt(int32_t frames, int32_t label);
  void callAt(int32_t label, QelTask::QelCoArgs* args, QelTask::Coroutine callee);
  void callForResult(int32_t label, QelTask::QelCoArgs* args, QelTask::Coroutine callee);
  void popFrame();

 protected:
  QelCoFrameBase(QelTask::QelContext* ctx, QelTask::Stack* frame);
  ~QelCoFrameBase();
  // First entry: the new locals record becomes the frame's.
  void setLocals(QelTask::QelCoLocal* locals);
  // A resumed frame must have its locals record (an unwinding one may not).
  void checkResumedLocals() const;
  QelTask::QelCoLocal* localsRecord() const { return mLocals.get(); }
  QelTask::QelCoArgs* argsRecord() const { return mArgs.get(); }
  // The record of the sub-call that handed back a result; the frame lets go of it.
  QelTask::QelCoArgs::SPtr takeCallResult();

 private:
  QelTask::QelContext* mCtx;
  QelTask::Stack* mFrame;
  QelTask::QelCoLocalPtr mLocals;
  QelTask::QelCoArgs::SPtr mArgs;
  int32_t mResume;
};

template <class Locals>
class QelCoFrame : public QelCoFrameBase {
 public:
  QelCoFrame(QelTask::QelContext* ctx, QelTask::Stack* frame) : QelCoFrameBase(ctx, frame) {
    if (resumePoint() == 0) setLocals(new Locals());
    else checkResumedLocals();
  }
  Locals& locals() { return *static_cast<Locals*>(localsRecord()); }
  template <class A>
  A& argsAs() {
    assert(dynamic_cast<A*>(argsRecord()) && "coroutine got an argument record of another type");
    return *static_cast<A*>(argsRecord());
  }
  template <class A, class T>
  void takeResult(T& target) {
    QelTask::QelCoArgs::SPtr record = takeCallResult();
    if (record) target = static_cast<A&>(*record).result;
  }
};

// The argument record of a coroutine that hands a result back to its caller
// (QEL_CO_CALL_RESULT, QEL_CO_RETURN_RESULT); derive the callee's record from it.
template <class T>
struct QelCoResultArgs : QelTask::QelCoArgs {
  T result{};
};

// Turns a member coroutine of Self (or of one of its bases) into the entry a
// frame stores.
template <class Self, class C>
QelTask::Coroutine qelCoEntry(bool (C::*coroutine)(QEL_CO_PARAMS)) {
  bool (Self::*own)(QEL_CO_PARAMS) = coroutine;
  return static_cast<QelTask::Coroutine>(own);
}

// Declares the locals record of this coroutine; its fields are reached as L.x.
#define QEL_CO_LOCALS(...) \
  struct QelCoLocalImpl : QelTask::QelCoLocal { __VA_ARGS__ }

#define QEL_CO_BEGIN_ARGS(ArgsType)                                      \
  using QelCoSelf [[maybe_unused]] = std::remove_pointer_t<decltype(this)>; \
  QelCoFrame<QelCoLocalImpl> qelCoF(coCtx, coFrame);                     \
  if (qelCoF.resumePoint() == -1) return true;                           \
  [[maybe_unused]] QelCoLocalImpl& L = qelCoF.locals();                  \
  [[maybe_unused]] ArgsType& A = qelCoF.template argsAs<ArgsType>();     \
  switch (qelCoF.resumePoint()) {                                        \
    default:                                                             \
      return false;                                                      \
    case 0:

#define QEL_CO_BEGIN() QEL_CO_BEGIN_ARGS(QelTask::QelCoArgs)

// Sleeps `frames` whole frames (0: resume next frame).
#define QEL_CO_WAIT(frames)            \
  do {                                 \
    qelCoF.waitAt((frames), __LINE__); \
    return false;                      \
    case __LINE__:;                    \
  } while (0)

#define QEL_CO_YIELD() QEL_CO_WAIT(0)

// Calls a coroutine of this task; it runs at once and this one continues in
// the same frame after it returns. ArgsExpr is evaluated only when the call
// happens (null: a plain record).
#define QEL_CO_CALL_ARGS(Coroutine, ArgsExpr)                                             \
  do {                                                                                    \
    if (!qelCoF.argsEnded())                                                              \
      qelCoF.callAt(__LINE__, (ArgsExpr), qelCoEntry<QelCoSelf>(&QelCoSelf::Coroutine)); \
    return true;                                                                          \
    case __LINE__:;                                                                       \
  } while (0)

#define QEL_CO_CALL(Coroutine) QEL_CO_CALL_ARGS(Coroutine, nullptr)

// Calls a coroutine with a new ArgsType(ctor arguments...), a record derived
// from QelCoResultArgs<T>, and stores its result in Target once it returned.
#define QEL_CO_CALL_RESULT(Coroutine, ArgsType, Target, ...)                                     \
  do {                                                                                           \
    if (!qelCoF.argsEnded())                                                                     \
      qelCoF.callForResult(__LINE__, new ArgsType(__VA_ARGS__),                                  \
                           qelCoEntry<QelCoSelf>(&QelCoSelf::Coroutine));                        \
    return true;                                                                                 \
    case __LINE__:                                                                               \
      qelCoF.template takeResult<ArgsType>(Target);                                              \
  } while (0)

#define QEL_CO_RETURN() \
  do {                  \
    qelCoF.popFrame();  \
    return true;        \
  } while (0)

// Returns with a result for the caller (the body opened with
// QEL_CO_BEGIN_ARGS of a QelCoResultArgs record).
#define QEL_CO_RETURN_RESULT(value) \
  do {                              \
    A.result = (value);             \
    QEL_CO_RETURN();                \
  } while (0)

// Closes the body; falling off the end returns.
#define QEL_CO_END() \
  }                  \
  qelCoF.popFrame(); \
  return true
