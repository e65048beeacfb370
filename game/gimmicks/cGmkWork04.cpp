/*
 * Works a linked set of switches and gates entirely through game flags, so no object holds a
 * pointer to another. Initialization attaches the work to a surface and takes its starting state
 * from the flags; the main coroutine then hands over to a waiting action, either inactive or
 * active. A touch merely sets a shared member, which the inactive action turns into a flag, and
 * green gates poll that flag until they fall. The chosen mount selects the tracks, the body box
 * and the trigger range, so it must be settled before any of them is used.
 */
#include "game/gimmicks/cGmkWork04.h"

#include <cmath>
#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cGmkWork04, cGmkWork)

namespace {

constexpr const char* kPackage = "Set04_01.osb";
constexpr int32_t kSpriteLayer = 15;
constexpr uint32_t kBodyCategory = 0x10;
constexpr float kShakeAmplitude = 4.0f, kShakeFrames = 10.0f;
// Divided by the 16-unit step in findMount, this gives 15 steps to each side.
constexpr float kWallRay = 240.0f;

// Tracks by variant: {H, V} of idle inactive, idle active, rising, falling.
struct Tracks {
  const char* t[4][2];
};
// Null entries match the mount search: the tall gate never looks for walls and has V tracks only,
// while the red gate looks for nothing but walls and has H tracks only.
const Tracks kTracks[5] = {
    {{{"Switch_H_wait0", "Switch_V_wait0"}, {"Switch_H_wait1", "Switch_V_wait1"}, {"Switch_H_push", "Switch_V_push"},
      {nullptr, nullptr}}},
    {{{nullptr, nullptr}, {"TypeGreen_H_wait", "TypeGreen_V_wait"}, {"TypeGreen_H_in", "TypeGreen_V_in"},
      {"TypeGreen_H_out", "TypeGreen_V_out"}}},
    {{{nullptr, nullptr}, {"TypeBlue_H_wait", "TypeBlue_V_wait"}, {"TypeBlue_H_in", "TypeBlue_V_in"}, {nullptr, nullptr}}},
    {{{nullptr, nullptr}, {nullptr, "TypeBlue104_V_wait"}, {nullptr, "TypeBlue104_V_in"}, {nullptr, nullptr}}},
    {{{nullptr, nullptr}, {"TypeRed_H_wait", nullptr}, {nullptr, nullptr}, {nullptr, nullptr}}},
};

// The hit-shape table every gimmick 04 points at: an ordinary record of
// power 1 and a trigger record.
const HitAttackData kShape[2] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
                                 {HitAttackData::kTrigger, HitAttackData::kNone, 0.0f, 0, 0, 0}};

bool isWall(int32_t mount) { return mount == cGmkWork04::kLeftWall || mount == cGmkWork04::kRightWall; }

// The player's range around a gate, by mount: x0, x1, y0, y1.
const float kRange[4][4] = {{-90, 90, -176, 16}, {-90, 90, -16, 176}, {-16, 176, -90, 90}, {-176, 16, -90, 90}};

// Answers base + n, or -1 for a negative index or a sum past the last game flag. With base 722, n
// = 3 gives 725 and n = -1 gives -1.
int32_t linkedFlag(int32_t base, int32_t n) {
  const int32_t f = base + n;
  return n >= 0 && f < cGameManager::kGameFlagCount ? f : -1;
}

}  // namespace

cGmkWork04::cGmkWork04(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (mDirection == kDirLeft ? -1.0f : 1.0f);
  mHitFlags |= kHitEnable;
  // The table is static, so the pointer stays valid for the life of the work; the count must match
  // its two records.
  mHitParams->mAttackData = kShape;
  mHitParams->mAttackDataCount = 2;
  mSeq.loadWithHitParams(kPackage, this, kSpriteLayer, true);
  const bool gate = variant() != kSwitch;
  // A gate needs both of its flags in range, whatever its variant, and a switch just its own.
  if (variant() < kSwitch || variant() > kRed || (gate ? blueFlag() : switchFlag()) < 0 || switchFlag() < 0) {
    // A link index from set data outside the game flags would read and
    // write flags of other rules: the work shows nothing.
    mBadLink = true;
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Gimmick 04 with variant %d and link %d refused\n", variant(), mCreateArgs[1]);
    }
  }
}

QelWorkBase* cGmkWork04::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t) {
  // The set parameter becomes the variant and the first value the link index: param 1 with a = 3
  // makes a green gate that waits for flag 715.
  cGmkWork04* work = new cGmkWork04(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

int32_t cGmkWork04::switchFlag() const { return linkedFlag(kSwitchFlag, mCreateArgs[1]); }
int32_t cGmkWork04::blueFlag() const { return linkedFlag(kBlueFlag, mCreateArgs[1]); }

bool cGmkWork04::flag(int32_t number) const {
  cGameManager* game = getGameManager();
  return number >= 0 && game != nullptr && game->isGameFlag(number);
}

const char* cGmkWork04::track(int32_t column) const {
  // The variant indexes the table, so it is checked first; a refused variant gets null.
  if (variant() < kSwitch || variant() > kRed) return nullptr;
  return kTracks[variant()].t[column][isWall(mMount) ? 0 : 1];
}

// Compares distances to the floor, ceiling, left wall and right wall in that order and keeps the
// smallest. If no surface is found, the mount stays the floor.
void cGmkWork04::findMount() {
  const QelVec3 at = mObjController.mPosition;
  // Distances under 1 count as touching. As later surfaces must be strictly nearer, a floor at 0.6
  // and a wall at 0.2 both become 0 and the floor wins.
  auto near0 = [](float d) { return d < 1.0f ? 0.0f : d; };
  float best = 99999.0f;
  mMount = kFloor;
  uint8_t hit = 0;
  if (variant() != kRed) {
    const float y = queryMapPoint(*this, at, 16, 16, &hit);
    if (hit) best = near0(std::fabs(at.y - y));
    const float c = queryMapRect(*this, at, 16, 16, &hit);
    const float d = near0(std::fabs(c - at.y));
    if (hit && d < best) {
      best = d;
      mMount = kCeiling;
    }
  }
  if (variant() != kTallBlue) {
    QelAdjustControlGetDataResult left, right;
    const float lx = QelAdjustControl::getDataRayX(at, 0, -16.0f, static_cast<int32_t>(kWallRay / 16.0f), left);
    const float dl = near0(std::fabs(at.x - lx));
    if (left.mHit && dl < best) {
      best = dl;
      mMount = kLeftWall;
    }
    const float rx = QelAdjustControl::getDataRayX(at, 0, 16.0f, static_cast<int32_t>(kWallRay / 16.0f), right);
    if (right.mHit && near0(std::fabs(rx - at.x)) < best) mMount = kRightWall;
  }
}

void cGmkWork04::createBody() {
  if (variant() == kSwitch || !mAdjustControl) return;
  // The offset is half the height, so the body reaches from the mounting surface outward: 56 and
  // 112 cover 0 to 112 above a floor.
  QelObjAdjust::Box box = variant() == kTallBlue ? QelObjAdjust::Box{0, 52, 32, 104} : QelObjAdjust::Box{0, 56, 32, 112};
  if (mMount == kCeiling) box.y = -box.y;
  // Swaps the axes for walls: the box {0, 56, 32, 112} becomes {56, 0, 112, 32} on a left wall and
  // {-56, 0, 112, 32} on a right wall.
  if (isWall(mMount)) box = {mMount == kRightWall ? -box.y : box.y, box.x, box.height, box.width};
  mAdjustControl->createObjAdjust(this, box, kBodyCategory, mObjController.mPosition);
  mAdjustControl->setObjAdjustEnable(true);
}

bool cGmkWork04::isBodyEnabled() const {
  QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

void cGmkWork04::setup() {
  switch (variant()) {
    case kRed: mActive = true; break;
    case kGreen: mActive = false; break;
    case kSwitch: mActive = flag(switchFlag()); break;
    default: mActive = flag(blueFlag()); break;
  }
  if (mMount == kCeiling) mObjController.mScale.y = -std::fabs(mObjController.mScale.y);
  if (mMount == kRightWall) {
    mDirection = kDirLeft;
    mObjController.mScale.x = -std::fabs(mObjController.mScale.x);
  }
  // An inactive gate stays hidden and without a body until coActionBeforeWait raises it.
  if (variant() != kSwitch && !mActive) {
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
    return;
  }
  const char* name = track(mActive ? 1 : 0);
  // Without an idle track for the mount, such as a red gate that found no wall, no body is made
  // either.
  if (name == nullptr) return;
  mSeq.play(hashName(name));
  createBody();
}

// Wants a terrain contact bit of the opponent that fits the mount. With no contact bits at all, or
// a null opponent, only wall mounts can pass, and then by the special state of the game's player.
bool cGmkWork04::passesMountTest(cHitWork* opponent) {
  const uint32_t r = opponent != nullptr && opponent->mAdjustControl ? opponent->mAdjustControl->mResult.flags : 0;
  if ((r & 0xff) != 0) {
    switch (mMount) {
      case kCeiling: return (r & 0x88) != 0;
      case kFloor: return (r & 0x44) != 0 || opponent->isGrounded();
      case kLeftWall: return (r & 0x22) != 0;
      case kRightWall: return (r & 0x11) != 0;
      default: return true;
    }
  }
  cGameManager* game = getGameManager();
  return isWall(mMount) && game != nullptr && isPlayerSpecialState(game->getPlayer());
}

bool cGmkWork04::canHitTarget(cHitWork* target, const QelHitContact&) {
  return (mHitFlags & kHitEnable) != 0 && mVisible != 0 && passesMountTest(target);
}

bool cGmkWork04::allowsHitOn(cHitWork* target, const cHitContactGroup&) { return passesMountTest(target); }

void cGmkWork04::onTriggerTouched(const QelHitContact&, uint8_t) {
  // Only records the touch; coActionBeforeWait decides whether it counts and sets the flag.
  if (variant() == kSwitch) mActive = true;
}

void cGmkWork04::changeAction(bool (cGmkWork04::*action)(QEL_CO_PARAMS), const char* name) {
  // Both action priorities are cleared first so that a single action runs at a time.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kActionPriority, true);
}

bool cGmkWork04::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  if (mBadLink) {
    mVisible = 0;
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
    mHitFlags &= ~kHitEnable;
    QEL_CO_RETURN();
  }
  // A gate whose opening flag is already set is removed before it gets a mount or a body.
  if ((variant() == kGreen && flag(switchFlag())) || (variant() == kRed && flag(kRedFlag))) {
    setKill(true);
    QEL_CO_RETURN();
  }
  findMount();
  setup();
  QEL_CO_END();
}

bool cGmkWork04::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Repeats the test of coInitialize and parks here, so no action starts for a work that is
  // refused or being removed.
  if (mBadLink || (variant() == kGreen && flag(switchFlag())) || (variant() == kRed && flag(kRedFlag))) {
    if (!mBadLink) setKill(true);
    for (;;) QEL_CO_YIELD();
  }
  if (mActive) changeAction(&cGmkWork04::coActionAfterWait, "coActionAfterWait");
  else changeAction(&cGmkWork04::coActionBeforeWait, "coActionBeforeWait");
  for (;;) {
    // Contacts count again every frame.
    clearHitHistory();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork04::coActionBeforeWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      bool trigger = false;
      if (variant() == kSwitch) {
        cGameManager* game = getGameManager();
        // Drops a touch on a wall switch unless the player is in the special state. The history is
        // cleared each frame, so a lasting contact can set mActive again.
        if (isWall(mMount) && !isPlayerSpecialState(game != nullptr ? game->getPlayer() : nullptr)) mActive = false;
        trigger = mActive;
      } else {
        QelVec3 p;
        getTargetPlayerPos(p, true);
        const QelVec3& at = mObjController.mPosition;
        const float* r = kRange[mMount];
        trigger = at.x + r[0] <= p.x && p.x <= at.x + r[1] && at.y + r[2] <= p.y && p.y <= at.y + r[3];
      }
      if (trigger) break;
    }
    QEL_CO_YIELD();
  }
  if (variant() == kSwitch) {
    // Set before the press animation, so green gates with the same link index can react while it
    // still plays.
    if (cGameManager* game = getGameManager()) game->setGameFlag(switchFlag(), true);
  } else {
    // The gate is solid from the first frame of its rise, not from the end of the animation.
    createBody();
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 1;
    // Remembering the rise lets setup show this gate already standing when it is created again
    // with the flag still set.
    if (variant() == kBlue || variant() == kTallBlue)
      if (cGameManager* game = getGameManager()) game->setGameFlag(blueFlag(), true);
    shakeCamera(kShakeAmplitude, kShakeFrames);
    SoundSPtr sound;
    playSound(sound, kRiseSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  if (const char* name = track(2)) mSeq.play(hashName(name));
  while (mSeq.get() != nullptr && mSeq.get()->player() != nullptr && !mSeq.isEnd()) QEL_CO_YIELD();
  // Kept as the last step, because changeAction stops the priority this coroutine itself runs at.
  changeAction(&cGmkWork04::coActionAfterWait, "coActionAfterWait");
  QEL_CO_END();
}

bool cGmkWork04::coActionAfterWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // This action is entered after the rise has finished, so a switch pressed meanwhile takes effect
  // only then.
  if (variant() == kGreen) {
    while (!flag(switchFlag())) QEL_CO_YIELD();
    shakeCamera(kShakeAmplitude, kShakeFrames);
    mSeq.play(hashName(isWall(mMount) ? "TypeGreen_H_out" : "TypeGreen_V_out"));
    // Opens the way as the fall begins; the work itself stays until the animation ends.
    if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
    {
      SoundSPtr sound;
      playSound(sound, kFallSound, kSoundGroup, 0.0f, kSoundPriority);
    }
    while (mSeq.get() != nullptr && mSeq.get()->player() != nullptr && !mSeq.isEnd()) QEL_CO_YIELD();
    setKill(true);
    QEL_CO_RETURN();
  }
  if (variant() == kRed) {
    while (!flag(kRedFlag)) QEL_CO_YIELD();
    // Red gates vanish at once, without animation, shake or sound.
    if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
    setKill(true);
    QEL_CO_RETURN();
  }
  // Pressed switches and raised blue gates stay as they are.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
