#pragma once
// Decodes a JSON document into a QelJSONValue tree on a thread of its own
// (normal priority).
// The caller polls isIdle() once per frame; once it is set again, result and
// success are final and may be read on the caller's thread.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/core/data/QelJSONValue.h"
#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelThread.h"
#include "engine/core/text/QelString.h"

class QelJSONDecoder : public QelTSharedInstanceAtomic<QelJSONDecoder> {
 public:
  using SPtr = QelTSharedPointer<QelJSONDecoder>;

  // Nesting deeper than this fails the decode: the descent is recursive, and a
  // hostile document must not run it off the stack.
  static constexpr int kMaxDepth = 256;

  QelJSONDecoder() = default;
  ~QelJSONDecoder() override;

  // Ignored unless idle. The worker holds the decoder until it has set idle.
  void startDecode(const QelString& text);
  bool isIdle() const { return mIdle.load(std::memory_order_acquire); }
  // Idle and, in frame-exact mode, seen so from the frame after the decode
  // ended: what a per-frame poller asks.
  bool isFinished() const { return isIdle() && qelQueuedWorkEndSeen(mEndEpoch.load()); }
  bool success() const { return mSuccess; }
  const QelJSONValue::SPtr& result() const { return mResult; }

  // The decode procedure on the calling thread; `text` must be terminated.
  // Returns the outcome; `root` receives the tree built, also on failure.
  static bool decode(const char* text, QelJSONValue::SPtr& root, bool yieldPerValue = false);

 private:
  // The worker's loop (the decode, once) and end callbacks.
  static bool decodeLoop(void* user);
  static void decodeEnd(void* user);

  QelThread::SPtr mThread;
  // The worker's hold on the decoder, from the start to its end callback.
  SPtr mWorkerHold;
  QelString mText;
  QelJSONValue::SPtr mResult;
  bool mSuccess = true;
  std::atomic<bool> mIdle{true};
  std::atomic<uint64_t> mEndEpoch{0};
};
