#pragma once
// Area D's two scripts: named scripts for the area's maps that answer no
// event, keep the base boss demos and skip nothing. The area's demos are
// played by the space map's script and the middle areas' scripts.
#include "game/events/cTaskEvent.h"

class cEvD_Side : public cTaskEvent {
  QEL_DECLARE_DTI(cEvD_Side)
 public:
  cEvD_Side() = default;
  explicit cEvD_Side(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}
  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area D Side"; }
  uint32_t getEventNameHash() override;
};

class cEvD_Top : public cTaskEvent {
  QEL_DECLARE_DTI(cEvD_Top)
 public:
  cEvD_Top() = default;
  explicit cEvD_Top(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}
  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area D Top"; }
  uint32_t getEventNameHash() override;
};
