#pragma once
// Layouts of the sound data files: the shared table head of the bank and
// group files, the bank record, cue records and the MIDI instrument bank.
// All integers are little-endian.
#include <cstdint>
#include <string>

#include "engine/core/data/QelByteReader.h"

struct QelSoundTableHead {
  uint32_t firstRecord;  // offset from the start of the file
  uint32_t recordSize;   // stride between records
  uint32_t recordCount;
};
static_assert(sizeof(QelSoundTableHead) == 12);

// One bank group: how many sounds of the group may play together.
struct QelSoundBankRecord {
  uint32_t groupKey;
  uint8_t limit;
  uint8_t unused[3];
};
static_assert(sizeof(QelSoundBankRecord) == 8);

enum class QelSoundCueKind : uint8_t {
  Range = 0,  // PCM coded with the Range codec
  Silent = 1, // never started (instrument banks are of this kind)
  Midi = 2,   // a Standard MIDI File sequenced by the MIDI player
  Dct = 3,    // PCM coded with the DCT codec
};

// Cue record offsets, from the start of the record.
namespace QelCueOffset {
constexpr uint32_t kKey = 0, kGroupKey = 4, kKind = 8, kYield = 9;
// Kinds 0 and 3.
constexpr uint32_t kRate = 12, kChannels = 16, kBits = 17, kPcmSubKey = 18, kFlags = 20, kCodecParam = 24,
                   kIntroFrames = 28, kIntroSize = 32, kIntroOffset = 36, kLoopFrames = 40, kLoopSize = 44,
                   kLoopOffset = 48, kPcmEnd = 52;
// Kind 2.
constexpr uint32_t kBankCue = 12, kSmfOffset = 16, kSeqParam = 24, kVolume = 28, kMidiSubKey = 29,
                   kMidiEnd = 30;
// The instrument-bank cue (normally kind 1).
constexpr uint32_t kInstrumentData = 12, kInstrumentEnd = 16;
}  // namespace QelCueOffset

constexpr uint32_t kQelCueRecordSize = 52;
constexpr uint32_t kQelCueFlagLoop = 1;

// MIDI instrument bank.
constexpr uint32_t kQelInstrumentEntrySize = 520;
constexpr uint32_t kQelInstrumentRegionSize = 16;
struct QelSoundInstrumentEntry {
  uint8_t program;
  uint8_t volume;
  uint8_t unused[6];
  uint32_t notes[128];  // low 24 bits first region, high 8 bits region count
};
static_assert(sizeof(QelSoundInstrumentEntry) == kQelInstrumentEntrySize);
struct QelSoundInstrumentRegion {
  uint32_t cueKey;
  uint8_t lowVelocity;
  uint8_t highVelocity;
  uint8_t rootNote;
  int8_t fineTune;  // cents
  uint8_t volume;
  uint8_t unused[7];
};
static_assert(sizeof(QelSoundInstrumentRegion) == kQelInstrumentRegionSize);

// Why a sound file was refused as a whole; the reader's first failed read
// says where.
enum class QelSoundFileError : uint8_t {
  None,
  Truncated,      // a read reached past the end of the file
  BadRecordSize,  // a table's record size the engine cannot use
  BadTag,         // a chunk did not start with its tag
  Unsupported,    // a count or format the decoders have no room or code for
};
const char* qelSoundFileErrorName(QelSoundFileError e);

struct QelSoundLoadFailure {
  QelSoundFileError error = QelSoundFileError::None;
  QelReadFailure read;  // the first failed read, when one failed
  explicit operator bool() const { return error != QelSoundFileError::None; }
  // "truncated: group cue table at 12: wanted 520 bytes, 40 left"
  std::string describe() const;
};
// Keeps the reader's first failed read with the error it led to.
void qelSoundNoteFailure(QelSoundLoadFailure& out, QelSoundFileError error, const QelByteReader& reader);
