/*
 * Checks the animations that change a scroll's tiles and palettes over time. Sequences and cell
 * animations copy UV pairs from source tiles over destination tiles in the scroll's own UV array,
 * while palette players send texture writes for a palette row. The tests start an animation by
 * name hash, step it with updateFrame or advance, and compare the UVs or the recorded commands.
 * Time already gathered is used up before the new step is added, so the first step shows frame 0
 * however long it is.
 */
#include <gtest/gtest.h>

#include "tests/engine/maps/scroll/ScrollFixture.h"

namespace {

constexpr uint32_t kHiru = hashName("Hiru");
constexpr uint32_t kMizu = hashName("Mizu");
constexpr uint32_t kSky = hashName("Sky");
constexpr uint32_t kDusk = hashName("Dusk");

// gridMap's UVs differ per tile, so a copied UV tells its source.
class ScrollAnimeTest : public ScrollTest {
 protected:
  // Exact float comparison is right here because the UVs are copied, not computed.
  static bool sameUV(const QelScroll& s, uint32_t tile, const ms::Map& m, uint32_t source) {
    return s.uv(tile)[0] == m.uvs[source][0] && s.uv(tile)[1] == m.uvs[source][1];
  }
};

TEST_F(ScrollAnimeTest, FramesAreConsumedBeforeTheStepAndAppliedOnlyWhenTheyChange) {
  ms::Map m = gridMap(1, 1);
  m.sequences.push_back({kHiru, 0, 1, 0, {{10, 4}, {20, 4}, {30, 4}}});
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  QelScroll::QelSequencePlayer* p = s->startSequence(kHiru);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->advance(10));
  EXPECT_TRUE(sameUV(*s, 0, m, 10));
  EXPECT_EQ(p->time(), 10.0f);
  s->uv(0)[0] = -1;  // frame 1 is skipped: only frame 2 is copied
  // The 10 ticks stored by the first call are spent now: 4 on frame 0 and 4 on frame 1, leaving 2
  // inside frame 2. The new step then makes the time 2 + 10 = 12.
  EXPECT_FALSE(p->advance(10));
  EXPECT_EQ(p->frame(), 2);
  EXPECT_TRUE(sameUV(*s, 0, m, 30));
  EXPECT_EQ(p->time(), 12.0f);
}

TEST_F(ScrollAnimeTest, ASequenceWithoutLoopEndsAndIsDroppedButItsTilesStay) {
  ms::Map m = gridMap(1, 1);
  // Loop value 0x8000 means no loop for a sequence. Two tiles from 5 on are written, so frame 1
  // with source 20 fills tile 5 from 20 and tile 6 from 21.
  m.sequences.push_back({kHiru, 5, 2, 0x8000, {{10, 1}, {20, 1}}});
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  s->startSequence(kHiru);
  s->startSequence(hashName("Shinya"));  // unknown: ignored
  s->updateFrame();
  s->updateFrame();
  EXPECT_TRUE(s->isSequencePlaying(kHiru));
  EXPECT_TRUE(sameUV(*s, 5, m, 20));
  EXPECT_TRUE(sameUV(*s, 6, m, 21));
  // The first update showed frame 0 and the second frame 1; this third one uses up frame 1's
  // single tick and finds nothing after it.
  s->updateFrame();
  EXPECT_FALSE(s->isSequencePlaying(kHiru));
  EXPECT_FALSE(s->isSequencePlaying(hashName("Shinya")));
  EXPECT_TRUE(sameUV(*s, 5, m, 20)) << "the last frame's tiles stay";
}

TEST_F(ScrollAnimeTest, RestartingCopiesFrameZeroAgainAndStoppingRestoresNothing) {
  ms::Map m = gridMap(1, 1);
  m.sequences.push_back({kHiru, 0, 1, 0, {{10, 100}}});
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  s->startSequence(kHiru);
  s->updateFrame();
  // -1 marks the UV, so that any further copy of the frame would be seen.
  s->uv(0)[0] = -1;
  s->updateFrame();
  EXPECT_EQ(s->uv(0)[0], -1.0f) << "an unchanged frame is not copied again";
  s->startSequence(kHiru);
  s->updateFrame();
  EXPECT_TRUE(sameUV(*s, 0, m, 10));
  s->stopSequence(kHiru);
  EXPECT_FALSE(s->isSequencePlaying(kHiru));
  EXPECT_TRUE(sameUV(*s, 0, m, 10));
}

TEST_F(ScrollAnimeTest, CellAnimationsRunAfterSequencesSoTheyWinSharedTiles) {
  ms::Map m = gridMap(1, 1);
  // The sequence covers tiles 0 and 1 and the cell animation tiles 0 and 3, so only tile 0 shows
  // which of them ran last.
  m.sequences.push_back({kHiru, 0, 2, 0, {{10, 4}}});
  // Destinations 0 and 3; frame values 1 then 0 pick the source rows.
  m.cellAnimes.push_back({kMizu, 0, {0, 3}, {{40, 41}, {50, 51}}, {{1, 4}, {0, 4}}});
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  s->startSequence(kHiru);
  ASSERT_NE(s->startCAnime(kMizu), nullptr);
  s->updateFrame();
  EXPECT_TRUE(sameUV(*s, 0, m, 50));
  EXPECT_TRUE(sameUV(*s, 1, m, 11)) << "the sequence's other tile";
  EXPECT_TRUE(sameUV(*s, 3, m, 51));
  // With the update above this makes five. The fifth finds 4 ticks stored, which uses up the first
  // frame and moves on to value 0, the row {40, 41}.
  for (int i = 0; i < 4; ++i) s->updateFrame();
  EXPECT_TRUE(sameUV(*s, 0, m, 40));
  EXPECT_TRUE(sameUV(*s, 3, m, 41));
  s->stopCAnime(kMizu);
  EXPECT_FALSE(s->isCAnimePlaying(kMizu));
}

TEST_F(ScrollAnimeTest, ZeroDurationsThroughALoopAndCyclesInTheTreeEndTheirWalks) {
  ms::Map m = gridMap(1, 1);
  // Frames of length 0 use up no time, so a walk that stopped only when time ran out would circle
  // the loop for ever. That advance returns at all is the main point.
  m.sequences.push_back({kHiru, 0, 1, 0, {{10, 0}, {20, 0}, {30, 0}}});
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  QelScroll::QelSequencePlayer* p = s->startSequence(kHiru);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->advance(1));
  EXPECT_FALSE(p->advance(1));
  m.flaw = ms::Flaw::kSequenceCycle;
  QelScroll::SPtr cyclic = build(m);
  ASSERT_TRUE(cyclic);
  // A name that is not found forces the search through the whole tree, where a cycle could trap
  // it; a name that exists must still be found in the same file.
  EXPECT_EQ(cyclic->startSequence(hashName("Yuugata_Shinya")), nullptr);
  EXPECT_NE(cyclic->startSequence(kHiru), nullptr);
}

TEST_F(ScrollAnimeTest, TileAnimationsWriteTheScrollsOwnUVsNotThePooledFile) {
  ms::Map m = gridMap(1, 1);
  m.sequences.push_back({kHiru, 0, 1, 0x8000, {{10, 4}}});
  QelResScroll::SPtr res = load(m);
  std::string why;
  QelScroll::SPtr a = QelScroll::create(res->data().get(), res->textureSet().get(), 896, kStep, kBase, why);
  ASSERT_TRUE(a) << why;
  a->startSequence(kHiru);
  a->updateFrame();
  ASSERT_TRUE(sameUV(*a, 0, m, 10));
  // Built from the same resource after the first scroll has changed its tile 0, so it would show
  // source 10 if the animation had written into the shared data.
  QelScroll::SPtr b = QelScroll::create(res->data().get(), res->textureSet().get(), 896, kStep, kBase, why);
  ASSERT_TRUE(b) << why;
  EXPECT_TRUE(sameUV(*b, 0, m, 0));
}

// Builds a map whose palettes hold two colours each, so palette 1 begins at 0xff333333. Frame 0
// shows palette 1 and the others palette 0, each for one tick. frames must be at least 1, since
// frame 0 is set without a check.
ms::Map paletteMap(uint16_t loop, size_t frames) {
  ms::Map m = gridMap(1, 1);
  m.paletteRows = 4;
  ms::PaletteAnime anime{kDusk, loop, std::vector<ms::Frame>(frames, ms::Frame{0, 1})};
  anime.frames[0] = {1, 1};
  m.paletteGroups.push_back({kSky, 2, 8, 2, {0xff111111u, 0xff222222u, 0xff333333u, 0xff444444u}, {anime}});
  return m;
}

TEST_F(ScrollAnimeTest, APalettePlayerWritesItsRowAndEndsOnlyWithoutALoop) {
  QelScroll::SPtr s = build(paletteMap(0xFFFF, 2));
  ASSERT_TRUE(s);
  // Drops the commands recorded while building, so that only those of the update are counted
  // below.
  takeCommands();
  s->startPaletteAnime(3, kSky, kDusk);
  s->startPaletteAnime(3, kSky, kDusk);
  // Hashes that differ only in their low four bits share the key.
  s->startPaletteAnime(3, kSky ^ 0xF, kDusk ^ 0x7);
  EXPECT_EQ(s->paletteAnimeCount(), 1u);
  s->updateFrame();
  std::vector<RecordedCmd> writes;
  for (const RecordedCmd& c : takeCommands())
    if (c.id == G::CmdWriteTex::kId) writes.push_back(c);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].a, 8u);
  EXPECT_EQ(writes[0].b, 3u);
  EXPECT_EQ(writes[0].c, 2u);
  uint32_t first;
  std::memcpy(&first, writes[0].value, 4);
  EXPECT_EQ(first, 0xff333333u) << "frame 0 shows palette 1";
  s->updateFrame();
  s->updateFrame();
  EXPECT_EQ(s->paletteAnimeCount(), 0u);
  s->startPaletteAnime(3, kSky, kDusk);
  // The name differs from kSky in its lowest bit only, so it gives the same key; stopping an
  // animation that has already ended must do no harm.
  s->stopPaletteAnime(3, kSky ^ 1, kDusk);
  EXPECT_EQ(s->paletteAnimeCount(), 0u);
}

// Unlike a sequence, a palette animation takes 0x8000 as a real frame number. The map needs 0x8001
// frames so that this frame exists, as the last one.
TEST_F(ScrollAnimeTest, ThePalettePlayerTreatsLoopFrame0x8000AsALoop) {
  const size_t frames = 0x8001;
  ms::Map m = paletteMap(0x8000, frames);
  QelResScroll::SPtr res = load(m);
  // The word at byte 128 of the file holds the offset of the palette block, counted from the start
  // of the file.
  const uint8_t* block = res->data()->data() + qelscb::rd32(res->data()->data() + 128);
  QelPaletteAnimePlayer looping(res->data().get(), block, kSky, kDusk, 300);
  EXPECT_EQ(looping.row(), 2) << "a start row of 256 or more keeps the group's default";
  // The step of 32774 ticks exceeds the 32769 one-tick frames, so a player without a loop would
  // have ended by the next call. This one stays on frame 0x8000, which loops to itself.
  EXPECT_FALSE(looping.advance(frames + 5));
  EXPECT_FALSE(looping.advance(1));
  EXPECT_EQ(looping.frame(), 0x8000);
  QelPaletteAnimePlayer missing(res->data().get(), block, kSky, hashName("Dawn"), 0);
  EXPECT_FALSE(missing.hasAnime());
  // A player without an animation reports its end at once, so its owner can drop it.
  EXPECT_TRUE(missing.advance(1));
}

}  // namespace
