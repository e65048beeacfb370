// The MIDI sequencer in a frame-exact run of the program: it advances with
// the frames, so what is heard after N frames is the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/sound/QelResSound.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "tests/support/QelTestEngine.h"
#include "tools/sound/QelSoundEncoder.h"
#include "tools/sound/QelSoundWriter.h"

namespace {

constexpr uint32_t kNoteCue = 0x1000, kBankCue = 0xB0, kSongCue = 0xC0;
constexpr const char* kGroup = "Sounds/FrameSong";

// One instrument whose note 60 plays a steady looping tone; a song at 960
// ticks a second with that note from tick 0 to 100 and from 470 to 950.
QelBytes songGroup() {
  QelPcmCueSpec tone;
  tone.key = kNoteCue;
  tone.kind = 3;
  tone.rate = 48000;
  tone.channels = 1;
  tone.flags = 1;
  tone.loopFrames = 4800;
  const std::vector<int16_t> level(tone.loopFrames, 1000);
  tone.loop = qelEncodeDct(level.data(), tone.loopFrames, 1, 1, 16);
  QelInstrumentSpec piano;
  piano.notes.push_back({60, {{kNoteCue, 0, 127, 60, 0, 127}}});
  QelSmfWriter smf(480);
  smf.beginTrack();
  smf.tempo(0, 500000);
  smf.noteOn(0, 0, 60, 100);
  smf.noteOff(100, 0, 60);
  smf.noteOn(370, 0, 60, 100);
  smf.noteOff(480, 0, 60);
  QelMidiCueSpec song;
  song.key = kSongCue;
  song.bankCue = kBankCue;
  song.smf = smf.finish();
  song.volume = 180;
  QelSoundGroupWriter w;
  w.addPcm(tone);
  w.addInstrumentBank(kBankCue, qelWriteInstrumentBank({piano}));
  w.addMidi(song);
  return w.finish();
}

// The first frame's boot: the group comes from memory, there is no bank.
void bootWithTheSong() {
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  eng->setBankFunc([](std::vector<uint8_t>&) { return false; });
  eng->setReadFunc([](const std::string& name) -> QelTSharedPointer<QelSoundReadRequest> {
    if (name != std::string(kGroup) + ".bigrp") return new QelSoundReadResult(false, {});
    return new QelSoundReadResult(true, songGroup());
  });
  eng->createXAudio2();
}

// The loudest sample of each frame's mix, the song started before frame 1.
std::vector<float> framePeaks(uint32_t frames) {
  QelTestEngineSetup setup;
  setup.name = "midi-frames";
  setup.singletons = {"QelSSoundEng", "QelSApplication"};
  setup.mainWindow = false;
  setup.controllers = false;
  setup.installHooks = [] { qelGameHooks().bootApp = &bootWithTheSong; };
  QelTestEngine engine(setup);
  std::vector<float> peaks;
  if (!engine.start()) return peaks;
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  QelTSharedPointer<QelResSoundData> group = eng->loadGroup(kGroup);
  EXPECT_TRUE(engine.runUntil([&] { return eng->isCueRegistered(kSongCue); }, 10, "the song's group is in"));
  QelSSoundEng::QelPlayerSPtr song = eng->play(0x8000, kSongCue, 1.0f, 1.0f, nullptr);
  for (uint32_t f = 0; f < frames; ++f) {
    engine.stepFrames(1);
    float peak = 0.0f;
    for (float s : engine.frameMix()) peak = std::max(peak, std::fabs(s));
    peaks.push_back(peak);
  }
  // Players hold voices of the engine's mixer: they go first.
  song = nullptr;
  group = nullptr;
  return peaks;
}

TEST(MidiFrames, ANoteIsHeardFromTheFrameItsTickFallsInOnEveryRun) {
  // The first note sounds at once. Then each frame advances the song by
  // 1/60 s: tick 100 (0.104 s) falls in frame 7, tick 470 (0.490 s) in frame
  // 30, tick 950 (0.990 s) in frame 60.
  const std::vector<float> first = framePeaks(70);
  ASSERT_EQ(first.size(), 70u);
  for (uint32_t f = 1; f <= first.size(); ++f) {
    const bool heard = f < 7 || (f >= 30 && f < 60);
    EXPECT_EQ(first[f - 1] > 0.0f, heard) << "frame " << f << " (peak " << first[f - 1] << ")";
  }
  EXPECT_EQ(framePeaks(70), first) << "a second run heard something else";
}

}  // namespace
