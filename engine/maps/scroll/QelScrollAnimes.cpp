#include "engine/maps/scroll/QelScrollAnimes.h"

#include <cstring>

using qelscb::rd16;
using qelscb::rd32;

namespace {

// The advance both tile animations share: frame count at 12 and loop frame
// at 14 of the node (bit 15 set: no loop), duration at 2 of a frame record.
// `apply` copies the UVs of the frame it is given. True at the end, when
// nothing is applied and the time stands.
template <class Apply>
bool advanceTiles(QelAnimeClock& clock, const uint8_t* node, const uint8_t* frames, uint32_t frameSize, float dt,
                  Apply apply) {
  const uint32_t count = rd16(node + 12), loop = rd16(node + 14);
  if (!clock.consume(count, (loop & 0x8000) == 0, loop,
                     [&](uint32_t f) { return rd16(frames + uint64_t{f} * frameSize + 2); }))
    return true;
  if (clock.takeChange()) apply(frames + uint64_t{static_cast<uint32_t>(clock.mFrame)} * frameSize);
  clock.mTime += dt;
  return false;
}

}  // namespace

// Sequence node: hash, left, right, first destination tile (8), tile count
// (10), frame count (12), loop frame (14, bit 15 set: no loop), frame
// records (16, from the tree). Frame record: first source tile, duration.
QelScroll::QelSequencePlayer::QelSequencePlayer(QelScroll* scroll, const uint8_t* node)
    : mScroll(scroll), mNode(node), mFrames(scroll->bytes() + scroll->layout().sequenceTree + rd32(node + 16)) {}

bool QelScroll::QelSequencePlayer::advance(float dt) {
  return advanceTiles(mClock, mNode, mFrames, mScroll->layout().seqFrameSize, dt, [&](const uint8_t* frame) {
    // The ranges may overlap.
    std::memmove(mScroll->uv(rd16(mNode + 8)), mScroll->uv(rd16(frame)), size_t{rd16(mNode + 10)} * 8);
  });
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
  return advanceTiles(mClock, mNode, mFrames, mScroll->layout().cellFrameSize, dt, [&](const uint8_t* frame) {
    const uint32_t value = rd16(frame), n = rd16(mCells);
    const uint8_t* array = mScroll->bytes() + mScroll->layout().cellFrameData + rd32(mCells + 4);
    for (uint32_t i = 0; i < n; ++i) {
      float* d = mScroll->uv(rd16(array + 2 * i));
      const float* src = mScroll->uv(rd16(array + 2 * (size_t{n} * (value + 1) + i)));
      d[0] = src[0];
      d[1] = src[1];
    }
  });
}
