#pragma once
// The first top-view pilot's main gun. One control turns the pilot's fire
// input into shots: it picks the type that fires this frame (the selected
// one on attack key A, a shortcut's type on a shortcut key, none above the
// gun level), fires every type but the spray once per press, keeps the
// live-shot lists per type and fills the shot's boot block. The shots all
// share the main-gun base: eight-direction sprites from "Pl01_Shell_T.osb"
// and the records of their element.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/player_shots/cPshWorkTopBase.h"

class cPlTDorran;

class cPshWorkT01Control : public cPshWorkTopControlBase {
  QEL_DECLARE_DTI(cPshWorkT01Control)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Control>;
  enum Type : int32_t {
    kGVollan = 0,
    kStinger = 1,
    kSplasher = 2,
    kPersister = 3,
    kAbsorber = 4,
    kWhip = 5,
    kExCharge = 6,
    kWide = 7,
    kNoType = 8,
  };
  // fire's answer when the whip must be swung.
  static constexpr int32_t kSwingWhip = 4;
  static constexpr int32_t kListCount = 6;
  static constexpr int32_t kShotLimit = 3;
  static constexpr int32_t kSceneLayer = 5;
  static constexpr uint32_t kGVollanSound = 0xa0749854u;
  static constexpr uint32_t kStingerSound = 0xe593bf1cu;
  static constexpr uint32_t kWhipSound = 0xaa3faa2cu;
  static constexpr float kWhipLife = 18.0f;
  static constexpr float kReflectionSpeed = 8.0f;
  // Ex_Charge: the press fires the small shot; a release after 30 frames
  // of holding the charged one, after 90 the full one.
  static constexpr float kChargeReady = 30.0f, kChargeFull = 90.0f;
  static constexpr uint32_t kExChargeSound = 0x1f58e219u, kChargedSound = 0x1f58e4dau, kFullChargeSound = 0x1f58e0ffu;
  // The sub-weapons that give the full charge its element, and the answer
  // while the pilot has no sub-weapon control.
  static constexpr int32_t kNoSubWeapon = -1, kTorchBomb = 2, kFlashStriker = 4, kAbsoluteComet = 6;
  static constexpr float kThunderSpeed = 8.5f;
  // The Stinger's stabs: list 2, at most 3 (5 while boosted), 300 frames.
  static constexpr int32_t kStabList = 2;
  static constexpr float kStabLife = 300.0f;
  // Wide heat: +30 a shot up to 420; below 240 the strong kind 2, below
  // 360 kind 1, else the weak kind 0, each with its sound.
  static constexpr float kWideHeatStep = 30.0f, kWideHeatMax = 420.0f;
  static constexpr float kWideHeatMid = 240.0f, kWideHeatHigh = 360.0f;
  static constexpr uint32_t kWideSounds[3] = {0x0c82a49bu, 0x0c82a14du, 0x0c82a0c0u};
  static constexpr uint32_t kPersisterSound = 0xc77ba739u, kAbsorberSound = 0x95284ca8u;
  // The spray: its time held counts up to 320 frames and survives 90
  // frames of release.
  static constexpr float kSprayTimeMax = 320.0f, kSprayGraceTime = 90.0f;
  // The Wide kind for a heat.
  static int32_t wideKind(float heat);
  // A spray shell's life after this long of continuous spraying: 15 frames
  // up to 40, falling to 4 at 320 and after; finite for any time.
  static float splasherLife(float sprayTime);

  cPshWorkT01Control();
  ~cPshWorkT01Control() override;
  static cPshWorkT01Control* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Shortcut entries 1 to 8 give types 0 to 7; anything else none.
  static int32_t getMainGunLevel(int32_t entry);

  // Called on every frame with the pilot's attack request A; 4 asks the
  // pilot to swing the whip, otherwise 0.
  int32_t fire(cWork* pilot);
  // Once a frame after fire.
  void update(cWork* pilot);
  // False when the type's list is full; otherwise the block takes the list.
  bool checkShotLimit(int32_t type, cPshWorkTopBase::cBootParam& block);
  // A stab on the target, which it sticks to; the oldest stabs over the
  // limit end first. Null when the stab cannot be made.
  cPshWorkTopBase* attachStingerStab(cWork* pilot, int32_t dir, cWork* target);
  // The whip at the pilot's body, moving with him for its 18 frames; null
  // when it cannot be made.
  cPshWorkTopBase* createWhip(cWork* pilot);
  // The shot a guarding whip sends back from the attacker's centre against
  // the attacker's own motion; null when it cannot be made.
  cPshWorkTopBase* createWhipReflection(cWork* pilot, cWork* attacker);

  int32_t getTypeCount() override { return kNoType; }
  QelVec3 getDirOffset(int32_t dir) override;
  bool prepareShot(cWork* pilot, cPshWorkTopBase::cBootParam& block) override;
  int32_t getType(cWork* pilot) override;
  // Kind 1 the types pressed, 2 the types held, any other the types
  // available this frame.
  uint32_t getTypeMask(cWork* pilot, int32_t kind) override;

  cPshTopCountControl::SPtr mCountControls[kListCount];
  float mSprayTime = 0.0f;
  float mSprayGrace = 0.0f;
  // The live spray work.
  QelTWeakPointer<cPshWorkTopBase> mSplasher;
  float mCharge = 0.0f;
  float mWideHeat = 0.0f;
  uint8_t mPersisterSide = 0;
  uint8_t mFiring = 0;
  uint8_t mBoosted = 0;
  // The shot made by the last fire, for the pilot's muzzle timer.
  uint8_t mFiredThisFrame = 0;

  // The full charge's element from the selected sub-weapon: the torch bomb
  // flame, the flash striker thunder (through walls, targets and guards,
  // faster), the absolute comet ice; any other none.
  static void applyFullChargeElement(int32_t subWeapon, cPshWorkTopBase::cBootParam& block);
  // Under the running scene's layer-5 task.
  static void attach(cPshWorkTopBase* shot);

 private:
  // The charged Ex_Charge on the release.
  void releaseCharge(cPlTDorran* pilot);
};

// The base of the main-gun shots.
class cPshWorkT01Base : public cPshWorkTopBase {
  QEL_DECLARE_DTI(cPshWorkT01Base)
 public:
  static constexpr uint32_t kWorkDef = 9;
  static constexpr const char* kFile = "Pl01_Shell_T.osb";
  static constexpr int32_t kSortGroup = 18;
  static constexpr float kSortOffset = -16.0f;
  cPshWorkT01Base(const cBootParam& block) : cPshWorkTopBase(kWorkDef, block) {}
  static cPshWorkT01Base* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The first type's hit on an enemy or boss fills the pilot's counter
  // gauge, half as much again on an enemy whose reaction to it is 5.
  static constexpr float kGaugeGain = 3.0f;
  static constexpr int32_t kGainReaction = 5;
  bool usesDirSeq() override { return true; }
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;

 protected:
  // The second records every main-gun shot that hits carries.
  static const uint32_t kSubRecords[2];
  // The directional sprite with the shared second records (none without
  // attack records), sorted by y.
  void setupShell(const uint32_t* straight, const uint32_t* diagonal, const HitAttackData* records,
                  uint8_t directional = 1);
  // The set-up of a sprite of the shell package started on one track, with
  // `count` attack records and the shared second records.
  static cSeqParam trackSeq(uint32_t startTrack, const HitAttackData* records, uint32_t count);
  // Sorts the sprite by y, `offset` from its position, among the shots.
  void addShotYSort(float offset = kSortOffset);
};

// Type 1: a needle that flies through walls; on an enemy or boss it deals
// its damage, ends, and leaves a stab stuck on the target. A stab does no
// harm by itself and ends with its target, after 300 frames, or when newer
// stabs push it out.
class cPshWorkT01Stinger : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01Stinger)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Stinger>;
  explicit cPshWorkT01Stinger(const cBootParam& block);
  static cPshWorkT01Stinger* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool isStab() const { return mCreateArgs[1] == 1; }
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  // While a detonated flash striker lives, the stab links it to its target
  // with lightning and strikes the target through it: the first time this
  // long after, then every kLinkPeriod.
  static constexpr float kLinkFirstHit = 10.0f, kLinkPeriod = 20.0f;
  static constexpr uint32_t kLinkDamageKind = 6;
  bool coSubAttachDamage(QEL_CO_PARAMS);

  // What the stab sticks to, or what the flying needle damaged.
  QelTWeakPointer<cWork> mTarget;
  // The enemy or boss met in this frame's hit; a weak link cleared every
  // frame, so a hit without a damage report leaves nothing behind.
  QelTWeakPointer<cWork> mPendingTarget;
};

// Type 6: the charge shot; its kind (second creation int) is 0 for the
// press's small shot, 1 charged, 2 fully charged. The charged kinds fly on
// through what they kill.
class cPshWorkT01Ex_Charge : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01Ex_Charge)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Ex_Charge>;
  explicit cPshWorkT01Ex_Charge(const cBootParam& block);
  static cPshWorkT01Ex_Charge* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  int32_t kind() const { return mCreateArgs[1]; }
  // The hit track of a kind and element.
  static uint32_t hitTrack(int32_t kind, int32_t element);
  void onBlockHit(uint32_t word) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool acceptsSeqIndex(const QelHitContact& contact) override {
    (void)contact;
    return kind() != 2;
  }
  // The full charge's flame form flies on through what it meets and
  // explodes on contact or after kFlameReach pixels.
  static constexpr float kFlameReach = 160.0f;
  bool isFlame() const { return kind() == 2 && mSeqIndex == 1; }
  bool isEnd() override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionFlameType(QEL_CO_PARAMS);
  bool coActionEndStart(QEL_CO_PARAMS) override;
};

// The flame shot's explosion: three rings of five flame blasts, 10, 20 and
// 30 pixels out, each ring turned 20 degrees further, 2 frames apart; it
// stays 60 frames after the last ring. Its own sprite is hidden.
class cPshWorkT01Ex_Charge_FlameExplosion : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01Ex_Charge_FlameExplosion)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Ex_Charge_FlameExplosion>;
  static constexpr const char* kFile = "Battle.osb";
  static constexpr int32_t kBlastLayer = 23;
  static constexpr int32_t kRings = 3, kBlastsPerRing = 5;
  static constexpr float kRingStep = 10.0f, kRingTurn = 20.0f, kRingFrames = 2.0f, kStayFrames = 60.0f;
  explicit cPshWorkT01Ex_Charge_FlameExplosion(const cBootParam& block);
  static cPshWorkT01Ex_Charge_FlameExplosion* dtiCast(QelObjectBase* object) {
    return object ? castFrom(object) : nullptr;
  }
  bool usesDirSeq() override { return false; }
  bool coActionMainStart(QEL_CO_PARAMS) override;
  struct QelCoArgscoActionExplosion : QelTask::QelCoArgs {
    QelCoArgscoActionExplosion(float radius, float angle) : radius(radius), angle(angle) {}
    float radius;
    float angle;
  };
  bool coActionExplosion(QEL_CO_PARAMS);
  // Blasts made so far.
  int32_t mBlasts = 0;
};

// Type 7: a wave that flies straight through walls, enemies and guards;
// its kind (the second creation int, 0 to 2) picks its tracks and damage.
class cPshWorkT01Wide : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01Wide)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Wide>;
  explicit cPshWorkT01Wide(const cBootParam& block);
  static cPshWorkT01Wide* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  int32_t kind() const { return mCreateArgs[1]; }
};

// Type 0: a plain shell that flies until it meets something, then plays
// its element's hit track.
class cPshWorkT01G_Vollan : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01G_Vollan)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01G_Vollan>;
  explicit cPshWorkT01G_Vollan(const cBootParam& block);
  static cPshWorkT01G_Vollan* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The element's hit track; none outside 0 to 3.
  static uint32_t hitTrack(int32_t element);
  bool coActionEndStart(QEL_CO_PARAMS) override;
};

// Type 5: the whip, a child of the pilot for its 18 frames. It strikes
// through walls and guards, and an attack it guards whose record has the
// guard-effect word set is sent back as a reflection.
class cPshWorkT01Whip : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01Whip)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Whip>;
  // Bit 10 of the actor status word: no guard spark on the whip.
  static constexpr uint32_t kNoSparkStatus = 0x400;
  explicit cPshWorkT01Whip(const cBootParam& block);
  static cPshWorkT01Whip* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The start track of a direction and whether it is mirrored; outside 0
  // to 7 the down track.
  static uint32_t startTrack(int32_t dir, bool& mirrored);
  bool usesDirSeq() override { return false; }
  bool isNearScreen() override { return true; }
  bool isGuardEffective(const QelHitContact& guard) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
};

// The whip's answer to a guarded attack: the first shell's sprite turned
// to its flight, with the whip's records; it flies straight through
// everything until its time or the screen ends it.
class cPshWorkT01Whip_Reflection : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01Whip_Reflection)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Whip_Reflection>;
  explicit cPshWorkT01Whip_Reflection(const cBootParam& block);
  static cPshWorkT01Whip_Reflection* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool usesDirSeq() override { return false; }
};
