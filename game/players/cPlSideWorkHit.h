#pragma once
// What a side-view framework player learned this frame from the hit engine
// (the damage taken, the opponents touched) and a short-lived cache of the
// terrain cells around it. The damage and contact records live one frame;
// a terrain cell lives 60 frames after its last query.
#include <cstdint>
#include <list>
#include <map>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

struct QelHitContact;
class QelObjAdjust;
class cHitWork;
class cWork;

namespace WorkHit {

class cDataBase : public QelObject {
  QEL_DECLARE_DTI(cDataBase)
 public:
  using SPtr = QelTSharedPointer<cDataBase>;
};

class cDamageData : public cDataBase {
  QEL_DECLARE_DTI(cDamageData)
 public:
  using SPtr = QelTSharedPointer<cDamageData>;
  static constexpr uint32_t kFlagLaunch = 0x1;
  uint32_t mFlags = 0;
  // The knock-back direction: -1 away from an attacker on the right.
  float mDirection = 0.0f;
  int16_t mDamage = 0;
  // Set when the hit was filtered and did no damage.
  uint8_t mNoReaction = 0;
};

class cSearchData : public cDataBase {
  QEL_DECLARE_DTI(cSearchData)
 public:
  using SPtr = QelTSharedPointer<cSearchData>;
  class cHitData;
  std::list<QelTSharedPointer<cHitData>> mHits;
};

// One opponent touched this frame.
class cSearchData::cHitData : public QelObject {
  QEL_DECLARE_DTI(cHitData)
 public:
  using SPtr = QelTSharedPointer<cHitData>;
  // Not counted: the opponent may end before the record is read.
  QelTWeakPointer<cHitWork> mWork;
  int32_t mKind = 0;
  int32_t mGroup = 0;
  QelVec3 mPos;
  // The contact rectangle: centre x, y, width, height.
  float mRect[4] = {};
  uint8_t mTargetable = 0;
};

class cTerrainData : public cDataBase {
  QEL_DECLARE_DTI(cTerrainData)
 public:
  using SPtr = QelTSharedPointer<cTerrainData>;
  class cScrollCellData;
  class cObjAdjustData;
  // Frames a cell stays cached after its last query.
  static constexpr float kCellLife = 60.0f;
  static constexpr float kCellScale = 0.0625f;

  static uint32_t cellKey(int32_t column, int32_t row) {
    return static_cast<uint32_t>(row) << 16 | (static_cast<uint32_t>(column) & 0xffffu);
  }
  // The cell record (a new reference), or null for a column or row outside
  // the map's grid or without a stage scroll.
  QelTSharedPointer<cScrollCellData> getCell(int32_t column, int32_t row);
  QelTSharedPointer<cScrollCellData> getCellAt(float x, float y);
  // One row above the player's cell (y grows upward).
  QelTSharedPointer<cScrollCellData> getCellAbove();
  // The player's cell from its centre; ages the cache by its frame step.
  void update(cWork* work);

  int16_t mCellX = 0;
  int16_t mCellY = 0;
  std::map<uint32_t, QelTSharedPointer<cScrollCellData>> mCells;
};

class cTerrainData::cScrollCellData : public QelObject {
  QEL_DECLARE_DTI(cScrollCellData)
 public:
  using SPtr = QelTSharedPointer<cScrollCellData>;
  float mLife = 0.0f;
  int32_t mRow = 0;
  uint32_t mCode = 0;
};

class cTerrainData::cObjAdjustData : public QelObject {
  QEL_DECLARE_DTI(cObjAdjustData)
 public:
  using SPtr = QelTSharedPointer<cObjAdjustData>;
  float mLife = kCellLife;
  QelTWeakPointer<QelObjAdjust> mPiece;
  uint32_t mCode = 0;
};

class cInformation : public QelObject {
  QEL_DECLARE_DTI(cInformation)
 public:
  using SPtr = QelTSharedPointer<cInformation>;
  enum Kind : int32_t { kDamage = 0, kSearch = 1 };

  cInformation();
  // The record of the kind, created when there is none.
  cDamageData* getDamageData();
  cSearchData* getSearchData();
  // Kind 0 without creating it.
  cDamageData* findDamageData() const;
  void addHitData(const QelHitContact& contact, cHitWork* opponent);

  std::map<int32_t, cDataBase::SPtr> mData;
  cTerrainData::SPtr mTerrain;
};

// Appends a record for each object-adjust piece containing the point (not
// `own`, none sharing a bit with `mask`) that no record of the list names
// yet; true when any was appended.
bool collectObjAdjustData(const QelObjAdjust* own, std::list<cTerrainData::cObjAdjustData::SPtr>& list,
                          const QelVec3& point, uint32_t mask);

}  // namespace WorkHit
