// The MIDI sequencer over an arbitrary file and instrument bank: the first
// two bytes give the bank's share of the input and the loop start.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/sound/QelSoundMIDIPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const size_t bankSize = std::min<size_t>(data[0] * 8u, size - 3);
  const uint32_t loopStart = data[1] * 16u;
  const uint8_t stepKind = data[2];
  std::vector<uint8_t> bank(data + 3, data + 3 + bankSize);
  std::vector<uint8_t> smf(data + 3 + bankSize, data + size);
  QelTSharedPointer<QelSoundMIDISequence> s(new QelSoundMIDISequence(
      loopStart, nullptr, smf.data(), static_cast<uint32_t>(smf.size()), bank.data(),
      static_cast<uint32_t>(bank.size()), nullptr));
  const double steps[] = {0.0, 0.008, 0.5, 3.0};
  for (int i = 0; i < 64 && s->playing(); ++i) s->advance(steps[(stepKind + i) & 3]);
  s->stopAllNotes();
  return 0;
}
