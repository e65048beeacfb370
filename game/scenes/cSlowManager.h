#pragma once
// Slow motion of a scene: single works slowed through their own time scale,
// and groups of layer tasks slowed by channel; each entry holds its rate for
// a number of frames and then recovers to normal speed.
#include <cstdint>
#include <list>

#include "engine/core/task/QelWorkBase.h"

class cWorkSlowData : public QelObject {
  QEL_DECLARE_DTI(cWorkSlowData)
 public:
  QelTWeakPointer<QelWorkBase> mWork;
  float mRate = 1.0f;
  // Added to the rate per unit of time step once the hold is over.
  float mRecovery = 0.0f;
  // Frames left before recovery starts.
  float mHold = 0.0f;
};

class cSceneTaskTyoeSlowData : public QelObject {
  QEL_DECLARE_DTI(cSceneTaskTyoeSlowData)
 public:
  float mRate = 1.0f;
  float mHold = 0.0f;
};

class cSceneTaskSlowData : public QelObject {
  QEL_DECLARE_DTI(cSceneTaskSlowData)
 public:
  static constexpr int kChannels = 8;
  cSceneTaskTyoeSlowData mChannels[kChannels];
  float mRecovery = 0.001f;
  // The request's number for endTaskSlow; 0 for none.
  uint32_t mTicket = 0;
};

class cSlowManager : public QelObject {
  QEL_DECLARE_DTI(cSlowManager)
 public:
  using SPtr = QelTSharedPointer<cSlowManager>;
  static constexpr int kChannels = cSceneTaskSlowData::kChannels;

  // Replaces the work's entry, or appends one.
  void setWorkSlow(QelWorkBase* work, float holdFrames, float rate, float recovery);
  // Appends a request for the channels of the mask; never merged. The
  // answer names the request for endTaskSlow.
  uint32_t addTaskSlow(float holdFrames, float rate, uint32_t channelMask, float recovery);
  // Ends the hold of a request still running: its recovery starts at once.
  void endTaskSlow(uint32_t ticket);
  void update(float step);

  // The layer task a channel drives, or -1 (channel 3 drives none).
  static int channelLayer(int channel);

  std::list<cWorkSlowData> mWorks;
  std::list<cSceneTaskSlowData> mTasks;
  float mChannelRates[kChannels] = {1, 1, 1, 1, 1, 1, 1, 1};
  uint32_t mNextTicket = 1;
};

// A slow request that belongs to an action: kept in the action's locals, it
// cuts the hold short when the action is ended from outside before its
// normal end (which calls keep()).
struct cSlowTicket {
  cSlowTicket() = default;
  cSlowTicket(const cSlowTicket&) = delete;
  cSlowTicket& operator=(const cSlowTicket&) = delete;
  ~cSlowTicket() {
    if (cSlowManager* m = mManager.get()) m->endTaskSlow(mTicket);
  }
  void hold(cSlowManager* manager, uint32_t ticket) {
    mManager = manager;
    mTicket = ticket;
  }
  void keep() { mManager.reset(); }
  QelTWeakPointer<cSlowManager> mManager;
  uint32_t mTicket = 0;
};
