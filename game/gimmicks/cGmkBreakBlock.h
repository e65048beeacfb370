#pragma once
// The breakable blocks of a stage: block codes drawn into scroll layer 0.
// One work for the whole map puts an invisible hit sprite over every block
// anchor near the camera, accepts the attacks that can break that block
// (some blocks only from one side) and on a break writes the block's empty
// code into all its cells, plays the break sound and spawns a break effect.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkHitCell.h"
#include "game/gimmicks/cGmkWork.h"

// One block's hit sprite.
class cBlockData : public QelObject {
  QEL_DECLARE_DTI(cBlockData)
 public:
  using SPtr = QelTSharedPointer<cBlockData>;
  cObjSeq mSeq;
  uint16_t mEmptyCode = 0;
  uint16_t mCode = 0;
  int32_t mColumn = 0, mRow = 0;
};

class cGmkBreakBlock : public cGmkWork {
  QEL_DECLARE_DTI(cGmkBreakBlock)
 public:
  using SPtr = QelTSharedPointer<cGmkBreakBlock>;
  static constexpr uint32_t kWorkDef = 1;
  static constexpr uint32_t kPendingHits = 0x1;
  static constexpr int32_t kTypeCount = 11;
  static constexpr uint32_t kBreakSound = 0xABEB92F;
  static constexpr int32_t kSpriteLayer = 18;
  // Breaker bits: 1 breaks one-cell blocks, 2 every block.
  static constexpr uint32_t kWeakBreaker = 1, kStrongBreaker = 2;

  using Attacker = cGmkCellAttacker;
  struct HitCell {
    int32_t column = 0, row = 0;
    uint32_t bits = 0;
    float angle = 0.0f;
  };

  cGmkBreakBlock() : cGmkBreakBlock(0, 0, 0, 0) {}
  cGmkBreakBlock(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkBreakBlock() override;

  static cGmkBreakBlock* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // The map's one gimmick: made on scene layer 2 when the link is empty.
  static cGmkBreakBlock* ensure(QelTWeakPointer<QelObject>& link);
  static uint32_t keyOf(int32_t column, int32_t row) { return gmkCellKey(column, row); }

  // The block type of a code, -1 for none.
  static int32_t blockTypeOfCode(uint16_t code);
  static void blockSize(int32_t type, int32_t& columns, int32_t& rows);
  static QelVec3 blockCentre(int32_t type, int32_t column, int32_t row);
  // The area index of the current area code (0 without a game manager) and
  // its package ("Set99_01.osb" for an index outside the table).
  static int32_t areaIndex();
  static const char* areaPackage();
  static bool breaks(int32_t type, uint32_t bits, float angle);
  bool isBreakAnchor(int32_t column, int32_t row) const;
  uint16_t emptyCodeAt(int32_t column, int32_t row) const;

  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  void resolveHitContacts(Groups& groups) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;

  void scanAll();
  void updateScan();
  void applyHits();

  int32_t mWindowRows = 16, mWindowColumns = 26, mWindowMargin = 2;
  float mLastCameraX = 0.0f, mLastCameraY = 0.0f;
  std::map<uint32_t, cBlockData::SPtr> mBlocks;
  std::vector<Attacker> mAttackers;
  std::map<uint32_t, HitCell> mHitCells;
  std::set<uint32_t> mBreakable;
  uint32_t mFlags = 0;

 private:
  void scanCell(int32_t column, int32_t row);
  void spawnBreakEffect(const cBlockData& block, int32_t type);
  // The block under a contact point: its anchor cell and type; false when
  // the point is over no block.
  bool anchorOf(const QelHitContact& contact, int32_t& column, int32_t& row, int32_t& type) const;
  float angleOf(const QelHitContact& contact, cHitWork* attacker) const;
};
