/*
 * While the weak link still gives a pilot, each update asks the rule for a choice between two
 * hooks, and a new normal name goes to the damage blink and to the body's animation.
 */
#include "game/guest/cPl_PaletteControlBase.h"

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cPlWork.h"

QEL_DEFINE_DTI(cPl_PaletteControlBase, QelObject)
QEL_DEFINE_DTI(cPlSkarle_PaletteControl, cPl_PaletteControlBase)

void cPl_PaletteControlBase::update() {
  cPlWork* player = cPlWork::dtiCast(mPlayer.get());
  if (player == nullptr) return;
  preUpdate();
  Choice choice;
  // Only the normal name is compared, so a choice that differs in its damage name alone is not
  // passed on.
  if (selectPalette(choice) && choice.normal != mCurrentPalette) {
    mCurrentPalette = choice.normal;
    if (cPlWork::cPlDagameBlink* blink = player->mDamageBlink.get()) {
      blink->mNormalAnime = choice.normal;
      blink->mDamageAnime = choice.damage;
    }
    if (QelObjSeq* body = player->getSubObjSeq()) {
      body->clearPaletteAnimes();
      body->playPaletteAnime(player->mBlinkPaletteGroup, mCurrentPalette);
    }
  }
  postUpdate();
}

void cPlSkarle_PaletteControl::postUpdate() {
  cWork* player = mPlayer.get();
  if (player != nullptr && mMuzzleFlashTimer > 0.0f) mMuzzleFlashTimer -= player->getDeltaTime();
}

bool cPlSkarle_PaletteControl::selectPalette(Choice& choice) {
  if (mMuzzleFlashTimer > 0.0f) {
    choice.normal = hashName("MuzzleFlash");
  } else if (mModeCantra) {
    choice.normal = hashName("ModeCantra");
  }
  return true;
}
