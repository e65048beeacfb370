/*
 * Starts one-shot effects chosen by a kind number. create finds the direction the relevant player
 * faces, trackOf turns kind and direction into a package file and a track hash, and the base
 * class's setup receives both in a creation record. Two kinds also start a sound on the owner, one
 * of them with vibration. The tables here and the kind numbers used by callers must stay in step,
 * because a kind is simply an index.
 */
#include "game/guest/cEffSkarleSimple.h"

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlWork.h"
#include "game/flow/cGameFunctions.h"

QEL_DEFINE_DTI(cEffSkarleSimple, cEffWork00)

namespace {

constexpr uint32_t kDeadSound = 0x4b19cbb8u, kTwinRuinSound = 0xfa51f408u;
// Shared by the sound and the vibration of kind 0, so that both are given the same delay.
constexpr float kDeadDelay = 42.0f;
constexpr int32_t kDeadKind = 0, kShotFireSide = 6, kTwinRuinKind = 16;

constexpr const char* kSkarle02 = "Pl_Skarle_02.osb";

// Tracks by kind; a null name marks a kind whose track comes by direction.
constexpr const char* kTracks[cEffSkarleSimple::kKindCount] = {
    "Dead_Top",
    "PhotonLaser_Normal_Hit_Side",
    "PhotonLaser_Normal_Hit_Top",
    "PhotonLaser_Lock_Hit_Side",
    "PhotonLaser_Lock_Hit_Top",
    nullptr,
    "ShotFire_Side",
    "DashSonic_side_Right",
    "DashSonic_side_RightUp",
    "DashSonic_side_RightDown",
    "HookVertex_Hit",
    "RingBlade_Hit",
    "KissOfCantra_Normal_Hit",
    "KissOfCantra_Charge_Hit",
    "Fumiro_Side_Feather",
    "Fumiro_Top_Feather",
    "TwinRuin_Ht",
    nullptr,
    "KissOfCantra_Charging_Ring_In",
    "KissOfCantra_Charging_Ring_Out",
    nullptr,
    nullptr,
    "Eff_RiftSprint_End",
    "Eff_Hovering_End",
};

// The direction sets by forward key: 0 LeftDown, 1 Down, 2 RightDown,
// 3 Left, 4 Right, 5 LeftUp, 6 Up, 7 RightUp. The normal shock wave's
// RightUp is spelled as its package names it.
struct DirectionSet {
  // The kind this set serves; trackOf searches for it, so the sets may stand in any order.
  int32_t kind;
  uint32_t tracks[8];
};
// Kinds 5, 17, 20 and 21 are the null entries of kTracks. A further null entry needs a set here,
// or trackOf would hand a null name to hashName.
constexpr DirectionSet kDirectionSets[] = {
    {5,
     {hashName("ShotFire_Top_LeftDown"), hashName("ShotFire_Top_Down"), hashName("ShotFire_Top_RightDown"),
      hashName("ShotFire_Top_Left"), hashName("ShotFire_Top_Right"), hashName("ShotFire_Top_LeftUp"),
      hashName("ShotFire_Top_Up"), hashName("ShotFire_Top_RightUp")}},
    {17,
     {hashName("DashSonic_Top_LeftDown"), hashName("DashSonic_Top_Down"), hashName("DashSonic_Top_RightDown"),
      hashName("DashSonic_Top_Left"), hashName("DashSonic_Top_Right"), hashName("DashSonic_Top_LeftUp"),
      hashName("DashSonic_Top_Up"), hashName("DashSonic_Top_RightUp")}},
    {20,
     {hashName("KissOfCantra_Normal_ShockWave_LeftDown"), hashName("KissOfCantra_Normal_ShockWave_Down"),
      hashName("KissOfCantra_Normal_ShockWave_RightDown"), hashName("KissOfCantra_Normal_ShockWave_Left"),
      hashName("KissOfCantra_Normal_ShockWave_Right"), hashName("KissOfCantra_Normal_ShockWave_LeftUp"),
      hashName("KissOfCantra_Normal_ShockWave_Up"), hashName("KissOfCantra_Normal_ShockWave_RighUp")}},
    {21,
     {hashName("KissOfCantra_Charge_ShockWave_LeftDown"), hashName("KissOfCantra_Charge_ShockWave_Down"),
      hashName("KissOfCantra_Charge_ShockWave_RightDown"), hashName("KissOfCantra_Charge_ShockWave_Left"),
      hashName("KissOfCantra_Charge_ShockWave_Right"), hashName("KissOfCantra_Charge_ShockWave_LeftUp"),
      hashName("KissOfCantra_Charge_ShockWave_Up"), hashName("KissOfCantra_Charge_ShockWave_RightUp")}},
};

}  // namespace

cEffSkarleSimple::cEffSkarleSimple(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork00(a, b, c, d, 0) {}

// The nearest target counts only if it is a player. An owner that is no cActWork, or whose nearest
// target is something else, falls back to the current player.
int32_t cEffSkarleSimple::forwardKeyFor(cWork* owner) {
  cActWork* act = cActWork::dtiCast(owner);
  cPlWork* player = cPlWork::dtiCast(act != nullptr ? act->findNearestTarget() : nullptr);
  if (player == nullptr) player = getPlayer();
  return player != nullptr ? player->getForwardKey() : 0;
}

// Kind and key are both brought into range before they index a table. Kind 17 with key 6 gives
// DashSonic_Top_Up, kind 5 with key 9 falls back to ShotFire_Top_LeftDown, and kind 30 gives
// Dead_Top.
cEffSkarleSimple::Track cEffSkarleSimple::trackOf(int32_t kind, int32_t forwardKey) {
  const int32_t k = kind >= 0 && kind < kKindCount ? kind : kDeadKind;
  const int32_t dir = forwardKey >= 0 && forwardKey < 8 ? forwardKey : 0;
  // Kinds 22 and 23, the last two entries of kTracks, come from the second package.
  const char* file = k >= 22 ? kSkarle02 : kFile;
  for (const DirectionSet& set : kDirectionSets)
    if (set.kind == k) return {file, set.tracks[dir]};
  return {file, hashName(kTracks[k])};
}

// Without an owner the key is 0 and the current player is not asked, so a directional kind then
// shows its LeftDown track.
cEffSkarleSimple* cEffSkarleSimple::create(cWork* owner, int32_t kind, const QelVec3& position) {
  const int32_t key = owner != nullptr ? forwardKeyFor(owner) : 0;
  const Track track = trackOf(kind, key);
  cEffSkarleSimple* effect = new cEffSkarleSimple(kind, 0, 0, 0);
  cCreateInfo info;
  info.mMaster = owner;
  info.mFile = track.file;
  info.mTrack = track.track;
  info.mPosition = position;
  effect->setup(info);
  // Key 3 is Left. The side shot has a single track, so it is mirrored in x to face that way.
  if (kind == kShotFireSide && key == 3) effect->setScale(QelVec3(-1.0f, 1.0f, 1.0f));
  // This tests the kind as it was passed, not as trackOf corrected it, so an unknown kind borrows
  // the track of kind 0 but stays silent.
  if (owner != nullptr && (kind == kDeadKind || kind == kTwinRuinKind)) {
    SoundSPtr sound;
    if (kind == kDeadKind) {
      owner->playSound(sound, kDeadSound, kSoundGroup, kDeadDelay, kSoundPriority);
      owner->startHidvibOnProc(kDeadDelay);
    } else {
      owner->playSound(sound, kTwinRuinSound, kSoundGroup, 0.0f, kSoundPriority);
    }
  }
  return effect;
}
