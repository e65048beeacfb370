#include "game/flow/cApplication.h"

#include "engine/core/task/QelQueuedWork.h"
#include "engine/platform/app/QelTimer.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/storage/QelTextEncoding.h"
#include "game/flow/cAppData.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cApplication, QelObject)

namespace {
QelTWeakPointer<cApplication> sCurrentApplication;

// The seconds since 1970 of the local clock; in frame-exact runs the chosen
// clock seed instead, so that a replay draws the same numbers.
uint32_t clockSeconds() {
  if (qelFrameExact()) return qelClockSeed();
  QelDateTime now;
  now.setNow();
  return static_cast<uint32_t>(now.mEpochSeconds.toInt64());
}
}  // namespace

cApplication::cApplication() : mAppData(new cAppData) {
  buildDefaultKeyConfig();
  applyGameKeyRepeat();
  seedRandom(clockSeconds());
  // The game manager takes its defaults into the image once both exist.
  setCurrentApplication(this);
  mDataManager = new cDataManager;
  mDataManager->init();
  getGameManager()->initSystemData(this);
}

cApplication::~cApplication() {
  mCurrentScene.reset();
  if (sCurrentApplication.get() == this) sCurrentApplication.reset();
  mDataManager.reset();
  mAppData.reset();
}

cDataManager* cApplication::getDataManager() const { return mDataManager.get(); }

cGameManager* cApplication::getGameManager() const { return mAppData ? mAppData->mGameManager.get() : nullptr; }

void cApplication::setCurrentScene(cScene* scene) { mCurrentScene = scene; }

cScene* cApplication::getCurrentScene() const { return static_cast<cScene*>(mCurrentScene.get()); }

void cApplication::playBGM(int32_t cue, int32_t id) {
  if (cue == mBgmCue && id == mBgmId) return;
  stopBGM(0.0f);
  QelSSoundEng* sound = QelSSoundEng::getInstance();
  if (!sound) return;
  mBgm = sound->play(static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>((id >> 8) & 0xFF),
                     static_cast<uint32_t>(cue), 1.0f, 1.0f, nullptr);
  mBgmCue = cue;
  mBgmId = id;
}

void cApplication::stopBGM(float fade) {
  if (mBgm && mBgm->isPlaying()) mBgm->stopWithFade(fade);
  mBgm.reset();
  mBgmCue = -1;
  mBgmId = -1;
}

bool cApplication::isBGMPlaying() const { return mBgm && mBgm->isPlaying(); }

void cApplication::seedRandom(uint32_t t) {
  mRand.seed(t * 123456789u, t * 23456789u, t * 3456789u, t * 456789u);
}

void setCurrentApplication(cApplication* app) { sCurrentApplication = app; }

cApplication* getCurrentApplication() { return sCurrentApplication.get(); }
