/*
 * Resolves what game code asks for anew on each call and caches nothing. The scene context leads
 * to the application, that to the current scene, and the scene to its camera and display sort,
 * while flags, area and events come from the game manager. Most functions walk this chain through
 * one another, so a change to an early step reaches all that build on it.
 */
#include "game/actor/cWorkFunctions.h"

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelWorkBase.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneContext.h"
#include "game/flow/cScreenMask.h"
#include "game/flow/cTaskCamera.h"

namespace {
cDispSortManager* currentDispSort() {
  cScene* scene = getCurrentScene();
  return scene ? scene->getDispSortManager() : nullptr;
}
}  // namespace

cApplication* getApplication() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // A current context that is not a cSceneContext fails the cast and counts as having no
  // application.
  auto* context = scenes ? dynamic_cast<cSceneContext*>(scenes->current()) : nullptr;
  return context ? context->application() : nullptr;
}

cScene* getCurrentScene() {
  cApplication* app = getApplication();
  return app ? app->getCurrentScene() : nullptr;
}

void getCameraPos(QelVec3& out) {
  cScene* scene = getCurrentScene();
  cTaskCamera* camera = scene ? scene->getCamera() : nullptr;
  out = camera ? camera->mPosition : QelVec3();
}

void getCameraViewRect(float out[4]) {
  QelVec3 c;
  getCameraPos(c);
  // Half of the view's width and height lies on either side of the camera: a camera at (300, 200)
  // gives 92, 80, 508, 320.
  out[0] = c.x - 208.0f;
  out[1] = c.y - 120.0f;
  out[2] = c.x + 208.0f;
  out[3] = c.y + 120.0f;
}

EvCmdSeq::cEventSequence* getEventSequence() {
  cGameManager* game = getGameManager();
  return game ? game->getEventSequence() : nullptr;
}

void setGameFlag(int32_t flag, bool on) {
  if (cGameManager* game = getGameManager()) game->setGameFlag(flag, on);
}

bool checkGameFlag(int32_t flag) {
  cGameManager* game = getGameManager();
  return game != nullptr && game->isGameFlag(flag);
}

uint32_t getAreaCode() {
  cGameManager* game = getGameManager();
  return game ? game->getAreaCode() : 0;
}

// For the code 0x02010003 the number is 3, the group is 2 and the type byte is 1.
uint32_t getAreaNumber() { return getAreaCode() & 0xffu; }

uint32_t getAreaGroup() { return getAreaCode() >> 24; }

bool isAreaCodeType1() { return ((getAreaCode() >> 16) & 0xffu) == 1; }

bool hasSceneTaskGroup(int32_t group) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  return context != nullptr && context->layerTask(group) != nullptr;
}

void addDispSortObjSeq(QelObject* owner, QelObjSeq* seq, float key) {
  if (cDispSortManager* sort = currentDispSort()) sort->registObjSeq(owner, seq, key);
}

void addDispSortObjSeqLayer(QelObject* owner, QelObjSeq* seq, float key, int32_t layer) {
  if (cDispSortManager* sort = currentDispSort()) sort->registObjSeqYSort(owner, seq, key, layer);
}

void setWorkSortParams(QelObject* owner, QelObjSeq* main, QelObjSeq* follower) {
  if (cDispSortManager* sort = currentDispSort()) sort->getSortData(owner)->linkObjSeq(main, follower);
}

void setDispSortRect(QelObject* owner, QelObjSeq* seq, const int32_t rect[4]) {
  if (cDispSortManager* sort = currentDispSort()) sort->getSortData(owner)->getObjSeqData(seq)->setRect(rect);
}

void getDispRectList(QelObject* owner, std::vector<cDispRectData*>& out) {
  cDispSortManager* sort = currentDispSort();
  // An owner without a group appends nothing. The list is not cleared first, and its plain
  // pointers stay valid only while the entries keep their rectangles.
  cDispSortData* group = sort ? sort->findSortData(owner) : nullptr;
  if (!group) return;
  for (const auto& e : group->mSeqEntries)
    if (e->mRect) out.push_back(e->mRect.get());
}

cScreenMask* createScreenMask(QelTaskNode* owner) {
  if (!owner) return nullptr;
  cScene* scene = getCurrentScene();
  cTaskCamera* camera = scene ? scene->getCamera() : nullptr;
  cScreenMask::CreateParams params;
  params.owner = owner;
  // Taking the camera's parent, not the camera, puts the mask beside the camera in the transform
  // tree; without a camera it has no parent.
  params.parent = camera ? camera->mParams.mParent : nullptr;
  params.layer = cScreenMask::kDefaultLayer;
  params.taskGroup = owner->getContextWord();
  // The handle holds the new mask until addChild has put it in the owner's tree, which keeps it
  // alive for the returned plain pointer.
  cScreenMask::SPtr mask(new cScreenMask(params));
  owner->addChild(mask.get());
  return mask.get();
}

cTextSprite* createTextSprite(QelWorkBase* owner, const char* tableName) {
  if (!owner) return nullptr;
  cTextSprite::SPtr sprite(new cTextSprite);
  sprite->setContextWord(owner->getContextWord());
  // This names the transform's parent; the place in the task tree comes from addChild below.
  sprite->QelObjParams::mParent = owner;
  sprite->setTextTable(textTableHash(tableName));
  sprite->mHud = true;
  owner->addChild(sprite.get());
  // Without a current display sort the sprite is still created and returned, only not registered
  // for sorting.
  if (cDispSortManager* sort = currentDispSort()) sort->registTextSprite(owner, sprite.get());
  return sprite.get();
}

uint32_t getRandom() {
  cScene* scene = getCurrentScene();
  // The scene supplies the application here, so with no current scene the answer is a constant 0,
  // and a choice made from it falls the same way each time.
  cApplication* app = scene ? scene->getApplication() : nullptr;
  return app ? app->getRandom() : 0;
}

float randFloat() {
  cScene* scene = getCurrentScene();
  cApplication* app = scene ? scene->getApplication() : nullptr;
  return app ? app->randFloat() : 0.0f;
}
