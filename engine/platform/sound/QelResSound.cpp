#include "engine/platform/sound/QelResSound.h"

#include "engine/core/task/QelCoroutine.h"

QelResUpdaterLoadSound::QelResUpdaterLoadSound(const std::string& name) {
  if (findOrCreate(name, mRes)) return;
  // The read lives in the resource's group data part, not in this task.
  mRes->mData = new QelResSoundData();
  mRes->mData->startLoad(name);
  if (QelTaskNode* root = rootTask()) root->addChild(this);
}

bool QelResUpdaterLoadSound::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mRes->mData->poll()) QEL_CO_YIELD();
  if (mRes->mData->failed()) mStatus = kStatusUnreadable;
  mRes->setReady(true);
  QEL_CO_RETURN();
  QEL_CO_END();
}
