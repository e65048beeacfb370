#pragma once
// Mid-boss D02, a top-view duellist fought twice in a fixed arena round the
// point where it was placed (384 by 320 pixels, x shifted 8 right of it).
// It stays, attacks (teleport whip, sperion halo, vector reflector), moves
// on an arc to another of three slots of the home row, and stays again; the
// second encounter (a non-zero first creation integer) adds teleports to
// its whip and, at 40 % of its hit points or less, leads every move into
// a bombardment of remote rays. Three service coroutines run beside the
// action: the pre-process (49), the sequence update (385) and the
// post-process (561); the demo name "Castell" is registered at 50.
//
// Angles count from +y toward +x (angleToVector); speeds are pixels per
// 60 frames; every timer counts by the boss's frame step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/cBsWork.h"
#include "game/mid_bosses/cMBsWorkD02Base.h"

class cPlWork;

class cMBsWorkD02 : public cBsWork, public cMBsWorkD02Base {
  QEL_DECLARE_DTI(cMBsWorkD02)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkD02>;
  class cLocalParams;
  static constexpr uint32_t kWorkDef = 306;
  static constexpr uint32_t kSetKind = 0x20132;
  static constexpr const char* kDemoName = "Castell";
  static constexpr uint32_t kPrePriority = 49, kDemoPriority = 50, kMovePriority = 129, kIllusionPriority = 130,
                            kPulsePriority = 131, kSeqPriority = 385, kPostPriority = 561;
  static constexpr int32_t kFirstBossId = 3, kSecondBossId = 27;
  // Actions of changeAction; 8 is none.
  enum Action : int32_t {
    kActApp = 0, kActStay = 1, kActMove = 2, kActWhip = 3, kActHalo = 4, kActReflector = 5, kActRay = 7,
    kActNone = 8
  };
  // Status bits: byte index times 8 plus the bit's place.
  enum Flag : int32_t {
    kSecondBout = 0, kAppearDone = 2, kBattleOn = 3, kTrackPlayer = 4, kIllusionOn = 6, kDying = 7,
    kMoving = 8, kSwerveToPlayer = 9, kReleaseShells = 10, kCounterWindow33 = 11, kCounterWindow34 = 12,
    kCounterWindow35 = 13, kRaysDone = 14, kRayEnabled = 15,
    kRayActive = 16, kMarkerSoundPlayed = 17, kBurnVertical = 18, kBurnHorizontal = 19
  };
  // The counter reaction: double damage and a strong stun.
  static constexpr int32_t kCounterReaction = 5;
  static constexpr int32_t kRayCounterDamage = 30;
  static constexpr uint32_t kKind33 = 33, kKind34 = 34, kKind35 = 35;
  // Sounds.
  static constexpr uint32_t kLandSound = 0x5C068D14u, kMoveSound = 0xE7B4F500u, kShortMoveSound = 0x6A81D721u,
                            kOmenSound = 0xB3C56CADu, kStrikeSound = 0x60569331u, kThrowSound = 0x546C3CDEu,
                            kFlickSound = 0x447D9F3Au, kHumSound = 0x55A680B6u, kPulseSound = 0xAA4D5B18u,
                            kReflectorEndSound = 0x2A1CD554u, kRayVerticalSound = 0x005CF416u,
                            kRayHorizontalSound = 0x005CF389u, kMarkerSound = 0x8FBE0BEAu,
                            kDieStartSound = 0x3C7BB900u, kDieTrackSound = 0xA1E75625u;

  struct QelCoArgsBossMove : QelTask::QelCoArgs {
    QelCoArgsBossMove(const QelVec3& destination, float facing, float value)
        : destination(destination), facing(facing), value(value) {}
    QelVec3 destination;
    float facing;
    // The speed of an arc move, the duration of a short one.
    float value;
  };

  cMBsWorkD02() : cMBsWorkD02(0, 0, 0, 0, 0) {}
  cMBsWorkD02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkD02() override;

  static cMBsWorkD02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The top-view guest's song-mode counter, fed the boss every frame of a
  // fight with that guest; installed with the game's hooks.
  using CombatModeHook = void (*)(cPlWork* player, cWork* boss);
  static CombatModeHook sCombatModeCantra;
  static constexpr uint32_t kGuestTopWorkDef = 8;
  // One song-mode damage hit on the boss.
  void spawnModeDiveDamageHit();
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  const char* getHitParamLabel() override { return "MBS_D02"; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void makeHitResult(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  void onDamageBlowStart() override;
  void onDamageBlowEnd() override;
  bool coStop(QEL_CO_PARAMS) override;
  cObjSeq& getDirObjSeq() override;
  int32_t getBossId() override { return flag(kSecondBout) ? kSecondBossId : kFirstBossId; }
  int32_t getViewType() override { return kViewTop; }
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  // Operations.
  bool changeAction(int32_t type);
  bool selectAttack();
  void stopActions();
  bool clampToArena(const QelVec3& point, float margin, QelVec3* out = nullptr) const;
  void startBossMove(float facing, float speed, const QelVec3& destination);
  void startBossMoveShort(float facing, float frames, const QelVec3& destination);
  bool tryHaloIntercept(float haloAngle);
  bool isHaloBack();
  void playMarkerSound();
  void spawnRayLandMark();
  QelVec3 effOrigin();

  // Coroutines.
  bool coPreProc(QEL_CO_PARAMS);
  bool coUpdateSeq(QEL_CO_PARAMS);
  bool coPostProc(QEL_CO_PARAMS);
  bool coRegisterDemoName(QEL_CO_PARAMS);
  bool coActApp(QEL_CO_PARAMS);
  bool coActStay(QEL_CO_PARAMS);
  bool coActMove(QEL_CO_PARAMS);
  bool coActAtkTeleportWhip(QEL_CO_PARAMS);
  bool coActAtkSperionHalo(QEL_CO_PARAMS);
  bool coActAtkVectorReflector(QEL_CO_PARAMS);
  bool coActAtkRemoteRay(QEL_CO_PARAMS);
  bool coSubBossMove(QEL_CO_PARAMS);
  bool coSubBossMoveShort(QEL_CO_PARAMS);
  bool coSubIllusion(QEL_CO_PARAMS);
  bool coSubReflectorSound(QEL_CO_PARAMS);
  bool coSubRemoteRayRay(QEL_CO_PARAMS);

  bool flag(int32_t f) const;
  void setFlag(int32_t f, bool on = true);
  void clearFlag(int32_t f) { setFlag(f, false); }
  cLocalParams& params() { return *mParams; }
  void requestTrack(int32_t id);
  // The nearest player's position, the boss's own when there is none.
  QelVec3 playerPos();
  QelVec3 centre();

  std::unique_ptr<cLocalParams> mParams;
  uint8_t mFirstStay = 1;

 private:
  void startActionCoroutine(int32_t type);
  void playOneShot(uint32_t label);
  // The shared body of the two arc moves.
  bool runArc(QEL_CO_PARAMS, bool shortMove);
  void moveTo(const QelVec3& p);
  // The end of a stop: the successor action, the release of the hold.
  void endStop();
  // The whip attack's teleport target.
  QelVec3 teleportPoint(float& facing);
};

class cMBsWorkD02::cLocalParams {
 public:
  explicit cLocalParams(cMBsWorkD02* owner);
  virtual ~cLocalParams() = default;

  cMBsWorkD02* mOwner;
  std::vector<uint8_t> mFlags;
  int32_t mAction = kActNone;
  float mFrameStep = 0.0f;
  cMBsWorkD02Base::cMbsD02SeqCtrl mSeqCtrl;
  float mFacing = 0.0f;
  QelVec3 mHomePos;
  int32_t mMoveSlot = 1;
  QelTWeakPointer<cWork> mShotLink;
  int32_t mLastAttack = kActNone;
  int32_t mAttackRepeat = 0;
  float mRayAngle = 0.0f;
  cWorkSoundControl mSoundCtrl;
};
