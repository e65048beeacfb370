#include "engine/platform/sound/QelSoundEngImpl.h"

#include <cstdio>

#include "engine/platform/sound/QelSoundMIDIPlayer.h"
#include "port/audio/QelAudioMixer.h"

QelSSoundEng::QelImpl::QelImpl(const QelOptions& options) : mPullMode(options.pullMode) {
  QelSoundMIDIPlayer::create(options.startSequencer);
}

QelSSoundEng::QelImpl::~QelImpl() {
  QelSoundMIDIPlayer::destroy();
  mMixer.reset();
}

void QelSSoundEng::QelImpl::createOutput() {
  // Once only: live players hold voices of the first mixer.
  if (mMixer) return;
  mMixer = QelAudioMixer::create(mPullMode ? QelAudioMixerMode::Pull : QelAudioMixerMode::Device);
  if (!mMixer) {
    // The box says which step failed; why is only on standard error.
    const char* text = qelAudioLastFailure() == QelAudioFailure::Output ? "Failed creating mastering voice"
                                                                          : "Failed to init XAudio2 engine";
    std::fprintf(stderr, "%s: no sound output: %s\n", text, qelAudioLastError());
    qelAudioShowError(text, "Error");
  }
}
