#pragma once
// The block of water a side-view enemy is bound in by a binding water shot
// (kind 0: the vehicle pilot's water bind; kind 1: the guest pilot's
// capture weapon). It holds the enemy, turns solid once the player has
// stepped off it, can be pushed sideways by the one attack type that hits it
// (38) while its moving flag is set, shows its Sign track in the last 60
// frames and bursts (End track) on time-out or when the enemy dies or goes.
#include <cstdint>

#include "game/gimmicks/cGmkStopWork.h"

class cGmkWaterDindBlock : public cGmkStopWork {
  QEL_DECLARE_DTI(cGmkWaterDindBlock)
 public:
  using SPtr = QelTSharedPointer<cGmkWaterDindBlock>;
  static constexpr uint32_t kWorkDef = 42;
  static constexpr uint32_t kAttackType = 38;
  static constexpr uint32_t kBodyCategory = 0x2010010;
  static constexpr float kSignTime = 60.0f;
  static constexpr float kPushSpeed = 6.0f, kPushDecel = 0.2f;
  static constexpr uint32_t kSolidBit = 0x10;
  static constexpr float kCell = 16.0f;
  // The display-sort key of the enemy's sprites and the block's while bound.
  static constexpr float kBoundSortBias = 1.0f;
  enum Track : int32_t { kBind = 0, kSign = 1, kEnd = 2 };
  // What a weapon kind shows and plays.
  struct Weapon {
    const char* package;
    const char* trackStem[3];
    uint32_t startSound, endSound;
  };
  static const Weapon kWeapons[2];
  // The body's side by size class.
  static constexpr float kBodySize[3] = {20.0f, 40.0f, 56.0f};

  cGmkWaterDindBlock() : cGmkWaterDindBlock(0, 0, 0, 0) {}
  cGmkWaterDindBlock(int32_t a, int32_t b, int32_t c, int32_t d);

  static cGmkWaterDindBlock* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cGmkWaterDindBlock* create(const cEmStopInfo& info);
  // The hash of a track of the weapon kind for the size class's row.
  static uint32_t trackOf(int32_t kind, int32_t row, Track track);

  float bodySize() const { return kBodySize[trackRow()]; }
  // Whether the solid body is on (other actors stand on it).
  bool isSolid() const;
  // Writes the key into the display-sort entries of the held enemy's
  // sprites, then registers the block's sprite with it.
  void setSortBias(float value);

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coSetupObjAdjust(QEL_CO_PARAMS);
  bool coUpdateObjSeq(QEL_CO_PARAMS);
  struct MoveArgs : QelTask::QelCoArgs {
    explicit MoveArgs(float direction) : direction(direction) {}
    float direction;
  };
  bool coActionMove(QEL_CO_PARAMS);

  int32_t mWeaponKind = 0;
  float mPushDirection = 0.0f;
  uint8_t mPushed = 0;

 protected:
  void onAcceptedHit(const QelHitContact& contact) override;

 private:
  const Weapon& weapon() const { return kWeapons[mWeaponKind]; }
  bool playerOverlaps() const;
  // This frame's push step, clamped at the first solid cell a probe meets.
  float clampStep(float step, bool& blocked) const;
};
