#pragma once
// One started sound: a member of a slot list and maybe of a bank group, with
// its fades, pan and the voice that decodes its cue.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/platform/sound/QelSSoundEng.h"

class QelSoundMIDISequence;

class QelSSoundEng::QelPlayer : public QelTSharedInstanceAtomic<QelSSoundEng::QelPlayer> {
 public:
  // The player's voice: decodes the cue and feeds the mixer.
  class QelImpl;
  enum Flags : uint32_t {
    kPlaying = 1u << 0,
    kStopAtFadeEnd = 1u << 1,
    kPauseAtFadeEnd = 1u << 2,
    kFadingIn = 1u << 3,
    kFadingOut = 1u << 4,
  };

  QelPlayer(uint8_t priority, uint8_t slot);
  ~QelPlayer() override;

  bool isPlaying() const;
  // Unless a stop is already pending: fade out over `frames` (at once for 0 or less).
  void stopWithFade(float frames);
  // Stops the voice and the MIDI sequence; callers clear the playing flag.
  void stop();
  // Starts a fade-in over `frames` after `delay` frames.
  void fadeIn(float frames, float delay = 0.0f);

  uint32_t flags() const { return mFlags.load(); }
  void setFlags(uint32_t bits) { mFlags.fetch_or(bits); }
  void clearFlags(uint32_t bits) { mFlags.fetch_and(~bits); }
  float fadeFactor() const { return mFadeFactor; }
  uint8_t priority() const { return mPriority; }
  uint8_t slot() const { return mSlot; }
  uint32_t cueKey() const { return mCueKey; }
  const QelSoundCue* cue() const { return mCue; }
  QelImpl* impl() const { return mImpl.get(); }
  bool muted() const;

  // Output levels in 1/256.
  int32_t mPanLeft = 256;
  int32_t mPanRight = 256;

 private:
  friend class QelSSoundEng;
  void fadeOutStep(float step);
  void fadeInStep(float step);

  std::unique_ptr<QelImpl> mImpl;
  QelSoundGroupDataSPtr mGroup;
  QelPlayerSPtr mSelf;
  QelPlayer* mPrev = this;
  QelPlayer* mNext = this;
  const QelSoundCue* mCue = nullptr;
  uint32_t mCueKey = 0;
  float mMidiVolume = 0.0f;
  float mFadeFactor = 1.0f;
  float mFadeInElapsed = 0, mFadeInDuration = 0, mFadeInDelay = 0;
  float mFadeOutElapsed = 0, mFadeOutDuration = 0, mFadeOutDelay = 0;
  uint8_t mPriority;
  uint8_t mSlot;
  std::atomic<uint32_t> mFlags{kPlaying};
};
