/*
 * Builds the horde shell with its six satellite sprites and runs them frame by frame. The
 * constructor sets up the body, then the satellites that draw on its sequence and hit parameters,
 * then the homing control that moves the body. create and createFromSet place the finished shell;
 * create also gives it an owner and a course. Once coMain runs, it starts coActionMove, whose loop
 * moves the satellites, and treats a shell with a living owner differently from one without.
 */
#include "game/bosses/boss01/cEmBs01_03.h"

#include <cmath>
#include <numbers>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cZakoSpiderData, QelObject)
QEL_DEFINE_DTI(cEmBs01_03, cEmWork)

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
const HitAttackData kBodyAttack[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kBodyDefence[1] = {0};
constexpr int32_t kSortRect[4] = {0, 0, 20, 20};
constexpr float kSortKey = 4.0f;

// An angle in degrees brought into [0, 360).
}  // namespace

// ---- satellites ----

cZakoSpiderData::cZakoSpiderData() : mMatControl(new cQelObjSeqMatControl) {}

cZakoSpiderData::~cZakoSpiderData() = default;

// The shell's sequence and hit parameters must be set up before this runs. A missing body sequence
// is tolerated: the satellite is then created without the body's parameters and is not given its
// palette.
void cZakoSpiderData::attach(cEmBs01_03* shell) {
  if (shell == nullptr) return;
  QelObjSeq* body = shell->mSeq.get();
  mSprite = shell->createObjSeq(cEmBs01_03::kPackage, body != nullptr ? &body->mParams : nullptr, false);
  mSprite->setHitParams(shell->mHitParams.get());
  mSprite->setLayer(cEmWork::kSeqLayer);
  if (body != nullptr) mSprite->setPaletteResource(body->textureSet());
  mSprite->playTrack(hashName("shell_01"), mTrackName.c_str(), true);
  // Random phases and directions keep the satellites from moving in step.
  mAngleA = randFloat() * 360.0f;
  mDirA = (getRandom() & 1u) == 0 ? 1 : 0;
  mAngleB = randFloat() * 360.0f;
  mDirB = (getRandom() & 1u) == 0 ? 1 : 0;
}

void cZakoSpiderData::update(cEmBs01_03* shell) {
  if (shell == nullptr || !mSprite) return;
  const float step = shell->getDeltaTime();
  // At a delta of 1 the first angle turns 1 degree a frame and the second 2, so y swings twice for
  // each swing of x; that ratio gives the figure-eight.
  mAngleA = wrap360(mAngleA + (mDirA != 0 ? 1.0f : -1.0f) * step);
  mAngleB = wrap360(mAngleB + (mDirB != 0 ? 2.0f : -2.0f) * step);
  // The radius bounds each axis by itself. Angles of 90 and 30 give the offset (10, 5), while 90
  // and 90 give (10, 10), about 14 from the centre.
  mMatControl->mOffset =
      QelVec3(kRadius * std::sin(mAngleA * kDegToRad), kRadius * std::sin(mAngleB * kDegToRad), 0.0f);
  mMatControl->updateMatrix(mSprite.get());
}

// ---- the shell ----

cEmBs01_03::cEmBs01_03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("shell_01");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Bs01_03.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 12;
  desc.mBox[3] = 12;
  desc.mBoxFromBottom = 0;
  desc.mRectAttrs = kBodyAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  setupResource(desc);
  if (cScene* scene = ::getCurrentScene()) {
    setDispSortRect(this, mSeq.get(), kSortRect);
    if (cDispSortManager* sort = scene->getDispSortManager())
      sort->registObjSeqYSort(this, mSeq.get(), kSortKey, kSeqLayer);
  }
  for (int32_t i = 0; i < kSatelliteCount; ++i) {
    cZakoSpiderData::SPtr satellite(new cZakoSpiderData);
    satellite->attach(this);
    mSatellites.push_back(satellite);
  }
  // The course is set afterwards, by create or by coMain. A missing game manager leaves the
  // control without a target.
  if (cTargetTrackingMoveControl* move = createTargetTrackingMoveControl()) {
    cGameManager* manager = getGameManager();
    move->start(manager != nullptr ? manager->getPlayer() : nullptr, kTurnRate, kSpeed, 0.0f);
  }
}

cEmBs01_03::~cEmBs01_03() = default;

cEmBs01_03* cEmBs01_03::create(const cCreateInfo& info) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes != nullptr ? scenes->current() : nullptr;
  // Both checks come before the allocation, so a failed call leaves no shell behind.
  if (current == nullptr || current->layerTask(kLayer) == nullptr) return nullptr;
  cEmBs01_03* shell = new cEmBs01_03(0, 0, 0, 0, info.nameValue);
  shell->setPosition(info.position.x, info.position.y, info.position.z);
  shell->mOwner = info.owner;
  if (cTargetTrackingMoveControl* move = shell->trackingControl()) move->setAngle(info.angle);
  shell->attachToLayer(kLayer, nullptr);
  return shell;
}

// mOwner stays empty here, which sends coMain down its aiming branch. Unlike create, this attaches
// the shell to no layer.
QelWorkBase* cEmBs01_03::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmBs01_03* shell = new cEmBs01_03(param, a, b, c, static_cast<int32_t>(setName));
  shell->setPosition(pos.x, pos.y, pos.z);
  return shell;
}

cTargetTrackingMoveControl* cEmBs01_03::trackingControl() const {
  return cTargetTrackingMoveControl::dtiCast(getMoveControl());
}

bool cEmBs01_03::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName("coActionMove");
  startCoroutine(&cEmBs01_03::coActionMove, nullptr, kActionPriority);
  // The owner is looked up once, when coMain starts: a shell whose owner is already gone by then
  // is aimed like a placed one.
  if (mOwner.lock()) {
    startBossDeadRemove();
    if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kRaisedDrawLayer);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRaisedFrames));
    if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kSeqLayer);
  } else if (cTargetTrackingMoveControl* move = trackingControl()) {
    QelVec3 centre;
    getCenterPos(centre);
    move->setAngle(getAngleToTarget(centre));
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmBs01_03::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    for (const cZakoSpiderData::SPtr& satellite : mSatellites) satellite->update(this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
