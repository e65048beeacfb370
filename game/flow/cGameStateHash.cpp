/*
 * Feeds the game's state to the hasher one value at a time, so the order of the calls is part of
 * the result. The manager's part comes first and the scenes' second, and either is skipped when
 * the application has none. Adding, dropping or moving a value makes new hashes incomparable with
 * those taken before.
 */
#include "game/flow/cGameStateHash.h"

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHitWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneDTI.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"

namespace {

void addText(QelStateHasher& h, const char* text) {
  for (const char* c = text; c && *c; ++c) h.addValue(*c);
  // The closing zero keeps neighbouring names apart: "ab" then "c" would otherwise feed the same
  // characters as "a" then "bc". A null text adds just this zero.
  h.addValue('\0');
}

void addGameManager(QelStateHasher& h, cGameManager& game) {
  for (uint8_t b : game.mGameRecord) h.addValue(b);
  for (uint32_t w : game.mSystemFlags) h.addValue(w);
  for (uint32_t w : game.mGameFlags) h.addValue(w);
  for (int32_t index : {int32_t{cWorkGroup::kPlayers}, int32_t{cWorkGroup::kEnemies}}) {
    cWorkGroup* group = game.getWorkGroup(index);
    if (!group) continue;
    // The count first, so that a work leaving shows even when the rest agree.
    uint32_t count = 0;
    group->forEach([&](QelWorkBase* work) {
      ++count;
      const QelMatrix& m = work->mLocalMatrix;
      h.addValue(m[12]);
      h.addValue(m[13]);
      // A work that is no cHitWork adds its position alone.
      if (auto* hit = dynamic_cast<cHitWork*>(work)) h.addValue(hit->getHp());
    });
    h.addValue(count);
  }
}

void addScenes(QelStateHasher& h, const cSceneManager& scenes) {
  for (const cSceneManager::Record& r : scenes.records()) {
    addText(h, r.type ? r.type->getName() : "");
    // Whether the scene exists, not its address, which can differ between equal runs.
    h.addValue(r.scene.get() != nullptr);
  }
  h.addValue(scenes.fadeState());
  h.addValue(scenes.isFading());
  if (const QelObjSeq* overlay = scenes.fadeOverlay()) {
    h.addValue(overlay->mParams.mVisible);
    for (float c : overlay->mParams.mLocalAddColor) h.addValue(c);
    h.addValue(overlay->mParams.mLocalColor[3]);
  }
  if (cScene* top = scenes.topScene()) {
    if (cTaskCamera* camera = top->getCamera()) {
      h.addValue(camera->mPosition.x);
      h.addValue(camera->mPosition.y);
    }
  }
}

}  // namespace

void hashGameState(QelStateHasher& h, const cApplication& app) {
  if (cGameManager* game = app.getGameManager()) addGameManager(h, *game);
  if (const cSceneManager* scenes = app.getSceneManager()) addScenes(h, *scenes);
}
