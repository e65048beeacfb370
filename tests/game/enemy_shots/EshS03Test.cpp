// The S03's bubble as a player meets it: it crawls over the terrain's
// surface and bursts on a touch, when its crawler gives up, after 300 frames
// of crawling, and goes at once when it leaves the screen. The shot
// crawlers' falling hold is checked on the control itself.
#include <string>
#include <vector>

#include "game/enemy_shots/cEshBs02MoveControl.h"
#include "game/enemy_shots/cEshWorkS03.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

using Crawler = cSideTerrainMoveControl;

// A fixture for the bubble and its crawler. blow() fills a create block, makes the bubble and
// keeps a strong pointer in held, so that a test can still read its state after it has been
// killed. bursting() tells the burst by its track, and crawler() gets the move control, through
// which the tests stop the crawling.
class EshS03Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS03Package, qeldemo::s03Package());
  }
  void TearDown() override {
    // The bubbles are released before the base class takes the scene down, not afterwards when the
    // members are destroyed.
    held.clear();
    EnemySceneTest::TearDown();
  }
  cEshWorkS03* blow(float x, float y, int32_t direction = 0, float speed = 2.0f) {
    cEshWorkS03::cCreateInfo info;
    // The layer is not set here, so the bubbles use the block's default.
    info.mPos = QelVec3(x, y, 0);
    info.mDirection = direction;
    info.mFileName = qeldemo::kS03Package;
    info.mSpeed = speed;
    cEshWorkS03* b = cEshWorkS03::create(info);
    held.emplace_back(b);
    return b;
  }
  static bool bursting(const cEshWorkS03* b) { return track(b->mSeq.get()) == hashName("Bubble_End"); }
  // The cast is to the base class that both shot crawlers share, so it does not tell the bubble's
  // own control from the other one.
  static Crawler* crawler(const cEshWorkS03* b) { return Crawler::dtiCast(b->getMoveControl()); }
  std::vector<cWork::SPtr> held;
};

TEST_F(EshS03Test, TheBlockDefaultsAreLayer21AndSpeed3AndTheBubbleStartsOnTheFloorBelow) {
  const cEshWorkS03::cCreateInfo info;
  EXPECT_EQ(info.mLayer, 21);
  EXPECT_EQ(info.mSpeed, 3.0f);
  EXPECT_EQ(info.mFileName, nullptr);
  openStage();
  cEshWorkS03* b = blow(100, 40, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->mWorkDef, cEshWorkS03::kWorkDef);
  // Created at y 40, it is set down at once, before any frame: the floor's top at 16 plus half of
  // its 8-pixel box gives 20.
  EXPECT_EQ(pos(b).y, 20.0f) << "its 8-pixel box sits on the floor's top at 16";
  ASSERT_NE(crawler(b), nullptr);
  // Direction 1 picks the crawler that goes left along the floor.
  EXPECT_EQ(crawler(b)->mType, Crawler::kFloorLeft);
  EXPECT_EQ(live<cEshWork>(cEshWorkS03::kTaskGroup).size(), 1u);
}

TEST_F(EshS03Test, ABubbleCrawlsOverTheSlabEdgeDownItsFaceAndBurstsAfterExactly300Frames) {
  // A slab 4 tiles high from x 96 to 192 on the floor, walls at both ends.
  std::vector<std::string> rows(14, std::string(26, '.'));
  // Six tiles from column 6 cover x 96 to 192. Four rows on top of the floor row put the slab's
  // top at 5 * 16 = 80, so the bubble sits at 84.
  for (int r = 10; r < 14; ++r) rows[static_cast<size_t>(r)].replace(6, 6, std::string(6, '#'));
  for (std::string& r : rows) r[0] = r[25] = '#';
  // Added after the walls, this is the 15th row and the solid floor.
  rows.push_back(std::string(26, '#'));
  stage(rows);
  // At 1 pixel a frame it needs about 46 frames to the slab's edge and 64 down its face. The other
  // 190 end near x 386, short of the right wall at 400, so time alone ends the crawl.
  cEshWorkS03* b = blow(150, 90, 0, 1.0f);
  EXPECT_EQ(pos(b).y, 84.0f);
  bool downTheFace = false;
  for (int n = 1; n < 300; ++n) {
    frames(1);
    ASSERT_FALSE(bursting(b)) << n;
    const QelVec3 p = pos(b);
    // Against the face at x 192 the bubble's centre is about 4 pixels out, near 196. The height
    // limits leave out the corner and the floor.
    if (p.x > 192.0f && p.x < 200.0f && p.y < 70.0f && p.y > 20.0f) downTheFace = true;
  }
  EXPECT_TRUE(downTheFace) << "it wrapped the slab's corner and crawled down its right face";
  EXPECT_LT(pos(b).y, 30.0f) << "and on along the floor";
  // The loop ran 299 frames without a burst, so this one is the 300th.
  frames(1);
  EXPECT_TRUE(bursting(b)) << "the 300th frame of crawling";
  EXPECT_EQ(b->getMoveControl(), nullptr);
  const QelVec3 at = pos(b);
  ASSERT_GT(until([&] { return b->isKill(); }, 30), 0);
  EXPECT_EQ(pos(b).x, at.x) << "it bursts standing still";
}

TEST_F(EshS03Test, ATouchOnTheFirstFrameBurstsOnTheNextAndHurtsOnce) {
  openStage();
  cTestPlayer* p = playerAt({200, 16, 0});
  const int32_t hp = *p->getHpRef();  // what it starts with
  cEshWorkS03* b = blow(200, 20);
  // The touch is noted in this frame but the burst starts in the next, so the two are checked one
  // frame apart.
  frames(1);
  EXPECT_EQ(b->mHitFlag, 1);
  EXPECT_FALSE(bursting(b));
  frames(1);
  EXPECT_TRUE(bursting(b));
  // The bubble overlaps the player in both frames, yet one point is lost.
  EXPECT_EQ(p->getHp(), hp - 1);
}

TEST_F(EshS03Test, WithoutAnActiveCrawlerOfItsClassTheBubbleBurstsOnItsFirstFrame) {
  openStage();
  cEshWorkS03* stopped = blow(100, 20);
  crawler(stopped)->mActive = false;
  cEshWorkS03* none = blow(160, 20);
  none->releaseMoveControl();
  cEshWorkS03* other = blow(220, 20);
  // It is a shot crawler too and shares the base class, but the bubble looks for its own class.
  other->setMoveControl(new cEshBs02MoveControl);
  frames(1);
  EXPECT_TRUE(bursting(stopped));
  EXPECT_TRUE(bursting(none));
  EXPECT_TRUE(bursting(other)) << "a crawler, but not the bubble's own";
}

TEST_F(EshS03Test, ABubbleLeavingTheScreenGoesAtOnceEvenDuringItsBurst) {
  openStage();
  cEshWorkS03* b = blow(200, 20);
  // Stopping the crawler is the short way to a burst, which must be running before the bubble
  // leaves the screen.
  crawler(b)->mActive = false;
  frames(1);
  ASSERT_TRUE(bursting(b));
  b->setPosition(2000, 20, 0);
  frames(1);
  EXPECT_TRUE(b->isKill());
  // The track had not finished, so the bubble was removed for leaving the screen and not by the
  // end of its burst.
  EXPECT_FALSE(b->mSeq.hasPlayedOut()) << "before the burst track ended";
}

TEST(EshS03NoScene, ABubbleWithoutASceneIsNotMade) {
  // A plain TEST without the fixture, so there is no scene for the bubble to join; create answers
  // with null instead of a bubble.
  cEshWorkS03::cCreateInfo info;
  info.mFileName = qeldemo::kS03Package;
  EXPECT_EQ(cEshWorkS03::create(info), nullptr);
}

// Both shot crawlers share the rule; the bubble's control answers the same.
TEST(ShotCrawlerChecks, DetachedTheyFallAttachedTheyRefuseTheWatchedWall) {
  struct Case {
    uint32_t flags;
    bool active;
    bool typeA, typeB;  // the answers of the first and second check
    bool falls;
  };
  // Contact right makes the first check refuse and contact left the second, but only while
  // attached. In the last row both contacts are set without the attached flag: the control falls
  // and both checks agree. An inactive control answers no, yet still falls when detached.
  const Case cases[] = {
      {0, true, true, true, true},
      {0, false, false, false, true},
      {Crawler::kFlagAttached, true, true, true, false},
      {Crawler::kFlagAttached | Crawler::kFlagContactRight, true, false, true, false},
      {Crawler::kFlagAttached | Crawler::kFlagContactLeft, true, true, false, false},
      {Crawler::kFlagContactRight | Crawler::kFlagContactLeft, true, true, true, true},
  };
  for (const Case& c : cases) {
    for (int kind = 0; kind < 2; ++kind) {
      for (int check = 0; check < 2; ++check) {
        // A new control for each check, because a check may change the types and would spoil the
        // next one.
        cSideTerrainMoveControl::SPtr control(kind == 0 ? static_cast<Crawler*>(new cEshBs02MoveControl)
                                                        : new cEshS03MoveControl);
        EXPECT_EQ(control->mFlags, Crawler::kFlagCanTurn);
        control->mFlags = c.flags;
        control->mActive = c.active;
        // The two types start out different, so a fall is visible in both: the current type moves
        // into mPrevType and kFalling takes its place.
        control->mType = Crawler::kCeilingLeft;
        control->mPrevType = Crawler::kFloorRight;
        const bool answer = check == 0 ? control->checkType0(nullptr) : control->checkType1(nullptr);
        EXPECT_EQ(answer, check == 0 ? c.typeA : c.typeB) << c.flags << " " << kind << " " << check;
        EXPECT_EQ(control->mType, c.falls ? Crawler::kFalling : Crawler::kCeilingLeft);
        EXPECT_EQ(control->mPrevType, c.falls ? Crawler::kCeilingLeft : Crawler::kFloorRight);
      }
    }
  }
}

TEST(ShotCrawlerChecks, BothAreMadeByClassName) {
  for (const char* name : {"cEshBs02MoveControl", "cEshS03MoveControl"}) {
    // The lookup finds the class by its name at run time, so a class that is not registered shows
    // up as null here.
    const QelDTI* dti = QelDTI::findByName(name);
    ASSERT_NE(dti, nullptr) << name;
    // The cast also proves that the object made is a terrain crawler, and the smart pointer takes
    // it over.
    cSideTerrainMoveControl::SPtr made(Crawler::dtiCast(dti->create()));
    EXPECT_NE(made, nullptr) << name;
  }
}

}  // namespace
