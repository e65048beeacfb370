#pragma once
// The sound engine's output side: the mixer with its master output, and the
// MIDI sequencer, which the implementation creates and releases.
#include <memory>

#include "engine/platform/sound/QelSSoundEng.h"

class QelSSoundEng::QelImpl {
 public:
  // Creates the MIDI player singleton (its thread unless stepped by hand).
  explicit QelImpl(const QelOptions& options);
  // Releases the MIDI player, then the mixer.
  ~QelImpl();
  QelImpl(const QelImpl&) = delete;
  QelImpl& operator=(const QelImpl&) = delete;

  // Opens the mixer and its master output once; on failure the box names the
  // step that failed and every later play fails silently.
  void createOutput();
  QelAudioMixer* mixer() const { return mMixer.get(); }

 private:
  std::unique_ptr<QelAudioMixer> mMixer;
  bool mPullMode;
};
