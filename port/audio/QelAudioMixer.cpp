/*
 * Mixes queued PCM buffers from several voices into a stereo float stream, on the audio device's
 * thread or on the caller's. Buffers enter a voice's ring through submitBuffer, render clears the
 * output and has mixVoice add the started voices to it, and spent buffers leave the ring through
 * the callback, which may queue the next one. Voice setters, rendering and voice creation or
 * removal share one re-entrant lock. advance runs the same mixVoice without output, so positions
 * and callbacks must move alike on both paths.
 */
#include "port/audio/QelAudioMixer.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QEL_MIX_SSE2 1
#else
#define QEL_MIX_SSE2 0
#endif

// Eight frames a step where the processor has 256-bit integer registers;
// chosen at run time so that builds stay portable.
#if QEL_MIX_SSE2 && (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
// The AVX2 functions carry their own target attribute, so the rest of the code need not be built
// for AVX2; kMixAvx2 decides at run time whether they are called.
#define QEL_MIX_AVX2 1
#else
#define QEL_MIX_AVX2 0
#endif

struct QelAudioMixer::State {
  // Recursive because a callback runs inside render with the lock held and may call submitBuffer,
  // which locks again on the same thread. The 16-bit render also calls the float one under it.
  std::recursive_mutex lock;
  // Owned through pointers, so the raw voice pointers handed to callers stay valid when the vector
  // grows or closes a gap.
  std::vector<std::unique_ptr<QelAudioVoice>> voices;
  float masterVolume = 1.0f;
  SDL_AudioDeviceID device = 0;
  bool sdlAudioInit = false;
  // Float mix for the 16-bit render, kept between calls so that its storage is reused.
  std::vector<float> scratch;
};

namespace {
std::string sLastError;
// Reset at the start of each device-mode creation, while sLastError keeps its older text; this
// value therefore tells whether the latest attempt failed.
QelAudioFailure sLastFailure = QelAudioFailure::None;

void deviceCallback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<QelAudioMixer*>(user);
  // SDL gives the length in bytes and render wants frames: 4096 bytes / (4 bytes * 2 channels) =
  // 512 frames.
  mixer->render(reinterpret_cast<float*>(stream),
                static_cast<uint32_t>(len) / (sizeof(float) * kQelAudioOutputChannels));
}

class LockScope {
 public:
  // A null mixer is accepted and simply locks nothing.
  explicit LockScope(QelAudioMixer* m) : mMixer(m) { if (mMixer) mMixer->lock(); }
  ~LockScope() { if (mMixer) mMixer->unlock(); }
 private:
  QelAudioMixer* mMixer;
};

inline float sampleAt(const uint8_t* data, uint32_t bits, uint32_t index) {
  if (bits == 16) {
    int16_t s;
    // Copying the two bytes avoids any demand on the alignment of the submitted data. -32768
    // becomes -1.0 and 32767 just under 1.0.
    std::memcpy(&s, data + index * 2, 2);
    return static_cast<float>(s) * (1.0f / 32768.0f);
  }
  // Unsigned 8-bit has its silence at 128: 0 gives -1.0, 128 gives 0.0 and 255 gives about 0.992.
  return (static_cast<float>(data[index]) - 128.0f) * (1.0f / 128.0f);
}
// Interpolates up to `frames` frames of one buffer while the next frame still
// lies inside it, with the format fixed so the loop holds no format tests;
// returns the frames written.
template <uint32_t Channels, uint32_t Bits>
uint32_t interpolateSpan(const uint8_t* data, uint32_t bufferFrames, uint64_t& position, uint64_t step, float* out,
                         uint32_t frames, float (*gain)[2]) {
  uint64_t pos = position;
  uint32_t f = 0;
  for (; f < frames; ++f) {
    const uint64_t idx = pos >> 32;
    // The last frame has no neighbour here and is left to mixVoice. In a buffer of 100 frames,
    // index 98 is the last one handled.
    if (idx + 1 >= bufferFrames) break;
    // The low 32 bits are the fraction between two frames. At position 10.25, t is 0.25, so
    // samples 0.2 and 0.6 give 0.3.
    const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    for (uint32_t c = 0; c < Channels; ++c) {
      const float s0 = sampleAt(data, Bits, static_cast<uint32_t>(idx) * Channels + c);
      const float s1 = sampleAt(data, Bits, static_cast<uint32_t>(idx + 1) * Channels + c);
      const float s = s0 + (s1 - s0) * t;
      out[f * 2] += s * gain[c][0];
      out[f * 2 + 1] += s * gain[c][1];
    }
    pos += step;
  }
  position = pos;
  return f;
}

// How far interpolateSpan would take the position, without its samples:
// the same frames, the same end position.
uint32_t advanceSpan(uint32_t bufferFrames, uint64_t& position, uint64_t step, uint32_t frames) {
  uint64_t pos = position;
  uint32_t f = 0;
  // The bound must match the break in interpolateSpan. If they differed, advance would retire
  // buffers and call back at other frames than render does.
  for (; f < frames && (pos >> 32) + 1 < bufferFrames; ++f) pos += step;
  position = pos;
  return f;
}

#if QEL_MIX_AVX2
// Set while globals are initialised: the processor check is set up first.
const bool kMixAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// The stereo and mono loops of mixVoice eight frames at a time, with the same
// products and sums per output; returns the frames mixed. The target leaves
// out fused multiply-adds, so each product is rounded before its sum.
__attribute__((target("avx2"))) uint32_t mixStereoAvx2(const int16_t* src, float* dst, uint32_t n, float g00,
                                                       float g01, float g10, float g11) {
  // For a frame (l, r), straight yields (l g00, r g11) and crossed, applied to the swapped pair,
  // yields (r g10, l g01). Their sum is the left and right output.
  const __m256 straight = _mm256_setr_ps(g00, g11, g00, g11, g00, g11, g00, g11);
  const __m256 crossed = _mm256_setr_ps(g10, g01, g10, g01, g10, g01, g10, g01);
  uint32_t i = 0;
  // Whole groups of eight only; the caller finishes the remaining 0 to 7 frames from the returned
  // index.
  for (; i + 8 <= n; i += 8) {
    const __m256i pcm = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 2));
    const __m256 lo = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_castsi256_si128(pcm)));
    const __m256 hi = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_extracti128_si256(pcm, 1)));
    const __m256 mixLo = _mm256_add_ps(_mm256_mul_ps(lo, straight),
                                       _mm256_mul_ps(_mm256_permute_ps(lo, _MM_SHUFFLE(2, 3, 0, 1)), crossed));
    const __m256 mixHi = _mm256_add_ps(_mm256_mul_ps(hi, straight),
                                       _mm256_mul_ps(_mm256_permute_ps(hi, _MM_SHUFFLE(2, 3, 0, 1)), crossed));
    _mm256_storeu_ps(dst + i * 2, _mm256_add_ps(_mm256_loadu_ps(dst + i * 2), mixLo));
    _mm256_storeu_ps(dst + i * 2 + 8, _mm256_add_ps(_mm256_loadu_ps(dst + i * 2 + 8), mixHi));
  }
  return i;
}

__attribute__((target("avx2"))) uint32_t mixMonoAvx2(const int16_t* src, float* dst, uint32_t n, float g0, float g1) {
  // Each mono sample is doubled below, so neighbouring lanes hold the same sample and take the
  // left and right gain in turn.
  const __m256 both = _mm256_setr_ps(g0, g1, g0, g1, g0, g1, g0, g1);
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i pcm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m256 lo = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_unpacklo_epi16(pcm, pcm)));  // m0 m0 .. m3 m3
    const __m256 hi = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_unpackhi_epi16(pcm, pcm)));
    _mm256_storeu_ps(dst + i * 2, _mm256_add_ps(_mm256_loadu_ps(dst + i * 2), _mm256_mul_ps(lo, both)));
    _mm256_storeu_ps(dst + i * 2 + 8, _mm256_add_ps(_mm256_loadu_ps(dst + i * 2 + 8), _mm256_mul_ps(hi, both)));
  }
  return i;
}
#endif
}  // namespace

// ---------------------------------------------------------------- voice

bool QelAudioVoice::submitBuffer(const void* data, uint32_t bytes, bool endOfStream, void* context) {
  LockScope lock(mMixer);
  // Bytes per frame: 16-bit stereo gives 4, so 4096 bytes are 1024 frames and 4098 bytes are
  // refused. A refused buffer leaves the queue untouched.
  uint32_t align = mFormat.channels * (mFormat.bitsPerSample / 8);
  if (data == nullptr || bytes == 0 || bytes % align != 0) return false;
  if (mQueueCount >= kQelAudioMaxQueuedBuffers) return false;
  // The first free slot follows the queued ones around the ring: head 3 with 2 queued gives (3 +
  // 2) % 4 = 1.
  Buffer& b = mQueue[(mQueueHead + mQueueCount) % kQelAudioMaxQueuedBuffers];
  b.data = static_cast<const uint8_t*>(data);
  b.frames = bytes / align;
  b.endOfStream = endOfStream;
  b.context = context;
  ++mQueueCount;
  return true;
}

void QelAudioVoice::start() { LockScope lock(mMixer); mStarted = true; }
// Queue and read position are kept, so a later start goes on from the same place.
void QelAudioVoice::stop() { LockScope lock(mMixer); mStarted = false; }
bool QelAudioVoice::isStarted() const { LockScope lock(mMixer); return mStarted; }
void QelAudioVoice::setVolume(float volume) { LockScope lock(mMixer); mVolume = volume; }
float QelAudioVoice::volume() const { LockScope lock(mMixer); return mVolume; }

void QelAudioVoice::setFrequencyRatio(float ratio) {
  LockScope lock(mMixer);
  if (!(ratio >= 1.0f / 1024.0f)) ratio = 1.0f / 1024.0f;  // also catches NaN
  // The voice's maximum is applied last and so has the final word: with a maximum of 2, a request
  // for 3 gives 2.
  mRatio = std::min(ratio, mMaxRatio);
}
float QelAudioVoice::frequencyRatio() const { LockScope lock(mMixer); return mRatio; }

void QelAudioVoice::setChannelVolumes(uint32_t count, const float* levels) {
  LockScope lock(mMixer);
  // Surplus levels are ignored, and with fewer levels than channels the remaining channels keep
  // theirs.
  for (uint32_t c = 0; c < std::min(count, mFormat.channels); ++c) mChannelVolume[c] = levels[c];
}

void QelAudioVoice::setOutputMatrix(uint32_t sourceChannels, uint32_t outputChannels, const float* levels) {
  LockScope lock(mMixer);
  // A matrix of another shape is ignored as a whole; the old levels stay. For stereo, levels[2] is
  // source channel 1 into output 0.
  if (sourceChannels != mFormat.channels || outputChannels != kQelAudioOutputChannels) return;
  for (uint32_t c = 0; c < sourceChannels; ++c)
    for (uint32_t o = 0; o < outputChannels; ++o) mMatrix[c][o] = levels[c * outputChannels + o];
}

uint32_t QelAudioVoice::queuedBuffers() const { LockScope lock(mMixer); return mQueueCount; }

// ---------------------------------------------------------------- mixer

QelAudioMixer::QelAudioMixer(QelAudioMixerMode mode, uint32_t sampleRate)
    : mState(std::make_unique<State>()), mMode(mode), mSampleRate(sampleRate) {}

std::unique_ptr<QelAudioMixer> QelAudioMixer::create(QelAudioMixerMode mode, uint32_t sampleRate) {
  if (sampleRate == 0) return nullptr;
  std::unique_ptr<QelAudioMixer> mixer(new QelAudioMixer(mode, sampleRate));
  // Pull mode returns before any SDL call and leaves the last failure as it was.
  if (mode == QelAudioMixerMode::Pull) return mixer;
  sLastFailure = QelAudioFailure::None;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sLastError = SDL_GetError();
    sLastFailure = QelAudioFailure::System;
    return nullptr;
  }
  mixer->mState->sdlAudioInit = true;
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = static_cast<int>(sampleRate);
  want.format = AUDIO_F32SYS;
  want.channels = kQelAudioOutputChannels;
  want.samples = 512;
  want.callback = deviceCallback;
  // The device keeps this raw pointer. The mixer lives on the heap, so moving the returned
  // unique_ptr does not change its address.
  want.userdata = mixer.get();
  // With no changes allowed, SDL converts to the hardware's format itself, and the callback can
  // count on stereo float at the requested rate.
  mixer->mState->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (mixer->mState->device == 0) {
    sLastError = SDL_GetError();
    sLastFailure = QelAudioFailure::Output;
    return nullptr;  // the destructor quits the subsystem
  }
  // SDL opens devices paused; this call lets the callback begin.
  SDL_PauseAudioDevice(mixer->mState->device, 0);
  return mixer;
}

QelAudioMixer::~QelAudioMixer() {
  // Closing waits for a running callback, so it must come while mState still exists and before the
  // subsystem is quit. Both tests also serve a creation that failed halfway.
  if (mState->device != 0) SDL_CloseAudioDevice(mState->device);
  if (mState->sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Holding the lock around several voice calls makes them take effect together between two mixes.
// Each lock needs its unlock on the same thread.
void QelAudioMixer::lock() { mState->lock.lock(); }
void QelAudioMixer::unlock() { mState->lock.unlock(); }

QelAudioVoice* QelAudioMixer::createSourceVoice(const QelAudioFormat& format, float maxFrequencyRatio,
                                                QelAudioVoiceCallback* callback) {
  if (format.channels < 1 || format.channels > 2) return nullptr;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return nullptr;
  if (format.sampleRate == 0 || format.sampleRate > 384000) return nullptr;
  // Written as a negated acceptance test so that NaN is refused too.
  if (!(maxFrequencyRatio > 0.0f && maxFrequencyRatio <= 1024.0f)) return nullptr;
  std::unique_ptr<QelAudioVoice> v(new QelAudioVoice());
  v->mMixer = this;
  v->mCallback = callback;
  v->mFormat = format;
  v->mMaxRatio = maxFrequencyRatio;
  // The default matrix is the identity, which would send a mono source to the left output alone;
  // here it feeds both at full level.
  if (format.channels == 1) {
    v->mMatrix[0][0] = 1.0f;
    v->mMatrix[0][1] = 1.0f;
  }
  std::lock_guard<std::recursive_mutex> guard(mState->lock);
  // The voice is complete before the mixing thread can see it. The mixer owns it from here, and it
  // stays silent until start is called.
  mState->voices.push_back(std::move(v));
  return mState->voices.back().get();
}

void QelAudioMixer::destroyVoice(QelAudioVoice* voice) {
  if (voice == nullptr) return;
  std::lock_guard<std::recursive_mutex> guard(mState->lock);
  auto& list = mState->voices;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == voice) {
      // Buffers still queued are dropped without onBufferEnd. When a callback calls this, the lock
      // is re-entered and the voice goes away in the middle of its own mix, hence the check in
      // mixVoice.
      list.erase(it);
      return;
    }
  }
}

void QelAudioMixer::setMasterVolume(float volume) {
  std::lock_guard<std::recursive_mutex> guard(mState->lock);
  mState->masterVolume = volume;
}

float QelAudioMixer::masterVolume() const {
  std::lock_guard<std::recursive_mutex> guard(mState->lock);
  return mState->masterVolume;
}

void QelAudioMixer::render(int16_t* out, uint32_t frames) {
  std::lock_guard<std::recursive_mutex> guard(mState->lock);
  mState->scratch.resize(static_cast<size_t>(frames) * kQelAudioOutputChannels);
  render(mState->scratch.data(), frames);
  for (size_t i = 0; i < mState->scratch.size(); ++i) {
    // The float render has already limited the samples to -1 to 1, so the product fits 16 bits:
    // full scale gives 32767 or -32767.
    const float s = mState->scratch[i] * 32767.0f;
    out[i] = static_cast<int16_t>(std::lrint(s));
  }
}

void QelAudioMixer::render(float* out, uint32_t frames) {
  std::lock_guard<std::recursive_mutex> guard(mState->lock);
  // mixVoice adds to what is there, so the output must start at zero.
  std::fill(out, out + static_cast<size_t>(frames) * kQelAudioOutputChannels, 0.0f);
  // A callback may create or destroy voices; walk by index and re-check.
  for (size_t i = 0; i < mState->voices.size(); ++i) {
    // Fetched anew for each index, since a callback during the previous mix may have changed the
    // vector.
    QelAudioVoice* v = mState->voices[i].get();
    if (v->mStarted) mixVoice(*v, out, frames);
  }
  // The sum of several loud voices, or of a damaged stream, saturates at full
  // scale instead of reaching the device beyond it; a NaN becomes silence.
  float* end = out + static_cast<size_t>(frames) * kQelAudioOutputChannels;
  for (float* p = out; p != end; ++p) *p = *p >= 1.0f ? 1.0f : *p <= -1.0f ? -1.0f : *p == *p ? *p : 0.0f;
}

void QelAudioMixer::advance(uint32_t frames) {
  std::lock_guard<std::recursive_mutex> guard(mState->lock);
  for (size_t i = 0; i < mState->voices.size(); ++i) {
    QelAudioVoice* v = mState->voices[i].get();
    // The null output makes mixVoice count frames, so nothing has to be cleared or saturated here.
    if (v->mStarted) mixVoice(*v, nullptr, frames);
  }
}

void QelAudioMixer::mixVoice(QelAudioVoice& v, float* out, uint32_t frames) {
  const uint32_t channels = v.mFormat.channels;
  const uint32_t bits = v.mFormat.bitsPerSample;
  const float master = mState->masterVolume;
  float gain[2][2];
  for (uint32_t c = 0; c < channels; ++c)
    for (uint32_t o = 0; o < 2; ++o) gain[c][o] = master * v.mVolume * v.mChannelVolume[c] * v.mMatrix[c][o];
  // Source frames per output frame in 32.32 fixed point: a 24000 Hz voice at ratio 1 in a 48000 Hz
  // mix steps by 0.5, which is 0x80000000.
  const uint64_t step = static_cast<uint64_t>(static_cast<double>(v.mFormat.sampleRate) * v.mRatio /
                                              mSampleRate * 4294967296.0);
  QelAudioVoice* self = &v;
  uint32_t f = 0;
  // Tested again for each buffer because a callback may stop the voice or leave the queue empty;
  // the voice then adds nothing to the rest of the output.
  while (f < frames && self->mStarted && self->mQueueCount > 0) {
    const QelAudioVoice::Buffer& b = self->mQueue[self->mQueueHead];
    // At the device rate with no fraction, frames are copied as they are:
    // interpolation would weigh the next frame by zero.
    if (step == (1ull << 32) && bits == 16 && (self->mPosition & 0xFFFFFFFFu) == 0) {
      const uint32_t idx = static_cast<uint32_t>(self->mPosition >> 32);
      // The copy stops before the last frame, which the single-frame step below handles: at index
      // 90 of 100 at most 9 frames are copied. The inner min keeps the unsigned subtraction from
      // wrapping.
      const uint32_t n = std::min(frames - f, b.frames - 1 - std::min(idx, b.frames - 1));
      const int16_t* src = reinterpret_cast<const int16_t*>(b.data) + static_cast<size_t>(idx) * channels;
      float* dst = out ? out + static_cast<size_t>(f) * 2 : nullptr;
      constexpr float k = 1.0f / 32768.0f;
      if (!dst) {
        // Nobody listens: the frames are only counted.
      } else if (channels == 2) {
        // The sample scale is folded into the gains, so the loops can multiply raw integer samples
        // directly.
        const float g00 = gain[0][0] * k, g01 = gain[0][1] * k, g10 = gain[1][0] * k, g11 = gain[1][1] * k;
        uint32_t i = 0;
#if QEL_MIX_AVX2
        if (kMixAvx2) i = mixStereoAvx2(src, dst, n, g00, g01, g10, g11);
#endif
#if QEL_MIX_SSE2
        // Two frames per step: (l g00, r g11) plus (r g10, l g01) is each
        // output's sum with its terms swapped, which rounds the same.
        const __m128 straight = _mm_setr_ps(g00, g11, g00, g11);
        const __m128 crossed = _mm_setr_ps(g10, g01, g10, g01);
        // Goes on from where the wider loop stopped. With 15 frames, AVX2 takes 8, this loop 4 and
        // the scalar loop the last 3; without AVX2 it starts at 0.
        for (; i + 4 <= n; i += 4) {
          const __m128i pcm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 2));
          // Doubling puts each sample in the upper half of a 32-bit lane, and the arithmetic shift
          // brings it down with its sign: 0xFFFE becomes 0xFFFEFFFE, then -2.
          const __m128 lo = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(pcm, pcm), 16));
          const __m128 hi = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(pcm, pcm), 16));
          const __m128 mixLo = _mm_add_ps(_mm_mul_ps(lo, straight),
                                          _mm_mul_ps(_mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)), crossed));
          const __m128 mixHi = _mm_add_ps(_mm_mul_ps(hi, straight),
                                          _mm_mul_ps(_mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)), crossed));
          _mm_storeu_ps(dst + i * 2, _mm_add_ps(_mm_loadu_ps(dst + i * 2), mixLo));
          _mm_storeu_ps(dst + i * 2 + 4, _mm_add_ps(_mm_loadu_ps(dst + i * 2 + 4), mixHi));
        }
#endif
        for (; i < n; ++i) {
          const float l = src[i * 2], r = src[i * 2 + 1];
          dst[i * 2] += l * g00 + r * g10;
          dst[i * 2 + 1] += l * g01 + r * g11;
        }
      } else {
        const float g0 = gain[0][0] * k, g1 = gain[0][1] * k;
        uint32_t i = 0;
#if QEL_MIX_AVX2
        if (kMixAvx2) i = mixMonoAvx2(src, dst, n, g0, g1);
#endif
#if QEL_MIX_SSE2
        const __m128 both = _mm_setr_ps(g0, g1, g0, g1);
        for (; i + 4 <= n; i += 4) {
          // Loads just the 8 bytes of four mono samples, so it does not read past the frames being
          // mixed.
          const __m128i pcm = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i));
          const __m128i twice = _mm_unpacklo_epi16(pcm, pcm);  // m0 m0 m1 m1 m2 m2 m3 m3
          const __m128 lo = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(twice, twice), 16));
          const __m128 hi = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(twice, twice), 16));
          _mm_storeu_ps(dst + i * 2, _mm_add_ps(_mm_loadu_ps(dst + i * 2), _mm_mul_ps(lo, both)));
          _mm_storeu_ps(dst + i * 2 + 4, _mm_add_ps(_mm_loadu_ps(dst + i * 2 + 4), _mm_mul_ps(hi, both)));
        }
#endif
        for (; i < n; ++i) {
          const float m = src[i];
          dst[i * 2] += m * g0;
          dst[i * 2 + 1] += m * g1;
        }
      }
      f += n;
      // Whole frames are added, so the fraction stays zero and the span below finds either no
      // frames left to write or the buffer's last frame.
      self->mPosition += static_cast<uint64_t>(n) << 32;
    }
    // Frames up to the last whole frame of this buffer, where the next frame
    // for interpolation still lies inside it.
    {
      using Span = uint32_t (*)(const uint8_t*, uint32_t, uint64_t&, uint64_t, float*, uint32_t, float (*)[2]);
      const Span span = channels == 2 ? (bits == 16 ? &interpolateSpan<2, 16> : &interpolateSpan<2, 8>)
                                      : (bits == 16 ? &interpolateSpan<1, 16> : &interpolateSpan<1, 8>);
      f += out ? span(b.data, b.frames, self->mPosition, step, out + static_cast<size_t>(f) * 2, frames - f, gain)
               : advanceSpan(b.frames, self->mPosition, step, frames - f);
    }
    uint64_t idx = self->mPosition >> 32;
    // A step above one may already have jumped past the end: from 98 by 2 in a buffer of 100,
    // nothing is left here. A step below one may come here several times, once per turn of the
    // outer loop.
    if (f < frames && idx < b.frames) {
      // The last frame: interpolate towards the next queued buffer's first frame.
      float t = static_cast<float>(self->mPosition & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
      const QelAudioVoice::Buffer* nb = self->mQueueCount > 1
          ? &self->mQueue[(self->mQueueHead + 1) % kQelAudioMaxQueuedBuffers] : nullptr;
      for (uint32_t c = 0; out && c < channels; ++c) {
        float s0 = sampleAt(b.data, bits, static_cast<uint32_t>(idx) * channels + c);
        // With no buffer behind this one, the last sample is held instead of fading towards
        // something unknown.
        float s1 = nb ? sampleAt(nb->data, bits, c) : s0;
        float s = s0 + (s1 - s0) * t;
        out[f * 2] += s * gain[c][0];
        out[f * 2 + 1] += s * gain[c][1];
      }
      // Moves on even without output, keeping advance in step with render.
      self->mPosition += step;
      ++f;
    }
    // Retire every buffer the position has passed, calling back for each.
    while (self->mQueueCount > 0 && (self->mPosition >> 32) >= self->mQueue[self->mQueueHead].frames) {
      // Copied because the slot is freed before the callback runs, and a buffer submitted from
      // there into a full ring's freed slot overwrites it.
      QelAudioVoice::Buffer done = self->mQueue[self->mQueueHead];
      // The overshoot carries into the next buffer: 101.5 in a buffer of 100 becomes 1.5. If the
      // next buffer has a single frame, the loop retires that one as well.
      self->mPosition -= static_cast<uint64_t>(done.frames) << 32;
      self->mQueueHead = (self->mQueueHead + 1) % kQelAudioMaxQueuedBuffers;
      --self->mQueueCount;
      if (self->mCallback) {
        self->mCallback->onBufferEnd(done.context);
        if (done.endOfStream) self->mCallback->onStreamEnd();
      }
      // A callback may have destroyed this voice; stop touching it then.
      bool alive = false;
      for (auto& p : mState->voices) alive = alive || p.get() == self;
      if (!alive) return;
    }
    // The queue ran dry, so the leftover is dropped and the next buffer submitted starts at its
    // first frame. The voice stays started and needs no new start call.
    if (self->mQueueCount == 0) self->mPosition = 0;
    if (f >= frames) break;
  }
}

void qelAudioShowError(const char* text, const char* caption) {
  // Without SDL video running, the message is skipped silently.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

// The pointer refers to the stored text and should be used before another failed creation replaces
// it.
const char* qelAudioLastError() { return sLastError.c_str(); }
QelAudioFailure qelAudioLastFailure() { return sLastFailure; }
