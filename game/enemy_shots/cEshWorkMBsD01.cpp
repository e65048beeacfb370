/*
 * Runs the eight kinds of shot of one class, with the creation value choosing both the setup in
 * setupByKind and the action started by coMain. The hit callbacks merely record what happened in
 * members such as mHitSomething and mLaserCountered; the action coroutines poll these and decide
 * how the shot ends, so closing tracks can still play. Some kinds lead to others: a thunder start
 * lays thunder segments, the one at the floor sends out two shells, and a countered striker shot
 * can leave an explosion.
 */
#include "game/enemy_shots/cEshWorkMBsD01.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEshWorkMBsD01, cEshWork)

namespace {

constexpr const char* kPackage = "Mbsd01_01.osb";
constexpr int kEaseIn = 1, kEaseOut = 2, kOutAndBackForever = 7;
constexpr uint32_t kAnyContact = 0xffu;
constexpr uint32_t kBoxFlags = 0x10000u;

// One attack record per kind; every word but the damage is 0.
constexpr HitAttackData kAttacks[8] = {
    {0, 0, 2.0f, 0, 0, 0}, {0, 0, 2.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0},
    {0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0},
};

// The caller owns the flag, normally a function static, so each message appears once per run
// however many shots repeat the mistake. The text is used as a format and must take exactly one
// integer.
void reportOnce(bool& reported, const char* text, int32_t value) {
  if (reported) return;
  reported = true;
  std::fprintf(stderr, text, value);
}

float facingSign(const cActWork& w) { return w.isFacingLeft() ? -1.0f : 1.0f; }

}  // namespace

cEshWorkMBsD01::cEshWorkMBsD01(int32_t kind, int32_t b, int32_t c, int32_t d) : cEshWork(kind, b, c, d) {
  setWorkDef(kWorkDef);
  setupByKind();
}

cEshWorkMBsD01::~cEshWorkMBsD01() = default;

void cEshWorkMBsD01::setupByKind() {
  setLinkFlipScale(true);
  QelVec3& s = mObjController.mScale;
  s.x = isFacingLeft() ? -std::fabs(s.x) : std::fabs(s.x);
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  // An unknown kind borrows the setup of kind 0 so the attack table is not read out of range;
  // coMain removes such a shot afterwards.
  const int32_t k = kind() >= 0 && kind() < 8 ? kind() : 0;
  mHitParams->mAttackData = &kAttacks[k];
  mHitParams->mAttackDataCount = 1;
  // Damage taken does not wear the shot down.
  mHitFlags &= ~kAutoHp;
  setTerrainMode(QelAdjustControl::kFly);
  // The box goes to the kinds whose actions end on terrain contact. Their loops read the flags of
  // the terrain result, so a new kind that should stop at walls needs a box here as well.
  if (k == kShieldShell || k == kStrikerShot) setTerrainHitBox(0, -4, 8, 8, static_cast<int32_t>(kBoxFlags));
  else if (k == kThunderShell) setTerrainHitBox(0, 0, 8, 4, static_cast<int32_t>(kBoxFlags));
  // The glow only leads the laser: it registers no collision.
  if (k == kLaserEmit) setHitEnable(false);
}

// Makes a shot that is not yet in any layer; the caller has to attach it.
cEshWorkMBsD01* cEshWorkMBsD01::create(const QelVec3& position, int32_t kind, int32_t facing, int32_t b,
                                       int32_t c) {
  cEshWorkMBsD01* shot = new cEshWorkMBsD01(kind, b, c, 0);
  shot->setPosition(position.x, position.y, position.z);
  shot->setDirection(facing == kDirLeft ? kDirLeft : kDirRight);
  QelVec3& s = shot->mObjController.mScale;
  // The constructor set the scale for the facing it had then, so the sign must be worked out again
  // after setDirection.
  s.x = shot->isFacingLeft() ? -std::fabs(s.x) : std::fabs(s.x);
  return shot;
}

// The row selects both the angle and the speed of a striker shot, so the two lookups agree even
// when the value is replaced by 0.
int32_t cEshWorkMBsD01::strikerRow() const {
  const int32_t c = mCreateArgs[2];
  if (c >= 0 && c <= 2) return c;
  static bool reported = false;
  reportOnce(reported, "D01 striker shot: row %d is outside 0 to 2; row 0 is used\n", c);
  return 0;
}

// Limits the aim to the quarter ahead of and below the shot. Facing right, a player at offset (50,
// 20) gives (50, 0), and one at (-30, -40) gives (0, -40), straight down. If both parts are cut
// away, as for (-30, 20), the shot aims level ahead, so the result is not a zero vector.
QelVec3 cEshWorkMBsD01::getAimVector() {
  QelVec3 player;
  getTargetPlayerPos(player, true);
  QelVec3 v = player - mObjController.mPosition;
  v.z = 0.0f;
  if ((v.x < 0.0f && !isFacingLeft()) || (v.x > 0.0f && isFacingLeft())) v.x = 0.0f;
  if (v.y > 0.0f) v.y = 0.0f;
  if (v.x == 0.0f && v.y == 0.0f) v = QelVec3(facingSign(*this), 0.0f, 0.0f);
  return v;
}

// Turns v by the angle in radians, then scales it to the row's speed. The length of v drops out,
// so the player's distance does not affect how fast the shot flies.
QelVec3 cEshWorkMBsD01::makeStrikerVelocity(float angle, const QelVec3& v) const {
  const float c = std::cos(angle), s = std::sin(angle);
  QelVec3 r(v.x * c - v.y * s, v.x * s + v.y * c, 0.0f);
  const float len = std::sqrt(r.x * r.x + r.y * r.y);
  if (len <= 0.0f) return QelVec3();
  const float speed = kStrikerSpeeds[strikerRow()];
  return QelVec3(r.x / len * speed, r.y / len * speed, 0.0f);
}

bool cEshWorkMBsD01::isWallInMoveDirection() const {
  if (!mAdjustControl) return false;
  const uint32_t flags = mAdjustControl->mResult.flags;
  const float vx = mObjController.channelVelocity(QelObjController::kPosX);
  // The contact bits count only on the side the shot is moving towards. A shell that starts
  // against a wall behind it can therefore leave, and one without x velocity reports no wall.
  return (vx > 0.0f && (flags & 0x11u) != 0) || (vx < 0.0f && (flags & 0x22u) != 0);
}

bool cEshWorkMBsD01::floorBelow(const QelVec3& point, float& floorY) {
  uint8_t hit = 0;
  floorY = queryMapPoint(*this, point, kThunderProbeTiles, 0, &hit);
  // The floor must lie within one thunder step of the point. floorY is written in either case, so
  // it means a floor height only when this returns true.
  return hit != 0 && point.y - floorY <= kThunderStep;
}

// Refuses every hit except the one attack type that counters this kind: one for the laser, another
// for the striker shot. All three contact lists are searched, because the countering contact may
// have been filed under any of them. A group with nothing fresh is refused first, so a lasting
// overlap does not count again.
bool cEshWorkMBsD01::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  (void)attacker;
  uint32_t wanted = 0;
  if (kind() == kLaser) wanted = kLaserCounterType;
  else if (kind() == kStrikerShot) wanted = kStrikerCounterType;
  else return false;
  if (group.mFresh == 0) return false;
  for (const auto* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
    for (const QelHitContact& c : *list)
      if (getContactParams(c.mOther) != nullptr && getContactRectAttr(c) == wanted) return true;
  return false;
}

// Notes the counter twice: in a member that ends this shot's own flight loop, and in a game flag
// that lives outside the shot.
bool cEshWorkMBsD01::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData& result) {
  const uint32_t type = result.mAttack.mAttackType;
  if (kind() == kLaser && type == kLaserCounterType) {
    mLaserCountered = 1;
    setGameFlag(kLaserCounterFlag, true);
  } else if (kind() == kStrikerShot && type == kStrikerCounterType) {
    mStrikerCountered = 1;
    setGameFlag(kStrikerCounterFlag, true);
  }
  return false;
}

void cEshWorkMBsD01::onKilled(cHitLastHit&) {
  setHp(0);
  setKill(true);
}

// Returns false and leaves the removal to the action, which still has an end track to play.
bool cEshWorkMBsD01::checkDestroyOnHit(cHitWork*, uint8_t) {
  mHitSomething = 1;
  return false;
}

bool cEshWorkMBsD01::touchedTerrain() const {
  return mAdjustControl && (mAdjustControl->mResult.flags & kAnyContact) != 0;
}

void cEshWorkMBsD01::playTrack(const char* name) { mSeq.play(hashName(name)); }

bool cEshWorkMBsD01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switch (kind()) {
    case kLaserEmit:
      changeAction(&cEshWorkMBsD01::coActionLaserEmit, "coActionLaserEmit");
      break;
    case kLaser:
      changeAction(&cEshWorkMBsD01::coActionLaser, "coActionLaser");
      break;
    case kShieldShell:
      changeAction(&cEshWorkMBsD01::coActionFShieldShell, "coActionFShieldShell");
      break;
    case kThunderStart:
      changeAction(&cEshWorkMBsD01::coActionThunderStart, "coActionThunderStart");
      break;
    case kThunderMain:
      changeAction(&cEshWorkMBsD01::coActionThunderMain, "coActionThunderMain");
      break;
    case kThunderShell:
      changeAction(&cEshWorkMBsD01::coActionThunderShell, "coActionThunderShell");
      break;
    case kStrikerShot:
      changeAction(&cEshWorkMBsD01::coActionStrikerShot, "coActionStrikerShot");
      break;
    case kExplosion:
      changeAction(&cEshWorkMBsD01::coActionExplosion, "coActionExplosion");
      break;
    default: {
      // A kind without an action would idle off screen for ever.
      static bool reported = false;
      reportOnce(reported, "D01 shot: kind %d is outside 0 to 7; the shot is removed\n", kind());
      setKill(true);
      break;
    }
  }
  // The chosen action does the rest; this loop keeps the main coroutine from returning while it
  // runs.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshWorkMBsD01::coActionLaserEmit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kEmitSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  playTrack(mCreateArgs[1] == 1 ? "Laser_S" : "Laser");
  // Both axes travel 160 pixels in 16 frames, but x starts slowly and y ends slowly, so the glow
  // follows a curve instead of a diagonal. It then rushes ahead level for 16 more frames and is
  // removed.
  mObjController.tween(QelObjController::kPosX, kEaseIn, false, facingSign(*this) * 160.0f, 16.0f);
  mObjController.tween(QelObjController::kPosY, kEaseOut, false, 160.0f, 16.0f);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(16.0f));
  setTweenVelocity(QelObjController::kPosX, facingSign(*this) * 20.0f, QelObjController::kForever);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(16.0f));
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsD01::coActionLaser(QEL_CO_PARAMS) {
  // Values needed after a yield are kept in these locals; the others sit in inner blocks that
  // close before the coroutine is suspended.
  QEL_CO_LOCALS(float elapsed = 0.0f; bool sounded = false;);
  QEL_CO_BEGIN();
  playTrack("Laser");
  // The sideways swing grows with the second creation value: 0 gives 16 pixels, 1 gives 80 and 2
  // gives 144.
  mObjController.tween(QelObjController::kPosX, kOutAndBackForever, false,
                       facingSign(*this) * (64.0f * static_cast<float>(mCreateArgs[1]) + 16.0f), 30.0f);
  while (L.elapsed <= kLaserLife && mLaserCountered == 0) {
    // The sound waits for the first frame near the screen, and the flag keeps it from being
    // repeated.
    if (!L.sounded && isNearScreen()) {
      L.sounded = true;
      SoundSPtr sound;
      playSound(sound, kLaserSound, kSoundGroup, 0.0f, kSoundPriority);
    }
    {
      const float dt = getDeltaTime();
      // The fall is added by hand to the current position, since the x channel belongs to the
      // swinging tween.
      setControllerPosition(mObjController.mPosition - QelVec3(0.0f, kLaserFall * dt, 0.0f));
      L.elapsed += dt;
    }
    QEL_CO_YIELD();
  }
  if (mLaserCountered != 0) {
    mObjController.stopMoveTweens();
    // A countered laser stops and can no longer hurt while it lingers; one that reaches the end of
    // its life is removed without the wait.
    setHitEnable(false);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCounteredLinger));
  }
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsD01::coActionFShieldShell(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack("Fshield_Shell");
  {
    QelVec3 player;
    getTargetPlayerPos(player, true);
    QelVec3 d = player - mObjController.mPosition;
    d.z = 0.0f;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A player on the shell itself gives no direction: it leaves ahead.
    d = len > 0.0f ? d * (1.0f / len) : QelVec3(facingSign(*this), 0.0f, 0.0f);
    // The direction is taken once, so the shell does not follow the player afterwards. An offset
    // of (30, -40) has length 50 and gives (0.6, -0.8) times the speed.
    setTweenVelocity(QelObjController::kPosX, d.x * kShieldShellSpeed, QelObjController::kForever);
    setTweenVelocity(QelObjController::kPosY, d.y * kShieldShellSpeed, QelObjController::kForever);
  }
  while (mHitSomething == 0 && !touchedTerrain()) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  playTrack("Fshield_Shell_End");
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsD01::coActionThunderStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    QelVec3 cursor = mObjController.mPosition;
    float floorY = 0.0f;
    // Steps down from the shot and lays a segment at each step until a floor is within reach. With
    // the floor 2.5 steps below, segments go at 1 and 2 steps, and the search stops there because
    // 0.5 is left. The segment limit and the stage's lower edge end the search over a pit.
    for (int32_t n = 0; n < kMaxThunderSegments && !floorBelow(cursor, floorY); ++n) {
      cursor.y -= kThunderStep;
      if (cursor.y < kStageLowerEdge) break;
      cEshWorkMBsD01* segment = new cEshWorkMBsD01(kThunderMain, 0, 0, 0);
      segment->setPosition(cursor.x, cursor.y, cursor.z);
      segment->setDirection(mDirection);
      QelVec3& s = segment->mObjController.mScale;
      s.x = segment->isFacingLeft() ? -std::fabs(s.x) : std::fabs(s.x);
      segment->attachToLayer(kTaskGroup, nullptr);
    }
  }
  // The start piece then becomes the top segment itself, so the column includes its own position.
  changeAction(&cEshWorkMBsD01::coActionThunderMain, "coActionThunderMain");
  QEL_CO_END();
}

bool cEshWorkMBsD01::coActionThunderMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack("Thunder");
  {
    float floorY = 0.0f;
    // The floor is looked up before the wait and kept in members, as the sparks are made after it.
    // In a column, the segments higher than one step above the floor find none and send out no
    // sparks.
    mThunderFloor = floorBelow(mObjController.mPosition, floorY);
    mThunderFloorPoint = QelVec3(mObjController.mPosition.x, floorY, mObjController.mPosition.z);
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kThunderSparkDelay));
  if (mThunderFloor) {
    for (int32_t facing : {kDirRight, kDirLeft})
      if (cEshWorkMBsD01* spark = create(mThunderFloorPoint, kThunderShell, facing, 0, 0))
        spark->attachToLayer(kTaskGroup, nullptr);
  }
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsD01::coActionThunderShell(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack("Thunder_Shell_start");
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  playTrack("Thunder_Shell");
  // The velocity must be set before the loop below, because isWallInMoveDirection reads the sign
  // of this channel.
  setTweenVelocity(QelObjController::kPosX, facingSign(*this) * kThunderShellSpeed, QelObjController::kForever);
  while (mHitSomething == 0 && !isWallInMoveDirection()) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  playTrack("Thunder_Shell_End");
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsD01::coActionStrikerShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack("Strikershot_Start");
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  playTrack("Strikershot");
  {
    float angle = kStrikerAngles[strikerRow()] * std::numbers::pi_v<float> / 180.0f;
    // Negating the angle mirrors the shot. Turning (1, 0) by 30 degrees points it upwards, and
    // turning (-1, 0) by -30 degrees points it upwards too; without the change of sign the
    // left-facing shot would go down.
    if (isFacingLeft()) angle = -angle;
    const QelVec3 v = makeStrikerVelocity(angle, getAimVector());
    setTweenVelocity(QelObjController::kPosX, v.x, QelObjController::kForever);
    setTweenVelocity(QelObjController::kPosY, v.y, QelObjController::kForever);
  }
  while (mHitSomething == 0 && !touchedTerrain() && mStrikerCountered == 0) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  {
    SoundSPtr sound;
    playSound(sound, kStrikerEndSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  playTrack("Strikershot_End");
  // The blast needs three things: a counter, a second creation value of 1, and the game flag still
  // set at this moment. A shot that ended on terrain or on a target shows just its end track.
  if (mStrikerCountered != 0 && mCreateArgs[1] == 1 && checkGameFlag(kStrikerCounterFlag)) {
    if (cEshWorkMBsD01* blast = create(mObjController.mPosition, kExplosion, mDirection, 0, 0))
      blast->attachToLayer(kTaskGroup, nullptr);
  }
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsD01::coActionExplosion(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack("Explosion");
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
