/*
 * Plays Standard MIDI Files by turning their events into ordinary engine sounds. A sequence parses
 * its instrument bank and track chunks once; each advance then converts elapsed time to a tick
 * position, runs the due events and reapplies volume and pitch to the sounding notes. createPlayer
 * queues sequences under the MIDI lock, and a sequencer step moves them to the active list,
 * advances them and drops those that stopped playing. Active sequences are stepped without that
 * lock, so other threads should steer them only through the atomic playing flag and volume.
 */
#include "engine/platform/sound/QelSoundMIDIPlayer.h"

#include <cmath>
#include <cstring>
#include <thread>

#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"

namespace {

// Stops a note player at once, as the engine's stop without fade does.
void stopNow(QelSSoundEng::QelPlayer* p) {
  using P = QelSSoundEng::QelPlayer;
  if (p->flags() & P::kStopAtFadeEnd) return;
  p->stopWithFade(0.0f);
}

std::recursive_mutex* enginePlayerLock() {
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  return eng ? &eng->playerLock() : nullptr;
}

// Scoped lock that does nothing for a null mutex, which enginePlayerLock returns when there is no
// engine.
class OptionalLock {
 public:
  explicit OptionalLock(std::recursive_mutex* m) : mLock(m) { if (mLock) mLock->lock(); }
  ~OptionalLock() { if (mLock) mLock->unlock(); }
 private:
  std::recursive_mutex* mLock;
};
}  // namespace

// ---------------------------------------------------------------- sequence

QelSoundMIDISequence::QelSoundMIDISequence(uint32_t loopStart, QelSoundGroupDataSPtr group, const uint8_t* smf,
                                           uint32_t smfSize, const uint8_t* bank, uint32_t bankSize,
                                           void* context)
    : mGroup(std::move(group)), mSmf(smf), mSmfSize(smf ? smfSize : 0), mBank(bank),
      mBankSize(bank ? bankSize : 0), mContext(context), mLoopStart(loopStart) {
  // Instrument bank: a table of 520-byte entries, then the region table.
  QelByteReader bankFile(mBank, mBankSize);
  const uint64_t tableOff = bankFile.u32(0, "instrument table offset");
  const uint64_t entrySize = bankFile.u32(4, "instrument entry size");
  const uint64_t count = bankFile.u32(12, "instrument count");
  if (bankFile.ok() && entrySize != kQelInstrumentEntrySize) {
    bankFile.fail(4, "instrument entry size");
    qelSoundNoteFailure(mBankFailure, QelSoundFileError::BadRecordSize, bankFile);
  }
  QelByteReader table = bankFile.sub(tableOff, entrySize * count, "instrument table");
  if (bankFile.ok()) {
    for (uint64_t i = 0; i < count; ++i) {
      const uint32_t at = static_cast<uint32_t>(tableOff + i * entrySize);
      mInstruments.push_back({table.u8(i * entrySize, "instrument program"),
                              table.u8(i * entrySize + 1, "instrument volume"), at});
    }
    // Regions follow the last entry directly: a table at 16 with 2 entries puts them at 16 + 2 *
    // 520 = 1056.
    mRegionTable = static_cast<uint32_t>(tableOff + count * entrySize);
  }
  // A missing bank is not a fault of the bank: the file plays without notes.
  if (mBank != nullptr && !bankFile.ok())
    qelSoundNoteFailure(mBankFailure, QelSoundFileError::Truncated, bankFile);
  // Channels start on the bank's first instrument until a program change picks another; -1 makes
  // noteOn start nothing.
  for (QelMidiChannel& c : mChannels) c.instrument = mInstruments.empty() ? -1 : 0;

  // File head: "MThd", track count at 10, division at 12; chunks from 14.
  QelByteReader smfFile(mSmf, mSmfSize);
  const uint8_t* tag = smfFile.bytes(0, 14, "smf head");
  if (tag != nullptr && std::memcmp(tag, "MThd", 4) != 0) {
    smfFile.fail(0, "smf head tag");
    qelSoundNoteFailure(mSmfFailure, QelSoundFileError::BadTag, smfFile);
  }
  if (!smfFile.ok()) {
    qelSoundNoteFailure(mSmfFailure, QelSoundFileError::Truncated, smfFile);
    return;
  }
  mDivision = smfFile.u16be(12, "smf division") & 0x7FFF;
  const uint32_t tracks = smfFile.u16be(10, "smf track count");
  uint64_t place = 14;
  for (uint32_t i = 0; i < tracks; ++i) {
    Track t;
    // Where no "MTrk" is found the place stays put, so every later track is
    // empty as well: they play nothing and are not kept.
    const uint8_t* chunk = smfFile.bytes(place, 8, "smf track head");
    if (chunk != nullptr && std::memcmp(chunk, "MTrk", 4) != 0) {
      smfFile.fail(place, "smf track tag");
      qelSoundNoteFailure(mSmfFailure, QelSoundFileError::BadTag, smfFile);
    }
    if (!smfFile.ok()) break;
    const uint64_t len = smfFile.u32be(place + 4, "smf track length");
    // A length past the file is cut to the file's end: the track plays what
    // there is, and the file is noted as truncated.
    const uint64_t begin = place + 8;
    if (!smfFile.has(begin, len)) {
      smfFile.fail(begin, "smf track data", len);
      qelSoundNoteFailure(mSmfFailure, QelSoundFileError::Truncated, smfFile);
    }
    const uint64_t end = std::min<uint64_t>(begin + len, mSmfSize);
    t.pos = static_cast<uint32_t>(begin);
    t.end = static_cast<uint32_t>(end);
    place = end;
    mPlaying = 1;
    mTracks.push_back(t);
  }
  if (!smfFile.ok()) qelSoundNoteFailure(mSmfFailure, QelSoundFileError::Truncated, smfFile);
}

QelSoundMIDISequence::~QelSoundMIDISequence() = default;

bool QelSoundMIDISequence::byteAt(Track& t, uint8_t& b) {
  if (t.pos >= t.end) return false;
  b = mSmf[t.pos++];
  return true;
}

void QelSoundMIDISequence::stopAllNotes() {
  OptionalLock lock(enginePlayerLock());
  for (QelMidiChannel& c : mChannels) {
    for (QelMidiSoundingNote& n : c.notes)
      if (n.player) stopNow(n.player.get());
    c.notes.clear();
  }
}

void QelSoundMIDISequence::noteOn(uint8_t ch, uint8_t note, uint8_t velocity) {
  // Set even when no sound can be started, because it also ends the lead-in skipping in advance.
  mNoteSeen = 1;
  QelMidiChannel& c = mChannels[ch];
  if (c.instrument < 0 || note > 127) return;
  const Instrument& ins = mInstruments[c.instrument];
  QelByteReader b(mBank, mBankSize);
  // The note words start 8 bytes into the entry, so note 60 is at 248. A word of 0x02000005 means
  // 2 regions, starting at region 5.
  const uint32_t entry = b.u32(ins.entry + 8 + note * 4u, "instrument note");
  const uint32_t first = entry & 0xFFFFFF, count = entry >> 24;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t at = mRegionTable + static_cast<uint64_t>(first + i) * kQelInstrumentRegionSize;
    QelByteReader region = b.sub(at, kQelInstrumentRegionSize, "instrument region");
    if (!b.ok()) return;
    const uint8_t lo = region.u8(4, "region low velocity"), hi = region.u8(5, "region high velocity");
    // The first region whose range holds the velocity, both ends included, is played, and later
    // ones are not tried.
    if (velocity < lo || velocity > hi) continue;
    const uint32_t cueKey = region.u32(0, "region cue");
    const uint8_t root = region.u8(6, "region root");
    const int8_t fine = static_cast<int8_t>(region.u8(7, "region fine tune"));
    const uint8_t regionVolume = region.u8(8, "region volume");
    // Semitones from the root, with cents as hundredths: note 72 on root 60 with fine tune 0 gives
    // 12, a frequency ratio of 2.
    const float pitch = static_cast<float>(note - root) + fine / 100.0f;
    const float v = velocity / 127.0f;
    // Velocity counts squared: 64 with both volumes at 127 gives about 0.25. Expression and
    // sequence volume stay out of the stored value because applyChannels multiplies them in afresh
    // each step.
    const float noteVolume = v * v * regionVolume / 127.0f * ins.volume / 127.0f;
    const float e = c.expression / 127.0f;
    QelSSoundEng* eng = QelSSoundEng::getInstance();
    if (eng == nullptr) return;
    QelSSoundEng::QelPlayerSPtr p =
        eng->play(15, 0, cueKey, noteVolume * e * e * volume(), std::pow(2.0f, pitch / 12.0f), mContext);
    c.notes.push_back({p, noteVolume, pitch, note});
    return;
  }
}

// Stops the oldest entry for the note, because new ones are added at the back. If the same note
// was started twice, each note off ends one.
void QelSoundMIDISequence::noteOff(uint8_t ch, uint8_t note) {
  QelMidiChannel& c = mChannels[ch];
  for (auto it = c.notes.begin(); it != c.notes.end(); ++it) {
    if (it->note != note) continue;
    if (it->player) {
      OptionalLock lock(enginePlayerLock());
      stopNow(it->player.get());
    }
    c.notes.erase(it);
    return;
  }
}

// Runs one event whose status byte is already taken, with t.pos at its data. Ignored events must
// still consume their data bytes, or the next delta would be read from the middle of this event.
void QelSoundMIDISequence::dispatch(Track& t, uint8_t status, uint32_t eventTick, bool& loopRequested) {
  const uint8_t ch = status & 0x0F;
  uint8_t d1 = 0, d2 = 0;
  auto two = [&] { return byteAt(t, d1) && byteAt(t, d2); };
  switch (status & 0xF0) {
    case 0x80:
      if (two()) noteOff(ch, d1 & 0x7F);
      return;
    case 0x90:
      if (two()) noteOn(ch, d1 & 0x7F, d2 & 0x7F);
      return;
    case 0xA0:
      two();
      return;
    case 0xD0:
      byteAt(t, d1);
      return;
    case 0xB0:
      if (!two()) return;
      switch (d1) {
        case 1: mChannels[ch].vibratoDepth = d2 & 0x7F; break;
        case 11: mChannels[ch].expression = d2 & 0x7F; break;
        case 20: mChannels[ch].bendRange = d2 & 0x7F; break;
        case 21: mChannels[ch].vibratoRate = d2 & 0x7F; break;
        case 23: mChannels[ch].vibratoScale = d2 & 0x7F; break;
        default: break;
      }
      return;
    case 0xC0:
      if (!byteAt(t, d1)) return;
      // An unknown program leaves the channel on its current instrument.
      for (size_t i = 0; i < mInstruments.size(); ++i)
        if (mInstruments[i].program == d1) {
          mChannels[ch].instrument = static_cast<int32_t>(i);
          break;
        }
      return;
    case 0xE0:
      // A 14-bit value, low 7 bits first, centred on zero: bytes 0 and 64 give 64 * 128 - 8192 =
      // 0.
      if (two()) mChannels[ch].bend = (d2 & 0x7F) * 128 + (d1 & 0x7F) - 8192;
      return;
    default:
      break;
  }
  if (status == 0xF0) {
    uint8_t b;
    while (byteAt(t, b) && b != 0xF7) {}
    return;
  }
  if (status == 0xFF) {
    uint8_t type, len;
    if (!byteAt(t, type) || !byteAt(t, len)) return;
    // A meta event reaching past its track ends the track.
    if (static_cast<uint64_t>(t.pos) + len > t.end) {
      t.pos = t.end;
      return;
    }
    const uint8_t* p = mSmf + t.pos;
    // Microseconds per quarter note, high byte first: 07 A1 20 is 500000. advance has already
    // converted this step's time, so the new tempo counts from the next step.
    if (type == 0x51 && len >= 3) mTempo = (uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
    // Looping back is only honoured from a marker after the loop start:
    // one at or before it would replay itself forever.
    if (type == 0x06 && len == 1 && p[0] == ']' && eventTick > mLoopStart) loopRequested = true;
    t.pos += len;
    return;
  }
  // Other system statuses: one byte, then every data byte.
  uint8_t b;
  if (!byteAt(t, b)) return;
  while (t.pos < t.end && mSmf[t.pos] < 0x80) ++t.pos;
}

// Runs the tracks one after another, each up to the current tick. nextTick ends as the earliest
// event still waiting on any track. A loop request is only reported, so the other events due in
// this pass still run before the jump.
void QelSoundMIDISequence::process(bool& loopRequested, bool& anyData, uint64_t& nextTick) {
  const uint64_t now = mPosition / 1024;
  for (Track& t : mTracks) {
    if (t.pos < t.end) anyData = true;
    while (t.pos < t.end) {
      const uint32_t at = t.pos;
      uint32_t delta = 0;
      // Starting with the high bit set makes a delta with no bytes look unfinished. Each byte adds
      // seven bits, high part first: 81 48 is 1 * 128 + 72 = 200.
      uint8_t b = 0x80;
      for (int i = 0; i < 4 && (b & 0x80); ++i) {
        if (!byteAt(t, b)) break;
        delta = (delta << 7) | (b & 0x7F);
      }
      if (b & 0x80) {
        t.pos = t.end;  // a delta running off the track
        break;
      }
      const uint64_t tick = static_cast<uint64_t>(t.lastTick) + delta;
      // Going back to before the delta works because lastTick has not moved yet, so the same tick
      // comes out next time.
      if (tick > now) {
        nextTick = std::min(nextTick, tick);
        t.pos = at;  // read again next time
        break;
      }
      // Marks the track's first event at or after the loop start, with the state from before its
      // delta. With loop start 480, last tick 470 and delta 20, the event is at 490; after a jump
      // back to 480 it is due 10 ticks later.
      if (t.loopPos < 0 && tick >= mLoopStart) {
        t.loopPos = at;
        t.savedRunning = t.running;
        t.savedTick = t.lastTick;
      }
      t.lastTick = static_cast<uint32_t>(tick);
      // A byte below 0x80 is data for the previous status (running status) and is left for
      // dispatch to read.
      if (t.pos < t.end && mSmf[t.pos] >= 0x80) t.running = mSmf[t.pos++];
      if (t.running < 0x80) {
        t.pos = t.end;  // data without any status
        break;
      }
      dispatch(t, t.running, t.lastTick, loopRequested);
    }
  }
}

void QelSoundMIDISequence::advance(double seconds) {
  if (mTempo != 0) {
    // The position counts 1/1024 ticks, so fractions survive between short steps: 8 ms at division
    // 480 and tempo 500000 adds 7864, about 7.68 ticks.
    mPosition += static_cast<uint64_t>(seconds * 1000.0 * 1000.0 * 1024.0) * mDivision / mTempo;
  }
  bool anyData = false;
  // Every extra pass jumps forward or back by whole events; the cap is a backstop.
  for (int pass = 0; pass < 1024; ++pass) {
    bool loopRequested = false;
    bool passData = false;
    uint64_t nextTick = UINT64_MAX;
    process(loopRequested, passData, nextTick);
    anyData = anyData || passData;
    // Until the first note on, the position jumps straight to the next waiting event, so silence
    // at the start of a file is not waited out, while the set-up events on the way still run.
    if (!mNoteSeen && nextTick != UINT64_MAX) {
      mPosition = nextTick * 1024;
      continue;
    }
    // Events at the loop start run in this same step. The jump does not stop sounding notes, and a
    // track with no event at or after the loop start is not rewound.
    if (loopRequested && mNoteSeen) {
      mPosition = static_cast<uint64_t>(mLoopStart) * 1024;
      for (Track& t : mTracks) {
        if (t.loopPos < 0) continue;
        t.pos = static_cast<uint32_t>(t.loopPos);
        t.running = t.savedRunning;
        t.lastTick = t.savedTick;
      }
      continue;
    }
    // Needs a pass that began with nothing to read, so the step that runs the last event leaves
    // the file playing. The next step clears the flag, and the one after stops leftover notes in
    // sequencerStep.
    if (!passData) mPlaying = 0;
    break;
  }
  applyChannels(seconds);
}

void QelSoundMIDISequence::applyChannels(double seconds) {
  OptionalLock lock(enginePlayerLock());
  const float pv = volume();
  for (QelMidiChannel& c : mChannels) {
    if (c.vibratoDepth != 0 && c.vibratoRate != 0) {
      // Rate 16 gives 16 * 0.4 = 6.4 cycles a second; depth 127 at scale 1 swings one semitone
      // either way.
      c.vibratoPhase += static_cast<float>(seconds * 2.0 * 3.14159265358979323846 * c.vibratoRate * 0.4);
      c.vibratoOffset = std::sin(c.vibratoPhase) * c.vibratoDepth * c.vibratoScale / 127.0f;
    } else {
      c.vibratoPhase = 0.0f;
      c.vibratoOffset = 0.0f;
    }
    // In semitones: bend 4096 with a range of 2 raises the pitch by 1.
    const float chPitch = c.bend * static_cast<float>(c.bendRange) / 8192.0f + c.vibratoOffset;
    const float e = c.expression / 127.0f;
    for (QelMidiSoundingNote& n : c.notes) {
      if (!n.player) continue;
      QelSSoundEng::QelPlayer::QelImpl* impl = n.player->impl();
      impl->applyVolume(e * e * n.volume * pv);
      if (QelAudioVoice* v = impl->voice()) v->setFrequencyRatio(std::pow(2.0f, (n.pitch + chPitch) / 12.0f));
    }
  }
}

// ---------------------------------------------------------------- sequencer

QelSoundMIDIPlayer::QelSoundMIDIPlayer(bool startThread) {
  // Must be set before the thread starts, since its first pass measures from this time.
  mTimer = std::chrono::steady_clock::now();
  if (startThread) {
    mThread = new QelThread(&sequencerLoop, nullptr, this, kThreadPriorityIndex);
    mThread->start();
  }
}

QelSoundMIDIPlayer::~QelSoundMIDIPlayer() {
  // The thread has to be joined first: mActive has no lock, and the thread could still be stepping
  // it.
  if (mThread) {
    mThread->requestStop();
    mThread->join();
    mThread = nullptr;
  }
  std::list<QelTSharedPointer<QelPlayer>> all;
  {
    std::lock_guard<std::mutex> lock(mMidiLock);
    all.swap(mPending);
  }
  all.splice(all.end(), mActive);
  for (auto& p : all) {
    p->stopAllNotes();
    // createPlayer made the sequence hold a reference to itself; unless that is cleared, its count
    // never reaches zero and it is never freed.
    p->mSelf = nullptr;
  }
}

QelTSharedPointer<QelSoundMIDIPlayer::QelPlayer> QelSoundMIDIPlayer::createPlayer(
    uint32_t loopStart, const QelSoundGroupDataSPtr& group, const uint8_t* smf, uint32_t smfSize,
    const uint8_t* bank, uint32_t bankSize, void* context) {
  QelTSharedPointer<QelPlayer> p(new QelPlayer(loopStart, group, smf, smfSize, bank, bankSize, context));
  if (p->playing()) {
    p->mSelf = p;
    std::lock_guard<std::mutex> lock(mMidiLock);
    mPending.push_back(p);
  }
  return p;
}

void QelSoundMIDIPlayer::sequencerStep(double seconds) {
  {
    std::lock_guard<std::mutex> lock(mMidiLock);
    // The lock covers just this move, so createPlayer is not held up while notes are sequenced.
    mActive.splice(mActive.end(), mPending);
  }
  for (auto it = mActive.begin(); it != mActive.end();) {
    QelTSharedPointer<QelPlayer> p = *it;
    if (p->playing()) {
      p->advance(seconds);
      ++it;
    } else {
      // Reached once the file has ended or setPlaying(false) was called, so the notes are stopped
      // by the sequencer, which owns the channels' note lists.
      p->stopAllNotes();
      p->mSelf = nullptr;
      it = mActive.erase(it);
    }
  }
}

void QelSoundMIDIPlayer::sequencerPass(std::chrono::steady_clock::time_point now) {
  // Real time since the previous pass, sleep and work included: a pass that comes after 20 ms
  // advances the music by 20 ms, though the sleep asks for 8.
  const double elapsed = std::chrono::duration<double>(now - mTimer).count();
  mTimer = now;
  sequencerStep(elapsed);
}

bool QelSoundMIDIPlayer::sequencerLoop(void* user) {
  static_cast<QelSoundMIDIPlayer*>(user)->sequencerPass(std::chrono::steady_clock::now());
  std::this_thread::sleep_for(std::chrono::milliseconds(kSleepMs));
  return false;
}
