/*
 * Shows event backgrounds as works that run themselves as coroutines. A work first loads its
 * sprite package, then stays in one of two loops, tracks or palette animations, until it is told
 * to end. The table object steers it by writing a value and raising mBusy or mEndRequest; the loop
 * sees these when it next resumes and lowers mBusy once the animation has finished. The table
 * holds weak links, so an ended work reads as null and its entry goes away at the next isBusy,
 * isGone or isEmpty call that meets it.
 */
#include "game/events/EvCmdSeqBg.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqCommand.h"
#include "game/flow/cScene.h"

namespace EvCmdSeq {

QEL_DEFINE_DTI(cHudWorkBg, cHudWork)

namespace {
constexpr int32_t kSceneLayer = 1;

bool trackDone(const QelObjSeq* seq) {
  const QelObjSeq::QelPlayer* player = seq ? seq->player() : nullptr;
  return QelObjSeq::QelPlayer::isTimeUp(player);
}
}  // namespace

cHudWorkBg::cHudWorkBg() : cHudWorkBg("", 0, 0, 0) {}

cHudWorkBg::cHudWorkBg(std::string package, uint32_t track, int32_t layer, uint32_t paletteGroup)
    : mPackage(std::move(package)), mTrack(track), mLayer(layer), mPaletteGroup(paletteGroup), mTrackName("main") {}

cHudWorkBg::~cHudWorkBg() = default;

// Both slots are emptied before the new action starts. coResLoad calls this from the action slot
// itself, so the call has to be the last thing it does.
void cHudWorkBg::startAction(Coroutine action, const char* name) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSidePriority);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kActionPriority);
}

bool cHudWorkBg::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startAction(static_cast<Coroutine>(&cHudWorkBg::coResLoad), "coResLoad");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWorkBg::coResLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    QelSResPool* pool = QelSResPool::getInstance();
    // The pool is asked by bare file name, the loader by the full package name. On a pool hit
    // mLoader stays null, and the failure test below then rests on mRes alone.
    if (pool) mRes = dynamic_cast<QelResObjSeq*>(pool->find(extractFileName(mPackage).c_str()));
    if (!mRes) {
      QelResUpdaterLoadOSB::SPtr loader(new QelResUpdaterLoadOSB(mPackage));
      mLoader = loader.get();
      mRes = loader->resource();
    }
  }
  while (mRes && !mRes->isReady()) QEL_CO_YIELD();
  {
    const bool failed = !mRes || (mLoader && mLoader->status() != QelResUpdater::kStatusLoaded);
    mLoader.reset();
    if (failed) {
      // Waiting on would hold the event for ever: the background ends.
      std::fprintf(stderr, "Event background: \"%s\" could not be loaded; the background ends\n", mPackage.c_str());
      mRes.reset();
      mBusy = false;
      setKill(true);
      QEL_CO_RETURN();
    }
  }
  if (mPaletteGroup != 0) startAction(static_cast<Coroutine>(&cHudWorkBg::coObjSeqPalanim), "coObjSeqPalanim");
  else startAction(static_cast<Coroutine>(&cHudWorkBg::coObjSeqSeqanim), "coObjSeqSeqanim");
  QEL_CO_END();
}

bool cHudWorkBg::coObjSeqSeqanim(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq = createObjSeq(mPackage.c_str(), nullptr, false);
  mSeq->setLayer(mLayer);
  for (;;) {
    if (mEndRequest) {
      setKill(true);
      QEL_CO_RETURN();
    }
    // mBusy starts out true, so the first track counts as a request already made. An end request
    // during a track takes effect when the track is done, because the wait below does not look at
    // it.
    mSeq->playTrack(mTrack, mTrackName.c_str(), true);
    while (!trackDone(mSeq.get())) QEL_CO_YIELD();
    mBusy = false;
    for (;;) {
      if (mEndRequest) {
        setKill(true);
        QEL_CO_RETURN();
      }
      if (mBusy) break;
      QEL_CO_YIELD();
    }
  }
  QEL_CO_END();
}

bool cHudWorkBg::coObjSeqPalanim(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelPaletteAnimePlayer::SPtr player;);
  QEL_CO_BEGIN();
  mSeq = createObjSeq(mPackage.c_str(), nullptr, false);
  mSeq->setLayer(mLayer);
  mSeq->playTrack(mTrack, mTrackName.c_str(), true);
  mPaletteAnime = hashName("In");
  for (;;) {
    if (mEndRequest) break;
    L.player = mSeq->playPaletteAnime(mPaletteGroup, mPaletteAnime);
    while (L.player && !L.player->ended()) QEL_CO_YIELD();
    mBusy = false;
    for (;;) {
      if (mEndRequest || mBusy) break;
      QEL_CO_YIELD();
    }
    if (mEndRequest) break;
  }
  // An end request leaves the loop for the fade-out, and the kill comes only after it; until then
  // isGone stays false.
  L.player = mSeq->playPaletteAnime(mPaletteGroup, hashName("Out"));
  while (L.player && !L.player->ended()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

cBg::SPtr cBg::create(QelObjParams* parent) {
  SPtr bg(new cBg);
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  if (context)
    if (QelSceneTaskRoot* layer = context->layerTask(kSceneLayer)) {
      layer->addChild(bg.get());
      if (!parent) parent = &layer->mParams;
    }
  bg->QelObjParams::mParent = parent;
  return bg;
}

cHudWorkBg* cBg::createBg(int32_t id, const cEvCmdParam* v) {
  const char* package = v[0].text();
  cHudWorkBg::SPtr work(new cHudWorkBg(package ? package : "", v[1].asUInt(), v[2].asInt(), v[3].asUInt()));
  work->attachToLayer(nullptr, kSceneLayer);
  // Without a scene the work is in no tree; nothing would ever run it.
  if (!work->getParent()) return nullptr;
  // The layer keeps the work alive after the local pointer goes; the table only watches it.
  mBgs[id] = work.get();
  return work.get();
}

cHudWorkBg* cBg::find(int32_t id) const {
  auto it = mBgs.find(id);
  return it == mBgs.end() ? nullptr : it->second.get();
}

// The sequence loop reads mTrack again when it sees mBusy. A background with a palette group does
// not, and replays its current palette animation instead.
void cBg::playTrack(int32_t id, uint32_t track) {
  if (cHudWorkBg* bg = find(id)) {
    bg->mTrack = track;
    bg->mBusy = true;
  }
}

// While the package still loads there is no sequence, and the call changes nothing.
void cBg::setLayer(int32_t id, int32_t layer) {
  cHudWorkBg* bg = find(id);
  if (bg && bg->sequence()) bg->sequence()->setLayer(layer);
}

void cBg::playPalette(int32_t id, uint32_t anime) {
  if (cHudWorkBg* bg = find(id)) {
    bg->mPaletteAnime = anime;
    bg->mBusy = true;
  }
}

void cBg::endBg(int32_t id) {
  if (cHudWorkBg* bg = find(id)) bg->mEndRequest = true;
}

void cBg::endAll() {
  for (auto& [id, link] : mBgs)
    if (cHudWorkBg* bg = link.get()) bg->mEndRequest = true;
}

bool cBg::isBusy(int32_t id) {
  auto it = mBgs.find(id);
  if (it == mBgs.end()) return false;
  if (cHudWorkBg* bg = it->second.get()) return bg->mBusy;
  // An ended work counts as not busy, so a script waiting on it goes on.
  mBgs.erase(it);
  return false;
}

bool cBg::isGone(int32_t id) {
  auto it = mBgs.find(id);
  if (it == mBgs.end()) return true;
  if (it->second.get()) return false;
  mBgs.erase(it);
  return true;
}

bool cBg::isEmpty() {
  std::erase_if(mBgs, [](const auto& entry) { return entry.second.get() == nullptr; });
  return mBgs.empty();
}

}  // namespace EvCmdSeq
