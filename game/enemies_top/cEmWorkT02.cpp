/*
 * Runs one enemy as a chain of coroutine actions: chase, circle, attack, then chase again or
 * vanish. Beside them coMain() turns the picture toward the player each frame and adds the hover
 * bob. Actions do not choose tracks: they write mSeqMode, and getDirSeqHash() joins it with
 * mDirIndex for the direction control. While circling, two helper coroutines feed the action
 * through members: one moves mEllipseTarget, the other raises mIsAttackReq to end the phase.
 */
#include "game/enemies_top/cEmWorkT02.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/hit/QelHitParams.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/effects/cEffAfterImage.h"
#include "game/enemy_shots/cEshWork00.h"

QEL_DEFINE_DTI(cEmWorkT02, cEmWork)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The enemy's own body table: the pair of the plain variant starts at
// entry 0, the strong one's at entry 1.
const HitAttackData kBodyAttacks[3] = {
    {HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 1.5f, 0, 0, 0},
};
const uint32_t kBodyDefence[] = {0};
constexpr int32_t kSortRect[4] = {0, 20, 24, 40};
constexpr float kSortKey = 12.0f;
constexpr uint32_t kAdjustAttr = 0x08900000u;

const char* const kPalettes[2][3] = {{"01_Wait", "01_Damage", "01_Critical"}, {"02_Wait", "02_Damage", "02_Critical"}};
// Rows are picked by mSeqMode and columns by mDirIndex (front, left, right, back), so both orders
// must match the table. The vanish row repeats the front track for back.
const char* const kTracks[3][4] = {{"Front_Wait", "Left_Wait", "Right_Wait", "Back_Wait"},
                                   {"Front_Attack", "Left_Attack", "Right_Attack", "Back_Attack"},
                                   {"Vanish_Front", "Vanish_Left", "Vanish_Right", "Vanish_Front"}};
// Muzzles by direction index, from the enemy's sequence position.
const QelVec3 kMuzzles[4] = {{0.0f, 28.0f, 0.0f}, {-5.0f, 28.0f, 0.0f}, {5.0f, 28.0f, 0.0f}, {0.0f, 30.0f, 0.0f}};
constexpr float kAttackWaits[3] = {80.0f, 100.0f, 120.0f};

// The first entry of the variant's hit pair. The table holds the pairs of
// 0 and 1 only; any other value reads entry 0's pair rather than past the
// table, and says so once.
uint32_t hitPairStart(int32_t a) {
  if (a == 0 || a == 1) return static_cast<uint32_t>(a);
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "T02: variant %d has no hit pair of its own; entry 0's pair is used\n", a);
  }
  return 0;
}

}  // namespace

cEmWorkT02::cEmWorkT02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = "Emh02_01.osb";
  desc.mMainTrack = hashName("Front_Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh02_01.osp"));
  for (int i = 0; i < 3; ++i) desc.mPaletteLabels[i] = hashName(kPalettes[a == 1 ? 1 : 0][i]);
  desc.mBox[0] = 0;
  desc.mBox[1] = 8;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFromBottom = 0;
  desc.mBoxFlags = kAdjustAttr;
  // Two entries are read from here: 0 and 1, or 1 and 2 for the strong variant. The pairs share
  // the middle entry, and a start of 2 would run past the table.
  desc.mRectAttrs = &kBodyAttacks[hitPairStart(a)];
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  // Must choose as getHitParamLabel() does: 0 gives EMH02_01, any other value EMH02_02.
  desc.mHitParamLabel = a == 0 ? "EMH02_01" : "EMH02_02";
  desc.mCenterOffset = QelVec3(0.0f, 20.0f, 0.0f);
  setupResource(desc);
  if (b == 1) setTerrainMode(0);
  // The strong variant's own defend flag decides when it can be hit; the
  // hit work would otherwise set the flag again every frame it is not
  // invincible, and the variant could be hit while moving.
  if (a == 1) mHitFlags &= ~kInvincibleDefendable;
  createShadow(3);
  addBodyYSort(kSortRect, kSortKey);
  createTop8DirObjSeqControl();
  // createFromSet() places the enemy only after construction, so this target is provisional;
  // coMain() aims again from the real position.
  if (cPositionMoveControl* move = createPositionMoveControl()) {
    move->mSpeed = speed();
    move->setTarget(nearestPlayer(), speed());
  }
}

cEmWorkT02::~cEmWorkT02() {
  mMoveSe = nullptr;
  mSeq2.end();
}

// The values shift by one place: param becomes the variant, a the second creation value (the start
// inside walls), and the set name travels as the user word.
QelWorkBase* cEmWorkT02::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT02* work = new cEmWorkT02(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

const char* cEmWorkT02::getHitParamLabel() { return isPlain() ? "EMH02_01" : "EMH02_02"; }

uint32_t cEmWorkT02::getDirSeqHash() {
  const int32_t mode = mSeqMode == kModeAttack || mSeqMode == kModeVanish ? mSeqMode : int32_t(kModeWait);
  const int32_t dir = mDirIndex >= 0 && mDirIndex < 4 ? mDirIndex : 0;
  return hashName(kTracks[mode][dir]);
}

// True while the mode is the one coMain() recorded at the top of its last pass, false from an
// action's change of mSeqMode until the next recording.
bool cEmWorkT02::checkTopSeqSwitch(uint32_t, uint32_t) { return mSeqMode == mPrevSeqMode; }

QelVec3 cEmWorkT02::nearestPlayer() {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  return p;
}

bool cEmWorkT02::onKind27() { return matchMapCodeKind(27, getMapTileCodeAt(mObjController.mPosition)); }

// Shifts the enemy's position vertically away from the player, so that a circle of radius 128 can
// stand in for the flat ellipse. The shift is 68 (128 - 60) directly above or below the player, 34
// at 64 sideways and 0 at 128; beyond that the full 68 applies.
QelVec3 cEmWorkT02::ellipseTestPoint(const QelVec3& p, float& lift) {
  const QelVec3 e = mObjController.mPosition;
  const float dx = std::fabs(p.x - e.x);
  lift = dx > kEllipseX ? kEllipseLift : kEllipseLift * (1.0f - dx / kEllipseX);
  return QelVec3(e.x, p.y < e.y ? e.y + lift : e.y - lift, e.z);
}

// Compares the distance from the shifted point with 128. Directly above or below the player the
// range therefore ends at 60, since 60 + 68 = 128.
bool cEmWorkT02::isInEllipseRange() {
  const QelVec3 p = nearestPlayer();
  if (std::fabs(p.x - mObjController.mPosition.x) > kEllipseX) return false;
  float lift = 0.0f;
  const QelVec3 q = ellipseTestPoint(p, lift);
  const float dx = p.x - q.x, dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy) <= kEllipseX;
}

// ---- behaviour ----

bool cEmWorkT02::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (cPositionMoveControl* move = cPositionMoveControl::dtiCast(getMoveControl())) {
    move->setTarget(nearestPlayer(), move->mMaxSpeed);
    mDirIndex = static_cast<int16_t>(getNearest4DirIndex(makeAngleVectorDeg(move->mAngle)));
    mSeq.play(getDirSeqHash());
  }
  changeAction(&cEmWorkT02::coActionMove, "coActionMove");
  if (mCreateArgs[1] == 1) startCoroutine(&cEmWorkT02::coAdjustStateChange, nullptr, kSecondActionPriority);
  for (;;) {
    mPrevSeqMode = mSeqMode;
    {
      QelVec3 centre;
      getCenterPos(centre);
      mDirIndex = static_cast<int16_t>(getNearest4DirIndex(makeAngleVectorDeg(getAngleToTarget(centre))));
      // The phase moves 10 degrees per frame, so one bob takes 36 frames. fmod keeps the sign of
      // its input, hence the correction of a negative result.
      mBobPhase = std::fmod(mBobPhase + 10.0f * getDeltaTime(), 360.0f);
      if (mBobPhase < 0.0f) mBobPhase += 360.0f;
      mSeqMatControl->mOffset.y = 1.2f * std::sin(mBobPhase * kPi / 180.0f);
      mSeqMatControl->updateMatrix(mSeq.get());
      // The slower speed lasts because the later setTarget() calls hand mMaxSpeed back unchanged,
      // and nothing here restores speed().
      if (isPlain() && onKind27())
        if (cPositionMoveControl* move = cPositionMoveControl::dtiCast(getMoveControl())) move->mMaxSpeed = kSlowSpeed;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT02::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float time = 0.0f;);
  QEL_CO_BEGIN();
  if (isStrong()) startCoroutine(&cEmWorkT02::coStrongMoveSePlay, nullptr, kCounterPriority);
  mSeqMode = kModeWait;
  QEL_CO_YIELD();
  // Closes the strong variant to hits for the chase. coActionMoveEllipse() opens it again when it
  // stops, and it stays open through the attack.
  if (isStrong()) mHitParams->mDefendable = 0;
  for (;;) {
    // Range is tested before the time limit, so an enemy that arrives just as the limit is reached
    // still circles. L.time starts at 0 for each chase.
    if (isInEllipseRange()) {
      changeAction(&cEmWorkT02::coActionMoveEllipse, "coActionMoveEllipse");
      QEL_CO_RETURN();
    }
    if (cPositionMoveControl* move = cPositionMoveControl::dtiCast(getMoveControl()))
      move->setTarget(nearestPlayer(), move->mMaxSpeed);
    if (L.time >= kChaseLimit) {
      changeAction(&cEmWorkT02::coActionDisAppear, "coActionDisAppear");
      QEL_CO_RETURN();
    }
    L.time += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT02::coActionMoveEllipse(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeqMode = kModeWait;
  startCoroutine(&cEmWorkT02::coSubAttackCheck, nullptr, kActionPriority);
  mEllipseArgs = QelTask::QelCoArgs::SPtr(new QelTask::QelCoArgs);
  startCoroutine(&cEmWorkT02::coSubMoveEllipseTarget, mEllipseArgs.get(), kActionPriority);
  // mIsAttackReq may still be 1 from the previous round. This yield gives coSubAttackCheck() its
  // turn to clear it before the loop reads it; otherwise the circling would end at once.
  QEL_CO_YIELD();
  if (isStrong()) {
    mHitParams->mDefendable = 0;
    startCoroutine(&cEmWorkT02::coSubAfterImage, nullptr, kActionPriority);
  }
  for (;;) {
    if (mIsAttackReq != 0) break;
    // A target coroutine that ended on a terrain contact is replaced by a new one, which circles
    // the other way.
    if (!mEllipseArgs || mEllipseArgs->isEnd()) {
      mEllipseArgs = QelTask::QelCoArgs::SPtr(new QelTask::QelCoArgs);
      startCoroutine(&cEmWorkT02::coSubMoveEllipseTarget, mEllipseArgs.get(), kActionPriority);
    } else if (cPositionMoveControl* move = cPositionMoveControl::dtiCast(getMoveControl())) {
      move->setTarget(mEllipseTarget, move->mMaxSpeed);
    }
    QEL_CO_YIELD();
  }
  if (cPositionMoveControl* move = cPositionMoveControl::dtiCast(getMoveControl()))
    move->setTarget(mObjController.mPosition, move->mMaxSpeed);
  mEllipseDir = 0;
  if (isStrong()) mHitParams->mDefendable = 1;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(isStrong() ? 20.0f : 40.0f));
  changeAction(&cEmWorkT02::coActionAttack, "coActionAttack");
  QEL_CO_END();
}

bool cEmWorkT02::coSubMoveEllipseTarget(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float theta = 0.0f; float omega = 0.0f; int32_t steps = 0;);
  QEL_CO_BEGIN();
  {
    const QelVec3 p = nearestPlayer();
    float lift = 0.0f;
    const QelVec3 q = ellipseTestPoint(p, lift);
    L.theta = std::atan2(q.y - p.y, q.x - p.x);
    const float oneDeg = kPi / 180.0f;
    const float cx = kEllipseX * std::cos(oneDeg) - kEllipseX, cy = kEllipseX * std::sin(oneDeg);
    const float chord = std::sqrt(cx * cx + cy * cy);
    // The angle per frame that moves the target by about speed() on a circle of radius 128. One
    // degree there spans about 2.23, so 4.5 gives about 2 degrees and 6 about 2.7.
    L.omega = speed() * oneDeg / chord;
    float r = 1.0f;
    // Only the first lap of a phase is random. Later ones alternate, 1 leading to -1 and 2 to +1,
    // so a blocked enemy turns back.
    if (mEllipseDir == 0) r = (getRandom() & 1) != 0 ? 1.0f : -1.0f;
    else if (mEllipseDir == 1) r = -1.0f;
    L.omega *= r;
    mEllipseDir = r > 0.0f ? 1 : 2;
    L.theta += 2.0f * L.omega;
  }
  for (;;) {
    // A contact ends the lap, but not during its first five steps: a lap started because of a
    // contact needs time to move away, or it would end again at once.
    if (L.steps >= 5 && (mAdjustControl->mResult.flags & 0xffu) != 0) {
      mEllipseTarget = mObjController.mPosition;
      QEL_CO_RETURN();
    }
    {
      // One radian covers about 60 at the left and right ends of the ellipse but 128 at its top
      // and bottom. The angle runs up to 1.53 times faster at the ends (0.53125 is 68 / 128) to
      // even out the pace.
      float s = (1.0f + 0.53125f * std::fabs(std::cos(L.theta))) * getDeltaTime();
      if (isPlain() && onKind27()) s *= 0.5f;
      L.theta += L.omega * s;
      const QelVec3 p = nearestPlayer();
      mEllipseTarget = QelVec3(p.x + kEllipseX * std::cos(L.theta), p.y + kEllipseY * std::sin(L.theta), p.z);
      if (L.theta > 2.0f * kPi) L.theta -= 2.0f * kPi;
      if (L.theta < -2.0f * kPi) L.theta += 2.0f * kPi;
      ++L.steps;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT02::coSubAttackCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mIsAttackReq = 0;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAttackWaits[getRandom() % 3]));
  mIsAttackReq = 1;
  QEL_CO_END();
}

bool cEmWorkT02::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mCounterTime = isStrong() ? 60.0f : 80.0f;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mSeqMode = kModeAttack;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(9.0f));
  fireShell();
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mSeqMode = kModeWait;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(9.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(isStrong() ? 20.0f : 30.0f));
  ++mAttackCount;
  // The count is already raised here, so attacks 1 and 2 lead back to the chase and the third to
  // the vanish.
  if (mAttackCount < kAttacksBeforeVanish) changeAction(&cEmWorkT02::coActionMove, "coActionMove");
  else changeAction(&cEmWorkT02::coActionDisAppear, "coActionDisAppear");
  QEL_CO_END();
}

void cEmWorkT02::fireShell() {
  const int32_t dir = mDirIndex >= 0 && mDirIndex < 4 ? mDirIndex : 0;
  const int32_t layer = dir == 3 ? kShellLayerFront : kShellLayer;
  cEshWork00::cCreateInfo info;
  cEshWork00::setDefaultParam(info);
  info.mOwner = this;
  info.mBaseValue = static_cast<int32_t>(getContextWord());
  info.mPos = mObjController.mPosition + getSeqPos() + kMuzzles[dir];
  info.mSpeed = isStrong() ? 3.0f : 2.0f;
  // Aimed from the muzzle and not from the enemy's centre, so mPos must be filled in first.
  info.mAngle = getAngleToTarget(info.mPos);
  info.mFileName = "Emh02_01.osb";
  info.mSeqHash = hashName("Shell");
  info.mEndFileName = "EnemyShell.osb";
  info.mLayer = layer;
  info.mHitSetting = &cEshWork00::kTopHitSetting;
  // A shell that cannot be made is simply not fired.
  cEshWork00::create(info);
  cEshWork00::createMuzzleFlash(this, info.mPos, layer);
  SoundSPtr sound;
  playSound(sound, kShotSound, kSoundGroup, 0.0f, kSoundPriority);
}

bool cEmWorkT02::coActionDisAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  {
    SoundSPtr sound;
    playSound(sound, kVanishSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeqMode = kModeVanish;
  for (;;) {
    {
      const QelObjSeq* seq = mSeq.get();
      const QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
      // The vanish track starts once the direction control has run.
      const bool vanishing = seq != nullptr && seq->trackHash() == getDirSeqHash();
      // Without the track test, the time of the track still running from before could end the
      // enemy early. A missing player also ends the wait, so it cannot hang here.
      if (player == nullptr || (vanishing && !(player->mLength > player->mTime))) break;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cEmWorkT02::coAdjustStateChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      const QelVec3 at = mObjController.mPosition;
      // Map tiles and object adjust codes both count as wall. Once the enemy's point is clear of
      // both, terrain mode 2 is set and this coroutine ends.
      const bool inWall = isSolidShape(getMapTileCodeAt(at)) || isSolidShape(getObjAdjustCodeAt(at, mAdjustControl.get()));
      if (!inWall) {
        setTerrainMode(2);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT02::coStrongMoveSePlay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!mMoveSe) mMoveSe = QelTSharedPointer<cWorkSoundControl>(new cWorkSoundControl);
  mMoveSe->setup(this, kMoveSound, kSoundGroup);
  mMoveSe->play();
  QEL_CO_END();
}

bool cEmWorkT02::coSubAfterImage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffAfterImage> trail;);
  // A resume value of -1 marks the closing call, so it is handled ahead of the normal body. The
  // locals may be null at that point, and the weak link may be empty because the trail is already
  // gone.
  if (coFrame->resume == -1) {
    // Ended by the next action change: the trail ends with it.
    if (auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get()))
      if (cEffAfterImage::SPtr t = l->trail.lock()) t->mStop = true;
  }
  QEL_CO_BEGIN();
  {
    cEffAfterImage::cCreateInfo info;
    info.mSource = this;
    info.mFile = "Emh02_01.osb";
    info.mSourceSeq = mSeq.get();
    info.mTrackName = kTracks[mSeqMode == kModeAttack || mSeqMode == kModeVanish ? mSeqMode : 0][mDirIndex & 3];
    info.mType = 2;
    info.mMode = 1;
    info.mPaletteGroup = static_cast<int32_t>(hashName("Emh02_01.osp"));
    info.mPaletteAnime = static_cast<int32_t>(hashName("02_Wait"));
    info.mDirection = mObjController.mMoveDelta;
    L.trail = info.create();
  }
  // Stays alive with nothing left to do, so that the closing call still comes and can stop the
  // trail.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
