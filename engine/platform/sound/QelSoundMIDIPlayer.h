#pragma once
// Standard MIDI Files rendered with the engine's own voices: a sequencer
// thread walks every playing file's tracks and starts each note as an
// ordinary sound taken from an instrument bank.
//
// Threads: the sequencer owns the active list and all sequencing state; the
// MIDI lock guards only the pending list. Note starts go through
// QelSSoundEng::play (cue lock, then player lock, one at a time); note stops
// and the per-step volume and pitch updates run under the player lock.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/object/QelSingleton.h"
#include "engine/core/task/QelThread.h"
#include "engine/platform/sound/QelSSoundEng.h"

struct QelMidiSoundingNote {
  QelSSoundEng::QelPlayerSPtr player;
  float volume;
  float pitch;  // semitones from the region's root
  uint8_t note;
};

struct QelMidiChannel {
  int32_t instrument = -1;  // index into the bank's instruments, -1 for none
  std::list<QelMidiSoundingNote> notes;
  float vibratoPhase = 0.0f;
  float vibratoOffset = 0.0f;
  int32_t bend = 0;
  uint8_t expression = 127;
  uint8_t vibratoRate = 16;
  uint8_t vibratoDepth = 0;
  uint8_t vibratoScale = 1;
  uint8_t bendRange = 2;
};

// One playing file.
class QelSoundMIDISequence : public QelTSharedInstanceAtomic<QelSoundMIDISequence> {
 public:
  QelSoundMIDISequence(uint32_t loopStart, QelSoundGroupDataSPtr group, const uint8_t* smf, uint32_t smfSize,
                       const uint8_t* bank, uint32_t bankSize, void* context);
  ~QelSoundMIDISequence() override;

  // Advances by `seconds` of real time: sequences the due events, then
  // applies expression, bend and vibrato to the sounding notes.
  void advance(double seconds);
  // Stops every sounding note without fade.
  void stopAllNotes();

  bool playing() const { return mPlaying.load() != 0; }
  void setPlaying(bool p) { mPlaying.store(p ? 1 : 0); }
  void setVolume(float v) { mVolume.store(v); }
  float volume() const { return mVolume.load(); }
  uint64_t position() const { return mPosition; }
  uint32_t tempo() const { return mTempo; }
  uint16_t division() const { return mDivision; }
  size_t trackCount() const { return mTracks.size(); }
  const QelMidiChannel& channel(uint32_t i) const { return mChannels[i]; }
  // Why the file's or the instrument bank's chunks were cut short or
  // refused; empty when they read whole.
  const QelSoundLoadFailure& smfFailure() const { return mSmfFailure; }
  const QelSoundLoadFailure& bankFailure() const { return mBankFailure; }

  QelTSharedPointer<QelSoundMIDISequence> mSelf;
  QelSoundGroupDataSPtr mBankGroup;  // keeps the instrument bank's group alive too

 private:
  struct Track {
    uint32_t lastTick = 0;
    uint32_t savedTick = 0;
    int64_t loopPos = -1;
    uint32_t pos = 0;
    uint32_t end = 0;
    uint8_t running = 0;
    uint8_t savedRunning = 0;
  };
  struct Instrument {
    uint8_t program;
    uint8_t volume;
    uint32_t entry;  // offset of the entry in the bank
  };
  void process(bool& loopRequested, bool& anyData, uint64_t& nextTick);
  void dispatch(Track& t, uint8_t status, uint32_t eventTick, bool& loopRequested);
  void noteOn(uint8_t ch, uint8_t note, uint8_t velocity);
  void noteOff(uint8_t ch, uint8_t note);
  void applyChannels(double seconds);
  bool byteAt(Track& t, uint8_t& b);

  QelSoundGroupDataSPtr mGroup;
  const uint8_t* mSmf;
  uint32_t mSmfSize;
  const uint8_t* mBank;
  uint32_t mBankSize;
  uint32_t mRegionTable = 0;
  QelSoundLoadFailure mSmfFailure;
  QelSoundLoadFailure mBankFailure;
  std::vector<Instrument> mInstruments;
  std::vector<Track> mTracks;
  QelMidiChannel mChannels[16];
  uint64_t mPosition = 0;
  void* mContext;
  std::atomic<float> mVolume{1.0f};
  uint32_t mLoopStart;
  uint32_t mTempo = 750000;
  uint16_t mDivision = 0;
  uint8_t mNoteSeen = 0;
  std::atomic<uint8_t> mPlaying{0};
};

class QelSoundMIDIPlayer : public QelTSingleton<QelSoundMIDIPlayer> {
 public:
  using QelPlayer = QelSoundMIDISequence;
  static constexpr int kThreadPriorityIndex = 10;  // above normal
  static constexpr int kSleepMs = 8;

  explicit QelSoundMIDIPlayer(bool startThread = true);
  ~QelSoundMIDIPlayer() override;

  // A sequence over the file; queued when it has something to play.
  QelTSharedPointer<QelPlayer> createPlayer(uint32_t loopStart, const QelSoundGroupDataSPtr& group,
                                            const uint8_t* smf, uint32_t smfSize, const uint8_t* bank,
                                            uint32_t bankSize, void* context);
  // One sequencer pass over `seconds` of elapsed time (the thread passes
  // its timer's reading; tests step by hand).
  void sequencerStep(double seconds);
  // One pass of the sequencer thread at the clock reading `now`: a step
  // over the time since the previous pass (or since the sequencer was made).
  void sequencerPass(std::chrono::steady_clock::time_point now);
  size_t activeCount() const { return mActive.size(); }
  // The sequencer thread; null when the sequencer is stepped by hand.
  QelThread* thread() const { return mThread.get(); }

 private:
  // The sequencer thread's loop: one pass at the clock's reading, then a
  // short sleep; it never reports completion.
  static bool sequencerLoop(void* user);

  std::mutex mMidiLock;
  std::list<QelTSharedPointer<QelPlayer>> mPending;
  std::list<QelTSharedPointer<QelPlayer>> mActive;
  QelThread::SPtr mThread;
  std::chrono::steady_clock::time_point mTimer;
};
