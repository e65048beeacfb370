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
