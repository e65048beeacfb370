#pragma once
// The three projectiles of boss 05 and its eyes: the eye shot, a bolt that
// bounces off terrain at 35 degrees from the wall's normal; the rock, which
// drops onto a ground marker and bursts; and the laser, a charged beam whose
// look changes while a standing shield block is near. Each keeps a weak link
// to the work that fired it and reacts when that work's hit points run out:
// the eye shot fades where it is, the laser goes at once, the rock goes on.
// Boss 05 fights in top view, but the shots' terrain adjustment works as a
// side-view actor's (no top-view ground state).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

class cEshWorkBs05 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkBs05)
 public:
  using SPtr = QelTSharedPointer<cEshWorkBs05>;

  enum Kind : int32_t { kEyeShot = 0, kRock = 1, kLaser = 2 };
  // Indices of the track table.
  enum Track : int32_t {
    kShell1Loop = 0,
    kShell1End = 1,
    kShell2Loop = 2,
    kShell2End = 3,
    kRock1 = 4,
    kRockBomb1 = 5,
    kRock2 = 6,
    kRockBomb2 = 7,
    kLaserCharge = 8,
    kLaserShoot = 9,
    kLaserLoop = 10,
    kLaserEnd = 13,
    kTrackCount = 16,
  };
  enum ShotFlags : uint32_t { kFlagDeflected = 0x4, kFlagEnding = 0x10 };
  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21, kDeflectedLayer = 14;
  static constexpr uint32_t kWorkDef = 26;
  // The player shots that put out an eye shot.
  static constexpr uint32_t kQuenchingShotDef = 11;
  static constexpr const char* kPackage = "Bs05_01.osb";
  static constexpr float kSpeed = 3.0f;
  static constexpr float kMoveLimit = 16.0f;
  static constexpr float kLongLife = 300.0f, kShortLife = 180.0f;
  // The eye shot passes through terrain until this far below its master.
  static constexpr float kTerrainDrop = 80.0f;
  static constexpr float kRockDrop = 100.0f, kRockArmHeight = 8.0f;
  static constexpr float kChargeTime = 300.0f, kLaserBeam = 120.0f;
  static constexpr float kShieldReach = 400.0f;
  static constexpr float kShake = 4.0f;
  static constexpr int32_t kMarkerSize = 3;
  static constexpr uint32_t kRockSound = 0xf88f71d5u, kChargeSound = 0x673e02efu, kBeamSound = 0x9089c29bu,
                            kBeamEndSound = 0xb65e9c1u;

  cEshWorkBs05() : cEshWorkBs05(0, 0, 0, 0) {}
  cEshWorkBs05(int32_t kind, int32_t a, int32_t b, int32_t d);
  ~cEshWorkBs05() override;

  static cEshWorkBs05* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A shot of the kind at the position, linked to the master (none for
  // null), in scene task group 7; null when no scene has that group.
  static cEshWorkBs05* create(cWork* master, int32_t kind, const QelVec3& position, int32_t a, int32_t b);

  void playTrackByIndex(int32_t index);
  // Degrees, 0 along +y and 90 along +x; the speed stays mSpeed.
  void setReflectAngle(float sign, float base, float offset);
  // Whether a standing shield block of the boss is within reach.
  bool isShieldNear();

  bool allowsHitOn(cHitWork* target, const cHitContactGroup& group) override;
  void onKilled(cHitLastHit& lastHit) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionEyeShot(QEL_CO_PARAMS);
  bool coReflect(QEL_CO_PARAMS);
  bool coActionRock(QEL_CO_PARAMS);
  bool coActionLaser(QEL_CO_PARAMS);
  bool coCheckMaster(QEL_CO_PARAMS);
  bool coActionEnd(QEL_CO_PARAMS);

  cEshMasterLink mMasterLink;
  cEshMasterLink mMarkerLink;
  cEshMasterLink mShieldLink;
  cObjSeq mSeq;
  float mVelocityX = 0.0f, mVelocityY = 0.0f;
  float mMoveAngle = 0.0f;
  float mSpeed = 0.0f;
  uint32_t mShotFlags = 0;

 private:
  bool isEnding() const { return (mShotFlags & kFlagEnding) != 0; }
  void playShotSound(uint32_t label);
  // Keeps the rock's ground marker on the ground point while it lives.
  void holdMarker(float groundY);
  // The laser's look while a shield stands or not.
  void showLaserForm(bool shielded);
  int32_t laserVariant() const { return (mShotFlags & kFlagDeflected) == 0 ? 0 : (mCreateArgs[1] == 1 ? 2 : 1); }
};
