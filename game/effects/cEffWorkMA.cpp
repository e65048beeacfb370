/*
 * Keeps a vehicle standing in the scene after its driver has left it. create builds the body, a
 * hidden palette sequence and the tyre control; coMain then calls stepParked every frame for
 * falling, the change to the waiting track, the position report and the tyres. mStuck tells
 * whether the vehicle is buried in terrain, where it moves free of the ground until it is clear.
 */
#include "game/effects/cEffWorkMA.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEventNotices.h"
#include "game/effects/cMATireControl.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/players/cPlSMABase.h"

QEL_DEFINE_DTI(cEffWorkMA, cEffWork)

namespace {

constexpr int32_t kVerticalChannel = 1;
constexpr int32_t kBodyLayer = 15;
constexpr int32_t kTireLayer = 16;

}  // namespace

cEffWorkMA::cEffWorkMA(int32_t type) : cEffWork(type, 0, 0, 0, 0), mTrackName("main") {
  setWorkDef(kWorkDefParked);
  setLinkFlipScale(true);
  // The box must be set before checkCellAttr, which reads it back through terrainBoxOf.
  setTerrainHitBox(0, kBoxOffsetY, kBoxWidth, kBoxHeight, kBoxIgnoreBits);
  mStuck = checkCellAttr();
  if (!mStuck) setTerrainMode(QelAdjustControl::kGround);
}

cEffWorkMA::~cEffWorkMA() {
  mTireControl = nullptr;
  mBodySeq.reset();
}

cEffWorkMA* cEffWorkMA::create(cWork* vehicle, int32_t type, float waitDelay) {
  // The type is checked first because the constructor, the package name and the tyres all use the
  // result.
  type = cMATireControl::checkedType(type);
  cEffWorkMA* work = new cEffWorkMA(type);
  work->attachToLayer(kSceneLayer, nullptr);
  const char* package = getVehicleOsbName(type);
  if (QelObjSeq* body = work->createObjSeq(package, nullptr, false)) {
    work->mBodySeq = body;
    body->playTrack(hashName("GetOff"), work->mTrackName.c_str(), true);
    body->setLayer(kBodyLayer);
    body->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, -1.0f, 0.0f));
    // The hidden sequence is pointed at the body's texture set, so coMain can run a palette
    // animation on it without disturbing the body's own track.
    work->mPaletteSeq.load(package, work, kBodyLayer);
    if (QelObjSeq* palette = work->mPaletteSeq.get()) {
      palette->mParams.mVisible = 0;
      palette->setPaletteResource(body->textureSet());
    }
  }
  const cPlSMABase* driven = cPlSMABase::dtiCast(vehicle);
  // The tyres carry on from the driven vehicle's tread phase; any other kind of work starts them
  // at 0.
  work->mWheelDistance = driven != nullptr ? driven->mTreadPhase : 0.0f;
  work->mWaitDelay = waitDelay;
  work->mTireControl = new cMATireControl;
  work->mTireControl->setup(work, type, kTireLayer);
  return work;
}

bool cEffWorkMA::checkCellAttr() {
  const cMapProbeRect box = terrainBoxOf(*this);
  return getRectCornerTileCodes(mObjController.mPosition, box) == kBuriedCode;
}

// Outside a boss battle, or away from the screen, the answer is true without testing the edges.
// Otherwise both sides must be on screen: a box 40 wide at x = 300 is tested at 320 and 280.
bool cEffWorkMA::isInScreen() {
  if (!isBossBattleStarted() || !isNearScreen()) return true;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  if (scenes == nullptr) return true;
  const float half = static_cast<float>(terrainBoxOf(*this).mWidth) / 2;
  const QelVec3& p = mObjController.mPosition;
  return scenes->getOffScreenDistance({p.x + half, p.y, p.z}) <= 0.0f &&
         scenes->getOffScreenDistance({p.x - half, p.y, p.z}) <= 0.0f;
}

bool cEffWorkMA::coMain(QEL_CO_PARAMS) {
  // Kept as a coroutine local so that it survives the yields. Starting at true makes a vehicle
  // created in the air begin its fall on the first step.
  QEL_CO_LOCALS(bool grounded = true;);
  QEL_CO_BEGIN();
  // The creator places the vehicle after making it, so the buried test of
  // the constructor, made at the origin, is made again where it stands.
  mStuck = checkCellAttr();
  setTerrainMode(mStuck ? QelAdjustControl::kFree : QelAdjustControl::kGround);
  // Three player kinds in a row share a palette: kinds 3 to 5 all give 1. mSystemCrash is read
  // only once here, so it must be set before the first step.
  if (cGameManager* gm = getGameManager())
    if (QelObjSeq* palette = mPaletteSeq.get())
      palette->playPaletteAnime(getVehicleOspHash(gm->playerKind() / 3), hashName(mSystemCrash ? "SystemCrash" : "Wait"));
  for (;;) {
    stepParked(L.grounded);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cEffWorkMA::stepParked(bool& grounded) {
  if (mStuck) {
    if (!checkCellAttr()) {
      setTerrainMode(QelAdjustControl::kGround);
      mStuck = false;
    }
  } else if (grounded && !isGrounded()) {
    // This runs only on the step that leaves the ground. It keeps the current vertical speed and
    // adds the fall acceleration until landing stops the tweens.
    setTweenVelocityAccel(kVerticalChannel, getTweenVelocity(kVerticalChannel), kFallAccel,
                          QelObjController::kForever);
    grounded = false;
  } else if (!grounded && isGrounded()) {
    mObjController.stopMoveTweens();
    grounded = true;
  }
  // A delay of 20 with steps of 1 changes the track on the twentieth step, after which this is
  // skipped. A delay of 0 from the start never changes it, and the body stays on "GetOff".
  if (mWaitDelay > 0.0f) {
    mWaitDelay -= getDeltaTime();
    if (mWaitDelay <= 0.0f)
      if (QelObjSeq* body = mBodySeq.get()) body->playTrack(hashName("Wait_00"), mTrackName.c_str(), false);
  }
  // The game manager gets the place again every frame, so it also follows a vehicle that is still
  // falling.
  if (cGameManager* gm = getGameManager()) {
    const QelVec3& p = mObjController.mPosition;
    gm->setParkedVehicle(p.x, p.y, p.z, static_cast<uint8_t>(mDirection), gm->getAreaCode());
  }
  if (mTireControl) mTireControl->update(this);
}
