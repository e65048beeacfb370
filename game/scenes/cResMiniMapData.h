#pragma once
// The mini-map of one map, filed in the resource pool under the map's name so
// that the mini-map manager finds it by the map name's hash. It keeps the
// bytes of its ".mapb" file (layout in game/scenes/record/MiniMapLayout.h)
// and the fields read from them. Per screen cell it holds two words: the
// first packs the four side types in its four low nibbles, the reveal group
// in its third byte and the mark in its top byte; the second is the cell's
// value. Cells run left to right, top row first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/resource/QelRes.h"
#include "engine/platform/storage/QelSharedBuffer.h"

// One icon on the mini-map, as the mini-map screens read it.
struct cMiniMapIcon {
  int16_t mX = 0, mY = 0;
  uint32_t mKind = 0, mValue = 0, mIndex = 0, mWord = 0;
};

class cResMiniMapData : public QelRes {
 public:
  using SPtr = QelTSharedPointer<cResMiniMapData>;

  explicit cResMiniMapData(const std::string& name) : QelRes(name) {}
  ~cResMiniMapData() override;

  // The mini-map resource filed under that name hash, or null.
  static cResMiniMapData* find(uint32_t mapNameHash);

  // Takes a reference to the buffer, keeps its bytes and reads the map from
  // them. A file the layout refuses leaves the map empty (no cells, no
  // icons), logs one line and returns false with the reason kept.
  bool setData(const QelSharedBuffer::SPtr& buffer);
  // Checks the bytes against the layout and fills the fields; on refusal
  // the fields are left empty and the reason says why.
  bool parse(const uint8_t* bytes, uint64_t size, std::string& reason);
  const std::string& refusal() const { return mRefusal; }

  // Cell n's first and second word; 0 past the end of the arrays.
  uint32_t cellWord(uint32_t n) const { return n < mCellWords.size() ? mCellWords[n] : 0; }
  uint32_t cellValue(uint32_t n) const { return n < mCellValues.size() ? mCellValues[n] : 0; }
  uint64_t cellCount() const { return uint64_t{mWidth} * mHeight; }

  // The file's bytes inside the buffer that owns them.
  const uint8_t* mData = nullptr;
  uint32_t mSize = 0;
  QelSharedBuffer::SPtr mBuffer;

  uint32_t mWidth = 0, mHeight = 0;
  uint32_t mWord = 0;
  std::vector<uint32_t> mCellWords;
  std::vector<uint32_t> mCellValues;
  std::vector<cMiniMapIcon> mIcons;

 private:
  void clearMap();
  std::string mRefusal;
};
