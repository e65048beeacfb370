#pragma once
// The sixth boss lives inside the floor of its side-view arena: a floor
// strip with a great eye. Nothing the player fires can hurt it; each hard
// landing of the player on the floor above it makes it hit itself with a
// one-frame damage hit. Meanwhile it summons waves of enemies through its
// own rush generator; a wave not cleared in 1200 frames heals it by 10.
// When its hit points run low it slides away along the floor, out of
// reach, and comes back after a while. The eye follows the player.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cHitRectList.h"
#include "game/bosses/cBsWork.h"

namespace GmkWorkGnrt {
class cGmkWorkGnrtBs06;
}
class cPlWork;

class cBsWork06 : public cBsWork {
  QEL_DECLARE_DTI(cBsWork06)
 public:
  using SPtr = QelTSharedPointer<cBsWork06>;

  static constexpr uint32_t kWorkDef = 6;
  static constexpr int32_t kFightId = 36;
  static constexpr int32_t kLayer = 9, kEyeLayer = 8;
  static constexpr int32_t kTaskGroup = 6;
  static constexpr float kSlideSpeed = -6.0f, kAway = 512.0f, kLoop = 1024.0f;
  static constexpr float kRushTime = 1200.0f, kRushRest = 240.0f;
  static constexpr int32_t kRushHeal = 10;
  static constexpr int32_t kLowHpOn = 20, kLowHpOff = 50;
  static constexpr float kStayFrames[4] = {300.0f, 240.0f, 240.0f, 180.0f};
  // The floor strip in which the boss can be hit.
  static constexpr int32_t kFloorRect[4] = {0, 64, 416, 32};
  static constexpr uint32_t kRushStartSound = 0x4DE7CF31u, kRushClearSound = 0xC3B19975u,
                            kRushFailSound = 0xC17F7E25u, kEyeOpenSound = 0xC1B0101Au, kDeathSound = 0xEA8CD66Du,
                            kFadeSound = 0xACC1BA67u;
  static constexpr int32_t kWhiteWipeFade = 38;
  static constexpr float kFadeFrames = 64.0f;
  static constexpr uint32_t kGuestWorkDef = 7;

  enum EyeState : int32_t { kEyeOpen = 0, kEyeOpening = 1, kEyeHidden = 255 };
  enum MoveState : int32_t { kStaying = 0, kSliding = 1, kReturning = 2, kAppearing = 255 };
  enum BodyState : int32_t { kBodyNormal = 0, kBodyRush = 1, kBodyDying = 2, kBodyHidden = 255 };

  // What the guest character does each frame while it is the player in
  // this fight: its song-mode hits. Installed by the guest character; null
  // until then.
  using CombatModeHook = void (*)(cPlWork* player, cBsWork06* boss);
  static CombatModeHook sCombatModeCantra;

  struct QelCoArgsFrames : QelTask::QelCoArgs {
    explicit QelCoArgsFrames(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgsWave : QelTask::QelCoArgs {
    explicit QelCoArgsWave(int32_t wave = 0) : wave(wave) {}
    int32_t wave;
  };
  struct QelCoArgsPlain : QelTask::QelCoArgs {};

  cBsWork06() : cBsWork06(0, 0, 0, 0) {}
  cBsWork06(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cBsWork06() override;
  static cBsWork06* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  const char* getHitParamLabel() override { return "BS06"; }
  int32_t getBossId() override { return kFightId; }
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool coEventAppearanceMain(QEL_CO_PARAMS) override;
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;

  // A damage hit of the level owned by this boss, hung under it; null when
  // none could be made.
  cWork* spawnDamageHit(int32_t level);
  // The damage-hit level of a landing's notice level (a signed byte: the
  // tank's 255 is -1): none (-1) for 0 or less.
  static int32_t damageLevelOf(int32_t noticeLevel);
  // The nearest player stands on the floor above the boss.
  bool isPlayerOnTop();
  // Switched on at 20 hit points or less, off again at 50 or more.
  bool isLowHpMode();
  // An unused entry of the four-entry bag, marked used; a used-up bag is
  // emptied first.
  int32_t drawFromBag(uint8_t& bag);
  GmkWorkGnrt::cGmkWorkGnrtBs06* generator() const;

  bool coActionDeadAfter(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionEscape(QEL_CO_PARAMS);
  bool coEye(QEL_CO_PARAMS);
  bool coBody(QEL_CO_PARAMS);
  bool coRush(QEL_CO_PARAMS);
  bool coSubRush(QEL_CO_PARAMS);
  bool coRusnEndEff(QEL_CO_PARAMS);
  bool coRegistHitRect(QEL_CO_PARAMS);
  bool coSubActionDieFade(QEL_CO_PARAMS);

  float mHomeX = 0.0f;
  QelTWeakPointer<GmkWorkGnrt::cGmkWorkGnrtBs06> mGenerator;
  int32_t mEyeState = kEyeHidden;
  int32_t mMoveState = kAppearing;
  int32_t mBodyState = kBodyHidden;
  uint8_t mLowHpMode = 0;
  uint8_t mRushBag = 0;
  uint8_t mStayBag = 0;
  cHitRectList mHitRects;

 private:
  void startStay();
  void playOneShot(uint32_t label);
  void moveX(float dx);
};
