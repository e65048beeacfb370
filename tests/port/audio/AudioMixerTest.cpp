/*
 * Checks the audio mixer mostly in pull mode, where the test asks for frames and so decides
 * exactly how far the voices move. The usual path is to create a mixer, add source voices, queue
 * sample buffers, start the voices, and compare the rendered frames with values worked out by hand
 * or by a model. Recorder collects the buffer and stream callbacks, which tell when queued data
 * has been used up. Voices consume nothing until they are started, so queueing and volume settings
 * can come first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "port/audio/QelAudioMixer.h"

namespace {

// Keeps buffer contexts as integers in the order they came back, so tests can tag buffers with
// small numbers. When resubmitTo is set, onBufferEnd queues another buffer from inside the
// callback, while a render is still running; resubmitData has to be set along with it.
struct Recorder : QelAudioVoiceCallback {
  std::vector<intptr_t> ends;
  int streamEnds = 0;
  QelAudioVoice* resubmitTo = nullptr;
  const std::vector<int16_t>* resubmitData = nullptr;
  void onBufferEnd(void* ctx) override {
    ends.push_back(reinterpret_cast<intptr_t>(ctx));
    // The length is in bytes, two for each 16-bit sample.
    if (resubmitTo) resubmitTo->submitBuffer(resubmitData->data(), uint32_t(resubmitData->size() * 2), false, ctx);
  }
  void onStreamEnd() override { ++streamEnds; }
};

// The result is interleaved stereo: frame i has its first output at out[2 * i] and its second at
// out[2 * i + 1].
std::vector<float> render(QelAudioMixer& m, uint32_t frames) {
  std::vector<float> out(frames * 2);
  m.render(out.data(), frames);
  return out;
}

// A sample of 16384 is 0.5 of full scale; voice and master volume of 0.5 each bring it to 0.125 on
// both outputs. The matrix then scales the outputs separately: 0.125 * 0.25 = 0.03125 and 0.125 *
// 1 = 0.125.
TEST(AudioMixer, MonoVoiceReachesBothOutputsWithVoiceAndMasterVolume) {
  auto mixer = QelAudioMixer::create(QelAudioMixerMode::Pull);
  Recorder rec;
  QelAudioVoice* v = mixer->createSourceVoice({1, 48000, 16}, 32.0f, &rec);
  ASSERT_NE(v, nullptr);
  std::vector<int16_t> pcm(64, 16384);
  ASSERT_TRUE(v->submitBuffer(pcm.data(), 128, false, nullptr));
  auto silent = render(*mixer, 8);  // not started yet: nothing consumed
  EXPECT_EQ(silent[0], 0.0f);
  EXPECT_EQ(v->queuedBuffers(), 1u);
  v->start();
  v->setVolume(0.5f);
  mixer->setMasterVolume(0.5f);
  auto out = render(*mixer, 8);
  for (float s : out) EXPECT_FLOAT_EQ(s, 0.125f);
  const float pan[2] = {0.25f, 1.0f};
  v->setOutputMatrix(1, 2, pan);
  out = render(*mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.03125f);
  EXPECT_FLOAT_EQ(out[1], 0.125f);
}

// The first channel is 8192 / 32768 = 0.25 at level 1, the second -0.5 at level 0.5, so -0.25. The
// buffer holds two equal frames, one for each render, so the change between the renders comes from
// the matrix alone.
TEST(AudioMixer, StereoChannelVolumesAndMatrix) {
  auto mixer = QelAudioMixer::create(QelAudioMixerMode::Pull);
  QelAudioVoice* v = mixer->createSourceVoice({2, 48000, 16}, 2.0f, nullptr);
  std::vector<int16_t> pcm = {8192, -16384, 8192, -16384};
  v->submitBuffer(pcm.data(), 8, false, nullptr);
  const float vols[2] = {1.0f, 0.5f};
  v->setChannelVolumes(2, vols);
  v->start();
  auto out = render(*mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], -0.25f);
  // Entries go by source channel, then output: the first pair sends channel 0 to output 1, the
  // second sends channel 1 to output 0.
  const float swap[4] = {0, 1, 1, 0};
  v->setOutputMatrix(2, 2, swap);
  out = render(*mixer, 1);
  EXPECT_FLOAT_EQ(out[0], -0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);
}

// How many output frames a 96-frame buffer lasts, by source rate and ratio.
TEST(AudioMixer, RateAndFrequencyRatioSetConsumption) {
  // outFrames is 96 / (rate / 48000 * ratio). At 24000 Hz and ratio 0.5 each output frame moves a
  // quarter of a source frame, so the buffer lasts 384.
  struct Case { uint32_t rate; float ratio; uint32_t outFrames; } cases[] = {
      {48000, 1.0f, 96}, {48000, 2.0f, 48}, {24000, 1.0f, 192}, {24000, 0.5f, 384},
      {48000, 32.0f, 3}, {48000, 100.0f, 3} /* clamped to 32 */};
  for (const Case& c : cases) {
    auto mixer = QelAudioMixer::create(QelAudioMixerMode::Pull);
    Recorder rec;
    QelAudioVoice* v = mixer->createSourceVoice({1, c.rate, 16}, 32.0f, &rec);
    std::vector<int16_t> pcm(96, 1000);
    v->submitBuffer(pcm.data(), 192, true, reinterpret_cast<void*>(7));
    v->setFrequencyRatio(c.ratio);
    v->start();
    uint32_t frames = 0;
    // One frame at a time makes the count exact to the frame in which the callback comes; the
    // limit of 1000 ends the loop if it never does.
    while (rec.ends.empty() && frames < 1000) {
      render(*mixer, 1);
      ++frames;
    }
    EXPECT_EQ(frames, c.outFrames) << "rate " << c.rate << " ratio " << c.ratio;
    EXPECT_EQ(rec.ends.front(), 7);
    EXPECT_EQ(rec.streamEnds, 1);
  }
}

// At 24000 Hz each output frame moves half a source frame. Output 3 stands at position 1.5,
// between the last sample of the first buffer (0.25) and the first of the second (0.5), and must
// give 0.375; a mixer that held or restarted at the join would not.
TEST(AudioMixer, LinearInterpolationAcrossBuffers) {
  auto mixer = QelAudioMixer::create(QelAudioMixerMode::Pull);
  QelAudioVoice* v = mixer->createSourceVoice({1, 24000, 16}, 2.0f, nullptr);
  std::vector<int16_t> a = {0, 8192}, b = {16384};
  v->submitBuffer(a.data(), 4, false, nullptr);
  v->submitBuffer(b.data(), 2, false, nullptr);
  v->start();
  auto out = render(*mixer, 5);
  const float want[] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(out[i * 2], want[i]) << "frame " << i;
}

// The mix against a plain double-precision model: buffers joined end to end,
// linear interpolation at the 32.32 position, per-channel gain master ×
// voice × channel level × matrix. Each case mixes a few voices at once and
// renders in uneven pieces, so block loops meet their tails and buffer ends.
TEST(AudioMixer, MixMatchesAPlainModel) {
  // The matrix holds two gains per source channel, so a mono voice uses levels[0] and the first
  // two matrix entries.
  struct VoiceCase {
    uint32_t channels, rate;
    float ratio, volume;
    float levels[2];
    float matrix[4];
  };
  struct Case {
    float master;
    std::vector<VoiceCase> voices;
  };
  const Case cases[] = {
      {1.0f, {{2, 48000, 1.0f, 1.0f, {1, 1}, {1, 0, 0, 1}}}},
      {0.7f, {{2, 48000, 1.0f, 0.5f, {0.9f, 0.3f}, {0.8f, 0.2f, -0.4f, 1.1f}}, {1, 48000, 1.0f, 0.25f, {1, 1}, {0.6f, 0.9f}}}},
      {1.3f, {{1, 48000, 0.75f, 0.8f, {1, 1}, {1, 0.5f}}, {2, 44100, 1.0f, 0.6f, {1, 0.7f}, {1, 0, 0.3f, 1}}}},
      {0.9f, {{2, 48000, 1.5f, 1.0f, {1, 1}, {0.5f, 0.5f, 0.5f, -0.5f}}, {1, 22050, 1.0f, 0.4f, {1, 1}, {1, 1}}}},
  };
  // Together 601 frames. A voice that moves one source frame per output frame runs out at 601 of
  // the 900 rendered, so the silence after its end is compared too.
  const uint32_t lengths[] = {333, 17, 1, 250};  // frames per buffer, queued together
  const uint32_t pieces[] = {1, 7, 64, 5, 129, 3, 256};
  // The fixed seed gives the same samples on each run, so a failing frame can be found again. The
  // arithmetic wraps at 32 bits, and the upper 16 become the sample.
  uint32_t seed = 99;
  auto rnd = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
  for (size_t ci = 0; ci < std::size(cases); ++ci) {
    const Case& c = cases[ci];
    auto mixer = QelAudioMixer::create(QelAudioMixerMode::Pull);
    mixer->setMasterVolume(c.master);
    std::vector<std::vector<int16_t>> data;  // per voice, all buffers joined
    for (const VoiceCase& vc : c.voices) {
      QelAudioVoice* v = mixer->createSourceVoice({vc.channels, vc.rate, 16}, 4.0f, nullptr);
      data.emplace_back();
      for (uint32_t len : lengths)
        for (uint32_t i = 0; i < len * vc.channels; ++i) data.back().push_back(int16_t(rnd() >> 16));
      // Buffers are submitted once the voice's samples are complete, since another push_back could
      // move the storage the pointers refer to. Adding the next voice moves the inner vectors but
      // not their storage.
      size_t at = 0;
      for (uint32_t len : lengths) {
        ASSERT_TRUE(v->submitBuffer(data.back().data() + at, len * vc.channels * 2, false, nullptr));
        at += len * vc.channels;
      }
      v->setFrequencyRatio(vc.ratio);
      v->setVolume(vc.volume);
      v->setChannelVolumes(vc.channels, vc.levels);
      v->setOutputMatrix(vc.channels, 2, vc.matrix);
      v->start();
    }
    const uint32_t total = 900;
    std::vector<float> got;
    // The last piece is cut to fit: after 674 frames the next piece would be 256, but 226 are left
    // of 900.
    for (uint32_t i = 0; got.size() < total * 2; ++i) {
      auto part = render(*mixer, std::min(pieces[i % 7], total - uint32_t(got.size() / 2)));
      got.insert(got.end(), part.begin(), part.end());
    }
    std::vector<double> want(total * 2, 0.0);
    for (size_t vi = 0; vi < c.voices.size(); ++vi) {
      const VoiceCase& vc = c.voices[vi];
      const std::vector<int16_t>& s = data[vi];
      const uint64_t frames = s.size() / vc.channels;
      // The step is a 32.32 fixed-point number, cut to whole units. At 48000 Hz and ratio 0.75,
      // output frame 3 has position 2.25: idx is 2 and t is 0.25.
      const uint64_t step = uint64_t(double(vc.rate) * vc.ratio / 48000.0 * 4294967296.0);
      for (uint32_t f = 0; f < total; ++f) {
        const uint64_t pos = f * step, idx = pos >> 32;
        // Past its last frame a voice adds nothing, while the other voices of the case go on.
        if (idx >= frames) break;
        const double t = double(pos & 0xFFFFFFFFu) / 4294967296.0;
        for (uint32_t ch = 0; ch < vc.channels; ++ch) {
          const double s0 = s[idx * vc.channels + ch] / 32768.0;
          // The very last frame has no successor to blend towards, so the model holds its value.
          const double s1 = idx + 1 < frames ? s[(idx + 1) * vc.channels + ch] / 32768.0 : s0;
          const double x = s0 + (s1 - s0) * t;
          for (uint32_t o = 0; o < 2; ++o)
            want[f * 2 + o] += x * double(c.master) * vc.volume * vc.levels[ch] * vc.matrix[ch * 2 + o];
        }
      }
    }
    // Float rounding of a handful of products and sums of values below 4;
    // the output saturates at full scale.
    for (uint32_t i = 0; i < total * 2; ++i)
      ASSERT_NEAR(got[i], std::clamp(want[i], -1.0, 1.0), 2e-6)
          << "case " << ci << " frame " << i / 2 << " output " << i % 2;
  }
}

// A mixer moved on without output ends where a rendering one does: the same
// buffers retired with the same callbacks after every piece, and the frames
// rendered afterwards alike to the bit. By format, with the device-rate copy
// and the interpolating paths, buffers of one frame and a stream's end.
TEST(AudioMixer, AdvancingWithoutOutputEndsWhereRenderingDoes) {
  // The slowest case, 22050 Hz, needs about 1308 output frames for its 601 source frames; one
  // round of the pieces is 465, so three rounds, 21 pieces, are enough and the limit of 40 is not
  // reached.
  struct Case { uint32_t channels, rate, bits; float ratio; } cases[] = {
      {1, 48000, 16, 1.0f}, {2, 48000, 16, 1.0f}, {2, 48000, 16, 0.75f}, {1, 22050, 16, 1.0f},
      {2, 44100, 8, 1.3f}, {1, 48000, 8, 1.0f}};
  const uint32_t lengths[] = {333, 1, 17, 250};
  const uint32_t pieces[] = {1, 7, 64, 5, 129, 3, 256};
  for (size_t ci = 0; ci < std::size(cases); ++ci) {
    const Case& c = cases[ci];
    // Bytes per frame: 4 for 16-bit stereo, 1 for 8-bit mono.
    const uint32_t align = c.channels * c.bits / 8;
    std::vector<uint8_t> bytes;
    for (uint32_t len : lengths)
      for (uint32_t i = 0; i < len * align; ++i) bytes.push_back(uint8_t(i * 37 + len));
    auto rendered = QelAudioMixer::create(QelAudioMixerMode::Pull);
    auto advanced = QelAudioMixer::create(QelAudioMixerMode::Pull);
    Recorder heard, moved;
    for (auto [mixer, rec] : {std::pair{rendered.get(), &heard}, std::pair{advanced.get(), &moved}}) {
      QelAudioVoice* v = mixer->createSourceVoice({c.channels, c.rate, c.bits}, 4.0f, rec);
      size_t at = 0;
      for (size_t b = 0; b < std::size(lengths); ++b) {
        const bool last = b + 1 == std::size(lengths);
        // The context is the buffer's index, so equal ends lists mean the same buffers in the same
        // order. The last buffer is marked as the stream's end, which is what stops the loop
        // below.
        ASSERT_TRUE(v->submitBuffer(bytes.data() + at, lengths[b] * align, last, reinterpret_cast<void*>(b)));
        at += lengths[b] * align;
      }
      v->setFrequencyRatio(c.ratio);
      v->start();
    }
    for (size_t p = 0; heard.streamEnds == 0 && p < 40; ++p) {
      const uint32_t frames = pieces[p % std::size(pieces)];
      render(*rendered, frames);
      advanced->advance(frames);
      ASSERT_EQ(moved.ends, heard.ends) << "case " << ci << " piece " << p;
      ASSERT_EQ(moved.streamEnds, heard.streamEnds) << "case " << ci << " piece " << p;
      // By now both mixers have moved 1 + 7 + 64 + 5 = 77 frames. Both render the same 50 here,
      // which keeps them level for the pieces that follow.
      if (p == 3) {
        // Midway, the positions must agree sample for sample.
        ASSERT_EQ(render(*advanced, 50), render(*rendered, 50)) << "case " << ci;
      }
    }
    EXPECT_EQ(heard.streamEnds, 1) << "case " << ci << ": the stream was played to its end";
  }
}

TEST(AudioMixer, LoudVoicesSaturateAtFullScale) {
  auto mixer = QelAudioMixer::create(QelAudioMixerMode::Pull);
  std::vector<int16_t> loud(16, 30000), quiet(16, -30000);
  const struct { const std::vector<int16_t>* pcm; float volume; } voices[] = {{&loud, 1.0f}, {&loud, 0.9f}};
  for (const auto& c : voices) {
    QelAudioVoice* v = mixer->createSourceVoice({1, 48000, 16}, 2.0f, nullptr);
    v->submitBuffer(c.pcm->data(), uint32_t(c.pcm->size() * 2), false, nullptr);
    v->setVolume(c.volume);
    v->start();
  }
  QelAudioVoice* low = mixer->createSourceVoice({1, 48000, 16}, 2.0f, nullptr);
  low->submitBuffer(quiet.data(), uint32_t(quiet.size() * 2), false, nullptr);
  low->setVolume(0.5f);
  low->start();
  mixer->setMasterVolume(1.5f);
  // 1.5 * (0.92 + 0.82 - 0.46) is well past full scale.
  for (float s : render(*mixer, 4)) EXPECT_EQ(s, 1.0f);
  // Four more of the 16 queued frames, so the sum is unchanged. The top 16-bit value is 32767;
  // scaling 1.0 to 32768 would not fit.
  std::vector<int16_t> pcm(8);
  mixer->render(pcm.data(), 4);
  for (int16_t s : pcm) EXPECT_EQ(s, 32767);
}

// A queue takes kQelAudioMaxQueuedBuffers buffers and refuses the next with false. A finished
// buffer must have left the queue before its callback runs, or the resubmission would meet the
// limit and the count at the end would fall short.
TEST(AudioMixer, QueueLimitAndResubmitFromCallback) {
  auto mixer = QelAudioMixer::create(QelAudioMixerMode::Pull);
  Recorder rec;
  QelAudioVoice* v = mixer->createSourceVoice({1, 48000, 16}, 2.0f, &rec);
  std::vector<int16_t> pcm(10, 100);
  for (uint32_t i = 0; i < kQelAudioMaxQueuedBuffers; ++i)
    EXPECT_TRUE(v->submitBuffer(pcm.data(), 20, false, reinterpret_cast<void*>(intptr_t(i))));
  EXPECT_FALSE(v->submitBuffer(pcm.data(), 20, false, nullptr));
  EXPECT_FALSE(v->submitBuffer(pcm.data(), 3, false, nullptr)) << "partial frame";
  // Set after the queue is filled. From here each 10-frame buffer that ends is replaced at once,
  // so 100 frames give ten callbacks.
  rec.resubmitTo = v;
  rec.resubmitData = &pcm;
  v->start();
  render(*mixer, 100);  // ten buffers' worth: the callback keeps the queue full
  EXPECT_EQ(rec.ends.size(), 10u);
  EXPECT_EQ(v->queuedBuffers(), kQelAudioMaxQueuedBuffers);
  v->stop();
  render(*mixer, 100);
  EXPECT_EQ(rec.ends.size(), 10u) << "a stopped voice consumes nothing";
}

// Each call spoils one value of a valid request: three channels, 24 bits, a rate of 0, a largest
// ratio of 0. Refusal is a null voice.
TEST(AudioMixer, RefusesBadFormats) {
  auto mixer = QelAudioMixer::create(QelAudioMixerMode::Pull);
  EXPECT_EQ(mixer->createSourceVoice({3, 48000, 16}, 2.0f, nullptr), nullptr);
  EXPECT_EQ(mixer->createSourceVoice({1, 48000, 24}, 2.0f, nullptr), nullptr);
  EXPECT_EQ(mixer->createSourceVoice({1, 0, 16}, 2.0f, nullptr), nullptr);
  EXPECT_EQ(mixer->createSourceVoice({1, 48000, 16}, 0.0f, nullptr), nullptr);
}

// The driver variable is set before the mixer is created, because SDL chooses its driver when
// audio starts. Without a device the test is skipped, not failed.
TEST(AudioMixer, DeviceModeOpensOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
  auto mixer = QelAudioMixer::create(QelAudioMixerMode::Device);
  if (!mixer) GTEST_SKIP() << "no audio device: " << qelAudioLastError();
  EXPECT_EQ(mixer->mode(), QelAudioMixerMode::Device);
}

}  // namespace
