/*
 * Gives the gun shots their shared steps for choosing sprite files, taking a place and facing at
 * the muzzle, and testing for the end of flight, all worked on the shot and block passed in.
 */
#include "game/player_shots/cPshGunShot.h"

#include <cmath>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cPshWork.h"
#include "game/flow/cGameManager.h"

int32_t currentCharacterGroup() {
  cGameManager* game = getGameManager();
  // Integer division puts three player kinds in a group: kinds 6, 7 and 8 give group 2.
  return game != nullptr ? game->playerKind() / 3 : 0;
}

const char* getShellFileName(int32_t group) {
  return group == kPshOwnFilesGroup ? "Pl_GiantPibbo_Shell.osb" : "Pl01_Shell_S.osb";
}

const char* getSubWeaponFileName(int32_t group) {
  return group == kPshOwnFilesGroup ? "Pl_GiantPibbo_SubWeapon_S.osb" : "Pl01_SubWeapon_S.osb";
}

void attachGunShot(cPshWork& shot, cPshGunShotBlock& block, cWork* shooter, float offsetX, float offsetY,
                   int32_t facing, int32_t layer) {
  block.mShooter = shooter;
  // The scale is negated only when the facing changes, so attaching again with the same facing
  // leaves the sprite alone.
  if (shot.mLinkFlipScale && facing != shot.mDirection) shot.mObjController.mScale.x = -shot.mObjController.mScale.x;
  shot.mDirection = facing;
  if (shooter != nullptr) {
    const QelVec3& p = shooter->mObjController.mPosition;
    const float dx = block.mAttachOffset.x + offsetX;
    // With offsets 4 + 6 = 10 the shot sits at p.x + 10 facing right and p.x - 10 facing left.
    shot.setPosition(p.x + (facing == 1 ? -dx : dx), p.y + block.mAttachOffset.y + offsetY, p.z);
  }
  if (QelObjSeq* seq = block.mSeq.get()) seq->setLayer(layer);
}

void faceGunShot(cPshWork& shot) {
  shot.mLinkFlipScale = true;
  // Taking the size first makes a repeated call harmless.
  const float x = std::fabs(shot.mObjController.mScale.x);
  shot.mObjController.mScale.x = shot.mDirection == 1 ? -x : x;
}

bool isOnKind16Code(cPshWork& shot) {
  const QelMapCodeManager* codes = QelMapCodeManager::getInstance();
  return codes != nullptr && codes->isMapCodeKind16(shot.getMapCodeAt(shot.mObjController.mPosition));
}

float offScreenDistance(cPshWork& shot) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // Without a scene context the shot counts as on screen.
  return scenes != nullptr ? scenes->getOffScreenDistance(shot.mObjController.mPosition) : 0.0f;
}

bool hadTerrainContact(cPshWork& shot) { return (shot.mAdjustControl->mResult.flags & 0xffu) != 0; }
