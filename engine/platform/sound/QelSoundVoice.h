#pragma once
// The voice of one player: a mixer source voice fed from the cue's decoder
// in 1/60-second chunks through a ring of four, or a MIDI sequence.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/platform/sound/QelSoundCodec.h"
#include "engine/platform/sound/QelSoundMIDIPlayer.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "port/audio/QelAudioMixer.h"

class QelSSoundEng::QelPlayer::QelImpl : public QelAudioVoiceCallback {
 public:
  static constexpr uint32_t kRingChunks = 4;
  static constexpr float kMaxFrequencyRatio = 32.0f;
  static constexpr float kVolumeScale = 0.8421f;

  QelImpl(QelPlayer* owner, QelAudioMixer* mixer) : mOwner(owner), mMixer(mixer) {}
  ~QelImpl() override;

  // PCM cues: false when the voice cannot be created.
  bool createVoice(float frequencyRatio);
  void applyVolume(float volume);
  void feedChunk();
  void onBufferEnd(void* context) override;
  void onStreamEnd() override;

  QelAudioVoice* voice() const { return mVoice; }
  void setMuted(bool m) { mMuted.store(m); }
  bool muted() const { return mMuted.load(); }
  float volume() const { return mVolume; }

  QelTSharedPointer<QelSoundMIDISequence> mMidiNode;

 private:
  bool ownerPlaying() const;
  QelSoundCodecDecoderBase* setupPart(bool intro);
  // Says on standard error that the part's stream broke off, once.
  void noteDamagedStream(bool intro);

  QelPlayer* mOwner;
  QelAudioMixer* mMixer;
  QelSoundCodecDecoderBase* mDecoder = nullptr;
  QelSoundCodecDecoderRange mRange;
  QelSoundCodecDecoderDCT mDct;
  QelAudioVoice* mVoice = nullptr;
  uint32_t mBlockAlign = 0;
  float mVolume = 1.0f;
  uint32_t mIntroDone = 0;
  uint32_t mLoopDone = 0;
  uint32_t mLoopProgress = 0;  // frames since the loop part last restarted
  std::vector<uint8_t> mRing;
  uint32_t mChunkBytes = 0;
  uint8_t mRingIndex = 0;
  bool mIntroReady = false;
  bool mLoopReady = false;
  bool mStreamEnded = false;
  bool mDamageNoted = false;
  std::atomic<bool> mMuted{false};
};
