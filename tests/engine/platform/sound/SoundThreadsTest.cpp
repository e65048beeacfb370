// The mixer, the sequencer and the main thread at once, as in the game: a
// render thread pulls the mix, the sequencer thread starts and stops notes
// and the main thread plays, stops and steps frames.
#include "tests/engine/platform/sound/SoundFixture.h"

#include <atomic>
#include <thread>

#include "engine/platform/sound/QelSoundMIDIPlayer.h"

namespace {

class SoundThreads : public SoundFixture {
 protected:
  void SetUp() override {
    startSequencer = true;
    SoundFixture::SetUp();
  }
};

TEST_F(SoundThreads, MixerSequencerAndMainThreadShareOnlyUnderTheirLocks) {
  boot();
  QelThread* sequencer = QelSoundMIDIPlayer::getInstance()->thread();
  ASSERT_NE(sequencer, nullptr);
  EXPECT_TRUE(sequencer->isRunning());
  EXPECT_EQ(sequencer->priorityIndex(), QelSoundMIDIPlayer::kThreadPriorityIndex);
  QelSoundGroupWriter w;
  w.addPcm(constantCue(0x10, 200, 500, 300, 1000, true));
  w.addPcm(constantCue(0x11, 900, 700, 0, 0, false));
  QelInstrumentSpec ins;
  for (uint8_t n = 50; n < 70; ++n) ins.notes.push_back({n, {{0x10, 0, 127, 60, 0, 127}}});
  w.addInstrumentBank(0xB, qelWriteInstrumentBank({ins}));
  QelSmfWriter smf(48);
  smf.beginTrack();
  for (int i = 0; i < 20; ++i) {
    smf.noteOn(0, 0, uint8_t(50 + i), 100);
    smf.pitchBend(1, 0, i * 300);
    smf.noteOff(1, 0, uint8_t(50 + i));
  }
  smf.marker(1, "]");
  QelMidiCueSpec song;
  song.key = 0x20;
  song.bankCue = 0xB;
  song.smf = smf.finish();
  w.addMidi(song);
  auto g = loadGroup("Sounds/Threads", w.finish());

  std::atomic<bool> stop{false};
  // Mixes as many blocks as the frames have allowed so far, like an output
  // device that keeps pace with the game: a mixer that takes its lock back at
  // once without end would starve the sequencer's waits on that lock, which a
  // real device never does.
  std::atomic<uint32_t> allowed{0};
  std::thread mixer([&] {
    std::vector<float> out(256 * 2);
    uint32_t mixed = 0;
    while (!stop.load()) {
      if (mixed < allowed.load()) {
        eng->mixer()->render(out.data(), 256);
        ++mixed;
      } else {
        std::this_thread::yield();
      }
    }
  });
  PlayerSPtr songPlayer = eng->play(0x8000, 0x20, 1.0f, 1.0f, nullptr);
  for (int f = 0; f < 120; ++f) {
    PlayerSPtr a = eng->play(0x8001, f % 2 ? 0x10 : 0x11, 0.5f, 1.0f + f % 3, nullptr);
    if (f % 3 == 0) a->stopWithFade(float(f % 5));
    frame();
    allowed += 4;
  }
  songPlayer->stopWithFade(0);
  for (int f = 0; f < 30; ++f) {
    frame();
    allowed += 4;
  }
  stop = true;
  mixer.join();
  EXPECT_FALSE(songPlayer->isPlaying());
}

}  // namespace
