#pragma once
// Mid-boss O01: seven bouncing bodies that split when they die (one large,
// two middle, four small) and share one life. The boss the game knows is the
// invisible manager: it makes the bodies and the second-floor manager, keeps
// its hit points at the sum of the bodies' and runs the boss appearance and
// death. Its first creation integer picks the fight: 0 the first match
// (fight 13), 1 the rematch (fight 14); larger values count as 1.
//
// Heights grow upward. Coroutine keys: 128 actions, 129 the body's pattern
// cycle, 385 the manager's life sharing and the body's water check.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/bosses/cBsWork.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"

namespace MBsWorkO01 {
class cBase;
class c2ndFloorManager;
}  // namespace MBsWorkO01

// What the manager and the bodies share.
class cMBsWorkO01 : public cMBsWork {
  QEL_DECLARE_DTI(cMBsWorkO01)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkO01>;
  static constexpr uint32_t kWorkDef = 577;
  static constexpr uint32_t kSetKind = 0x20241;
  static constexpr const char* kPackage = "Mbso01_01.osb";
  static constexpr uint32_t kSharePriority = 385;
  static constexpr uint32_t kPatternPriority = 129;
  enum Variant : int32_t { kFirstMatch = 0, kRematch = 1 };
  // Fights and game flags the variants read.
  static constexpr int32_t kFirstBossId = 13, kRematchBossId = 14;
  static constexpr int32_t kRematchFlag = 305;

  cMBsWorkO01() : cMBsWorkO01(0, 0, 0, 0, 0) {}
  cMBsWorkO01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkO01() override;

  static cMBsWorkO01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  int32_t variant() const { return mCreateArgs[0]; }
  bool isRematch() const { return variant() == kRematch; }
};

namespace MBsWorkO01 {

// The controller the stage places. No sprite, no hit.
class cManager : public cMBsWorkO01 {
  QEL_DECLARE_DTI(cManager)
 public:
  using SPtr = QelTSharedPointer<cManager>;
  using BodyList = std::vector<QelTSharedPointer<cBase>>;
  // The water line probe's reach below the manager, in tiles.
  static constexpr uint32_t kWaterProbeTiles = 2;
  static constexpr uint32_t kWaterClass = 15;
  static constexpr int32_t kSmallRows = 6, kSmallBodies = 4;
  // Draws that repeat until a value is new give up after this many and take
  // the lowest values not yet used: a generator that answers the same value
  // every time would never end them.
  static constexpr int32_t kMaxDraws = 64;

  struct QelCoArgscoHPControl : QelTask::QelCoArgs {};

  cManager() : cManager(0, 0, 0, 0, 0) {}
  cManager(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cManager() override;

  static cManager* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool canDespawn() override;
  const char* getHitParamLabel() override { return "MBS_O01_01"; }
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coRemoveCheck(QEL_CO_PARAMS) override;
  bool coActionDieDef(QEL_CO_PARAMS) override;
  void startBattleTasks() override;
  int32_t getBossId() override { return isRematch() ? kRematchBossId : kFirstBossId; }
  bool coEventAppearanceMain(QEL_CO_PARAMS) override;
  bool isTargetable() override { return false; }

  bool coHPControl(QEL_CO_PARAMS);
  void initSharedHp();
  void updateSharedHp();

  // The water line below a point: the bottom of the lowest dry tile above
  // the water of map-code class 15 found at the snapped probe point, or the
  // probe height where no such water lies there.
  float findWaterLine();
  // Four distinct rows below kSmallRows from the generator.
  void fillSmallRowPool();
  // `count` distinct values below `range` in the order drawn from `next`
  // (each modulo the range); after kMaxDraws draws the lowest values not
  // yet drawn make up the rest.
  static std::vector<int32_t> drawDistinct(int32_t count, int32_t range, uint32_t (*next)());
  // Whether the floor manager still keeps the appearance waiting.
  bool isFloorPending() const;
  // Moves the body from the waiting list to the active one.
  void activate(cBase* body);
  // The first waiting body of the size type, or null.
  cBase* firstWaiting(int32_t sizeType) const;

  QelTSharedPointer<c2ndFloorManager> mFloorManager;
  BodyList mActiveBodies;
  BodyList mWaitingBodies;
  // Rows for the small bodies, in the order drawn.
  std::vector<int32_t> mSmallRowPool;

 private:
  static void killAll(BodyList& bodies);
};

// The split effect: the large or middle body's burst, by its first
// creation integer (0 or 1).
class cEffect : public cEffWork {
  QEL_DECLARE_DTI(cEffect)
 public:
  using SPtr = QelTSharedPointer<cEffect>;
  static constexpr int32_t kDrawLayer = 23;

  struct QelCoArgscoActionSeqPlay : QelTask::QelCoArgs {};

  cEffect() : cEffect(0, 0, 0, 0) {}
  cEffect(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffect() override;

  static cEffect* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static uint32_t getSplitEffectTrackHash(int32_t kind);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionSeqPlay(QEL_CO_PARAMS);

  cObjSeq mEffSeq;
};

}  // namespace MBsWorkO01
