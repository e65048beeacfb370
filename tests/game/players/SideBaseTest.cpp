// The newer side-view framework's base: set-up, state codes, the body track
// and the frame's hit and terrain records.
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cKeyConfig.h"
#include "tests/game/players/SidePlayerFixture.h"

namespace {

uint32_t trackHash(const char* name) { return hashName(name); }

}  // namespace

TEST_F(SidePlayerTest, SetUpGivesTheWorkItsControlsAndLoop) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f), cActWork::kDirLeft);
  // This holds before any frame has run, while the controls below are looked at only after the
  // first frame.
  EXPECT_EQ(p->mWorkDef, 7u);
  frames(1);
  ASSERT_TRUE(p->mKeyControl);
  ASSERT_TRUE(p->mHitInfo);
  ASSERT_NE(p->moveControl(), nullptr);
  ASSERT_NE(p->body(), nullptr);
  // Facing left shows as a mirrored body: kDirLeft gives an x scale of -1, facing right gives 1.
  EXPECT_EQ(p->mObjController.mScale.x, -1.0f);
  EXPECT_EQ(p->mActionHash, hashName("coActionNormal"));
  EXPECT_EQ(p->getHp(), 8);
  // Placed on the floor, the work counts as grounded from its set-up on.
  EXPECT_TRUE(p->hasSideStatus(cPlSideBase::kStatusGrounded));
  frames(2);
  EXPECT_EQ(p->body()->trackHash(), trackHash("Stand"));
}

TEST_F(SidePlayerTest, SettingALevelClearsTheDeeperOnes) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  // Filling must go upward, because a write to one level wipes those below it in depth. The levels
  // 0 to 3 hold 3, 4, 5 and 6 afterwards; the 9 then replaces the 4 at level 1, leaves the 3 at
  // level 0 and resets the 5 and 6 to 0.
  for (int32_t level = 0; level < 4; ++level) p->setStateCode(static_cast<uint8_t>(level + 3), level);
  p->setStateCode(9, 1);
  EXPECT_EQ(p->stateCode(0), 3);
  EXPECT_EQ(p->stateCode(1), 9);
  EXPECT_EQ(p->stateCode(2), 0);
  EXPECT_EQ(p->stateCode(3), 0);
  p->setStateCode(1, 7);  // no such level
  EXPECT_EQ(p->stateCode(1), 9);
}

TEST_F(SidePlayerTest, TheSameStateKeepsTheTracksPhaseANewStateRestartsIt) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  // With this set, walking left selects Walk_L in place of Walk, so a turn swaps the track without
  // leaving the walking state.
  p->facingTracks = true;
  frames(2);
  hold(kKeyMultiRight, true);
  // Twelve frames bring the track time beyond 5, far enough that a restart on the turn one frame
  // later would show as a smaller time.
  frames(12);
  ASSERT_EQ(p->body()->trackHash(), trackHash("Walk"));
  const float before = p->body()->player()->mTime;
  EXPECT_GT(before, 5.0f);
  // Turning changes only the facing-dependent track: the walk stays in step.
  hold(kKeyMultiRight, false);
  hold(kKeyMultiLeft, true);
  frames(1);
  ASSERT_EQ(p->body()->trackHash(), trackHash("Walk_L"));
  EXPECT_GT(p->body()->player()->mTime, before);
  // Stopping changes the state: the standing track starts from its start.
  hold(kKeyMultiLeft, false);
  // Stopping takes some frames, so this leaves on the first frame in the standing state, while a
  // freshly started track is still below 2. The limit of 30 turns a walk that never stops into a
  // failed assertion instead of an endless loop.
  for (int i = 0; i < 30 && p->stateCode() != cPlSideBase::kStateStand; ++i) frames(1);
  ASSERT_EQ(p->body()->trackHash(), trackHash("Stand"));
  EXPECT_LT(p->body()->player()->mTime, 2.0f);
}

TEST_F(SidePlayerTest, TheTrackCoroutineWritesTheXScaleOnlyWhenTheFacingChanges) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(1);
  EXPECT_EQ(p->mObjController.mScale.x, 1.0f);
  // The 3 is a marker that neither facing would produce. It survives a frame without a turn and
  // gives way to -1 as soon as the facing changes.
  p->mObjController.mScale.x = 3.0f;
  frames(1);
  EXPECT_EQ(p->mObjController.mScale.x, 3.0f);
  hold(kKeyMultiLeft, true);
  frames(1);
  EXPECT_EQ(p->mObjController.mScale.x, -1.0f);
  hold(kKeyMultiLeft, false);
}

TEST_F(SidePlayerTest, TwoHitsOfAFrameShareOneDamageRecord) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(2);
  QelHitContact contact;
  contact.mOwn.mX = 100.0f;
  contact.mOther.mX = 120.0f;
  cHitResultData launch;
  launch.mDamage = 2;
  launch.mReaction = 1;
  launch.mFlags = cHitResultData::kFiltered;
  // Both calls come without a frame between them, which is what makes them share a record. The
  // attackers are on opposite sides of the player at 100, one at 120 and one at 80.
  p->onDamage(contact, 1, launch, 0);
  contact.mOther.mX = 80.0f;
  cHitResultData plain;
  plain.mDamage = 1;
  p->onDamage(contact, 1, plain, 0);
  const WorkHit::cDamageData* record = p->getDamageData();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(p->mHitInfo->mData.size(), 1u);
  EXPECT_EQ(record->mDirection, 1.0f);
  // The damage is the plain hit's 1, neither the filtered hit's 2 nor the sum of 3. The filtered
  // hit still leaves its mark through the launch flag, and the plain one keeps the reaction on.
  EXPECT_EQ(record->mDamage, 1);
  EXPECT_EQ(record->mNoReaction, 0);
  EXPECT_EQ(record->mFlags & WorkHit::cDamageData::kFlagLaunch, WorkHit::cDamageData::kFlagLaunch);
}

TEST_F(SidePlayerTest, TerrainCellsOutsideTheGridAreNullAndAgeOut) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(2);
  WorkHit::cTerrainData& terrain = *p->mHitInfo->mTerrain;
  // The grid is padded to whole 16-tile screens: 32 columns, 16 rows.
  for (auto [column, row] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{32, 0}, std::pair{0, 16},
                             std::pair{40000, 3}}) {
    EXPECT_FALSE(terrain.getCell(column, row)) << column << "," << row;
  }
  // At 16 units a tile, x -16 is column -1, just past the left edge, whereas column 31 with row 15
  // is the last corner inside.
  EXPECT_FALSE(terrain.getCellAt(-16.0f, 8.0f));
  EXPECT_TRUE(terrain.getCell(31, 15));
  // Row 0 is the bottom row, so this is a floor tile. Column 3 covers x 48 to 63, away from the
  // player at 100 in column 6.
  WorkHit::cTerrainData::cScrollCellData::SPtr floor = terrain.getCell(3, 0);
  ASSERT_TRUE(floor);
  EXPECT_EQ(floor->mCode & 0xffu, 16u);
  // x 53 and y 7 fall in column 3, row 0, and the same pointer comes back because the cell's
  // record is cached.
  EXPECT_EQ(terrain.getCellAt(3 * 16 + 5.0f, 7.0f).get(), floor.get());
  // The cached record goes after 60 frames without a query; the next query
  // builds a new one.
  floor.reset();
  frames(59);
  // Counting the key in mCells looks at the cache without a query; calling getCell here would
  // itself renew the record. It is still present after 59 frames and gone after 61.
  EXPECT_EQ(terrain.mCells.count(WorkHit::cTerrainData::cellKey(3, 0)), 1u);
  frames(2);
  EXPECT_EQ(terrain.mCells.count(WorkHit::cTerrainData::cellKey(3, 0)), 0u);
  EXPECT_TRUE(terrain.getCell(3, 0));
}

TEST_F(SidePlayerTest, ContactsAreListedForTheFrame) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(2);
  QelHitContact contact;
  contact.mOther.mX = 5.0f;
  contact.mOther.mWidth = 4.0f;
  p->mHitInfo->addHitData(contact, p);
  const WorkHit::cSearchData* search = p->mHitInfo->getSearchData();
  ASSERT_EQ(search->mHits.size(), 1u);
  EXPECT_EQ(search->mHits.front()->mWork.get(), p);
  // The player is passed as its own contact partner, so the group is the same 7 that mWorkDef
  // holds after set-up.
  EXPECT_EQ(search->mHits.front()->mGroup, 7);
  EXPECT_EQ(search->mHits.front()->mRect[2], 4.0f);
  // The list is emptied with the next frame, so a contact has to be read in the frame that
  // recorded it.
  frames(1);
  EXPECT_TRUE(p->mHitInfo->mData.empty());
}
