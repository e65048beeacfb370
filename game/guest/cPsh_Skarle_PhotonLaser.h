#pragma once
// The guest's main shot in both views. While the attack key is held the
// laser fires every 6 frame units (a held key waits 16 after the press).
// With a target the shot does not travel: a bent line is drawn to it and
// it takes forced damage at once. Without one a beam work casts a ray of
// up to 400 pixels from the muzzle; the first enemy, boss, enemy shot or
// gimmick it crosses takes a one-frame damage work, and a solid cell ends
// it. A beam that hit nothing flies off the screen.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPshWork.h"
#include <vector>

struct HitAttackData;
class cPsh_Skarle_LockOnWork_Control;
class cWork;

// What each view's beam uses: its tracks and damage rectangle.
struct cPhotonLaser_TypeData {
  virtual ~cPhotonLaser_TypeData() = default;
  uint32_t mHitShapeTrack = 0;
  uint32_t mBeamTrack = 0;
  const HitAttackData* mRects = nullptr;
  int32_t mRectCount = 0;
  // 0 side, 1 top.
  static const cPhotonLaser_TypeData& get(int32_t index);
};

class cPsh_Skarle_PhotonLaser_ControlBase : public QelObject {
  QEL_DECLARE_DTI(cPsh_Skarle_PhotonLaser_ControlBase)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_PhotonLaser_ControlBase>;
  static constexpr float kCooldown = 6.0f;
  static constexpr float kHoldDelay = 16.0f;
  static constexpr uint32_t kFireSound = 0x852cafc3u;

  // Once a frame: true when it fired.
  bool update(cWork* player, cPsh_Skarle_LockOnWork_Control* lockOn, bool pressed, bool held);
  virtual void fire(cWork* player, cPsh_Skarle_LockOnWork_Control* lockOn) {
    (void)player;
    (void)lockOn;
  }
  // The bend of the next lock line: a random half turn on from the last.
  float nextBend();
  // The lock line from the muzzle to the target; then the target's hit
  // effect and forced damage.
  void fireLocked(cWork* player, cWork* target, const QelVec3& muzzle, const QelVec3& at, float width,
                  int32_t hitKind, uint32_t damageKind);

  float mHoldTimer = 0.0f;
  float mCooldown = 0.0f;
  float mBend = 0.0f;
  uint8_t mPressLatch = 0;
};

class cPsh_Skarle_PhotonLaser_Control_Side : public cPsh_Skarle_PhotonLaser_ControlBase {
  QEL_DECLARE_DTI(cPsh_Skarle_PhotonLaser_Control_Side)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_PhotonLaser_Control_Side>;
  void fire(cWork* player, cPsh_Skarle_LockOnWork_Control* lockOn) override;
  // The muzzle of a side-view player facing left or right, crouched or not.
  static QelVec3 muzzleOf(const QelVec3& position, bool facingLeft, bool crouched);
};

class cPsh_Skarle_PhotonLaser_Control_Top : public cPsh_Skarle_PhotonLaser_ControlBase {
  QEL_DECLARE_DTI(cPsh_Skarle_PhotonLaser_Control_Top)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_PhotonLaser_Control_Top>;
  // The muzzle offset of a direction index (0 to 7; others read 0) in the
  // table of the action code (1 and 4 have their own).
  static QelVec3 muzzleOffset(int32_t direction, int32_t actionCode);
  // Degrees of a direction index: 225, 270, 315, 180, 0, 135, 90, 45.
  static float directionAngle(int32_t direction);
  void fire(cWork* player, cPsh_Skarle_LockOnWork_Control* lockOn) override;
  // The top-view player's direction index and action code; the top-view
  // guest answers them, other players read 0.
  static int32_t directionOf(cWork* player);
  static int32_t actionCodeOf(cWork* player);
  // The two offsets the top-view player keeps under keys 0 and 1.
  static QelVec3 extraOffsetOf(cWork* player);
};

// The beam: a ray cast on its first frame, drawn and then drawn in.
class cPsh_Skarle_PhotonLaser_Hit : public cPshWork {
  QEL_DECLARE_DTI(cPsh_Skarle_PhotonLaser_Hit)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_PhotonLaser_Hit>;
  static constexpr float kRange = 400.0f;
  static constexpr float kRayStep = 4.0f;
  static constexpr float kScreenMargin = 1024.0f;
  // The beam sprite is 16 pixels long at scale 1.
  static constexpr float kSpriteLength = 16.0f;
  static constexpr int32_t kLayer = 5;

  struct BootParam {
    cWork* mOwner = nullptr;
    QelVec3 mStart;
    float mAngle = 0.0f;
    float mSpeed = 20.0f;
    QelVec3 mOffset;
    int32_t mViewType = 0;
    int32_t mTypeIndex = 0;
  };

  cPsh_Skarle_PhotonLaser_Hit() : cPsh_Skarle_PhotonLaser_Hit(0, 0, 0, 0) {}
  cPsh_Skarle_PhotonLaser_Hit(int32_t a, int32_t b, int32_t c, int32_t d);
  static cPsh_Skarle_PhotonLaser_Hit* create(const BootParam& param);

  // The beam blocks on a full solid cell that is no one-way platform; kind
  // 18 never blocks, nor in the top view kinds 10, 13 and 27.
  static bool isBlockCode(uint32_t code, int32_t viewType);
  // The first point of the ray inside a collected contact, or false when a
  // block or the range ends it first.
  bool castRay(QelVec3& hitPoint);

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionNormal(QEL_CO_PARAMS);
  bool coActionHit(QEL_CO_PARAMS);
  bool coActionExit(QEL_CO_PARAMS);
  bool coUpdateHitInfoReset(QEL_CO_PARAMS);
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  float getScreenMargin() override { return kScreenMargin; }
  // The beam sprite from the start along the angle, this long.
  void drawBeam(float length);

  QelTWeakPointer<cWork> mOwner;
  QelVec3 mStart;
  float mAngle = 0.0f;
  float mSpeed = 20.0f;
  cObjSeq mSeq;
  // This frame's contacts: the touched work, its kind and its rectangle
  // (centre x, y, width, height). Emptied at the start of every frame.
  struct Contact {
    QelTWeakPointer<cHitWork> work;
    int32_t kind = 0;
    float rect[4] = {};
  };
  std::vector<Contact> mContacts;
  QelVec3 mOffset;
  int32_t mViewType = 0;
  const cPhotonLaser_TypeData* mType = nullptr;
  // What the ray found; the length left to draw in.
  QelVec3 mHitPoint;
  float mLength = 0.0f;

 private:
  void collect(const QelHitContact& contact);
};

// The damage of one beam: one collision pass at the hit point.
class cPsh_Skarle_PhotonLaser_HitAttack : public cPshWork {
  QEL_DECLARE_DTI(cPsh_Skarle_PhotonLaser_HitAttack)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_PhotonLaser_HitAttack>;
  static constexpr float kTargetReach = 10.0f;
  cPsh_Skarle_PhotonLaser_HitAttack() : cPsh_Skarle_PhotonLaser_HitAttack(0, 0, 0, 0) {}
  cPsh_Skarle_PhotonLaser_HitAttack(int32_t a, int32_t b, int32_t c, int32_t d);
  static cPsh_Skarle_PhotonLaser_HitAttack* create(const QelVec3& at, const cPhotonLaser_TypeData& type);

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;

  QelVec3 mPosition;
  cObjSeq mSeq;
  const cPhotonLaser_TypeData* mType = nullptr;
};
