/*
 * Runs a screen element as a main coroutine that initialises and then idles or works in an
 * overridable body, with fades and actions as further coroutines beside it. Fades share one busy
 * flag and one palette player: the starters raise the flag, and the common fade coroutine drops
 * both when it unwinds. The fade palette has to be set first, or a fade ends without playing. The
 * free function at the end tests a camera-relative rectangle against the display rectangles of
 * players and enemies.
 */
#include "game/actor/cHudWork.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDispSortData.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cHudWork, cWork)

cHudWork::cHudWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cWork(a, b, c, d), mTrackName("main") {
  setContextWord(static_cast<uint32_t>(userWord));
  setType(kWorkKindHud);
}

cHudWork::~cHudWork() {
  mFadePlayer.reset();
  mFadeSeq.reset();
}

void cHudWork::attachToLayer(cScene* scene, int32_t layer) {
  // The index is recorded even when the scene or its layer task turns out to be missing and
  // nothing is attached.
  mLayerIndex = layer;
  if (!scene) scene = ::getCurrentScene();
  QelSceneTaskRoot* task = scene ? scene->context().layerTask(layer) : nullptr;
  if (!task) return;
  task->addChild(this);
  cTaskCamera* camera = scene->getCamera();
  QelObjParams* above = camera ? camera->mParams.mParent : nullptr;
  QelObjParams::mParent = above ? above : &task->mParams;
}

void cHudWork::setFadePalette(QelObjSeq* seq, uint32_t groupHash, uint32_t fadeInHash, uint32_t fadeOutHash) {
  mFadeSeq = seq;
  mFadeGroup = groupHash;
  mFadeInAnime = fadeInHash;
  mFadeOutAnime = fadeOutHash;
  if (seq) seq->clonePalette();
}

void cHudWork::startFadeIn(int32_t priority) {
  // Raised here rather than in the coroutine, so a caller that asks straight after the start
  // already sees the fade as running.
  mFading = true;
  startCoroutine(&cHudWork::coFadeIn, nullptr, static_cast<uint32_t>(priority));
}

void cHudWork::startFadeOut(int32_t priority) {
  mFading = true;
  startCoroutine(&cHudWork::coFadeOut, nullptr, static_cast<uint32_t>(priority));
}

void cHudWork::changeAction(Coroutine coroutine, uint32_t nameHash) {
  // Both buckets are emptied before the start; stopping kActionPriority afterwards would end the
  // new action too.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = nameHash;
  startCoroutine(coroutine, nullptr, kActionPriority);
}

void cHudWork::stopAction() {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = 0;
}

void cHudWork::playHudSound(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

bool cHudWork::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coInitialize);
  QEL_CO_CALL(coMain);
  QEL_CO_END();
}

bool cHudWork::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cHudWork::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Never finishes by itself, so main stays in this call unless a subclass overrides the body with
  // one that returns.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWork::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeRun, new QelCoArgscoFadeRun(mFadeInAnime));
  QEL_CO_END();
}

bool cHudWork::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeRun, new QelCoArgscoFadeRun(mFadeOutAnime));
  QEL_CO_END();
}

bool cHudWork::coFadeRun(QEL_CO_PARAMS) {
  // The unwind call comes on every end but the element's own deletion, whose
  // destructor lets the player go itself.
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoFadeRun);
  {
    QelObjSeq* seq = mFadeSeq.get();
    // Leaving here still passes through the unwind branch, so a missing sequence cannot leave the
    // busy flag raised.
    if (!seq || seq->endRequested()) QEL_CO_RETURN();
    // The player is a member because it must outlast the yields. Overlapping fades share it: a
    // later one replaces it, and the earlier one then waits on the replacement.
    mFadePlayer = seq->playPaletteAnime(mFadeGroup, A.anime);
  }
  while (mFadePlayer && !mFadePlayer->ended()) QEL_CO_YIELD();
  QEL_CO_END();
}

namespace {

// The visibility the work asks for: a hit work's own flag, else its node's.
bool isSetVisible(QelWorkBase* work) {
  if (cHitWork* hit = cHitWork::dtiCast(work)) return hit->mVisible != 0;
  return work->QelObjParams::mVisible != 0;
}

// Both rectangles are given by centre and full size; `c` is in world coordinates. A work without
// sort data overlaps nothing.
bool isOverWorkRects(QelWorkBase* base, cDispSortManager* sort, const QelVec3& c, float width, float height) {
  cDispSortData* group = sort->findSortData(base);
  if (!group) return false;
  cWork* work = cWork::castFrom(base);
  for (const cObjSeqSortData::SPtr& entry : group->mSeqEntries) {
    const cDispRectData* r = entry->mRect.get();
    if (!r) continue;
    float rx = static_cast<float>(r->mRect[0]), ry = static_cast<float>(r->mRect[1]);
    float rw = static_cast<float>(r->mRect[2]), rh = static_cast<float>(r->mRect[3]);
    if (r->mOwner && work) {
      rx += work->mObjController.mPosition.x;
      ry += work->mObjController.mPosition.y;
      // A work facing left has a negative x scale; the rectangle keeps its size.
      rw *= fabsf(work->mObjController.mScale.x);
      rh *= fabsf(work->mObjController.mScale.y);
    }
    // The sequence through the entry's weak link: the rectangle's own link
    // is not told when the sequence goes.
    if (QelObjSeq* seq = entry->mSeq.get()) {
      rx += seq->mParams.mLocalMatrix[12];
      ry += seq->mParams.mLocalMatrix[13];
    }
    // Centres may lie at most half the summed sizes apart on each axis, touching edges included:
    // widths 32 and 16 overlap up to a distance of 24.
    if (fabsf(c.x - rx) <= (rw + width) / 2.0f && fabsf(c.y - ry) <= (rh + height) / 2.0f) return true;
  }
  return false;
}

}  // namespace

bool isRectOverWorkSprites(float x, float y, float width, float height) {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  cScene* scene = getCurrentScene();
  cDispSortManager* sort = scene ? scene->getDispSortManager() : nullptr;
  if (!game || !sort) return false;
  QelVec3 c;
  getCameraPos(c);
  c.x += x;
  c.y += y;
  for (int32_t index : {cWorkGroup::kPlayers, cWorkGroup::kEnemies}) {
    bool over = false;
    game->getWorkGroup(index)->forEach([&](QelWorkBase* work) {
      // forEach visits the whole group, so the `!over` test both skips needless work and keeps a
      // later miss from overwriting a hit.
      if (!over && isSetVisible(work)) over = isOverWorkRects(work, sort, c, width, height);
    });
    if (over) return true;
  }
  return false;
}
