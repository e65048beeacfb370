#pragma once
// The effects an acting work spawns: one-shot battle effects and sequence
// effects that follow their owner. The effects library installs the real
// spawner; until one is installed, nothing is spawned and a sequence effect
// comes back null, which every caller accepts.
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class QelWorkBase;
class cWork;

// The battle-effect kinds (all from "Battle.osb"); other kinds play "Guard".
enum cBattleEffectKind : int32_t {
  kBattleEffectGuard = 0,         // "Guard"
  kBattleEffectDamage = 1,        // "Damage_S"
  kBattleEffectDamageTurned = 2,  // "Damage_Right_T", turned by the angle
  kBattleEffectCritical = 3,
  kBattleEffectDeath = 4,  // "Death_M", mirrored at random
  kBattleEffectDeathLarge = 5,
  kBattleEffectFlame = 6,
  kBattleEffectFlameLarge = 7,
  kBattleEffectFrozen = 8,
  kBattleEffectVapor = 9,
  kBattleEffectThunder = 10,  // loops until its end request
  kBattleEffectSmokeSmall = 11,
  kBattleEffectSmokeMiddle = 12,
  kBattleEffectSmoke = 13,
  kBattleEffectBomb = 14,
  kBattleEffectSignBreak = 15,  // "Attack_Sign_M_Break"
  kBattleEffectBossDeath = 16,
  kBattleEffectBossDeathLarge = 17,
  kBattleEffectBossDeathHuge = 18,
  kBattleEffectMidBossDeath = 19,
  // Dash dust: down, right-down, right, right-up, up; then the leftward
  // three, the rightward tracks mirrored.
  kBattleEffectDashDown = 20,
  kBattleEffectDashRightDown = 21,
  kBattleEffectDashRight = 22,
  kBattleEffectDashRightUp = 23,
  kBattleEffectDashUp = 24,
  kBattleEffectDashLeftDown = 25,
  kBattleEffectDashLeft = 26,
  kBattleEffectDashLeftUp = 27,
  kBattleEffectKindCount = 28,
};

// What a sequence effect is made from; the defaults are the spawner's. The
// effect loops its track until it is told to finish or its owner is gone or
// being killed.
struct cSeqEffectInfo {
  // Bits of mFollow: the effect follows the owner's position every frame;
  // it takes the owner's facing when made; it hangs in the owner's task and
  // transform (its position is then an offset from the owner).
  static constexpr uint32_t kFollowPosition = 0x1, kFollowFacing = 0x2, kAttachToOwner = 0x4;
  int32_t mTaskGroup = 8;
  cWork* mOwner = nullptr;
  const char* mFile = nullptr;
  int32_t mDrawLayer = 23;
  uint32_t mSequence = 0;  // track name hash
  int32_t mUserWord = 0;   // the owner's task-node user word
  uint32_t mFollow = 0;
};

class cActEffects {
 public:
  // The layer every battle effect of an actor is drawn on.
  static constexpr int32_t kBattleLayer = 23;
  virtual ~cActEffects() = default;
  // A one-shot effect owned by `owner`; `sound` set plays the kind's sound.
  virtual void createBattleEffect(const QelVec3& position, int32_t drawLayer, int32_t sound, cWork* owner,
                                  int32_t kind, float angleDeg) = 0;
  // A sequence effect, or null.
  virtual QelWorkBase* createSeqEffect(const cSeqEffectInfo& info) = 0;
  // Tells a live sequence effect to finish.
  virtual void finishEffect(QelWorkBase* effect) = 0;
  // The effect stops following its owner and plays on where it is.
  virtual void detachEffect(QelWorkBase* effect) = 0;
};

// The installed spawner (one that spawns nothing when none is installed).
cActEffects& actEffects();
// Installs a spawner (not owned); null goes back to spawning nothing.
void setActEffects(cActEffects* effects);
