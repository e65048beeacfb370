#pragma once
// The mini-map of one map, filed in the resource pool under the map's name so
// that the mini-map manager finds it by the map name's hash. Per screen cell
// it holds two words: the first packs the four side types in its four low
// nibbles, the reveal group in its third byte and the mark in its top byte;
// the second is the cell's value. Cells run left to right, top row first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/resource/QelRes.h"

// One icon on the mini-map, as the mini-map screens read it.
struct cMiniMapIcon {
  int16_t mX = 0, mY = 0;
  uint32_t mKind = 0, mValue = 0, mIndex = 0, mWord = 0;
};

class cResMiniMapData : public QelRes {
 public:
  using SPtr = QelTSharedPointer<cResMiniMapData>;

  explicit cResMiniMapData(const std::string& name) : QelRes(name) {}

  // The mini-map resource filed under that name hash, or null.
  static cResMiniMapData* find(uint32_t mapNameHash);

  // Cell n's first and second word; 0 past the end of the arrays.
  uint32_t cellWord(uint32_t n) const { return n < mCellWords.size() ? mCellWords[n] : 0; }
  uint32_t cellValue(uint32_t n) const { return n < mCellValues.size() ? mCellValues[n] : 0; }
  uint64_t cellCount() const { return uint64_t{mWidth} * mHeight; }

  uint32_t mWidth = 0, mHeight = 0;
  uint32_t mWord = 0;
  std::vector<uint32_t> mCellWords;
  std::vector<uint32_t> mCellValues;
  std::vector<cMiniMapIcon> mIcons;
};
