#pragma once
// The rooms of the stage map: connected runs of screen cells (416 by 240)
// that carry the same screen-cell code, numbered 1 upward over a 64 by 64
// grid. Actors leave once the camera has moved to another room.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

class QelScroll;

class cMapRoomMgr : public QelObject {
  QEL_DECLARE_DTI(cMapRoomMgr)
 public:
  using SPtr = QelTSharedPointer<cMapRoomMgr>;
  static constexpr int32_t kGridSize = 64;
  static constexpr uint8_t kNoRoom = 255;
  static constexpr float kCellWidth = 416.0f;
  static constexpr float kCellHeight = 240.0f;

  // Numbers the rooms of the running scene's stage scroll; without one the
  // grid stays empty.
  void buildRooms();
  // The same over a given scroll (null: an empty grid).
  void buildRooms(const QelScroll* scroll);
  void setPosition(const QelVec3& position) { mPosition = position; }
  void getPosition(QelVec3& out) const { out = mPosition; }
  // Moves the current room to the one under the stored position.
  uint8_t updateRoom(uint32_t areaCode);
  // The room under a position in that area; 255 off the grid.
  uint8_t getRoomId(const QelVec3& position, uint32_t areaCode) const;
  uint8_t room(int32_t column, int32_t row) const { return mRooms[row][column]; }

  QelVec3 mPosition;
  uint8_t mPrevRoom = 0;
  uint8_t mCurRoom = 0;

 private:
  void flood(const QelScroll* scroll, int32_t column, int32_t row, uint32_t code, uint8_t id, bool allow14);

  // [row][column], row 0 at y = 0; 0 not yet assigned, 255 no room.
  uint8_t mRooms[kGridSize][kGridSize] = {};
};
