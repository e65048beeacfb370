/*
 * Runs one mid boss as a chain of coroutine steps: each sets up a motion and a track, waits on a
 * timer, the ground or a position, then hands over with go(). The chain opens with a back jump,
 * enters normal mode, and from there coActModeChange carries it between normal, spiral, switch and
 * foot modes. Steps share state through members: mStepTimer for waits, mPhaseCount for rounds
 * left, mSavedFacing for the next direction, mFlags for latches. Whoever goes to coActModeChange
 * sets mNextMode first. Plain locals sit in blocks that close before a yield; what must last
 * longer lives in members or QEL_CO_LOCALS.
 */
#include "game/mid_bosses/cMBsWorkE01.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/bosses/cEffBossDead.h"
#include "game/effects/cEffWork00.h"
#include "game/effects/cEffWork01.h"
#include "game/enemies_side/cEmWorkMBsMinions.h"
#include "game/enemy_shots/cEshWorkMBsE01.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsDemoLink.h"

QEL_DEFINE_DTI(cMBsWorkE01, cBsWork)

namespace {

// The boss's own shots, each put in its scene group: pieces, flowers and
// tails with the shots (group 7), energy balls with the enemies (group 6).
class ShotSpawns final : public cMBsWorkE01Spawns {
 public:
  void piece(cMBsWorkE01& boss, const QelVec3& position, int32_t side, int32_t variant) override {
    // With no current scene there is no layer to attach to, so nothing is created; the same guard
    // opens the other three spawn calls.
    if (::getCurrentScene() == nullptr) return;
    (new cEshWorkMBsE01Piece({position, &boss, side, variant}))->attachToLayer(kShotGroup, nullptr);
  }
  void flower(cMBsWorkE01& boss, const QelVec3& position) override {
    if (::getCurrentScene() == nullptr) return;
    (new cEshWorkMBsE01Flower({position, &boss, 1}))->attachToLayer(kShotGroup, nullptr);
  }
  void tail(cMBsWorkE01& boss, const QelVec3& position, float angle, float speed, int32_t facing) override {
    if (::getCurrentScene() == nullptr) return;
    (new cEshWorkMBsE01Tail({position, &boss, angle, speed, facing}))->attachToLayer(kShotGroup, nullptr);
  }
  void energy(cMBsWorkE01& boss, const QelVec3& position, float speed, int32_t facing, float angle) override {
    if (::getCurrentScene() == nullptr) return;
    (new cEmWorkMbsE01Energy(&boss, position, speed, facing, 0, angle))->attachToLayer(kEnemyGroup, nullptr);
  }

 private:
  static constexpr int32_t kShotGroup = 7, kEnemyGroup = 6;
};
// This object must be defined before sSpawns below takes its address. sSpawns is a pointer so that
// the spawner can be swapped or set to null; its users test it before each call.
ShotSpawns gShotSpawns;

}  // namespace

cMBsWorkE01Spawns& cMBsWorkE01::shotSpawns() { return gShotSpawns; }
cMBsWorkE01Spawns* cMBsWorkE01::sSpawns = &gShotSpawns;

namespace {

using Ctl = QelObjController;
constexpr float kPi = 3.14159265358979f;
// Either bit counts as standing on the floor, so onGround() also reports a landing where just one
// of the two results was raised.
constexpr uint32_t kLanded = QelAdjustControlResult::kFloorLift | QelAdjustControlResult::kBodyPushUp;
// The resource description takes plain pointers to these two tables, so they live for the whole
// program. The counts given in the constructor (2 and 1) have to follow the array sizes.
const HitAttackData kBodyAttacks[2] = {{0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 11, 0}};
const uint32_t kBodyDefence[1] = {0};
constexpr float kNearMargin = 64.0f;

// The three jump tables are indexed by mode through modeIndex(). Entries 0 to 2 share the N_
// tracks, 3 and 4 have their own.
const char* const kJumpUp[5] = {"N_Jamp_Up", "N_Jamp_Up", "N_Jamp_Up", "W_Jamp_Up", "F_Jamp_Up"};
const char* const kJumpDown[5] = {"N_Jamp_Down", "N_Jamp_Down", "N_Jamp_Down", "W_Jamp_Down", "F_Jamp_Down"};
const char* const kJumpLand[5] = {"N_Jamp_Landing", "N_Jamp_Landing", "N_Jamp_Landing", "W_Jamp_Landing",
                                  "F_Jamp_Landing"};

// Keeps a table lookup in range: a mode of -1, the value mNextMode holds when nothing is chosen,
// or of 5 gives entry 0.
int32_t modeIndex(int32_t mode) { return mode >= 0 && mode <= 4 ? mode : 0; }

}  // namespace

// ---- construction ----

cMBsWorkE01::cMBsWorkE01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cBsWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setTerrainMode(2);
  setLinkFlipScale(true);
  if (cGameManager* game = getGameManager()) {
    if (cWork* player = game->getPlayer()) setDirection(isTargetLeft(player));
  }
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("N_Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbse01_01.osp"));
  desc.mPaletteLabels[0] = hashName("N_Wait");
  desc.mPaletteLabels[1] = hashName("Damage");
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0;
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mCenterOffset = QelVec3(0.0f, 8.0f, 0.0f);
  // The description has to be complete at this point, and the first track is asked for after it,
  // once the body's resource is set up.
  setupResource(desc);
  track("N_Wait");
  mDrillSeq.loadWithHitParams(kPackage, this, 7, true);
  mDrillSeq.play(hashName("S_Drill_End"));
  // The drill sequences are loaded up front but stay hidden. showDrill() and hideDrill() then
  // switch visibility of the first, so no attack has to load anything.
  if (QelObjSeq* s = mDrillSeq.get()) {
    s->clonePalette();
    s->mParams.mVisible = 0;
  }
  mSubSeqOverlay.loadWithHitParams(kPackage, this, 18, true);
  mSubSeqOverlay.play(hashName("S_Drill_End"));
  if (QelObjSeq* s = mSubSeqOverlay.get()) {
    s->clonePalette();
    s->mParams.mVisible = 0;
  }
  mSubSeqOverlay.setPos(QelVec3(-8.0f, 12.0f, 0.0f));
  // Registration may not succeed at once, so it runs as its own coroutine from construction on
  // instead of holding up the boss's main one.
  startCoroutine(&cMBsWorkE01::coRegisterDemoName, nullptr, kDemoRegisterPriority);
  mStatusFlags |= kStatusBlinkWhileEmpty;
  mSavedFacing = mDirection;
  mMode = kModeNormal;
  mFlags = 0;
  // Hits stay off until coMain() starts, so the boss takes no part in them between being created
  // and being active.
  setHitEnable(false);
  setMoveLimitX(8.0f);
  setMoveLimitY(16.0f);
  mDrillSound.setup(this, kDrillLoopSound, kSoundGroup);
}

cMBsWorkE01::~cMBsWorkE01() {
  // The loop is started by the spiral and switch attacks and stopped when their drilling ends or
  // on death. Removal in the middle of an attack passes none of those places, so it is stopped
  // here as well.
  mDrillSound.stop(0.0f);
  mDeathEffect = nullptr;
}

QelWorkBase* cMBsWorkE01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                        uint32_t setName) {
  // The set's name travels as the user word, the last constructor argument. The two unnamed
  // parameters are not used by this boss.
  cMBsWorkE01* work = new cMBsWorkE01(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// ---- small rules ----

void cMBsWorkE01::track(const char* name) {
  const uint32_t h = hashName(name);
  if (getCurrentTrack() != h) mSeq.play(h);
}

void cMBsWorkE01::stopMotion() { mObjController.stopMoveTweens(); }

// Starts a throw that peaks at the given height, using v = sqrt(2gh), and returns the time to the
// peak, v / g. For height 240 and gravity 0.2, v is about 9.8 and the rise about 49 ticks. Callers
// double the rise to spread a sideways distance over a flight that ends at its starting height.
// Gravity must be above zero, as it is the divisor.
float cMBsWorkE01::launchJump(float height, float gravity) {
  const float v = std::sqrt(2.0f * gravity * height);
  setTweenVelocityAccel(Ctl::kPosY, v, -gravity, Ctl::kForever);
  return v / gravity;
}

void cMBsWorkE01::moveX(float velocity, float acceleration) {
  setTweenVelocityAccel(Ctl::kPosX, velocity, acceleration, Ctl::kForever);
}

// Without an adjust control this answers false, so a step waiting to land goes on waiting.
bool cMBsWorkE01::onGround() { return mAdjustControl && (mAdjustControl->mResult.flags & kLanded) != 0; }

// The optional flag tells whether the map query found anything. The dives ask for it, because they
// must not stop on a height that belongs to no floor.
float cMBsWorkE01::probeFloor(const QelVec3& p, bool* hit) {
  uint8_t h = 0;
  const float y = queryMapPoint(*this, p, 16, 16, &h);
  if (hit != nullptr) *hit = h != 0;
  return y;
}

QelVec3 cMBsWorkE01::playerPos() {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  return p;
}

void cMBsWorkE01::facePlayer() {
  cGameManager* game = getGameManager();
  setDirection(isTargetLeft(game != nullptr ? game->getPlayer() : nullptr));
}

// Leaves the output untouched when there is no scene or camera. Callers use that: they either test
// the result or fill the vector with a fallback first.
bool cMBsWorkE01::cameraCentre(QelVec3& out) {
  cScene* scene = ::getCurrentScene();
  cTaskCamera* camera = scene != nullptr ? scene->getCamera() : nullptr;
  if (camera == nullptr) return false;
  out = camera->mPosition;
  return true;
}

// The handle is dropped on return, so this suits sounds that nobody needs to stop later. The drill
// loop has mDrillSound for that reason.
void cMBsWorkE01::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

// The offset is relative to the boss and belongs to the track: the upright S_Drill is shown at 0,
// the slanted S_Drill_Naname 8 higher. Change the two together.
void cMBsWorkE01::showDrill(const char* trackName, float offsetY) {
  mDrillSeq.play(hashName(trackName));
  mDrillSeq.setPos(QelVec3(0.0f, offsetY, 0.0f));
  if (QelObjSeq* s = mDrillSeq.get()) s->mParams.mVisible = 1;
}

void cMBsWorkE01::hideDrill() {
  if (QelObjSeq* s = mDrillSeq.get()) s->mParams.mVisible = 0;
}

void cMBsWorkE01::spawnPiece(int32_t side, int32_t variant) {
  playOneShot(kPieceSound);
  if (sSpawns != nullptr) sSpawns->piece(*this, mObjController.mPosition, side, variant);
}

// The ball starts 8 ahead of the boss and 16 above its position, so the start point switches sides
// with the facing. The sound plays even when no spawner is set.
void cMBsWorkE01::spawnEnergy(float speed, float angle) {
  playOneShot(kEnergySound);
  if (sSpawns != nullptr)
    sSpawns->energy(*this, mObjController.mPosition + QelVec3(forward() * 8.0f, 16.0f, 0.0f), speed, mDirection,
                    angle);
}

void cMBsWorkE01::smokeEffect() {
  cEffWork00::cCreateInfo info;
  info.mMaster = this;
  info.mFile = "Pl01_Effect.osb";
  info.mTrack = hashName("Smoke");
  info.mPosition = mObjController.mPosition;
  cEffWork00::create(info);
}

// Callers that need the length of this fall read its acceleration back through
// verticalAcceleration() instead of assuming a gravity, so the tween values can change without
// touching their sums.
void cMBsWorkE01::fallEaseIn() { mObjController.tween(Ctl::kPosY, 5, false, -100.0f, 30.0f); }

// Zero stands for no vertical motion at all. The fall time sums test for it before dividing.
float cMBsWorkE01::verticalAcceleration() const {
  auto it = mObjController.mMotions.find(Ctl::kPosY);
  return it != mObjController.mMotions.end() ? it->second.acceleration : 0.0f;
}

// Takes the elapsed time off first and tests afterwards, so each call uses up time: call it once
// per pass. With the timer at 10 and a delta of 1 it answers true nine times and false on the
// tenth. A timer at or below zero ends the wait without a yield.
bool cMBsWorkE01::stepTimerRuns() {
  mStepTimer -= getDeltaTime();
  return mStepTimer > 0.0f;
}

// Picks the upright drill within 22.5 degrees of straight up (90) or straight down (270), and the
// slanted one elsewhere. So 286 is upright and 225 is slanted. The angle must already lie in 0 to
// 360; -90 would miss the band round 270.
void cMBsWorkE01::poseForAngle(float degrees) {
  const bool upright = (degrees >= 67.5f && degrees <= 112.5f) || (degrees >= 247.5f && degrees <= 292.5f);
  if (upright) {
    track("S_Rotation");
    showDrill("S_Drill", 0.0f);
  } else {
    track("N_Jamp_Up");
    showDrill("S_Drill_Naname", 8.0f);
  }
}

bool cMBsWorkE01::isNearScreen() { return !isOffScreenBeyond(kNearMargin); }

bool cMBsWorkE01::isOffScreenBeyond(float margin) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // With no scene context the distance counts as 0, so the boss is taken to be on screen and waits
  // for it to come into view end instead of hanging.
  return (scenes != nullptr ? scenes->getOffScreenDistance(mObjController.mPosition) : 0.0f) > margin;
}

// Measures from the boss's front, 8 ahead of its position, to where the ray ends. At x 100 facing
// right with the ray ending at 150, the result is |150 - 108| = 42. The result is absolute, so a
// ray ending behind the front edge still gives a positive distance.
float cMBsWorkE01::distanceToWallAhead(float length, bool* hit) {
  QelAdjustControlGetDataResult result;
  const float x = QelAdjustControl::getDataRayX(mObjController.mPosition, 0, forward(),
                                                static_cast<int32_t>(length), result);
  if (hit != nullptr) *hit = result.mHit;
  return std::fabs(x - (mObjController.mPosition.x + forward() * 8.0f));
}

// Works on whole tenths: with a maximum of 95 a tenth is 9, so band 0 starts at 54 and band 2 lies
// below 27. With a maximum under 10 the tenth is 0 and any hp from 0 up falls in band 0.
int32_t cMBsWorkE01::getHpBand() {
  const int32_t hp = getHp(), tenth = getHpMax() / 10;
  if (hp >= 6 * tenth) return 0;
  if (hp < 3 * tenth) return 2;
  return 1;
}

int32_t cMBsWorkE01::chooseModeAfterNormal() {
  const uint32_t r = getRandom() % 100u;
  // The roll passes 2.5 from r = 63 on, since 63 * 0.04 = 2.52. Of the hundred values 37 lead to
  // switch mode and 63 to spiral mode.
  return static_cast<float>(r) / 100.0f * 4.0f >= 2.5f ? kModeOnSwitch : kModeSpiral;
}

int32_t cMBsWorkE01::chooseModeAfterSpecial() {
  const uint32_t seen = kFlagSpiralSeen | kFlagNormalSeen | kFlagSwitchSeen;
  // Once normal, spiral and switch modes have all been seen, the next choice is foot mode without
  // a roll. The latch makes this happen once; later choices go by weight. Foot mode may also have
  // come up by weight before.
  if ((mFlags & kFlagFootForced) == 0 && (mFlags & seen) == seen) {
    mFlags |= kFlagFootForced;
    return kModeFoot;
  }
  // Rows are hp bands, columns the weights of normal and foot. Normal wins while its weight
  // exceeds the scaled roll: 5 > 6 * r / 100 holds up to r = 83, giving 84 values in 100, then 67
  // in the middle band and 40 in the lowest. Foot mode grows likelier as hp drops.
  static constexpr int32_t kWeights[3][2] = {{5, 1}, {4, 2}, {2, 3}};
  const int32_t* w = kWeights[getHpBand()];
  const uint32_t r = getRandom() % 100u;
  return static_cast<float>(w[0]) > static_cast<float>(w[0] + w[1]) * static_cast<float>(r) / 100.0f ? kModeNormal
                                                                                                   : kModeFoot;
}

// Ends a dash when the boss has run past the player, seen as the player's side differing from
// mDashSide, or when a wall is within 48 of its front. Passing is tested first because it also
// raises the flag that gives the turn a short run-on. A player at exactly the same x counts as
// being on the right.
bool cMBsWorkE01::shouldEndDash() {
  const int32_t side = playerPos().x - mObjController.mPosition.x >= 0.0f ? 1 : -1;
  bool hit = false;
  const float d = distanceToWallAhead(96.0f, &hit);
  if (side != mDashSide) {
    mFlags |= kFlagPlayerPassed;
    return true;
  }
  return hit && d <= 48.0f;
}

bool cMBsWorkE01::isPlayerActingInFront() {
  cGameManager* game = getGameManager();
  cPlWork* player = cPlWork::dtiCast(game != nullptr ? game->getPlayer() : nullptr);
  if (player == nullptr || !player->mActionNotice) return false;
  const QelVec3 p = playerPos(), at = mObjController.mPosition;
  // The window reaches from 16 to 112 ahead and from the boss's height to 32 above it. Facing left
  // at x 200 the ends are 184 and 88, in falling order, so the test below sorts them with min and
  // max.
  const float a = at.x + forward() * 16.0f, b = at.x + forward() * 112.0f;
  if (p.x < std::min(a, b) || p.x > std::max(a, b) || p.y < at.y || p.y > at.y + 32.0f) return false;
  return (player->mActionNotice->mNoticeFlags & 0x3u) != 0;
}

// ---- hits and commands ----

bool cMBsWorkE01::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  // Only the first contact with the switch matters, and only in spiral mode. With the stop flag
  // already up, further contacts are ignored until a step clears it.
  if (!fresh || mMode != kModeSpiral || (mFlags & kFlagSwitchStop) != 0) return false;
  cHitWork* owner = getContactOwnWork(contact);
  // The switch may stand on either side of the contact, so when the own side is empty or the boss
  // itself, the other side is looked at.
  if (owner == nullptr || owner == this) owner = getContactOpponentWork(contact);
  if (owner != nullptr && owner->getType() == kWorkKindGimmick && owner->mWorkDef == kSwitchWorkDef &&
      owner->mCreateArgs[0] == kSwitchVariant)
    mFlags |= kFlagSwitchStop | kFlagSwitchHit;
  return false;
}

void cMBsWorkE01::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command == kMidBossCmdShow) applyMidBossCommand5(*this, static_cast<uint8_t>(a & 0xff));
  else cBsWork::onEventCommand(command, a, b);
}

bool cMBsWorkE01::coRegisterDemoName(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!registerMidBossDemoName(*this, kDemoName)) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- main, the switch watch and the bloom ----

bool cMBsWorkE01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  facePlayer();
  // This has to be set before the steps begin, because dashes and mode changes take their
  // direction from mSavedFacing and not from the current facing.
  mSavedFacing = mDirection;
  setHitEnable(true);
  startCoroutine(&cMBsWorkE01::coChkBootSwitch, nullptr, kWatchPriority);
  go(&cMBsWorkE01::coActAll, "coActAll");
  for (;;) {
    // Keeps the death effect on the boss's centre, 2 up, as coActionDieDef() first places it, and
    // ends it once the boss event code is no longer this boss's.
    if (cWork* effect = mDeathEffect.get(); effect != nullptr && !effect->isKill()) {
      QelVec3 c;
      getCenterPos(c);
      effect->setControllerPosition(c + QelVec3(0.0f, 2.0f, 0.0f));
      if (getBossEventCode() != kBossId) effect->setKill(true);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkE01::coChkBootSwitch(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The game flag stays up while the flowers appear, so kFlagBloom is what keeps a second bloom
    // from starting on the next pass.
    if (checkGameFlag(kSwitchFlag) && (mFlags & kFlagBloom) == 0) {
      mFlags |= kFlagBloom;
      mBloomStep = 0;
      startCoroutine(&cMBsWorkE01::coActBootFlower, nullptr, kWatchPriority);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Plants flowers in pairs that spread from the camera centre: pair 1 at 16 to either side, pair 2
// at 32, and so on, with a wait of 5 between pairs. The camera is read again for each pair, so a
// moving view shifts the later ones. A pair without a camera is skipped but still counted, so the
// bloom always comes to an end.
bool cMBsWorkE01::coActBootFlower(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      const int32_t n = ++mBloomStep;
      QelVec3 c;
      if (cameraCentre(c)) {
        // The floor is looked for from 72 below the camera centre, and both flowers of the pair
        // use that one height.
        const float floor = probeFloor(QelVec3(c.x, c.y - 120.0f + 48.0f, c.z));
        if (sSpawns != nullptr) {
          sSpawns->flower(*this, QelVec3(c.x - 16.0f * static_cast<float>(n), floor, c.z));
          sSpawns->flower(*this, QelVec3(c.x + 16.0f * static_cast<float>(n), floor, c.z));
        }
      }
      if (n >= kBloomPairs) {
        // Both flags drop without a yield between them. If the bloom flag fell a pass earlier than
        // the game flag, coChkBootSwitch() could start the whole bloom again.
        mBloomStep = 0;
        mFlags &= ~kFlagBloom;
        if (cGameManager* game = getGameManager()) game->setGameFlag(kSwitchFlag, false);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_WAIT(5);
  }
  QEL_CO_END();
}

// ---- the opening back jump ----

bool cMBsWorkE01::coActAll(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  go(&cMBsWorkE01::coActBackJump, "coActBackJump");
  QEL_CO_END();
}

bool cMBsWorkE01::coActBackJump(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  go(&cMBsWorkE01::coActBackJumpRise, "coActBackJumpRise");
  QEL_CO_END();
}

bool cMBsWorkE01::coActBackJumpRise(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  track("N_Jamp_Down");
  {
    const float rise = launchJump(32.0f, 0.3f);
    // Moves 40 backward over the whole hop. With height 32 and gravity 0.3 the rise is about 14.6
    // ticks, so the speed is about 1.4. Facing stays toward the player, hence the minus sign.
    setTweenVelocity(Ctl::kPosX, -forward() * 40.0f / (2.0f * rise), Ctl::kForever);
    playOneShot(kJumpSound);
    mStepTimer = rise;
  }
  go(&cMBsWorkE01::coActBackJumpFall, "coActBackJumpFall");
  QEL_CO_END();
}

bool cMBsWorkE01::coActBackJumpFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (stepTimerRuns()) QEL_CO_YIELD();
  go(&cMBsWorkE01::coActBackJumpLand, "coActBackJumpLand");
  QEL_CO_END();
}

bool cMBsWorkE01::coActBackJumpLand(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!onGround()) QEL_CO_YIELD();
  track("N_Jamp_Landing");
  playOneShot(kLandSound);
  stopMotion();
  // Gives the landing track one pass before N_Wait replaces it.
  QEL_CO_YIELD();
  track("N_Wait");
  mStepTimer = 10.0f;
  while (stepTimerRuns()) QEL_CO_YIELD();
  go(&cMBsWorkE01::coActNormal, "coActNormal");
  QEL_CO_END();
}

// ---- the mode change ----

void cMBsWorkE01::startModeStep(int32_t mode) {
  switch (mode) {
    case kModeOnSwitch: go(&cMBsWorkE01::coActOnSwitch, "coActOnSwitch"); break;
    case kModeFoot: go(&cMBsWorkE01::coActFoot, "coActFoot"); break;
    case kModeSpiral: go(&cMBsWorkE01::coActSpiral, "coActSpiral"); break;
    // Normal mode and any unknown value share this branch, so a mode that was never chosen still
    // leads to a running step.
    default: go(&cMBsWorkE01::coActNormal, "coActNormal"); break;
  }
}

// Leaves one mode and enters the next: jump up, change mode and x position at the peak, fall, and
// start the new mode's first step. Spiral mode takes over during the fall; the others wait for the
// landing.
bool cMBsWorkE01::coActModeChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The turn that the last step put off takes effect here, before forward() is used for the jump
  // and the wall measurement.
  setDirection(mSavedFacing);
  track(kJumpUp[modeIndex(mMode)]);
  // The launch speed of about 9.8 is above the limit of 8 that is set again after landing, so the
  // limit is raised first.
  setMoveLimitY(16.0f);
  {
    const float rise = launchJump(240.0f, 0.2f);
    setTweenVelocity(Ctl::kPosX, forward() * 320.0f / (2.0f * rise), Ctl::kForever);
    playOneShot(kJumpSound);
    mStepTimer = rise;
  }
  while (stepTimerRuns()) QEL_CO_YIELD();
  stopMotion();
  // From here the new mode counts: the rising track came from the old mode, the falling and
  // landing tracks come from the new one. Resetting mNextMode marks the choice as used.
  mMode = mNextMode;
  mNextMode = -1;
  track(kJumpDown[modeIndex(mMode)]);
  {
    QelVec3 p = mObjController.mPosition;
    // Foot mode comes down at the camera centre. The others are moved ahead until their front is
    // 16 from the wall: with 200 free they shift by 184. This uses the old facing, so facePlayer()
    // has to come after it.
    if (mMode == kModeFoot) {
      QelVec3 c;
      if (cameraCentre(c)) p.x = c.x;
    } else {
      const float d = distanceToWallAhead(416.0f, nullptr);
      p.x += forward() * (d - 16.0f);
    }
    setControllerPosition(p);
  }
  facePlayer();
  mSavedFacing = mDirection;
  fallEaseIn();
  {
    const QelVec3 p = mObjController.mPosition;
    // The probe starts 240 lower, the height of the jump just made, to find the floor the boss
    // left. The fall time from it is kept in mStepTimer, and spiral mode uses what remains of it
    // to home in.
    const float floor = probeFloor(QelVec3(p.x, p.y - 240.0f, p.z));
    const float d = floor - (p.y + 8.0f);
    const float a = verticalAcceleration();
    // A fall that never reaches the floor (no acceleration, or a floor
    // above) has no time left.
    const float t = a != 0.0f && 2.0f * a * d >= 0.0f ? std::fabs(std::sqrt(2.0f * a * d) / a) : 0.0f;
    mStepTimer = t;
  }
  // Back on screen, or down on a floor outside the view (a room wider
  // than the view), which no further fall can bring into it.
  for (;;) {
    // The timer keeps counting during this wait, so that the value spiral mode receives is the
    // time left and not the full fall time.
    mStepTimer -= getDeltaTime();
    if (!isOffScreenBeyond(0.0f) || onGround()) break;
    QEL_CO_YIELD();
  }
  if (mMode == kModeSpiral) {
    startModeStep(kModeSpiral);
    QEL_CO_RETURN();
  }
  while (!onGround()) QEL_CO_YIELD();
  track(kJumpLand[modeIndex(mMode)]);
  playOneShot(kLandSound);
  smokeEffect();
  stopMotion();
  setMoveLimitY(8.0f);
  startModeStep(mMode);
  QEL_CO_END();
}

// ---- normal mode ----

bool cMBsWorkE01::coActNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Gives 4 to 6 rounds. A round is a dash that ends either in a turn or in the jump, drill and
  // tail attack, and each ending takes one off.
  mPhaseCount = 4 + static_cast<int32_t>(getRandom() % 3u);
  go(&cMBsWorkE01::coActNormalDashStart, "coActNormalDashStart");
  QEL_CO_END();
}

bool cMBsWorkE01::coActNormalDashStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mFlags |= kFlagNormalSeen;
  // Remembers which side the player is on at the start; shouldEndDash() compares against it to
  // notice that the boss has passed.
  mDashSide = playerPos().x - mObjController.mPosition.x >= 0.0f ? 1 : -1;
  setDirection(mSavedFacing);
  setMoveLimitX(4.5f);
  track("N_Move");
  // Starts from rest and gains 0.5 a tick, so it needs nine ticks to come up to the limit of 4.5.
  moveX(0.0f, forward() * 0.5f);
  for (;;) {
    mMoveMark += std::fabs(getTweenVelocity(Ctl::kPosX));
    if (mMoveMark >= 24.0f) {
      mMoveMark = 0.0f;
      go(&cMBsWorkE01::coActNormalDashEnd, "coActNormalDashEnd");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkE01::coActNormalDashEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The end of the dash is tested before the player's action, so near a wall or just past the
    // player the boss turns even if it could have jumped. Until one test succeeds, the motion from
    // the start step carries on.
    if (shouldEndDash()) {
      go(&cMBsWorkE01::coActNormalTurn, "coActNormalTurn");
      QEL_CO_RETURN();
    }
    if (isPlayerActingInFront()) {
      setMoveLimitX(8.0f);
      stopMotion();
      go(&cMBsWorkE01::coActNormalJump, "coActNormalJump");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkE01::coActNormalTurn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // After passing the player the boss runs on for 6 ticks before it brakes. A dash ended by a wall
  // skips this and brakes at once.
  if (mFlags & kFlagPlayerPassed) {
    mStepTimer = 6.0f;
    while (stepTimerRuns()) QEL_CO_YIELD();
  }
  mFlags &= ~kFlagPlayerPassed;
  // The skid starts at about 5.7, above the dash limit of 4.5, so the limit goes up first.
  setMoveLimitX(8.0f);
  track("N_Drift");
  playOneShot(kDriftSound);
  stopMotion();
  {
    // A start speed of sqrt(32) with braking of 0.2 covers 32 / 0.4 = 80 units and comes to rest
    // after about 28 ticks. The speed carries the facing's sign, so the time is taken as an
    // absolute value. Without the stop at that moment the same acceleration would push the boss
    // backward.
    const float v = forward() * std::sqrt(32.0f);
    moveX(v, -forward() * 0.2f);
    mStepTimer = std::fabs(v / 0.2f);
  }
  while (stepTimerRuns()) QEL_CO_YIELD();
  stopMotion();
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  // The new direction is only noted. It takes effect when the next dash or mode change calls
  // setDirection().
  mSavedFacing = isFacingLeft() ? kDirRight : kDirLeft;
  --mPhaseCount;
  if (mPhaseCount > 0) {
    go(&cMBsWorkE01::coActNormalDashStart, "coActNormalDashStart");
  } else {
    mNextMode = chooseModeAfterNormal();
    go(&cMBsWorkE01::coActModeChange, "coActModeChange");
  }
  QEL_CO_END();
}

bool cMBsWorkE01::coActNormalJump(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  go(&cMBsWorkE01::coActNormalJumpRise, "coActNormalJumpRise");
  QEL_CO_END();
}

bool cMBsWorkE01::coActNormalJumpRise(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  track("N_Jamp_Up");
  {
    const float rise = launchJump(24.0f, 0.3f);
    // Aims 32 beyond the player, so the jump passes over. The rise is about 12.6 ticks, so for a
    // player 80 ahead the speed is 112 / 25.3, or about 4.4.
    moveX((playerPos().x + forward() * 32.0f - mObjController.mPosition.x) / (2.0f * rise), 0.0f);
    playOneShot(kLeapSound);
    mStepTimer = rise;
  }
  go(&cMBsWorkE01::coActNormalJumpFall, "coActNormalJumpFall");
  QEL_CO_END();
}

bool cMBsWorkE01::coActNormalJumpFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (stepTimerRuns()) QEL_CO_YIELD();
  track("N_Jamp_Down");
  go(&cMBsWorkE01::coActNormalJumpLand, "coActNormalJumpLand");
  QEL_CO_END();
}

bool cMBsWorkE01::coActNormalJumpLand(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!onGround()) QEL_CO_YIELD();
  track("N_Jamp_Landing");
  playOneShot(kLandSound);
  stopMotion();
  QEL_CO_YIELD();
  track("N_Drift");
  playOneShot(kDriftSound);
  stopMotion();
  {
    // The same braking as in the turn, with a smaller start speed: 12.8 / 0.4 gives a skid of 32
    // units in about 18 ticks.
    const float v = forward() * std::sqrt(12.8f);
    moveX(v, -forward() * 0.2f);
    mStepTimer = std::fabs(v / 0.2f);
  }
  while (stepTimerRuns()) QEL_CO_YIELD();
  stopMotion();
  // The jump went past the player, so the drill dash that follows goes back the other way.
  mSavedFacing = isFacingLeft() ? kDirRight : kDirLeft;
  track("N_Wait");
  go(&cMBsWorkE01::coActNormalDrillDash, "coActNormalDrillDash");
  QEL_CO_END();
}

bool cMBsWorkE01::coActNormalDrillDash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  track("N_Jamp_Up");
  showDrill("S_Drill_Naname", 8.0f);
  playOneShot(kDrillStartSound);
  setDirection(mSavedFacing);
  setMoveLimitX(32.0f);
  // A speed of 5 for 36 ticks makes a dash of 180 units. It runs on time alone, without looking
  // for the player or a wall.
  moveX(forward() * 5.0f, 0.0f);
  mStepTimer = 36.0f;
  while (stepTimerRuns()) QEL_CO_YIELD();
  setMoveLimitX(8.0f);
  track("T_Jamp_Landing");
  mDrillSeq.play(hashName("S_Drill_End"));
  hideDrill();
  stopMotion();
  go(&cMBsWorkE01::coActNormalTailAtkStart, "coActNormalTailAtkStart");
  QEL_CO_END();
}

bool cMBsWorkE01::coActNormalTailAtkStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMotion();
  {
    const float v = forward() * std::sqrt(12.8f);
    moveX(v, -forward() * 0.2f);
  }
  // The wait equals the time the skid needs to slow to zero, and stopMotion() ends the braking
  // there. The two square roots must stay equal.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(std::fabs(std::sqrt(12.8f) / 0.2f)));
  stopMotion();
  track("T_Wait");
  QEL_CO_WAIT(10);
  playOneShot(kTailSound);
  {
    QelVec3 at = mObjController.mPosition;
    mSeq.getNodePos(hashName("TailPos"), &at);
    // The angles run against the facing: 360 when facing left, where coActFootFirstAtk() gives its
    // forward ball 180. The tail shot thus goes back over the ground the dash has just crossed.
    if (sSpawns != nullptr) sSpawns->tail(*this, at, isFacingLeft() ? 360.0f : 180.0f, 5.0f, isFacingLeft() ? 0 : 1);
  }
  QEL_CO_WAIT(40);
  --mPhaseCount;
  if (mPhaseCount > 0) {
    go(&cMBsWorkE01::coActNormalDashStart, "coActNormalDashStart");
  } else {
    mNextMode = chooseModeAfterNormal();
    go(&cMBsWorkE01::coActModeChange, "coActModeChange");
  }
  QEL_CO_END();
}

// ---- spiral mode ----

bool cMBsWorkE01::coActSpiral(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mFlags |= kFlagSpiralSeen;
  // The timer still holds the fall time left over from coActModeChange(), and the boss is still
  // falling. Setting it anew here would break the homing in the next step.
  mStepTimer -= getDeltaTime();
  // Gives 3 to 5 dives. The opening pierce is not counted, so a value of 3 means that pierce and
  // three dives.
  mPhaseCount = 3 + static_cast<int32_t>(getRandom() % 3u);
  go(&cMBsWorkE01::coActSpiralFirsAtk, "coActSpiralFirsAtk");
  QEL_CO_END();
}

bool cMBsWorkE01::coActSpiralFirsAtk(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cMBsWorkE01::coChkHitSwitch, nullptr, kActionPriority);
  {
    const QelVec3 d = playerPos() - mObjController.mPosition;
    // atan2 gives -180 to 180, and wrapping turns that into the range poseForAngle() expects. A
    // player 60 to the right and 200 below gives -73, which becomes 287 and shows the upright
    // drill.
    const float angle = wrap360(std::atan2(d.y, d.x) * 180.0f / kPi);
    poseForAngle(angle);
  }
  mDrillSound.play();
  setMoveLimitX(16.0f);
  // Homing onto the player's x as the fall runs out; a fall with no time
  // left gets no sideways speed.
  moveX(mStepTimer > 0.0f ? (playerPos().x - mObjController.mPosition.x) / mStepTimer : 0.0f, 0.0f);
  playOneShot(kDrillStartSound);
  while (stepTimerRuns()) QEL_CO_YIELD();
  stopMotion();
  setMoveLimitX(8.0f);
  // Only the stop flag is cleared. The hit flag has to reach the pierce step, which reads it.
  mFlags &= ~kFlagSwitchStop;
  go(&cMBsWorkE01::coActSpiralFirstPierce, "coActSpiralFirstPierce");
  QEL_CO_END();
}

bool cMBsWorkE01::coActSpiralFirstPierce(QEL_CO_PARAMS) { return runPierce(coCtx, coFrame, false); }
bool cMBsWorkE01::coActSpiralLand(QEL_CO_PARAMS) { return runPierce(coCtx, coFrame, true); }

// The shared body of both pierce steps: the boss sinks into the floor with the drill turning,
// throws pieces, and jumps again or changes mode. The wrappers pass a fixed afterDive, so the
// value stays the same each time the coroutine resumes.
bool cMBsWorkE01::runPierce(QEL_CO_PARAMS, bool afterDive) {
  QEL_CO_BEGIN();
  startCoroutine(&cMBsWorkE01::coChkHitSwitch, nullptr, kActionPriority);
  track("S_Rotation");
  // After a dive with the upright drill the track is already running and is left alone. The first
  // pierce restarts it in any case, and the slanted drill is replaced.
  if (!afterDive || mDrillSeq.get() == nullptr || mDrillSeq.get()->trackHash() != hashName("S_Drill"))
    mDrillSeq.play(hashName("S_Drill"));
  playOneShot(kPierceSound);
  {
    const float floor = probeFloor(mObjController.mPosition);
    // Spreads the remaining height over 60 ticks, so the boss sinks slowly and at an even speed
    // however high it is.
    setTweenVelocity(Ctl::kPosY, (floor - mObjController.mPosition.y) / 60.0f, Ctl::kForever);
  }
  // A dive that struck the switch goes without the shake and the opening burst of four pieces. The
  // timed pieces below still come.
  if ((mFlags & kFlagSwitchHit) == 0) {
    if (cScene* scene = ::getCurrentScene())
      if (cTaskCamera* camera = scene->getCamera()) camera->shake(8.0f, 60.0f);
    spawnPiece(0, 0);
    spawnPiece(1, 0);
    spawnPiece(0, 1);
    spawnPiece(1, 1);
  }
  mPieceSide = static_cast<int32_t>(getRandom() & 1u);
  mStepTimer = 15.0f;
  while (!onGround()) {
    mStepTimer -= getDeltaTime();
    if (!(mStepTimer > 0.0f)) {
      mStepTimer = 15.0f;
      // The side is flipped before each spawn, so pieces alternate from a random start while the
      // boss has not reached the ground, one each 15 ticks.
      mPieceSide = 1 - mPieceSide;
      spawnPiece(mPieceSide, static_cast<int32_t>(getRandom() & 1u));
    }
    QEL_CO_YIELD();
  }
  mStepTimer = 0.0f;
  stopMotion();
  mDrillSeq.play(hashName("S_Drill_End"));
  while (!mDrillSeq.isTrackEnded()) QEL_CO_YIELD();
  hideDrill();
  track("N_Wait");
  mDrillSound.stop(0.0f);
  mFlags &= ~(kFlagSwitchStop | kFlagSwitchHit);
  // The opening pierce leaves the round count alone; only pierces after a dive take one off.
  if (!afterDive) {
    go(&cMBsWorkE01::coActSpiralJump, "coActSpiralJump");
    QEL_CO_RETURN();
  }
  --mPhaseCount;
  if (mPhaseCount > 0) {
    go(&cMBsWorkE01::coActSpiralJump, "coActSpiralJump");
  } else {
    mNextMode = chooseModeAfterSpecial();
    go(&cMBsWorkE01::coActModeChange, "coActModeChange");
  }
  QEL_CO_END();
}

bool cMBsWorkE01::coActSpiralJump(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Facing is settled before the jump because the dive that follows allows no direction behind the
  // boss.
  facePlayer();
  track("N_Jamp_Up");
  playOneShot(kJumpSound);
  mStepTimer = launchJump(128.0f, 0.2f);
  while (stepTimerRuns()) QEL_CO_YIELD();
  stopMotion();
  go(&cMBsWorkE01::coActSpiralAttack, "coActSpiralAttack");
  QEL_CO_END();
}

// Dives at speed 10 toward where the player stood when the step began; the target is not updated
// on the way.
bool cMBsWorkE01::coActSpiralAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cMBsWorkE01::coChkHitSwitch, nullptr, kActionPriority);
  mTargetPos = playerPos();
  stopMotion();
  {
    const QelVec3 p = mObjController.mPosition;
    // The aim is a height 8 above the floor, which is where the boss's position comes to rest.
    const float h = probeFloor(QelVec3(p.x, p.y - 128.0f, p.z)) + 8.0f;
    // From 128 above the rest height with the player 128 to the left, atan2 gives -135, wrapped to
    // 225. Both speeds are then about -7.1 and the drill is slanted.
    float angle = wrap360(std::atan2(h - p.y, mTargetPos.x - p.x) * 180.0f / kPi);
    // No dive backward: straight down instead.
    if ((isFacingLeft() && angle >= 270.0f) || (!isFacingLeft() && angle <= 270.0f)) {
      angle = 270.0f;
      mTargetPos.x = p.x;
    }
    const float r = angle * kPi / 180.0f;
    setTweenVelocity(Ctl::kPosY, 10.0f * std::sin(r), Ctl::kForever);
    // The dive can be faster sideways than the usual limit of 8, so the limit is raised before the
    // sideways speed is set.
    setMoveLimitX(16.0f);
    setTweenVelocity(Ctl::kPosX, 10.0f * std::cos(r), Ctl::kForever);
    poseForAngle(angle);
  }
  mDrillSound.play();
  playOneShot(kDrillStartSound);
  for (;;) {
    {
      const float vy = getTweenVelocity(Ctl::kPosY);
      const QelVec3 p = mObjController.mPosition;
      bool hit = false;
      const float floor = probeFloor(QelVec3(p.x, p.y - 16.0f, p.z), &hit);
      // Looks one step ahead. If the next step would reach or pass the rest height, it is replaced
      // by exactly the distance left. With the floor at 96 the boss rests at 104; from 112 at a
      // speed of -10 it would land at 102, so the last step is -8. Where no floor is found the
      // dive goes on.
      if (hit && floor + 8.0f >= p.y + vy) {
        stopMotion();
        setTweenVelocity(Ctl::kPosY, floor + 8.0f - p.y, Ctl::kForever);
        setTweenVelocity(Ctl::kPosX, mTargetPos.x - p.x, Ctl::kForever);
        break;
      }
    }
    QEL_CO_YIELD();
  }
  // Lets the shortened last step run for one pass. Stopping straight away would leave the boss
  // short of the floor.
  QEL_CO_YIELD();
  stopMotion();
  setMoveLimitX(8.0f);
  mFlags &= ~kFlagSwitchStop;
  go(&cMBsWorkE01::coActSpiralLand, "coActSpiralLand");
  QEL_CO_END();
}

bool cMBsWorkE01::coChkHitSwitch(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Stops the sideways tween alone, so a boss that touches the switch keeps falling, straight
    // down onto it.
    if (getTweenVelocity(Ctl::kPosX) != 0.0f && (mFlags & kFlagSwitchStop) != 0) mObjController.stopTween(Ctl::kPosX);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- switch mode ----

bool cMBsWorkE01::coActOnSwitch(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mFlags |= kFlagSwitchSeen;
  go(&cMBsWorkE01::coActOnSwitchApproach, "coActOnSwitchApproach");
  QEL_CO_END();
}

bool cMBsWorkE01::coActOnSwitchApproach(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setMoveLimitX(4.0f);
  track("N_Move");
  moveX(0.0f, forward() * 0.1f);
  {
    QelVec3 c = mObjController.mPosition;
    // If there is no camera, c stays at the boss's own position. The mark then lies behind it and
    // the approach ends on the first pass.
    cameraCentre(c);
    // The take-off point lies 66 before the camera centre. The test below compares according to
    // facing, because the boss may come from either side.
    mMoveMark = c.x - forward() * 66.0f;
  }
  for (;;) {
    {
      const float x = mObjController.mPosition.x;
      if ((!isFacingLeft() && x >= mMoveMark) || (isFacingLeft() && x <= mMoveMark)) {
        stopMotion();
        go(&cMBsWorkE01::coActOnSwitchGetOn, "coActOnSwitchGetOn");
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkE01::coActOnSwitchGetOn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  track("N_Jamp_Up");
  playOneShot(kJumpSound);
  {
    const float rise = launchJump(80.0f, 0.2f);
    // Moves the mark from 66 before the centre to 66 beyond it. The motion is stopped at the peak,
    // halfway along, so the boss ends up over the camera centre. With the centre at 500, facing
    // right, the mark goes from 434 to 566 and the peak is near 500.
    mMoveMark += forward() * 132.0f;
    moveX((mMoveMark - mObjController.mPosition.x) / (2.0f * rise), 0.0f);
    mStepTimer = rise;
  }
  while (stepTimerRuns()) QEL_CO_YIELD();
  track("S_Rotation");
  showDrill("S_Drill", 0.0f);
  playOneShot(kDrillStartSound);
  mDrillSound.play();
  stopMotion();
  go(&cMBsWorkE01::coActOnSwitchPierce, "coActOnSwitchPierce");
  QEL_CO_END();
}

bool cMBsWorkE01::coActOnSwitchPierce(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The limit is set to match the drop speed of 10, which is above the 8 used on the ground.
  setMoveLimitY(10.0f);
  setTweenVelocityAccel(Ctl::kPosY, -10.0f, 0.0f, Ctl::kForever);
  for (;;) {
    {
      const float vy = getTweenVelocity(Ctl::kPosY);
      const QelVec3 p = mObjController.mPosition;
      bool hit = false;
      const float floor = probeFloor(QelVec3(p.x, p.y - 16.0f, p.z), &hit);
      // The same look ahead as in coActSpiralAttack(), with the vertical part only, since this
      // drop has no sideways motion.
      if (hit && floor + 8.0f >= p.y + vy) {
        playOneShot(kPierceSound);
        stopMotion();
        setTweenVelocity(Ctl::kPosY, floor + 8.0f - p.y, Ctl::kForever);
        break;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_YIELD();
  stopMotion();
  mDrillSeq.play(hashName("S_Drill_End"));
  while (!mDrillSeq.isTrackEnded()) QEL_CO_YIELD();
  hideDrill();
  track("N_Wait");
  mDrillSound.stop(0.0f);
  go(&cMBsWorkE01::coActOnSwitchGetOff, "coActOnSwitchGetOff");
  QEL_CO_END();
}

bool cMBsWorkE01::coActOnSwitchGetOff(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  track("N_Jamp_Up");
  playOneShot(kJumpSound);
  {
    const float rise = launchJump(48.0f, 0.2f);
    // Covers 64 over the full hop: the rise is about 22 ticks, so the speed is about 1.5.
    moveX(forward() * 64.0f / (2.0f * rise), 0.0f);
    mStepTimer = rise;
  }
  while (stepTimerRuns()) QEL_CO_YIELD();
  track("N_Jamp_Down");
  go(&cMBsWorkE01::coActOnSwitchLand, "coActOnSwitchLand");
  QEL_CO_END();
}

bool cMBsWorkE01::coActOnSwitchLand(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!onGround()) QEL_CO_YIELD();
  track("N_Jamp_Landing");
  playOneShot(kLandSound);
  stopMotion();
  mNextMode = chooseModeAfterSpecial();
  go(&cMBsWorkE01::coActModeChange, "coActModeChange");
  QEL_CO_END();
}

// ---- foot mode ----

bool cMBsWorkE01::coActFoot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Counts the falling attacks. The opening ball from the ground comes before them, and
  // coActFootJump() takes one off after each.
  mPhaseCount = 3;
  go(&cMBsWorkE01::coActFootFirstAtk, "coActFootFirstAtk");
  QEL_CO_END();
}

bool cMBsWorkE01::coActFootFirstAtk(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  QEL_CO_WAIT(20);
  track("F_Attack");
  QEL_CO_WAIT(16);
  spawnEnergy(3.0f, isFacingLeft() ? 180.0f : 360.0f);
  go(&cMBsWorkE01::coActFootFirstBlow, "coActFootFirstBlow");
  QEL_CO_END();
}

bool cMBsWorkE01::coActFootFirstBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // The shot throws the boss back: 80 units against its facing, braking to rest in about 28
    // ticks.
    const float v = -forward() * std::sqrt(32.0f);
    moveX(v, forward() * 0.2f);
    mStepTimer = std::fabs(v / 0.2f);
  }
  go(&cMBsWorkE01::coActFootFirstJump, "coActFootFirstJump");
  QEL_CO_END();
}

bool cMBsWorkE01::coActFootFirstJump(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The attack track may end before the recoil does, so the change to the falling track is
    // tested inside the wait. After the change the first condition fails and this does nothing
    // more.
    if (getCurrentTrack() == hashName("F_Attack") && mSeq.isTrackEnded()) track("F_Jamp_Down");
    if (!stepTimerRuns()) break;
    QEL_CO_YIELD();
  }
  stopMotion();
  track("F_Jamp_Up");
  playOneShot(kJumpSound);
  // As in the mode change, a jump of 240 needs more speed than the limit of 8 allows, which comes
  // back at the peak.
  setMoveLimitY(16.0f);
  {
    const float rise = launchJump(240.0f, 0.2f);
    moveX(forward() * 80.0f / (2.0f * rise), 0.0f);
    mStepTimer = rise;
  }
  while (stepTimerRuns()) QEL_CO_YIELD();
  stopMotion();
  setMoveLimitY(8.0f);
  go(&cMBsWorkE01::coActFootAttack, "coActFootAttack");
  QEL_CO_END();
}

bool cMBsWorkE01::coActFootAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // Without a scene the boss keeps its x, as the switch approach does.
    QelVec3 p = mObjController.mPosition;
    QelVec3 c;
    if (cameraCentre(c)) {
      const QelVec3 player = playerPos();
      // Comes down 128 from the player on the side of the camera centre. With the centre at 500, a
      // player at 540 gives 412 and one at 460 gives 588, so the boss stays toward the middle.
      // Facing is worked out after this move because it depends on the new x.
      p.x = player.x > c.x ? player.x - 128.0f : player.x + 128.0f;
    }
    setControllerPosition(p);
  }
  track("F_Jamp_Down");
  facePlayer();
  fallEaseIn();
  while (!isNearScreen()) QEL_CO_YIELD();
  {
    const QelVec3 p = mObjController.mPosition;
    // Aims at the firing height, 112 above the floor, and works out the time until the fall gets
    // there.
    const float h = probeFloor(QelVec3(p.x, p.y - 240.0f, p.z)) + 112.0f;
    const float a = verticalAcceleration();
    const float d = h - p.y;
    mStepTimer = a != 0.0f && 2.0f * a * d >= 0.0f ? std::fabs(std::sqrt(2.0f * a * d) / a) : 0.0f;
  }
  for (;;) {
    mStepTimer -= getDeltaTime();
    // Starts the attack track 16 ticks before the firing height, the same lead that
    // coActFootFirstAtk() gives its shot. With no fall time worked out it starts at once.
    if (!(mStepTimer > 16.0f)) break;
    QEL_CO_YIELD();
  }
  track("F_Attack");
  for (;;) {
    // The shot itself goes by the real height, not the timer, so a wrong time estimate shifts the
    // animation but not the place where the ball appears.
    if (probeFloor(mObjController.mPosition) + 112.0f >= mObjController.mPosition.y) {
      spawnEnergy(1.5f, isFacingLeft() ? 225.0f : 315.0f);
      go(&cMBsWorkE01::coActFootBlow, "coActFootBlow");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkE01::coActFootBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMotion();
  {
    const float rise = launchJump(32.0f, 0.2f);
    // Divides by the rise alone, not twice the rise, so the boss is already 32 back at the peak,
    // after about 18 ticks, and keeps drifting until it lands.
    setTweenVelocity(Ctl::kPosX, -forward() * 32.0f / rise, Ctl::kForever);
  }
  go(&cMBsWorkE01::coActFootDrill, "coActFootDrill");
  QEL_CO_END();
}

bool cMBsWorkE01::coActFootDrill(QEL_CO_PARAMS) {
  // The dash length already uses mStepTimer, so the spacing of the pieces needs a timer of its own
  // that lasts across yields.
  QEL_CO_LOCALS(float pieceTimer = 0.0f;);
  QEL_CO_BEGIN();
  while (!onGround()) {
    if (getCurrentTrack() == hashName("F_Attack") && mSeq.isTrackEnded()) track("F_Jamp_Down");
    QEL_CO_YIELD();
  }
  stopMotion();
  track("N_Jamp_Landing");
  playOneShot(kLandSound);
  smokeEffect();
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  track("N_Jamp_Up");
  playOneShot(kWindUpSound);
  QEL_CO_WAIT(30);
  track("N_Jamp_Up");
  showDrill("S_Drill_Naname", 8.0f);
  playOneShot(kDrillStartSound);
  setMoveLimitX(32.0f);
  {
    const float d = distanceToWallAhead(416.0f, nullptr);
    // At speed 10 the dash ends with the front 16 from the wall: 256 free gives 24 ticks. With
    // less than 16 free the time is negative, so the dash ends on its first pass, and the shake
    // length is held at 0.
    mStepTimer = (d - 16.0f) / 10.0f;
    setTweenVelocity(Ctl::kPosX, forward() * 10.0f, Ctl::kForever);
    if (cScene* scene = ::getCurrentScene())
      if (cTaskCamera* camera = scene->getCamera()) camera->shake(8.0f, std::max(mStepTimer, 0.0f));
  }
  // Starting at zero makes the first piece come on the first pass, then one each 5 ticks.
  L.pieceTimer = 0.0f;
  mPieceSide = isFacingLeft() ? 0 : 1;
  for (;;) {
    L.pieceTimer -= getDeltaTime();
    mStepTimer -= getDeltaTime();
    if (!(L.pieceTimer > 0.0f)) {
      mPieceSide = 1 - mPieceSide;
      spawnPiece(mPieceSide, static_cast<int32_t>(getRandom() & 1u));
      L.pieceTimer = 5.0f;
    }
    if (!(mStepTimer > 0.0f)) {
      setMoveLimitX(8.0f);
      go(&cMBsWorkE01::coActFootJump, "coActFootJump");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkE01::coActFootJump(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  track("F_Jamp_Landing");
  mDrillSeq.play(hashName("S_Drill_End"));
  hideDrill();
  stopMotion();
  smokeEffect();
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  track("F_TurnAround");
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  // The direction changes once the turning track has played out, and before forward() steers the
  // jump away from the wall.
  setDirection(isFacingLeft() ? kDirRight : kDirLeft);
  track("F_Jamp_Up");
  playOneShot(kJumpSound);
  setMoveLimitY(16.0f);
  {
    const float rise = launchJump(240.0f, 0.2f);
    moveX(forward() * 80.0f / (2.0f * rise), 0.0f);
    mStepTimer = rise;
  }
  while (stepTimerRuns()) QEL_CO_YIELD();
  stopMotion();
  setMoveLimitY(8.0f);
  --mPhaseCount;
  if (mPhaseCount > 0) {
    go(&cMBsWorkE01::coActFootAttack, "coActFootAttack");
  } else {
    // Foot mode leads back to normal mode without a roll, unlike the ends of the spiral and switch
    // modes.
    mNextMode = kModeNormal;
    go(&cMBsWorkE01::coActModeChange, "coActModeChange");
  }
  QEL_CO_END();
}

// ---- death ----

bool cMBsWorkE01::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr bomb;);
  QEL_CO_BEGIN();
  playOneShot(kDeathSound);
  if (cScene* scene = ::getCurrentScene())
    if (cTaskCamera* camera = scene->getCamera()) camera->shake(16.0f, 10.0f);
  for (cObjSeq* s : {&mDrillSeq, &mSubSeqOverlay}) {
    s->play(hashName("S_Drill_End"));
    if (QelObjSeq* q = s->get()) q->mParams.mVisible = 0;
  }
  mDrillSound.stop(0.0f);
  setHitEnable(false);
  // An effect that is still alive is kept, so there is never a second one beside it.
  if (cWork* effect = mDeathEffect.get(); effect == nullptr || effect->isKill()) {
    QelVec3 c;
    getCenterPos(c);
    mDeathEffect = cEffWork01::createMBsEffect(this, c + QelVec3(0.0f, 2.0f, 0.0f));
  }
  track("N_Wait");
  stopMotion();
  fallEaseIn();
  while (!onGround()) QEL_CO_YIELD();
  stopMotion();
  // The defeat is announced on landing, before the explosions; the end of the death is announced
  // after them. Removal is asked for last, since the steps before it still use the boss.
  notifyBossDefeated();
  cEmWork::stopMove();
  // The arguments object doubles as the handle for the explosion coroutine: isEnd() on it tells
  // when that is done. It is kept in the locals because it is read after yields.
  L.bomb = new QelCoArgscoSubActionDieBomb;
  startCoroutine(&cMBsWorkE01::coSubActionDieBomb, L.bomb.get(), kActionPriority, true);
  while (!L.bomb->isEnd()) QEL_CO_YIELD();
  notifyBossDeathEnd();
  requestRemove();
  QEL_CO_END();
}

bool cMBsWorkE01::coSubActionDieBomb(QEL_CO_PARAMS) {
  // The effect may vanish on its own, so it is held weakly and tested before each use. If none was
  // created, both waits below end at once.
  QEL_CO_LOCALS(QelTWeakPointer<cEffBossDead> effect;);
  QEL_CO_BEGIN();
  {
    cEffBossDead::cCreateInfo info;
    info.owner = this;
    info.position = mObjController.mPosition;
    info.width = info.height = kDieBombSize;
    getCenterPos(info.focus);
    info.finalBlast = 0;
    L.effect = info.create();
  }
  while (L.effect && L.effect->mExploding) QEL_CO_YIELD();
  // The blink is taken off once the explosions stop but while the effect still exists, so the boss
  // shows its plain palette for the last part. The step then waits until the effect is gone.
  if (QelObjSeq* palette = mSubSeq.get()) {
    palette->clearPaletteAnimes();
    palette->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[kBlinkNone]);
  }
  while (L.effect) QEL_CO_YIELD();
  QEL_CO_END();
}
