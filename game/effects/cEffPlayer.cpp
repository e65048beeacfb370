/*
 * Builds a one-shot mark from a kind and a player: the kind picks the track, the player's work
 * definition picks the package, and the base class's setup takes both along with the position.
 */
#include "game/effects/cEffPlayer.h"

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkKind.h"

QEL_DEFINE_DTI(cEffPlayer, cEffWork00)

namespace {
constexpr uint8_t kGiantCharacter = 2;
}  // namespace

cEffPlayer::cEffPlayer(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork00(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

uint32_t cEffPlayer::kindTrack(int32_t kind) {
  switch (kind) {
    case kSubmergenceVehicle: return hashName("Submergence_S_MA");
    case kSubmergencePilot: return hashName("Submergence_S_Hu");
    case kPoisonVehicle: return hashName("Poison_S_MA");
    case kPoisonPilot: return hashName("Poison_S_Hu");
    default: return hashName("Smoke");
  }
}

cEffPlayer* cEffPlayer::create(cWork* player, int32_t kind, float angleDeg, const QelVec3& position) {
  cEffPlayer* effect = new cEffPlayer(kind, 0, 0, 0);
  cCreateInfo info;
  info.mMaster = player;
  info.mFile = getPlayerEffectOsbName(player);
  info.mTrack = kindTrack(kind);
  info.mPosition = position;
  info.mMasterCheck = false;
  effect->setup(info);
  // Done after setup, once the sequence has been set up; updateMatrix then applies the new angle
  // to it.
  effect->mMatControl->mAngle = angleDeg;
  effect->mMatControl->updateMatrix(effect->seq());
  effect->setScale(QelVec3(1.0f, 1.0f, 1.0f));
  return effect;
}

const char* getPlayerEffectOsbName(uint8_t character) {
  return character == kGiantCharacter ? "Pl_GiantPibbo_Effect.osb" : "Pl01_Effect.osb";
}

const char* getPlayerEffectOsbName(const cWork* work) {
  const bool player = work != nullptr && work->getType() == kWorkKindPlayer;
  // Integer division puts three consecutive work definitions on one character: 6, 7 and 8 give 2,
  // the giant, while 5 gives 1 and gets the default package.
  return getPlayerEffectOsbName(static_cast<uint8_t>(player ? work->mWorkDef / 3 : 0));
}
