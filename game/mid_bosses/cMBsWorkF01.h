#pragma once
// The mid-boss F01: a tracked war machine fought in a closed side-view
// arena. Its upper body (the main sequence) carries the guns, a caterpillar
// sequence the tracks, and during the jug boost a second machine (the jug
// sequence) rides a seat on the body. The fight loops: stay, turn toward the
// arena's middle when needed, choose an attack by weighted chance (hit
// points and the player's distance pick the weight row, low hit points force
// the jug boost and, boosted, the axel blast), run it, stay again. Boosted
// (after a jug boost) it takes a tenth of the damage and, three attacks on,
// is forced into the cool-down. The demo name "MBS_PELLIT" and event
// command 5 let the stage's scripts show, hide and move it.
//
// Every shot it fires is made through the shot hooks below (kinds 0 main
// battery shell, 1 fairy missile, 2 smoke, 3 and 4 sparks, 6 axel blast),
// which make the boss's own shots unless replaced; with a hook cleared
// nothing is fired.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/cBsWork.h"

class QelPaletteAnimePlayer;

class cMBsWorkF01 : public cMBsWork {
  QEL_DECLARE_DTI(cMBsWorkF01)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkF01>;
  class cEffWorkMBsF01;

  static constexpr const char* kDemoName = "MBS_PELLIT";
  static constexpr const char* kPackage = "Mbsf01_01.osb";
  static constexpr const char* kPaletteGroup = "Mbsf01_01.osp";
  static constexpr uint32_t kSetKind = 0x20151;
  static constexpr uint32_t kWorkDefId = 337;
  static constexpr int32_t kBossId = 15;
  // Priority of the coroutine that registers the demo name, and of the idle dip.
  static constexpr uint32_t kDemoRegisterPriority = 112;
  static constexpr uint32_t kVibratePriority = 512;
  static constexpr int32_t kCaterpillarLayer = 18, kJugLayer = 17, kHoverLayer = 16, kAxelLayer = 21;
  static constexpr int32_t kShotLayer = 7, kEffectLayer = 8;
  static constexpr float kBodyHalfLength = 14.0f;
  static constexpr float kArenaProbe = 832.0f;
  static constexpr float kJugLockFrames = 600.0f;
  static constexpr int32_t kBoostActions = 3;

  // Attack numbers of the brain.
  enum Action : int32_t {
    kMainBattery = 0,
    kFairyMissile = 1,
    kDrillTrain = 2,
    kAxelBlast = 3,
    kJugBoost = 4,
    kNone = 5,
    kCoolDown = 6,
  };
  // Bits of mFlags.
  enum Flag : uint32_t {
    kChosen = 0x001,
    kForcedBoostUsed = 0x002,
    kForcedAxelHalf = 0x004,
    kForcedAxelThird = 0x008,
    kAppeared = 0x010,
    kBoosted = 0x020,
    kGuardAll = 0x040,
    kAxelCharging = 0x080,
    kAxelUsed = 0x100,
  };
  // Shot kinds.
  enum ShotKind : int32_t {
    kShotShell = 0,
    kShotMissile = 1,
    kShotSmoke = 2,
    kShotImpact = 3,
    kShotSpark = 4,
    kShotExplosion = 5,
    kShotAxelBlast = 6,
  };
  // The axel blast's command bits: the turn begins, the turn is done, the end.
  static constexpr uint32_t kBeamTurn = 0x4, kBeamTurned = 0x8, kBeamEnd = 0x10;

  // Makes a shot: position, kind, facing, master, extra value (the fairy
  // missile's angle in radians). The work is not yet attached.
  using ShotMaker = cWork* (*)(const QelVec3& pos, int32_t kind, int32_t facing, cWork* master, float extra);
  // Sets command bits on the axel blast.
  using ShotCommand = void (*)(cWork* shot, uint32_t bits);
  static ShotMaker sShotMaker;
  static ShotCommand sShotCommand;
  static cWork* makeShot(const QelVec3& pos, int32_t kind, int32_t facing, cWork* master, float extra);
  static void commandShot(cWork* shot, uint32_t bits);

  struct QelCoArgscoActionStay : QelTask::QelCoArgs {
    explicit QelCoArgscoActionStay(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgsDrill : QelTask::QelCoArgs {
    explicit QelCoArgsDrill(QelObjSeq::SPtr drill = nullptr) : drill(std::move(drill)) {}
    QelObjSeq::SPtr drill;
  };
  struct QelCoArgsBeam : QelTask::QelCoArgs {
    explicit QelCoArgsBeam(QelTWeakPointer<cWork> beam = nullptr) : beam(std::move(beam)) {}
    QelTWeakPointer<cWork> beam;
  };

  cMBsWorkF01() : cMBsWorkF01(0, 0, 0, 0, 0) {}
  cMBsWorkF01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkF01() override;

  static cMBsWorkF01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  const char* getHitParamLabel() override { return "MBS_F01"; }
  bool isGuardEffective(const QelHitContact& guard) override;
  bool isGuardContact(const QelHitContact& contact) override;
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieDef(QEL_CO_PARAMS) override;
  int32_t getBossId() override { return kBossId; }
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;
  bool coSubActionDieBomb(QEL_CO_PARAMS) override;

  // The brain.
  int32_t chooseNextAction();
  int32_t pickWeightedAction();
  int32_t getForcedAction();
  const int32_t* getWeightRow();
  bool canJugBoost() const;
  void startAction(int32_t action);
  void startStay(float frames);
  void measureArena();
  // The facing toward the arena's middle; whether the player is behind.
  int32_t facingForCentre();
  bool isPlayerBehind();

  // Shared attack operations.
  void playLoopSound(uint32_t label, uint32_t group);
  void dropSparks(float& timer, bool shortInterval);
  void dropTrail(float& left, uint8_t& side, bool hovering, bool forceSmoke);
  void fireAimedShot(float& timer, bool hovering);
  float getAimAngle();
  void updateHoverGuns(float& shotTimer, float& left, uint8_t& side, bool hovering);
  bool isMoveBlocked();
  cWork* spawnShot(int32_t kind, const QelVec3& pos, int32_t facing, float extra = 0.0f);
  // The effect work of the kind on scene layer 8, or as a child of the boss
  // at an offset from it.
  cEffWorkMBsF01* spawnEffect(int32_t kind, const QelVec3& pos);
  cEffWorkMBsF01* spawnChildEffect(int32_t kind, const QelVec3& offset);
  void attachChild(cWork* work);
  // Facing change with the mirror.
  void flipFacing();
  void playBody(const char* track);
  void playCaterpillar(const char* track);
  void playCaterpillarMove(int32_t direction);
  // Palettes: the running ones cleared, then the label played.
  void playPalette(const char* label);
  void playNormalPalette();
  void setPaletteLabels(const char* normal, const char* damage);
  void stopFlash();
  void startFlash();
  void playOneShot(uint32_t label);
  void stopLoopSound() { mSound.stop(0.0f); }
  void setBodyBox(int32_t x, int32_t y, int32_t w, int32_t h) { setTerrainHitBox(x, y, w, h, 0); }
  void moveBy(const QelVec3& delta);
  void stopPositionMotions();
  // The floor below the boss, or its own y when no floor is met.
  float floorBelow();

  // Main battery and fairy missile.
  float getFarEdgeX() const;
  QelVec3 getHoverTarget() const;
  QelVec3 getHoverVelocity(const QelVec3& point) const;
  QelVec3 getHoverAccel(const QelVec3& point) const;
  bool canFireMainBattery(float step, float startX, int32_t fired) const;
  void fireMainBattery();
  void updateShotFlash(float& timer);

  // Jug boost.
  QelVec3 getJugSeatOffset();
  void createJugSeq();
  void putJug(const QelVec3& at) { mJugSeq.setPos(at); }

  // Axel blast: the camera tremor that coMain steps.
  void updateAxelTremor(float& timer);

  // Coroutines.
  bool coRegisterDemoName(QEL_CO_PARAMS);
  bool coMaVibrate(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionTurn(QEL_CO_PARAMS);
  bool coActionMainBattery(QEL_CO_PARAMS);
  bool coActionFairyMissile(QEL_CO_PARAMS);
  bool coActionFairyMissileFall(QEL_CO_PARAMS);
  bool coActionDrillTrain(QEL_CO_PARAMS);
  bool coActionDrillTrainStart(QEL_CO_PARAMS);
  bool coActionDrillTrainGround(QEL_CO_PARAMS);
  bool coActionDrillTrainWall(QEL_CO_PARAMS);
  bool coActionDrillTrainCeil(QEL_CO_PARAMS);
  bool coActionDrillTrainFall(QEL_CO_PARAMS);
  bool coActionDrillTrainKnockBack(QEL_CO_PARAMS);
  bool coActionDrillTrainEnd(QEL_CO_PARAMS);
  bool coActionAxelBlast(QEL_CO_PARAMS);
  bool coActionAxelBlastStart(QEL_CO_PARAMS);
  bool coActionAxelBlastTurn(QEL_CO_PARAMS);
  bool coActionAxelBlastEnd(QEL_CO_PARAMS);
  bool coActionJugBoostStart(QEL_CO_PARAMS);
  bool coActionJugBoostAttack(QEL_CO_PARAMS);
  bool coActionJugBoostEnd(QEL_CO_PARAMS);
  bool coActionCoolDown(QEL_CO_PARAMS);
  bool coActionAppear(QEL_CO_PARAMS);

  QelTWeakPointer<QelPaletteAnimePlayer> mFlashPalette;
  QelTWeakPointer<cWork> mDeathEffect;
  cWorkSoundControl mSound;
  cObjSeq mJugSeq;
  cObjSeq mCaterpillarSeq;
  int32_t mPrevAction = kNone;
  int32_t mLastAction = kNone;
  uint32_t mFlags = 0;
  int32_t mBoostActionsLeft = 0;
  float mArenaCenterX = 0.0f, mArenaCenterY = 0.0f, mArenaWidth = 0.0f, mArenaHeight = 0.0f;
  float mJugCoolDown = 0.0f;

 private:
  template <class C>
  void switchTo(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelCoArgs* args = nullptr) {
    changeAction(static_cast<Coroutine>(action), name, args);
  }
  void setupResources();
};

// The boss's short-lived sprite effects: muzzle flash, turn smoke,
// cool-down smoke, trail puff and the axel blast's flash (kinds 0 to 4);
// each ends when its track has played.
class cMBsWorkF01::cEffWorkMBsF01 : public cEffWork {
  QEL_DECLARE_DTI(cEffWorkMBsF01)
 public:
  using SPtr = QelTSharedPointer<cEffWorkMBsF01>;
  static constexpr int32_t kLayer = 23;

  cEffWorkMBsF01() : cEffWorkMBsF01(0, 0, 0, 0) {}
  cEffWorkMBsF01(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffWorkMBsF01() override;

  static cEffWorkMBsF01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cEffWorkMBsF01* create(const QelVec3& pos, int32_t kind, int32_t facing);
  // The track of a kind; null outside 0 to 4.
  static const char* trackOf(int32_t kind);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);

  cObjSeq mSeq;
};
