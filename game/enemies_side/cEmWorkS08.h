#pragma once
// Side-view enemy S08, the repairing cell cluster: a core cell with a ring
// of five or eight common cells turning around it. The core stands or
// patrols up and down or left and right between obstacles, may home in on
// the player, and flares its ring outward when the player comes close.
// Cells can be shot away one by one; with enough of them gone and the core
// touching terrain beside a tile of map-code kind 20, it stops, glows and
// regrows them in their old places. Killing the core kills every cell.
#include <cstdint>
#include <list>
#include <map>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cWorkSoundControl;

class cEmWorkS08 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS08)
 public:
  static constexpr uint32_t kWorkDef = 8;
  enum Track : int32_t { kCoreWait = 0, kCommonWait, kCommonRegeneration, kTrackCount };

  cEmWorkS08() : cEmWorkS08(0, 0, 0, 0, 0) {}
  cEmWorkS08(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS08() override;
  static cEmWorkS08* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  virtual int32_t getCellKind() = 0;
  virtual bool coMainChild(QEL_CO_PARAMS);
  bool coMain(QEL_CO_PARAMS) override;

  static uint32_t trackHash(int32_t index);
  int32_t sizeIndex() const { return mCreateArgs[1]; }
  int32_t ringCount() const;
  int32_t repairCount() const;

 protected:
  // The resources both kinds share, with the kind's track, layer and terrain mode.
  void setupCell(int32_t track, int32_t layer, int32_t adjustMode, const char* label);
};

namespace EmWorkS08 {

class cCommonCell;

class cCoreCell : public cEmWorkS08 {
  QEL_DECLARE_DTI(cCoreCell)
 public:
  using SPtr = QelTSharedPointer<cCoreCell>;
  static constexpr uint32_t kAttackSound = 0x7A2D1EA2u, kRepairSound = 0x0E3BE292u;
  static constexpr float kRingRadius = 25.0f;
  static constexpr float kMaxSpread = 46.0f;
  static constexpr float kAttackRest = 30.0f;
  static constexpr float kAttackReach = 80.0f, kHomingReach = 128.0f;

  cCoreCell() : cCoreCell(0, 0, 0, 0, 0) {}
  cCoreCell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  // Kills every cell still in the ring.
  ~cCoreCell() override;
  static cCoreCell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV08_01"; }
  void onKilled(cHitLastHit& lastHit) override;
  void onStopBlockStart() override;
  int32_t getCellKind() override { return 0; }
  bool coMainChild(QEL_CO_PARAMS) override;

  void spawnRing();
  void regrowMissing();
  void removeCell(cCommonCell* cell);
  bool needsRepair();
  float getStartDirection();
  void homingStep();
  bool isPlayerWithin80() { return isPlayerWithin(kAttackReach); }
  bool isPlayerWithin128() { return isPlayerWithin(kHomingReach); }
  void startMovementAction();

  // The patrol along one channel, shared by the up-down and left-right actions.
  struct QelCoArgscoMovePatrol : QelTask::QelCoArgs {
    explicit QelCoArgscoMovePatrol(int32_t channel = 0) : channel(channel) {}
    int32_t channel;
  };
  bool coMovePatrol(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionMoveUD(QEL_CO_PARAMS);
  bool coActionMoveLR(QEL_CO_PARAMS);
  bool coActionMoveHoming(QEL_CO_PARAMS);
  bool coActionRepair(QEL_CO_PARAMS);
  bool coSubActionPLSearch(QEL_CO_PARAMS);
  bool coSubActionPLHomingSearch(QEL_CO_PARAMS);
  bool coCheckRepair(QEL_CO_PARAMS);
  bool coPivot(QEL_CO_PARAMS);
  bool coAttack(QEL_CO_PARAMS);
  bool coUpdateTimer(QEL_CO_PARAMS);

  // Ordered by ring index, so every walk over the ring runs the same way.
  std::map<int32_t, QelTSharedPointer<cCommonCell>> mCells;
  std::list<int32_t> mMissing;
  float mRingAngle = 0.0f;
  float mRingSpread = 0.0f;
  float mAttackWait = 0.0f;
  uint8_t mHomedOnce = 0;

 private:
  bool isPlayerWithin(float half);
  cCommonCell* makeCell(int32_t index, int32_t regrown);
};

class cCommonCell : public cEmWorkS08 {
  QEL_DECLARE_DTI(cCommonCell)
 public:
  static constexpr uint32_t kRegrowSound = 0x41E5816Au;

  cCommonCell() : cCommonCell(0, 0, 0, 0, 0) {}
  cCommonCell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cCommonCell() override;
  static cCommonCell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "EMV08_02"; }
  void onKilled(cHitLastHit& lastHit) override;
  bool canStopBlock() override { return false; }
  int32_t getCellKind() override { return 1; }
  bool coMainChild(QEL_CO_PARAMS) override;

  void placeOnRing();
  bool coUpdatePos(QEL_CO_PARAMS);
  bool coActionRepair(QEL_CO_PARAMS);
  bool coSubActionRepair(QEL_CO_PARAMS);

  QelTWeakPointer<cCoreCell> mMaster;
  float mRadius = 0.0f;
  int32_t mCellIndex = 0;
};

}  // namespace EmWorkS08
