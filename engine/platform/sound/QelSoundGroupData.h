#pragma once
// The bytes of one loaded group file and the cue records parsed from it.
// Cue records are validated once, when the group is registered: a record
// whose fields reach outside the file, or whose format the decoders cannot
// produce, is left out of the cue map.
#include <cstdint>
#include <vector>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/object/QelSharedInstance.h"
#include "engine/platform/sound/QelSoundFormat.h"

struct QelSoundCue {
  uint32_t key = 0;
  uint32_t groupKey = 0;
  uint8_t kind = 0;
  uint8_t yield = 0;
  uint8_t subKey = 0;
  // Kinds 0 and 3.
  uint32_t rate = 0;
  uint8_t channels = 0;
  uint8_t bits = 0;
  uint32_t flags = 0;
  uint32_t codecParam = 0;
  uint32_t introFrames = 0, introSize = 0;
  const uint8_t* introData = nullptr;
  uint32_t loopFrames = 0, loopSize = 0;
  const uint8_t* loopData = nullptr;
  // Kind 2.
  uint32_t bankCue = 0;
  const uint8_t* smfData = nullptr;
  uint32_t smfSize = 0;  // up to the end of the file
  uint32_t seqParam = 0;
  uint8_t volume = 0;
  // Any kind: the data an instrument-bank cue points at (offset 12).
  const uint8_t* instrumentData = nullptr;
  uint32_t instrumentSize = 0;
};

class QelSoundGroupData : public QelTSharedInstanceAtomic<QelSoundGroupData> {
 public:
  // Keeps the bytes and parses the table; false (no cues) for a bad head.
  explicit QelSoundGroupData(std::vector<uint8_t> bytes);
  bool valid() const { return mValid; }
  // Why the file was refused, with the first failed read; empty while valid.
  const QelSoundLoadFailure& failure() const { return mFailure; }
  const std::vector<QelSoundCue>& cues() const { return mCues; }
  // Every record key of the table, including records that were refused.
  const std::vector<uint32_t>& recordKeys() const { return mKeys; }
  const std::vector<uint8_t>& bytes() const { return mBytes; }

 private:
  std::vector<uint8_t> mBytes;
  std::vector<QelSoundCue> mCues;
  std::vector<uint32_t> mKeys;
  bool mValid = false;
  QelSoundLoadFailure mFailure;
};
using QelSoundGroupDataSPtr = QelTSharedPointer<QelSoundGroupData>;
