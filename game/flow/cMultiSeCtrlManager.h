#pragma once
// Plays each requested sound effect at most once per key (label and group
// word) until the scene empties the requests at the end of the frame.
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/object/QelObject.h"
#include "engine/platform/sound/QelSSoundEng.h"

class cMultiSeCtrlManager : public QelObject {
  QEL_DECLARE_DTI(cMultiSeCtrlManager)
 public:
  using SPtr = QelTSharedPointer<cMultiSeCtrlManager>;
  using SoundSPtr = QelSSoundEng::QelPlayerSPtr;

  cMultiSeCtrlManager() = default;
  // Stops at once every stored sound that is not already stopping.
  ~cMultiSeCtrlManager() override;

  // The sound of that key this frame: started on the first request.
  SoundSPtr startSE(uint32_t label, uint32_t group);
  // Forgets this frame's requests; their sounds keep playing.
  void clearRequests() { mRequests.clear(); }
  size_t requestCount() const { return mRequests.size(); }

 private:
  std::map<std::pair<uint32_t, uint32_t>, SoundSPtr> mRequests;
};

// Starts a sound effect with the slot in the group word's low byte and the
// priority in its second byte, at volume 1.0; empty when label and group
// are both all ones, or without a sound engine.
QelSSoundEng::QelPlayerSPtr qelGamePlaySE(uint32_t label, uint32_t group);
