#include "engine/platform/sound/QelSoundGroupData.h"

#include "engine/platform/sound/QelSoundFormat.h"

QelSoundGroupData::QelSoundGroupData(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {
  namespace O = QelCueOffset;
  QelSoundByteView v(mBytes.data(), mBytes.size());
  if (!v.has(0, sizeof(QelSoundTableHead))) return;
  const uint64_t first = v.u32(0), stride = v.u32(4), count = v.u32(8);
  // Every record holds at least key, group key, kind and yield flag.
  if (stride < 12 || !v.has(first, stride * count)) return;
  mValid = true;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = first + i * stride;
    QelSoundCue c;
    c.key = v.u32(at + O::kKey);
    mKeys.push_back(c.key);
    c.groupKey = v.u32(at + O::kGroupKey);
    c.kind = v.u8(at + O::kKind);
    c.yield = v.u8(at + O::kYield);
    // A field is read only when it lies inside the record.
    auto field32 = [&](uint32_t off) { return off + 4 <= stride ? v.u32(at + off) : 0u; };
    auto field8 = [&](uint32_t off) { return off + 1 <= stride ? v.u8(at + off) : uint8_t{0}; };
    // An offset from the record start to the end of the file, or null.
    auto blob = [&](uint32_t off, uint64_t size, const uint8_t** out) {
      uint64_t abs = at + off;
      if (!v.has(abs, size)) return false;
      *out = mBytes.data() + abs;
      return true;
    };
    bool ok = true;
    if (c.kind == 0 || c.kind == 3) {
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
      ok = ok && (c.introFrames == 0 || blob(field32(O::kIntroOffset), c.introSize, &c.introData));
      ok = ok && (c.loopFrames == 0 || blob(field32(O::kLoopOffset), c.loopSize, &c.loopData));
    } else if (c.kind == 2) {
      ok = stride >= O::kMidiEnd;
      c.bankCue = field32(O::kBankCue);
      c.seqParam = field32(O::kSeqParam);
      c.volume = field8(O::kVolume);
      c.subKey = field8(O::kMidiSubKey);
      uint64_t smfAt = at + field32(O::kSmfOffset);
      ok = ok && smfAt <= mBytes.size();
      if (ok) {
        c.smfData = mBytes.data() + smfAt;
        c.smfSize = static_cast<uint32_t>(mBytes.size() - smfAt);
      }
    }
    if (stride >= O::kInstrumentEnd) {
      uint64_t insAt = at + v.u32(at + O::kInstrumentData);
      if (insAt <= mBytes.size()) {
        c.instrumentData = mBytes.data() + insAt;
        c.instrumentSize = static_cast<uint32_t>(mBytes.size() - insAt);
      }
    }
    if (ok) mCues.push_back(c);
  }
}
