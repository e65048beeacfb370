#pragma once
// A small voice mixer shaped like the source-voice service the sound engine
// expects: source voices with a short queue of submitted buffers, a frequency
// ratio, a volume, an output matrix into the stereo master and buffer-end /
// stream-end callbacks. Voices are mixed either by the audio device's thread
// or, in pull mode, by whoever calls render (tests, benchmarks), so results
// are exact and need no device. No SDL type leaks out of this header.
#include <cstdint>
#include <memory>

// Most buffers a voice keeps queued (the engine's ring holds four chunks).
constexpr uint32_t kQelAudioMaxQueuedBuffers = 4;
// The master mix is always stereo.
constexpr uint32_t kQelAudioOutputChannels = 2;

struct QelAudioFormat {
  uint32_t channels = 2;       // 1 or 2
  uint32_t sampleRate = 48000; // frames per second
  uint32_t bitsPerSample = 16; // 8 (unsigned) or 16 (signed)
};

// Runs on the mixer thread with the mixer lock held; the callee may submit
// the next buffer to the same voice from inside it.
class QelAudioVoiceCallback {
 public:
  virtual ~QelAudioVoiceCallback() = default;
  virtual void onBufferEnd(void* bufferContext) = 0;
  virtual void onStreamEnd() = 0;
};

enum class QelAudioMixerMode : uint8_t {
  Device,  // opens the default output device and mixes on its thread
  Pull,    // no device: render() produces frames on demand
};

class QelAudioMixer;

class QelAudioVoice {
 public:
  // Queues a buffer (not copied: it must stay valid until its buffer end).
  // Fails when the queue is full or the size is not whole frames.
  bool submitBuffer(const void* data, uint32_t bytes, bool endOfStream, void* context);
  void start();
  void stop();
  bool isStarted() const;
  void setVolume(float volume);
  float volume() const;
  // Clamped to [1/1024, the voice's maximum ratio].
  void setFrequencyRatio(float ratio);
  float frequencyRatio() const;
  // Levels per source channel, multiplying that channel before the matrix.
  void setChannelVolumes(uint32_t count, const float* levels);
  // Row-major [source channel][output channel] levels.
  void setOutputMatrix(uint32_t sourceChannels, uint32_t outputChannels, const float* levels);
  uint32_t queuedBuffers() const;
  const QelAudioFormat& format() const { return mFormat; }

 private:
  friend class QelAudioMixer;
  QelAudioVoice() = default;
  QelAudioMixer* mMixer = nullptr;
  QelAudioVoiceCallback* mCallback = nullptr;
  QelAudioFormat mFormat;
  float mMaxRatio = 2.0f;
  float mRatio = 1.0f;
  float mVolume = 1.0f;
  float mChannelVolume[2] = {1.0f, 1.0f};
  float mMatrix[2][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
  bool mStarted = false;
  struct Buffer {
    const uint8_t* data;
    uint32_t frames;
    bool endOfStream;
    void* context;
  };
  Buffer mQueue[kQelAudioMaxQueuedBuffers] = {};
  uint32_t mQueueHead = 0;
  uint32_t mQueueCount = 0;
  // Read position in frames within the buffer at the queue head, 32.32 fixed.
  uint64_t mPosition = 0;
  QelAudioVoice* mNext = nullptr;
};

class QelAudioMixer {
 public:
  // Device mode falls back to failure (null) when no device can be opened.
  static std::unique_ptr<QelAudioMixer> create(QelAudioMixerMode mode, uint32_t sampleRate = 48000);
  ~QelAudioMixer();
  QelAudioMixer(const QelAudioMixer&) = delete;
  QelAudioMixer& operator=(const QelAudioMixer&) = delete;

  // Null for an unsupported format or a ratio limit outside (0, 1024].
  QelAudioVoice* createSourceVoice(const QelAudioFormat& format, float maxFrequencyRatio,
                                   QelAudioVoiceCallback* callback);
  // Waits for a running mix to finish; no callback of the voice runs afterwards.
  void destroyVoice(QelAudioVoice* voice);

  void setMasterVolume(float volume);
  float masterVolume() const;
  uint32_t sampleRate() const { return mSampleRate; }
  QelAudioMixerMode mode() const { return mMode; }

  // Mixes `frames` stereo frames into `out` (interleaved float), saturated at
  // full scale (-1 to 1). In device mode the device thread calls this; in pull
  // mode the caller does.
  void render(float* out, uint32_t frames);
  // Same, converted to signed 16-bit.
  void render(int16_t* out, uint32_t frames);
  // Plays `frames` frames as render does, the voices' positions, retired
  // buffers and callbacks the same, without producing a sample: for a run
  // that nobody listens to.
  void advance(uint32_t frames);

  // The mixer lock, re-entrant so callbacks may submit.
  void lock();
  void unlock();

  struct Device;

 private:
  QelAudioMixer(QelAudioMixerMode mode, uint32_t sampleRate);
  // A null `out` only moves the voice on (see advance).
  void mixVoice(QelAudioVoice& v, float* out, uint32_t frames);

  struct State;
  std::unique_ptr<State> mState;
  QelAudioMixerMode mMode;
  uint32_t mSampleRate;
};

// Shows an error message box when a display is available; returns without
// one otherwise. Used for the audio start-up failures.
void qelAudioShowError(const char* text, const char* caption);
// Why the last device-mode creation failed.
const char* qelAudioLastError();
// Which step of the last device-mode creation failed: starting the audio
// system, or opening the output (the stereo voice everything mixes into).
enum class QelAudioFailure : uint8_t { None, System, Output };
QelAudioFailure qelAudioLastFailure();
