/*
 * Runs the shots of boss 04 as coroutines. create builds a shot, links it to its master and
 * attaches it; coMain then starts the action for its kind and watches the master. An action moves
 * its shot by open-ended tweens or by setting the position each frame, and kills it when its own
 * course is over. Some shots work through others: a ball keeps a chain of beam segments whose
 * master is the ball itself, and a pillar spawns its larger neighbour under the master it shares.
 * Values that must outlast a yield are kept in the coroutine's locals, L.
 */
#include "game/enemy_shots/cEshWorkBs04.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/enemy_shots/cEshBossLinks.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cEshWorkBs04, cEshWork)

namespace {

// Two contact bits; the special's landing test accepts either of them.
constexpr uint32_t kFloorContact = 0x44u;
constexpr float kForever = QelObjController::kForever;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The sprite's animation picks the entry.
constexpr HitAttackData kShotAttacks[4] = {
    {0, 0, 1.0f, 1, 0, 0}, {0, 0, 2.0f, 1, 0, 0}, {1, 0, 1.0f, 1, 0, 0}, {2, 0, 0.0f, 1, 0, 0}};
constexpr uint32_t kShotDefence[1] = {0};

// The mouth offset is turned by the head's angle before use, while the beam anchor is added to the
// head's position unturned. The special's finish is relative to the right wall's x and the floor's
// y.
constexpr QelVec3 kMouthOffset{-18.0f, -20.0f, 0.0f};
constexpr QelVec3 kBeamAnchor{-24.0f, -12.0f, 0.0f};
constexpr QelVec3 kSpecialFinish{-200.0f, 192.0f, 0.0f};
// The fireball's launch by b: degrees (from +x toward +y) and pixels per frame.
constexpr float kLaunchAngles[3] = {120.0f, 150.0f, 180.0f};
constexpr float kLaunchSpeeds[3] = {5.0f, 5.0f, 5.0f};
// The gap to the next pillar by its size (none for the small one).
constexpr float kPillarSpacing[3] = {0.0f, 48.0f, 72.0f};
constexpr const char* kPillarTracks[3][3] = {{"Fire_Pillar_S_in", "Fire_Pillar_S_loop", "Fire_Pillar_S_out"},
                                             {"Fire_Pillar_M_in", "Fire_Pillar_M_loop", "Fire_Pillar_M_out"},
                                             {"Fire_Pillar_L_in", "Fire_Pillar_L_loop", "Fire_Pillar_L_out"}};
// Drift velocities of the gravity ball by b.
constexpr QelVec3 kDrifts[5] = {{-2.5f, -1.25f, 0}, {2.5f, -1.0f, 0}, {-2.5f, -5.0f, 0}, {-2.5f, -1.25f, 0}, {2.5f, -1.0f, 0}};
// The drift ends are distances to the left of the right wall. kNoOtherBall stands in for the
// distance when there is no second ball; it must stay above kBallsMeet, or a lone ball would count
// as having met one.
constexpr float kLeftDriftEnd = 544.0f, kRightDriftEnd = 208.0f, kBallsMeet = 32.0f, kNoOtherBall = 1000.0f;
constexpr float kSpecialStop = 512.0f - 16.0f;
constexpr float kArenaLeft = 500.0f, kArenaRight = 12.0f, kArenaBelow = 20.0f, kArenaAbove = 196.0f;

// A b outside the launch table reads row 0; reported once.
int32_t launchRow(int32_t b) {
  if (b >= 0 && b < 3) return b;
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "boss 04 fireball: launch row %d is not in the table; row 0 is used\n", b);
  }
  return 0;
}

// Keeps any b inside the pillar tables: a b of 7 reads as the large pillar, which also means it
// has no successor.
int32_t pillarSize(int32_t b) { return std::clamp(b, 0, 2); }

// Zero has a sign of its own here, so an axis with neither distance nor speed compares as equal in
// the special's arrival test and does not end the dash.
float signOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

cEshWorkBs04::cEshWorkBs04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEshWork(a, b, c, d, userWord) {
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  // The hit parameters refer to the static tables above, and the counts are written by hand, so
  // they must change together with the array sizes.
  mHitParams->mAttackData = kShotAttacks;
  mHitParams->mAttackDataCount = 4;
  mHitParams->mDefenceKinds = kShotDefence;
  mHitParams->mDefenceKindCount = 1;
  // Beam segments and pillars get no terrain box; they are placed by the code that creates them.
  // The gravity ball later shrinks its box to 24 by 24 in its own action.
  if (a == kEnergy || a == kFire || a == kGravity || a == kSpecial)
    setTerrainHitBox(0, 0, 48, 48, static_cast<int32_t>(kBoxAttribute));
  setHitEnable(true);
  setWorkDef(kWorkDef);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  setTerrainMode(QelAdjustControl::kFly);
}

cEshWorkBs04::~cEshWorkBs04() {
  mMasterLink.linkToMaster(nullptr);
  mSeq.end();
}

cEshWorkBs04* cEshWorkBs04::create(cWork* master, int32_t kind, int32_t b, const QelVec3& position,
                                   const QelVec3& target, int32_t userWord) {
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  // Both values are cut to a byte, so a b of -1 arrives as 255 and param() is not negative for a
  // shot made here. Link, target and position are filled in before the shot is attached to the
  // task group.
  cEshWorkBs04* shot = new cEshWorkBs04(static_cast<uint8_t>(kind), static_cast<uint8_t>(b), 0, 0, userWord);
  shot->mMasterLink.linkToMaster(master);
  shot->mTargetPos = target;
  shot->setPosition(position.x, position.y, position.z);
  shot->attachToLayer(kTaskGroup, nullptr);
  return shot;
}

bool cEshWorkBs04::isMasterAlive() const {
  const cWork* master = mMasterLink.master();
  return master != nullptr && !master->isKill();
}

cEshBs04Head* cEshWorkBs04::head() const { return cEshBs04Head::cast(mMasterLink.master()); }

int32_t cEshWorkBs04::headAction() const {
  cEshBs04Head* h = isMasterAlive() ? head() : nullptr;
  return h != nullptr ? h->getHeadAction() : -1;
}

// The two head actions during which a ball stays tied to the head. It reads this shot's own
// master, so it has to be asked of the ball; a beam segment's master is the ball, not the head.
bool cEshWorkBs04::isHeadHolding() const {
  const int32_t action = headAction();
  return action == cEshBs04Head::kActionGravity || action == cEshBs04Head::kActionSpecial;
}

// Sorts the sprite relative to the head's current sort value; without a live head the order is
// left as it is.
void cEshWorkBs04::sortAboveHead(float above) {
  if (!isMasterAlive()) return;
  if (cEshBs04Head* h = head()) addDispSortObjSeq(this, mSeq.get(), h->getDispSortValue() + above);
}

// The sound handle is dropped on return, so this suits sounds that run to their end. Those that
// must be cut short use a cWorkSoundControl in the action's locals.
void cEshWorkBs04::playShotSound(uint32_t label) {
  SoundSPtr sound;
  cWork::playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

void cEshWorkBs04::dashToward(const QelVec3& point) {
  QelVec3 d = point - mObjController.mPosition;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // The speed is the same at any distance: an offset of (-30, 40) has length 50 and gives a
  // velocity of (-3, 4). A point equal to the current position gives no motion instead of a
  // division by zero.
  if (length > 0.0f) d = QelVec3(d.x / length, d.y / length, 0.0f);
  else d = QelVec3();
  setTweenVelocity(QelObjController::kPosX, d.x * kShotSpeed, kForever);
  setTweenVelocity(QelObjController::kPosY, d.y * kShotSpeed, kForever);
}

// Horizontal limits in this code are measured leftward from the x found here, so they follow the
// arena's right wall wherever the map puts it.
float cEshWorkBs04::findWallRight(const QelVec3& from) {
  QelAdjustControlGetDataResult result;
  return QelAdjustControl::getDataRayX(from, 0, 1.0f, static_cast<int32_t>(kWallReach), result);
}

cEshWorkBs04* cEshWorkBs04::findOtherGravityBall() {
  if (::getCurrentScene() == nullptr) return nullptr;
  cWorkGroup* shots = getWorkGroup(cWorkGroup::kEnemyShots);
  if (shots == nullptr) return nullptr;
  cEshWorkBs04* found = nullptr;
  shots->forEach([&](QelWorkBase* work) {
    cEshWorkBs04* ball = cEshWorkBs04::dtiCast(work);
    // The found test keeps the first match while forEach goes on through the group. Kind is
    // compared as well as class, because segments, pillars and the other shots share this class.
    if (found == nullptr && ball != nullptr && ball != this && ball->mWorkDef == kWorkDef && ball->kind() == kGravity &&
        !ball->isKill())
      found = ball;
  });
  return found;
}

bool cEshWorkBs04::isGravityDone() {
  const QelVec3 at = mObjController.mPosition;
  const float wall = findWallRight(at);
  float distance = kNoOtherBall;
  if (cEshWorkBs04* other = findOtherGravityBall()) {
    const QelVec3 d = other->mObjController.mPosition - at;
    distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  // With the wall at x 1000, patterns 0 and 2 end left of 456 and pattern 1 ends from 792 on.
  // Patterns 3 and 4 drift like 0 and 1 but also end once another ball is within 32 pixels, so a
  // converging pair stops on meeting. Any other b has no end of its own and lasts until coMain
  // kills the shot.
  switch (param()) {
    case 0:
    case 2: return at.x < wall - kLeftDriftEnd;
    case 1: return at.x >= wall - kRightDriftEnd;
    case 3: return at.x < wall - kLeftDriftEnd || distance <= kBallsMeet;
    case 4: return at.x >= wall - kRightDriftEnd || distance <= kBallsMeet;
    default: return false;
  }
}

// A beam segment puts the player into the special state before the base class has judged the
// contact; the returned answer is the base class's for every kind.
bool cEshWorkBs04::isTriggerContact(const QelHitContact& contact) {
  if (kind() == kBeam)
    if (cPlWork* player = getPlayer()) player->enterSpecialState(contact);
  return cActWork::isTriggerContact(contact);
}

bool cEshWorkBs04::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cEshWorkBs04::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switch (kind()) {
    case kEnergy: changeAction(&cEshWorkBs04::coActionEnergy, "coActionEnergy"); break;
    case kFire: changeAction(&cEshWorkBs04::coActionFire, "coActionFire"); break;
    case kGravity: changeAction(&cEshWorkBs04::coActionGravity, "coActionGravity"); break;
    case kBeam: changeAction(&cEshWorkBs04::coActionBeam, "coActionBeam"); break;
    case kSpecial: changeAction(&cEshWorkBs04::coActionSpecial, "coActionSpecial"); break;
    case kPillarLeft:
    case kPillarRight: changeAction(&cEshWorkBs04::coActionFirePillar, "coActionFirePillar"); break;
    default: break;
  }
  for (;;) {
    {
      // The master is read again on each pass because the link is weak. A master that is not a
      // cHitWork also ends the shot, since its hit points could not be read.
      cHitWork* master = cHitWork::dtiCast(mMasterLink.master());
      if (master == nullptr || master->isKill() || master->isHpEmpty()) break;
    }
    QEL_CO_YIELD();
  }
  // A segment fades out instead of vanishing. Its action is stopped first, because coActionBeam
  // answers a dead ball with an immediate kill, which would cut the extinction track short.
  if (kind() == kBeam) {
    stopCoroutines(kActionPriority);
    mSeq.play(hashName("Gravity_Line_Extinction"));
    while (!trackDone()) QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs04::coActionEnergy(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f; cWorkSoundControl charge;);
  // Entry with resume at -1 while the locals still exist is the path on which the body does not
  // reach its own stop call, so the charge sound is silenced here. The gravity and special actions
  // treat their hum the same way.
  if (coFrame->resume == -1 && coFrame->locals) static_cast<QelCoLocalImpl*>(coFrame->locals.get())->charge.stop(0.0f);
  QEL_CO_BEGIN();
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kChargeLayer);
  sortAboveHead(kSortAbove);
  setTerrainMode(QelAdjustControl::kFree);
  mSeq.play(hashName("Energy_Charge"));
  L.charge.setup(this, kChargeSound, kSoundGroup);
  L.charge.play();
  // The charge lasts 90 frames for b 0, 140 for b 1 and 190 for b 2, but ends early when the head
  // leaves its charge action. Testing that action on each pass also comes before the head and
  // master are dereferenced in the body.
  while (headAction() == cEshBs04Head::kActionCharge && L.elapsed < kChargeBase + kChargeStep * param()) {
    {
      cEshBs04Head* h = head();
      const QelVec3 at = mMasterLink.master()->mObjController.mPosition + rotateVectorZDeg(kMouthOffset, h->getHeadAngle());
      setControllerPosition(at);
    }
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  mSeq.play(hashName("Energy_Bullet"));
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kLayer);
  L.charge.stop(0.0f);
  playShotSound(kReleaseSound);
  {
    QelVec3 target;
    getTargetPlayerPos(target, true);
    const QelVec3 d = target - mObjController.mPosition;
    float a = std::atan2(d.y, d.x) * kRadToDeg;
    // Keeps the shot flying left, whichever side the player is on. Upward angles are at least 120
    // degrees and downward ones at most -100: a player at 45 gives 120, one at -30 gives -100, and
    // one at -170 is aimed at exactly. At 120 the velocity is about (-2.5, 4.3).
    a = a >= 0.0f ? std::max(a, kMinUpAngle) : std::min(a, kMaxDownAngle);
    setTweenVelocity(QelObjController::kPosX, kShotSpeed * std::cos(a * kDegToRad), kForever);
    setTweenVelocity(QelObjController::kPosY, kShotSpeed * std::sin(a * kDegToRad), kForever);
  }
  while (isNearScreen()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs04::coActionFire(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float s = 0.0f; float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  playShotSound(kThrowSound);
  setTerrainMode(QelAdjustControl::kFree);
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kChargeLayer);
  sortAboveHead(kSortAbove);
  mSeq.play(hashName("Fire_Ball"));
  for (;;) {
    {
      const int32_t row = launchRow(param());
      const QelVec3 d = mTargetPos - mPlacedPos;
      // A target straight above or below has no parabola through it: the
      // ball lands at once, as on a target to the right.
      if (d.x == 0.0f) break;
      const float t = std::tan(kLaunchAngles[row] * kDegToRad);
      // Solves y = a*s*s + t*s so that the curve starts at the placed position with the launch
      // slope and passes through the target. For a target at (-100, -50) and 120 degrees, t is
      // about -1.73 and a about -0.0223: the ball is some 31 pixels up at s = -50 and at -50 when
      // s = -100.
      const float a = (d.y - d.x * t) / (d.x * d.x);
      setControllerPosition(mPlacedPos + QelVec3(L.s, a * L.s * L.s + t * L.s, 0.0f));
      // s is the horizontal offset and runs from zero downward, so the launch speed is horizontal,
      // not along the curve. After 16 frames the ball moves from the charge layer to the normal
      // shot layer.
      L.s -= getDeltaTime() * kLaunchSpeeds[row];
      L.elapsed += getDeltaTime();
      if (L.elapsed >= 16.0f)
        if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kLayer);
      // Ends once s has reached or passed the target's x offset. The last step may overshoot,
      // which is why the position is set to the target itself after the loop.
      if (!(d.x < L.s)) break;
    }
    QEL_CO_YIELD();
  }
  stopAllTweens();
  setControllerPosition(mTargetPos);
  playShotSound(kPillarSound);
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kPillarLayer);
  mSeq.play(hashName("Fire_Pillar_N_in"));
  while (!trackDone()) QEL_CO_YIELD();
  mSeq.play(hashName("Fire_Pillar_N_loop"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPillarHold));
  mSeq.play(hashName("Fire_Pillar_N_out"));
  while (!trackDone()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs04::coActionGravity(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl hum;);
  if (coFrame->resume == -1 && coFrame->locals) static_cast<QelCoLocalImpl*>(coFrame->locals.get())->hum.stop(0.0f);
  QEL_CO_BEGIN();
  setTerrainHitBox(0, 0, 24, 24, static_cast<int32_t>(kBoxAttribute));
  // The beam runs beside this action and is not stopped by it when the drift ends; it stays up
  // while the head holds, until the ball is killed after its extinction track.
  startCoroutine(&cEshWorkBs04::coSubGravityBootBeam, nullptr, kActionPriority);
  L.hum.setup(this, kHumSound, kSoundGroup);
  L.hum.play();
  mSeq.play(hashName("Gravity_Ball"));
  mSeqMatControl->mScale = QelVec3(0.75f, 0.75f, 1.0f);
  mSeqMatControl->updateMatrix(mSeq.get());
  // A b outside the table gives a ball that hangs where it was placed.
  if (param() >= 0 && param() < 5) {
    setTweenVelocity(QelObjController::kPosX, kDrifts[param()].x, kForever);
    setTweenVelocity(QelObjController::kPosY, kDrifts[param()].y, kForever);
  }
  while (!isGravityDone()) QEL_CO_YIELD();
  L.hum.stop(0.0f);
  playShotSound(kVanishSound);
  stopAllTweens();
  mSeq.play(hashName("Gravity_Ball_Extinction"));
  while (!trackDone()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs04::coSubGravityBootBeam(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(std::vector<cEshWorkBs04::SPtr> segments;);
  // However the beam ends, its segments go with it.
  if (coFrame->resume == -1 && coFrame->locals) {
    for (const cEshWorkBs04::SPtr& s : static_cast<QelCoLocalImpl*>(coFrame->locals.get())->segments)
      if (!s->isKill()) s->setKill(true);
  }
  QEL_CO_BEGIN();
  while (isHeadHolding()) {
    {
      cEshBs04Head* h = head();
      const QelVec3 anchor = mMasterLink.master()->mObjController.mPosition + kBeamAnchor;
      const QelVec3 toBall = mObjController.mPosition - anchor;
      const float d = std::sqrt(toBall.x * toBall.x + toBall.y * toBall.y + toBall.z * toBall.z);
      if (d >= kShortestBeam) {
        const QelVec3 u(toBall.x / d, toBall.y / d, toBall.z / d);
        const float rest = std::fmod(d, kSegmentLength);
        // Whole segments plus one for the remainder. At a distance of 100 the rest is 7 and n is 3
        // + 1 = 4; at exactly 62 the rest is 0 and n is 2. Closer than 16 pixels the chain is left
        // as it was on the last frame.
        const size_t n = static_cast<size_t>(std::floor(d) / kSegmentLength) + (rest != 0.0f ? 1 : 0);
        std::vector<cEshWorkBs04::SPtr>& list = L.segments;
        while (list.size() < n) {
          const float along = kSegmentLength * static_cast<float>(list.size()) + kShortestBeam;
          // The ball is the segment's master, so a segment can follow the ball's state in
          // coActionBeam. If create fails, the chain stays shorter this frame and the loop tries
          // again on the next.
          cEshWorkBs04* s = create(this, kBeam, 0, anchor + u * along, QelVec3(), static_cast<int32_t>(getContextWord()));
          if (s == nullptr) break;
          list.emplace_back(s);
        }
        while (list.size() > n) {
          list.back()->setKill(true);
          list.pop_back();
        }
        const QelObjSeq::QelPlayer* lead = list.empty() || list[0]->mSeq.get() == nullptr ? nullptr : list[0]->mSeq.get()->player();
        for (size_t i = 0; i < list.size(); ++i) {
          cEshWorkBs04& s = *list[i];
          QelVec3 at = anchor + u * (kSegmentLength * static_cast<float>(i) + kShortestBeam);
          s.mSeqMatControl->mScale = QelVec3(1.0f, 1.0f, 1.0f);
          // Segment centres lie at 16, 47, 78 and 109 pixels. The last one is squeezed to the
          // remainder and pulled back by half of what it lost: at a distance of 100 its scale is
          // 7/31 and its centre moves back 12 to 97, so it ends at about the ball's centre.
          if (rest != 0.0f && i + 1 == list.size()) {
            at = at - u * ((kSegmentLength - rest) / 2.0f);
            s.mSeqMatControl->mScale = QelVec3(rest / kSegmentLength, 1.0f, 1.0f);
          }
          s.setControllerPosition(at);
          // Segments are created at different moments as the beam grows; copying the first one's
          // time keeps their animation in step along the chain.
          if (i > 0 && lead != nullptr)
            if (QelObjSeq* seq = s.mSeq.get())
              if (QelObjSeq::QelPlayer* p = seq->player()) p->setTime(lead->mTime);
          s.mSeqMatControl->mAngle = std::atan2(u.y, u.x) * kRadToDeg;
          s.mSeqMatControl->updateMatrix(s.mSeq.get());
          if (QelObjSeq* seq = s.mSeq.get()) seq->setLayer(kChargeLayer);
          addDispSortObjSeq(&s, s.mSeq.get(), h->getDispSortValue() + kBeamSortAbove);
        }
      }
    }
    QEL_CO_YIELD();
  }
  for (const cEshWorkBs04::SPtr& s : L.segments)
    if (!s->isKill()) s->setKill(true);
  L.segments.clear();
  QEL_CO_END();
}

bool cEshWorkBs04::coActionBeam(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Gravity_Line"));
  for (;;) {
    {
      // Asks the ball, through the ball's own link, whether the head still holds. A master that is
      // not one of these shots ends the segment at once.
      cEshWorkBs04* ball = cEshWorkBs04::dtiCast(mMasterLink.master());
      if (ball == nullptr || ball->isKill() || !ball->isHeadHolding()) break;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs04::coActionSpecial(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl hum; float limit = 0.0f; float wall = 0.0f; float floor = 0.0f; int32_t dash = 0;
                float dashed = 0.0f; QelVec3 finish;);
  if (coFrame->resume == -1 && coFrame->locals) static_cast<QelCoLocalImpl*>(coFrame->locals.get())->hum.stop(0.0f);
  QEL_CO_BEGIN();
  setTerrainMode(QelAdjustControl::kFly);
  stopCoroutines(kSubActionPriority);
  mSubActionHash = hashName("coSubGravityBootBeam");
  // Started under its own priority so that it can be stopped on arrival without stopping this
  // action.
  startCoroutine(&cEshWorkBs04::coSubGravityBootBeam, nullptr, kSubActionPriority);
  L.hum.setup(this, kHumSound, kSoundGroup);
  L.hum.play();
  mSeq.play(hashName("Gravity_Ball02"));
  setTweenVelocity(QelObjController::kPosX, -4.0f, kForever);
  setTweenVelocity(QelObjController::kPosY, -2.0f, kForever);
  // The limit is taken once, from the starting position: with the wall at x 640 the ball is
  // dragged left until x is 144 or less.
  L.limit = findWallRight(mObjController.mPosition) - kSpecialStop;
  while (mObjController.mPosition.x > L.limit) QEL_CO_YIELD();
  mArrived = 1;
  L.hum.stop(0.0f);
  stopAllTweens();
  // Stopping the beam's coroutine is what removes the segments here, through its clean-up at
  // resume -1, while the head may still be holding.
  stopCoroutines(kSubActionPriority);
  mSeq.play(hashName("Energy_Bullet"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRestAtArrival));
  setTerrainMode(QelAdjustControl::kFree);
  L.wall = findWallRight(mPlacedPos);
  L.floor = queryMapPoint(*this, mPlacedPos, 16, 16, nullptr);
  // The player's position is read once per dash, so a dash does not curve after a moving player.
  // It lasts up to 70 frames, about 350 pixels, and is cut off outside the arena: with the wall at
  // 640 and the floor at 0 that means x from 140 to 628 and y from -20 to 196.
  for (L.dash = 0; L.dash < kDashes; ++L.dash) {
    playShotSound(kReleaseSound);
    {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      dashToward(target);
    }
    L.dashed = 0.0f;
    for (;;) {
      {
        const QelVec3 at = mObjController.mPosition;
        const bool inside = at.x >= L.wall - kArenaLeft && at.x <= L.wall - kArenaRight &&
                            at.y >= L.floor - kArenaBelow && at.y <= L.floor + kArenaAbove;
        if (!(L.dashed < kDashFrames && inside)) break;
      }
      L.dashed += getDeltaTime();
      QEL_CO_YIELD();
    }
  }
  playShotSound(kReleaseSound);
  L.finish = QelVec3(L.wall, L.floor, 0.0f) + kSpecialFinish;
  dashToward(L.finish);
  for (;;) {
    {
      const QelVec3 d = L.finish - mObjController.mPosition;
      const float vx = getTweenVelocity(QelObjController::kPosX), vy = getTweenVelocity(QelObjController::kPosY);
      // The finish is reached or passed as soon as the remaining distance on either axis no longer
      // has the sign of the velocity. Moving left at -4, a remaining -3 becomes +1 on the next
      // frame and ends the dash; the position is then set to the exact point.
      if (signOf(d.x) != signOf(vx) || signOf(d.y) != signOf(vy)) break;
    }
    QEL_CO_YIELD();
  }
  stopAllTweens();
  setControllerPosition(L.finish);
  mSeq.play(hashName("Fire_Ball"));
  QEL_CO_YIELD();
  setTerrainMode(QelAdjustControl::kFly);
  playShotSound(kThrowSound);
  setTweenVelocityAccel(QelObjController::kPosY, -1.0f, kGravityAccel, kForever);
  while (!isGrounded() && (mAdjustControl->mResult.flags & kFloorContact) == 0) QEL_CO_YIELD();
  {
    const QelVec3 at = mObjController.mPosition;
    const float ground = queryMapPoint(*this, mPlacedPos, 16, 16, nullptr);
    // Starts one row to each side with a small pillar; the pillars extend the rows themselves.
    // From a landing at x the right row stands at x + 40, x + 88 and x + 160, and the left row
    // mirrors it.
    create(mMasterLink.master(), kPillarLeft, kSmall, QelVec3(at.x - kSpecialPillarGap, ground, at.z), QelVec3(),
           static_cast<int32_t>(getContextWord()));
    create(mMasterLink.master(), kPillarRight, kSmall, QelVec3(at.x + kSpecialPillarGap, ground, at.z), QelVec3(),
           static_cast<int32_t>(getContextWord()));
    stopAllTweens();
    const float under = queryMapPoint(*this, at, 16, 16, nullptr);
    setControllerPosition(QelVec3(at.x, under, at.z));
  }
  mSeq.play(hashName("Fire_Pillar_M_in"));
  while (!trackDone()) QEL_CO_YIELD();
  mSeq.play(hashName("Fire_Pillar_M_out"));
  while (!trackDone()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs04::coActionFirePillar(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kPillarLayer);
  // Runs beside the pillar's own tracks. The spawn after 30 frames needs this pillar still alive,
  // which its hold of 180 frames ensures unless the master ends first.
  startCoroutine(&cEshWorkBs04::coSubBootNextFirePillar, nullptr, kActionPriority);
  playShotSound(kPillarSound);
  mSeq.play(hashName(kPillarTracks[pillarSize(param())][0]));
  while (!trackDone()) QEL_CO_YIELD();
  mSeq.play(hashName(kPillarTracks[pillarSize(param())][1]));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPillarHold));
  mSeq.play(hashName(kPillarTracks[pillarSize(param())][2]));
  while (!trackDone()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs04::coSubBootNextFirePillar(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The large pillar ends the row; without this return the next size would index past the spacing
  // table.
  if (pillarSize(param()) >= kLarge) QEL_CO_RETURN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kNextPillar));
  {
    const int32_t next = pillarSize(param()) + 1;
    const float step = kind() == kPillarLeft ? -kPillarSpacing[next] : kPillarSpacing[next];
    const QelVec3 at = mObjController.mPosition;
    // The successor gets the same kind, so the row keeps its direction, and the same master, so
    // the whole row ends with the boss. Its y is copied from this pillar, not looked up on the
    // map.
    create(mMasterLink.master(), kind(), next, QelVec3(at.x + step, at.y, at.z), QelVec3(),
           static_cast<int32_t>(getContextWord()));
  }
  QEL_CO_END();
}
