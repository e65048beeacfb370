#pragma once
// Top-view enemy T05: a stationary body with one eye and a mouth. The eye
// follows the nearest player; whenever no shell of its last fan lives it
// opens its mouth and fires five shells over the quarter of the compass the
// player stands in, and it blinks every 240 frames. A prey T01 ("EMH01_03")
// within 80 pixels is caught with a ten-segment tentacle and swallowed;
// then T05 swells, turns its hit shape off and for 180 frames releases a
// swarm of small T05_2 that fly straight at the player, and dies once the
// last of them is gone.
//
// T06 shares the prey search and the tentacle (EmWorkT05::cTentacle).
#include <cstddef>
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/enemies_top/cEmWorkT01.h"

namespace EmWorkT05 {

// The eaters' tentacle: ten segments of a package track hanging from the
// owner at the root, segment k placed at k tenths of the tip. The tip is
// relative to the root; the catch test reads the owner's position plus the
// tip, without the root's height.
class cTentacle {
 public:
  static constexpr int32_t kSegments = 10;
  static constexpr int32_t kLayer = 19;
  static constexpr float kSpeed = 6.0f;
  static constexpr float kCatchTolerance = 16.0f;

  // Loads the segments with the owner's hit parameters, plays the track and
  // hides them, all at the root.
  void setup(cWork* owner, const char* fileName, const char* track, float rootY);
  void end();
  void show(bool shown);
  // Each segment is turned about z by the angle (radians).
  void setRotation(float radians);
  // Puts segment k at tip x k/10 + the root.
  void place();
  QelVec3 root(const QelVec3& ownerPos) const { return {ownerPos.x, ownerPos.y + mRootY, ownerPos.z}; }
  // Velocity: the unit vector from the root to the point, times the speed.
  void aimFrom(const QelVec3& from, const QelVec3& to, float speed);
  // One frame of the reach toward the prey's centre; true once it caught
  // on both axes.
  bool reachStep(const QelVec3& ownerPos, const QelVec3& preyCentre);
  // Whether the tip is back at the root on both axes, each tested in the
  // direction of the velocity.
  bool isBackAtRoot() const;
  // One frame of the pull: the tip follows the prey's centre; true once it
  // is back at the root.
  bool pullStep(const QelVec3& ownerPos, const QelVec3& preyCentre);
  // Aims the tip back at the root at 6 pixels a frame.
  void startRetract();
  // One frame of retracting alone; true once back at the root.
  bool retractStep();

  cObjSeq mSegments[kSegments];
  float mFactors[kSegments] = {};
  QelVec3 mTip;
  QelVec3 mVelocity;
  float mRootY = 0.0f;
  float mRotation = 0.0f;
};

// The resource descriptor the eaters share: a body box of (0, 16, 24, 32)
// dealing 2 on contact, centred 16 above the origin, drawn on layer 17.
cEmWork::cResourceDesc eaterDesc(const char* osb, const char* osp, const char* label);
// Whether the link still names a work that has not ended.
bool isLive(const QelTWeakPointer<cWork>& link);
// How many of the links do.
template <size_t N>
int32_t countLive(const QelTWeakPointer<cWork> (&links)[N]) {
  int32_t n = 0;
  for (const QelTWeakPointer<cWork>& link : links) n += isLive(link) ? 1 : 0;
  return n;
}
// Plays the label with the group 0x8001, no delay and priority 128.
void playOwnSound(cWork& work, uint32_t label);
// Whether the prey link still names a live prey with hit points left.
bool isPreyAlive(const QelTWeakPointer<cEmWorkT01>& prey);
// Tells the prey to glide by the step until its centre meets the
// tentacle's root.
void startEaten(cEmWorkT01& prey, const cEmWork& eater, const cTentacle& tentacle, const QelVec3& step);
// The swallowed prey: hidden, marked defeated and ended.
void swallow(cEmWorkT01& prey);
// Moves the eye to look 2 pixels toward the aim angle (degrees, 0 straight
// up, 90 along +x) from its rest point `restY` above the origin.
void aimEye(cObjSeq& eye, float angleDeg, float restY);

// What an eater class tells the behaviour T05 and T06 share.
struct cEaterParams {
  const char* mOsb;
  const char* mOsp;
  const char* mLabel;
  // The track-name table, cEater::kTrackCount names in its order.
  const char* const* mTracks;
  // The aim point (and the eye's rest point) and the tentacle's root above
  // the origin.
  float mAimY;
  float mRootY;
  float mEyeSortKey;
  QelVec3 mShadowOffset;
  // The class's bits of the mouth being open and of the attack being ready.
  uint32_t mMouthOpenBit;
  uint32_t mAttackReadyBit;
  uint32_t mShootSound;
  uint32_t mCatchSound;
  uint32_t mSwellSound;
  uint32_t mOpenSound;
  // The prey glides in at the tentacle's speed times this.
  float mPullFactor;
  // Straight segments: turned along the line to the prey and Y-sorted.
  bool mStraightSegments;
};

// The eye-and-mouth eaters' shared behaviour: the eye following the
// nearest player, the blink, the attack whenever none of the last attack's
// shots lives, the tentacle's predation of a prey T01 and the swelling
// after it. It adds no type record: T05 and T06 stand directly on cEmWork
// in the type chain.
class cEater : public cEmWork {
 public:
  static constexpr uint32_t kPredation = 1u << 2;
  static constexpr uint32_t kPreyLost = 1u << 3;
  enum Track : int32_t {
    kWait = 0, kBlinkOpen, kBlinkClose, kAttackOpen, kAttackClose, kEye, kBlinkAttackOpen, kBlinkAttackClose,
    kHard, kHardWait, kHardOpen, kSub, kTentacle, kTrackCount
  };
  static constexpr int32_t kMouthWait = 6;
  static constexpr int32_t kCloseWait = 4;
  static constexpr int32_t kSwellWait = 20;
  static constexpr int32_t kBlinkPeriod = 240;
  static constexpr float kCounterWindow = 14.0f;
  static constexpr float kPreyRadius = 80.0f;

  // The aim angle in degrees.
  struct QelCoArgsAim : QelTask::QelCoArgs {
    explicit QelCoArgsAim(float angle = 0.0f) : angle(angle) {}
    float angle;
  };
  struct QelCoArgsPrey : QelTask::QelCoArgs {
    explicit QelCoArgsPrey(cEmWorkT01* prey = nullptr) : prey(prey) {}
    QelTWeakPointer<cEmWorkT01> prey;
  };

  cEater(const cEaterParams& params, int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cEater() override;

  bool isGuardEffective(const QelHitContact& guard) override;
  bool isGuardContact(const QelHitContact& contact) override;
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  void freezeSeq() override;
  void unfreezeSeq() override;

  // The live shots of the last attack.
  virtual int32_t countLiveShots() const = 0;
  // A passive eater only watches and blinks.
  virtual bool isPassive() const { return false; }
  // The shots of one attack, with the mouth open, given the aim angle
  // (degrees in [0, 360), 0 straight up, 90 along +x).
  virtual void releaseShots(float aimDeg) = 0;
  // The prey is swallowed: what the eater turns to (its action change).
  virtual void onPreyEaten() = 0;

  void playTrackByIndex(int32_t index);
  // The first unclaimed prey T01 of the "EMH01_03" variant within 80 pixels
  // of the eater in the game's enemy group, claimed; null without one.
  static cEmWorkT01* findPrey(cEmWork& eater);

  // The mouth opens, the shots leave, the mouth closes (QelCoArgsAim).
  bool coActionAttack(QEL_CO_PARAMS);
  bool coActionBlink(QEL_CO_PARAMS);
  bool coActionPredation(QEL_CO_PARAMS);
  // The swelling after a meal: the eye hidden, "Hard", the hit shape off,
  // "Hard_Open".
  bool coSwell(QEL_CO_PARAMS);
  void showEye(bool shown);

  const cEaterParams& mParams;
  cTentacle mTentacle;
  cObjSeq mEyeSeq;
  uint32_t mStateFlags = 0;
  int32_t mTrackOffset = 0;
};

}  // namespace EmWorkT05

class cEmWorkT05 : public EmWorkT05::cEater {
  QEL_DECLARE_DTI(cEmWorkT05)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT05>;

  static constexpr uint32_t kWorkDef = 0x105;
  // Bits of mStateFlags beyond the predation's.
  static constexpr uint32_t kMouthOpen = 1u << 0;
  static constexpr uint32_t kAttackReady = 1u << 1;
  static constexpr uint32_t kDying = 1u << 4;
  static constexpr int32_t kShotCount = 5;
  static constexpr float kAimY = 20.0f;
  static constexpr float kMuzzleY = 13.0f;
  static constexpr float kShellSpeed = 5.0f;
  static constexpr float kFanStep = 22.5f;
  static constexpr float kSwarmTime = 180.0f;
  static constexpr float kSwarmInterval = 3.0f;
  static constexpr float kSwarmSpread = 15.0f;
  static constexpr uint32_t kFanSound = 0xe1681426u;
  static constexpr uint32_t kShootSound = 0x4c102ca7u;
  static constexpr uint32_t kCatchSound = 0x4e652ae2u;
  static constexpr uint32_t kSwellSound = 0x4404631cu;
  static constexpr uint32_t kOpenSound = 0xeb6bc53bu;
  static constexpr uint32_t kLoopSound = 0x5c7dcd16u;

  cEmWorkT05() : cEmWorkT05(0, 0, 0, 0, 0) {}
  cEmWorkT05(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT05() override;

  static cEmWorkT05* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMH05_01"; }
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool acceptsAreaEffect() override { return (mStateFlags & kDying) == 0; }
  int32_t countLiveShots() const override { return EmWorkT05::countLive(mShots); }
  void releaseShots(float aim) override;
  void onPreyEaten() override { startSwarmBlast(); }
  // The fan of five shells from the start angle (degrees, 0 along +x).
  virtual void fireFanShots(float startDeg);
  virtual void startSwarmBlast();

  bool coActionSwarmBlast(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mShots[kShotCount];
  cWorkSoundControl mLoopSound;
  int32_t mSwarmCount = 0;
  float mElapsed = 0.0f;
};

// The swarm member: flies straight at 3 pixels a frame through terrain
// until it leaves the 64-pixel margin around the screen or dies, then tells
// its parent, if the parent still lives.
class cEmWorkT05_2 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT05_2)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT05_2>;

  static constexpr float kSpeed = 3.0f;
  static constexpr float kScreenMargin = 64.0f;
  static constexpr int32_t kTaskGroup = 7;

  cEmWorkT05_2() : cEmWorkT05_2(0, 0, 0, 0, 0) {}
  cEmWorkT05_2(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT05_2() override;

  static cEmWorkT05_2* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A member at the point flying along the angle (radians, direction
  // (sin a, cos a)), in scene task group 7; null without that group.
  static cEmWorkT05_2* create(const QelVec3& start, float angle, cEmWorkT05* parent);

  const char* getHitParamLabel() override { return "EMH05_02"; }
  bool isNearScreen() override;
  bool coMain(QEL_CO_PARAMS) override;
  void freezeSeq() override {}
  bool acceptsAreaEffect() override { return false; }
  // A member killed in a hit reports at once; its flight never resumes.
  void onKilled(cHitLastHit& lastHit) override;

  QelTWeakPointer<cEmWorkT05> mParent;
  float mFlightAngle = 0.0f;

 private:
  // Lowers the live parent's count, once.
  void reportToParent();
  uint8_t mReported = 0;
};
