/*
 * Plays cues through the whole sound engine and compares the mixed samples, player states and slot
 * lists with exact expectations. A test writes a group file in memory, loads it, starts players
 * with play() and then alternates two clocks: render() pulls samples from the mixer, while frame()
 * lets the engine update fades, muting, loaders and slot lists. A change made by one clock may
 * show only after the other has run, so the order of these calls is part of what is tested.
 * Handles to loaded groups stay in scope because dropping one unregisters its cues.
 */
#include "tests/engine/platform/sound/SoundFixture.h"

#include <cmath>

#include "engine/core/task/QelFrameState.h"

namespace {

// A constant sample of 1000 at volume 1 therefore renders as about 0.0257.
constexpr float kGain = 0.8421f / 32768.0f;  // one unit of PCM at full volume

class SoundEng : public SoundFixture {
 protected:
  // Held for the whole test: releasing the group would take cue 0x100 out of the engine.
  QelTSharedPointer<QelResSoundData> group;
  // Registers one endless cue, 0x100: no intro, and a 300-frame loop at the constant value 1000,
  // so that a gap or a volume change shows up in any sample.
  void loadLoopingCues() {
    QelSoundGroupWriter w;
    w.addPcm(constantCue(0x100, 0, 0, 300, 1000, true));
    group = loadGroup("Sounds/Loops", w.finish());
  }
};

TEST_F(SoundEng, SlotBeyondTheLastGivesAnEmptyHandle) {
  boot();
  loadLoopingCues();
  // Slots run from 0 to 15, so 16 is the first number refused; the refusal is an empty handle, not
  // a player that is already stopped.
  EXPECT_FALSE(eng->play(16, 0, 0x100, 1.0f, 1.0f, nullptr));
  EXPECT_TRUE(eng->play(15, 0, 0x100, 1.0f, 1.0f, nullptr));
}

TEST_F(SoundEng, NonLoopingCuePlaysIntroThenLoopOnceAndEnds) {
  boot();
  QelSoundGroupWriter w;
  w.addPcm(constantCue(0x200, 1000, 1000, 500, 2000, false));
  auto g = loadGroup("Sounds/OneShot", w.finish());
  // The shorter form of play() packs the slot into its first argument: 0x8001 lands in slot 1, as
  // the slotPlayers(1) check below shows.
  PlayerSPtr p = eng->play(0x8001, 0x200, 1.0f, 1.0f, nullptr);
  ASSERT_TRUE(p->isPlaying());
  std::vector<float> all;
  // 40 chunks of 100 frames make the 4000 frames compared below. No frame() runs in between, so
  // intro, loop and end must follow each other by mixing alone.
  for (int i = 0; i < 40; ++i) {
    auto out = render(100);
    all.insert(all.end(), out.begin(), out.end());
  }
  for (uint32_t f = 0; f < 4000; ++f) {
    // The output is interleaved stereo, so f * 2 is the left sample. Frames 0 to 999 are the
    // intro, 1000 to 1499 the single pass of the loop, and silence follows from 1500.
    float want = f < 1000 ? 1000 * kGain : f < 1500 ? 2000 * kGain : 0.0f;
    ASSERT_NEAR(all[f * 2], want, 1e-6f) << "frame " << f;
  }
  // The mixer has run out of samples, but the player is checked after an engine update, which is
  // also when the slot list has to be empty.
  frame();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(eng->slotPlayers(1).empty());
}

TEST_F(SoundEng, DamagedStreamIsNamedOnceAndTheMixStaysWithinFullScale) {
  boot();
  // Forces the mix over the limit: two voices peaking at 30000 * kGain, about 0.77, already add up
  // to 1.54 before this factor.
  eng->setMasterVolume(1.5f);
  // A loud tone, one of whose compressed streams is overwritten with garbage halfway.
  std::vector<int16_t> tone(9600);
  // A square wave with a period of 96 samples, 48 high and 48 low.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(i % 96 < 48 ? 30000 : -30000);
  // With zero frames constantCue leaves the loop part empty; the tone's own frame count and
  // encoded bytes are filled in next and must agree.
  QelPcmCueSpec c = constantCue(0x0BAD, 0, 0, 0, 0, true);
  c.loopFrames = uint32_t(tone.size());
  c.loop = qelEncodeDct(tone.data(), c.loopFrames, 1, 1, 16);
  // The first band's stream: its offset and size sit in the part's head.
  auto word = [&](size_t at) { return uint32_t(c.loop[at]) | uint32_t(c.loop[at + 1]) << 8 | uint32_t(c.loop[at + 2]) << 16 |
                                      uint32_t(c.loop[at + 3]) << 24; };
  const uint32_t at = word(12), size = word(140);
  // Keeps the fill below inside the buffer should the writer's head layout change.
  ASSERT_LE(size_t(at) + size, c.loop.size());
  // The first half of the stream stays intact, so decoding starts normally and fails on the way
  // rather than at setup.
  std::fill(c.loop.begin() + at + size / 2, c.loop.begin() + at + size, 0xFF);
  QelSoundGroupWriter w;
  w.addPcm(c);
  w.addPcm(constantCue(0x0600D, 0, 0, 4800, 30000, true));
  auto g = loadGroup("Sounds/Damaged", w.finish());
  ::testing::internal::CaptureStderr();
  PlayerSPtr bad = eng->play(0x8001, 0x0BAD, 1.0f, 1.0f, nullptr);
  PlayerSPtr loud = eng->play(0x8002, 0x0600D, 1.0f, 1.0f, nullptr);
  // 60 chunks of 800 are 48000 frames, five times the length of the damaged loop, which gives a
  // repeated message plenty of chances to appear.
  for (int i = 0; i < 60; ++i) {
    for (float s : render(800)) ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << s << " in chunk " << i;
    frame();
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The whole captured text is compared, so a second report, or one about the intact cue, would
  // fail here.
  EXPECT_EQ(log, "Cannot play sound cue 00000bad: its loop stream is damaged: compressed data is not a valid stream\n");
}

TEST_F(SoundEng, RatesWhoseChunkIsNotWholeFramesStillPlay) {
  // 2 bytes × 90 / 60 = 3 bytes a chunk: the ring keeps whole frames per slot.
  boot();
  QelSoundGroupWriter w;
  // constantCue encodes with DCT under kind 3. Kind, parameter and loop data are replaced
  // together, because the data must suit the decoder that the kind selects.
  QelPcmCueSpec c = constantCue(0x250, 0, 0, 30, 1000, true);
  c.rate = 90;
  c.kind = 0;  // the Range decoder stores its samples one by one
  c.codecParam = 8;
  std::vector<int16_t> pcm(30, 1000);
  c.loop = qelEncodeRange(pcm.data(), 30, 1, 8, 8);
  w.addPcm(c);
  auto g = loadGroup("Sounds/Odd", w.finish());
  PlayerSPtr p = eng->play(0x8001, 0x250, 1.0f, 1.0f, nullptr);
  // 48000 output frames are one second, in which a rate of 90 uses 90 source frames: three passes
  // of the 30-frame loop. Checking the last frame shows that the sound survives the loop seams.
  auto out = render(48000);
  EXPECT_NEAR(out[2 * 47999], 1000 * kGain, 1e-6f);
  EXPECT_TRUE(p->isPlaying());
}

TEST_F(SoundEng, LoopingCueNeverReachesTheEnd) {
  boot();
  loadLoopingCues();
  PlayerSPtr p = eng->play(0x8001, 0x100, 1.0f, 1.0f, nullptr);
  // 48000 frames in total pass through the 300-frame loop 160 times, with an engine update after
  // each chunk of 800.
  for (int i = 0; i < 60; ++i) {
    auto out = render(800);
    for (uint32_t f = 0; f < 800; ++f) ASSERT_NEAR(out[f * 2], 1000 * kGain, 1e-6f) << "chunk " << i;
    frame();
  }
  EXPECT_TRUE(p->isPlaying());
}

TEST_F(SoundEng, CueWithoutFramesNeverStarts) {
  boot();
  QelSoundGroupWriter w;
  // Has a playable kind but neither intro nor loop frames, whereas 0x301 below is a bare record of
  // kind 1 with no PCM at all.
  w.addPcm(constantCue(0x300, 0, 0, 0, 0, true));
  w.addPlain(0x301, 1);
  auto g = loadGroup("Sounds/Empty", w.finish());
  for (uint32_t key : {0x300u, 0x301u}) {
    PlayerSPtr p = eng->play(0x8001, key, 1.0f, 1.0f, nullptr);
    frame();  // the on-demand group for the key does not exist
    frame();
    EXPECT_FALSE(p->isPlaying()) << std::hex << key;
    EXPECT_EQ(p->impl()->voice(), nullptr) << std::hex << key;
  }
  EXPECT_TRUE(eng->slotPlayers(1).empty());
}

TEST_F(SoundEng, KindFourCountsAsPlayingUntilStopped) {
  boot();
  QelSoundGroupWriter w;
  w.addPlain(0x400, 4);
  auto g = loadGroup("Sounds/Four", w.finish());
  PlayerSPtr p = eng->play(0x8001, 0x400, 1.0f, 1.0f, nullptr);
  frame();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(eng->slotPlayers(1).size(), 1u);
  p->stopWithFade(0);
  // The stop itself needs no fade time, but the slot list is checked after an update.
  frame();
  EXPECT_TRUE(eng->slotPlayers(1).empty());
}

TEST_F(SoundEng, MaxAudibleMutesTheOlderOfEqualPriority) {
  boot();
  loadLoopingCues();
  // slotSettings returns a reference, so this changes the engine's own slot.
  eng->slotSettings(1).maxAudible = 2;
  PlayerSPtr high = eng->play(1, 200, 0x100, 1.0f, 1.0f, nullptr);
  PlayerSPtr older = eng->play(1, 128, 0x100, 1.0f, 1.0f, nullptr);
  PlayerSPtr newer = eng->play(1, 128, 0x100, 1.0f, 1.0f, nullptr);
  frame();
  auto order = eng->slotPlayers(1);
  // A muted player keeps its place in the list and its voice; it is silenced by volume, not
  // stopped. The order is higher priority first and, at equal priority, the newer player first, so
  // with a limit of 2 the third entry is muted.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], high);
  EXPECT_EQ(order[1], newer);
  EXPECT_EQ(order[2], older);
  EXPECT_FALSE(high->muted());
  EXPECT_FALSE(newer->muted());
  EXPECT_TRUE(older->muted());
  EXPECT_EQ(older->impl()->voice()->volume(), 0.0f);
  // With the first entry gone the older player moves up from third to second place, which is
  // within the limit again.
  high->stopWithFade(0);
  frame();
  EXPECT_FALSE(older->muted()) << "audible once a louder player ends";
  EXPECT_GT(older->impl()->voice()->volume(), 0.0f);
}

TEST_F(SoundEng, VoiceVolumeFollowsSlotFadeAndPlayerVolume) {
  boot();
  loadLoopingCues();
  PlayerSPtr p = eng->play(1, 128, 0x100, 0.8f, 1.0f, nullptr);
  QelSSoundEng::QelSlotSettings& s = eng->slotSettings(1);
  // The slot fade is set up by hand: from 1 to 0 over 10 units, at one unit per frame. Five frames
  // later the slot volume is 0.5, and the voice gets 0.5 * 0.8 * 0.8421, about 0.337.
  s.fadeStart = 1.0f;
  s.fadeTarget = 0.0f;
  s.fadeDuration = 10.0f;
  s.fadeElapsed = 0.0f;
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FLOAT_EQ(s.volume.load(), 0.5f);
  EXPECT_FLOAT_EQ(p->impl()->voice()->volume(), 0.5f * 0.8f * 0.8421f);
  p->mPanLeft = 64;
  // The new pan reaches the voice with this update. The slot fade moves on as well, which is why
  // the ratio of left to right is checked and not the levels: the fade cancels out.
  frame();
  auto out = render(1);
  EXPECT_NEAR(out[0] / out[1], 0.25f, 1e-5f);
}

TEST_F(SoundEng, StopWithFadeOverZeroFramesStopsAtOnce) {
  boot();
  loadLoopingCues();
  PlayerSPtr p = eng->play(0x8001, 0x100, 1.0f, 1.0f, nullptr);
  // No frame() follows: both the player and its voice must have stopped by the time the call
  // returns. The voice object itself still exists.
  p->stopWithFade(0);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->impl()->voice()->isStarted());
}

TEST_F(SoundEng, StopWithFadeFallsByAThirtiethPerFrame) {
  boot();
  loadLoopingCues();
  PlayerSPtr p = eng->play(0x8001, 0x100, 1.0f, 1.0f, nullptr);
  // The factor after update n is 1 - n / 30: 0.5 after the 15th and about 0.033 after the 29th.
  // Had the second call taken over, the player would be gone after five updates and the loop would
  // fail.
  p->stopWithFade(30);
  p->stopWithFade(5);  // a pending stop is not replaced
  for (int n = 1; n < 30; ++n) {
    frame();
    ASSERT_TRUE(p->isPlaying()) << "update " << n;
    ASSERT_NEAR(p->fadeFactor(), 1.0f - n / 30.0f, 1e-6f) << "update " << n;
  }
  frame();
  EXPECT_FALSE(p->isPlaying()) << "stops in the 30th update";
  EXPECT_TRUE(eng->slotPlayers(1).empty());
}

TEST_F(SoundEng, FadeInEndsExactlyAtOne) {
  boot();
  loadLoopingCues();
  PlayerSPtr p = eng->play(0x8001, 0x100, 1.0f, 1.0f, nullptr);
  p->fadeIn(7.0f, 2.0f);
  // Steps of 0.3 have no exact binary form, so plain adding would miss or overshoot the target.
  // Forty of them make 12 units, enough for the fade to finish, and the comparison with 1 has no
  // tolerance.
  qelFrameState().frameStep = 0.3f;
  for (int i = 0; i < 40; ++i) frame();
  // The frame state is global and outlives the test, so the step goes back to 1 before the checks.
  qelFrameState().frameStep = 1.0f;
  EXPECT_EQ(p->fadeFactor(), 1.0f);
  EXPECT_EQ(p->flags() & P::kFadingIn, 0u);
}

// Adds a bank with two groups, 0x5000 limited to one member and 0x6000 limited to none, and four
// cues that sound alike and differ in group, sub-key and yield flag.
class SoundGroups : public SoundEng {
 protected:
  void SetUp() override {
    SoundEng::SetUp();
    // Filled before boot(), so the fixture's bank function has something to hand over when the
    // engine asks for it.
    bank = qelWriteSoundBank({{0x5000, 1}, {0x6000, 0}});
    boot();
    QelSoundGroupWriter w;
    auto cue = [&](uint32_t key, uint32_t groupKey, uint8_t sub, uint8_t yield) {
      QelPcmCueSpec c = constantCue(key, 0, 0, 300, 1000, true);
      c.groupKey = groupKey;
      c.subKey = sub;
      c.yield = yield;
      w.addPcm(c);
    };
    cue(0xA, 0x5000, 1, 0);
    cue(0xB, 0x5000, 1, 1);
    cue(0xC, 0x5000, 0, 0);
    cue(0xD, 0x6000, 0, 0);
    group = loadGroup("Sounds/Groups", w.finish());
  }
};

TEST_F(SoundGroups, LimitCutsBySubKeyAndYieldFlag) {
  // The limit of 0x5000 is 1, so one of the two players has to go in each row. In the last row 0xC
  // with sub-key 0 is already playing and is cut when 0xA with sub-key 1 arrives.
  struct Case { uint32_t first, second; bool firstPlays, secondPlays; } cases[] = {
      {0xA, 0xA, false, true},   // a newcomer without yield cuts the member before it
      {0xA, 0xB, true, false},   // with yield it queues first and is cut at once
      {0xA, 0xC, true, false},   // a smaller sub-key is cut either way
      {0xC, 0xA, false, true},
  };
  for (const Case& c : cases) {
    PlayerSPtr a = eng->play(0x8001, c.first, 1.0f, 1.0f, nullptr);
    PlayerSPtr b = eng->play(0x8001, c.second, 1.0f, 1.0f, nullptr);
    // Checked without a frame() in between: the limit is applied inside play().
    EXPECT_EQ(a->isPlaying(), c.firstPlays) << std::hex << c.first << " then " << c.second;
    EXPECT_EQ(b->isPlaying(), c.secondPlays) << std::hex << c.first << " then " << c.second;
    // Empties the group for the next row; a member left over would count against the limit there.
    a->stopWithFade(0);
    b->stopWithFade(0);
    frame();
    EXPECT_TRUE(eng->bankGroups().at(0x5000).members.empty());
  }
}

TEST_F(SoundGroups, LimitZeroCutsEveryMember) {
  // The newcomer itself is over the limit and is cut inside play(), yet the caller still gets a
  // player to ask.
  PlayerSPtr p = eng->play(0x8001, 0xD, 1.0f, 1.0f, nullptr);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(SoundEng, BankRecordSizeOtherThanEightIsRefused) {
  QelBytes good = qelWriteSoundBank({{0x77, 3}});
  EXPECT_TRUE(eng->loadBankData(good.data(), good.size()));
  EXPECT_EQ(eng->bankGroups().at(0x77).record.limit, 3);
  // One size on either side of the accepted 8; key 0x88 must not show up from either file.
  for (uint32_t size : {4u, 12u}) {
    QelBytes bad = qelWriteSoundBank({{0x88, 3}}, size);
    EXPECT_FALSE(eng->loadBankData(bad.data(), bad.size())) << size;
  }
  QelBytes shortTable = good;
  // The intact file has 12 bytes of head and one record of 8. At 15 bytes the head is whole and
  // the record has 3 bytes left.
  shortTable.resize(15);
  EXPECT_FALSE(eng->loadBankData(shortTable.data(), shortTable.size()));
  EXPECT_EQ(eng->bankGroups().count(0x88), 0u);
}

TEST_F(SoundEng, GroupLoadedLastWinsAndUnloadingEitherRemovesTheCue) {
  boot();
  QelSoundGroupWriter w1, w2;
  w1.addPcm(constantCue(0x900, 0, 0, 100, 1000, true));
  w2.addPcm(constantCue(0x900, 0, 0, 100, 3000, true));
  auto g1 = loadGroup("Sounds/One", w1.finish());
  auto g2 = loadGroup("Sounds/Two", w2.finish());
  PlayerSPtr p = eng->play(0x8001, 0x900, 1.0f, 1.0f, nullptr);
  // The sample value tells which group answered, since the two cues differ only in loudness: 3000
  // comes from the second.
  EXPECT_NEAR(render(1)[0], 3000 * kGain, 1e-6f);
  p->stopWithFade(0);
  // Registration goes by key, not by owner. Dropping the first group therefore removes 0x900
  // although the second group is still held and keeps its data.
  g1 = nullptr;
  frame();
  EXPECT_FALSE(eng->isCueRegistered(0x900)) << "unloading the first group removes the shared key";
  EXPECT_TRUE(g2->data());
}

TEST_F(SoundEng, MissingCueIsLoadedOnDemandPlayedAndReleased) {
  boot();
  QelSoundGroupWriter w;
  w.addPcm(constantCue(0x0000ABCD, 900, 1000, 0, 0, false));
  // Put straight into the file map instead of through loadGroup, so the key is unknown when play()
  // asks for it. The name is the key as eight lower-case hex digits.
  files["Sounds/0000abcd.bigrp"] = w.finish();
  loadPolls = 2;
  PlayerSPtr p = eng->play(0x8001, 0xABCD, 1.0f, 1.0f, nullptr);
  ASSERT_EQ(requested.size(), 1u);
  EXPECT_EQ(requested[0], "Sounds/0000abcd.bigrp");
  EXPECT_TRUE(p->isPlaying()) << "counts as playing while it loads";
  EXPECT_EQ(eng->slotPlayers(1).size(), 1u);
  int frames = 0;
  // Bounded, so that a load that does not arrive fails the check below instead of hanging the
  // test.
  while (p->impl()->voice() == nullptr && frames < 10) {
    frame();
    ++frames;
  }
  ASSERT_NE(p->impl()->voice(), nullptr);
  EXPECT_TRUE(eng->isCueRegistered(0xABCD));
  // Renders the whole 900-frame intro, which is all the cue has; the next 900 frames run past its
  // end.
  EXPECT_NEAR(render(900)[0], 1000 * kGain, 1e-6f);
  render(900);
  frame();  // the sound has ended: the loader finishes and lets the group go
  frame();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(eng->pendingLoaderCount(), 0u);
  EXPECT_FALSE(eng->isCueRegistered(0xABCD));
}

TEST_F(SoundEng, PlayerStoppedWhileLoadingNeverSounds) {
  boot();
  QelSoundGroupWriter w;
  w.addPcm(constantCue(0x12, 0, 0, 800, 1000, true));
  files["Sounds/00000012.bigrp"] = w.finish();
  loadPolls = 3;
  PlayerSPtr p = eng->play(0x8001, 0x12, 1.0f, 1.0f, nullptr);
  frame();
  // The read is still pending here. The 20 frames that follow outlast its 3 polls, so the data
  // arrives for a player that has already stopped, and the loader must still be let go.
  p->stopWithFade(0);
  for (int i = 0; i < 20; ++i) {
    frame();
    for (float s : render(100)) ASSERT_EQ(s, 0.0f) << "frame " << i;
  }
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(eng->pendingLoaderCount(), 0u);
}

TEST_F(SoundEng, MalformedGroupRecordsAreLeftOut) {
  boot();
  QelSoundGroupWriter w;
  QelPcmCueSpec eightBit = constantCue(0x1, 0, 0, 100, 10, true);
  eightBit.bits = 8;
  QelPcmCueSpec threeCh = constantCue(0x2, 0, 0, 100, 10, true);
  threeCh.channels = 3;
  QelPcmCueSpec slow = constantCue(0x3, 0, 0, 100, 10, true);
  // 59 frames a second give less than one whole frame in a sixtieth of a second.
  slow.rate = 59;
  w.addPcm(eightBit);
  w.addPcm(threeCh);
  w.addPcm(slow);
  w.addPcm(constantCue(0x4, 0, 0, 100, 10, true));
  QelBytes bytes = w.finish();
  // The fourth record's loop part points past the file.
  const size_t rec4 = 12 + 3 * 52;
  // The low three bytes become 0xFFFFF0, far beyond this small file. The record starts at 12 + 3 *
  // 52 = 168, after the head and three records.
  bytes[rec4 + 48] = 0xF0;
  bytes[rec4 + 49] = 0xFF;
  bytes[rec4 + 50] = 0xFF;
  auto g = loadGroup("Sounds/Bad", bytes);
  for (uint32_t key = 1; key <= 4; ++key) EXPECT_FALSE(eng->isCueRegistered(key)) << key;
  // A head whose table runs past the file registers nothing.
  QelBytes head = QelSoundGroupWriter().finish();
  // The file now claims 200 records although it holds none.
  head[8] = 200;
  auto g2 = loadGroup("Sounds/BadHead", head);
  ASSERT_TRUE(g2->data());
  EXPECT_FALSE(g2->data()->valid());
}

}  // namespace
