#pragma once
// Frame-exact mode and the count of work queued on other threads (storage
// requests, worker jobs, decodes). In frame-exact mode the frame waits here
// until everything queued before it has finished, so what a frame sees does
// not depend on how fast the machine is or how loaded it is.
#include <cstdint>

bool qelFrameExact();
void qelSetFrameExact(bool frameExact);

// One unit of queued work begins or ends; callable from any thread.
void qelQueuedWorkBegin();
void qelQueuedWorkEnd();
uint32_t qelQueuedWorkCount();
// Blocks until no queued work is left.
void qelWaitQueuedWork();

// The frame-exact epoch, which the frame loop moves on once the queued work
// is done, before the frame runs. Work that ends during the frame it was
// queued in would otherwise be seen in that frame or the next depending on
// how fast the other thread was; in frame-exact mode it is seen from the
// next frame on, always. Work records the epoch it ended in, and asks
// whether that end may be seen yet (always in normal play).
uint64_t qelQueuedWorkEpoch();
void qelQueuedWorkNextEpoch();
bool qelQueuedWorkEndSeen(uint64_t endEpoch);
