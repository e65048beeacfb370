#include "engine/maps/scroll/QelScrollAnimes.h"

#include <cstring>

using qelscb::rd16;
using qelscb::rd32;

// Sequence node: hash, left, right, first destination tile (8), tile count
// (10), frame count (12), loop frame (14, bit 15 set: no loop), frame
// records (16, from the tree). Frame record: first source tile, duration.
QelScroll::QelSequencePlayer::QelSequencePlayer(QelScroll* scroll, const uint8_t* node)
    : mScroll(scroll), mNode(node), mFrames(scroll->bytes() + scroll->layout().sequenceTree + rd32(node + 16)) {}

bool QelScroll::QelSequencePlayer::advance(float dt) {
  const uint32_t frames = rd16(mNode + 12), loop = rd16(mNode + 14), size = mScroll->layout().seqFrameSize;
  if (!mClock.consume(frames, (loop & 0x8000) == 0, loop,
                      [&](uint32_t f) { return rd16(mFrames + uint64_t{f} * size + 2); }))
    return true;
  if (mClock.takeChange()) {
    const uint32_t src = rd16(mFrames + uint64_t{static_cast<uint32_t>(mClock.mFrame)} * size);
    // The ranges may overlap.
    std::memmove(mScroll->uv(rd16(mNode + 8)), mScroll->uv(src), size_t{rd16(mNode + 10)} * 8);
  }
  mClock.mTime += dt;
  return false;
}

// Cell-animation node: hash, left, right, frame-table number (8), frame
// count (12), loop frame (14), cell list (16, from the tree). Frame record:
// frame value, duration. Cell list: cell count n, then at 4 the offset (from
// the frame data) of n destinations followed by n sources per frame value.
QelScroll::QelCAnimePlayer::QelCAnimePlayer(QelScroll* scroll, const uint8_t* node)
    : mScroll(scroll),
      mNode(node),
      mFrames(scroll->bytes() + scroll->layout().cellFrameData + size_t{rd16(node + 8)} * scroll->layout().cellFrameTableSize),
      mCells(scroll->bytes() + scroll->layout().cellTree + rd32(node + 16)) {}

bool QelScroll::QelCAnimePlayer::advance(float dt) {
  const uint32_t frames = rd16(mNode + 12), loop = rd16(mNode + 14), size = mScroll->layout().cellFrameSize;
  if (!mClock.consume(frames, (loop & 0x8000) == 0, loop,
                      [&](uint32_t f) { return rd16(mFrames + uint64_t{f} * size + 2); }))
    return true;
  if (mClock.takeChange()) {
    const uint32_t value = rd16(mFrames + uint64_t{static_cast<uint32_t>(mClock.mFrame)} * size);
    const uint32_t n = rd16(mCells);
    const uint8_t* array = mScroll->bytes() + mScroll->layout().cellFrameData + rd32(mCells + 4);
    for (uint32_t i = 0; i < n; ++i) {
      const uint16_t dst = rd16(array + 2 * i), src = rd16(array + 2 * (size_t{n} * (value + 1) + i));
      float* d = mScroll->uv(dst);
      const float* s = mScroll->uv(src);
      d[0] = s[0];
      d[1] = s[1];
    }
  }
  mClock.mTime += dt;
  return false;
}
