/*
 * Starts sound cues as players in priority-ordered slots and moves them forward once per frame.
 * play() looks a cue up through playCue(); a null result goes to queueGroupLoader(), which loads a
 * group file and has updatePlayers() try the cue again. Loaded groups enter mCueMap through
 * registerCues() and leave it through a queue that releaseQueuedGroups() empties. mPlayerLock
 * covers slots, bank groups and pending loaders, mCueLock is taken around cue registration and
 * removal, and the load and release lists use QelSharedLockScope.
 */
#include "engine/platform/sound/QelSSoundEng.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/task/QelFrameState.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelFile.h"
#include "engine/platform/storage/QelLoadLog.h"
#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "engine/platform/sound/QelResSound.h"
#include "engine/platform/sound/QelSoundEngImpl.h"
#include "engine/platform/sound/QelSoundMIDIPlayer.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"
#include "port/audio/QelAudioMixer.h"

// The cue key itself names the file, as eight hex digits: 0xabcd gives "Sounds/0000abcd", to which
// startLoad() adds ".bigrp".
std::string qelSoundOnDemandName(uint32_t cueKey) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Sounds/%08x", cueKey);
  return buf;
}

// A group-file read through the storage engine: path mode 3, plain.
class QelSoundStorageRead : public QelSoundReadRequest {
 public:
  explicit QelSoundStorageRead(QelSStorageEng::QelReader::SPtr reader) : mReader(std::move(reader)) {}
  bool finished() override { return mReader->isFinished(); }
  // A finished read that left no buffer counts as failed too.
  bool failed() override { return mReader->isFailed() || !mReader->data(); }
  // An aborted read gives an empty text, which poll() takes as nothing to log.
  std::string failureReason() override {
    return mReader->error() == QelStorageError::kAborted ? std::string() : qelReadFailureText(*mReader);
  }
  // Copies the bytes out, then drops the reader's buffer, so only the first call is meant to
  // deliver data.
  std::vector<uint8_t> takeData() override {
    std::vector<uint8_t> bytes;
    if (const QelSharedBuffer::SPtr& d = mReader->data()) bytes.assign(d->data(), d->data() + d->size());
    mReader->releaseData();
    return bytes;
  }

 private:
  QelSStorageEng::QelReader::SPtr mReader;
};

// ---------------------------------------------------------------- group loader

// One on-demand load: the waiting player and the arguments to start it with.
class QelSSoundEng::QelGroupLoader : public QelTSharedInstanceAtomic<QelGroupLoader> {
 public:
  QelTSharedPointer<QelResUpdaterLoadSound> task;  // keeps the group resource alive
  QelTSharedPointer<QelResSoundData> load;
  QelPlayerSPtr player;
  uint8_t slot = 0, priority = 0;
  uint32_t cueKey = 0;
  float volume = 1.0f, ratio = 1.0f;
  void* context = nullptr;
  bool started = false;

  // True when finished; runs under the player lock.
  bool step(QelSSoundEng& eng) {
    if (!load) {
      player->clearFlags(QelPlayer::kPlaying);
      return true;
    }
    // The loader stays in the list until its player stops. Its hold on the load keeps the group
    // from being queued for release, and so its cues in the map, while the sound plays.
    if (started) return !player->isPlaying();
    if (!load->ready()) return false;
    if (load->failed()) {
      endPlayer(eng);
      return true;
    }
    // The second attempt at the cue play() could not start. The player already sits in its slot
    // from queueGroupLoader(), so only the group registration is left to do.
    const QelSoundCue* cue = eng.playCue(player.get(), cueKey, ratio, context, volume);
    if ((player->flags() & QelPlayer::kPlaying) && cue != nullptr) {
      eng.registerInGroup(player.get());
      started = true;
      return false;
    }
    endPlayer(eng);
    return true;
  }

  // The loader's own reference keeps the player alive here, although unlinking drops the one the
  // slot held.
  void endPlayer(QelSSoundEng& eng) {
    player->clearFlags(QelPlayer::kPlaying);
    eng.unlinkFromSlot(player.get());
  }
};

// ---------------------------------------------------------------- resource data

QelResSoundData::~QelResSoundData() {
  if (mData) {
    if (QelSSoundEng* eng = QelSSoundEng::getInstance()) eng->queueGroupRelease(mData);
  }
}

void QelResSoundData::startLoad(const std::string& name) {
  mFullName = name + ".bigrp";
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  if (eng) mRequest = eng->requestRead(mFullName);
  // With no request the load ends at once as failed. poll() then returns on mReady before it would
  // use the null mRequest.
  if (!mRequest) {
    mFailed = true;
    mReady = true;
  }
}

void QelResSoundData::onLoaded(std::vector<uint8_t> bytes) {
  mData = new QelSoundGroupData(std::move(bytes));
  if (QelSSoundEng* eng = QelSSoundEng::getInstance()) {
    // updateFrame() already holds this lock when it reaches here through releaseQueuedGroups(),
    // stepGroupLoads() and poll(), so the mutex has to be recursive.
    std::lock_guard<std::recursive_mutex> lock(eng->cueLock());
    eng->registerCues(mData);
  }
}

// True once the load has ended, well or badly; failed() tells of the read alone. A file that was
// read but is not valid is logged and leaves mFailed unset, so a waiting group loader still goes
// on to playCue().
bool QelResSoundData::poll() {
  if (mReady) return true;
  if (!mRequest->finished()) return false;
  if (mRequest->failed()) {
    mFailed = true;
    const std::string why = mRequest->failureReason();
    if (!why.empty()) qelLogLoadFailure(mFullName, kQelPathShared, why);
  } else {
    onLoaded(mRequest->takeData());
    if (!mData->valid()) qelLogLoadFailure(mFullName, kQelPathShared, mData->failure().describe());
  }
  mRequest = nullptr;
  // Set after the cues are registered, because a group loader looks its cue up as soon as ready()
  // is true.
  mReady = true;
  return true;
}

// ---------------------------------------------------------------- engine

QelSSoundEng::QelSSoundEng() : QelSSoundEng(startOptions()) {}

// A function-local static exists from its first use, so start-up code can change the options
// before the default constructor reads them.
QelSSoundEng::QelOptions& QelSSoundEng::startOptions() {
  static QelOptions options;
  return options;
}

QelSSoundEng::QelSSoundEng(const QelOptions& options)
    : mOptions(options), mMainThread(std::this_thread::get_id()) {
  // Each slot is a ring of players closed by a head that plays nothing; a head linked to itself is
  // an empty slot.
  for (uint32_t i = 0; i < kQelSoundSlotCount; ++i) mSlotHeads.emplace_back(new QelPlayer(0, static_cast<uint8_t>(i)));
  mImpl = std::make_unique<QelImpl>(options);
}

QelSSoundEng::~QelSSoundEng() {
  // The sequencer goes first: it starts and stops players of this engine.
  // The mixer goes last, with the implementation: players hold its voices.
  QelSoundMIDIPlayer::destroy();
  {
    std::lock_guard<std::recursive_mutex> lock(mPlayerLock);
    // Loaders hold players and loads, so they go before the slots are emptied.
    mPendingLoaders.clear();
    for (uint32_t i = 0; i < kQelSoundSlotCount; ++i) {
      QelPlayer* head = mSlotHeads[i].get();
      while (head->mNext != head) unlinkFromSlot(head->mNext);
    }
    mBankGroups.clear();
  }
  mLoadsInFlight.clear();
  {
    std::lock_guard<std::recursive_mutex> lock(mCueLock);
    mCueMap.clear();
  }
  // Cleared after the loaders and loads, since the end of a load can still queue its group.
  mReleaseQueue.clear();
  mSlotHeads.clear();
  mImpl.reset();
}

void QelSSoundEng::createXAudio2() {
  // Once only: live players hold voices of the first mixer.
  if (mImpl->mixer()) return;
  loadBank();
  mImpl->createOutput();
}

QelAudioMixer* QelSSoundEng::mixer() const { return mImpl->mixer(); }

void QelSSoundEng::setMasterVolume(float volume) {
  if (QelAudioMixer* m = mImpl->mixer()) m->setMasterVolume(volume);
}

// A set mReadFunc replaces the storage engine altogether. A null result makes startLoad() fail the
// load at once.
QelTSharedPointer<QelSoundReadRequest> QelSSoundEng::requestRead(const std::string& fullName) {
  if (mReadFunc) return mReadFunc(fullName);
  QelSStorageEng* storage = QelSStorageEng::getInstance();
  if (storage == nullptr) return nullptr;
  return new QelSoundStorageRead(storage->requestRead(kQelPathShared, fullName, kQelReadPlain, nullptr));
}

namespace {
// The bank is small; anything far larger is not a bank.
constexpr int64_t kMaxBankBytes = 16 << 20;

constexpr const char kBankName[] = "Sounds/TRV2.bisar";

// The checks share one reason, so the first that fails is the one logged. A size of exactly 16 <<
// 20 = 16777216 bytes passes and one more is refused; this cap also keeps the later cast to 32
// bits exact.
bool readBankFile(std::vector<uint8_t>& bytes) {
  QelTSharedPointer<QelFile> file(new QelFile(kBankName, kQelPathShared, QelFile::kOpenRead));
  const char* why = nullptr;
  const int64_t size = file->stream() != nullptr ? file->getSize() : 0;
  if (file->stream() == nullptr) why = "the file is missing or cannot be opened";
  else if (size <= 0 || size > kMaxBankBytes) why = "the file is empty or far too large for a bank";
  if (why == nullptr) {
    bytes.resize(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file->stream()) != bytes.size()) why = "the file could not be read";
  }
  if (why != nullptr) {
    qelLogLoadFailure(kBankName, kQelPathShared, why);
    return false;
  }
  unscrambleData(kQelKeySoundBank, bytes.data(), static_cast<uint32_t>(bytes.size()));
  return true;
}
}  // namespace

// Bytes from mBankFunc are used as they come; only the file read is unscrambled. When no bank
// loads, mBankGroups gains no records and registerInGroup() finds no limit to apply.
void QelSSoundEng::loadBank() {
  std::vector<uint8_t> bytes;
  bool ok = mBankFunc ? mBankFunc(bytes) : readBankFile(bytes);
  if (ok && !loadBankData(bytes.data(), bytes.size())) qelLogLoadFailure(kBankName, kQelPathShared, mBankFailure.describe());
}

// The header holds the offset of the first record, the record size and the count. The whole table
// is checked before the first group is stored, so a refused bank leaves mBankGroups unchanged.
// With 3 records of 8 bytes the table spans 24 bytes and the last record starts at 16 within it.
bool QelSSoundEng::loadBankData(const uint8_t* data, size_t size) {
  mBankFailure = {};
  // The header values are widened to 64 bits so that stride * count cannot wrap.
  QelByteReader file(data, size);
  const uint64_t first = file.u32(0, "bank first record"), stride = file.u32(4, "bank record size"),
                 count = file.u32(8, "bank record count");
  // The engine keeps exactly 8 bytes per group: any other record size is refused.
  if (file.ok() && stride != sizeof(QelSoundBankRecord)) {
    file.fail(4, "bank record size");
    qelSoundNoteFailure(mBankFailure, QelSoundFileError::BadRecordSize, file);
    return false;
  }
  QelByteReader table = file.sub(first, stride * count, "bank group table");
  if (!file.ok()) {
    qelSoundNoteFailure(mBankFailure, QelSoundFileError::Truncated, file);
    return false;
  }
  std::lock_guard<std::recursive_mutex> lock(mPlayerLock);
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* rec = table.bytes(i * stride, sizeof(QelSoundBankRecord), "bank group record");
    // The key is the record's first field. A repeated key, or a second load, replaces the limit
    // data but keeps the players already in the group.
    QelBankGroup& g = mBankGroups[table.u32(i * stride, "bank group key")];
    g.record = QelSoundBankRecord{};
    std::memcpy(&g.record, rec, sizeof(QelSoundBankRecord));
  }
  return true;
}

// Returns a player even when the cue has yet to be loaded; the sound then starts in a later
// updatePlayers(). Null comes back only for a slot out of range. The cue lock is released before
// the player lock is taken, so the two are not nested here.
QelSSoundEng::QelPlayerSPtr QelSSoundEng::play(uint8_t slot, uint8_t priority, uint32_t cueKey, float volume,
                                               float frequencyRatio, void* context) {
  if (slot >= kQelSoundSlotCount) return nullptr;
  QelPlayerSPtr player;
  const QelSoundCue* result;
  {
    std::lock_guard<std::recursive_mutex> lock(mCueLock);
    player = new QelPlayer(priority, slot);
    result = playCue(player.get(), cueKey, frequencyRatio, context, volume);
  }
  if (result == nullptr) {
    queueGroupLoader(player, slot, priority, cueKey, volume, frequencyRatio, context);
  } else {
    std::lock_guard<std::recursive_mutex> lock(mPlayerLock);
    insertIntoSlot(player.get());
    registerInGroup(player.get());
  }
  return player;
}

// Ties the player to a cue and starts its voice or sequence; null when nothing was started. It
// takes no lock itself: play() holds the cue lock around it, QelGroupLoader::step() the player
// lock.
const QelSoundCue* QelSSoundEng::playCue(QelPlayer* p, uint32_t cueKey, float frequencyRatio, void* context,
                                         float volume) {
  auto it = mCueMap.find(cueKey);
  if (it == mCueMap.end()) return nullptr;
  const QelSoundCue* cue = it->second.cue;
  // mCue will point into this group's own cue list, so the group is noted along with it.
  p->mGroup = it->second.group;
  switch (cue->kind) {
    case 0:
    case 3:
      if (cue->introFrames == 0 && cue->loopFrames == 0) {
        p->clearFlags(QelPlayer::kPlaying);
        return nullptr;
      }
      p->mCueKey = cueKey;
      p->mCue = cue;
      p->mImpl->applyVolume(volume);  // stores the volume the voice starts with
      if (!p->mImpl->createVoice(frequencyRatio)) {
        // The cue is taken back so that registerInGroup() cannot count a player that has no voice.
        p->mCueKey = 0;
        p->mCue = nullptr;
        p->clearFlags(QelPlayer::kPlaying);
        return nullptr;
      }
      return cue;
    case 1:
      return nullptr;
    case 2: {
      // A kind 2 cue needs a second cue for its instrument data. That one must already be in the
      // map; it is not loaded from here.
      auto bank = mCueMap.find(cue->bankCue);
      if (bank == mCueMap.end() || bank->second.cue->instrumentData == nullptr) {
        p->clearFlags(QelPlayer::kPlaying);
        return nullptr;
      }
      p->mCueKey = cueKey;
      p->mCue = cue;
      // A cue volume of 90 gives 0.5, and 180 gives 1.0.
      p->mMidiVolume = cue->volume / 180.0f;
      const QelSoundCue* bc = bank->second.cue;
      QelSoundMIDIPlayer* midi = QelSoundMIDIPlayer::getInstance();
      if (midi) {
        p->mImpl->mMidiNode = midi->createPlayer(cue->seqParam, it->second.group, cue->smfData, cue->smfSize,
                                                 bc->instrumentData, bc->instrumentSize, context);
        // The instrument bytes belong to the bank cue's group, which can be another one than the
        // sequence's, so the node is given that group as well.
        p->mImpl->mMidiNode->mBankGroup = bank->second.group;
      }
      p->mImpl->applyVolume(volume);
      return cue;
    }
    default:
      // mCue stays unset for other kinds, so registerInGroup() passes them by.
      return cue;
  }
}

// With priorities 5, 3, 3, 1 in the slot, a new 3 lands right after the 5. The newest of equal
// priority thus comes first, and updatePlayers() mutes the older ones before it. The player must
// not be linked already.
void QelSSoundEng::insertIntoSlot(QelPlayer* p) {
  QelPlayer* head = mSlotHeads[p->mSlot].get();
  // After every player of higher priority, before those of its own.
  QelPlayer* at = head->mNext;
  while (at != head && at->mPriority > p->mPriority) at = at->mNext;
  p->mNext = at;
  p->mPrev = at->mPrev;
  at->mPrev->mNext = p;
  at->mPrev = p;
  // The ring links are plain pointers; this reference to itself keeps the player alive while it is
  // in the slot.
  p->mSelf = p;
}

void QelSSoundEng::unlinkFromSlot(QelPlayer* p) {
  // Not linked: a second unlink does nothing.
  if (p->mNext == p) return;
  p->mPrev->mNext = p->mNext;
  p->mNext->mPrev = p->mPrev;
  p->mNext = p->mPrev = p;
  p->mSelf = nullptr;  // may free the player: nothing touches it afterwards
}

// Enforces the bank's limit on players of one group. Members are sorted by sub key and dropped
// from the front, so the lowest sub key goes first. With limit 2 and members 1 and 4, a new 4
// pushes out the 1. A cue without a group, or with one the bank lacks, has no limit.
void QelSSoundEng::registerInGroup(QelPlayer* p) {
  const QelSoundCue* cue = p->mCue;
  if (cue == nullptr || cue->groupKey == kQelNoGroupKey) return;
  auto git = mBankGroups.find(cue->groupKey);
  if (git == mBankGroups.end()) return;
  QelBankGroup& g = git->second;
  const uint8_t sub = (cue->kind == 0 || cue->kind == 2 || cue->kind == 3) ? cue->subKey : 0;
  // A yielding cue goes before its equals and is dropped first: with limit 2 and members 4 and 4,
  // a new yielding 4 is itself the one stopped. Other cues go behind their equals and outlast
  // them.
  if (cue->yield == 1) g.members.emplace_hint(g.members.lower_bound(sub), sub, QelPlayerSPtr(p));
  else g.members.emplace_hint(g.members.upper_bound(sub), sub, QelPlayerSPtr(p));
  while (g.members.size() > g.record.limit) {
    auto first = g.members.begin();
    QelPlayer* m = first->second.get();
    // A player already set to stop when its fade ends is left to finish it and merely leaves the
    // group. The others have their fade-out times zeroed first, so that stop() has no fade left to
    // run.
    if ((m->flags() & QelPlayer::kStopAtFadeEnd) == 0) {
      m->mFadeOutElapsed = m->mFadeOutDuration = m->mFadeOutDelay = 0;
      m->stop();
      m->clearFlags(QelPlayer::kPlaying);
      m->setFlags(QelPlayer::kStopAtFadeEnd | QelPlayer::kFadingOut);
    }
    g.members.erase(first);
  }
}

void QelSSoundEng::queueGroupLoader(const QelPlayerSPtr& player, uint8_t slot, uint8_t priority,
                                    uint32_t cueKey, float volume, float frequencyRatio, void* context) {
  QelTSharedPointer<QelGroupLoader> loader(new QelGroupLoader());
  loader->player = player;
  loader->slot = slot;
  loader->priority = priority;
  loader->cueKey = cueKey;
  loader->volume = volume;
  loader->ratio = frequencyRatio;
  loader->context = context;
  const std::string name = qelSoundOnDemandName(cueKey);
  // Loader tasks belong to the main thread's task tree; a play from the
  // sequencer thread loads through the engine's own list instead.
  if (QelResUpdater::rootTask() != nullptr && std::this_thread::get_id() == mMainThread) {
    // The task's constructor shares a pooled resource of this name if there is one, so several
    // waiting players can share one read.
    loader->task = new QelResUpdaterLoadSound(name);
    loader->load = loader->task->resource()->data();
  } else {
    loader->load = loadGroup(name);
  }
  std::lock_guard<std::recursive_mutex> lock(mPlayerLock);
  insertIntoSlot(player.get());
  // playCue() may have cleared this flag, and step() starts the sound only while it is set.
  player->setFlags(QelPlayer::kPlaying);
  mPendingLoaders.push_back(loader);
}

QelTSharedPointer<QelResSoundData> QelSSoundEng::loadGroup(const std::string& name) {
  QelTSharedPointer<QelResSoundData> res(new QelResSoundData());
  res->startLoad(name);
  QelSharedLockScope lock;
  // A load that failed at once is ready and needs no polling.
  if (!res->ready()) mLoadsInFlight.push_back(res);
  return res;
}

void QelSSoundEng::stepGroupLoads() {
  std::vector<QelTSharedPointer<QelResSoundData>> loads;
  {
    QelSharedLockScope lock;
    // The list is taken out under the lock and polled outside it, since poll() takes the cue lock
    // and may log. Loads added meanwhile stay in the member list, and the unfinished ones are
    // appended to them below.
    loads.swap(mLoadsInFlight);
  }
  std::vector<QelTSharedPointer<QelResSoundData>> still;
  for (auto& r : loads) {
    // A load nobody holds any more is dropped unread.
    if (r->refCount() > 1 && !r->poll()) still.push_back(r);
  }
  // Emptied before the lock is taken again: dropping a last reference runs the load's destructor,
  // which can call queueGroupRelease() and so needs the same lock.
  loads.clear();
  QelSharedLockScope lock;
  mLoadsInFlight.insert(mLoadsInFlight.end(), still.begin(), still.end());
}

// The caller holds the cue lock. Entries point into the group's own cue list, so each carries the
// group too. A key already in the map goes over to the newer group.
void QelSSoundEng::registerCues(const QelSoundGroupDataSPtr& group) {
  for (const QelSoundCue& c : group->cues()) mCueMap[c.key] = CueEntry{&c, group};
}

void QelSSoundEng::queueGroupRelease(const QelSoundGroupDataSPtr& group) {
  QelSharedLockScope lock;
  mReleaseQueue.push_back(group);
}

bool QelSSoundEng::isCueRegistered(uint32_t cueKey) {
  std::lock_guard<std::recursive_mutex> lock(mCueLock);
  return mCueMap.count(cueKey) != 0;
}

// Expects the cue lock to be held. Loads are stepped first, so a group queued by that step is
// handled in the same call. The local queue keeps the groups alive until their keys are gone from
// the map.
void QelSSoundEng::releaseQueuedGroups() {
  stepGroupLoads();
  std::vector<QelSoundGroupDataSPtr> queue;
  {
    QelSharedLockScope lock;
    queue.swap(mReleaseQueue);
  }
  for (const QelSoundGroupDataSPtr& g : queue)
    for (uint32_t key : g->recordKeys()) mCueMap.erase(key);
}

// Players are updated before queued groups are released, so a waiting loader looks its cue up
// before this frame's removals.
void QelSSoundEng::updateFrame() {
  if (mOptions.stepSequencerByFrame && !mOptions.startSequencer) {
    // Frame steps become seconds at 60 to the second: a step of 1 is about 0.0167, a step of 2
    // about 0.0333.
    if (QelSoundMIDIPlayer* midi = QelSoundMIDIPlayer::getInstance()) midi->sequencerStep(qelFrameStep() / 60.0);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(mPlayerLock);
    updatePlayers();
    pruneGroups();
  }
  std::lock_guard<std::recursive_mutex> lock(mCueLock);
  releaseQueuedGroups();
}

void QelSSoundEng::updatePlayers() {
  const float step = qelFrameStep();
  // Loaders go first, so a sound whose group has just become ready takes part in this frame's
  // pass.
  for (auto it = mPendingLoaders.begin(); it != mPendingLoaders.end();) {
    if ((*it)->step(*this)) it = mPendingLoaders.erase(it);
    else ++it;
  }
  for (uint32_t s = 0; s < kQelSoundSlotCount; ++s) {
    QelSlotSettings& slot = mSlots[s];
    // A linear fade: from 1 to 0 over 30, an elapsed 15 gives -1 * 15 / 30 + 1 = 0.5. The min()
    // makes the last step land on the target, and a duration of 0 never reaches the division.
    if (slot.fadeElapsed < slot.fadeDuration) {
      slot.fadeElapsed = std::min(slot.fadeElapsed + step, slot.fadeDuration);
      slot.volume = (slot.fadeTarget - slot.fadeStart) * slot.fadeElapsed / slot.fadeDuration + slot.fadeStart;
    }
    QelPlayer* head = mSlotHeads[s].get();
    uint32_t counter = 0;
    for (QelPlayer* p = head->mNext; p != head;) {
      // Read beforehand, as unlinkFromSlot() may free the player.
      QelPlayer* next = p->mNext;
      uint32_t f = p->flags();
      // Fading out wins when both flags are set. The frame that uses up a delay does no fading: a
      // delay of 1.5 with steps of 1 goes to 0.5, then -0.5, and the fade begins in the third
      // frame.
      if (f & QelPlayer::kFadingOut) {
        if (p->mFadeOutDelay > 0) p->mFadeOutDelay -= step;
        else p->fadeOutStep(step);
      } else if (f & QelPlayer::kFadingIn) {
        if (p->mFadeInDelay > 0) p->mFadeInDelay -= step;
        else p->fadeInStep(step);
      }
      if (p->isPlaying()) {
        // Only playing ones are counted, from the front of the slot: with maxAudible 2, counters 0
        // and 1 are heard and the third player is muted but keeps running.
        p->mImpl->setMuted(counter >= static_cast<uint32_t>(slot.maxAudible));
        p->mImpl->applyVolume(p->mImpl->volume());
        ++counter;
      } else {
        unlinkFromSlot(p);
      }
      p = next;
    }
  }
}

// Ended players would otherwise count towards their group's limit and be kept alive by its
// references.
void QelSSoundEng::pruneGroups() {
  for (auto& [key, g] : mBankGroups) {
    for (auto it = g.members.begin(); it != g.members.end();) {
      if (it->second->isPlaying()) ++it;
      else it = g.members.erase(it);
    }
  }
}

// Gives the players in slot order, highest priority first, with references that outlast the lock.
// The slot must be below kQelSoundSlotCount.
std::vector<QelSSoundEng::QelPlayerSPtr> QelSSoundEng::slotPlayers(uint32_t slot) {
  std::lock_guard<std::recursive_mutex> lock(mPlayerLock);
  std::vector<QelPlayerSPtr> out;
  QelPlayer* head = mSlotHeads[slot].get();
  for (QelPlayer* p = head->mNext; p != head; p = p->mNext) out.emplace_back(p);
  return out;
}

size_t QelSSoundEng::pendingLoaderCount() {
  std::lock_guard<std::recursive_mutex> lock(mPlayerLock);
  return mPendingLoaders.size();
}
