#pragma once
// The shots of the mid-boss F01, one class for seven kinds drawn from its
// package: 0 the main-gun shell (straight ahead at 5 pixels a frame), 1 the
// fairy missile (6 a frame along its angle; it explodes when it touches a
// target or is struck by attack type 14), 2 a smoke cloud (fades after 360
// frames, when struck by attack type 14 or 4, or when its master is down;
// explodes when an igniting spark or a colliding explosion reaches it), 3
// the spark that ignites smoke, 4 a spark that is only shown, 5 an
// explosion, and 6 the axel blast, whose turn and end the master signals
// through the state bits 0x4, 0x8 and 0x10. No hit takes hit points from
// these shots. The shots hold their master by a weak link. A kind outside 0
// to 6 is removed at once.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

class cEshWorkMBsF01 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkMBsF01)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsF01>;

  static constexpr const char* kPackage = "Mbsf01_01.osb";
  static constexpr uint32_t kWorkDefId = 19;
  static constexpr int32_t kLayer = 21, kShownSparkLayer = 18;
  static constexpr int32_t kTaskGroup = 7;
  static constexpr float kShellSpeed = 5.0f, kMissileSpeed = 6.0f, kSmokeFrames = 360.0f;
  static constexpr uint32_t kExplosionSound = 0xba53d584u;
  enum Kind : int32_t {
    kShell = 0,
    kMissile = 1,
    kSmoke = 2,
    kIgniter = 3,
    kSpark = 4,
    kExplosion = 5,
    kAxelBlast = 6,
  };
  // Bits of mShotFlags.
  enum Flag : uint32_t {
    kFaded = 0x1,
    kIgnited = 0x2,
    kTurn = 0x4,
    kTurned = 0x8,
    kFinish = 0x10,
    kRegister = 0x40,
    kBurst = 0x80,
  };
  // The attack types that fade smoke (and, the first, burst a missile).
  static constexpr uint32_t kClearingAttack = 14, kWindAttack = 4;

  cEshWorkMBsF01() : cEshWorkMBsF01(0, 0, 0, 0) {}
  cEshWorkMBsF01(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshWorkMBsF01() override;

  static cEshWorkMBsF01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Not yet attached: the caller puts it in its scene group.
  static cEshWorkMBsF01* create(const QelVec3& pos, int32_t kind, int32_t facing, cWork* master, float angle);

  int32_t kind() const { return mCreateArgs[0]; }
  bool isMasterDown() const;

  // Overrides.
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool allowsHitOn(cHitWork* target, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;

  bool coActionMainBattery(QEL_CO_PARAMS);
  bool coActionFairyMissile(QEL_CO_PARAMS);
  bool coActionSmoke(QEL_CO_PARAMS);
  bool coActionSpark(QEL_CO_PARAMS);
  bool coActionExplosion(QEL_CO_PARAMS);
  bool coActionAxelBlast(QEL_CO_PARAMS);

  cEshMasterLink mMasterLink;
  cObjSeq mSeq;
  uint32_t mShotFlags = kRegister;
  float mMoveAngle = 0.0f;

 private:
  // An explosion at this shot, on the scene's shot group; with `hits` it
  // registers collision and shakes the camera.
  void explode(bool hits);
  bool isShotOfKind(cHitWork* work, int32_t kind) const;
};
