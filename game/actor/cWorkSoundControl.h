#pragma once
// Keeps one sound effect of a work going (an engine hum, a charging noise):
// it remembers the label and group to play for its owner, starts the label
// again whenever the last instance has run out, and stops it with an
// optional fade. The sound handle is shared with the mixer's thread, so it
// is replaced and released only under the process-wide lock.
#include <cstdint>

#include "engine/core/object/QelObject.h"
#include "game/actor/cWork.h"

class cWorkSoundControl : public QelObject {
  QEL_DECLARE_DTI(cWorkSoundControl)
 public:
  using SPtr = QelTSharedPointer<cWorkSoundControl>;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  cWorkSoundControl() = default;
  // Stops the sound at once and lets go of the owner.
  ~cWorkSoundControl() override;
  cWorkSoundControl(const cWorkSoundControl&) = delete;
  cWorkSoundControl& operator=(const cWorkSoundControl&) = delete;

  // Stops the current sound at once and takes the new owner, label and group.
  void setup(cWork* owner, uint32_t label, uint32_t group);
  // Meant to be called every frame while the sound should be heard: starts
  // the label through the owner (delay 0, priority 128) unless the held
  // sound still plays. Silent once the owner is gone.
  void play();
  // Requests the held sound's stop, fading over `fadeFrames` when above 0,
  // else at once (a stop already under way is left to run), and lets go of
  // it. Nothing without a held sound.
  void stop(float fadeFrames);
  bool isPlaying() const;

  QelTWeakPointer<cWork> mOwner;
  uint32_t mLabel = kNone;
  uint32_t mGroup = kNone;
  cWork::SoundSPtr mSound;

 private:
  void holdSound(const cWork::SoundSPtr& sound);
};
