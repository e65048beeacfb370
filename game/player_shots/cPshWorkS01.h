#pragma once
// The gun shots the side-view vehicles fire straight on the player-shot
// base: the main-gun shot in four levels (Crush, the unpowered shot, the
// cluster shell and Revolver), the cluster cartridge the cluster gun throws
// out beside each shell, and the wave missile of the missile sub-weapon. The
// vehicle makes the shot and attaches it at its muzzle; the shot then flies
// by itself and, on its end, has the vehicle's live-shot counter of its
// weapon decreased (none for the unpowered shot and the cartridge).
#include <cstdint>

#include "game/actor/cPshWork.h"
#include "game/player_shots/cPshGunShot.h"

class cPshWorkS01 : public cPshWork, public cPshGunShotBlock {
  QEL_DECLARE_DTI(cPshWorkS01)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS01>;

  enum Level : int32_t { kCrusher = 0, kNormal = 1, kCluster = 2, kBuster = 3 };
  static constexpr float kScreenMargin = 32.0f;
  static constexpr uint32_t kBusterSound = 0x2E62AD20u;

  cPshWorkS01() : cPshWorkS01(0, 0, 0, 0) {}
  // Gun level 0 to 3, aim index (0 forward, 1 diagonal, 2 up), the strong
  // flag of the cluster shell; the fourth int is not read.
  cPshWorkS01(int32_t level, int32_t aim, int32_t strong, int32_t unused);
  ~cPshWorkS01() override;

  static cPshWorkS01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void attachToVehicle(cWork* vehicle, float offsetX, float offsetY, int32_t facing, int32_t layer);
  int32_t level() const { return mLevel; }
  int32_t aim() const { return mAim; }

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  // The controller and the terrain step with the facing, no move control.
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coActionNormal(QEL_CO_PARAMS);

  float mVelocity[2] = {};

 private:
  int32_t mLevel = 0;
  int32_t mAim = 0;
};

class cPshWorkS01Cardridge : public cPshWork, public cPshGunShotBlock {
  QEL_DECLARE_DTI(cPshWorkS01Cardridge)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS01Cardridge>;
  static constexpr uint32_t kBombSound = 0xE2AE8AEEu;

  cPshWorkS01Cardridge() : cPshWorkS01Cardridge(0, 0, 0, 0) {}
  // The four ints are not read.
  cPshWorkS01Cardridge(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPshWorkS01Cardridge() override;

  static cPshWorkS01Cardridge* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void attachToShooter(cWork* shooter, float offsetX, float offsetY, int32_t facing);

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coActionNormal(QEL_CO_PARAMS);
};

class cPshWorkS03 : public cPshWork, public cPshGunShotBlock {
  QEL_DECLARE_DTI(cPshWorkS03)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS03>;
  static constexpr float kAmplitude = 32.0f;
  static constexpr float kPhaseSpeed = 8.0f;
  static constexpr float kSpeed = 6.0f;
  static constexpr float kScreenMargin = 32.0f;
  static constexpr int32_t kDrawLayer = 27;

  cPshWorkS03() : cPshWorkS03(0, 0) {}
  // Aim index and wave mode (0 straight, 1 and 2 the two mirrored waves).
  cPshWorkS03(int32_t aim, int32_t wave);
  ~cPshWorkS03() override;

  static cPshWorkS03* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // `mirror` 1 flies to the left.
  void attachToVehicle(cWork* vehicle, float offsetX, float offsetY, int32_t mirror);

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coActionNormal(QEL_CO_PARAMS);

  float mWavePhase = 0.0f;
  float mDistance = 0.0f;
  QelVec3 mBasePos;
  QelVec3 mBasePosCopy;
  int32_t mMirror = 0;

 private:
  int32_t mAim = 0;
  int32_t mWave = 0;
};
