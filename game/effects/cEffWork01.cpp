/*
 * Turns a kind number into a ready effect by table lookup. The row fills the base class's spawn
 * record, the base setup loads and starts the track, and the angle and mirroring are then applied
 * through the matrix control. After that the base coroutines run the effect; nothing here steps
 * it.
 */
#include "game/effects/cEffWork01.h"

#include "engine/core/text/QelHashName.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEffWork01, cEffWork00)

namespace {

constexpr uint32_t kNone = cEffWork00::kNone;
constexpr uint32_t kHitGroup = 0x8002, kGroup = 0x8001;
constexpr uint32_t kGuardSound = 0xD60F5BEE, kDamageSound = 0xC0A4D8A2, kDeathSound = 0xBA5DE725;
constexpr uint32_t kFrozenSound = 0xF14A1055, kBombSound = 0xBA53D584, kHugeDeathSound = 0x19E7BC7F;

using K = cEffWork01;
// The row index is the kind number, so the order must match cBattleEffectKind. Rows 25 to 27 reuse
// the tracks of rows 21 to 23 with mirroring, which gives the left-hand dashes without art of
// their own.
const cEffWork01::cKindInfo kKinds[kBattleEffectKindCount] = {
    {"Guard", K::kNoMirror, false, kGuardSound, kHitGroup},
    {"Damage_S", K::kNoMirror, false, kDamageSound, kHitGroup},
    {"Damage_Right_T", K::kNoMirror, false, kDamageSound, kHitGroup},
    {"CriticalDamage", K::kNoMirror, false, kDamageSound, kHitGroup},
    {"Death_M", K::kRandomMirror, false, kDeathSound, kGroup},
    {"Death_L", K::kRandomMirror, false, kDeathSound, kGroup},
    {"Frame_M", K::kNoMirror, false, kNone, kNone},
    {"Frame_L", K::kNoMirror, false, kNone, kNone},
    {"Frozen32_16", K::kNoMirror, false, kFrozenSound, kGroup},
    {"WaterVapor", K::kNoMirror, false, kNone, kNone},
    {"Thunder_M", K::kNoMirror, true, kNone, kNone},
    {"Smoke_S", K::kNoMirror, false, kNone, kNone},
    {"Smoke_M", K::kNoMirror, false, kNone, kNone},
    {"Smoke", K::kNoMirror, false, kNone, kNone},
    {"Bomb_crst", K::kNoMirror, false, kBombSound, kGroup},
    {"Attack_Sign_M_Break", K::kNoMirror, false, kNone, kNone},
    {"Death_Boss_M", K::kRandomMirror, false, kDeathSound, kGroup},
    {"Death_Boss_L", K::kRandomMirror, false, kDeathSound, kGroup},
    {"Death_Boss_LL", K::kNoMirror, false, kHugeDeathSound, kGroup},
    {"Death_MBoss", K::kNoMirror, false, kDeathSound, kGroup},
    {"Dash_Smoke_Down", K::kNoMirror, false, kNone, kNone},
    {"Dash_Smoke_RightDown", K::kNoMirror, false, kNone, kNone},
    {"Dash_Smoke_Right", K::kNoMirror, false, kNone, kNone},
    {"Dash_Smoke_RightUp", K::kNoMirror, false, kNone, kNone},
    {"Dash_Smoke_Up", K::kNoMirror, false, kNone, kNone},
    {"Dash_Smoke_RightDown", K::kMirror, false, kNone, kNone},
    {"Dash_Smoke_Right", K::kMirror, false, kNone, kNone},
    {"Dash_Smoke_RightUp", K::kMirror, false, kNone, kNone},
};
const cEffWork01::cKindInfo kOtherKind = {"Guard", K::kNoMirror, false, kNone, kNone};

}  // namespace

// The base constructor has already set definition 0, so this class's value has to be set after it.
cEffWork01::cEffWork01(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork00(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

// The kind is signed, so both bounds are tested: -1 and 28 both give kOtherKind. The rows are
// static, so the returned reference stays valid.
const cEffWork01::cKindInfo& cEffWork01::kindInfo(int32_t kind) {
  return kind >= 0 && kind < kBattleEffectKindCount ? kKinds[kind] : kOtherKind;
}

cEffWork00* cEffWork01::createBattleEffect(cWork* owner, int32_t kind, float angleDeg, const QelVec3& position,
                                           int32_t drawLayer, bool withSound) {
  const cKindInfo& k = kindInfo(kind);
  cEffWork01* effect = new cEffWork01(kind, 0, 0, 0);
  cCreateInfo info;
  info.mMaster = owner;
  info.mFile = kPackage;
  info.mDrawLayer = drawLayer;
  info.mTrack = hashName(k.track);
  info.mPosition = position;
  // With the default check, an effect whose owner is killed, such as a death, would be cut short.
  // Turning it off also allows a null owner.
  info.mMasterCheck = false;
  info.mLoop = k.loop;
  if (withSound && k.soundLabel != kNone) {
    info.mSoundLabel = k.soundLabel;
    info.mSoundGroup = k.soundGroup;
  }
  // Setup must come before the matrix changes, because it loads the sequence they are applied to.
  effect->setup(info);
  effect->mMatControl->mAngle = angleDeg;
  effect->mMatControl->updateMatrix(effect->seq());
  // An odd draw mirrors; without a scene the draw is 0.
  const bool mirror = k.mirror == kMirror || (k.mirror == kRandomMirror && (getRandom() & 1) != 0);
  // Mirroring is an x scale of -1. For a random row, a draw of 7 gives 7 & 1 = 1 and mirrors,
  // while 4 gives 0 and does not. Other rows take no draw.
  effect->setScale(QelVec3(mirror ? -1.0f : 1.0f, 1.0f, 1.0f));
  return effect;
}

// This kind loops and its master check is off, so neither the track nor the owner's death ends it.
// The caller must request the end.
cEffWork00* cEffWork01::createMBsEffect(cWork* owner, const QelVec3& position) {
  return createBattleEffect(owner, kBattleEffectThunder, 0.0f, position, kDefaultLayer, true);
}
