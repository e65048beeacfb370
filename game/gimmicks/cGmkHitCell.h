#pragma once
// Map-cell hit gimmicks: cells of the stage map whose code belongs to one
// of the gimmick's cell patterns are covered by invisible hit sprites near
// the camera; a suitable attack on one rewrites the codes of its pattern's
// cells in scroll layer 0 and plays the pattern's sound. One work covers the
// whole map. The variants give the patterns, the accepted attacks and what
// a hit does.
#include <cstdint>
#include <map>
#include <vector>

#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelScroll;

// The stage scroll of the current scene context, or null.
QelScroll* gmkStageScroll();
// A contact side's centre in map pixels (the hit engine measures in the
// layers' space, which is the map's).
QelVec3 gmkContactPoint(const QelHitContactSide& side);
// floor(v / 16): the cell of a pixel coordinate.
int32_t gmkCellOf(float v);
// A cell's key in a map gimmick's tables: row * 65536 + column.
inline uint32_t gmkCellKey(int32_t column, int32_t row) {
  return static_cast<uint32_t>(row) * 65536u + static_cast<uint32_t>(column);
}
// Whether a cell lies within twice the half-view around the camera, where a
// map gimmick keeps the hit sprite over it.
bool gmkCellNearCamera(int32_t column, int32_t row, const QelVec3& camera);

// An attacker whose hit on a map gimmick waits for its contacts, with the
// attack bits of its rectangle.
struct cGmkCellAttacker {
  QelTWeakPointer<QelWorkBase> work;
  uint32_t bits = 0;
};
// Takes the entry of `work` out of `attackers` with its bits; false when it
// has none.
bool gmkTakeAttacker(std::vector<cGmkCellAttacker>& attackers, const QelWorkBase* work, uint32_t& bits);

// A cell pattern: width x height pairs {match code, replacement code}, row
// by row, and the sound a hit on it plays.
class cChkCellBase : public QelObject {
  QEL_DECLARE_DTI(cChkCellBase)
 public:
  using SPtr = QelTSharedPointer<cChkCellBase>;
  static constexpr uint32_t kNoSound = 255;
  struct Pair {
    uint16_t match = 0, replace = 0;
  };
  int32_t mWidth = 0, mHeight = 0;
  std::vector<Pair> mCodes;
  uint32_t mSound = kNoSound;
  uint32_t mSoundGroup = 0x8001;

  const Pair& at(int32_t row, int32_t column) const { return mCodes[size_t(row) * size_t(mWidth) + size_t(column)]; }
  bool contains(uint16_t code) const;
};

// One hit sprite over a cell (or a pattern's block of cells).
class cCellHitSeq : public QelObject {
  QEL_DECLARE_DTI(cCellHitSeq)
 public:
  using SPtr = QelTSharedPointer<cCellHitSeq>;
  cObjSeq mSeq;
  uint16_t mCode = 0;
  int32_t mColumn = 0, mRow = 0;
};

class cGmkHitCell : public cGmkWork {
  QEL_DECLARE_DTI(cGmkHitCell)
 public:
  using SPtr = QelTSharedPointer<cGmkHitCell>;
  static constexpr uint32_t kWorkDef = 23;
  static constexpr uint32_t kPendingHits = 0x1;
  static constexpr const char* kPackage = "Set99_01.osb";
  static constexpr int32_t kSpriteLayer = 18;

  using Attacker = cGmkCellAttacker;
  struct HitCell {
    int32_t column = 0, row = 0;
    uint32_t attack = 0;
    int32_t unused = 0;
  };

  cGmkHitCell() : cGmkHitCell(0, 0, 0, 0) {}
  cGmkHitCell(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkHitCell() override;

  static cGmkHitCell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static uint32_t keyOf(int32_t column, int32_t row) { return gmkCellKey(column, row); }

  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  void resolveHitContacts(Groups& groups) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;

  virtual void scanAll();
  virtual void applyHits();
  virtual void updateScan();
  virtual void scanNew();
  virtual int32_t findPattern(uint16_t code) const;
  virtual bool isCandidate(int32_t column, int32_t row);
  virtual bool applyPattern(cChkCellBase* pattern, int32_t index, int32_t column, int32_t row);
  virtual void clearHits();
  virtual void buildPatterns() {}
  virtual void onAttackHit(const QelHitContact& contact) { (void)contact; }
  virtual bool acceptsAttack(cHitWork* attacker, const HitAttackData* rect);

  // Adds a pattern of codes {match, replacement} row by row.
  cChkCellBase* addPattern(int32_t width, int32_t height, const std::vector<cChkCellBase::Pair>& codes,
                           uint32_t sound);
  // The largest pattern width and height less one.
  void margins(int32_t& w, int32_t& h) const;
  // The cell's code in layer 0; 0 without a map.
  uint16_t codeAt(int32_t column, int32_t row) const;
  // Scans one cell: a sprite when it is a candidate.
  void scanCell(int32_t column, int32_t row);
  // A sprite over the pattern's block whose first cell is (column, row).
  virtual void createSprite(uint16_t code, int32_t pattern, int32_t column, int32_t row);
  // Drops sprites outside twice the half-view around the camera.
  void dropFar(const QelVec3& camera);
  void dropCodeless();
  // Runs the constructor's buildPatterns (virtual calls reach the variant
  // only once it is built): the variants call it from their constructors.
  void build() { buildPatterns(); }

  float mLastCameraX = 0.0f, mLastCameraY = 0.0f;
  std::vector<cChkCellBase::SPtr> mPatterns;
  std::map<uint32_t, cCellHitSeq::SPtr> mSprites;
  std::vector<Attacker> mAttackers;
  std::map<uint32_t, HitCell> mHitCells;
  uint32_t mFlags = 0;
};
