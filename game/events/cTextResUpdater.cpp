/*
 * Loads one text table as a task. The constructor first looks in the pool for a resource that
 * already holds a table and reads nothing when it finds one; otherwise it sets up a new empty
 * table and lets main run, under the root task or in its own loop. main leaves reading,
 * deciphering and inflating to mainTb2, then finishes the resource.
 */
#include "game/events/cTextResUpdater.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "game/events/cTextRes.h"

cTextResUpdater::cTextResUpdater(const std::string& name, LoadMode mode)
    : QelResUpdaterObject(name, nullptr, kQelPathShared, false) {
  const std::string key = extractPoolKey(name);
  QelRes::SPtr found;
  if (QelSResPool* pool = QelSResPool::getInstance()) found = pool->findShared(key.c_str());
  auto* same = dynamic_cast<QelResObject*>(found.get());
  // The payload is checked as well as the key, so a pooled resource of another kind is not taken
  // for a table.
  if (same && cTextRes::castFrom(same->payload())) {
    setResource(same);
    return;
  }
  setResource(new QelResObject(key, new cTextRes));
  if (mode == kBackground) {
    if (QelTaskNode* root = rootTask()) root->addChild(this);
    return;
  }
  // The read is waited for inside mainTb2, so one update runs the whole load.
  mWaited = true;
  while (!update()) {
  }
}

cTextRes* cTextResUpdater::table() const {
  QelResObject::SPtr res = resource();
  return res ? cTextRes::castFrom(res->payload()) : nullptr;
}

bool cTextResUpdater::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(mainTb2);
  if (cTextRes* t = table()) t->setForm(cTextRes::kPacked);
  finishLoad(resource().get());
  QEL_CO_END();
}

bool cTextResUpdater::mainTb2(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelSStorageEng* storage = QelSStorageEng::getInstance())
    mReader = storage->requestRead(kQelPathShared, name(), kQelReadPlain, "");
  if (mWaited && mReader) mReader->waitFinished();
  QEL_CO_CALL(coWaitRead);
  if (status() == kStatusLoaded) {
    QelSharedBuffer::SPtr data = readData();
    QelSharedBuffer::SPtr image;
    std::string reason;
    if (!data) {
      refuseData("no bytes were read");
    } else {
      // The bytes are deciphered in place, which has to come before inflating. The result goes
      // into a second buffer, and that one is handed to the table.
      unscrambleData(kQelKeyTextTable, data->data(), static_cast<uint32_t>(data->size()));
      if (inflateSharedBuffer(image, data->data(), static_cast<size_t>(data->size())) != QelInflateError::kNone)
        refuseData("not a valid compressed block");
      else if (cTextRes* t = table(); t && !t->setImage(image, &reason))
        refuseData("not a text table: " + reason);
    }
  }
  QEL_CO_END();
}
