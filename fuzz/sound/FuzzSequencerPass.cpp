// The MIDI sequencer thread's passes over a parsed song and a copy of it,
// at clock readings the input gives: the first two bytes give the bank's
// share of the input and the loop start, as for the file reader's target;
// the third the number of passes (up to 32), and each pass five bytes, the
// gap since the previous pass in microseconds (four bytes) shifted up by the
// fifth's low four bits, up to some four years, as a machine that slept
// between two passes gives. Then the bank and the song. The passes end when
// the songs have ended; however long a gap, a pass returns.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/sound/QelSoundMIDIPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint32_t loopStart = data[1] * 16u;
  const size_t passes = data[2] % 33u;
  if (size < 3 + passes * 5) return 0;
  const uint8_t* gaps = data + 3;
  const uint8_t* rest = gaps + passes * 5;
  const size_t restSize = size - 3 - passes * 5;
  const size_t bankSize = std::min<size_t>(data[0] * 8u, restSize);
  std::vector<uint8_t> bank(rest, rest + bankSize);
  std::vector<uint8_t> smf(rest + bankSize, rest + restSize);

  QelSoundMIDIPlayer sequencer(false);
  for (int copy = 0; copy < 2; ++copy)
    sequencer.createPlayer(loopStart, nullptr, smf.data(), static_cast<uint32_t>(smf.size()), bank.data(),
                           static_cast<uint32_t>(bank.size()), nullptr);
  auto now = std::chrono::steady_clock::now();
  for (size_t i = 0; i < passes; ++i) {
    uint32_t micros;
    std::memcpy(&micros, gaps + i * 5, 4);
    now += std::chrono::microseconds(uint64_t{micros} << (gaps[i * 5 + 4] & 15));
    sequencer.sequencerPass(now);
    if (sequencer.activeCount() == 0) break;
  }
  return 0;
}
