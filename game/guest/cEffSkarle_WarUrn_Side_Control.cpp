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

QelVec3 centreOf(cWork& work) {
  QelVec3 c;
  work.getCenterPos(c);
  return c;
}

bool facesLeft(cWork* player) {
  cActWork* act = cActWork::dtiCast(player);
  return act != nullptr && act->isFacingLeft();
}

float length(const QelVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

// ---- The control ----

const Side::WeaponLook& Side::lookOf(int32_t weapon) {
  static const WeaponLook kLooks[cPlSkarleInformation::kSideWeapons] = {
      {"Pot_FlintNova_Side", "Pot_FlintNova"},   {"Pot_FlintNova_Side", "Pot_CantraTrigger"},
      {"Pot_HookVertex_Side", "Pot_HookVertex"}, {"Pot_GlowTrap_Side", "Pot_GlowTrap"},
      {"Pot_GustCoil_Side", "Pot_GustCoil"},     {"Pot_TrackerMire_Side", "Pot_TrackerMire"},
  };
  return kLooks[weapon >= 0 && weapon < cPlSkarleInformation::kSideWeapons ? weapon : 0];
}

QelTSharedPointer<Base::cMoveController_Base_PibBo> Side::createPibBoController(cWork*) {
  return QelTSharedPointer<cMoveController_Base_PibBo>(new cMoveController_Side_PibBo);
}

QelTSharedPointer<Base::cMoveController_Default> Side::createDefaultController(cWork*) {
  return QelTSharedPointer<cMoveController_Default>(new cMoveController_Default_Side);
}

bool Side::drainModeCantraGauge(cWork*) {
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  if (info == nullptr) return false;
  float& gauge = info->gauge(cPlSkarleInformation::kCantraGauge);
  if (!(gauge > 0.0f)) return false;
  gauge = std::clamp(gauge - info->getWeaponCost(cPlSkarleInformation::kCantraGauge), 0.0f,
                     cPlSkarleInformation::kGaugeMax);
  return true;
}

Base::cMoveControllerBase* Side::running(const QelDTI* type) {
  cMoveControllerBase* weapon = mWeapon.get();
  return weapon != nullptr && !weapon->isFinished() && type->isBaseOf(weapon->getDTI()) ? weapon : nullptr;
}

void Side::request(cWork* player, const QelDTI* type, bool fireOrder) {
  cMoveControllerBase::SPtr made = requestController(player, type);
  if (made && fireOrder) made->onMessage(player, mInfo.get(), kMsgFire);
}

void Side::message(cWork* player, const QelDTI* type, int32_t code) {
  if (cMoveControllerBase* weapon = running(type)) weapon->onMessage(player, mInfo.get(), code);
}

void Side::requestFlintNova(cWork* player) { request(player, cMoveController_FlintNova_Side::staticDTI(), true); }

bool Side::isFlintNovaFiring(cWork* player) {
  cMoveControllerBase* weapon = running(cMoveController_FlintNova_Side::staticDTI());
  return weapon != nullptr && weapon->isFireTiming(player, mInfo.get());
}

void Side::requestHookVertex(cWork* player) { request(player, cMoveController_HookVertex_Side::staticDTI(), false); }

bool Side::isHookVertexActive() { return running(cMoveController_HookVertex_Side::staticDTI()) != nullptr; }

void Side::finishHookVertex(cWork* player) {
  message(player, cMoveController_HookVertex_Side::staticDTI(), kMsgFinish);
}

void Side::hookVertexHold(cWork* player) { message(player, cMoveController_HookVertex_Side::staticDTI(), kMsgFire); }

void Side::hookVertexRelease(cWork* player) {
  message(player, cMoveController_HookVertex_Side::staticDTI(), kMsgRelease);
}

void Side::requestGlowTrap(cWork* player) { request(player, cMoveController_GlowTrap_Side::staticDTI(), true); }

void Side::requestGustCoil(cWork* player) { request(player, cMoveController_GustCoil_Side::staticDTI(), false); }

void Side::requestTideSnare(cWork* player) { request(player, cMoveController_TideSnare_Side::staticDTI(), true); }

cPsh_Skarle_LockOnWork_Control* Side::lockOnOf(cWarUrnInfo* info) {
  return info != nullptr ? cPsh_Skarle_LockOnWork_Control::castFrom(info->mLockOn.get()) : nullptr;
}

cPsh_Skarle_S02Control* Side::weaponControlOf(cWarUrnInfo* info) {
  return info != nullptr ? cPsh_Skarle_S02Control::castFrom(info->mWeaponControl.get()) : nullptr;
}

// ---- Shared pieces of the weapon controllers ----

void loadWarUrnSkeleton(cObjSeq& seq, cWork* player, Base::cWarUrnInfo* info, const char* track) {
  if (player == nullptr) return;
  seq.load(Base::kFile, player, Base::kLayer);
  if (QelObjSeq* s = seq.get()) {
    player->removeSortSprite(s);
    s->mParams.mVisible = 0;
    if (info != nullptr) s->mParams.mParent = &info->mParams;
  }
  seq.play(hashName(track));
}

void cWarUrnTrailSet::setup(cWork* player, Base::cWarUrnInfo* info, const std::vector<Pair>& white,
                            const std::vector<Pair>& coloured, const float colour[3]) {
  mPairs.clear();
  mLines.clear();
  if (player == nullptr || info == nullptr) return;
  auto add = [&](const Pair& pair, const float rgba[4]) {
    QelTSharedPointer<cLineObjSeq> line(new cLineObjSeq);
    line->setup(player, &info->mParams, Base::kFile, hashName("Line01"), hashName("Root"), Base::kLayer, nullptr);
    if (line->mNode != nullptr) line->mNode->mTrail.resize(2);
    std::copy(rgba, rgba + 4, line->mColor);
    mPairs.push_back(pair);
    mLines.push_back(line);
  };
  const float plain[4] = {1.0f, 1.0f, 1.0f, 0.5f};
  for (const Pair& p : white) add(p, plain);
  const float tinted[4] = {colour[0], colour[1], colour[2], 1.0f};
  for (const Pair& p : coloured) add(p, tinted);
}

void cWarUrnTrailSet::update(Base::cWarUrnInfo* info) {
  if (info == nullptr) return;
  const QelMatrix& unit = info->mParams.mLocalMatrix;
  const QelVec3 offset(unit[12], unit[13], unit[14]);
  for (size_t i = 0; i < mLines.size(); ++i) {
    const Base::cBitData* a = info->mBits[mPairs[i].a].get();
    const Base::cBitData* b = info->mBits[mPairs[i].b].get();
    if (a == nullptr || b == nullptr) continue;
    mLines[i]->setLine(a->getPos() + offset, b->getPos() + offset);
    mLines[i]->update();
  }
}

// ---- The PibBo body ----

void Side::cMoveController_Side_PibBo::playBody(cWarUrnInfo& info, const char* track, bool onlyOnChange) {
  if (!info.mPibBo) return;
  QelObjSeq* seq = info.mPibBo->mSeq.get();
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
    if (mTransformed == 0) playBody(in, lookOf(in.mWeaponIndex).track);
    playWeaponPalette(in);
  }
  // Eases after the pilot, faster the further it lags past 4 pixels.
  const QelVec3 e = centreOf(*player) + QelVec3(-16.0f * s, 16.0f, 0.0f) - mPosition;
  const float v = length(e) - 4.0f;
  const float k = v <= 0.0f ? 0.025f : 0.025f + std::min(1.0f, v / 64.0f) * 0.075f;
  mPosition = mPosition + e * k;
  if (mMode != 0) {
    mOffsetY = kModeOffsetY;
    if (mModeState == 0) {
      cWork::SoundSPtr sound;
      player->playSound(sound, kSoundTransform, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
      playBody(in, "PibBo_Transform_Side");
      mReturnStep = 0;
      mTransformed = 1;
      if (cHudCantraGauge* old = mGauge.get()) old->mEndRequest = 1;
      cHudCantraGauge::BootParam param;
      param.owner = player;
      param.anchor = mPosition;
      mGauge = cHudCantraGauge::create(param).get();
      mModeState = 1;
    }
    if (mModeState == 1) {
      QelObjSeq* seq = body.mSeq.get();
      if (seq == nullptr || seq->player() == nullptr || seq->player()->mTime >= 20.0f) {
        cWork::SoundSPtr sound;
        player->playSound(sound, kSoundTransformed, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
        mModeState = 2;
      }
    }
    if (mModeState == 2 && body.mSeq.isTrackEnded()) mModeState = 3;
    if (mModeState == 3) playBody(in, length(e) < 12.0f ? "PibBo_Stay_Side" : "PibBo_Move_Side", true);
  } else if (mTransformed != 0) {
    mOffsetY = kModeOffsetY;
    if (mReturnStep == 0) {
      mModeState = 0;
      cWork::SoundSPtr sound;
      player->playSound(sound, kSoundReturn, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
      playBody(in, "PibBo_Return_Side");
      if (cHudCantraGauge* gauge = mGauge.get()) gauge->mEndRequest = 1;
      mReturnStep = 1;
    } else if (mReturnStep == 1) {
      if (body.mSeq.isTrackEnded()) mReturnStep = 2;
    } else {
      if (cHudCantraGauge* gauge = mGauge.get()) gauge->mEndRequest = 1;
      mGauge.reset();
      mReturnStep = 0;
      mTransformed = 0;
      mOffsetY = 0.0f;
      playBody(in, lookOf(in.mWeaponIndex).track);
      playWeaponPalette(in);
    }
  }
  // A slow wobble round a point 6 pixels out.
  const float rates[3] = {1.0f, 0.25f, 0.5f};
  for (int i = 0; i < 3; ++i) mAngle[i] = wrap360(mAngle[i] + rates[i] * dt);
  QelMatrix w;
  w.setTranslation(QelVec3(6.0f, 0.0f, 0.0f));
  w.rotateZ(mAngle[2] * kDeg);
  w.rotateY(mAngle[1] * kDeg);
  w.rotateX(mAngle[0] * kDeg);
  const QelVec3 wobble(w[12], w[13], w[14]);
  // The urn turns to the pilot's side only after the pilot has faced it
  // for the delay.
  if ((body.mScale.x < 0.0f) == (s < 0.0f)) {
    mFlipTimer = kFlipDelay;
  } else {
    mFlipTimer -= dt;
    if (mFlipTimer <= 0.0f) body.mScale.x = s;
  }
  body.mPosition = mPosition + wobble + QelVec3(0.0f, mOffsetY, 0.0f);
  if (cHudCantraGauge* gauge = mGauge.get()) gauge->mAnchor = body.mPosition;
  body.applyMatrix();
}
