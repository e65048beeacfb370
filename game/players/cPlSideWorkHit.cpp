/*
 * Gathers contact and terrain facts for a player. cInformation creates its damage and search
 * records on demand in a map by kind, and addHitData appends a snapshot for each reported contact.
 * cTerrainData turns positions into 16-pixel cells and caches their map codes: getCell renews a
 * cell's life, update wears it down. update also stores the player's own cell, which getCellAbove
 * relies on, so it has to run first. collectObjAdjustData works apart from both, on a list the
 * caller owns.
 */
#include "game/players/cPlSideWorkHit.h"

#include <cmath>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "engine/maps/hit/QelHitParams.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cHitWork.h"
#include "game/players/cPlSideDTI.h"

PLSIDE_DEFINE_DTI_NAMED(WorkHit::cDataBase, "cDataBase", &QelObject::sDTI, 0, new WorkHit::cDataBase)
PLSIDE_DEFINE_DTI_NAMED(WorkHit::cDamageData, "cDamageData", &WorkHit::cDataBase::sDTI, 0, new WorkHit::cDamageData)
PLSIDE_DEFINE_DTI_NAMED(WorkHit::cSearchData, "cSearchData", &WorkHit::cDataBase::sDTI, 0, new WorkHit::cSearchData)
PLSIDE_DEFINE_DTI_NAMED(WorkHit::cSearchData::cHitData, "cSearchData::cHitData", &QelObject::sDTI, 0,
                        new WorkHit::cSearchData::cHitData)
PLSIDE_DEFINE_DTI_NAMED(WorkHit::cTerrainData, "cTerrainData", &WorkHit::cDataBase::sDTI, 0, new WorkHit::cTerrainData)
PLSIDE_DEFINE_DTI_NAMED(WorkHit::cTerrainData::cScrollCellData, "cTerrainData::cScrollCellData", &QelObject::sDTI, 0,
                        new WorkHit::cTerrainData::cScrollCellData)
PLSIDE_DEFINE_DTI_NAMED(WorkHit::cTerrainData::cObjAdjustData, "cTerrainData::cObjAdjustData", &QelObject::sDTI, 0,
                        new WorkHit::cTerrainData::cObjAdjustData)
PLSIDE_DEFINE_DTI_NAMED(WorkHit::cInformation, "cInformation", &QelObject::sDTI, 0, new WorkHit::cInformation)

namespace WorkHit {

namespace {

// A cell index toward zero; out of the int range (or NaN) reads as -1, a
// cell that never exists.
int32_t cellIndex(float v) {
  // 40 scales to 2.5 and reads as cell 2, while -8 scales to -0.5 and reads as cell 0. The bounds
  // are the largest float below 2^31 and its negative, so the cast cannot overflow, and the
  // negated test catches NaN as well.
  const float scaled = v * cTerrainData::kCellScale;
  if (!(scaled > -2147483520.0f && scaled < 2147483520.0f)) return -1;
  return static_cast<int32_t>(scaled);
}

template <class T>
T* recordOf(std::map<int32_t, cDataBase::SPtr>& data, int32_t kind) {
  // operator[] adds an empty slot for a new kind. It is filled through T's type info, and later
  // calls return the same record while the slot holds it.
  cDataBase::SPtr& slot = data[kind];
  if (!slot) slot = cDataBase::castFrom(T::staticDTI()->create());
  return T::castFrom(slot.get());
}

}  // namespace

cTerrainData::cScrollCellData::SPtr cTerrainData::getCell(int32_t column, int32_t row) {
  const QelScroll* scroll = QelAdjustControl::stageScroll();
  if (scroll == nullptr || column < 0 || row < 0) return {};
  // Past the grid's right or top edge there is no cell either: the scroll
  // would answer its edge cells there.
  const auto& grid = scroll->terrain();
  if (static_cast<uint32_t>(column) >= grid.mColumns || static_cast<uint32_t>(row) >= grid.mRows) return {};
  // The range checks come before this lookup because it inserts a slot; update dereferences each
  // entry without a null test, so no empty one may stay behind. Column 3, row 2 has the key
  // 0x20003.
  cScrollCellData::SPtr& cell = mCells[cellKey(column, row)];
  if (!cell) {
    cell = new cScrollCellData;
    cell->mRow = row;
    // The code is read when the cell enters the cache, here at (48, 32) for column 3, row 2. Later
    // queries return the stored code without asking the scroll again.
    cell->mCode = scroll->getMapCode(QelVec3(16.0f * static_cast<float>(column), 16.0f * static_cast<float>(row), 0.0f));
  }
  cell->mLife = kCellLife;
  return cell;
}

cTerrainData::cScrollCellData::SPtr cTerrainData::getCellAt(float x, float y) {
  return getCell(cellIndex(x), cellIndex(y));
}

cTerrainData::cScrollCellData::SPtr cTerrainData::getCellAbove() { return getCell(mCellX, mCellY + 1); }

void cTerrainData::update(cWork* work) {
  if (work == nullptr) return;
  QelVec3 centre;
  work->getCenterPos(centre);
  mCellX = static_cast<int16_t>(cellIndex(centre.x));
  mCellY = static_cast<int16_t>(cellIndex(centre.y));
  // A non-finite step would leave every cell's life NaN, never to expire.
  float step = work->getDeltaTime();
  // A step of 0 just leaves the cache unaged for this frame.
  if (!std::isfinite(step)) step = 0.0f;
  for (auto it = mCells.begin(); it != mCells.end();) {
    it->second->mLife -= step;
    // erase returns the following iterator, so the loop advances by itself only when the cell
    // stays. With a step of 1, a cell goes on the 60th update after its last query.
    it = it->second->mLife <= 0.0f ? mCells.erase(it) : std::next(it);
  }
}

cInformation::cInformation() : mTerrain(new cTerrainData) {}

cDamageData* cInformation::getDamageData() { return recordOf<cDamageData>(mData, kDamage); }

cSearchData* cInformation::getSearchData() { return recordOf<cSearchData>(mData, kSearch); }

// Null means no damage record exists; asking through getDamageData instead would create one and
// lose that distinction.
cDamageData* cInformation::findDamageData() const {
  auto it = mData.find(kDamage);
  return it != mData.end() ? cDamageData::castFrom(it->second.get()) : nullptr;
}

void cInformation::addHitData(const QelHitContact& contact, cHitWork* opponent) {
  cSearchData* search = getSearchData();
  if (search == nullptr) return;
  cSearchData::cHitData::SPtr hit(new cSearchData::cHitData);
  hit->mWork = opponent;
  // The opponent's values are copied now, so they can be read after it has ended. Without an
  // opponent they stay 0, but the rectangle is still recorded. There is no check for duplicates:
  // two contacts with one opponent give two records.
  if (opponent != nullptr) {
    hit->mKind = static_cast<int32_t>(opponent->getType());
    hit->mGroup = static_cast<int32_t>(opponent->mWorkDef);
    opponent->getPosition(hit->mPos);
    hit->mTargetable = opponent->isTargetableEx() ? 1 : 0;
  }
  const QelHitContactSide& side = contact.mOther;
  hit->mRect[0] = side.mX;
  hit->mRect[1] = side.mY;
  hit->mRect[2] = side.mWidth;
  hit->mRect[3] = side.mHeight;
  search->mHits.push_back(hit);
}

bool collectObjAdjustData(const QelObjAdjust* own, std::list<cTerrainData::cObjAdjustData::SPtr>& list,
                          const QelVec3& point, uint32_t mask) {
  QelScrollContext* bodies = QelAdjustControl::scrollContext();
  if (bodies == nullptr) return false;
  QelObjAdjustRoot* root = bodies->solidRing();
  bool appended = false;
  // The root is the ring's sentinel and not a piece, so the walk starts after it and stops on
  // reaching it again; an empty ring appends nothing.
  for (QelObjAdjustLink* l = root->mNext; l != root; l = l->mNext) {
    auto* piece = static_cast<QelObjAdjust*>(l);
    // The cheap tests run before the overlap test. One shared bit is enough to skip a piece:
    // attributes 0x5 are left out by mask 0x4.
    if (piece == own || (piece->mAttributes & mask) != 0 || !piece->overlaps(point, {})) continue;
    bool known = false;
    // A piece already listed keeps its record untouched, life included. A second call with the
    // same list and point therefore returns false even though the piece still overlaps.
    for (const auto& record : list) known = known || (record && record->mPiece.get() == piece);
    if (known) continue;
    cTerrainData::cObjAdjustData::SPtr record(new cTerrainData::cObjAdjustData);
    record->mPiece = piece;
    record->mCode = piece->mAttributes;
    list.push_back(record);
    appended = true;
  }
  return appended;
}

}  // namespace WorkHit
