// The scenery gimmicks: the depth-sorted pillars play their row's track on
// draw layer 18, Y-sorted; a row beyond the table shows nothing; the map
// chip plays "map_0" on layer 27, shifted by (-8, 8).
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/flow/cDispSortData.h"
#include "game/flow/cDispSortManager.h"
#include "game/gimmicks/cGmkWorkMinimap.h"
#include "game/gimmicks/cGmkYSortObj.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

// SetUp registers the sprite packages before any gimmick exists, and each test then makes gimmicks
// through actor() and reads back their sequence, layer, definition number or sort entry. The
// pillar checks read mSeq straight after construction with no frame requested in between, so a
// pillar must have its sequence by then. The map chip is placed first and read two frames later.
class GmkSceneryTest : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    addPackage("MapEff_F.osb", movingPackage({"SandPillar", "SnowPillar"}));
    addPackage("MapEff_A.osb", movingPackage({"MapEff_A01"}));
    addPackage("Sub_MapChip.osb", movingPackage({"map_0"}));
  }
  // Looks up the owner's sort data first and the sequence within it second, so the owner passed
  // must be the work that registered the sequence.
  const cObjSeqSortData* sortData(cWork* owner, QelObjSeq* seq) {
    cDispSortManager* sort = mScene->getDispSortManager();
    return sort != nullptr ? sort->getSortData(owner)->findObjSeqData(seq) : nullptr;
  }
};

TEST_F(GmkSceneryTest, ThePillarsPlayTheirRowYSortedOnLayerEighteen) {
  struct Case {
    cGmkYSortObjBase* work;
    const char* track;
    uint32_t def;
  };
  // The first constructor argument is the table row: for cGmkYSortObjMapF row 1 is the snow track
  // and row 0 the sand one, both under definition 213.
  for (const Case c : {Case{actor(new cGmkYSortObjMapF(1, 0, 0, 0, 0)), "SnowPillar", 213},
                       Case{actor(new cGmkYSortObjMapF(0, 0, 0, 0, 0)), "SandPillar", 213},
                       Case{actor(new cGmkYSortObjMapA(0, 0, 0, 0, 0)), "MapEff_A01", 208}}) {
    SCOPED_TRACE(c.track);
    QelObjSeq* seq = c.work->mSeq.get();
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->trackHash(), hashName(c.track));
    EXPECT_EQ(seq->layer(), 18);
    const cObjSeqSortData* data = sortData(c.work, seq);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mKind, cObjSeqSortData::kYSort);
    EXPECT_EQ(c.work->mWorkDef, c.def);
  }
}

TEST_F(GmkSceneryTest, ARowBeyondTheTableShowsNothing) {
  // Rows 0 and 1 are in use above, so 2 is the first index past the end and -1 the first below it.
  for (int32_t row : {2, -1, 1000}) {
    cGmkYSortObjMapF* f = actor(new cGmkYSortObjMapF(row, 0, 0, 0, 0));
    EXPECT_EQ(f->mSeq.get(), nullptr) << row;
  }
  EXPECT_EQ(actor(new cGmkYSortObjMapA(1, 0, 0, 0, 0))->mSeq.get(), nullptr);
  frames(2);
}

TEST_F(GmkSceneryTest, TheMapChipPlaysItsTrackOnLayerTwentySevenShifted) {
  cGmkWorkMinimap* chip = actor(new cGmkWorkMinimap(0, 0, 0, 0, 0));
  chip->setPosition(100, 50, 0);
  frames(2);
  QelObjSeq* seq = chip->mSprite.get();
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(chip->mWorkDef, 512u);
  EXPECT_EQ(seq->trackHash(), hashName("map_0"));
  EXPECT_EQ(seq->layer(), 27);
  const QelMatrix& m = seq->mParams.getWorldMatrix();
  // Elements 12 and 13 are the translation: 100 - 8 = 92 and 50 + 8 = 58.
  EXPECT_EQ(m[12], 92.0f);
  EXPECT_EQ(m[13], 58.0f);
  frames(5);
  EXPECT_FALSE(chip->isKill()) << "it stands while its set entry keeps it";
  EXPECT_NE(chip->mSprite.get(), nullptr);
}

}  // namespace
