#pragma once
// The bodies of mid-boss O01. Each bounces across the room in arcs of its
// size's bounce row, turns at walls, splashes when it dips under the water
// line and plays its blinking pattern. The large body splits into the two
// middle bodies, each middle body into two small ones; a small body dies
// for good. A body reaches its manager only through a weak link, and one
// that outlives its manager does nothing through it.
#include <cstdint>

#include "game/mid_bosses/cMBsWorkO01.h"

namespace MBsWorkO01 {

class cBase : public cMBsWorkO01 {
  QEL_DECLARE_DTI(cBase)
 public:
  using SPtr = QelTSharedPointer<cBase>;
  enum SizeType : int32_t { kLarge = 0, kMiddle = 1, kSmall = 2, kSizeCount = 3 };
  static constexpr int32_t kTracksPerSize = 11;
  static constexpr float kGravity = 0.375f;
  static constexpr float kRestFrames = 50.0f;
  static constexpr uint32_t kBoundSound = 0x5025b077u, kSplashSound = 0xbb490c11u;
  // One bounce: the apex height and the distance travelled, in pixels.
  struct Bound {
    float height, distance;
  };
  // The size's constants: hit rectangle {x, y centre offset, width,
  // height}, the children's x offset at a split and the bounce rows.
  struct SizeInfo {
    const char* hitLabel;
    int32_t rect[4];
    float splitOffset;
    int32_t rowCount;
    const Bound* rows;
  };
  static const SizeInfo& sizeInfo(int32_t sizeType);
  // Vy = sqrt(2 G H), T = 2 Vy / G, Vx = D / T.
  struct BoundSpeeds {
    float vy, time, vx;
  };
  static BoundSpeeds boundSpeeds(float height, float distance, float gravity);

  struct QelCoArgscoActionBound : QelTask::QelCoArgs {
    QelCoArgscoActionBound(float direction = 1.0f, float height = 0.0f, float distance = 0.0f,
                           float gravity = kGravity, uint8_t launch = 0)
        : direction(direction), height(height), distance(distance), gravity(gravity), launch(launch) {}
    float direction, height, distance, gravity;
    uint8_t launch;
  };
  struct QelCoArgscoSeqControl : QelTask::QelCoArgs {};
  struct QelCoArgscoLandWaterCheck : QelTask::QelCoArgs {};
  struct QelCoArgscoMainChild : QelTask::QelCoArgs {};

  cBase() : cBase(0, 0, 0, 0, 0) {}
  cBase(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBase() override;

  static cBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Overrides.
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool isTargetable() override { return mHitActive != 0 && !isUntargetable(); }
  bool isTargetableEx() override { return mHitActive != 0 && (mStatusFlags & kStatusUntargetable) == 0; }

  // The family's own virtual operations.
  virtual void startAppear() {}
  virtual void startBound();
  virtual int32_t getSizeType() const = 0;
  virtual bool coMainChild(QEL_CO_PARAMS);

  // The hashed name of track `index` (0 to 10) of this size; 0 for an empty
  // entry or an index outside the table.
  uint32_t getSizeTrackHash(int32_t index) const;
  QelObjSeq::QelPlayer* playSizeTrack(int32_t index);
  const SizeInfo& info() const { return sizeInfo(getSizeType()); }
  // Hits on: the hit-active byte and the registration with the hit engine.
  void setHitOn();
  // Both off.
  void setHitOff();
  // The bounce with this body's row, direction and launch rule.
  void startBoundAction();
  QelTSharedPointer<cManager> lockManager() const;

  bool coSeqControl(QEL_CO_PARAMS);
  bool coActionBound(QEL_CO_PARAMS);
  bool coLandWaterCheck(QEL_CO_PARAMS);
  // The split of the large and middle bodies.
  bool coSplit(QEL_CO_PARAMS);

  QelTWeakPointer<cManager> mManager;
  float mWaterLineY = 0.0f;
  int32_t mBoundRow = 0;
  float mBoundDir = 1.0f;
  uint8_t mReady = 0;
  uint8_t mDeathDone = 0;
  // What the guest's targeting reads; the registration with the hit engine
  // is the hit flag of the hit work.
  uint8_t mHitActive = 0;

 protected:
  void setupBody();
};

class cLarge : public cBase {
  QEL_DECLARE_DTI(cLarge)
 public:
  static constexpr uint32_t kSplitSound = 0xfd14ba7bu;
  static constexpr uint32_t kFloorProbeTiles = 1;
  cLarge() : cLarge(0, 0, 0, 0, 0) {}
  cLarge(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  static cLarge* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  const char* getHitParamLabel() override { return "MBS_O01_01"; }
  bool coActionDieDef(QEL_CO_PARAMS) override;
  void startBattleTasks() override;
  void startAppear() override;
  void startBound() override;
  int32_t getSizeType() const override { return kLarge; }
};

class cMiddle : public cBase {
  QEL_DECLARE_DTI(cMiddle)
 public:
  cMiddle() : cMiddle(0, 0, 0, 0, 0) {}
  cMiddle(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  static cMiddle* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  const char* getHitParamLabel() override { return "MBS_O01_02"; }
  bool coActionDieDef(QEL_CO_PARAMS) override;
  int32_t getSizeType() const override { return kMiddle; }
};

class cSmall : public cBase {
  QEL_DECLARE_DTI(cSmall)
 public:
  static constexpr uint32_t kGroundSound = 0x2f370209u;
  static constexpr int32_t kDeathEffectKind = 23;
  cSmall() : cSmall(0, 0, 0, 0, 0) {}
  cSmall(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  static cSmall* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  const char* getHitParamLabel() override { return "MBS_O01_03"; }
  bool coActionDieDef(QEL_CO_PARAMS) override;
  bool isTargetable() override { return cBase::isTargetable() && (mHitFlags & kHitEnable) != 0; }
  int32_t getSizeType() const override { return kSmall; }
  // The last body of the rematch: no body waits and every active body's
  // hit points are gone.
  bool isLastBody() const;
};

}  // namespace MBsWorkO01
