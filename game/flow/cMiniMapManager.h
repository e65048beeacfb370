#pragma once
// The mini-map of the current area: one record per screen cell (416 by 240)
// with its four side types, value, mark and reveal group, a visited flag
// mirrored into the area's visited bits, the map's icons and the rules that
// decide which icons show.
//
// Cells are numbered column + row x width with row 0 at the top of the map.
// The area record holds 1024 visited bits; cells numbered 1024 and above are
// visited in the grid only and never touch the bits (they would run into the
// next record).
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "game/scenes/cResMiniMapData.h"

// What the icon rules read of the game in progress.
class cMiniMapIconQuery {
 public:
  virtual ~cMiniMapIconQuery() = default;
  // Character x 3 + form.
  virtual int32_t playerKind() const = 0;
  virtual bool isGameFlag(int32_t flag) const = 0;
};

struct cMiniMapCell {
  uint8_t mSide[4] = {};
  uint32_t mValue = 0;
  uint8_t mVisited = 0;
  uint8_t mMark = 0;
  uint8_t mGroup = 0;  // reveal group, 0 = none
};

// The cell cells buffer; counted so that a reader elsewhere keeps the one it took.
struct cMiniMapCells : QelTSharedInstanceAtomic<cMiniMapCells> {
  std::vector<cMiniMapCell> mCells;
};

class cMiniMapManager : public QelObject {
  QEL_DECLARE_DTI(cMiniMapManager)
 public:
  using SPtr = QelTSharedPointer<cMiniMapManager>;
  static constexpr uint32_t kVisitedBits = 1024;

  struct RoomCell {
    uint32_t mValue = 0;
    uint8_t mSide[4] = {};
    uint8_t mMark = 0;
  };

  cMiniMapManager() = default;
  ~cMiniMapManager() override;

  // Builds the cells of the named map; `visited` is the area's 32 words of
  // visited bits (may be null). Without a resource of that name the grid
  // stays empty. False when none was found.
  bool setMap(uint32_t mapNameHash, uint32_t* visited);
  // The cell's value, sides (type 3 reads 1 until visited) and mark; an
  // empty record outside the grid.
  RoomCell getRoomCell(int32_t column, int32_t row) const;
  // Marks the cell under the position visited, revealing its group nearby.
  void visit(const QelVec3& position);
  uint32_t posToRoomIndex(const QelVec3& position) const;
  void posToCell(const QelVec3& position, int32_t& column, int32_t& row) const;
  // The largest mark of that map's cells (0 for none or an empty map).
  static uint32_t getMaxGroup(uint32_t mapNameHash);
  // Whether an icon of that kind shows; `game` null means no game in
  // progress.
  static bool checkIconCondition(const cMiniMapIconQuery* game, uint32_t kind, uint32_t value, uint32_t index);

  uint32_t gridWidth() const { return mWidth; }
  uint32_t gridHeight() const { return mHeight; }
  uint32_t word() const { return mWord; }
  const std::vector<cMiniMapIcon>& icons() const { return mIcons; }
  const cMiniMapCell* cell(int32_t column, int32_t row) const;
  // The current buffer, held.
  QelTSharedPointer<cMiniMapCells> cells() const;

 private:
  cMiniMapCell* cellAt(int32_t column, int32_t row) const;
  void markVisited(int32_t column, int32_t row);

  QelTWeakPointer<QelObject> mShared;
  uint32_t mWord = 0;
  uint32_t* mVisited = nullptr;
  std::vector<cMiniMapIcon> mIcons;
  uint32_t mWidth = 0, mHeight = 0;
  QelTSharedPointer<cMiniMapCells> mCells;
};
