/*
 * Keeps slowed works and channel requests in two lists and ages both on each update. An entry
 * stays at its rate while its hold lasts, then climbs to 1 and is dropped. Works get their rate
 * written directly; requests are first merged into one rate per channel, which then goes to that
 * channel's layer task in the current scene context.
 */
#include "game/scenes/cSlowManager.h"

#include <algorithm>

#include "engine/graphics/scene/QelSceneContext.h"

QEL_DEFINE_DTI(cWorkSlowData, QelObject)
QEL_DEFINE_DTI(cSceneTaskTyoeSlowData, QelObject)
QEL_DEFINE_DTI(cSceneTaskSlowData, QelObject)
QEL_DEFINE_DTI(cSlowManager, QelObject)

int cSlowManager::channelLayer(int channel) {
  static constexpr int kLayers[kChannels] = {2, 4, 5, -1, 6, 7, 8, 10};
  return channel >= 0 && channel < kChannels ? kLayers[channel] : -1;
}

void cSlowManager::setWorkSlow(QelWorkBase* work, float holdFrames, float rate, float recovery) {
  // A work has at most one entry, so a new call overrides a running slow instead of stacking on
  // it.
  auto it = std::find_if(mWorks.begin(), mWorks.end(), [work](const cWorkSlowData& d) { return d.mWork.get() == work; });
  cWorkSlowData& d = it != mWorks.end() ? *it : mWorks.emplace_back();
  d.mWork = work;
  d.mRate = rate;
  d.mRecovery = recovery;
  d.mHold = holdFrames;
}

uint32_t cSlowManager::addTaskSlow(float holdFrames, float rate, uint32_t channelMask, float recovery) {
  cSceneTaskSlowData& r = mTasks.emplace_back();
  r.mTicket = mNextTicket++;
  // The counter skips 0 when it wraps, as endTaskSlow takes 0 for no request.
  if (mNextTicket == 0) mNextTicket = 1;
  for (int i = 0; i < kChannels; ++i) {
    if ((channelMask >> i) & 1u) {
      r.mChannels[i].mRate = rate;
      r.mChannels[i].mHold = holdFrames;
    }
  }
  // The lower bound keeps a recovery of 0 from leaving the request slow for ever.
  r.mRecovery = std::clamp(recovery, 0.001f, 1.0f);
  return r.mTicket;
}

void cSlowManager::endTaskSlow(uint32_t ticket) {
  if (ticket == 0) return;
  for (cSceneTaskSlowData& r : mTasks)
    if (r.mTicket == ticket)
      for (cSceneTaskTyoeSlowData& c : r.mChannels) c.mHold = 0.0f;
}

void cSlowManager::update(float step) {
  for (auto it = mWorks.begin(); it != mWorks.end();) {
    cWorkSlowData& d = *it;
    bool finished = false;
    // With hold 2, rate 0.5, recovery 0.25 and step 1, two updates write 0.5, the next two 0.75
    // and 1.0; the fifth passes 1 and drops the entry.
    if (d.mHold > 0.0f) {
      d.mHold -= step;
    } else {
      d.mRate += d.mRecovery * step;
      if (d.mRate > 1.0f) {
        d.mRate = 1.0f;
        finished = true;
      }
    }
    QelWorkBase* work = d.mWork.get();
    if (work) work->mLocalTimeScale = d.mRate;
    if (!work || finished) it = mWorks.erase(it);
    else ++it;
  }
  if (mTasks.empty()) return;
  std::fill(std::begin(mChannelRates), std::end(mChannelRates), 1.0f);
  for (auto it = mTasks.begin(); it != mTasks.end();) {
    bool active = false;
    for (int i = 0; i < kChannels; ++i) {
      cSceneTaskTyoeSlowData& c = it->mChannels[i];
      if (c.mRate < 1.0f) {
        active = true;
        if (c.mHold > 0.0f) {
          c.mHold -= step;
        } else {
          c.mRate += it->mRecovery * step;
          if (c.mRate >= 1.0f) c.mRate = 1.0f;
        }
      }
      // Overlapping requests don't multiply: 0.5 and 0.3 on one channel give 0.3.
      mChannelRates[i] = std::min(mChannelRates[i], c.mRate);
    }
    if (active) ++it;
    else it = mTasks.erase(it);
  }
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  if (!context) return;
  for (int i = 0; i < kChannels; ++i) {
    const int layer = channelLayer(i);
    if (QelSceneTaskRoot* task = layer >= 0 ? context->layerTask(layer) : nullptr)
      task->mParams.mLocalTimeScale = mChannelRates[i];
  }
}
