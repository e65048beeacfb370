#pragma once
// The second form of the final boss (boss id 19, hit parameters "BS07_02"):
// a side-view boss between two walls with one of six elements at a time.
// The element decides its palette, the stage background's colour, the
// weights of its next action and the shells its shots make. Between actions
// it stands; after one to four shots it changes element; from two thirds of
// its hit points down it may run its combination attack with its alter egos
// and ends it tired, when one attack type deals it five times its damage.
//
// Also the name tables it and its alter ego read: the element palettes and
// background sequences, their fades and its animation tracks.
//
// Coroutine keys: 128 the action, 129 the air recoil, 130 the background
// colour, 131 the alter-ego spawners of the combination steps.
#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/final_boss/cBsWork07.h"

namespace BsWork07 {

namespace SecondForm {
class cEffect;
class cAfterimage;
class cAlterEgo;
}  // namespace SecondForm

class cSecondForm : public cBsWork07 {
  QEL_DECLARE_DTI(BsWork07::cSecondForm)
 public:
  using SPtr = QelTSharedPointer<cSecondForm>;
  static constexpr int32_t kBossId = 19;
  static constexpr const char* kPackage = "Bs07_02.osb";
  static constexpr const char* kPaletteGroup = "Bs07_02.osp";

  enum Element : int32_t { kNormal = 0, kRed = 1, kGreen = 2, kBlue = 3, kYellow = 4, kTired = 5 };
  enum PaletteState : int32_t { kPaletteChange = 0, kPaletteIdle = 1, kPaletteDamage = 2 };
  enum ActionKind : int32_t { kSlide = 0, kWarp = 1, kGroundShot = 2, kAirShot = 3, kNoAction = 4 };
  enum Track : uint32_t {
    kStay = 0, kWarpOut, kWarpIn, kMoveFront, kMoveTurn, kMoveBack, kJumpStandby, kJumpUp, kJumpDown,
    kShotGroundStandby, kShotGround, kShotGroundEnd, kShotAirStandby, kShotAir, kShotAirEnd,
    kUpperShotGroundStandby, kUpperShotGround, kUpperShotGroundEnd, kUpperShotAirStandby, kUpperShotAir,
    kUpperShotAirEnd, kDownShotGroundStandby, kDownShotGround, kDownShotGroundEnd, kDownShotAirStandby,
    kDownShotAir, kDownShotAirEnd, kShockwaveRound, kShockwaveRoundEnd, kColorChangeGround, kColorChangeAir,
    kDead, kTrackCount
  };
  static constexpr int32_t kRecoilPriority = 129, kBgPriority = 130, kSpawnerPriority = 131;
  static constexpr float kHalfWidth = 12.0f, kWallReach = 512.0f, kFloorTiles = 16.0f;
  static constexpr uint32_t kChangeSound = 0x9ca3d10du, kSlideSound = 0x3d490d44u, kWarpInSound = 0xd7fc4727u,
                            kWarpOutSound = 0xdb79f7c5u, kLandSound = 0xcde3697eu, kJumpSound = 0xa21c68f3u;
  // The attack type that the tired form takes five-fold.
  static constexpr uint32_t kTiredType = 16;
  // Draws of the element cycle before the missing elements are added in
  // order: the generator answers 0 without a scene.
  static constexpr int32_t kMaxElementDraws = 64;

  struct QelCoArgsFrames : QelTask::QelCoArgs {
    explicit QelCoArgsFrames(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgsStrong : QelTask::QelCoArgs {
    explicit QelCoArgsStrong(bool strong = false) : strong(strong) {}
    bool strong;
  };
  // One element shot: air or ground, the element's row and the strong flag.
  struct QelCoArgsShot : QelTask::QelCoArgs {
    QelCoArgsShot(bool air = false, int32_t element = kNormal, bool strong = false)
        : air(air), element(element), strong(strong) {}
    bool air;
    int32_t element;
    bool strong;
  };
  struct QelCoArgsHitBack : QelTask::QelCoArgs {
    QelCoArgsHitBack(float angle = 0.0f, float speed = 0.0f, float decel = 0.0f)
        : angle(angle), speed(speed), decel(decel) {}
    float angle, speed, decel;
  };

  // The tracks and timings of one element shot.
  struct ShotRow {
    uint32_t standby, strongStandby;
    float charge, strongCharge;
    int32_t shots;
    uint32_t shot, strongShot;
    uint32_t end, strongEnd;
  };
  static const ShotRow& shotRow(bool air, int32_t element);

  cSecondForm() : cSecondForm(0, kSecondForm, 0, 0) {}
  cSecondForm(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cSecondForm() override;
  static cSecondForm* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Name hashes of the element tables; an index outside them is out of range.
  static uint32_t getPaletteHash(uint32_t element, uint32_t state);
  static uint32_t getBgSequenceHash(uint32_t element);
  // The background fades of an element; 0 for the tired element, which has none.
  static uint32_t getBgFadeInHash(uint32_t element);
  static uint32_t getBgFadeOutHash(uint32_t element);
  static uint32_t getTrackHash(uint32_t index);

  // The weights [slide, warp, ground shot, air shot] × 100 for the distance
  // to the player and the element, before the last kind and the strong roll
  // take theirs away.
  static std::array<int32_t, 4> baseWeights(float dx, int32_t element);
  // The damage of a type-16 hit while tired: five-fold, rounded, capped.
  static int16_t tiredDamage(int16_t damage);

  const char* getHitParamLabel() override { return "BS07_02"; }
  int32_t getBossId() override { return kBossId; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool canStopBlock() override { return false; }
  bool coActionDieDef(QEL_CO_PARAMS) override;
  void startBattleTasks() override;
  bool coMainChild(QEL_CO_PARAMS) override;
  bool isTargetable() override;

  // The element model.
  void refillElementQueue();
  bool rollCombinationAttack();
  void selectNextAction();
  void faceNearestPlayer();
  void setElement(int32_t element);
  void applyEffectPalettes();
  void setChargeEffect(bool strong, bool on);
  void setComboEffect(bool on);
  void spawnAfterimage();
  void spawnAlterEgo(const QelVec3& at, int32_t facing);
  QelObjSeq::QelPlayer* warp(bool in);
  void startHitBack();
  QelObjSeq::QelPlayer* playTrack(uint32_t index);
  bool trackPlayedOut() const;
  bool isPlaying(uint32_t index) const { return getCurrentTrack() == getTrackHash(index); }
  float forwardSign() const { return mDirection == 0 ? 1.0f : -1.0f; }
  QelVec3 muzzle(float mx, float my) const;
  // The aim of the air shots of Normal and Blue, clamped forward and down.
  float airAimAngle();
  static float clampAirAim(float angle, int32_t facing);
  void fireShells(bool air, int32_t element, bool strong, int32_t index, float aim);
  void standAt(const QelVec3& at);

  bool coBGControl(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionSelectAction(QEL_CO_PARAMS);
  bool coActionChangeElement(QEL_CO_PARAMS);
  bool coActionSlideMove(QEL_CO_PARAMS);
  bool coSubActionSlideMove(QEL_CO_PARAMS);
  bool coActionWarpMove(QEL_CO_PARAMS);
  bool coActionGroundShot(QEL_CO_PARAMS);
  bool coActionAirShot(QEL_CO_PARAMS);
  bool coElementShot(QEL_CO_PARAMS);
  bool coHitBack(QEL_CO_PARAMS);
  bool coFall(QEL_CO_PARAMS);
  bool coWaitPalette(QEL_CO_PARAMS);
  bool coRunDieBomb(QEL_CO_PARAMS);
  bool coRunRoomBomb(QEL_CO_PARAMS);

  // The combination attack.
  struct QelCoArgsElement : QelTask::QelCoArgs {
    explicit QelCoArgsElement(int32_t element = kNormal, bool animate = true) : element(element), animate(animate) {}
    int32_t element;
    bool animate;
  };
  static int32_t comboStep(uint32_t index);
  // Where the red step and its alter egos warp in, and the facing there.
  void getComboRedPosition(QelVec3& at, int32_t& facing);
  bool allAlterEgosIdle() const;
  bool isComboEffectBusy() const;
  bool coActionCombinationAttack(QEL_CO_PARAMS);
  bool coActionCombinationAttackEnd(QEL_CO_PARAMS);
  bool coCombinationAttack(QEL_CO_PARAMS);
  bool coCombinationAttackChangeElement(QEL_CO_PARAMS);
  bool coCombinationAttackNormal(QEL_CO_PARAMS);
  bool coCombinationAttackRed(QEL_CO_PARAMS);
  bool coCombinationAttackGreen(QEL_CO_PARAMS);
  bool coCombinationAttackBlue(QEL_CO_PARAMS);
  bool coCombinationAttackYellow(QEL_CO_PARAMS);
  bool coSubCombinationAttackRed(QEL_CO_PARAMS);
  bool coSubCombinationAttackGreen(QEL_CO_PARAMS);
  bool coSubCombinationAttackBlue(QEL_CO_PARAMS);
  bool coWarpOutOfStep(QEL_CO_PARAMS);

  std::array<QelTSharedPointer<SecondForm::cEffect>, 2> mEffects;
  std::vector<QelTSharedPointer<SecondForm::cAlterEgo>> mAlterEgos;
  int32_t mShotsAllowed = 0;
  int32_t mShotsDone = 0;
  int32_t mElement = kNormal;
  // Insertion order; no value twice.
  std::vector<int32_t> mElementQueue;
  int32_t mLastAction = kNoAction;
  std::list<QelTSharedPointer<SecondForm::cAfterimage>> mAfterimages;
  int32_t mBgElement = kNormal;
  std::list<int32_t> mBgQueue;
  float mFloorY = 0.0f;
  float mRightWallX = 0.0f;
  float mLeftWallX = 0.0f;
  bool mComboLastRoll = false;
  bool mComboUnlocked = false;
  bool mInCombination = false;
  // Whether the last track asked for was missing (it counts as played out).
  bool mTrackMissing = false;
  bool mDieBombRunning = false;
  bool mRoomBombRunning = false;
  // The spawner of the running combination step.
  bool mSpawnerRunning = false;
  QelTWeakPointer<QelPaletteAnimePlayer> mChangePalette;
};

}  // namespace BsWork07
