// The MIDI sequencer over an arbitrary file and instrument bank: the first
// two bytes give the bank's share of the input and the loop start, the third
// the steps' lengths. One input in two plays instead through the sequencer's
// own passes, as its thread makes them, over a queue of the song and a copy.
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
  if (stepKind & 4) {
    QelSoundMIDIPlayer sequencer(false);
    const uint32_t smfSize = static_cast<uint32_t>(smf.size()), bankSize = static_cast<uint32_t>(bank.size());
    for (int copy = 0; copy < 2; ++copy)
      sequencer.createPlayer(loopStart, nullptr, smf.data(), smfSize, bank.data(), bankSize, nullptr);
    for (int i = 0; i < 64 && sequencer.activeCount() + (i == 0) > 0; ++i) sequencer.sequencerStep(steps[(stepKind + i) & 3]);
    return 0;
  }
  for (int i = 0; i < 64 && s->playing(); ++i) s->advance(steps[(stepKind + i) & 3]);
  s->stopAllNotes();
  return 0;
}
