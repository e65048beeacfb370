/*
 * Builds a stationary gun from a body sequence with an eye and a highlight attached to it, and
 * runs it with parallel coroutines. coMain starts coPlSearch, which refreshes mOnScreen on each
 * pass, and coSeq, which drives the eye and the palettes. Beside them coActionWait and
 * coActionAttack alternate, each starting the other as its last step. mOnScreen is the shared
 * switch: it lets an attack begin, cuts it short and decides whether the eye aims or wanders. The
 * attack leaves the palettes to updatePalette, which notices the change of track.
 */
#include "game/enemies_top/cEmWorkT08.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEmWorkT08, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 16, 26, 32};
constexpr float kSortKey = 4.0f;
constexpr float kEyeReachX = 2.5f;
constexpr float kEyeReachY = 1.5f;
constexpr float kWanderTime = 60.0f;
constexpr float kWanderAfterScreen = 180.0f;

// Resource palettes (wait, damage, critical) and the coroutine's resting and
// attacking ones, by the first creation value: 1 sprinkles, others burst.
const char* const kResourcePalettes[2][3] = {{"Burst_Wait", "Burst_Damage", "Burst_Critical"},
                                             {"Sprinkle_Wait", "Sprinkle_Damege", "Sprinkle_Critical"}};
const char* const kStatePalettes[2][2] = {{"Burst_Wait", "Burst_Attack"}, {"Sprinkle_Wait", "Sprinkle_Attack"}};

}  // namespace

cEmWorkT08::cEmWorkT08(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // Just the low four bits of the second creation value are compared, so 0x11 selects this variant
  // as well as 1 does.
  const bool through = isThrough();
  mShellType = through ? 2 : 0;
  mWaitTrack = hashName(through ? "Through_Wait" : "Wait");
  mAttackTrack = hashName(through ? "Through_Attack" : "Attack");
  cResourceDesc desc;
  desc.mOsbName = "Emh08_01.osb";
  desc.mMainTrack = mWaitTrack;
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh08_01.osp"));
  for (int i = 0; i < 3; ++i) desc.mPaletteLabels[i] = hashName(kResourcePalettes[a == 1 ? 1 : 0][i]);
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0;
  desc.useContactBody();
  desc.mHitParamLabel = "EMH08_01";
  desc.mCenterOffset = QelVec3(0.0f, 8.0f, 0.0f);
  setupResource(desc);
  QelObjSeq* main = mSeq.get();
  for (cObjSeq* part : {&mEyeSeq, &mHighlightSeq}) {
    part->load("Emh08_01.osb", this, kSeqLayer);
    // The parts take the body's params as parent and its texture set as palette source, so
    // setupResource has to run before main is read. Without a body sequence a part stays
    // unparented.
    if (QelObjSeq* seq = part->get(); seq != nullptr && main != nullptr) {
      seq->mParams.mParent = &main->mParams;
      seq->setPaletteResource(main->textureSet());
    }
  }
  mEyeSeq.play(hashName("Eye"));
  mHighlightSeq.play(hashName(through ? "Through_Hl" : "Hl"));
  if (QelObjSeq* hl = mHighlightSeq.get(); hl != nullptr && !through)
    hl->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, 27.0f, 0.0f));
  createShadow(3);
  setShadowOffset(QelVec3(0.0f, 4.0f, 0.0f));
  addBodyYSort(kSortRect, kSortKey);
  setWorkSortParams(this, main, mEyeSeq.get());
  setWorkSortParams(this, main, mHighlightSeq.get());
}

cEmWorkT08::~cEmWorkT08() {
  // The parts point at the params of the inherited body sequence, so they are ended here, before
  // the base class is torn down.
  mHighlightSeq.end();
  mEyeSeq.end();
}

QelWorkBase* cEmWorkT08::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  // The arguments shift by one place: param becomes the first creation value, which picks the
  // attack, and the set's own a becomes the second, which picks the variant. The position is set
  // only afterwards, so the constructor cannot rely on it.
  cEmWorkT08* work = new cEmWorkT08(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

QelVec3 cEmWorkT08::muzzle() const {
  const QelVec3& p = mObjController.mPosition;
  return QelVec3(p.x, p.y + kMuzzleY, p.z);
}

void cEmWorkT08::startWait(float rest) {
  changeAction(&cEmWorkT08::coActionWait, "coActionWait", new QelCoArgscoActionWait(rest));
}

// ---- behaviour ----

bool cEmWorkT08::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkT08::coPlSearch, nullptr, kCounterPriority);
  startCoroutine(&cEmWorkT08::coSeq, nullptr, kCounterPriority);
  startWait(kFirstRest);
  // The work is done by the coroutines started above; this one just idles.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkT08::coPlSearch(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      QelVec3 centre;
      getCenterPos(centre);
      const QelSSceneContext* scenes = QelSSceneContext::getInstance();
      // A distance of zero or less counts as on screen. With no scene context the distance is
      // taken as 0, so the gun then behaves as if it were visible.
      mOnScreen = (scenes != nullptr ? scenes->getOffScreenDistance(centre) : 0.0f) <= 0.0f ? 1 : 0;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT08::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  mSeq.play(mWaitTrack);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.rest));
  while (mOnScreen == 0) QEL_CO_YIELD();
  // The rest has run out and the gun is visible. The action slots are emptied before the attack is
  // started in one of them, and mActionHash is set by hand because this path does not go through
  // changeAction.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName("coActionAttack");
  startCoroutine(&cEmWorkT08::coActionAttack, nullptr, kActionPriority);
  QEL_CO_END();
}

bool cEmWorkT08::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mCounterTime = kCounterWindow;
  mSeq.play(mAttackTrack);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kOpenDelay));
  if (isSprinkler()) {
    QEL_CO_CALL(coAttackSprinkle);
  } else {
    QEL_CO_CALL(coAttackBurst);
  }
  // Reached after a full burst as well as after an attack cut short by leaving the screen, so the
  // 180 frame rest follows in both cases.
  startWait(kRest);
  QEL_CO_END();
}

bool cEmWorkT08::coAttackBurst(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float remaining = kBurstTime; float shotTimer = 0.0f;);
  QEL_CO_BEGIN();
  mAttackSignHold = kBurstTime;
  while (mOnScreen != 0 && L.remaining > 0.0f) {
    {
      const float step = getDeltaTime();
      L.remaining -= step;
      L.shotTimer -= step;
      // The timer starts at 0, so the first pass with a positive step fires at once. It is then
      // reset to 10 and must drop below zero, not just reach it: with a step of 1 a shell leaves
      // on passes 1, 12, 23 and so on, which makes 22 shells in 240 frames.
      if (L.shotTimer < 0.0f) {
        L.shotTimer = kBurstInterval;
        // With the muzzle flash and the firing sound; a shell that cannot
        // be made is not fired and the burst runs on.
        fireAimedShell(mShellType, muzzle(), kBurstSpeed, 1, 1);
      }
    }
    QEL_CO_YIELD();
  }
  mAttackSignHold = kBurstEndHold;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBurstEndHold));
  QEL_CO_END();
}

bool cEmWorkT08::coAttackSprinkle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float shotTimer = 0.0f; int32_t toggle = 0;);
  QEL_CO_BEGIN();
  while (mOnScreen != 0) {
    // Renewed on each pass, so the counter time does not run down while the sprinkling lasts.
    mCounterTime = 2.0f;
    L.shotTimer -= getDeltaTime();
    if (L.shotTimer < 0.0f) {
      L.shotTimer = kSprinkleInterval;
      // Flips before the shell is made: the first shell sees 1 and has no flash, the second sees 0
      // and has one.
      L.toggle ^= 1;
      // The muzzle flash on every second shell.
      createShellInPhase(mShellType, muzzle(), randFloat() * 360.0f, kSprinkleSpeed, L.toggle == 0 ? 1 : 0, 1);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cEmWorkT08::updateEye() {
  if (mOnScreen != 0) {
    // Aiming snaps without a turn limit. Target and angle are set together, so when the gun leaves
    // the screen the eye holds its last heading until the 180 frame timer has run out.
    mEyeAngle = mEyeTarget = getAngleToTarget(mObjController.mPosition);
    mWanderTime = kWanderAfterScreen;
  } else {
    const float step = getDeltaTime();
    mWanderTime -= step;
    if (mWanderTime < 0.0f) {
      mWanderTime = kWanderTime;
      mEyeTarget = randFloat() * 360.0f;
    }
    float diff = mEyeTarget - mEyeAngle;
    // Brings the difference into the half circle so the eye takes the shorter way. From 350 to 10
    // the raw value is -340, which becomes 20; with a step of 1 the eye turns 16 to 366, wrapped
    // to 6, and covers the last 4 on the next pass.
    if (diff <= -180.0f) diff += 360.0f;
    else if (diff > 180.0f) diff -= 360.0f;
    const float limit = kEyeTurn * step;
    diff = std::fmax(-limit, std::fmin(limit, diff));
    mEyeAngle = wrap360(mEyeAngle + diff);
  }
  if (QelObjSeq* eye = mEyeSeq.get()) {
    const QelVec3 dir = rotateVectorZDeg(QelVec3(1.0f, 0.0f, 0.0f), mEyeAngle);
    // floor keeps the offset on whole pixels and rounds towards the negative side: heading 0 gives
    // x = 2, heading 180 gives x = -3.
    eye->mParams.mLocalMatrix.setTranslation(
        QelVec3(std::floor(kEyeReachX * dir.x), std::floor(kEyeReachY * dir.y), 0.0f));
  }
}

void cEmWorkT08::updatePalette() {
  const int32_t set = mCreateArgs[0] == 1 ? 1 : 0;
  const bool attacking = getCurrentTrack() == mAttackTrack;
  // mAttackPalette remembers which animation was started last, so each one is started only when
  // the track changes and not restarted on every pass.
  if (attacking && mAttackPalette == 0) {
    mAttackPalette = 1;
    playPaletteAnime(hashName(kStatePalettes[set][1]));
    if (isThrough()) {
      mHighlightSeq.play(hashName("Through_Attack_Hl"));
      QelObjSeq::QelPlayer* hl = mHighlightSeq.get() != nullptr ? mHighlightSeq.get()->player() : nullptr;
      const QelObjSeq::QelPlayer* body = mSeq.get() != nullptr ? mSeq.get()->player() : nullptr;
      // The highlight starts later than the body's attack track, so it is moved to the body's time
      // to keep the two in step.
      if (hl != nullptr && body != nullptr) hl->setTime(body->mTime);
    }
  } else if (!attacking && mAttackPalette != 0) {
    mAttackPalette = 0;
    playPaletteAnime(hashName(kStatePalettes[set][0]));
    if (isThrough()) mHighlightSeq.play(hashName("Through_Hl"));
  }
}

bool cEmWorkT08::coSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mEyeAngle = randFloat() * 360.0f;
  mEyeTarget = randFloat() * 360.0f;
  // With no time left, the first pass spent off screen picks a new heading straight away.
  mWanderTime = 0.0f;
  mAttackPalette = 0;
  for (;;) {
    updateEye();
    updatePalette();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
