// The eight-direction functions and the small records of the top-view
// pilots: nearest directions and their ties, angles, a script's record, and
// the list of contacts with its order and its weak links.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/actor/cDirVector.h"
#include "game/players/cPlTopRecords.h"
#include "tests/game/players/TopPilotFixture.h"

namespace {

TEST(TopDirections, NearestDirectionsAnglesAndVectorsWithoutADirection) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    QelVec3 v;
    int32_t dir;
  };
  for (const Case& c : {Case{{1, 1, 0}, 7}, Case{{0, -2, 0}, 1}, Case{{-3, 0, 0}, 3},
                        // Halfway between right (4) and up-right (7): the lower index.
                        Case{{std::cos(0.3926991f), std::sin(0.3926991f), 0}, 4},
                        // Halfway between down-left (0) and down (1).
                        Case{{-std::sin(0.3926991f), -std::cos(0.3926991f), 0}, 0},
                        // No direction: 0, and no NaN computed.
                        Case{{0, 0, 0}, 0}, Case{{nan, 1, 0}, 0}, Case{{inf, 0, 0}, 0}})
    EXPECT_EQ(getNearest8DirIndex(c.v), c.dir) << c.v.x << ", " << c.v.y;
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(getNearest8DirFromAngle(get8DirAngle(i)), i) << i;
  EXPECT_EQ(get8DirAngle(4), 0.0f);
  EXPECT_EQ(get8DirAngle(0), 225.0f);
  EXPECT_EQ(get8DirAngle(8), 0.0f);
  EXPECT_EQ(get8DirAngle(-1), 0.0f);
  EXPECT_EQ(getNearest8DirFromAngle(nan), 0);
  EXPECT_EQ(getNearest8DirFromAngle(-90.0f), 1);
}

TEST(TopRecords, AScriptRecordKeepsItsTargetOnlyForModesOneToThree) {
  cPlTEventData::cInput in;
  in.mTarget = QelVec3(3, 4, 0);
  in.mVector = QelVec3(0, 1, 0);
  for (int32_t mode : {1, 2, 3}) {
    in.mMode = mode;
    const cPlTEventData e(in, QelVec3());
    EXPECT_EQ(e.mTarget, in.mTarget) << mode;
    EXPECT_FLOAT_EQ(e.mDistance, 5.0f) << mode;
    EXPECT_EQ(e.mTimer, 10.0f);
  }
  in.mMode = 7;
  const cPlTEventData e(in, QelVec3());
  EXPECT_EQ(e.mMode, 7);
  EXPECT_EQ(e.mTarget, QelVec3());
  EXPECT_EQ(e.mDistance, 0.0f);
}

class TopContacts : public TopPilotTest {};

TEST_F(TopContacts, CollectKeepsTheReportOrderAndSkipsWorksThatAreGone) {
  room();
  frames(1);
  cPlTopOnSearchInfo info;
  QelHitContact none;
  info.addContact(none, nullptr);
  EXPECT_TRUE(info.mList.empty()) << "a contact without a work adds nothing";

  std::vector<QelTSharedPointer<toptest::cTestEnemy>> enemies;
  for (int i = 0; i < 3; ++i) enemies.emplace_back(enemy(tile(3 + i, 3), 5));
  for (auto& e : enemies) {
    cPlTopHitData::SPtr d(new cPlTopHitData);
    d->mWork = e.get();
    d->mNodeType = static_cast<int32_t>(e->getType());
    info.mList.push_back(d);
  }
  info.mList.front()->mNodeType = 3;
  cPlTopOnSearchInfo::List out{info.mList.front()};
  ASSERT_TRUE(info.collectIf(out, &cPlTopOnSearchInfo::isSearchKind12));
  ASSERT_EQ(out.size(), 2u) << "the list is emptied first; node type 3 is left out";
  EXPECT_EQ(out.front()->work(), enemies[1].get());
  EXPECT_EQ(out.back()->work(), enemies[2].get());

  // A weapon keeps the entries past the frame: a work gone meanwhile reads
  // null and is skipped.
  cHitWork* kept = enemies[1].get();
  kept->setKill(true);
  enemies[1].reset();
  frames(2);
  EXPECT_EQ((*std::next(info.mList.begin()))->work(), nullptr);
  ASSERT_TRUE(info.collectIf(out, &cPlTopOnSearchInfo::isSearchKind12));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.front()->work(), enemies[2].get());
  EXPECT_FALSE(info.collectIf(out, [](const cPlTopHitData&) { return false; }));
  EXPECT_TRUE(out.empty());
}

}  // namespace
