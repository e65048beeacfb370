#pragma once
// What mid-boss B01 throws and leaves behind, and the bushes of its room:
// the bomb that slides to rest and explodes (slid back and exploded short
// when reflected; the rush's bombs also flash the screen white), the
// sickle that curves out and back or flies off the screen and comes back
// in from a corner (flown back at its thrower when reflected), the sinking,
// blinking leaves, and the bush manager that plants 24 bushes round its
// position, each shaking once as the boss runs past inside the wall.
// Angles count from +y toward +x; straight speeds are pixels per 60 frames.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cEshWork.h"
#include "game/gimmicks/cGmkWork.h"
#include "game/mid_bosses/cMBsWorkB01Base.h"

class cMBsWorkB01;
class cHitWork;
class cScreenMask;
struct HitAttackData;

// The rectangle tables the boss, its bombs and its sickles share.
struct cMBsWorkB01Tables {
  static const HitAttackData kAttacks[5];
  static const uint32_t kKinds[5];
  // The can-be-hit byte of the work's hit parameters.
  static void setCanBeHit(cHitWork& work, bool on);
  // The normalised vector; the fallback for one without length.
  static QelVec3 normalOr(const QelVec3& v, const QelVec3& fallback);
};

class cEshWorkMBsB01Bom : public cEshWork, public cMBsWorkB01Base {
  QEL_DECLARE_DTI(cEshWorkMBsB01Bom)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsB01Bom>;
  static constexpr uint32_t kWorkDef = 11;
  static constexpr uint32_t kFlashSound = 0x2c980f00u;
  // The attack type of the player's reflecting attack.
  static constexpr uint32_t kReflectType = 30;
  cEshWorkMBsB01Bom() = default;
  cEshWorkMBsB01Bom(int32_t, int32_t, int32_t, int32_t) {}
  cEshWorkMBsB01Bom(cMBsWorkB01* master, const QelVec3& position, float angle, float slideDistance, uint8_t kind);
  static cEshWorkMBsB01Bom* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEshWorkMBsB01Bom* create(cMBsWorkB01* master, const QelVec3& position, float angle, float slideDistance,
                                   uint8_t kind);
  void onSensorHit(const QelHitContact& contact, uint8_t fresh) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool co_updateEsh(QEL_CO_PARAMS);
  bool co_updateEshReflection(QEL_CO_PARAMS);
  bool co_updateEshExplosion(QEL_CO_PARAMS);
  bool co_updateEshFlashScreen(QEL_CO_PARAMS);
  float slideFrames() const { return mKind == 0 ? 20.0f : 30.0f; }

  QelTWeakPointer<cMBsWorkB01> mMaster;
  cMbsB01SeqCtrl mSeqCtrl;
  bool mExploded = false;
  bool mPutOut = false;
  uint8_t mKind = 0;
  float mSlideDistance = 1.0f;
  bool mReflected = false;
  // The launch point.
  QelVec3 mLaunch;
};

class cEshWorkMBsB01Sickle : public cEshWork, public cMBsWorkB01Base {
  QEL_DECLARE_DTI(cEshWorkMBsB01Sickle)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsB01Sickle>;
  static constexpr uint32_t kWorkDef = 12;
  static constexpr uint32_t kCurveSound = 0x8c3e2a56u, kStraightSound = 0x8f471b41u;
  cEshWorkMBsB01Sickle() = default;
  cEshWorkMBsB01Sickle(int32_t, int32_t, int32_t, int32_t) {}
  cEshWorkMBsB01Sickle(cMBsWorkB01* master, const QelVec3& from, const QelVec3& to, int32_t kind);
  static cEshWorkMBsB01Sickle* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEshWorkMBsB01Sickle* create(cMBsWorkB01* master, const QelVec3& from, const QelVec3& to, int32_t kind);
  float getScreenMargin() override { return 32.0f; }
  void onSensorHit(const QelHitContact& contact, uint8_t fresh) override;
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool co_updateEshCurve(QEL_CO_PARAMS);
  bool co_updateEshStraight(QEL_CO_PARAMS);
  bool co_updateEshReflection(QEL_CO_PARAMS);
  // The straight speed for the present mDir.
  void computeSpeed();
  // One frame of straight flight along mDir; with a goal, true once the
  // sickle has come to it (and stands there).
  bool straightStep(const QelVec3* goal);

  QelTWeakPointer<cMBsWorkB01> mMaster;
  cMbsB01SeqCtrl mSeqCtrl;
  QelVec3 mOrigin;
  QelVec3 mAimPos;
  QelVec3 mDir;
  float mSpeed = 300.0f;
  bool mReflecting = false;
};

class cEffWorkMBsB01Leaf : public cEffWork, public cMBsWorkB01Base {
  QEL_DECLARE_DTI(cEffWorkMBsB01Leaf)
 public:
  using SPtr = QelTSharedPointer<cEffWorkMBsB01Leaf>;
  cEffWorkMBsB01Leaf() = default;
  cEffWorkMBsB01Leaf(int32_t, int32_t, int32_t, int32_t) {}
  cEffWorkMBsB01Leaf(const QelVec3& position, const QelVec3& velocity, int32_t kind);
  static cEffWorkMBsB01Leaf* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static cEffWorkMBsB01Leaf* create(const QelVec3& position, const QelVec3& velocity, int32_t kind);
  bool co_updateEffLife(QEL_CO_PARAMS);
  bool co_updateEffPos(QEL_CO_PARAMS);

  cMbsB01SeqCtrl mSeqCtrl;
  float mLife = 60.0f;
};

class cGmkWorkMBsB01BushManager;

class cEffWorkMBsB01Bush : public cEffWork, public cMBsWorkB01Base {
  QEL_DECLARE_DTI(cEffWorkMBsB01Bush)
 public:
  using SPtr = QelTSharedPointer<cEffWorkMBsB01Bush>;
  // How near the running boss comes for the bush to shake.
  static constexpr float kShakeRange = 32.0f;
  cEffWorkMBsB01Bush() = default;
  cEffWorkMBsB01Bush(int32_t, int32_t, int32_t, int32_t) {}
  cEffWorkMBsB01Bush(cGmkWorkMBsB01BushManager* manager, const QelVec3& position, float angle);
  static cEffWorkMBsB01Bush* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  bool co_updateEffBush(QEL_CO_PARAMS);
  bool co_checkRemove(QEL_CO_PARAMS);
  // Whether the linked boss runs in the wall within range.
  bool isBossNear();

  QelTWeakPointer<cGmkWorkMBsB01BushManager> mManager;
  QelTWeakPointer<cMBsWorkB01> mBoss;
  cMbsB01SeqCtrl mSeqCtrl;
  float mAngle = 0.0f;
  QelVec3 mHome;
  int32_t mShakes = 0;
};

class cGmkWorkMBsB01BushManager : public cGmkWork, public cMBsWorkB01Base {
  QEL_DECLARE_DTI(cGmkWorkMBsB01BushManager)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkMBsB01BushManager>;
  static constexpr uint32_t kSetKind = 0x6000d;
  static constexpr int32_t kBushCount = 24;
  cGmkWorkMBsB01BushManager() : cGmkWorkMBsB01BushManager(0, 0, 0, 0) {}
  cGmkWorkMBsB01BushManager(int32_t a, int32_t b, int32_t c, int32_t d);
  static cGmkWorkMBsB01BushManager* dtiCast(QelObjectBase* o) { return o ? castFrom(o) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  bool co_bootBush(QEL_CO_PARAMS);
};
