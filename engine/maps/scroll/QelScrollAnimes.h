#pragma once
// The stage scroll's tile animations. A sequence copies, frame by frame, the
// UVs of a run of tile indices over another run; a cell animation copies the
// UVs of a list of source tiles over a list of destination tiles. Both write
// the scroll's own UV table, which every layer reads.
#include <cstdint>

#include "engine/maps/palette/QelAnimeClock.h"
#include "engine/maps/scroll/QelScroll.h"

class QelScroll::QelSequencePlayer : public QelTSharedInstance<QelScroll::QelSequencePlayer> {
 public:
  using SPtr = QelTSharedPointer<QelSequencePlayer>;
  QelSequencePlayer(QelScroll* scroll, const uint8_t* node);
  // True when the sequence has ended; the scroll then drops it.
  bool advance(float dt);
  void restart() { mClock.restart(); }
  int32_t frame() const { return mClock.mFrame; }
  float time() const { return mClock.mTime; }

 private:
  QelScroll* mScroll;
  const uint8_t* mNode;
  const uint8_t* mFrames;
  QelAnimeClock mClock;
};

class QelScroll::QelCAnimePlayer : public QelTSharedInstance<QelScroll::QelCAnimePlayer> {
 public:
  using SPtr = QelTSharedPointer<QelCAnimePlayer>;
  QelCAnimePlayer(QelScroll* scroll, const uint8_t* node);
  bool advance(float dt);
  void restart() { mClock.restart(); }
  int32_t frame() const { return mClock.mFrame; }

 private:
  QelScroll* mScroll;
  const uint8_t* mNode;
  const uint8_t* mFrames;
  const uint8_t* mCells;  // the cell list record
  QelAnimeClock mClock;
};
