#include "game/scenes/cSceneStaffRollSkarle.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cObjSeq.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_SCENE_DTI(cSceneStaffRollSkarle, cSceneStaffRoll)
QEL_DEFINE_DTI(cSceneStaffRollSkarle::cHudStaffrollMAGiantPibbo, cSceneStaffRoll::cHudStaffrollMAPlayer)
QEL_DEFINE_DTI(cSceneStaffRollSkarle::cHudStaffrollSkarle, cSceneStaffRoll::cHudStaffrollObj)
QEL_DEFINE_DTI(cSceneStaffRollSkarle::cHudStaffrollPibbo, cSceneStaffRoll::cHudStaffrollObj)
QEL_DEFINE_DTI(cHudStaffrollSkarle_EffAfterImage_Control, cEffAfterImage::cControlBase)

namespace {
constexpr const char* kVehicleFile = "Pl_GiantPibbo_01.osb";
constexpr const char* kPilotFile = "Pl_Skarle_02.osb";
constexpr const char* kSupportFile = "Pl_Skarle_WarUrn.osb";
constexpr const char* kEffectFile = "Pl_Skarle_Effect.osb";
constexpr int32_t kImageType = 6, kImageGroup = 18, kImageDrawLayer = 31;
}  // namespace

// ---- Works ----

cSceneStaffRollSkarle::cHudStaffrollMAGiantPibbo::cHudStaffrollMAGiantPibbo(int32_t layer)
    : cHudStaffrollMAPlayer(kVehicleFile, hashName("Move"), layer) {
  addWheels(kVehicleFile);
  const char* guards[2] = {"Mudguard", "Mudguard_Rear"};
  for (int i = 0; i < 2; ++i)
    if (QelObjSeq* guard = mWheels[i] ? mWheels[i]->attachToNode(hashName("Root"), hashName(kVehicleFile),
                                                               hashName(guards[i]), "main", 1.0f)
                                      : nullptr)
      if (mMirror) guard->mParams.mLocalMatrix.setScaling(QelVec3(-1.0f, 1.0f, 1.0f));
}

cSceneStaffRollSkarle::cHudStaffrollSkarle::cHudStaffrollSkarle(int32_t layer)
    : cHudStaffrollObj(kPilotFile, hashName("Move"), layer) {
  mEffect = createObjSeq(kEffectFile, nullptr, false);
  mEffect->playTrack(hashName("ModeCantra_Side_In"), "main", true);
  mEffect->setLayer(layer);
  mEffect->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, 8.0f, 0.0f));
  setHudSeqVisible(mEffect.get(), false);
  cEffAfterImage::cCreateInfo info;
  info.mSource = this;
  info.mFile = kPilotFile;
  info.mSourceSeq = mSeq.get();
  info.mType = kImageType;
  info.mGroupIndex = kImageGroup;
  info.mPaletteGroup = static_cast<int32_t>(hashName("Pl_Skarle_02.osp"));
  info.mPaletteAnime = static_cast<int32_t>(hashName("Wait"));
  info.mControl = new cHudStaffrollSkarle_EffAfterImage_Control;
  mTrail = info.create();
}

cSceneStaffRollSkarle::cHudStaffrollSkarle::~cHudStaffrollSkarle() = default;

void cSceneStaffRollSkarle::cHudStaffrollSkarle::startTransForm() {
  changeAction(&cHudStaffrollSkarle::coTransForm, hashName("coTransForm"));
}

bool cSceneStaffRollSkarle::cHudStaffrollSkarle::coTransForm(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHudSeqVisible(mEffect.get(), true);
  mEffect->playTrack(hashName("ModeCantra_Side_In"), "main", true);
  mSeq->playPaletteAnime(hashName("Pl_Skarle_02.osp"), hashName("ModeCantra"));
  while (!isHudSeqEnded(mEffect.get())) QEL_CO_YIELD();
  mEffect->playTrack(hashName("ModeCantra_Side"), "main", true);
  QEL_CO_END();
}

bool cSceneStaffRollSkarle::cHudStaffrollSkarle::coActionDash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq->playTrack(hashName("Dash"), "main", true);
  QEL_CO_CALL(coDashMove);
  QEL_CO_END();
}

cSceneStaffRollSkarle::cHudStaffrollPibbo::cHudStaffrollPibbo(int32_t layer)
    : cHudStaffrollObj(kSupportFile, hashName("Urn_FlintNova_Side"), layer) {}

bool cSceneStaffRollSkarle::cHudStaffrollPibbo::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setControllerPosition(mPos);
  for (;;) {
    {
      static constexpr float kRates[3] = {1.0f, 0.25f, 0.5f};
      for (int i = 0; i < 3; ++i) mAngles[i] = std::fmod(mAngles[i] + kRates[i] * getDeltaTime(), 360.0f);
      constexpr float kRad = 3.14159265f / 180.0f;
      QelMatrix m;
      m.setTranslation(QelVec3(6.0f, 0.0f, 0.0f));
      m.rotateZ(mAngles[2] * kRad);
      m.rotateY(mAngles[1] * kRad);
      m.rotateX(mAngles[0] * kRad);
      mSeq->mParams.mLocalMatrix.setTranslation(QelVec3(m[12], m[13], m[14]));
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSceneStaffRollSkarle::cHudStaffrollPibbo::coActionDash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coDashMove);
  QEL_CO_END();
}

void cSceneStaffRollSkarle::cHudStaffrollPibbo::startTransForm() {
  changeAction(&cHudStaffrollPibbo::coTransForm, hashName("coTransForm"));
}

bool cSceneStaffRollSkarle::cHudStaffrollPibbo::coTransForm(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setControllerPosition(mObjController.mPosition + QelVec3(0.0f, kTransformDrop, 0.0f));
  mSeq->playTrack(hashName("PibBo_Transform_Side"), "main", true);
  while (!isHudSeqEnded(mSeq.get())) QEL_CO_YIELD();
  mSeq->playTrack(hashName("PibBo_Move_Side"), "main", true);
  QEL_CO_END();
}

bool cHudStaffrollSkarle_EffAfterImage_Control::acceptFrame(cEffAfterImage& effect, cWork*, cObjSeq& image,
                                                            QelVec3& scale, QelVec3& position) {
  QelObjSeq* seq = image.get();
  if (!seq) return true;
  seq->setLayer(kImageDrawLayer);
  scale.x = -1.0f;
  seq->mParams.mLocalMatrix.setScaling(scale);
  position.x += cSceneStaffRollSkarle::cHudStaffrollSkarle::kImageDrift * effect.getDeltaTime();
  seq->mParams.mLocalMatrix.setTranslation(position);
  return true;
}

// ---- The scene ----

cSceneStaffRollSkarle::cSceneStaffRollSkarle(cSceneManager* owner, QelWnd* window, cSceneParams* params,
                                             cScene* previous)
    : cSceneStaffRoll(owner, window, params, previous) {
  mLayerPilot = mLayerVehicle + 1;
}

cSceneStaffRollSkarle::~cSceneStaffRollSkarle() {
  mSupport.reset();
  mPilot.reset();
}

uint32_t cSceneStaffRollSkarle::getThanksTrack() { return hashName("Demo_Skarle"); }
uint32_t cSceneStaffRollSkarle::getThanksPalette() { return hashName("Demo_Skarle.osp"); }

cSceneStaffRoll::cHudStaffrollObj* cSceneStaffRollSkarle::newVehicleWork(int32_t, int32_t) {
  return new cHudStaffrollMAGiantPibbo(mLayerVehicle);
}

void cSceneStaffRollSkarle::createVehicle() {
  mPilotPos = mVehiclePos + QelVec3(-40.0f, 0.0f, 0.0f);
  mSupportPos = mVehiclePos + QelVec3(-30.0f, 20.0f, 0.0f);
  mVehicle = new cHudStaffrollMAGiantPibbo(mLayerVehicle);
  mVehicle->mPos = mVehiclePos;
  mVehicle->attachToLayer(this, kHudLayer);
  mPilot = new cHudStaffrollSkarle(mLayerPilot);
  mPilot->mPos = mPilotPos;
  mPilot->attachToLayer(this, kHudLayer);
  mSupport = new cHudStaffrollPibbo(mLayerPilot);
  mSupport->mPos = mSupportPos;
  mSupport->attachToLayer(this, kHudLayer);
}

void cSceneStaffRollSkarle::swapVehicle() {
  if (mPilot) mPilot->startTransForm();
  if (mSupport) mSupport->startTransForm();
}

void cSceneStaffRollSkarle::onLastArea() {
  if (mPilot) mPilot->startDash();
  if (mSupport) mSupport->startDash();
}
