#pragma once
// The sound engine: cues started by key into 16 player slots with volumes,
// fades and audible limits, bank groups that limit sounds of a kind, the cue
// map filled from loaded group files and on-demand loading of missing cues.
//
// Locks: the player lock guards slot lists, bank-group members and pending
// loaders; the cue lock guards the cue map. The two are never held together.
// The mixer thread decodes without either, reading only immutable cue data
// and the player's own decoder state.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/object/QelSingleton.h"
#include "engine/platform/sound/QelSoundFormat.h"
#include "engine/platform/sound/QelSoundGroupData.h"

class QelAudioMixer;
class QelSoundReadRequest;
class QelResSoundData;
enum class QelAudioMixerMode : uint8_t;

constexpr uint32_t kQelSoundSlotCount = 16;
constexpr uint32_t kQelNoGroupKey = 0xcde723a5u;  // hash of the empty text

class QelSSoundEng : public QelTSingleton<QelSSoundEng> {
 public:
  class QelImpl;
  class QelPlayer;
  class QelResSound;
  using QelPlayerSPtr = QelTSharedPointer<QelPlayer>;

  struct QelSlotSettings {
    int32_t maxAudible = -1;  // compared unsigned: -1 is no limit
    std::atomic<float> volume{1.0f};  // also read by the sequencer thread
    float fadeTarget = 1.0f;
    float fadeStart = 1.0f;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
  };

  struct QelBankGroup {
    QelSoundBankRecord record{};
    std::multimap<uint8_t, QelPlayerSPtr> members;
  };

  struct QelOptions {
    // Tests and tools mix on demand; the game opens the output device.
    bool pullMode = false;
    // Without it the MIDI sequencer is stepped by hand (QelSoundMIDIPlayer::sequencerStep).
    bool startSequencer = true;
    // Without the thread: each frame step first advances the sequencer by the
    // frame's time, so what a frame hears is the same on every run.
    bool stepSequencerByFrame = false;
  };

  // Where group files come from: starts the read of a full file name. By
  // default the storage engine reads it in path mode 3, plain.
  using QelReadFunc = std::function<QelTSharedPointer<QelSoundReadRequest>(const std::string& fullName)>;
  // Where the bank file comes from: its bytes, already unscrambled, or false.
  // By default "Sounds/TRV2.bisar" is read in path mode 3 and unscrambled.
  using QelBankFunc = std::function<bool(std::vector<uint8_t>& bytes)>;

  // The default constructor (the start-up table's) takes startOptions().
  QelSSoundEng();
  explicit QelSSoundEng(const QelOptions& options);
  static QelOptions& startOptions();
  ~QelSSoundEng() override;

  // Loads the bank, then creates the mixer and its master output.
  void createXAudio2();
  QelAudioMixer* mixer() const;
  void setMasterVolume(float volume);

  // Empty handle for slot 16 or above.
  QelPlayerSPtr play(uint8_t slot, uint8_t priority, uint32_t cueKey, float volume, float frequencyRatio,
                     void* context);
  // Slot in the low byte, priority in the high byte (0x8001: slot 1, priority 128).
  QelPlayerSPtr play(uint16_t slotAndPriority, uint32_t cueKey, float volume, float frequencyRatio,
                     void* context) {
    return play(static_cast<uint8_t>(slotAndPriority), static_cast<uint8_t>(slotAndPriority >> 8), cueKey,
                volume, frequencyRatio, context);
  }

  // Per-frame steps: the first two under the player lock, the last under the cue lock.
  void updatePlayers();
  void pruneGroups();
  void releaseQueuedGroups();
  // The three steps of a frame, each under its lock, the two locks taken
  // one after the other and never together.
  void updateFrame();

  std::recursive_mutex& playerLock() { return mPlayerLock; }
  std::recursive_mutex& cueLock() { return mCueLock; }

  QelSlotSettings& slotSettings(uint32_t slot) { return mSlots[slot]; }

  // Bank file ("Sounds/TRV2.bisar"): read through the bank source at createXAudio2.
  void loadBank();
  // Parses unscrambled bank bytes; false (and no change) for a bad table,
  // whose reason bankFailure() keeps until the next load.
  bool loadBankData(const uint8_t* data, size_t size);
  const QelSoundLoadFailure& bankFailure() const { return mBankFailure; }
  const std::map<uint32_t, QelBankGroup>& bankGroups() const { return mBankGroups; }

  // Group files.
  void registerCues(const QelSoundGroupDataSPtr& group);  // caller holds the cue lock
  void queueGroupRelease(const QelSoundGroupDataSPtr& group);
  bool isCueRegistered(uint32_t cueKey);
  // Loads a group file without a loader task (tools, and callers off the
  // main thread); its cues stay playable while the handle lives. The reads
  // are stepped by stepGroupLoads.
  QelTSharedPointer<QelResSoundData> loadGroup(const std::string& name);
  void setReadFunc(QelReadFunc f) { mReadFunc = std::move(f); }
  void setBankFunc(QelBankFunc f) { mBankFunc = std::move(f); }
  QelTSharedPointer<QelSoundReadRequest> requestRead(const std::string& fullName);

  // Steps the group reads in flight (the stand-in for their loader tasks);
  // runs at the start of releaseQueuedGroups, under the cue lock only.
  void stepGroupLoads();

  // The players linked in a slot, in audible order (tests and tools).
  std::vector<QelPlayerSPtr> slotPlayers(uint32_t slot);
  size_t pendingLoaderCount();

  // Internal steps named for their callers.
  const QelSoundCue* playCue(QelPlayer* player, uint32_t cueKey, float frequencyRatio, void* context,
                             float volume);
  void insertIntoSlot(QelPlayer* player);
  void registerInGroup(QelPlayer* player);
  void unlinkFromSlot(QelPlayer* player);
  void queueGroupLoader(const QelPlayerSPtr& player, uint8_t slot, uint8_t priority, uint32_t cueKey,
                        float volume, float frequencyRatio, void* context);

 private:
  class QelGroupLoader;
  friend class QelPlayer;

  QelOptions mOptions;
  QelSoundLoadFailure mBankFailure;
  std::thread::id mMainThread;
  std::unique_ptr<QelImpl> mImpl;
  std::recursive_mutex mPlayerLock;
  std::recursive_mutex mCueLock;
  std::map<uint32_t, QelBankGroup> mBankGroups;
  std::list<QelTSharedPointer<QelGroupLoader>> mPendingLoaders;
  std::vector<QelPlayerSPtr> mSlotHeads;
  QelSlotSettings mSlots[kQelSoundSlotCount];
  struct CueEntry {
    const QelSoundCue* cue;
    QelSoundGroupDataSPtr group;
  };
  std::map<uint32_t, CueEntry> mCueMap;
  // Resources are released on any thread, under the process-wide reference
  // lock, so that lock also guards these two lists.
  std::vector<QelSoundGroupDataSPtr> mReleaseQueue;
  std::vector<QelTSharedPointer<QelResSoundData>> mLoadsInFlight;
  QelReadFunc mReadFunc;
  QelBankFunc mBankFunc;
};

// A read of one file; implementations advance on their own (a storage
// request) and are polled once per frame.
class QelSoundReadRequest : public QelTSharedInstanceAtomic<QelSoundReadRequest> {
 public:
  virtual ~QelSoundReadRequest() = default;
  virtual bool finished() = 0;
  virtual bool failed() = 0;
  virtual std::vector<uint8_t> takeData() = 0;
  // Why a failed read failed; empty when that is not worth a line (the
  // engine shut down first).
  virtual std::string failureReason() { return "the file could not be read"; }
};

// A read request that is already decided (a synchronous reader, or tests).
class QelSoundReadResult : public QelSoundReadRequest {
 public:
  // Finished after `pollsUntilDone` polls; no bytes means failure.
  QelSoundReadResult(bool ok, std::vector<uint8_t> bytes, uint32_t pollsUntilDone = 0)
      : mOk(ok), mBytes(std::move(bytes)), mPolls(pollsUntilDone) {}
  bool finished() override { return mPolls == 0 || --mPolls == 0; }
  bool failed() override { return !mOk; }
  std::vector<uint8_t> takeData() override { return std::move(mBytes); }
 private:
  bool mOk;
  std::vector<uint8_t> mBytes;
  uint32_t mPolls;
};

// The data part of a loaded group-file resource.
class QelResSoundData : public QelTSharedInstanceAtomic<QelResSoundData> {
 public:
  ~QelResSoundData() override;
  // Requests the read of name + ".bigrp".
  void startLoad(const std::string& name);
  void onLoaded(std::vector<uint8_t> bytes);
  // Advances the read; true once it has finished (loaded or failed).
  bool poll();
  bool ready() const { return mReady.load(); }
  bool failed() const { return mFailed.load(); }
  const std::string& fullName() const { return mFullName; }
  const QelSoundGroupDataSPtr& data() const { return mData; }

 private:
  std::string mFullName;
  QelTSharedPointer<QelSoundReadRequest> mRequest;
  QelSoundGroupDataSPtr mData;
  std::atomic<bool> mReady{false};
  std::atomic<bool> mFailed{false};
};

// The name a missing cue is fetched under: "Sounds/%08x".
std::string qelSoundOnDemandName(uint32_t cueKey);

// Callers hold players by handle: the player's definition comes with the engine.
#include "engine/platform/sound/QelSoundPlayer.h"
