#include "game/flow/cScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/objseq/QelResObjSeq.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/graphics/wnd/QelWnd.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/app/QelProgramEnd.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/sound/QelResSound.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cEventHitMgr.h"
#include "game/events/cTextResUpdater.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cMultiSeCtrlManager.h"
#include "game/flow/cSceneHitPass.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/scenes/cScenePauseManager.h"
#include "game/scenes/cSlowManager.h"

QEL_DEFINE_SCENE_DTI(cScene, QelTaskNode)
QEL_DEFINE_DTI(cScene::cScrollControlMember, QelObject)
QEL_DEFINE_DTI(cSceneShareParams, QelObject)

namespace {
// The sound ids whose ends scenes wait for (long jingles).
constexpr uint32_t kTrackedSounds[] = {0x4BA8BD57u, 0x0916D21Eu, 0x23288313u, 0x37E0FFE5u,
                                       0x629E2A33u, 0x82F78EBEu, 0xC02A5B69u};

cApplication* applicationFor(const cSceneManager* owner) { return owner ? owner->application() : nullptr; }
}  // namespace

cScene::cScene(cSceneManager* owner, QelWnd* window, cSceneParams*, cScene*)
    : mDebugPrint(this), mOwner(owner), mWindow(window), mContext(applicationFor(owner)) {
  mScrollControl = new cScrollControlMember;
  mEventHitMgr = new cEventHitMgr(this);
  mSceneGraph = new QelSceneGraph;
  setUpRenderTarget();
  createSceneTasks();
}

cScene::~cScene() {
  // The scene's references to its files go first.
  mLoadedOSB.clear();
  mLoadedTB2.clear();
  mLoadedSoundGroups.clear();
  // The services must not keep pointing into this scene's context.
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance())
    if (scenes->current() == &mContext) scenes->setCurrent(nullptr);
  if (QelSSetEng* sets = QelSSetEng::getInstance())
    if (sets->currentSetState() == &mContext.mSetState) sets->setCurrentSetState(nullptr);
  cSceneHitPass::release(mContext);
  if (QelSScrollEng* scrolls = QelSScrollEng::getInstance())
    if (scrolls->context() == &mContext.mScroll) scrolls->setContext(nullptr);
  mAreaMovePause.state()->mActive = false;
  mTrackedSounds.clear();
  mShareParams.clear();
  mPause.reset();
  mMultiSe.reset();
  mScrollControl.reset();
  mSlow.reset();
  mDispSort.reset();
  mSceneGraph.reset();
  mPassList.reset();
  mRenderTarget.reset();
}

void cScene::setUpRenderTarget() {
  QelSResPool* pool = QelSResPool::getInstance();
  auto* shaders = pool ? dynamic_cast<QelResObjSeq*>(pool->find("Shader.osb")) : nullptr;
  if (!shaders || !shaders->renderingPass()) return;
  // The pass list hangs into the window's graph: there it renders this
  // scene's graph into the target and shows the target under the manager's
  // draw root, which the view-scale step fits to the window.
  QelObjParams* drawRoot = mOwner ? mOwner->drawRoot() : nullptr;
  QelSceneGraph* windowGraph = mWindow ? mWindow->sceneGraph() : nullptr;
  mPassList = shaders->renderingPass()->createPassList(drawRoot, windowGraph, mSceneGraph.get());
  if (!mPassList) return;
  const uint32_t diffuse = hashName("Diffuse");
  QelSGraEng::QelResRTarget* target = nullptr;
  for (const auto& pass : mPassList->mContexts) {
    if (pass->mRenderTarget && pass->mRenderTarget->nameHash() == diffuse) {
      mRenderTarget = pass;
      target = pass->mRenderTarget.get();
      break;
    }
  }
  // A target without a texture has no size to scale by: it counts as none.
  QelSGraEng::QelResTexture* texture = target ? target->colourTexture() : nullptr;
  if (!texture || texture->mWidth == 0 || texture->mHeight == 0) {
    mRenderTarget.reset();
    return;
  }
  const float w = static_cast<float>(texture->mWidth);
  const float h = static_cast<float>(texture->mHeight);
  const float s = std::min(w / kViewWidth, h / kViewHeight);
  mSceneScale[0] = s;
  mSceneScale[1] = s;
  mSceneScale[2] = 1.0f;
  mParams.mLocalMatrix.setScaling(QelVec3(s, s, 1.0f));
  // An orthographic projection of the target's size over depths -1000 to
  // 1000, moved by half a pixel so that texel centres meet pixel centres.
  constexpr float kNear = -1000.0f, kFar = 1000.0f;
  const float ortho[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 1.0f / (kFar - kNear), 0,
                           0, 0, -kNear / (kFar - kNear), 1};
  QelMatrix projection;
  projection.assign(ortho);
  projection.translate(QelVec3(-0.5f / w, 0.5f / h, 0.0f));
  mRenderTarget->mCameraMatrix = projection;
  mRenderTarget->mMatricesDirty = 1;
}

void cScene::createSceneTasks() {
  mContext.resetViewSettings();
  if (mTaskRoot) mTaskRoot->detach();
  mTaskRoot = new QelTask;
  addChild(mTaskRoot.get());
  mCamera = new cTaskCamera(getApplication());
  mContext.initialize(static_cast<float>(getViewWidth()), kViewHeight, mTaskRoot.get(), mSceneGraph.get(),
                      &mCamera->mParams);
  mContext.layerTask(0)->addChild(new cScenePreUpdate(this));
  mContext.layerTask(31)->addChild(new cScenePostUpdate(this));
  mCamera->mParams.mParent = &mParams;
  // Hit rectangles are measured in the layers' own space, where works and
  // effects are placed, not through the camera's view.
  mContext.mHit.mRefNode = &mCamera->mParams;
  mContext.layerTask(cTaskCamera::kLayer)->addChild(mCamera.get());
}

void cScene::makeCurrent() {
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance()) scenes->setCurrent(&mContext);
  if (QelSSetEng* sets = QelSSetEng::getInstance()) sets->setCurrentSetState(&mContext.mSetState);
  cSceneHitPass::makeCurrent(mContext);
  if (QelSScrollEng* scrolls = QelSScrollEng::getInstance()) scrolls->setContext(&mContext.mScroll);
  if (cApplication* app = getApplication()) app->setCurrentScene(this);
  pruneTrackedSounds();
}

void cScene::setPlayerKeyLock(bool lock) {
  auto setMode = [](int32_t mode) {
    if (cWorkGroup* players = getWorkGroup(cWorkGroup::kPlayers))
      players->forEach([mode](QelWorkBase* w) {
        if (cWork* work = cWork::castFrom(w)) work->mKeyMode = mode;
      });
  };
  if (lock) {
    if (mPlayerKeyLock == 0) setMode(cWork::kKeyLocked);
    ++mPlayerKeyLock;
    return;
  }
  // An unlock without a lock changes nothing: the count never goes below 0.
  if (mPlayerKeyLock == 0) return;
  if (--mPlayerKeyLock == 0) setMode(cWork::kKeyFree);
}

namespace {
// The application of a scene whose input is free, else null.
const cApplication* keyApplication(const cScene& scene) {
  return scene.context().mInputLock ? nullptr : scene.getApplication();
}
}  // namespace

bool cScene::isKeyOn(int32_t key) const {
  const cApplication* app = keyApplication(*this);
  return app != nullptr && app->isKeyOn(key);
}

bool cScene::isKeyTrigger(int32_t key) const {
  const cApplication* app = keyApplication(*this);
  return app != nullptr && app->isKeyTrigger(key);
}

bool cScene::isKeyRepeat(int32_t key) const {
  const cApplication* app = keyApplication(*this);
  return app != nullptr && app->isKeyRepeat(key);
}

bool cScene::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  makeCurrent();
  QEL_CO_CALL(sceneInit);
  startCoroutine(&cScene::updateSyncTimer, nullptr, 0);
  startCoroutine(&cScene::coUpdateCissoringRect, nullptr, 0);
  startCoroutine(&cScene::sceneMain, nullptr, kSceneMainPriority);
  for (;;) {
    makeCurrent();
    if (getPauseManager()->update()) cSceneHitPass::clearGroups();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cScene::sceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cScene::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cScene::isInView(float x, float y, int32_t w, int32_t h) {
  QelVec3 c;
  if (mCamera) c = mCamera->mPosition;
  const float hw = static_cast<float>(w >> 1);
  const float hh = static_cast<float>(h >> 1);
  if (c.x - 208.0f > x + hw || x - hw > c.x + 208.0f) return false;
  if (c.y - 120.0f > y + hh || y - hh > c.y + 120.0f) return false;
  return true;
}

cScenePauseManager* cScene::getPauseManager() {
  if (!mPause) mPause = new cScenePauseManager;
  return mPause.get();
}

cSlowManager* cScene::getSlowManager() {
  if (!mSlow) mSlow = new cSlowManager;
  return mSlow.get();
}

cDispSortManager* cScene::getDispSortManager() {
  if (!mDispSort) mDispSort = new cDispSortManager;
  return mDispSort.get();
}

cMultiSeCtrlManager* cScene::getMultiSeCtrlManager() {
  if (!mMultiSe) mMultiSe = new cMultiSeCtrlManager;
  return mMultiSe.get();
}

float cScene::getTimeStep() { return mParams.getWorldTimeScale() * qelFrameStep(); }

cScene::SoundSPtr cScene::playSE(uint32_t id, uint32_t word) {
  if (id == 0xFFFFFFFFu && word == 0xFFFFFFFFu) return nullptr;
  SoundSPtr sound = qelGamePlaySE(id, word);
  trackSound(id, word, sound);
  return sound;
}

cScene::SoundSPtr cScene::playMultiSE(uint32_t id, uint32_t word) {
  SoundSPtr sound = getMultiSeCtrlManager()->startSE(id, word);
  trackSound(id, word, sound);
  return sound;
}

void cScene::trackSound(uint32_t id, uint32_t word, const SoundSPtr& sound) {
  if (word != kTrackedSoundGroup || !sound) return;
  if (std::find(std::begin(kTrackedSounds), std::end(kTrackedSounds), id) == std::end(kTrackedSounds)) return;
  mTrackedSounds.emplace_back(sound.get());
}

void cScene::pruneTrackedSounds() {
  mTrackedSounds.remove_if([](const QelTWeakPointer<QelSSoundEng::QelPlayer>& w) {
    QelTSharedPointer<QelSSoundEng::QelPlayer> sound = w.lock();
    return !sound || !sound->isPlaying();
  });
}

namespace {
// Walks the hit-work group; the walk survives a hook removing any work.
template <class F>
void forEachHitWork(F&& f) {
  cWorkGroup* group = getWorkGroup(cWorkGroup::kHitWorks);
  if (!group) return;
  group->forEach([&](QelWorkBase* work) {
    if (cHitWork* hit = cHitWork::dtiCast(work)) f(*hit);
  });
}
}  // namespace

void cScene::preHitUpdateWorks() {
  forEachHitWork([](cHitWork& w) { w.preHitUpdate(); });
}
void cScene::postHitUpdateWorks() {
  forEachHitWork([](cHitWork& w) { w.postHitUpdate(); });
}
void cScene::submitWorkHitEntries() {
  forEachHitWork([](cHitWork& w) { w.submitHitEntries(); });
}
void cScene::clearWorkHitEntries() {
  forEachHitWork([](cHitWork& w) { w.clearHitEntries(); });
}

void cScene::updateScrollControl(float t) {
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  QelScroll* stage = scrolls ? scrolls->stageScroll() : nullptr;
  if (!stage) return;
  cScrollControlMember& m = *mScrollControl;
  if (m.mState == cScrollControlMember::kActive) {
    const float d = t * 0.05f;
    float level;
    if (m.mHoldTime > 0.0f) {
      m.mHoldTime -= t;
      level = std::max(m.mFloorLevel, m.mColor[0] - d);
    } else {
      level = m.mColor[0] + d;
      if (level >= 1.0f) {
        m.mState = cScrollControlMember::kIdle;
        m.mHoldTime = 0.0f;
        m.mFloorLevel = 0.0f;
        level = 1.0f;
      }
    }
    m.mColor[0] = m.mColor[1] = m.mColor[2] = level;
  }
  std::copy(m.mColor, m.mColor + 4, stage->mParams.mLocalColor);
}

void cScene::syncAreaMovePause() {
  cApplication* app = getApplication();
  cScene* current = app ? app->getCurrentScene() : nullptr;
  if (!current || !current->mCamera) return;
  const bool roomMove = current->mCamera->mRoomMove;
  if (roomMove != mLastRoomMove) {
    if (roomMove) mAreaMovePause.start();
    else mAreaMovePause.state()->mActive = false;
  }
  mLastRoomMove = roomMove;
}

bool cScenePreUpdate::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mScene->preHitUpdateWorks();
    cSceneHitPass::clearGroups();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cScenePostUpdate::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cScene& s = *mScene;
      const float t = s.getTimeStep();
      s.updateScrollControl(t);
      cScenePauseManager* pause = s.getPauseManager();
      if (pause->stackSize() == 0) s.getSlowManager()->update(t);
      s.getDispSortManager()->update();
      s.getMultiSeCtrlManager()->clearRequests();
      s.syncAreaMovePause();
      if (!pause->isHitStop()) {
        s.postHitUpdateWorks();
        if (!s.context().mInputLock && !(s.getCamera() && s.getCamera()->mRoomMove)) {
          s.submitWorkHitEntries();
          cSceneHitPass::run();
          s.clearWorkHitEntries();
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Music.

void cScene::playBGM(float delay, int32_t cue, int32_t id) {
  if (delay > 0.0f) {
    startCoroutine(&cScene::playBGMProc, new BGMArgs({cue, id}, delay, 0.0f), 0);
    return;
  }
  cApplication* app = getApplication();
  if (!app) return;
  cGameManager* game = app->getGameManager();
  cPlayerInformationBase* info = playerInformation();
  if (!info || info->allowBGMPlay(game, cue, id)) app->playBGM(cue, id);
}

void cScene::stopBGM(float fade) {
  cApplication* app = getApplication();
  if (!app) return;
  cPlayerInformationBase* info = playerInformation();
  if (!info || info->allowBGMStop(app->getGameManager())) app->stopBGM(fade);
}

cPlayerInformationBase* cScene::playerInformation() const {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  return game ? game->getGuestInfo() : nullptr;
}

void cScene::stopBGMDelayed(float delay, float fade) {
  startCoroutine(&cScene::coSceneStopBGM, new BGMArgs(getBGM(), delay, fade), 370, true);
}

bool cScene::isBGMPlaying() const {
  cApplication* app = getApplication();
  return app && app->isBGMPlaying();
}

cScene::BGMPair cScene::getBGM() const {
  cApplication* app = getApplication();
  if (!app) return BGMPair(-1, -1);
  if (cPlayerInformationBase* info = playerInformation()) {
    const cPlayerInformationBase::BgmPair over = info->getBGMOverride(app->getGameManager());
    if (over.id != -1 || over.subId != -1) return BGMPair(over.id, over.subId);
  }
  return BGMPair(app->mBgmCue, app->mBgmId);
}

bool cScene::playBGMProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(BGMArgs);
  QEL_CO_CALL_ARGS(waitProc, new WaitArgs(A.delay));
  playBGM(0.0f, A.bgm.first, A.bgm.second);
  QEL_CO_END();
}

bool cScene::coSceneStopBGM(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float counter = 0;);
  QEL_CO_BEGIN_ARGS(BGMArgs);
  L.counter = A.delay;
  while (L.counter > 0.0f) {
    L.counter -= getTimeStep();
    QEL_CO_YIELD();
  }
  // A BGM started meanwhile is not the one this request meant to stop.
  if (getBGM() == A.bgm) stopBGM(A.fade);
  QEL_CO_END();
}

// Loading.

namespace {
// Every file of the list in load order: "a|b" is a, then b.
std::vector<std::string> listFiles(const std::vector<std::string>& entries) {
  std::vector<std::string> files;
  for (const std::string& entry : entries) {
    size_t from = 0;
    for (;;) {
      const size_t bar = entry.find('|', from);
      files.push_back(entry.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
  }
  return files;
}

// A loader is done when its resource is in memory or it gave up on the file.
bool loaderDone(const QelResUpdater& loader, const QelRes* res) {
  return loader.status() == QelResUpdater::kStatusUnreadable || (res && res->isReady());
}

void logLeftOut(const std::string& name) {
  std::fprintf(stderr, "Scene: \"%s\" could not be loaded; the scene goes on without it\n", name.c_str());
}
}  // namespace

bool cScene::loadOSBList(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(std::vector<std::string> files; size_t file = 0; QelResUpdaterLoadOSB::SPtr loader;);
  QEL_CO_BEGIN_ARGS(NameListArgs);
  L.files = listFiles(A.names);
  for (L.file = 0; L.file < L.files.size(); ++L.file) {
    L.loader = new QelResUpdaterLoadOSB(L.files[L.file]);
    while (!loaderDone(*L.loader, L.loader->resource().get())) QEL_CO_YIELD();
    if (L.loader->status() == QelResUpdater::kStatusUnreadable && A.need == Need::kRequired) {
      qelEndOnMissingData(L.files[L.file], kQelPathPlatform, L.loader->failureReason());
      // Nothing may be built on the missing package while the program ends.
      for (;;) QEL_CO_YIELD();
    }
    if (L.loader->status() == QelResUpdater::kStatusUnreadable) logLeftOut(L.files[L.file]);
    else mLoadedOSB.push_back(L.loader->resource());
    L.loader.reset();
  }
  QEL_CO_END();
}

bool cScene::loadTB2List(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(std::vector<std::string> files; size_t file = 0; cTextResUpdater::SPtr loader;);
  QEL_CO_BEGIN_ARGS(NameListArgs);
  L.files = listFiles(A.names);
  for (L.file = 0; L.file < L.files.size(); ++L.file) {
    L.loader = new cTextResUpdater(L.files[L.file], cTextResUpdater::kBackground);
    while (!L.loader->resource()->isReady()) QEL_CO_YIELD();
    mLoadedTB2.push_back(L.loader->resource());
    L.loader.reset();
  }
  QEL_CO_END();
}

std::string cScene::makeSoundGroupPath(const std::string& name) {
  static const std::string kAddon = "Addon:";
  if (name.rfind(kAddon, 0) != 0) return "Sounds/" + name;
  const size_t a = kAddon.size() - 1;
  const size_t b = name.find(':', a + 1);
  if (b == std::string::npos) return kAddon + name.substr(a + 1) + ":Sounds/";
  const size_t c = name.find(':', b + 1);
  const std::string file = name.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
  return kAddon + name.substr(a + 1, b - a - 1) + ":Sounds/" + file;
}

bool cScene::loadBIGRPOne(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelResUpdaterLoadSound::SPtr loader;);
  QEL_CO_BEGIN_ARGS(NameArgs);
  L.loader = new QelResUpdaterLoadSound(makeSoundGroupPath(A.name));
  while (!loaderDone(*L.loader, L.loader->resource().get())) QEL_CO_YIELD();
  if (L.loader->status() == QelResUpdater::kStatusUnreadable) logLeftOut(A.name);
  else mLoadedSoundGroups.push_back(L.loader.get());
  QEL_CO_END();
}

bool cScene::loadBIGRPList(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(size_t entry = 0; QelResUpdaterLoadSound::SPtr loader;);
  QEL_CO_BEGIN_ARGS(NameListArgs);
  for (L.entry = 0; L.entry < A.names.size(); ++L.entry) {
    L.loader = new QelResUpdaterLoadSound(makeSoundGroupPath(A.names[L.entry]));
    mLoadedSoundGroups.push_back(L.loader.get());
    while (!loaderDone(*L.loader, L.loader->resource().get())) QEL_CO_YIELD();
    if (L.loader->status() == QelResUpdater::kStatusUnreadable) {
      logLeftOut(A.names[L.entry]);
      mLoadedSoundGroups.pop_back();
    }
    L.loader.reset();
  }
  QEL_CO_END();
}

// Objects of the scene.

cSceneShareParams* cScene::getShareParams(const QelDTI* creator, int32_t key) {
  cSceneShareParams::SPtr& slot = mShareParams[key];
  if (!slot && creator) slot = cSceneShareParams::castFrom(creator->create());
  return slot.get();
}

QelObjSeq* cScene::createObjSeq(const char* name) {
  QelObjSeq::SPtr seq(new QelObjSeq);
  seq->mParams.mParent = &mParams;
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance()) {
    if (QelSceneContext* context = scenes->current()) {
      seq->setSceneGraph(context->mSceneGraph);
      seq->setLightGraph(context->mLightGraph);
      seq->setWorldRoot(context->mViewParams);
    }
  }
  seq->bindObject(name ? hashName(name) : 0);
  seq->setMagFilter(0);
  seq->setMinFilter(0);
  addChild(seq.get());
  getDispSortManager()->registObjSeq(this, seq.get(), 0.0f);
  return seq.get();
}

cTextSprite* cScene::createTextSprite(const char* tableName) {
  cTextSprite::SPtr sprite(new cTextSprite);
  sprite->QelObjParams::mParent = &mParams;
  sprite->setTextTable(textTableHash(tableName));
  addChild(sprite.get());
  getDispSortManager()->registTextSprite(this, sprite.get());
  return sprite.get();
}

// Timing and view.

bool cScene::waitProc(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float counter = 0;);
  QEL_CO_BEGIN_ARGS(WaitArgs);
  while (A.frames > L.counter) {
    L.counter += getTimeStep();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cScene::updateSyncTimer(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    for (auto& [key, timer] : mSyncTimers)
      if (!timer.stopped && (timer.groupMask & mSyncTimerMask) == 0) timer.time += getTimeStep();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cScene::coUpdateCissoringRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateViewScale();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cScene::updateViewScale() {
  if (!mRenderTarget || !mRenderTarget->mRenderTarget || !mWindow || !mOwner || !mOwner->drawRoot()) return;
  const float s = std::min(mWindow->mWidth / (mSceneScale[0] * kViewWidth),
                           mWindow->mHeight / (mSceneScale[1] * kViewHeight));
  mOwner->drawRoot()->mLocalMatrix.setScaling(QelVec3(s, s, 1.0f));
  // The logical screen at the target's own scale, centred on the target.
  const QelSGraEng::QelResTexture* texture = mRenderTarget->mRenderTarget->colourTexture();
  if (!texture) return;
  const float t = std::min(static_cast<float>(texture->mWidth) / kViewWidth,
                           static_cast<float>(texture->mHeight) / kViewHeight);
  const float w = kViewWidth * t, h = kViewHeight * t;
  const float rect[4] = {-w / 2, -h / 2, w, h};
  std::copy(rect, rect + 4, mRenderTarget->mScissor);
}

bool cScene::isPlacementInRoom(uint32_t condition, const QelSetEntry& entry) const {
  if (condition != 2 && condition != 3) return true;
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return false;
  QelVec3 here;
  game->getRoomPos(here);
  const uint8_t a = game->getRoomId(QelVec3(entry.x, entry.y, 0.0f));
  const uint8_t b = game->getRoomId(here);
  if (a == kNoRoom || b == kNoRoom) return false;
  return condition == 2 ? a != b : a == b;
}
