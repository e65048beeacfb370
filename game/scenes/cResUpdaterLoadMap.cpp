#include "game/scenes/cResUpdaterLoadMap.h"

#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/storage/QelDataFolder.h"

cResUpdaterLoadMap::cResUpdaterLoadMap(const std::string& path, RunMode runAsTask) : mPath(path) {
  mName = path;
  const std::string key = extractPoolKey(path);
  QelRes::SPtr found;
  if (QelSResPool* pool = QelSResPool::getInstance()) found = pool->findShared(key.c_str());
  if (auto* same = dynamic_cast<cResMiniMapData*>(found.get())) {
    QelSharedLockScope lock;
    mResult = same;
    mDone = true;
    return;
  }
  mReadMode = kQelPathShared;
  if (QelSStorageEng* storage = QelSStorageEng::getInstance())
    mReader = storage->requestRead(kQelPathShared, path, kQelReadPlain, "");
  if (runAsTask == kAsTask) {
    if (QelTaskNode* root = rootTask()) root->addChild(this);
    return;
  }
  // The read is waited for here, so the task's first update finishes the
  // load: no spinning, also in frame-exact mode.
  if (mReader) mReader->waitFinished();
  while (!update()) {
  }
}

cResMiniMapData::SPtr cResUpdaterLoadMap::result() const {
  QelSharedLockScope lock;
  return mResult;
}

bool cResUpdaterLoadMap::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coWaitRead);
  if (status() == kStatusLoaded) {
    cResMiniMapData::SPtr res(new cResMiniMapData(extractPoolKey(mPath)));
    // A map the layout refuses stays registered, empty: the stage goes on.
    res->setData(readData());
    res->setReady(true);
    {
      QelSharedLockScope lock;
      mResult = res;
    }
    if (mReader) mReader->releaseData();
  }
  mDone = true;
  QEL_CO_END();
}
