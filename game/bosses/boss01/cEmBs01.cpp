/*
 * Runs a spider that walks up to the player and fires aimed shells, in a cycle of wait, move and
 * attack. A spider dropped by the boss first walks along its strand, leaps to its landing point
 * and holds there until mFireOrder is raised from outside; after one shot it joins the same cycle.
 * Actions hand over through changeAction, while coAttackShellShot is called as a step inside two
 * of them. The move control is shared state: each phase creates or fetches the kind it needs.
 */
#include "game/bosses/boss01/cEmBs01.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cEmBs01, cEmWork)

namespace {

const HitAttackData kBodyAttack[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kBodyDefence[1] = {0};
constexpr int32_t kSortRect[4] = {0, 0, 24, 18};
constexpr float kSortKey = -2.0f;
constexpr float kMoveSpeeds[3] = {0.75f, 1.0f, 1.25f};
constexpr float kSteerTimes[4] = {64.0f, 84.0f, 102.0f, 128.0f};
constexpr float kMoveRate = 0.01f, kStopDistance = 16.0f;
constexpr int32_t kRaisedLayer = 23, kShadowLayer = 7;

bool currentSceneLayer(int32_t layer) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes != nullptr ? scenes->current() : nullptr;
  return current != nullptr && current->layerTask(layer) != nullptr;
}

}  // namespace

cEmBs01::cEmBs01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  createShadow(3);
  setShadowOffset(QelVec3(0.0f, -5.0f, 0.0f));
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Bs01_02.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFromBottom = 0;
  desc.mRectAttrs = kBodyAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "BS01_02";
  setupResource(desc);
  // Without a current scene the spider is still built, but it is not registered for sorting by y.
  // The calls take the sprite, so they come after setupResource.
  if (cScene* scene = ::getCurrentScene()) {
    setDispSortRect(this, mSeq.get(), kSortRect);
    if (cDispSortManager* sort = scene->getDispSortManager())
      sort->registObjSeqYSort(this, mSeq.get(), kSortKey, kSeqLayer);
  }
}

cEmBs01::~cEmBs01() = default;

cEmBs01* cEmBs01::create(const cCreateInfo& info) {
  if (!currentSceneLayer(kLayer)) return nullptr;
  cEmBs01* spider = new cEmBs01(0, 0, 0, 0, info.nameValue);
  spider->setPosition(info.end0.x, info.end0.y, info.end0.z);
  spider->mOwner = info.owner;
  // The strand and landing data have to be in place before the spider is attached, because coMain
  // picks its branch by mBossDropped and the appearance reads the points.
  spider->mEnd0 = info.end0;
  spider->mEnd1 = info.end1;
  spider->mLanding = info.landing;
  spider->mBossDropped = info.bossDropped;
  // A dropped spider cannot be hit before its first frame either.
  if (info.bossDropped != 0) spider->mHitFlags &= ~kHitEnable;
  spider->attachToLayer(kLayer, nullptr);
  return spider;
}

QelWorkBase* cEmBs01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t setName) {
  // Unlike create, this does not attach the spider to a layer; it only answers the new work.
  cEmBs01* spider = new cEmBs01(param, a, b, c, static_cast<int32_t>(setName));
  spider->setPosition(pos.x, pos.y, pos.z);
  return spider;
}

float cEmBs01::leapFrames(float distance) {
  // A non-finite or negative distance leaps in the shortest time.
  if (!std::isfinite(distance) || distance <= 0.0f) return kMinLeapFrames;
  // Long leaps go at walking speed and short ones are stretched to the minimum time, so a tiny hop
  // still has a visible arc.
  return std::max(kMinLeapFrames, distance / kWalkSpeed);
}

float cEmBs01::leapSpeed(float distance) {
  if (!std::isfinite(distance) || distance <= 0.0f) return 0.0f;
  // Dividing by the same frame count that the jump uses makes the ground movement and the arc end
  // together.
  return distance / leapFrames(distance);
}

void cEmBs01::playTrack(const char* name) {
  const uint32_t hash = hashName(name);
  // A track that is already current is left running, not restarted. To play one again from its
  // beginning, another track has to come between, as "Wait" does between two attacks.
  if (getCurrentTrack() != hash) mSeq.play(hash);
}

// Clears both action priorities before starting the next action, so two actions never run side by
// side. The actions call this from their own coroutine, which is itself at the cleared priority,
// so it has to be their last step.
template <class C>
void cEmBs01::changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(name);
  startCoroutine(action, args, kActionPriority);
}

bool cEmBs01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mBossDropped != 0) {
    startBossDeadRemove();
    changeAction(&cEmBs01::coActionYarnAppearance, "coActionYarnAppearance");
  } else {
    createZOR680MoveControl();
    changeAction(&cEmBs01::coActionWait, "coActionWait", new QelCoArgscoActionWait(kFreeWait));
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmBs01::coActionYarnAppearance(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Hits stay off from here until the landing, and the raised layer is kept for the walk and the
  // first part of the leap.
  mHitFlags &= ~kHitEnable;
  setTerrainMode(0);
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kRaisedLayer);
  setShadowLayer(kRaisedLayer);
  playTrack("Move");
  if (cPositionMoveControl* move = createPositionMoveControl())
    move->setTarget(mEnd0 + (mEnd1 - mEnd0) * 0.5f, kWalkSpeed);
  while (getMoveControl() != nullptr && getMoveControl()->mActive) QEL_CO_YIELD();
  playTrack("Wait");
  setShadowSeqFlag(0);
  {
    // A landing point that is not a number leaps in place.
    float d = (mLanding - mObjController.mPosition).length();
    if (!std::isfinite(d)) d = 0.0f;
    const float speed = leapSpeed(d);
    // The arc grows with the distance: a leap of 80 units rises 52, and one of no distance still
    // rises 32.
    startTopJump(d * 0.25f + 32.0f, leapFrames(d));
    if (cPositionMoveControl* move = createPositionMoveControl()) move->setTarget(mLanding, speed);
  }
  while (isTopJumping() && getTopJumpProgress() > 0.25f) QEL_CO_YIELD();
  // Sprite and shadow change to their ground layers together, once the jump progress is no longer
  // above 0.25 and before the landing.
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kSeqLayer);
  setShadowLayer(kShadowLayer);
  while ((getMoveControl() != nullptr && getMoveControl()->mActive) || isTopJumping()) QEL_CO_YIELD();
  // Both the movement and the jump have ended here, so the spider can be hit only once it stands
  // on its landing point.
  setShadowSeqFlag(1);
  mHitFlags |= kHitEnable;
  setTerrainMode(2);
  while (mFireOrder == 0) QEL_CO_YIELD();
  // Reached only after the fire order. Until then the spider stands still in its "Wait" track and
  // can already be hit.
  QEL_CO_CALL(coAttackShellShot);
  createZOR680MoveControl();
  changeAction(&cEmBs01::coActionWait, "coActionWait", new QelCoArgscoActionWait(kFreeWait));
  QEL_CO_END();
}

bool cEmBs01::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  playTrack("Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  changeAction(&cEmBs01::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmBs01::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack("Move");
  {
    cZOR680MoveControl* move = cZOR680MoveControl::dtiCast(getMoveControl());
    if (move == nullptr) move = createZOR680MoveControl();
    QelVec3 player;
    getTargetPlayerPos(player, true);
    // The modulus and the mask below must match the table sizes, 3 and 4, or an entry is missed or
    // read past the end.
    const float speed = kMoveSpeeds[getRandom() % 3];
    const float steer = kSteerTimes[getRandom() & 3];
    move->setTarget(player, speed, kMoveRate, kMoveRate, steer, kStopDistance);
  }
  for (;;) {
    {
      cZOR680MoveControl* move = cZOR680MoveControl::dtiCast(getMoveControl());
      if (move == nullptr || !move->mActive) break;
      // Only the target point follows the player each frame; the speed and steering time drawn at
      // the start hold for the whole approach.
      getTargetPlayerPos(move->mTargetPos, true);
    }
    QEL_CO_YIELD();
  }
  changeAction(&cEmBs01::coActionAttack, "coActionAttack");
  QEL_CO_END();
}

bool cEmBs01::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coAttackShellShot);
  changeAction(&cEmBs01::coActionWait, "coActionWait", new QelCoArgscoActionWait(kFreeWait));
  QEL_CO_END();
}

bool cEmBs01::coAttackShellShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mCounterTime = kCounterWindow;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  playTrack("Attack");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(9.0f));
  {
    // The centre is read at the moment of firing, 39 frames after the attack began (30 of warning
    // and 9 of the track), so the shell leaves from where the spider is now.
    QelVec3 centre;
    getCenterPos(centre);
    fireAimedShell(0, centre, kShellSpeed, 0, 1);
  }
  for (;;) {
    {
      const QelObjSeq* seq = mSeq.get();
      const QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
      // The attack lasts until its track has played out. A missing sprite or player ends it at
      // once, so the caller cannot hang here.
      if (player == nullptr || !(player->mLength > player->mTime)) break;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
