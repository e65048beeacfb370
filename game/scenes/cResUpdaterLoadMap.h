#pragma once
// Loads one ".mapb" stage map into a cResMiniMapData filed in the resource
// pool under the file name (folders dropped), where the room and mini-map
// managers find it. A name already in the pool is shared and nothing is
// read. As a task it polls the read once per frame; without one the
// constructor waits for the read and finishes the load before it returns.
#include <cstdint>
#include <string>

#include "engine/platform/resource/QelResUpdater.h"
#include "game/scenes/cResMiniMapData.h"

class cResUpdaterLoadMap : public QelResUpdater {
 public:
  using SPtr = QelTSharedPointer<cResUpdaterLoadMap>;
  enum RunMode : bool { kWaited = false, kAsTask = true };

  cResUpdaterLoadMap(const std::string& path, RunMode runAsTask);
  bool main(QEL_CO_PARAMS) override;

  // 0 while loading or after success, 1 when the read failed.
  int32_t statusWord() const { return status(); }
  bool isDone() const { return mDone; }
  cResMiniMapData::SPtr result() const;

  std::string mPath;

 private:
  cResMiniMapData::SPtr mResult;
  bool mDone = false;
};
