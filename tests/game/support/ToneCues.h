#pragma once
// A sound engine for tests that count the sounds really playing: its cues
// are flat tones of known lengths, served as one group from memory.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "port/audio/QelAudioMixer.h"
#include "tools/sound/QelSoundWriter.h"

namespace gametest {

// Registers each (label, frames) cue, a tone lasting that many 60 Hz frames
// at 48 kHz, starts the engine and loads the group "Sounds/Effects"; the
// group stays loaded while the handle lives.
inline QelTSharedPointer<QelResSoundData> loadToneCues(QelSSoundEng& eng,
                                                       const std::vector<std::pair<uint32_t, uint32_t>>& cues) {
  QelSoundGroupWriter w;
  for (const auto& [label, frames] : cues) {
    QelPcmCueSpec c;
    c.key = label;
    c.rate = 48000;
    c.introFrames = frames * 800;
    std::vector<int16_t> pcm(c.introFrames, 1000);
    c.intro = qelEncodeDct(pcm.data(), c.introFrames, 1, 1, 16);
    w.addPcm(c);
  }
  const QelBytes group = w.finish();
  eng.setReadFunc([group](const std::string&) -> QelTSharedPointer<QelSoundReadRequest> {
    return new QelSoundReadResult(true, group);
  });
  eng.setBankFunc([](std::vector<uint8_t>& b) {
    b = qelWriteSoundBank({});
    return true;
  });
  eng.createXAudio2();
  QelTSharedPointer<QelResSoundData> sounds = eng.loadGroup("Sounds/Effects");
  eng.updateFrame();
  return sounds;
}

// How many players of the cue play now, in one slot or (-1) in any.
inline int playingCues(uint32_t label, int slot = -1) {
  int n = 0;
  QelSSoundEng* sound = QelSSoundEng::getInstance();
  for (uint32_t s = 0; sound && s < kQelSoundSlotCount; ++s)
    if (slot < 0 || s == static_cast<uint32_t>(slot))
      for (const QelSSoundEng::QelPlayerSPtr& p : sound->slotPlayers(s))
        if (p->cueKey() == label && p->isPlaying()) ++n;
  return n;
}

}  // namespace gametest
