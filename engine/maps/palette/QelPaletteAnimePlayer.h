#pragma once
// A palette animation: steps through the palettes of one animation of a
// palette group. It writes nothing itself; its owner copies the current
// palette into a row of its palette texture whenever the changed flag is set.
//
// The block starts with the group tree (node 0 at its first byte); bytes 12
// to 19 of the block give the group and animation node sizes. Group node:
// hash, left, right (int32, -1 none), frame record size at 20, default row
// at 24, palette column at 32, colour count at 36, palettes at 40 and the
// group's animation tree at 48 (offsets from the block). Animation node:
// hash, left, right, frame count (u16) at 12, loop frame at 14 (0xFFFF none),
// frame records at 16. Frame record: palette number, duration (u16 each).
#include <cstdint>
#include <string>

#include "engine/maps/palette/QelAnimeClock.h"
#include "engine/platform/storage/QelSharedBuffer.h"

// Checks every group and animation of a block of `size` bytes (to the end of
// its data); false with the failed check.
bool qelCheckPaletteBlock(const uint8_t* block, uint64_t size, std::string& reason);

class QelPaletteAnimePlayer : public QelTSharedInstance<QelPaletteAnimePlayer> {
 public:
  using SPtr = QelTSharedPointer<QelPaletteAnimePlayer>;
  static constexpr uint16_t kNoLoop = 0xFFFF;
  // The smallest records that hold every field the player reads.
  static constexpr uint32_t kGroupNodeMin = 52;
  static constexpr uint32_t kAnimeNodeMin = 20;
  static constexpr uint32_t kFrameRecordMin = 4;

  // Finds the group and then the animation by hash; when either is missing,
  // or the animation's records do not lie in the data, the player has no
  // animation and ends at its first step. A start row below 256 replaces the
  // group's default row. `block` lies inside `data`, which the player keeps.
  QelPaletteAnimePlayer(QelSharedBuffer* data, const uint8_t* block, uint32_t groupHash, uint32_t animeHash,
                        uint16_t startRow);

  // True when the animation has ended (the ended flag).
  bool advance(float dt);

  bool hasAnime() const { return mAnime != nullptr; }
  bool changed() const { return mChanged != 0; }
  bool ended() const { return mEnded != 0; }
  // A fade or cycle is running: there is a player, it found its animation
  // and the animation has not ended. A player without animation ends at its
  // first step, so nothing waits on it.
  static bool isRunning(const QelPaletteAnimePlayer* player) {
    return player != nullptr && player->hasAnime() && !player->ended();
  }
  uint8_t row() const { return mRow; }
  uint32_t column() const;
  uint32_t colourCount() const;
  // The current frame's palette: colour count x 4 bytes; null without animation.
  const uint8_t* palette() const;
  int32_t frame() const { return mClock.mFrame; }

 private:
  const uint8_t* frameRecord(uint32_t frame) const;

  const uint8_t* mGroup = nullptr;
  QelSharedBuffer::SPtr mData;
  const uint8_t* mPalettes = nullptr;
  const uint8_t* mAnime = nullptr;
  const uint8_t* mFrames = nullptr;
  uint32_t mFrameSize = 4;
  QelAnimeClock mClock;
  uint8_t mRow = 0;
  uint8_t mChanged = 0;
  uint8_t mEnded = 0;
};
