/*
 * Gives the guest unit its side-view behaviour: player-facing calls become requests or messages
 * for the base control's one running weapon controller, and a body controller moves and animates
 * the PibBo body. Requests may create or replace the weapon controller, while hold, release and
 * finish reach only one that is already running. The body controller reads the weapon indexes from
 * the shared unit record and keeps its own eased position. Wobble, mode height and facing are
 * added only when the body is placed.
 */
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cLineObjSeq.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "game/hud/cHudCantraGauge.h"

using Side = cEffSkarle_WarUrn_Side_Control;
using Base = cEffSkarle_WarUrn_Base_Control;

QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control, cEffSkarle_WarUrn_Base_Control)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control::cMoveController_Side_PibBo,
               cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control::cMoveController_Default_Side,
               cEffSkarle_WarUrn_Base_Control::cMoveController_Default)

namespace {

constexpr float kDeg = kQelPi / 180.0f;

}  // namespace

// ---- The control ----

const Side::WeaponLook& Side::lookOf(int32_t weapon) {
  // Two entries may share a body track and differ only in palette: weapons 0 and 1 both play
  // Pot_FlintNova_Side.
  static const WeaponLook kLooks[cPlSkarleInformation::kSideWeapons] = {
      {"Pot_FlintNova_Side", "Pot_FlintNova"},   {"Pot_FlintNova_Side", "Pot_CantraTrigger"},
      {"Pot_HookVertex_Side", "Pot_HookVertex"}, {"Pot_GlowTrap_Side", "Pot_GlowTrap"},
      {"Pot_GustCoil_Side", "Pot_GustCoil"},     {"Pot_TrackerMire_Side", "Pot_TrackerMire"},
  };
  // An index outside the table, such as -1, falls back to entry 0, so callers need no range check
  // of their own.
  return kLooks[weapon >= 0 && weapon < cPlSkarleInformation::kSideWeapons ? weapon : 0];
}

QelTSharedPointer<Base::cMoveController_Base_PibBo> Side::createPibBoController(cWork*) {
  return QelTSharedPointer<cMoveController_Base_PibBo>(new cMoveController_Side_PibBo);
}

QelTSharedPointer<Base::cMoveController_Default> Side::createDefaultController(cWork*) {
  return QelTSharedPointer<cMoveController_Default>(new cMoveController_Default_Side);
}

bool Side::facesLeft(cWork* player) {
  // A player that is not a cActWork counts as facing right.
  cActWork* act = cActWork::dtiCast(player);
  return act != nullptr && act->isFacingLeft();
}

void Side::requestFlintNova(cWork* player) {
  requestWithMessage(player, cMoveController_FlintNova_Side::staticDTI(), kMsgFire);
}

bool Side::isFlintNovaFiring(cWork* player) {
  cMoveControllerBase* weapon = running(cMoveController_FlintNova_Side::staticDTI());
  // False as well while another weapon's controller runs, since running() matches by class and
  // skips finished controllers.
  return weapon != nullptr && weapon->isFireTiming(player, mInfo.get());
}

void Side::requestHookVertex(cWork* player) { requestController(player, cMoveController_HookVertex_Side::staticDTI()); }

bool Side::isHookVertexActive() { return running(cMoveController_HookVertex_Side::staticDTI()) != nullptr; }

void Side::finishHookVertex(cWork* player) {
  message(player, cMoveController_HookVertex_Side::staticDTI(), kMsgFinish);
}

void Side::hookVertexHold(cWork* player) { message(player, cMoveController_HookVertex_Side::staticDTI(), kMsgFire); }

void Side::hookVertexRelease(cWork* player) {
  message(player, cMoveController_HookVertex_Side::staticDTI(), kMsgRelease);
}

void Side::requestGlowTrap(cWork* player) {
  requestWithMessage(player, cMoveController_GlowTrap_Side::staticDTI(), kMsgFire);
}

void Side::requestGustCoil(cWork* player) { requestController(player, cMoveController_GustCoil_Side::staticDTI()); }

void Side::requestTideSnare(cWork* player) {
  requestWithMessage(player, cMoveController_TideSnare_Side::staticDTI(), kMsgFire);
}

cPsh_Skarle_S02Control* Side::weaponControlOf(cWarUrnInfo* info) {
  // The record's weapon control may be null, so callers must check the result.
  return info != nullptr ? cPsh_Skarle_S02Control::castFrom(info->mWeaponControl.get()) : nullptr;
}

// ---- The PibBo body ----

void Side::cMoveController_Side_PibBo::playBody(cWarUrnInfo& info, const char* track, bool onlyOnChange) {
  if (!info.mPibBo) return;
  QelObjSeq* seq = info.mPibBo->mSeq.get();
  // Replaying the current track would restart it, so per-frame callers pass onlyOnChange.
  if (onlyOnChange && seq != nullptr && seq->trackHash() == hashName(track)) return;
  info.mPibBo->mSeq.play(hashName(track));
}

void Side::cMoveController_Side_PibBo::playWeaponPalette(cWarUrnInfo& info) {
  QelObjSeq* seq = info.mPibBo ? info.mPibBo->mSeq.get() : nullptr;
  if (seq == nullptr) return;
  seq->clearPaletteAnimes();
  seq->playPaletteAnime(hashName(kPaletteGroup), hashName(lookOf(info.mWeaponIndex).palette));
}

void Side::cMoveController_Side_PibBo::init(cWork*, cWarUrnInfo* info) {
  if (info != nullptr) playBody(*info, "Pot_FlintNova_Side");
}

void Side::cMoveController_Side_PibBo::onMessage(cWork* player, cWarUrnInfo* info, int32_t code) {
  if ((code != kMsgStart && code != kMsgReturn) || player == nullptr) return;
  const float d = facesLeft(player) ? 1.0f : -1.0f;
  // Jumps straight to the point update() eases toward, 16 pixels to the side and 16 in y, so the
  // body does not trail in from its old place. The sign must match the one in update().
  mPosition = centreOf(*player) + QelVec3(16.0f * d, 16.0f, 0.0f);
  (void)info;
}

void Side::cMoveController_Side_PibBo::update(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr || info == nullptr || !info->mPibBo) return;
  cWarUrnInfo& in = *info;
  cPibBoData& body = *in.mPibBo;
  const float dt = player->getDeltaTime();
  const float s = facesLeft(player) ? -1.0f : 1.0f;
  // The weapon's urn and colours.
  if (in.mWeaponIndex != in.mPrevWeaponIndex) {
    // While transformed, only the palette follows a weapon change; the weapon's track waits until
    // the return has ended.
    if (mTransformed == 0) playBody(in, lookOf(in.mWeaponIndex).track);
    playWeaponPalette(in);
  }
  // Eases after the pilot, faster the further it lags past 4 pixels.
  const QelVec3 e = centreOf(*player) + QelVec3(-16.0f * s, 16.0f, 0.0f) - mPosition;
  // The rate applies per update, not scaled by dt: 4 pixels behind closes 0.1 pixel, 68 pixels
  // behind closes 6.8.
  mPosition = mPosition + e * followRate(e.length(), 64.0f);
  if (mMode != 0) {
    mOffsetY = kModeOffsetY;
    if (mModeState == 0) {
      playUnitSound(player, kSoundTransform);
      playBody(in, "PibBo_Transform_Side");
      mReturnStep = 0;
      mTransformed = 1;
      startGauge(player, mPosition);
      mModeState = 1;
    }
    if (mModeState == 1) {
      QelObjSeq* seq = body.mSeq.get();
      // A missing sequence or track player counts as having reached time 20, so the mode cannot
      // stall in this step.
      if (seq == nullptr || seq->player() == nullptr || seq->player()->mTime >= 20.0f) {
        playUnitSound(player, kSoundTransformed);
        mModeState = 2;
      }
    }
    if (mModeState == 2 && body.mSeq.isTrackEnded()) mModeState = 3;
    // Uses the lag measured before this update's easing: under 12 pixels the body stays, otherwise
    // it plays the move track.
    if (mModeState == 3) playBody(in, e.length() < 12.0f ? "PibBo_Stay_Side" : "PibBo_Move_Side", true);
  } else if (mTransformed != 0) {
    mOffsetY = kModeOffsetY;
    if (mReturnStep == 0) {
      // Cleared here so that a mode switched on again, even during the return, starts from the
      // transform step.
      mModeState = 0;
      playUnitSound(player, kSoundReturn);
      playBody(in, "PibBo_Return_Side");
      // The gauge is only asked to end; the pointer is kept so that placeBody() can still move it
      // until endGauge() forgets it.
      if (cHudCantraGauge* gauge = mGauge.get()) gauge->mEndRequest = 1;
      mReturnStep = 1;
    } else if (mReturnStep == 1) {
      if (body.mSeq.isTrackEnded()) mReturnStep = 2;
    } else {
      // Reached on the update after the return track ended. Height, track and palette go back
      // together, picking up any weapon chosen during the mode.
      endGauge();
      mReturnStep = 0;
      mTransformed = 0;
      mOffsetY = 0.0f;
      playBody(in, lookOf(in.mWeaponIndex).track);
      playWeaponPalette(in);
    }
  }
  // A slow wobble round a point 6 pixels out.
  advanceWobble(dt);
  QelMatrix w;
  w.setTranslation(QelVec3(6.0f, 0.0f, 0.0f));
  w.rotateZ(mWobble[2] * kDeg);
  w.rotateY(mWobble[1] * kDeg);
  w.rotateX(mWobble[0] * kDeg);
  const QelVec3 wobble(w[12], w[13], w[14]);
  // The urn turns to the pilot's side only after the pilot has faced it
  // for the delay.
  if ((body.mScale.x < 0.0f) == (s < 0.0f)) {
    // Refilled whenever the sides agree, so a quick turn and back never flips the body and the
    // next turn waits the full delay.
    mFlipTimer = kFlipDelay;
  } else {
    mFlipTimer -= dt;
    if (mFlipTimer <= 0.0f) body.mScale.x = s;
  }
  // The wobble and height stay out of mPosition; stored there, they would feed into the next
  // update's lag and the easing would fight them. The scale is set beforehand so that a flip takes
  // effect in this placement.
  placeBody(body, mPosition + wobble + QelVec3(0.0f, mOffsetY, 0.0f));
}
