/*
 * Turns the bytes of a stage map into cell and icon arrays, or into an empty map with a reason.
 * setData keeps the buffer and passes its bytes to parse, which checks the header, then the exact
 * size, then reads the records. Results are gathered in local vectors and moved into the fields at
 * the very end, so no half-read map is ever visible after a refusal.
 */
#include "game/scenes/cResMiniMapData.h"

#include <cstdio>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/object/QelSharedInstance.h"
#include "game/scenes/record/MiniMapLayout.h"

cResMiniMapData::~cResMiniMapData() {
  // The shared reference is dropped under the same lock that setData takes to replace it.
  QelSharedLockScope lock;
  mBuffer.reset();
}

cResMiniMapData* cResMiniMapData::find(uint32_t mapNameHash) {
  QelSResPool* pool = QelSResPool::getInstance();
  // The pool holds other resources too; one of another type under this hash gives null.
  return pool ? dynamic_cast<cResMiniMapData*>(pool->findHash(mapNameHash)) : nullptr;
}

void cResMiniMapData::clearMap() {
  mWidth = mHeight = mWord = 0;
  mCellWords.clear();
  mCellValues.clear();
  mIcons.clear();
}

bool cResMiniMapData::setData(const QelSharedBuffer::SPtr& buffer) {
  {
    QelSharedLockScope lock;
    mBuffer = buffer;
  }
  // mData points into the buffer and is valid only while mBuffer holds it. A null buffer gives
  // size 0, which parse refuses at the header.
  mData = buffer ? buffer->data() : nullptr;
  mSize = buffer && buffer->size() > 0 ? static_cast<uint32_t>(buffer->size()) : 0;
  if (parse(mData, mSize, mRefusal)) return true;
  std::fprintf(stderr, "Stage map %s refused: %s; its mini-map stays empty\n", name().c_str(), mRefusal.c_str());
  return false;
}

bool cResMiniMapData::parse(const uint8_t* bytes, uint64_t size, std::string& reason) {
  using namespace MiniMapLayout;
  clearMap();
  reason.clear();
  QelByteReader r(bytes, bytes ? size : 0);
  const uint32_t magic = r.u32(kOffMagic, "magic");
  const uint32_t stated = r.u32(kOffSize, "file size");
  const uint32_t width = r.u32(kOffWidth, "grid width");
  const uint32_t height = r.u32(kOffHeight, "grid height");
  const uint32_t word = r.u32(kOffWord, "map word");
  const uint32_t icons = r.u32(kOffIconCount, "icon count");
  // The reads above are checked together here, before any of their values is used.
  if (!r.ok()) {
    reason = r.failure().describe();
    return false;
  }
  if (magic != kMagic) {
    reason = "not a stage map (bad magic)";
    return false;
  }
  // The limits on sides and icons come before the size sum and the vectors, so a damaged header
  // cannot ask for huge arrays.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    reason = "grid of " + std::to_string(width) + " by " + std::to_string(height) + " screens";
    return false;
  }
  if (icons > kMaxIcons) {
    reason = "icon count " + std::to_string(icons);
    return false;
  }
  const uint64_t expected = fileSize(width, height, icons);
  // Both the stated and the real size must match exactly; extra bytes at the end are refused like
  // missing ones.
  if (stated != expected || size != expected) {
    reason = "size " + std::to_string(size) + " (stated " + std::to_string(stated) + "), the layout needs " +
             std::to_string(expected);
    return false;
  }
  const uint32_t cells = width * height;
  std::vector<uint32_t> words(cells), values(cells);
  for (uint32_t n = 0; n < cells; ++n) {
    const uint64_t at = kHeadSize + uint64_t{kCellSize} * n;
    words[n] = r.u32(at, "cell word");
    values[n] = r.u32(at + 4, "cell value");
  }
  std::vector<cMiniMapIcon> list(icons);
  // Icons follow the last cell: a 3 by 2 grid has six cell records before them.
  const uint64_t iconBase = kHeadSize + uint64_t{kCellSize} * cells;
  for (uint32_t i = 0; i < icons; ++i) {
    const uint64_t at = iconBase + uint64_t{kIconSize} * i;
    cMiniMapIcon& icon = list[i];
    // Coordinates are signed: 0xfff0 is read as -16.
    icon.mX = static_cast<int16_t>(r.u16(at, "icon x"));
    icon.mY = static_cast<int16_t>(r.u16(at + 2, "icon y"));
    icon.mKind = r.u32(at + 4, "icon kind");
    icon.mValue = r.u32(at + 8, "icon value");
    icon.mIndex = r.u32(at + 12, "icon index");
    icon.mWord = r.u32(at + 16, "icon word");
  }
  if (!r.ok()) {
    reason = r.failure().describe();
    return false;
  }
  mWidth = width;
  mHeight = height;
  mWord = word;
  mCellWords = std::move(words);
  mCellValues = std::move(values);
  mIcons = std::move(list);
  return true;
}
