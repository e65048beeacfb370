#pragma once
// The effects the actor framework spawns through its interfaces: battle
// effects, sequence effects, enemy status effects, shadows and the
// standard enemy shells. Installing
// them replaces the framework's spawners that make nothing.
#include "game/actor/cActEffects.h"
#include "game/actor/cEmWorkHooks.h"

class cEffSpawners final : public cActEffects, public cEmWorkHooks {
 public:
  void createBattleEffect(const QelVec3& position, int32_t drawLayer, int32_t sound, cWork* owner, int32_t kind,
                          float angleDeg) override;
  // A looping cEffWork00 with master check: group, owner, file, layer,
  // track and context word as given; follow master from kFollowPosition,
  // attach to master from kAttachToOwner; it starts at the owner's position
  // (at offset 0 when attached) and, with kFollowFacing, faces as the owner
  // does (an attached effect turns with its owner's transform instead).
  QelWorkBase* createSeqEffect(const cSeqEffectInfo& info) override;
  // Sets the effect's end request.
  void finishEffect(QelWorkBase* effect) override;
  void detachEffect(QelWorkBase* effect) override;

  // The generic enemy shell (cEshWork00::createEnemyShell) and its flight
  // track's length.
  cWork* createEnemyShell(const cEmShellInfo& info, cEmWork* owner, int32_t type, float speed) override;
  float shellTrackLength(cWork* shell) override;
  cWork* createStatusEffect(cEmWork* enemy) override;
  // A shadow with the ground check on.
  cWork* attachShadow(cEmWork* enemy, int32_t tableIndex) override;
  QelObjSeq* shadowSeq(cWork* shadow) override;
  uint32_t effectTrack(QelWorkBase* effect) override;
  // The new track loops, as every sequence effect's does.
  void playEffectTrack(QelWorkBase* effect, uint32_t trackHash) override;

  // The water block (the capture weapon's when the stop is carried) and the
  // cloth bundle; the time either holds its enemy still, and the bundle's
  // early release.
  cWork* createStopBlock(const cEmStopInfo& info) override;
  cWork* createClothStop(const cEmStopInfo& info) override;
  float stopTimeLeft(cWork* gimmick) override;
  void releaseClothStop(cWork* gimmick) override;
};

// Installs the spawners above for the actor framework and the vehicles' and
// shots' effect makers (for the whole run).
void installEffectSpawners();
// Puts the framework's spawners that make nothing back.
void removeEffectSpawners();
