// Mixing 16 voices of DCT-coded stereo at 48 kHz through the engine: decode
// in 1/60-second chunks on buffer end, resample and mix. Items are output
// sample frames; "realtime" is how many times faster than playback.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundCodec.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "port/audio/QelAudioMixer.h"
#include "tools/sound/QelSoundWriter.h"

namespace {

// Builds one looping cue per voice, one second long, under keys 0x100 + v. Each voice gets its own
// pitch, so the voices differ in content: voice 0 plays 110 Hz left and 165 Hz right, voice 15
// plays 410 and 465 Hz.
QelBytes musicGroup(uint32_t voices) {
  QelSoundGroupWriter w;
  const uint32_t frames = 48000;
  for (uint32_t v = 0; v < voices; ++v) {
    std::vector<int16_t> pcm(frames * 2);
    for (uint32_t f = 0; f < frames; ++f) {
      double t = f / 48000.0;
      // The two amplitudes add up to at most 3800, so the sum stays well inside int16_t.
      pcm[f * 2] = int16_t(3000 * std::sin(2 * 3.14159 * (110 + 20 * v) * t) + 800 * std::sin(2 * 3.14159 * 3000 * t));
      pcm[f * 2 + 1] = int16_t(3000 * std::sin(2 * 3.14159 * (165 + 20 * v) * t));
    }
    QelPcmCueSpec c;
    c.key = 0x100 + v;
    c.kind = 3;
    c.rate = 48000;
    c.channels = 2;
    c.flags = 1;
    c.loopFrames = frames;
    c.loop = qelEncodeDct(pcm.data(), frames, 2, 2, 16);
    w.addPcm(c);
  }
  return w.finish();
}

void BM_MixSixteenDctStereoVoices(benchmark::State& state) {
  QelSSoundEng::QelOptions o;
  o.pullMode = true;
  o.startSequencer = false;
  QelSSoundEng* eng = QelSSoundEng::create(o);
  QelBytes group = musicGroup(16);
  // Every name gets the same bytes. The lambda holds `group` by reference, so `group` has to live
  // until the engine is destroyed at the end of this function.
  eng->setReadFunc([&](const std::string&) -> QelTSharedPointer<QelSoundReadRequest> {
    return new QelSoundReadResult(true, group);
  });
  eng->createXAudio2();
  auto res = eng->loadGroup("Sounds/Music");
  {
    std::lock_guard<std::recursive_mutex> lock(eng->cueLock());
    eng->releaseQueuedGroups();
  }
  std::vector<QelSSoundEng::QelPlayerSPtr> players;
  // The keys repeat those musicGroup() gave out, 0x100 to 0x10f.
  for (uint32_t v = 0; v < 16; ++v) players.push_back(eng->play(1, 128, 0x100 + v, 0.5f, 1.0f, nullptr));
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    eng->mixer()->render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  const double frames = double(state.iterations()) * 1024;
  state.SetItemsProcessed(int64_t(frames));
  // kIsRate divides the seconds of audio by the measured time. 1000 iterations make 1,024,000
  // frames or 21.3 s of sound; done in 0.1 s, they show as about 213.
  state.counters["realtime"] = benchmark::Counter(frames / 48000.0, benchmark::Counter::kIsRate);
  // Players and the group handle are let go first, so that none of them outlives the engine.
  players.clear();
  res = nullptr;
  QelSSoundEng::destroy();
}
BENCHMARK(BM_MixSixteenDctStereoVoices)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One voice's decoding alone, for comparison with the whole mix.
void BM_DecodeDctStereo(benchmark::State& state) {
  const uint32_t frames = 48000;
  std::vector<int16_t> pcm(frames * 2);
  for (uint32_t f = 0; f < frames; ++f) {
    // The steps are radians per frame: 0.0144 is 2 * pi * 110 / 48000, so this is nearly the
    // signal of voice 0 in the mix.
    pcm[f * 2] = int16_t(3000 * std::sin(f * 0.0144) + 800 * std::sin(f * 0.39));
    pcm[f * 2 + 1] = int16_t(3000 * std::sin(f * 0.0216));
  }
  QelBytes part = qelEncodeDct(pcm.data(), frames, 2, 2, 16);
  QelSoundCodecDecoderDCT d;
  d.setup(part.data(), uint32_t(part.size()));
  std::vector<int16_t> out(800 * 2);
  int64_t produced = 0;
  for (auto _ : state) {
    uint32_t got = 0;
    // A pass over the part takes 60 chunks of 800 frames. Adding `got` rather than 800 keeps a
    // short chunk from inflating the item count.
    if (d.decode(out.data(), 800, got)) d.rewind();
    produced += got;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(produced);
}
BENCHMARK(BM_DecodeDctStereo);

}  // namespace
