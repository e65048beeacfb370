#include "engine/core/task/QelTask.h"

#include "engine/core/object/QelAssert.h"
#include "engine/core/task/QelCoroutine.h"

#include <cassert>
#include <iterator>

// ---- a coroutine's view of its frame ----
QelCoFrameBase::QelCoFrameBase(QelTask::QelContext* ctx, QelTask::Stack* frame)
    : mCtx(ctx), mFrame(frame), mLocals(frame->locals), mArgs(frame->args), mResume(frame->resume) {}

QelCoFrameBase::~QelCoFrameBase() = default;

void QelCoFrameBase::setLocals(QelTask::QelCoLocal* locals) {
  mLocals = locals;
  mFrame->locals = mLocals;
}

void QelCoFrameBase::checkResumedLocals() const {
  assert((mResume == -1 || mLocals) && "coroutine resumed at a label but its frame has no locals record");
}

bool QelCoFrameBase::argsEnded() const { return mArgs->isEnd(); }

void QelCoFrameBase::waitAt(int32_t frames, int32_t label) {
  assert(frames >= 0 && "QEL_CO_WAIT needs a frame count of 0 or more");
  if (frames < 0) frames = 0;
  if (argsEnded()) return;
  mCtx->setWait(frames);
  mFrame->resume = label;
}

void QelCoFrameBase::callAt(int32_t label, QelTask::QelCoArgs* args, QelTask::Coroutine callee) {
  mFrame->resume = label;
  mCtx->pushStack(args, callee);
}

void QelCoFrameBase::callForResult(int32_t label, QelTask::QelCoArgs* args, QelTask::Coroutine callee) {
  mFrame->callResult = args;
  callAt(label, args, callee);
}

QelTask::QelCoArgs::SPtr QelCoFrameBase::takeCallResult() {
  QelTask::QelCoArgs::SPtr record = mFrame->callResult;
  mFrame->callResult = nullptr;
  return record;
}

void QelCoFrameBase::popFrame() { mCtx->popStack(); }

// ---- frames ----
QelTask::Stack::~Stack() {
  QelTask* task = context ? context->mOwner : nullptr;
  // No unwind call while the task itself is being deleted (count 0): its
  // derived parts are gone already.
  if (context && locals && task && task->refCount() > 0) {
    resume = -1;
    (task->*coroutine)(context, this);
  }
  callResult.reset();
  args.reset();
  locals.reset();
}

void QelTask::QelContext::pushStack(QelCoArgs* args, Coroutine coroutine) {
  if (args == nullptr) args = new QelCoArgs();
  mFrames.emplace_back(this, coroutine, args);
  ++mStackSerial;
}

void QelTask::QelContext::popStack() {
  if (mFrames.empty()) return;
  Stack& top = mFrames.back();
  if (top.args) top.args->markEnded();
  ++mStackSerial;
  // Moved out before it is destroyed, so that the unwind call already sees
  // the caller on top.
  std::list<Stack> dying;
  dying.splice(dying.end(), mFrames, std::prev(mFrames.end()));
}

// ---- the task ----
QelTask::QelTask() { startCoroutine(&QelTask::main, nullptr, 0); }

QelTask::~QelTask() {
  // The count is 0 here, so destroying the frames makes no unwind calls, and
  // their argument records are not marked ended.
  for (auto& [key, bucket] : mBuckets) {
    RunLink* t = bucket.head.runNext;
    while (t != &bucket.head) {
      QelContext* c = static_cast<QelContext*>(t);
      t = t->runNext;
      while (!c->mFrames.empty()) c->mFrames.pop_front();
      freeContext(c);
      --mLiveThreads;
    }
    bucket.head.runPrev = bucket.head.runNext = &bucket.head;
  }
  mBuckets.clear();
  while (mChunks) {
    PoolChunk* next = mChunks->next;
    delete mChunks;
    mChunks = next;
  }
}

bool QelTask::main(QEL_CO_PARAMS) {
  (void)coCtx;
  (void)coFrame;
  return false;
}

QelTask::QelContext* QelTask::allocContext() {
  QelContext* c;
  if (mFreeList) {
    c = mFreeList;
    mFreeList = static_cast<QelContext*>(c->runNext);
  } else {
    if (mCursor == mChunkEnd) {
      PoolChunk* chunk = new PoolChunk();
      chunk->next = mChunks;
      mChunks = chunk;
      mCursor = chunk->slots;
      mChunkEnd = chunk->slots + kChunkSlots;
    }
    c = mCursor++;
  }
  c->runPrev = c->runNext = nullptr;
  c->mWait = 0;
  c->mOwner = nullptr;
  return c;
}

void QelTask::freeContext(QelContext* c) {
  c->mFrames.clear();
  c->mOwner = nullptr;
  c->runPrev = nullptr;
  c->runNext = mFreeList;
  mFreeList = c;
}

void QelTask::startCoroutine(Coroutine coroutine, QelCoArgs* args, uint32_t key, bool runFirst) {
  if (!QEL_ASSERT(coroutine != nullptr, "startCoroutine needs a coroutine member of this task; nothing is started")) {
    QelCoArgs::SPtr unused(args);  // the record was handed over: release it
    return;
  }
  QelContext* c = allocContext();
  c->mOwner = this;
  ++mLiveThreads;
  c->pushStack(args, coroutine);
  Bucket& b = mBuckets.try_emplace(key).first->second;
  RunLink* before = runFirst ? b.head.runNext : &b.head;
  c->runNext = before;
  c->runPrev = before->runPrev;
  before->runPrev->runNext = c;
  before->runPrev = c;
}

void QelTask::stopCoroutines(uint32_t key) {
  Bucket& b = mBuckets.try_emplace(key).first->second;
  // Threads stay in the run list, so the walk survives unwind calls; the
  // successor is read after each thread's frames are gone.
  for (RunLink* t = b.head.runNext; t != &b.head; t = t->runNext) {
    QelContext* c = static_cast<QelContext*>(t);
    for (Stack& f : c->mFrames)
      if (f.args) f.args->markEnded();
    std::list<Stack> dying;
    dying.splice(dying.end(), c->mFrames);
    ++c->mStackSerial;
    while (!dying.empty()) dying.pop_front();
  }
}

void QelTask::setPriorityPaused(uint32_t key, bool paused) {
  if (paused) {
    mBuckets.try_emplace(key).first->second.paused = true;
    return;
  }
  auto it = mBuckets.find(key);
  if (it != mBuckets.end()) it->second.paused = false;
}

void QelTask::runThread(QelContext* c) {
  while (!c->mFrames.empty()) {
    Stack& top = c->mFrames.back();
    const uint32_t serial = c->mStackSerial;
    if (!(this->*top.coroutine)(c, &top)) return;
    if (c->mStackSerial == serial) {
      // Returning true promises a new top frame (a call or a return); without
      // one the same frame would be called again forever. Treat it as a yield.
      QEL_ASSERT(false,
                 "coroutine returned true without pushing or popping a frame: "
                 "end it with QEL_CO_RETURN, or wait with QEL_CO_WAIT/QEL_CO_YIELD");
      return;
    }
  }
}

bool QelTask::update() {
  if (mKill) {
    onFinished();
    return true;
  }
  // std::map iterators survive insertion, so a bucket created during the walk
  // at a higher key is reached in this same frame.
  for (auto it = mBuckets.begin(); it != mBuckets.end(); ++it) {
    Bucket& b = it->second;
    if (b.paused) continue;
    RunLink* t = b.head.runNext;
    while (t != &b.head) {
      QelContext* c = static_cast<QelContext*>(t);
      if (c->mWait != 0) {
        --c->mWait;
        t = t->runNext;
        continue;
      }
      runThread(c);
      t = c->runNext;  // read after the run: threads started last run this frame
      if (c->mFrames.empty()) {
        c->runPrev->runNext = c->runNext;
        c->runNext->runPrev = c->runPrev;
        freeContext(c);
        --mLiveThreads;
      }
    }
  }
  if (mLiveThreads == 0) {
    onFinished();
    return true;
  }
  return false;
}
