/*
 * Watches the game manager's parked-vehicle record and, when a fetch is needed, carries the
 * vehicle to the end marker. The markers are looked up once during construction, then coActionStay
 * polls isFetchNeeded each frame and hands over to coActionWarpMA, which hands back when done.
 * Hits are enabled just for the length of a fetch, and a game flag is held from its start until
 * the vehicle has been moved.
 */
#include "game/gimmicks/cGmkWork22.h"

#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cGmkWork22, cGmkWork)

namespace {

constexpr const char* kPackage = "Set22_01.osb";

void playTrack(cObjSeq& seq, const char* track) {
  if (QelObjSeq* s = seq.get()) s->playTrack(hashName(track), "", false);
}

}  // namespace

cGmkWork22::cGmkWork22(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  setupWork();
}

cGmkWork22::~cGmkWork22() {
  mSeqBack.end();
  mSeqFront.end();
}

QelWorkBase* cGmkWork22::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t) {
  cGmkWork22* work = new cGmkWork22(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

void cGmkWork22::setupWork() {
  mSeqFront.loadWithHitParams(kPackage, this, kFrontLayer, false);
  mSeqBack.loadWithHitParams(kPackage, this, kBackLayer, false);
  if (getViewType() == kViewTop)
    mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
  mAdjustControl->mNextState = QelAdjustControl::kFree;
  setLinkFlipScale(true);
  setHitEnable(true);
  // Without a scene no marker can be looked up, so the three positions keep their initial values.
  if (::getCurrentScene() == nullptr) return;
  // A second creation integer of 3 looks for "Set22AreaL3", "Set22AreaR3" and "Set22EndPos3". The
  // facing each lookup returns is not used.
  const std::string n = std::to_string(mCreateArgs[1]);
  bool facesLeft = false;
  findSetMarker(mAreaL, facesLeft, ("Set22AreaL" + n).c_str());
  findSetMarker(mAreaR, facesLeft, ("Set22AreaR" + n).c_str());
  findSetMarker(mEndPos, facesLeft, ("Set22EndPos" + n).c_str());
}

bool cGmkWork22::isFetchNeeded() {
  cPlWork* player = ::getPlayer();
  if (player == nullptr || !isPlayerOnFoot(player)) return false;
  cGameManager* game = getGameManager();
  if (game == nullptr) return false;
  QelVec3 v;
  game->getParkedVehiclePos(v);
  // The left marker must hold the smaller x and y and the right one the larger, or no position
  // passes. The edges count as inside.
  if (v.x < mAreaL.x || v.x > mAreaR.x || v.y < mAreaL.y || v.y > mAreaR.y) return false;
  QelVec3 p;
  getTargetPlayerPos(p, true);
  // The difference must exceed 64: a player at y 300 and a vehicle at 236 do not start a fetch,
  // while a vehicle at 235 does.
  return p.y - v.y > kFetchHeight;
}

void cGmkWork22::moveParkedVehicleToEnd() {
  cGameManager* game = getApplication() != nullptr ? getGameManager() : nullptr;
  if (game == nullptr) return;
  cActWork* vehicle = cActWork::dtiCast(game->getParkedVehicle());
  // With no live vehicle the record is left untouched too, so record and object do not drift apart
  // here.
  if (vehicle == nullptr) return;
  vehicle->setControllerPosition(mEndPos);
  const uint32_t area = game->getParkedVehicleArea();
  game->setParkedVehicle(mEndPos.x, mEndPos.y, mEndPos.z, vehicle->isFacingLeft() ? 1 : 0, area);
}

bool cGmkWork22::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // setupWork switched hits on; they stay off until a fetch begins.
  setHitEnable(false);
  changeAction(&cGmkWork22::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork22::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isFetchNeeded()) QEL_CO_YIELD();
  changeAction(&cGmkWork22::coActionWarpMA, "coActionWarpMA");
  QEL_CO_END();
}

bool cGmkWork22::coActionWarpMA(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setGameFlag(kFetchingFlag, true);
  {
    QelVec3 v;
    if (cGameManager* game = getGameManager()) game->getParkedVehiclePos(v);
    // Moving onto the vehicle comes before the direction is chosen, because the centre compared
    // with the end marker depends on it.
    setControllerPosition(v);
  }
  playTrack(mSeqFront, "Bloom_front");
  playTrack(mSeqBack, "Bloom_back");
  {
    QelVec3 centre;
    getCenterPos(centre);
    setDirection(mEndPos.x < centre.x ? kDirLeft : kDirRight);
  }
  setHitEnable(true);
  {
    SoundSPtr sound;
    playSound(sound, kBloomSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // The vehicle is moved after 31 frames of bloom, and the flag is cleared only after the move.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBloomFrames));
  moveParkedVehicleToEnd();
  setGameFlag(kFetchingFlag, false);
  while (mSeqFront.get() != nullptr && mSeqFront.get()->player() != nullptr && !mSeqFront.isEnd()) QEL_CO_YIELD();
  if (QelObjSeq* back = mSeqBack.get()) back->mParams.mVisible = 0;
  playTrack(mSeqFront, "Walk");
  setTweenVelocity(0, isFacingLeft() ? -kWalkSpeed : kWalkSpeed, QelObjController::kForever);
  // Compares x alone, in the walking direction, so the last step may overshoot: from 100 towards
  // 205 at 2 pixels a frame it stops at 206.
  while (isFacingLeft() ? mEndPos.x < mObjController.mPosition.x : mObjController.mPosition.x < mEndPos.x)
    QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  setHitEnable(false);
  setControllerPosition(mPlacedPos);
  changeAction(&cGmkWork22::coActionStay, "coActionStay");
  QEL_CO_END();
}
