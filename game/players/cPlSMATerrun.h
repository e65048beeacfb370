#pragma once
// The first pilot set's tank (player kind 0). On the vehicle base it adds its
// body packages and the 21 body tracks, the SP economy (the gauge with its
// fractions, the SP-exhausted state and its recharge, SP gained from hits and
// hard landings), hovering, the body palette animations, the fall-impact
// effects and its particles, recovery items, the Revolver's rounds and its
// static hit shapes.
#include <cstdint>

#include "game/actor/cHitRectList.h"
#include "game/actor/cObjSeq.h"
#include "game/players/cPlSMABase.h"

class cPshWorkS05;

// The tank's rules, shared by the first pilot set's tank and the third set's
// add-on vehicle. It carries no type record of its own: each of the two
// registers directly on cPlSMABase, so a type test for one never accepts the
// other; tankCast finds the shared rules in either.
class cPlSMATank : public cPlSMABase {
 public:
  // Palette states (mPaletteState) and their animations.
  enum PaletteState : uint8_t {
    kPaletteWait = 0,
    kPaletteDamage = 1,
    kPaletteMuzzleFlash = 2,
    kPaletteCrashStart = 3,
    kPaletteCrash = 4,
    kPaletteCrashEnd = 5,
    kPaletteCrashDamage = 6,
    kPaletteCrashMuzzleFlash = 7,
    kPaletteBurnStart = 8,
    kPaletteBurn = 9,
    kPaletteBurnEnd = 10,
    kPaletteCount = 11,
  };
  static const char* const kPaletteNames[kPaletteCount];
  // The body tracks by index.
  static const char* const kTrackNames[kSeqCount];
  static constexpr int32_t kRevolverRounds = 6;
  static constexpr float kReloadTime = 10.0f;
  static constexpr float kPaletteTime = 16.0f;
  static constexpr int32_t kDrawLayer = 20;

  // What the tanks of the first and the third pilot set differ in: the
  // player kind, the body package and palette (the first set's switch on
  // the tank planet) and the package of the tank's own effects.
  struct cTankFiles {
    int32_t playerKind;
    const char* body;
    const char* planetBody;
    const char* palette;
    const char* planetPalette;
    const char* effects;
  };
  static const cTankFiles kTerrunFiles;

  cPlSMATank(int32_t a, int32_t b, int32_t c, int32_t d, const cTankFiles& files);
  ~cPlSMATank() override;

  // Either tank, or null.
  static cPlSMATank* tankCast(QelObjectBase* object);

  // The first set's body package by the current area ("_03" on the tank
  // planet).
  static const char* bodyOsbName();
  // This tank's body package in the current area, and its effect package.
  const char* tankBodyName() const;
  const char* effectFile() const { return mFiles->effects; }

  // ---- Overrides ----
  QelObject* getSubShotControl() override { return mSubShotControl.get(); }
  void emitParticles(int32_t level) override;
  float getSpinValue() override { return mSpinValue; }
  void resetJumpState() override;
  bool checkHover() override;
  void updatePalette() override;
  bool co_attackNone(QEL_CO_PARAMS) override;
  void updateVerticalMove() override;
  void playLandingEffect() override;
  bool co_updateSeq(QEL_CO_PARAMS) override;
  void updateTimers() override;
  bool canBeHitDuringAction() override { return !hasState(kStateBurnSpark | kStateSpiral); }
  bool checkSubAttackKey() override;
  void setSeqRequest(int32_t index, uint8_t restart, float startTime, uint8_t flag) override;
  uint32_t getSeqHash() override;
  int32_t getSeqIndex() override { return mCurrentTrack; }
  float getSeqTime() override;
  bool isSeqEnded() override;
  void updateSeqDisplay() override;
  const char* getBodyOsbName() override { return tankBodyName(); }
  void hideSprite() override;
  void onDamageReceived() override;
  void addSpAmount(int32_t amount) override;
  void addSpPercent(int32_t percent) override;
  void scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void applyRecovery(uint32_t kind) override;
  void addSp(int32_t amount) override;

  // ---- Attacks (cPlSMATerrunAttacks.cpp) ----
  void updateAttackInput() override;
  bool co_MainAttackCrush(QEL_CO_PARAMS);
  bool co_MainAttackAuto(QEL_CO_PARAMS);
  bool co_MainAttackRevolver(QEL_CO_PARAMS);
  bool co_SubAttackNMissile(QEL_CO_PARAMS);
  bool co_SubAttackRepulsion(QEL_CO_PARAMS);
  bool co_SubAttackImpact(QEL_CO_PARAMS);
  bool co_SubAttackFullAB(QEL_CO_PARAMS);
  // The diving drill: in the air a steep dive steered sideways, on the
  // ground a drill throwing debris, each for its own time.
  bool co_updateSpiral(QEL_CO_PARAMS);
  // A special-weapon shot of the kind on the tank, facing as the tank.
  cPshWorkS05* fireSpecialShot(int32_t kind, int32_t variant = 0);
  // The linked FullAB shot, or null.
  cPshWorkS05* fullAbShot() const;
  // After the base rule: the burn dash starts on its sub-weapon input.
  void updateDefaultInput() override;
  bool co_updateBurnSpark(QEL_CO_PARAMS);
  // The recoil jump: the start test, the wall probe ahead (direction -1 or
  // 1) and the cling with its kick off the wall.
  bool checkRecoilWall();
  bool findWallAhead(float direction);
  bool co_updateRecoilWall(QEL_CO_PARAMS);
  // The muzzle of the current aim level, relative to the position (x by
  // the facing), as the shots' attach steps take it: x unmirrored.
  void getMuzzleOffset(float& x, float& y) const;
  // Ends the attack at key 144 with co_attackNone.
  void endAttack();
  // The sub-weapon control's frame: the lock input of this frame, then
  // cleared for the next.
  void updateSubShotControl();

  // Enters or leaves the SP-exhausted state by the SP byte.
  void updateSpExhaust();
  // A FullAB shot is linked and charging (level 4 or lower) while the tank
  // has SP.
  bool isFullAbCharging();
  // Raises the linked FullAB shot's charge.
  void raiseFullAbCharge(float amount);
  // The Revolver is equipped, or a shortcut holds it.
  bool isRevolverEquipped();
  // Starts the palette animation of the state on the blink overlay.
  void playPaletteState(uint8_t state);
  // The fall-impact level of a landing from the fall start height.
  int32_t fallImpactLevel();
  QelObjSeq* body() const { return mBody.get(); }

  int32_t mSpareWord = 0;
  uint32_t mTrackHashes[kSeqCount] = {};
  int32_t mCurrentTrack = kSeqNone;
  int32_t mRequestedTrack = 0;
  uint8_t mRestartRequest = 0;
  float mStartTime = 0.0f;
  uint8_t mRequestFlag = 0;
  float mPendingTime = -1.0f;
  int16_t mSpare = 0;
  float mMissileCooldown = 0.0f;
  int32_t mRevolverRoundsLeft = kRevolverRounds;
  float mReloadTimer = 0.0f;
  float mPaletteTimer = 0.0f;
  float mSpinValue = 0.0f;
  float mFractionalSp = 0.0f;
  QelTWeakPointer<QelWorkBase> mFullAbShot;
  QelObject::SPtr mSubShotControl;
  uint8_t mSkipReset = 0;
  // The side of the wall the recoil jump clings to (-1 left, 1 right).
  float mRecoilWallSide = 0.0f;

  cObjSeq mBody;
  const cTankFiles* mFiles = &kTerrunFiles;
};

class cPlSMATerrun : public cPlSMATank {
  QEL_DECLARE_DTI(cPlSMATerrun)
 public:
  using SPtr = QelTSharedPointer<cPlSMATerrun>;

  cPlSMATerrun() : cPlSMATerrun(0, 0, 0, 0) {}
  cPlSMATerrun(int32_t a, int32_t b, int32_t c, int32_t d) : cPlSMATank(a, b, c, d, kTerrunFiles) {}

  static cPlSMATerrun* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
};
