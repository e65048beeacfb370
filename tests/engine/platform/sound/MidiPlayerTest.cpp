/*
 * Plays small hand-written MIDI files through the sound engine and checks the notes that result.
 * playSong() packs two looping tones, an instrument bank and the song into a group and starts it,
 * and the tests then move time by calling step() with seconds. A step of zero handles what is due
 * now, so most tests begin with one. Sounding notes appear as players in slot 15, where their cue,
 * pitch ratio and volume can be read.
 */
#include "tests/engine/platform/sound/SoundFixture.h"

#include <cmath>

#include "engine/platform/sound/QelSoundMIDIPlayer.h"

namespace {

constexpr uint32_t kLow = 0x1000, kHigh = 0x1001, kBank = 0xB0, kSong = 0xC0;

class MidiPlayer : public SoundFixture {
 protected:
  int groups = 0;
  // Keeps the loaded groups referenced until the test ends.
  std::vector<QelTSharedPointer<QelResSoundData>> loaded;

  void SetUp() override {
    SoundFixture::SetUp();
    boot();
  }
  void TearDown() override {
    // The groups are let go before the base class takes down what they were loaded into.
    loaded.clear();
    SoundFixture::TearDown();
  }

  QelBytes instrumentBank() {
    QelInstrumentSpec piano;
    piano.program = 0;
    // Each region lists its cue, lowest and highest velocity, root note and fine tune in cents.
    // Note 60 therefore picks kLow up to velocity 63 and kHigh from 64 on.
    piano.notes.push_back({60, {{kLow, 0, 63, 60, 0, 127}, {kHigh, 64, 127, 48, 50, 127}}});
    piano.notes.push_back({62, {{kLow, 0, 127, 60, 0, 127}}});
    QelInstrumentSpec bass;
    bass.program = 5;
    bass.volume = 100;
    bass.notes.push_back({60, {{kLow, 0, 127, 72, 0, 127}}});
    return qelWriteInstrumentBank({piano, bass});
  }

  // Loads a group with the notes' cues, the bank and the song, and plays the song.
  PlayerSPtr playSong(const QelBytes& smf, uint32_t loopStart = 0) {
    QelSoundGroupWriter w;
    w.addPcm(constantCue(kLow, 0, 0, 400, 1000, true));
    w.addPcm(constantCue(kHigh, 0, 0, 400, 2000, true));
    w.addInstrumentBank(kBank, instrumentBank());
    QelMidiCueSpec song;
    song.key = kSong;
    song.bankCue = kBank;
    song.smf = smf;
    song.loopStart = loopStart;
    song.volume = 180;
    w.addMidi(song);
    // A new name for each call, Song0, Song1 and so on, lets a test play several songs without
    // asking for a group it already holds.
    loaded.push_back(loadGroup("Sounds/Song" + std::to_string(groups++), w.finish()));
    return eng->play(0x8000, kSong, 1.0f, 1.0f, nullptr);
  }

  QelSoundMIDISequence* seq(const PlayerSPtr& p) { return p->impl()->mMidiNode.get(); }
  // Drives the sequencer directly, so song time passes only by the seconds given here.
  void step(double seconds) { QelSoundMIDIPlayer::getInstance()->sequencerStep(seconds); }
  std::vector<PlayerSPtr> notes() {
    std::vector<PlayerSPtr> out;
    // The slot can still list players that have stopped, so they are filtered out.
    for (auto& p : eng->slotPlayers(15))
      if (p->isPlaying()) out.push_back(p);
    return out;
  }
};

TEST_F(MidiPlayer, TempoAndDivisionGiveTheTickRate) {
  // The rate is the division over the seconds per quarter note: 480 / 0.5 = 960, 480 / 0.75 = 640,
  // 96 / 0.25 = 384, and 120 / 0.5 = 240 once the top bit is gone.
  struct Case { bool setTempo; uint32_t tempo; uint16_t division; uint64_t ticksPerSecond; } cases[] = {
      {true, 500000, 480, 960}, {false, 0, 480, 640} /* 750000 until the file says otherwise */,
      {true, 250000, 96, 384}, {true, 500000, 0x8000 | 120, 240} /* top bit cleared */};
  for (const Case& c : cases) {
    QelSmfWriter smf(c.division);
    smf.beginTrack();
    if (c.setTempo) smf.tempo(0, c.tempo);
    smf.noteOn(0, 0, 62, 100);
    // Far enough away to keep the song running through the measured second.
    smf.noteOff(100000, 0, 62);
    PlayerSPtr p = playSong(smf.finish());
    step(0.0);
    step(1.0);
    // Positions count in 1024ths of a tick.
    EXPECT_EQ(seq(p)->position() / 1024, c.ticksPerSecond) << "division " << c.division;
    p->stopWithFade(0);
    step(0.0);
  }
}

TEST_F(MidiPlayer, LeadingSilenceTakesNoTime) {
  QelSmfWriter smf;
  smf.beginTrack();
  smf.controller(0, 0, 11, 127);
  // At the default 640 ticks a second this note would be due after 1.5 s, yet a step of zero must
  // already start it.
  smf.noteOn(960, 0, 62, 100);
  PlayerSPtr p = playSong(smf.finish());
  step(0.0);
  ASSERT_EQ(notes().size(), 1u);
  EXPECT_EQ(notes()[0]->cueKey(), kLow);
}

TEST_F(MidiPlayer, NotesMapThroughRegionsToCueRootAndFineTune) {
  struct Case { uint8_t velocity; uint32_t cue; float semitones; float regionLevel; } cases[] = {
      {30, kLow, 0.0f, 1000}, {100, kHigh, 12.5f, 2000}};
  for (const Case& c : cases) {
    QelSmfWriter smf;
    smf.beginTrack();
    smf.noteOn(0, 3, 60, c.velocity);
    PlayerSPtr p = playSong(smf.finish());
    step(0.0);
    auto n = notes();
    ASSERT_EQ(n.size(), 1u) << int(c.velocity);
    EXPECT_EQ(n[0]->cueKey(), c.cue);
    EXPECT_NEAR(n[0]->impl()->voice()->frequencyRatio(), std::pow(2.0f, c.semitones / 12.0f), 1e-5f);
    const float v = c.velocity / 127.0f;
    // Volume follows the square of the velocity fraction.
    EXPECT_NEAR(n[0]->impl()->voice()->volume(), v * v * 0.8421f, 1e-5f);
    p->stopWithFade(0);
    step(0.0);
    EXPECT_TRUE(notes().empty()) << "stopping the song stops its notes";
    frame();
  }
}

TEST_F(MidiPlayer, NoteOffStopsTheOlderOfTwoEqualNotes) {
  QelSmfWriter smf;
  smf.beginTrack();
  smf.noteOff(0, 0, 62);  // not sounding: ignored
  smf.noteOn(0, 0, 62, 100);
  smf.noteOn(10, 0, 62, 100);
  smf.noteOff(10, 0, 62);
  // Times are deltas, so the events fall on ticks 0, 0, 10, 20 and 1020. The step of 32 ticks
  // covers all but this last one, which keeps the song from ending early.
  smf.noteOn(1000, 0, 62, 100);
  PlayerSPtr p = playSong(smf.finish());
  step(0.0);
  auto before = notes();
  ASSERT_EQ(before.size(), 1u);
  step(0.05);  // 0.05 s at 80 bpm and 480 ticks: 32 ticks
  auto after = notes();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after[0], before[0]) << "the older note stopped";
  EXPECT_FALSE(before[0]->isPlaying());
}

TEST_F(MidiPlayer, ProgramChangeToAMissingProgramKeepsTheInstrument) {
  QelSmfWriter smf;
  smf.beginTrack();
  smf.program(0, 2, 5);
  // The bank has no program 9, so channel 2 must stay on program 5.
  smf.program(0, 2, 9);
  // Velocity 127 gives a factor of 1, which leaves the instrument's own 100 / 127 visible in the
  // volume. Note 60 over root 72 is 12 semitones down, half the frequency.
  smf.noteOn(0, 2, 60, 127);
  PlayerSPtr p = playSong(smf.finish());
  step(0.0);
  auto n = notes();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_NEAR(n[0]->impl()->voice()->frequencyRatio(), 0.5f, 1e-6f) << "root 72 of program 5";
  EXPECT_NEAR(n[0]->impl()->voice()->volume(), 100.0f / 127.0f * 0.8421f, 1e-5f) << "instrument volume";
}

TEST_F(MidiPlayer, ExpressionBendAndVibratoActOnSoundingNotes) {
  QelSmfWriter smf;
  smf.beginTrack();
  smf.noteOn(0, 0, 62, 127);
  smf.controller(48, 0, 11, 64);
  smf.pitchBend(0, 0, 8191);
  // Controller 20 sets the bend range in semitones; the bend just before it is measured against
  // the 12 given here.
  smf.controller(0, 0, 20, 12);
  smf.controller(48, 0, 1, 127);
  smf.noteOff(100000, 0, 62);
  PlayerSPtr p = playSong(smf.finish());
  step(0.0);
  PlayerSPtr n = notes().at(0);
  EXPECT_NEAR(n->impl()->voice()->volume(), 0.8421f, 1e-5f);
  step(0.08);  // 51 ticks: expression 64, bend +8191 over 12 semitones
  const float e = 64 / 127.0f;
  EXPECT_NEAR(n->impl()->voice()->volume(), e * e * 0.8421f, 1e-5f);
  // Note 62 over root 60 is two semitones before the bend.
  EXPECT_NEAR(n->impl()->voice()->frequencyRatio(), std::pow(2.0f, (2 + 12.0f * 8191 / 8192) / 12.0f), 1e-4f);
  step(0.08);  // vibrato depth 127 from tick 96: phase 0.08 × 2π × 16 × 0.4
  // The phase covers the whole 0.08 s step although the depth arrives inside it, at tick 96. It
  // comes to about 3.217, so the pitch moves by roughly -0.075 semitones.
  const float offset = std::sin(0.08f * 2 * 3.14159265f * 16 * 0.4f);
  EXPECT_NEAR(n->impl()->voice()->frequencyRatio(), std::pow(2.0f, (2 + 12.0f * 8191 / 8192 + offset) / 12.0f), 1e-4f);
}

TEST_F(MidiPlayer, LoopMarkerReturnsToTheLoopStartForever) {
  QelSmfWriter smf;
  smf.beginTrack();
  smf.tempo(0, 500000);
  smf.noteOn(0, 0, 62, 100);
  smf.noteOff(240, 0, 62);
  smf.marker(240, "]");
  PlayerSPtr p = playSong(smf.finish(), 0);
  step(0.0);
  ASSERT_EQ(notes().size(), 1u);
  step(0.3);  // tick 288: the note is off
  EXPECT_TRUE(notes().empty());
  step(0.3);  // tick 576: past the marker at 480, back to 0: the note sounds again
  EXPECT_EQ(notes().size(), 1u);
  // Ten more seconds are 9600 ticks, or 20 passes of the 480-tick loop.
  for (int i = 0; i < 40; ++i) step(0.25);
  EXPECT_TRUE(seq(p)->playing());
  EXPECT_TRUE(p->isPlaying());
}

TEST_F(MidiPlayer, SongEndsWhenEveryTrackRunsOut) {
  QelSmfWriter smf;
  smf.beginTrack();
  smf.noteOn(0, 0, 62, 100);
  smf.beginTrack();
  // The first track is out of data at tick 0; this event keeps the song alive until tick 100.
  smf.controller(100, 1, 11, 100);
  PlayerSPtr p = playSong(smf.finish());
  step(0.0);
  step(1.0);
  EXPECT_TRUE(seq(p)->playing());
  step(0.0);  // a pass that finds no data left ends the song
  EXPECT_FALSE(seq(p)->playing());
  EXPECT_FALSE(p->isPlaying());
  step(0.0);  // and the next removes it with its notes
  EXPECT_EQ(QelSoundMIDIPlayer::getInstance()->activeCount(), 0u);
  EXPECT_TRUE(notes().empty());
}

TEST_F(MidiPlayer, MalformedFilesNeverPlayOrStopAtTheirEnd) {
  QelSmfWriter good;
  good.beginTrack();
  good.noteOn(0, 0, 62, 100);
  QelBytes ok = good.finish();
  QelBytes noHead = ok;
  noHead[0] = 'X';
  QelBytes noTrack = ok;
  // The header chunk takes 14 bytes, so byte 14 is the first of the track's tag and byte 18 the
  // top byte of its length.
  noTrack[14] = 'X';
  QelBytes longTrack = ok;
  longTrack[18] = 0x7F;  // length far past the file
  // The meta event claims 0x70 = 112 bytes where the track has 2 left.
  QelBytes longMeta = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                       'M', 'T', 'r', 'k', 0, 0, 0, 6, 0, 0xFF, 0x06, 0x70, ']', 0};
  // All three bytes have the top bit set, meaning that another follows, so the delta time never
  // finishes within the track.
  QelBytes longDelta = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                        'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x81, 0x82, 0x83};
  struct Case { const char* name; QelBytes* smf; uint32_t size; bool tracks; } cases[] = {
      {"no MThd", &noHead, 0, false}, {"no MTrk", &noTrack, 0, false}, {"track past the file", &longTrack, 0, true},
      {"meta past the track", &longMeta, 0, true}, {"delta past the track", &longDelta, 0, true},
      {"cut head", &ok, 13, false}};
  for (const Case& c : cases) {
    uint32_t size = c.size ? c.size : uint32_t(c.smf->size());
    auto s = QelSoundMIDIPlayer::getInstance()->createPlayer(0, nullptr, c.smf->data(), size, nullptr, 0, nullptr);
    // A file whose track is found starts out playing, even with bad contents, and must stop during
    // the steps below; the others never start.
    EXPECT_EQ(s->playing(), c.tracks) << c.name;
    step(0.0);
    step(10.0);
    step(0.0);
    EXPECT_FALSE(s->playing()) << c.name;
  }
  EXPECT_EQ(QelSoundMIDIPlayer::getInstance()->activeCount(), 0u);
}

}  // namespace
