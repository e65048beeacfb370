#pragma once
// The short-lived works of the top-view enemy T15: the ice shell (flies at
// 2 pixels a frame, bounces off walls, melts 180 frames after launch), the
// fire shell (flies straight and bursts into an explosion on a wall or on
// damaging a target), the explosion and the fire drop T15 leaves on its
// trail (burns 120 frames). The shells are drawn from "Emh15_01.osb", the
// explosion and the drop from "Pl01_SubWeapon_T.osb"; all hurt through the
// hit rectangles of their animations.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"

namespace EmWorkT15 {

// The common base: one sequence; coMain runs the class's coMainChild.
class cEshWork : public ::cEshWork {
  QEL_DECLARE_DTI(cEshWork)
 public:
  using SPtr = QelTSharedPointer<cEshWork>;
  static constexpr uint32_t kWorkDef = 6;
  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;

  cEshWork() : cEshWork(0, 0, 0, 0) {}
  cEshWork(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshWork() override;
  static cEshWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coMainChild(QEL_CO_PARAMS);
  QelObjSeq* getShotObjSeq() override { return mObjSeq.get(); }

  // Puts the work at the point (position, previous and home position) with
  // the creator's tag word in scene task group 7. False, and nothing
  // placed, when the current scene has no such group.
  bool launchFrom(QelWorkBase& creator, const QelVec3& at);
  // Plays the track forced; whether it could be played.
  bool playForced(const char* track);
  // Whether the sequence's player has reached the track's length.
  bool hasPlayedToLength() const;
  // Whether the terrain control's last adjustment touched anything.
  bool touchesTerrain() const;
  // Starts the action unless it is the current one.
  template <class C>
  void startOnce(bool (C::*action)(QEL_CO_PARAMS), const char* name) {
    if (mActionHash != hashOf(name)) changeAction(action, name);
  }
  // Constant velocities along the direction at the speed, with the move
  // limits at their sizes.
  void launchAlong(const QelVec3& dir, float speed);

  cObjSeq mObjSeq;

 protected:
  static uint32_t hashOf(const char* name);
  void useSequence(const char* file);
  void setCollision(const int32_t box[4], uint32_t attribute, int32_t state);
};

// The shells drawn from "Emh15_01.osb": the enemy that fired them and their
// flight direction.
class cEshWork_Emh15_01 : public cEshWork {
  QEL_DECLARE_DTI(cEshWork_Emh15_01)
 public:
  static constexpr float kSpeed = 2.0f;
  cEshWork_Emh15_01() : cEshWork_Emh15_01(0, 0, 0, 0) {}
  cEshWork_Emh15_01(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshWork_Emh15_01() override;
  static cEshWork_Emh15_01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  QelTWeakPointer<cWork> mOwner;
  QelVec3 mMoveDir;
};

class cShellIce : public cEshWork_Emh15_01 {
  QEL_DECLARE_DTI(cShellIce)
 public:
  static constexpr float kLifetime = 180.0f;
  static constexpr uint32_t kGuardType = 29;
  cShellIce() : cShellIce(0, 0, 0, 0) {}
  cShellIce(int32_t a, int32_t b, int32_t c, int32_t d);
  static cShellIce* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Hurting a target does not use the shell up: a used-up attack would be
  // told to destroy itself, and the shell flies on through its lifetime.
  bool onDamageDealt(const QelHitContact&, uint8_t) override { return false; }
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  void onStrikeDestroy() override { startDestroy(); }
  bool coMainChild(QEL_CO_PARAMS) override;

  // Moves a shell wedged in a wall to its owner's centre.
  void escapeWall();
  void reflectDir(const QelVec3& normal);
  void startDestroy();
  bool coActionMove(QEL_CO_PARAMS);
  bool coSubActionMove(QEL_CO_PARAMS);
  bool coActionDestroy(QEL_CO_PARAMS);
};

class cShellFire : public cEshWork_Emh15_01 {
  QEL_DECLARE_DTI(cShellFire)
 public:
  static constexpr float kFadeFrames = 6.0f;
  cShellFire() : cShellFire(0, 0, 0, 0) {}
  cShellFire(int32_t a, int32_t b, int32_t c, int32_t d);
  static cShellFire* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool coMainChild(QEL_CO_PARAMS) override;

  void startExplosion();
  void startDestroy();
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionExplosion(QEL_CO_PARAMS);
  bool coActionDestroy(QEL_CO_PARAMS);
};

// The works drawn from "Pl01_SubWeapon_T.osb".
class cEshWork_Pl01_SubWeapon_T : public cEshWork {
  QEL_DECLARE_DTI(cEshWork_Pl01_SubWeapon_T)
 public:
  cEshWork_Pl01_SubWeapon_T() : cEshWork_Pl01_SubWeapon_T(0, 0, 0, 0) {}
  cEshWork_Pl01_SubWeapon_T(int32_t a, int32_t b, int32_t c, int32_t d);
};

class cExplosion : public cEshWork_Pl01_SubWeapon_T {
  QEL_DECLARE_DTI(cExplosion)
 public:
  cExplosion() : cExplosion(0, 0, 0, 0) {}
  cExplosion(int32_t a, int32_t b, int32_t c, int32_t d);
  static cExplosion* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coMainChild(QEL_CO_PARAMS) override;
  bool coActionExplosion(QEL_CO_PARAMS);
};

class cDropFire : public cEshWork_Pl01_SubWeapon_T {
  QEL_DECLARE_DTI(cDropFire)
 public:
  static constexpr float kBurnTime = 120.0f;
  cDropFire() : cDropFire(0, 0, 0, 0) {}
  cDropFire(int32_t a, int32_t b, int32_t c, int32_t d);
  static cDropFire* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool onDamageDealt(const QelHitContact&, uint8_t) override { return true; }
  void onStrikeDestroy() override { requestRemove(); }
  bool coMainChild(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);
};

}  // namespace EmWorkT15
