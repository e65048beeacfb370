/*
 * Coroutines drive this enemy through the shared mSeqMode. The actions (wait or move, then attack,
 * then back to the first) write the mode, while coMain runs beside them, turning the move
 * control's angle into mDirIndex and bobbing the picture. getDirSeqHash and updateDirSeq read mode
 * and direction to pick the picture track and the hit rectangles. A helper coroutine sets
 * mIsAttackReq, which ends the waiting or moving action.
 */
#include "game/enemies_top/cEmWorkT04.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameFunctions.h"

QEL_DEFINE_DTI(cEmWorkT04, cEmWork)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kSortRect[4] = {0, 22, 40, 32};
constexpr float kSortKey = 12.0f;
constexpr uint32_t kAdjustAttr = 0x08900000u;

// Direction index 1 heads down the screen, 6 up.
const char* const kTracks[4][8] = {
    {"LeftDown_Wait", "Down_Wait", "RightDown_Wait", "Left_Wait", "Right_Wait", "LeftUp_Wait", "Up_Wait",
     "RightUp_Wait"},
    {"LeftDown_AttackSign", "Down_AttackSign", "RightDown_AttackSign", "Left_AttackSign", "Right_AttackSign",
     "LeftUp_AttackSign", "Up_AttackSign", "RightUp_AttackSign"},
    {"LeftDown_Attack", "Down_Attack", "RightDown_Attack", "Left_Attack", "Right_Attack", "LeftUp_Attack",
     "Up_Attack", "RightUp_Attack"},
    {"LeftDown_AttackBack", "Down_AttackBack", "RightDown_AttackBack", "Left_AttackBack", "Right_AttackBack",
     "LeftUp_AttackBack", "Up_AttackBack", "RightUp_AttackBack"}};
const char* const kBodyRects[8] = {"Atari_Body_DL", "Atari_Body_D", "Atari_Body_DR", "Atari_Body_L",
                                   "Atari_Body_R",  "Atari_Body_UL", "Atari_Body_U", "Atari_Body_UR"};
const char* const kShieldRects[8] = {"Atari_Shi_DL", "Atari_Shi_D", "Atari_Shi_DR", "Atari_Shi_L",
                                     "Atari_Shi_R",  "Atari_Shi_UL", "Atari_Shi_U", "Atari_Shi_UR"};
// The player's forward keys that turn its back on the enemy, as sets of
// bits, by quadrant: [above][left].
constexpr uint32_t bits(int a, int b, int c) { return 1u << a | 1u << b | 1u << c; }
// For a player below and to the right, [0][0], the keys leading further off are Down, RightDown
// and Right: bits 1, 2 and 4. The numbering is that of the columns in kTracks, so the two must
// change together.
constexpr uint32_t kAwayKeys[2][2] = {{bits(1, 2, 4), bits(0, 1, 3)}, {bits(4, 6, 7), bits(3, 5, 6)}};

// Keeps lookups in the eight-column tables in bounds; an index outside 0 to 7 falls back to 0,
// LeftDown.
int32_t dirOf(int16_t index) { return index >= 0 && index < 8 ? index : 0; }

}  // namespace

cEmWorkT04::cEmWorkT04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = "Emh04_01.osb";
  desc.mMainTrack = hashName("Down_Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh04_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 8;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFromBottom = 0;
  desc.mBoxFlags = kAdjustAttr;
  desc.useContactBody();
  desc.mHitParamLabel = "EMH04_01";
  desc.mCenterOffset = QelVec3(0.0f, 20.0f, 0.0f);
  // The rectangles come from the hit sequence below, not from the picture.
  desc.mHitRectFromAnim = 0;
  setupResource(desc);
  // A second sequence from the same file carries the body and shield rectangles. It comes after
  // setupResource because the parent link below reads mSeq.
  mHitSeq.loadWithHitParams("Emh04_01.osb", this, kSeqLayer, true);
  if (QelObjSeq* hit = mHitSeq.get()) {
    // Follows the picture, bobbing included.
    if (QelObjSeq* main = mSeq.get()) hit->mParams.mParent = &main->mParams;
    mHitSeq.play(hashName("Atari"));
  }
  createShadow(4);
  addBodyYSort(kSortRect, kSortKey);
  createTop8DirObjSeqControl();
  if (cAngleAccDecMoveControl* move = createAngleAccDecMoveControl()) move->setup(1.0f, 0.0f, 0.01f, 0.015f, false);
}

cEmWorkT04::~cEmWorkT04() { mHitSeq.end(); }

QelWorkBase* cEmWorkT04::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  // param becomes the first creation value, the one isMoving tests, so 1 makes the enemy creep; a,
  // b and c move along one place.
  cEmWorkT04* work = new cEmWorkT04(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Rows of kTracks follow SeqMode and columns the direction: mode 2 with index 4 gives
// "Right_Attack". A mode outside 1 to 3 uses the Wait row.
uint32_t cEmWorkT04::getDirSeqHash() {
  const int32_t mode = mSeqMode >= kModeSign && mSeqMode <= kModeAttackEnd ? mSeqMode : int32_t(kModeWait);
  return hashName(kTracks[mode][dirOf(mDirIndex)]);
}

// False from the moment an action writes a new mode until coMain copies it to mPrevSeqMode.
bool cEmWorkT04::checkTopSeqSwitch(uint32_t, uint32_t) { return mSeqMode == mPrevSeqMode; }

void cEmWorkT04::updateDirSeq() {
  cEmWork::updateDirSeq();
  QelObjSeq* hit = mHitSeq.get();
  if (hit == nullptr) return;
  const int32_t dir = dirOf(mDirIndex);
  if (QelObjSeq::QelNode* body = hit->findNode(hashName("Body"), true))
    if (QelObjSeq* seq = body->mSubSequence.get()) seq->playTrack(hashName(kBodyRects[dir]), "", true);
  if (QelObjSeq::QelNode* shield = hit->findNode(hashName("Shield"), true)) {
    // The shield already counts as up in AttackEnd, so its rectangles return while that track
    // plays, not after it.
    const bool raised = mSeqMode == kModeWait || mSeqMode == kModeAttackEnd;
    if (QelObjSeq* seq = shield->mSubSequence.get())
      seq->playTrack(hashName(raised ? kShieldRects[dir] : "Atari_None"), "", true);
  }
}

void cEmWorkT04::startFirstAction() {
  if (isMoving()) changeAction(&cEmWorkT04::coActionMove, "coActionMove");
  else changeAction(&cEmWorkT04::coActionWait, "coActionWait");
}

void cEmWorkT04::aimAtPlayer() {
  if (cAngleAccDecMoveControl* move = cAngleAccDecMoveControl::dtiCast(getMoveControl())) {
    QelVec3 centre;
    getCenterPos(centre);
    move->mAngle = getAngleToTarget(centre);
  }
}

// The signs of the player's offset from the centre pick the quadrant. An offset of (30, -40)
// selects bits 1, 2 and 4, so key 2 gives true and key 6 false. A zero offset counts as right or
// below.
bool cEmWorkT04::isPlayerFacingAway() {
  QelVec3 p, centre;
  getTargetPlayerPos(p, true);
  getCenterPos(centre);
  const QelVec3 d = p - centre;
  cWork* target = findNearestTarget();
  if (target == nullptr) target = ::getPlayer();
  cPlWork* player = cPlWork::dtiCast(target);
  const int32_t key = player != nullptr ? player->getForwardKey() : 0;
  // The key is a direction index: any other value turns no back.
  if (key < 0 || key > 7) return false;
  return (kAwayKeys[d.y > 0.0f ? 1 : 0][d.x < 0.0f ? 1 : 0] >> key & 1u) != 0;
}

// Clamps the difference from the facing, not the angle itself, so the limit also holds across 0
// degrees: facing 350 with the target at 60 differs by 70, is cut to 45, and 395 wraps to 35.
float cEmWorkT04::shotAngle(const QelVec3& from) {
  const float base = get8DirAngle(dirOf(mDirIndex));
  const float aim = getAngleToTarget(from);
  const float off = std::clamp(normalizeAngleDiffDeg(aim, base), -kShotClamp, kShotClamp);
  return wrap360(base + off);
}

// ---- behaviour ----

bool cEmWorkT04::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (cAngleAccDecMoveControl* move = cAngleAccDecMoveControl::dtiCast(getMoveControl())) {
    // Angle, direction and track are set in this order because each is derived from the one
    // before.
    aimAtPlayer();
    mDirIndex = static_cast<int16_t>(getNearest8DirIndex(makeAngleVectorDeg(move->mAngle)));
    mSeq.play(getDirSeqHash());
  }
  startFirstAction();
  for (;;) {
    mPrevSeqMode = mSeqMode;
    if (cAngleAccDecMoveControl* move = cAngleAccDecMoveControl::dtiCast(getMoveControl()))
      mDirIndex = static_cast<int16_t>(getNearest8DirIndex(makeAngleVectorDeg(move->mAngle)));
    // The phase is in degrees and gains 10 per unit of delta time, so one bob takes 36 units. fmod
    // keeps the sign of its first operand, hence the correction for a negative result.
    mBobPhase = std::fmod(mBobPhase + 10.0f * getDeltaTime(), 360.0f);
    if (mBobPhase < 0.0f) mBobPhase += 360.0f;
    mSeqMatControl->mOffset.y = 1.2f * std::sin(mBobPhase * kPi / 180.0f);
    mSeqMatControl->updateMatrix(mSeq.get());
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT04::coSubPlAngle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    aimAtPlayer();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT04::coSubAttackCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mIsAttackReq = 0;
  // A back turned during the pause counts only if it is still turned when the pause ends.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAttackPause));
  while (!isPlayerFacingAway()) QEL_CO_YIELD();
  mIsAttackReq = 1;
  QEL_CO_END();
}

bool cEmWorkT04::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeqMode = kModeWait;
  startCoroutine(&cEmWorkT04::coSubAttackCheck, nullptr, kActionPriority);
  startCoroutine(&cEmWorkT04::coSubPlAngle, nullptr, kActionPriority);
  // Gives coSubAttackCheck the chance to clear the request left at 1 by the previous round;
  // otherwise the loop below would end at once.
  QEL_CO_YIELD();
  while (mIsAttackReq == 0) QEL_CO_YIELD();
  changeAction(&cEmWorkT04::coActionAttack, "coActionAttack");
  QEL_CO_END();
}

bool cEmWorkT04::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeqMode = kModeWait;
  startCoroutine(&cEmWorkT04::coSubAttackCheck, nullptr, kActionPriority);
  startCoroutine(&cEmWorkT04::coSubPlAngle, nullptr, kActionPriority);
  QEL_CO_YIELD();
  if (cAngleAccDecMoveControl* move = cAngleAccDecMoveControl::dtiCast(getMoveControl())) move->mAccelerating = true;
  while (mIsAttackReq == 0) QEL_CO_YIELD();
  if (cAngleAccDecMoveControl* move = cAngleAccDecMoveControl::dtiCast(getMoveControl())) move->mAccelerating = false;
  // Clearing mAccelerating does not by itself end the movement, so the attack waits until the
  // control is inactive or gone. The pointer is fetched anew on each pass, not kept across the
  // yield.
  for (;;) {
    {
      cBaseWorkMoveControl* move = getMoveControl();
      if (move == nullptr || !move->mActive) break;
    }
    QEL_CO_YIELD();
  }
  changeAction(&cEmWorkT04::coActionAttack, "coActionAttack");
  QEL_CO_END();
}

bool cEmWorkT04::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mCounterTime = kCounterWindow;
  mSeqMode = kModeSign;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mSeqMode = kModeAttack;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(9.0f));
  {
    // The same point is the muzzle and the origin of the aim, so the shot heads straight for the
    // target unless the clamp acts. It leaves after the waits of 30 and 9.
    const QelVec3 start = mObjController.mPosition + getSeqPos() + QelVec3(0.0f, 28.0f, 0.0f);
    // No muzzle flash; the firing sound. A shell that cannot be made is not fired.
    createShellInPhase(0, start, shotAngle(start), kShellSpeed, 0, 1);
  }
  while (isSeqPlaying()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  mSeqMode = kModeAttackEnd;
  // The line above only changes the mode. This wait leaves time for the AttackBack track to start,
  // so that isSeqPlaying does not test the finished attack track.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(9.0f));
  while (isSeqPlaying()) QEL_CO_YIELD();
  startFirstAction();
  QEL_CO_END();
}
