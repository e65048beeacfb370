#pragma once
// Mid-boss B01, the bush-room ambusher of the second area's top view. It
// hides in the bushy walls of a room of 396 by 220 pixels round the point
// where it was placed, runs along them out of sight while the bushes
// shake, leaps into the room and back out, throws bombs and sickles, shows
// off its bamboo spear, rushes across the room and answers a hit taken in
// its counter pose with a dodge and a counter-dash. Service coroutines:
// the pre-process (49), the demo name "Pukka" (50), the sequence update
// (385) and the post-process (561); actions run at 128.
//
// Angles count from +y toward +x (angleToVector); every timer counts by
// the boss's frame step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/cBsWork.h"
#include "game/mid_bosses/cMBsWorkB01Base.h"

class cMBsWorkB01 : public cBsWork, public cMBsWorkB01Base {
  QEL_DECLARE_DTI(cMBsWorkB01)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkB01>;
  class cLocalParams;
  static constexpr uint32_t kWorkDef = 273;
  static constexpr uint32_t kSetKind = 0x20111;
  static constexpr int32_t kBossId = 2;
  static constexpr const char* kDemoName = "Pukka";
  static constexpr uint32_t kPrePriority = 49, kDemoPriority = 50, kSeqPriority = 385, kPostPriority = 561;
  // The half sizes of the wall track round the arena centre, and the cut
  // of its corners.
  static constexpr float kHalfW = 198.0f, kHalfH = 110.0f, kCorner = 40.0f;
  // Actions of startAction; 5 is none.
  enum Action : int32_t { kActStay = 0, kActSickle = 1, kActSpear = 2, kActRush = 3, kActCounter = 4, kActNone = 5 };
  // Status bits: byte index times 8 plus the bit's place.
  enum Flag : int32_t {
    kFightStarted = 0, kTripleBomb = 1, kSpearMode = 2, kFacePlayer = 3, kFirstSickle = 5, kInArena = 6,
    kAutoEscape = 7, kInsideRect = 8, kWasInsideRect = 9, kCounterOpen = 10, kPlayerStruck = 11,
    kDodgeIllusion = 12, kDefeated = 13, kWallMove = 14, kBlastSoundKeep = 15
  };
  static constexpr uint32_t kLeafSound = 0x3f05920cu, kThrowSound = 0x4684dfd4u, kRushSound = 0xb7f72b1cu,
                            kDodgeSound = 0xf4601466u, kStrikeSound = 0xbaabfa89u, kDeathSound = 0x3c7bb900u,
                            kBlastSound = 0x5d6c3bb8u;
  // What a reflected bomb or sickle deals the boss, whatever its table.
  static constexpr int16_t kOwnShotDamage = 40;
  // The game flag that doubles the damage of the boss and its sickles.
  static constexpr int32_t kHardFlag = 786;

  cMBsWorkB01() : cMBsWorkB01(0, 0, 0, 0, 0) {}
  cMBsWorkB01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkB01() override;

  static cMBsWorkB01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  bool isNearScreen() override;
  float getScreenMargin() override { return 48.0f; }
  const char* getHitParamLabel() override { return "MBS_B01"; }
  void onSensorHit(const QelHitContact& contact, uint8_t fresh) override;
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  int32_t getViewType() override { return kViewTop; }
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  void onDamageBlowStart() override;
  void onDamageBlowEnd() override;
  bool coStop(QEL_CO_PARAMS) override;
  bool acceptsAreaEffect() override;
  cObjSeq& getDirObjSeq() override;
  int32_t getBossId() override { return kBossId; }
  bool coMain(QEL_CO_PARAMS) override;

  // Operations.
  bool startAction(int32_t type);
  bool selectAttack();
  QelVec3 getEntryPoint(int32_t index, bool outer) const;
  bool isInsideArena(float margin, const QelVec3& p) const;
  void clampToWallPath(QelVec3& p) const;
  int32_t getWallSegment(const QelVec3& p, int32_t previous) const;
  float getWallDirection(const QelVec3& from, const QelVec3& to) const;
  bool moveAlongWall(QelVec3& p, float distance, float direction, const QelVec3* target) const;
  void pickWallTarget();
  float getRushDistance() const;
  bool isTargetAttacking();
  bool isHitBoxInSolid();
  QelVec3 getPlayerPos();
  void spawnLeafBurst(const QelVec3& position, const QelVec3& direction);
  void keepBlastSound();

  // Coroutines.
  bool mbs01_b01_co_preProc(QEL_CO_PARAMS);
  bool mbs01_set_recv_demomsg_enable(QEL_CO_PARAMS);
  bool mbs01_b01_co_updateSeq(QEL_CO_PARAMS);
  bool mbs01_b01_co_postProc(QEL_CO_PARAMS);
  bool mbs01_b01_co_act_stay(QEL_CO_PARAMS);
  bool mbs01_b01_co_act_atk_sickle(QEL_CO_PARAMS);
  bool mbs01_b01_co_act_appeal_spear(QEL_CO_PARAMS);
  bool mbs01_b01_co_act_atk_rush(QEL_CO_PARAMS);
  bool mbs01_b01_co_act_atk_counter(QEL_CO_PARAMS);
  bool mbs01_b01_sub_act_out(QEL_CO_PARAMS);
  bool mbs01_b01_sub_act_entry(QEL_CO_PARAMS);
  bool mbs01_b01_sub_act_move_in_wall(QEL_CO_PARAMS);
  bool mbs01_b01_sub_act_bon(QEL_CO_PARAMS);
  bool mbs01_b01_sub_act_check_esc_leaf_boot(QEL_CO_PARAMS);
  bool mbs01_b01_sub_act_illusion(QEL_CO_PARAMS);

  bool flag(int32_t f) const;
  void setFlag(int32_t f, bool on = true);
  void clearFlag(int32_t f) { setFlag(f, false); }
  cLocalParams& params() { return *mParams; }
  const cLocalParams& params() const { return *mParams; }
  void requestTrack(int32_t id);
  QelVec3 centre();
  void setSeqVisible(bool visible);

  std::unique_ptr<cLocalParams> mParams;

 private:
  void playOneShot(uint32_t label);
  // The position of the frame: position and previous position at once.
  void placeAt(const QelVec3& p);
  // Both position channels at a constant velocity (pixels per frame).
  void driveAt(const QelVec3& velocity);
  void stopDrive();
  // Each moving position channel keeps its velocity and slows to rest in
  // the frames.
  void skid(float frames);
  bool isDriving() const;
  // Both position channels eased out over the distance in the frames.
  void easeBy(const QelVec3& distance, float frames);
  // The leap shared by the leap out and in.
  bool runLeap(QEL_CO_PARAMS, bool out);
};

class cMBsWorkB01::cLocalParams {
 public:
  explicit cLocalParams(cMBsWorkB01* owner);
  virtual ~cLocalParams() = default;

  // Draws an entry point of the lottery (1 to 4 in the first cycle, then
  // the four other than the last drawn) and takes it out.
  int32_t drawEntryPoint();

  cMBsWorkB01* mOwner;
  std::vector<uint8_t> mFlags;
  float mDamageRate = 1.0f;
  int32_t mAction = kActNone;
  float mFrameStep = 0.0f;
  cMBsWorkB01Base::cMbsB01SeqCtrl mSeqCtrl;
  float mFacing = 180.0f;
  QelVec3 mHomePos;
  QelVec3 mTargetPos;
  uint32_t mEntryLottery = 0x1e;
  int32_t mEntryIndex = 0;
  int32_t mSpearPhase = 1;
  int32_t mSeriesCount = 0;
  QelVec3 mPushDir;
  int32_t mRushLevel = 0;
  cWorkSoundControl mSoundCtrl;
};
