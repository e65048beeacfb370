#pragma once
// One of the fourth boss's three heads. Its actor position is the fixed
// pivot of its neck; the sprite (the object controller's display point)
// sits 110 pixels from the pivot at mAngle, and every movement of the head
// goes through that angle. The body commands it (mCommand, the control
// flags) and the head answers by the state it executes (mState); it swings
// between the three slots of the formation, where only slot 0 can be hit,
// aims its mouth and fires the boss-04 shots, roars, takes a counter and
// dies on its own while the body lives on, leaving a corpse the body ends.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/bosses/cBsWork.h"
#include "game/enemy_shots/cEshBossLinks.h"

class cBsWork04;

class cBsWork04Head : public cBsWork, public cEshBs04Head {
  QEL_DECLARE_DTI(cBsWork04Head)
 public:
  using SPtr = QelTSharedPointer<cBsWork04Head>;

  // Control flags (mCtrlFlags).
  enum CtrlFlag : uint32_t {
    kIdle = 0x1, kGo = 0x2, kMoving = 0x4, kNextLook = 0x8, kFire = 0x10, kShotDone = 0x20,
    kSingleBeam = 0x40, kCountered = 0x80, kToWait = 0x100, kToHeadUp = 0x200, kHeadUpRise = 0x400,
    kHeadUpReturn = 0x800, kDefeated = 0x1000
  };
  // Commands and states; 8 is dead.
  enum State : int32_t {
    kStateNone = 0, kStateWait = 1, kStateChange = 2, kStateHowl = 3, kStateEnergy = 4, kStateFire = 5,
    kStateBeam = 6, kStateSpecial = 7, kStateDead = 8
  };
  // Shot kinds of the boss-04 shot.
  enum ShotKind : int32_t { kShotEnergy = 0, kShotFire = 1, kShotGravity = 2, kShotSpecial = 4 };

  struct SlotLook {
    float angle;
    float colour;
    bool hit;
    int32_t sortKind;
    float fireAim;
    float firstWait, secondWait;
  };
  static const SlotLook kSlots[3];

  static constexpr float kRadius = 110.0f;
  static constexpr float kMouthMin = -70.0f, kMouthMax = 10.0f;
  static constexpr float kHeadUpAngle = 160.0f;
  static constexpr uint32_t kCounterAttack = 13, kPlainForcedAttack = 41;
  static constexpr int16_t kCounterDamage = 500;
  static constexpr uint32_t kRoarSound = 0x9fdb8a8fu, kChargeSound = 0xba7eca55u;
  static constexpr uint32_t kFloatPriority = 512, kDeadEffPriority = 514;

  // Makes a boss-04 shot for the head, or null; the real shot unless a test
  // installs another.
  using ShotMaker = cWork* (*)(cBsWork04Head* head, int32_t kind, int32_t subKind, const QelVec3& position,
                               const QelVec3& parameter);
  static ShotMaker sShotMaker;

  struct QelCoArgsAction : QelTask::QelCoArgs {};
  // The charged turn of the beam and special shots: which shot it makes.
  struct QelCoArgscoSubChargedShot : QelTask::QelCoArgs {
    QelCoArgscoSubChargedShot(int32_t kind, int32_t subKind) : kind(kind), subKind(subKind) {}
    int32_t kind;
    int32_t subKind;
  };
  // The aim turn toward a fixed rotation until it is reached.
  struct QelCoArgscoSubTurnBack : QelTask::QelCoArgs {};

  cBsWork04Head() : cBsWork04Head(0, 0, 0, 0, 0) {}
  cBsWork04Head(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBsWork04Head() override;

  // The work when its type chain holds the head's record; null otherwise
  // and for null.
  static cBsWork04Head* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The identity 0 to 2 from the first creation integer; anything else
  // counts as 0 (reported once).
  int32_t identity() const;
  // The Hermite curve of every swing.
  static float hermite(float from, float to, float s, float m0, float m1);
  // An angle brought into (-180, 180]; a non-finite one counts as 0.
  static float wrapAngle(float degrees);

  // What the shots read.
  int32_t getHeadAction() override { return mState; }
  float getHeadAngle() override { return mMouthRot; }
  float getDispSortValue() override { return mSortKey; }

  // Overrides.
  const char* getHitParamLabel() override { return "BS04_01"; }
  int32_t getBossId() override { return 21; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void startBattleTasks() override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;

  void applySlotLook();
  void startCommandedAction(int32_t command);
  // Display point = pivot + 110 at mAngle.
  void applyDisplayPoint();
  // One frame of the aim turn toward w; turnSpeed is the action's.
  void aimTurn(float target, float& turnSpeed);
  cWork* spawnFireShot();
  cWork* spawnGravityShot(int32_t subKind);
  cWork* spawnSpecialShot();
  // The x of the first wall right of the display point (200 one-pixel
  // steps); the display point's own x without one.
  float findWallRight();
  // The floor under the display point.
  float findFloor();
  // The slot-table angle of the head's slot, and the head's wobble over it.
  float slotAngle() const;
  cBsWork04* body() const;

  bool coActionWait(QEL_CO_PARAMS);
  bool coActionChangeHead(QEL_CO_PARAMS);
  bool coActionHowling(QEL_CO_PARAMS);
  bool coActionHeadUp(QEL_CO_PARAMS);
  bool coActionEnergyShellShot(QEL_CO_PARAMS);
  bool coActionFireShellShot(QEL_CO_PARAMS);
  bool coActionBeamShellShot(QEL_CO_PARAMS);
  bool coActionSpecialShellShot(QEL_CO_PARAMS);
  bool coSubChargedShot(QEL_CO_PARAMS);
  bool coSubTurnBack(QEL_CO_PARAMS);
  bool coFloat(QEL_CO_PARAMS);
  bool coDeadEff(QEL_CO_PARAMS);

  uint32_t mCtrlFlags = 0;
  int32_t mCommand = 0;
  int32_t mState = kStateNone;
  float mAngle = 0.0f;
  int32_t mSlot = 0;
  int32_t mNextSlot = 0;
  float mSortKey = 0.0f;
  float mMouthRot = 0.0f;
  uint8_t mShotOrder = 0;
  // The body, set by the body when it creates the head.
  QelTWeakPointer<cBsWork04> mOwner;

 private:
  void startAction(bool (cBsWork04Head::*action)(QEL_CO_PARAMS), const char* name);
  void playRole(int32_t role);
  bool trackDone() const;
  cWork* makeShot(int32_t kind, int32_t subKind, const QelVec3& position, const QelVec3& parameter);
  void setMouthMatrix();
};
