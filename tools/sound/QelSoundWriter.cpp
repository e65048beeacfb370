/*
 * Serialises sound descriptions into byte vectors. Cue groups and instrument banks are laid out in
 * two stages: fixed-size records come first, and the variable data they refer to is appended
 * behind them, so its offsets or indexes can be worked out while writing. MIDI events are encoded
 * as they are added and receive their track and file headers in finish. Record files store words
 * low byte first, whereas MIDI headers need the high byte first.
 */
#include "tools/sound/QelSoundWriter.h"

#include <algorithm>

#include "engine/platform/sound/QelSoundFormat.h"
#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"

namespace {
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void push32(QelBytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void push32be(QelBytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The record starts zeroed, so a field that the caller's kind of cue doesn't set reads as 0.
std::vector<uint8_t> baseRecord(uint32_t key, uint32_t groupKey, uint8_t kind, uint8_t yield) {
  std::vector<uint8_t> r(kQelCueRecordSize, 0);
  put32(&r[QelCueOffset::kKey], key);
  put32(&r[QelCueOffset::kGroupKey], groupKey);
  r[QelCueOffset::kKind] = kind;
  r[QelCueOffset::kYield] = yield;
  return r;
}
}  // namespace

QelBytes qelWriteSoundBank(const std::vector<QelBankGroupSpec>& groups, uint32_t recordSize) {
  QelBytes out;
  push32(out, 12);
  push32(out, recordSize);
  push32(out, static_cast<uint32_t>(groups.size()));
  for (const QelBankGroupSpec& g : groups) {
    QelBytes rec(recordSize, 0);
    // Fields that don't fit a short record are left out, and bytes beyond the fifth stay zero.
    if (recordSize >= 4) put32(rec.data(), g.groupKey);
    if (recordSize >= 5) rec[4] = g.limit;
    out.insert(out.end(), rec.begin(), rec.end());
  }
  return out;
}

// Sizes are known here, but offsets depend on how many cues follow. The blobs are therefore kept
// with the record field that finish must fill in.
void QelSoundGroupWriter::addPcm(const QelPcmCueSpec& c) {
  Entry e;
  e.record = baseRecord(c.key, c.groupKey, c.kind, c.yield);
  uint8_t* r = e.record.data();
  put32(r + QelCueOffset::kRate, c.rate);
  r[QelCueOffset::kChannels] = c.channels;
  r[QelCueOffset::kBits] = c.bits;
  r[QelCueOffset::kPcmSubKey] = c.subKey;
  put32(r + QelCueOffset::kFlags, c.flags);
  put32(r + QelCueOffset::kCodecParam, c.codecParam);
  put32(r + QelCueOffset::kIntroFrames, c.introFrames);
  put32(r + QelCueOffset::kIntroSize, static_cast<uint32_t>(c.intro.size()));
  put32(r + QelCueOffset::kLoopFrames, c.loopFrames);
  put32(r + QelCueOffset::kLoopSize, static_cast<uint32_t>(c.loop.size()));
  e.blobs.push_back({QelCueOffset::kIntroOffset, c.intro});
  e.blobs.push_back({QelCueOffset::kLoopOffset, c.loop});
  mEntries.push_back(std::move(e));
}

void QelSoundGroupWriter::addMidi(const QelMidiCueSpec& c) {
  Entry e;
  e.record = baseRecord(c.key, c.groupKey, 2, c.yield);
  uint8_t* r = e.record.data();
  put32(r + QelCueOffset::kBankCue, c.bankCue);
  put32(r + QelCueOffset::kSeqParam, c.loopStart);
  r[QelCueOffset::kVolume] = c.volume;
  r[QelCueOffset::kMidiSubKey] = c.subKey;
  e.blobs.push_back({QelCueOffset::kSmfOffset, c.smf});
  mEntries.push_back(std::move(e));
}

// The record receives just an offset to the bank; its size isn't stored.
void QelSoundGroupWriter::addInstrumentBank(uint32_t key, const QelBytes& bank) {
  Entry e;
  e.record = baseRecord(key, 0xcde723a5u, 1, 0);
  e.blobs.push_back({QelCueOffset::kInstrumentData, bank});
  mEntries.push_back(std::move(e));
}

// No blobs are queued, so finish writes the record exactly as built here.
void QelSoundGroupWriter::addPlain(uint32_t key, uint8_t kind, uint32_t groupKey) {
  Entry e;
  e.record = baseRecord(key, groupKey, kind, 0);
  mEntries.push_back(std::move(e));
}

// Leaves the stored entries unchanged and patches offsets in the output copy, so it can be called
// again, even after more cues were added.
QelBytes QelSoundGroupWriter::finish() const {
  QelBytes out;
  push32(out, 12);
  push32(out, kQelCueRecordSize);
  push32(out, static_cast<uint32_t>(mEntries.size()));
  // The records go out before the first blob, which fixes record i at 12 + i * kQelCueRecordSize.
  for (const Entry& e : mEntries) out.insert(out.end(), e.record.begin(), e.record.end());
  for (size_t i = 0; i < mEntries.size(); ++i) {
    uint32_t recordStart = static_cast<uint32_t>(12 + i * kQelCueRecordSize);
    // For a single PCM cue the intro starts right behind its record, so its stored offset is
    // kQelCueRecordSize. An empty blob still gets an offset, the position where the next blob
    // begins.
    for (const auto& [field, blob] : mEntries[i].blobs) {
      // Offsets count from the start of their own record.
      put32(&out[recordStart + field], static_cast<uint32_t>(out.size()) - recordStart);
      out.insert(out.end(), blob.begin(), blob.end());
    }
  }
  return out;
}

QelBytes qelWriteInstrumentBank(const std::vector<QelInstrumentSpec>& instruments, uint32_t entrySize) {
  QelBytes out(16, 0);
  put32(&out[0], 16);
  put32(&out[4], entrySize);
  put32(&out[12], static_cast<uint32_t>(instruments.size()));
  // One list shared by all instruments; region indexes count through the whole bank, not from the
  // instrument's own start.
  std::vector<QelInstrumentRegionSpec> regions;
  for (const QelInstrumentSpec& ins : instruments) {
    // At least 8 bytes while filling, so the writes to bytes 0 and 1 are in bounds even for a tiny
    // entrySize; the resize below then cuts it to the requested size.
    QelBytes entry(std::max<uint32_t>(entrySize, 8), 0);
    entry[0] = ins.program;
    entry[1] = ins.volume;
    for (const auto& [note, list] : ins.notes) {
      // The low 24 bits hold the index of the first region and the top 8 the count. If note 60 has
      // one region and note 62 then has two, their words are 0x01000000 and 0x02000001.
      uint32_t v = static_cast<uint32_t>(regions.size()) | (static_cast<uint32_t>(list.size()) << 24);
      // The default 520 bytes are 8 plus 128 notes of 4 bytes. A note beyond the entry gets no
      // word, though its regions are still appended.
      if (8 + note * 4u + 4 <= entry.size()) put32(&entry[8 + note * 4u], v);
      regions.insert(regions.end(), list.begin(), list.end());
    }
    entry.resize(entrySize);
    out.insert(out.end(), entry.begin(), entry.end());
  }
  for (const QelInstrumentRegionSpec& r : regions) {
    QelBytes rec(kQelInstrumentRegionSize, 0);
    put32(rec.data(), r.cueKey);
    rec[4] = r.lowVelocity;
    rec[5] = r.highVelocity;
    rec[6] = r.rootNote;
    rec[7] = static_cast<uint8_t>(r.fineTune);
    rec[8] = r.volume;
    out.insert(out.end(), rec.begin(), rec.end());
  }
  return out;
}

// Must come before the first event, since events go to the last track in the list.
void QelSmfWriter::beginTrack() { mTracks.emplace_back(); }

// Writes a MIDI variable-length number: 7 bits per byte, highest group first, with the top bit set
// on all but the last byte. The groups are collected lowest first and then emitted backwards; 480
// becomes 0x83 0x60. Five bytes are enough for 32 bits.
void QelSmfWriter::delta(uint32_t ticks) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = ticks & 0x7F;
  while ((ticks >>= 7) != 0) buf[n++] = static_cast<uint8_t>(0x80 | (ticks & 0x7F));
  while (n > 0) mTracks.back().push_back(buf[--n]);
}

// The channel is merged into the status byte, so it must be 0 to 15; the data bytes must stay
// below 128.
void QelSmfWriter::noteOn(uint32_t d, uint8_t ch, uint8_t note, uint8_t vel) {
  delta(d);
  mTracks.back().insert(mTracks.back().end(), {static_cast<uint8_t>(0x90 | ch), note, vel});
}
void QelSmfWriter::noteOff(uint32_t d, uint8_t ch, uint8_t note) {
  delta(d);
  mTracks.back().insert(mTracks.back().end(), {static_cast<uint8_t>(0x80 | ch), note, 0});
}
void QelSmfWriter::controller(uint32_t d, uint8_t ch, uint8_t number, uint8_t value) {
  delta(d);
  mTracks.back().insert(mTracks.back().end(), {static_cast<uint8_t>(0xB0 | ch), number, value});
}
void QelSmfWriter::program(uint32_t d, uint8_t ch, uint8_t program) {
  delta(d);
  mTracks.back().insert(mTracks.back().end(), {static_cast<uint8_t>(0xC0 | ch), program});
}
// The bend is shifted so that the centre is 8192, then split into two 7-bit halves, low half
// first: 2000 becomes 10192, sent as 0x50 0x4F.
void QelSmfWriter::pitchBend(uint32_t d, uint8_t ch, int32_t bend) {
  uint32_t v = static_cast<uint32_t>(bend + 8192);
  delta(d);
  mTracks.back().insert(mTracks.back().end(),
                        {static_cast<uint8_t>(0xE0 | ch), static_cast<uint8_t>(v & 0x7F),
                         static_cast<uint8_t>((v >> 7) & 0x7F)});
}
// The tempo has three bytes, high byte first: 500000 is 07 A1 20. Bits above the 24th are dropped.
void QelSmfWriter::tempo(uint32_t d, uint32_t us) {
  delta(d);
  mTracks.back().insert(mTracks.back().end(), {0xFF, 0x51, 3, static_cast<uint8_t>(us >> 16),
                                               static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
}
// The length is a single byte of a variable-length number, so the text must be at most 127 bytes
// long.
void QelSmfWriter::marker(uint32_t d, const std::string& text) {
  delta(d);
  QelBytes& t = mTracks.back();
  t.insert(t.end(), {0xFF, 0x06, static_cast<uint8_t>(text.size())});
  t.insert(t.end(), text.begin(), text.end());
}
// The bytes are copied as given, so the caller supplies the status byte and any length the event
// needs.
void QelSmfWriter::raw(uint32_t d, const QelBytes& bytes) {
  delta(d);
  mTracks.back().insert(mTracks.back().end(), bytes.begin(), bytes.end());
}

// Adds the end-of-track event to the stored tracks themselves, so call it once, after the last
// event.
QelBytes QelSmfWriter::finish() {
  QelBytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  out.push_back(static_cast<uint8_t>(mTracks.size() >> 8));
  out.push_back(static_cast<uint8_t>(mTracks.size()));
  out.push_back(static_cast<uint8_t>(mDivision >> 8));
  out.push_back(static_cast<uint8_t>(mDivision));
  for (QelBytes& t : mTracks) {
    t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    push32be(out, static_cast<uint32_t>(t.size()));
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

// Works on its own copy of the bytes, so the caller's plain version survives unless it is moved
// in; the length stays the same.
QelBytes qelScrambleSoundBank(QelBytes plain) {
  scrambleData(kQelKeySoundBank, plain.data(), static_cast<uint32_t>(plain.size()));
  return plain;
}
