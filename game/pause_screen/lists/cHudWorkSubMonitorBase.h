#pragma once
// The guest's monitors: a picture of what the focused list is about. The
// monitor opens at once on its in-track and wait track; the host asks for
// another item by writing mRequestedItem and then 1 into mChangeRequest,
// which the monitor clears when the change is done. The pilot's monitor
// slides each change out and in; the tank's switches at once.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

struct SubMonitorConfig {
  const char* package;
  uint32_t waitTrack;
  uint32_t inTrack;  // 0 = none
  uint32_t outTrack;
  const uint32_t* itemTracks;  // by item
  int32_t itemCount;
};

class cHudWorkSubMonitorBase : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkSubMonitorBase)
 public:
  cHudWorkSubMonitorBase() : cHudWorkSubMonitorBase(0, 0, 0, 0) {}
  cHudWorkSubMonitorBase(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d, 0) {}
  ~cHudWorkSubMonitorBase() override;

  virtual void setupMonitor(const SubMonitorConfig& config);
  virtual bool coActionWait(QEL_CO_PARAMS);
  virtual bool coActionMain(QEL_CO_PARAMS);
  // Shows the requested item's track at once.
  virtual bool coActionChange(QEL_CO_PARAMS);
  bool coMain(QEL_CO_PARAMS) override;

  SubMonitorConfig mConfig = {};
  QelObjSeq::SPtr mBaseSeq;
  QelObjSeq::SPtr mItemSeq;
  uint8_t mChangeRequest = 0;
  uint8_t mShownItem = 0;
  uint8_t mRequestedItem = 0;

 protected:
  // Starts the track from its start; none for 0.
  QelObjSeq::QelPlayer* playItemTrack(uint32_t track);
  // Puts the monitor under the host and sets it up.
  void attachTo(cHudWork* host, const SubMonitorConfig& config);
};

class cHudWorkSubSkarleMonitor : public cHudWorkSubMonitorBase {
  QEL_DECLARE_DTI(cHudWorkSubSkarleMonitor)
 public:
  static constexpr int32_t kRecords = 18;
  struct Record {
    uint32_t in, main, out;
  };
  static const Record kRecordTable[kRecords];

  cHudWorkSubSkarleMonitor() : cHudWorkSubSkarleMonitor(0, 0, 0, 0) {}
  cHudWorkSubSkarleMonitor(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubMonitorBase(a, b, c, d) {}
  static cHudWorkSubSkarleMonitor* create(cHudWork* host);

  // The old item's out-track, the new one's in-track, then its main track.
  bool coActionChange(QEL_CO_PARAMS) override;
  // Sub-weapon 0 to 8 and extra item 0 to 1 at once.
  void showSubWeaponItem(int32_t item);
  void showMiscItem(int32_t item);

 private:
  static const Record& record(int32_t item);
};

class cHudWorkSubGPibboMonitor : public cHudWorkSubMonitorBase {
  QEL_DECLARE_DTI(cHudWorkSubGPibboMonitor)
 public:
  cHudWorkSubGPibboMonitor() : cHudWorkSubGPibboMonitor(0, 0, 0, 0) {}
  cHudWorkSubGPibboMonitor(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubMonitorBase(a, b, c, d) {}
  static cHudWorkSubGPibboMonitor* create(cHudWork* host);
};
