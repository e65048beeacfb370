#include "game/flow/cMapRoomMgr.h"

#include <cstring>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"

QEL_DEFINE_DTI(cMapRoomMgr, QelObject)

namespace {
// A cell coded 14 joins the room above it; 15 is no room at all.
constexpr uint32_t kJoinsFromAbove = 14;
constexpr uint32_t kNoArea = 15;
// The area whose cell at column 14, row 5 belongs to the room below it.
constexpr uint32_t kSplitArea = 0x2000004u;

uint32_t screenCell(const QelScroll* scroll, int32_t column, int32_t row) {
  if (scroll->layerCount() == 0) return 0;
  return scroll->getScreenCell(QelVec3(cMapRoomMgr::kCellWidth * float(column), cMapRoomMgr::kCellHeight * float(row), 0));
}
}  // namespace

void cMapRoomMgr::buildRooms() {
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  buildRooms(scrolls ? scrolls->stageScroll() : nullptr);
}

void cMapRoomMgr::buildRooms(const QelScroll* scroll) {
  std::memset(mRooms, 0, sizeof(mRooms));
  if (!scroll) return;
  uint32_t next = 1;
  for (int32_t row = 0; row < kGridSize; ++row)
    for (int32_t column = 0; column < kGridSize; ++column) {
      if (mRooms[row][column] != 0) continue;
      const uint32_t c = screenCell(scroll, column, row);
      if (c == kJoinsFromAbove || c == kNoArea) {
        mRooms[row][column] = kNoRoom;
        continue;
      }
      // Past 254 rooms the numbers would reach 0, "not yet assigned", and
      // the fill would never end: later rooms are no room instead.
      flood(scroll, column, row, c, next < kNoRoom ? uint8_t(next) : kNoRoom, false);
      ++next;
    }
}

void cMapRoomMgr::flood(const QelScroll* scroll, int32_t column, int32_t row, uint32_t code, uint8_t id,
                        bool allow14) {
  if (column < 0) return;
  while (row >= 0 && column < kGridSize && row < kGridSize && mRooms[row][column] == 0) {
    const uint32_t s = screenCell(scroll, column, row);
    if (s == kJoinsFromAbove ? !allow14 : s != code) return;
    mRooms[row][column] = id;
    flood(scroll, column - 1, row, code, id, false);
    flood(scroll, column + 1, row, code, id, false);
    flood(scroll, column, row - 1, code, id, true);
    ++row;
    allow14 = false;
  }
}

uint8_t cMapRoomMgr::getRoomId(const QelVec3& position, uint32_t areaCode) const {
  const float x = position.x / kCellWidth, y = position.y / kCellHeight;
  // A range test on the floats: a negative or NaN coordinate has no cell.
  if (!(x >= 0.0f && x < float(kGridSize) && y >= 0.0f && y < float(kGridSize))) return kNoRoom;
  const int32_t column = static_cast<int32_t>(x);
  int32_t row = static_cast<int32_t>(y);
  if (areaCode == kSplitArea && column == 14 && row == 5) row = 4;
  return mRooms[row][column];
}

uint8_t cMapRoomMgr::updateRoom(uint32_t areaCode) {
  mPrevRoom = mCurRoom;
  mCurRoom = getRoomId(mPosition, areaCode);
  return mCurRoom;
}
