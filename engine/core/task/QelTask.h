#pragma once
// The task: a task node that runs coroutines. A task owns coroutine threads
// (QelContext) grouped into buckets by an unsigned priority key; each frame
// update runs the buckets in ascending key order and resumes every thread at
// its saved resume point until it yields. Coroutine bodies are written with
// the macros of engine/core/task/QelCoroutine.h.
#include <cstdint>
#include <list>
#include <map>

#include "engine/core/task/QelTNode.h"

class QelTask;

// The parameters every coroutine takes; write `bool coFoo(QEL_CO_PARAMS);`.
#define QEL_CO_PARAMS QelTask::QelContext *coCtx, QelTask::Stack *coFrame

class QelTask : public QelTaskNode {
 public:
  using SPtr = QelTSharedPointer<QelTask>;
  class QelContext;
  struct Stack;

  // Base of every coroutine's locals record. The empty record below is what a
  // coroutine without locals of its own gets (QEL_CO_BEGIN finds it by name).
  class QelCoLocal : public QelTSharedInstance<QelCoLocal> {};
  struct QelCoLocalImpl : QelCoLocal {};
  using QelCoLocalPtr = QelTSharedPointer<QelCoLocal>;

  // Base of every argument record. `ended` turns true when the coroutine that
  // received the record returns or is stopped; starters poll it to join.
  class QelCoArgs : public QelTSharedInstance<QelCoArgs> {
   public:
    using SPtr = QelTSharedPointer<QelCoArgs>;
    QelCoArgs() = default;
    bool isEnd() const { return mEnded; }
    void markEnded() { mEnded = true; }

   private:
    bool mEnded = false;
  };

  // A coroutine: a member function of the task class, called on the owning
  // task. The member pointer carries any this-adjustment of its class.
  using Coroutine = bool (QelTask::*)(QEL_CO_PARAMS);

  // One activation record. Destroying a frame that has locals, while its task
  // is alive (count above 0), calls the coroutine once more with resume -1 so
  // that it can unwind; then the argument and locals handles are released.
  struct Stack {
    Stack(QelContext* context, Coroutine coroutine, QelCoArgs* args)
        : context(context), coroutine(coroutine), args(args) {}
    ~Stack();
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    QelContext* context;
    Coroutine coroutine;
    QelCoLocalPtr locals;
    QelCoArgs::SPtr args;
    // 0 at first entry, a positive label when resuming, -1 when unwinding.
    int32_t resume = 0;
    // The record of a sub-call that hands back a result, held until this
    // frame has read it.
    QelCoArgs::SPtr callResult;
  };

  // Links of a bucket's run list; a bucket's head has the same two links.
  struct RunLink {
    RunLink* runPrev = nullptr;
    RunLink* runNext = nullptr;
  };

  // One coroutine thread: a stack of frames, the top one runs.
  class QelContext : public RunLink {
   public:
    QelContext() = default;
    QelContext(const QelContext&) = delete;
    QelContext& operator=(const QelContext&) = delete;

    // Sub-coroutine call: a new top frame with resume 0 and a handle on
    // `args` (a plain record is made when null). The caller then returns true
    // so that the scheduler runs the callee at once.
    void pushStack(QelCoArgs* args, Coroutine coroutine);
    // Coroutine return: marks the top frame's argument record ended and
    // destroys the frame. Nothing on an empty stack. The returning coroutine
    // then returns true so that its caller resumes in the same frame.
    void popStack();

    QelTask* owner() const { return mOwner; }
    int32_t frameCount() const { return static_cast<int32_t>(mFrames.size()); }
    Stack* top() { return mFrames.empty() ? nullptr : &mFrames.back(); }
    // Whole frames the scheduler still skips this thread.
    int32_t wait() const { return mWait; }
    void setWait(int32_t frames) { mWait = frames; }
    // Changes with every push and pop: lets the scheduler tell a coroutine
    // that returned true without calling or returning.
    uint32_t stackSerial() const { return mStackSerial; }

   private:
    friend class QelTask;
    QelTask* mOwner = nullptr;
    std::list<Stack> mFrames;
    int32_t mWait = 0;
    uint32_t mStackSerial = 0;
  };

  QelTask();
  ~QelTask() override;

  // Runs the buckets in ascending key order; true when the task has finished
  // (kill set, or no thread left).
  bool update() override;
  // Called just before update reports the task finished.
  virtual void onFinished() {}
  // The first coroutine, started at key 0 by the constructor. The base body
  // yields forever, so a task that keeps it ends only by kill or detachment.
  virtual bool main(QEL_CO_PARAMS);

  // Starts a coroutine thread at `key`, last in its bucket (first when
  // runFirst is set). A null `args` gets a plain record; starters that join
  // keep their own handle on the record they pass.
  void startCoroutine(Coroutine coroutine, QelCoArgs* args, uint32_t key, bool runFirst = false);
  template <class C>
  void startCoroutine(bool (C::*coroutine)(QEL_CO_PARAMS), QelCoArgs* args, uint32_t key,
                      bool runFirst = false) {
    startCoroutine(static_cast<Coroutine>(coroutine), args, key, runFirst);
  }
  // Ends every thread at `key` (creating the bucket when absent): their
  // argument records are marked ended and their frames destroyed oldest
  // first, each with its unwind call. The threads go back to the pool at the
  // next update visit at which their wait is 0.
  void stopCoroutines(uint32_t key);
  // Freezes or thaws a bucket: a paused bucket's threads neither run nor
  // count down their wait. Freezing makes an absent bucket, so threads
  // started there later wait too; thawing an absent one does nothing.
  void setPriorityPaused(uint32_t key, bool paused);

  // Owners set kill to end the task at its next update, running nothing.
  void setKill(bool kill) { mKill = kill; }
  bool isKill() const { return mKill; }
  int32_t liveThreads() const { return mLiveThreads; }

 private:
  struct Bucket {
    Bucket() { head.runPrev = head.runNext = &head; }
    Bucket(const Bucket&) = delete;
    Bucket& operator=(const Bucket&) = delete;
    RunLink head;
    bool paused = false;
  };
  // Threads come from chunks of eight slots, recycled through a free list.
  static constexpr int kChunkSlots = 8;
  struct PoolChunk {
    PoolChunk* next = nullptr;
    QelContext slots[kChunkSlots];
  };

  QelContext* allocContext();
  void freeContext(QelContext* context);
  void runThread(QelContext* context);

  PoolChunk* mChunks = nullptr;
  QelContext* mFreeList = nullptr;
  QelContext* mCursor = nullptr;
  QelContext* mChunkEnd = nullptr;
  std::map<uint32_t, Bucket> mBuckets;
  int32_t mLiveThreads = 0;
  bool mKill = false;
};
