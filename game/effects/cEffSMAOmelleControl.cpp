/*
 * Runs one vehicle's charging aura, body palette flash and muzzle flash. A shot calls
 * fireMuzzleFlash, which sets mFlashTime; update turns that time into a palette choice and counts
 * it down. update also asks isChargeZone whether the aura and its sound may run, and clears
 * mSuppress last, so a suppression has to be set again for each frame.
 */
#include "game/effects/cEffSMAOmelleControl.h"

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cPlWork.h"
#include "game/effects/cEffPilotReads.h"
#include "game/effects/cEffSPL.h"

QEL_DEFINE_DTI(cEffSMAOmelleControl, QelObject)

namespace {
constexpr uint32_t kDamagingFloorClass = 13;
constexpr int32_t kAuraLayer = 23;
}  // namespace

cEffSMAOmelleControl::cEffSMAOmelleControl() : mSound(new cWorkSoundControl) {}

cEffSMAOmelleControl::~cEffSMAOmelleControl() { mSound = nullptr; }

bool cEffSMAOmelleControl::isChargeZone(cWork* vehicle) {
  if (vehicle == nullptr) return false;
  if (cPlWork* player = cPlWork::dtiCast(vehicle)) {
    const uint8_t* sp = player->getSpRef();
    if (sp != nullptr && *sp >= player->getSpMax()) return false;
  }
  const cHitWork* hit = cHitWork::castFrom(vehicle);
  // The tile's code, with the solid body's where the tile is empty.
  const uint32_t code = getMapAttrAt(vehicle->mObjController.mPosition, hit ? hit->mAdjustControl.get() : nullptr);
  if (mSuppress) return false;
  if (matchMapCodeKind(kDamagingFloorClass, code)) return false;
  const QelMapCodeManager* table = QelMapCodeManager::getInstance();
  return table != nullptr && table->isMapCodeKind15(code);
}

void cEffSMAOmelleControl::update(cWork* vehicle) {
  cOmelleRead* v = omelleOf(vehicle);
  if (v == nullptr) return;
  const float dt = vehicle->getDeltaTime();
  // The aura's presence marks the charge as started, so its track and sound begin once on entering
  // the zone and not on each frame spent there.
  if (!isChargeZone(vehicle)) {
    mAura.end();
    mSound->stop(0.0f);
  } else if (!mAura.get()) {
    mAura.load("Pl_Omelle_Effect.osb", vehicle, kAuraLayer);
    mAura.play(hashName("SPCharge"));
    mSound->play();
  }
  // With a frame time of 1, a shot's 6.0 gives six updates of MuzzleFlash, then Wait. The palette
  // is touched only when the choice changes, so a running animation is not restarted.
  const uint32_t wanted = hashName(mFlashTime > 0.0f ? "MuzzleFlash" : "Wait");
  if (wanted != mPaletteAnime) {
    mPaletteAnime = wanted;
    if (QelObjSeq* body = v->omelleBody()) {
      body->clearPaletteAnimes();
      body->playPaletteAnime(v->omellePaletteGroup(), wanted);
    }
  }
  if (mFlashTime > 0.0f) mFlashTime -= dt;
  mSuppress = false;
}

void cEffSMAOmelleControl::fireMuzzleFlash(cWork* vehicle, const QelVec3& position) {
  cOmelleRead* v = omelleOf(vehicle);
  const uint8_t aim = v != nullptr ? v->omelleAim() : 0;
  // Aim 1 takes the RightUp track unturned; aim 2 takes the Right track turned 90 degrees; other
  // values take Right as it is.
  const int32_t index = aim == 1 ? 2 : 1;
  const float angle = aim == 2 ? 90.0f : 0.0f;
  const cActWork* actor = cActWork::dtiCast(vehicle);
  cEffSPLMF::create(position, actor != nullptr ? actor->mDirection : 0, angle, vehicle, index);
  mFlashTime = kFlashTime;
}
