/*
 * Parses a loaded group file into cue records, and turns the reasons a sound file is refused into
 * text. The constructor rejects the whole file if its head or table is unusable, then checks the
 * records one by one and keeps the playable ones. Kept cues point straight into the byte vector
 * the object owns, so they are good only while the group lives and its bytes stay put.
 */
#include "engine/platform/sound/QelSoundGroupData.h"

const char* qelSoundFileErrorName(QelSoundFileError e) {
  switch (e) {
    case QelSoundFileError::None: return "none";
    case QelSoundFileError::Truncated: return "truncated";
    case QelSoundFileError::BadRecordSize: return "bad record size";
    case QelSoundFileError::BadTag: return "bad tag";
    case QelSoundFileError::Unsupported: return "unsupported";
  }
  return "?";
}

std::string QelSoundLoadFailure::describe() const {
  if (error == QelSoundFileError::None) return {};
  std::string s = qelSoundFileErrorName(error);
  if (read) s += ": " + read.describe();
  return s;
}

void qelSoundNoteFailure(QelSoundLoadFailure& out, QelSoundFileError error, const QelByteReader& reader) {
  // The first error wins: a record size of 8 is noted as BadRecordSize, and the Truncated note
  // that follows from the same failed reader changes nothing.
  if (out) return;
  out.error = error;
  out.read = reader.failure();
}

QelSoundGroupData::QelSoundGroupData(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {
  namespace O = QelCueOffset;
  QelByteReader file(mBytes.data(), mBytes.size());
  const uint64_t first = file.u32(0, "group first record"), stride = file.u32(4, "group record size"),
                 count = file.u32(8, "group record count");
  // Every record holds at least key, group key, kind and yield flag.
  if (file.ok() && stride < 12) {
    file.fail(4, "group record size");
    qelSoundNoteFailure(mFailure, QelSoundFileError::BadRecordSize, file);
  }
  // Both factors are below 2^32, so the product cannot wrap.
  QelByteReader table = file.sub(first, stride * count, "group cue table");
  if (!file.ok()) {
    qelSoundNoteFailure(mFailure, QelSoundFileError::Truncated, file);
    return;
  }
  mValid = true;
  for (uint64_t i = 0; i < count; ++i) {
    QelByteReader rec = table.sub(i * stride, stride, "group cue record");
    // File offset of the record, since the data offsets inside it count from here: with first 12
    // and stride 52, record 2 starts at 116.
    const uint64_t at = first + i * stride;
    QelSoundCue c;
    c.key = rec.u32(O::kKey, "cue key");
    mKeys.push_back(c.key);
    c.groupKey = rec.u32(O::kGroupKey, "cue group key");
    c.kind = rec.u8(O::kKind, "cue kind");
    c.yield = rec.u8(O::kYield, "cue yield");
    // A field is read only when it lies inside the record.
    auto field32 = [&](uint32_t off) { return rec.has(off, 4) ? rec.u32(off, "cue field") : 0u; };
    auto field8 = [&](uint32_t off) { return rec.has(off, 1) ? rec.u8(off, "cue field") : uint8_t{0}; };
    // An offset from the record start to the end of the file, or null. A
    // record that reaches outside is refused alone: the others still play.
    auto blob = [&](uint32_t off, uint64_t size, const uint8_t** out) {
      uint64_t abs = at + off;
      if (!file.has(abs, size)) return false;
      *out = mBytes.data() + abs;
      return true;
    };
    bool ok = true;
    if (c.kind == 0 || c.kind == 3) {
      // In a shorter record the missing fields would read as zero, so it is refused.
      ok = stride >= O::kPcmEnd;
      c.rate = field32(O::kRate);
      c.channels = field8(O::kChannels);
      c.bits = field8(O::kBits);
      c.subKey = field8(O::kPcmSubKey);
      c.flags = field32(O::kFlags);
      c.codecParam = field32(O::kCodecParam);
      c.introFrames = field32(O::kIntroFrames);
      c.introSize = field32(O::kIntroSize);
      c.loopFrames = field32(O::kLoopFrames);
      c.loopSize = field32(O::kLoopSize);
      // The decoders write 16-bit frames of one or two channels into
      // 1/60-second chunks; anything else cannot be played.
      ok = ok && c.bits == 16 && (c.channels == 1 || c.channels == 2) && c.rate >= 60 && c.rate <= 384000;
      // A part of zero frames needs no data: its offset is not looked at and its pointer stays
      // null.
      ok = ok && (c.introFrames == 0 || blob(field32(O::kIntroOffset), c.introSize, &c.introData));
      ok = ok && (c.loopFrames == 0 || blob(field32(O::kLoopOffset), c.loopSize, &c.loopData));
    } else if (c.kind == 2) {
      ok = stride >= O::kMidiEnd;
      c.bankCue = field32(O::kBankCue);
      c.seqParam = field32(O::kSeqParam);
      c.volume = field8(O::kVolume);
      c.subKey = field8(O::kMidiSubKey);
      // The record holds no length for the MIDI data, so it runs to the end of the group file; an
      // offset exactly at the end gives size 0.
      uint64_t smfAt = at + field32(O::kSmfOffset);
      ok = ok && smfAt <= mBytes.size();
      if (ok) {
        c.smfData = mBytes.data() + smfAt;
        c.smfSize = static_cast<uint32_t>(mBytes.size() - smfAt);
      }
    }
    // Read whatever the kind, though offset 12 is also the rate of kinds 0 and 3 and the bank cue
    // of kind 2. An offset past the end leaves the pointer null and does not refuse the cue.
    if (stride >= O::kInstrumentEnd) {
      uint64_t insAt = at + rec.u32(O::kInstrumentData, "cue instrument offset");
      if (insAt <= mBytes.size()) {
        c.instrumentData = mBytes.data() + insAt;
        c.instrumentSize = static_cast<uint32_t>(mBytes.size() - insAt);
      }
    }
    if (ok) mCues.push_back(c);
  }
}
