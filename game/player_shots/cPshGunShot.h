#pragma once
// What the gun shots built straight on the player-shot base share: the
// vehicle main-gun shots, the cluster cartridge and the on-foot gun shot.
// Their own members after the shot base are one block; they take the
// character group of the current player at construction, which chooses
// their sprite files, and are placed at a muzzle by one attach step.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelSharedInstance.h"
#include "game/actor/cObjSeq.h"

class cPshWork;
class cWork;

struct cPshGunShotBlock {
  // Player kind / 3 of the game in progress (0 without a game manager).
  int32_t mVehicleGroup = 0;
  cObjSeq mSeq;
  // The firing vehicle or pilot.
  QelTWeakPointer<cWork> mShooter;
  QelVec3 mAttachOffset;
  uint8_t mHit = 0;
  uint8_t mTerrainHit = 0;
};

// Character group 2 has sprite files of its own.
inline constexpr int32_t kPshOwnFilesGroup = 2;
int32_t currentCharacterGroup();
const char* getShellFileName(int32_t group);
const char* getSubWeaponFileName(int32_t group);

// Links the shooter; mirrors the shot's x scale when the facing changes
// (under the mirror flag); stores the facing; places the shot at the
// shooter plus the offset (its x negated facing left) as position and base
// position; sets the sprite's draw layer.
void attachGunShot(cPshWork& shot, cPshGunShotBlock& block, cWork* shooter, float offsetX, float offsetY,
                   int32_t facing, int32_t layer);
// Mirror flag on; the x scale's size kept with the sign of the facing.
void faceGunShot(cPshWork& shot);
// Whether the map code under the shot is of kind 16.
bool isOnKind16Code(cPshWork& shot);
// How far the shot lies outside the screen (0 inside).
float offScreenDistance(cPshWork& shot);
// Any wall, floor or ceiling contact in the shot's last terrain step.
bool hadTerrainContact(cPshWork& shot);
