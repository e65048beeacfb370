// The boss life gauge as a fight shows it: the slide and the fill, the
// life bar and the damage trail following hits, the critical shake, the
// transparency over sprites, and the leave on request.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudBossCockpit.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using namespace hudtest;
using Cockpit = Hearing<cHudBossCockpit>;

// Each test starts with the gauge art in both languages and one boss for the gauge to read. It
// changes the boss or the game state, runs frames and reads the gauge's sequences, so the expected
// values depend on exact frame counts.
class BossCockpitTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // Both packages get the same tracks, so a test can switch the language and still find them. A
    // test that needs another plate must add its track.
    std::vector<TrackSpec> tracks = {{"Frame"}, {"Gauge_Damage"}, {"Gauge_Life"}};
    for (const char* plate : {"Bs01_01", "Bs02_01", "Bs07_01", "Bs07_02"}) tracks.push_back({plate});
    addPackage("Cokpit02.osb", trackPackage(tracks));
    addPackage("Cokpit02_En.osb", trackPackage(tracks));
    boss = place(new TestBoss, 6);
    getWorkGroup(cWorkGroup::kHitWorks)->add(boss.get());
    frames(1);  // the boss takes its hit points
  }
  // A gauge of the name index linked to the boss; it runs from the next frame.
  Cockpit* gauge(int32_t name = 0) {
    // The boss is linked before any frame runs, because a gauge without one ends itself.
    Cockpit* c = attach(new Cockpit(name, 0, 0, 0), cHudBossCockpit::kSceneLayer);
    c->setBoss(boss.get());
    return c;
  }
  // Runs frames until the gauge has filled; the number of frames.
  int untilAppeared(cHudBossCockpit* c) {
    int n = 0;
    while (!(c->mFlags & cHudBossCockpit::kFlagAppeared) && n < 400) {
      frames(1);
      ++n;
    }
    return n;
  }
  // The bars are stretched by their matrix, so its x scale is read as the width in pixels: a full
  // bar gives 160.
  static float width(cHudBossCockpit* c, int32_t bar) { return c->seq(bar)->mParams.mLocalMatrix[0]; }
  static bool shown(cHudBossCockpit* c, int32_t bar) { return c->seq(bar)->mParams.mVisible != 0; }

  QelTSharedPointer<TestBoss> boss;
};

TEST_F(BossCockpitTest, SlidesInThenFillsTwoPixelsAFrameWithTheLoopingSound) {
  struct Case {
    int32_t hp;
    float width;
    int fillFrames;
  };
  // At two pixels a frame 160 pixels take 80 frames and 80 take 40. One hit point is less than a
  // step, so the single step is cut to 1 pixel.
  for (const Case& k : {Case{160, 160.0f, 80}, Case{80, 80.0f, 40}, Case{1, 1.0f, 1}}) {
    SCOPED_TRACE(k.hp);
    boss->setHp(k.hp);
    Cockpit* c = gauge();
    EXPECT_EQ(c->mObjController.mPosition.y, -160.0f) << "hidden below the screen";
    // Thirteen frames run up to the end of the slide: one that starts it and twelve more. The
    // checks after 1, 12 and 13 frames pin that count down.
    frames(1);  // the first frame starts the slide
    EXPECT_FALSE(shown(c, cHudBossCockpit::kLifeBar));
    frames(11);
    EXPECT_LT(c->mObjController.mPosition.y, -110.0f);
    EXPECT_TRUE(c->heard.empty()) << "no fill during the slide";
    frames(1);
    EXPECT_NEAR(c->mObjController.mPosition.y, -110.0f, 1e-3f) << "shown 12 frames after the start";
    EXPECT_TRUE(shown(c, cHudBossCockpit::kLifeBar)) << "the fill starts as the slide ends";
    EXPECT_EQ(width(c, cHudBossCockpit::kLifeBar), std::min(2.0f, k.width));
    ASSERT_EQ(c->heard.size(), 1u);
    EXPECT_EQ(c->heard[0].label, cHudBossCockpit::kFillSound);
    EXPECT_EQ(c->heard[0].group, 0x8001u);
    // One step was done on the frame that ended the slide, so fillFrames - 1 remain: with 160 hit
    // points 79 more steps of 2 pixels bring the width from 2 to 160.
    frames(k.fillFrames - 1);
    EXPECT_EQ(width(c, cHudBossCockpit::kLifeBar), k.width);
    EXPECT_EQ(width(c, cHudBossCockpit::kDamageBar), k.width) << "both bars fill together";
    EXPECT_EQ(c->mFlags, 0u) << "the frame after the last step tells it is full";
    EXPECT_TRUE(c->heard[0].sound->isPlaying());
    frames(1);
    EXPECT_EQ(c->mFlags, uint32_t{cHudBossCockpit::kFlagAppeared});
    EXPECT_FALSE(c->heard[0].sound->isPlaying()) << "the fill sound stops when full";
    EXPECT_EQ(c->heard.size(), 1u);
    c->setKill(true);
    frames(1);
  }
}

TEST_F(BossCockpitTest, TheDirectFillShowsTheLifeAtOnceWithoutSoundAndATrailAbove) {
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  // The direct fill needs the marked flag and a side-view area together; the loop at the end
  // breaks one condition at a time.
  game->mWarp->mFlags |= cWarpInfo::kFlagMarked;
  game->mAreaCode = 0x1000002;  // a side-view map
  game->mWarp->mBossCursor = 5;   // the fight's last map: no floor under the trail
  boss->setHp(80);
  Cockpit* c = gauge();
  frames(1);
  EXPECT_TRUE(shown(c, cHudBossCockpit::kLifeBar));
  EXPECT_FALSE(shown(c, cHudBossCockpit::kDamageBar));
  EXPECT_EQ(width(c, cHudBossCockpit::kLifeBar), 80.0f);
  // The full bar is 160 pixels, so a fifth is 32 and the trail starts at 80 + 32 = 112.
  EXPECT_FLOAT_EQ(width(c, cHudBossCockpit::kDamageBar), 112.0f) << "a fifth of the full width above";
  frames(11);
  EXPECT_EQ(c->mFlags, 0u);
  frames(1);
  EXPECT_EQ(c->mFlags, uint32_t{cHudBossCockpit::kFlagAppeared}) << "set as the slide ends";
  EXPECT_TRUE(c->heard.empty());
  EXPECT_TRUE(shown(c, cHudBossCockpit::kDamageBar)) << "the trail shows the part lost before";
  // The hold counts from the frame that set the flag. That frame is the first, these 58 bring it
  // to 59, and the 60th takes the first pixel off.
  frames(58);
  EXPECT_FLOAT_EQ(width(c, cHudBossCockpit::kDamageBar), 112.0f);
  frames(1);
  EXPECT_FLOAT_EQ(width(c, cHudBossCockpit::kDamageBar), 111.0f) << "held 60 frames, then it follows";
  // A top-view map or no marked fight fills as usual.
  for (uint32_t area : {0x1010002u, 0x1000002u}) {
    SCOPED_TRACE(area);
    // The flag stays cleared once this runs, so the top-view case has to come first; there the
    // flag is still set and the area alone turns the direct fill off.
    if (area == 0x1000002u) game->mWarp->mFlags &= ~cWarpInfo::kFlagMarked;
    game->mAreaCode = area;
    EXPECT_FALSE(isBossGaugeDirectFill());
  }
}

TEST_F(BossCockpitTest, UnderTheDirectFillTheTrailStopsAtTheFloorOfTheFightsMap) {
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  game->mWarp->mFlags |= cWarpInfo::kFlagMarked;
  game->mAreaCode = 0x1000002;
  boss->setHp(80);
  // The map of the fight (the warp table's boss cursor) and where the trail
  // of a boss at half life settles; counts outside 1 to 5 keep the trail
  // within the bar.
  const struct {
    int8_t map;
    float trail;
  } cases[] = {{1, 160.0f}, {2, 128.0f}, {4, 80.0f}, {5, 80.0f}, {0, 160.0f}, {9, 80.0f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.map));
    game->mWarp->mBossCursor = k.map;
    Cockpit* c = gauge();
    // Long enough for the trail to settle: 13 frames of slide, the hold of 60 and 32 more to fall
    // from 112 to 80. On map 2 the floor of 128 lies above 112, so the trail ends wider than a
    // fifth above the life.
    frames(300);
    EXPECT_FLOAT_EQ(width(c, cHudBossCockpit::kDamageBar), k.trail);
    EXPECT_EQ(width(c, cHudBossCockpit::kLifeBar), 80.0f);
    c->detach(true);
  }
}

TEST_F(BossCockpitTest, AHitMovesTheLifeBarAtOnceAndTheTrailAfterSixtyFrames) {
  Cockpit* c = gauge();
  ASSERT_EQ(untilAppeared(c), 93) << "the first frame, 12 of slide, 80 of fill";
  frames(1);
  // A loss of 40 hit points is 40 pixels on the 160-pixel bar. The life bar needs 40 frames for it
  // at one pixel a frame, and the trail needs the same 40 after its hold.
  boss->setHp(120);
  frames(1);
  EXPECT_EQ(width(c, cHudBossCockpit::kLifeBar), 159.0f) << "one pixel a frame";
  EXPECT_EQ(width(c, cHudBossCockpit::kDamageBar), 160.0f);
  EXPECT_TRUE(shown(c, cHudBossCockpit::kDamageBar));
  frames(39);
  EXPECT_EQ(width(c, cHudBossCockpit::kLifeBar), 120.0f);
  frames(19);
  EXPECT_EQ(width(c, cHudBossCockpit::kDamageBar), 160.0f) << "the trail holds 60 frames";
  frames(1);
  EXPECT_EQ(width(c, cHudBossCockpit::kDamageBar), 159.0f);
  frames(39);
  EXPECT_EQ(width(c, cHudBossCockpit::kDamageBar), 120.0f);
  frames(1);
  EXPECT_FALSE(shown(c, cHudBossCockpit::kDamageBar)) << "caught up with the life";
  // A defeated boss that is no boss body ends both bars; the frame stays.
  boss->setHp(0);
  boss->setWorkDef(1);
  frames(1);
  EXPECT_FALSE(shown(c, cHudBossCockpit::kLifeBar));
  EXPECT_FALSE(shown(c, cHudBossCockpit::kDamageBar));
  EXPECT_TRUE(c->seq(cHudBossCockpit::kFrame)->mParams.mVisible);
}

TEST_F(BossCockpitTest, NameIndexesChooseThePlateAndTheEdge) {
  struct Case {
    int32_t name;
    const char* plate;  // null: no plate shown
    float hidden, shownAt;
  };
  // Indexes 8 and 9 share a plate. Index 1 puts the gauge at the top edge, where it moves 66
  // pixels from 176 to 110 in the same twelve frames that the bottom one takes for 50.
  for (const Case& k : {Case{0, "Bs01_01", -160, -110}, Case{1, "Bs02_01", 176, 110}, Case{8, "Bs07_02", -160, -110},
                        Case{9, "Bs07_02", -160, -110}, Case{26, nullptr, -160, -110},
                        Case{-1, nullptr, -160, -110}}) {
    SCOPED_TRACE(k.name);
    Cockpit* c = gauge(k.name);
    EXPECT_EQ(c->mObjController.mPosition.x, 202.0f);
    EXPECT_EQ(c->mObjController.mPosition.y, k.hidden);
    EXPECT_EQ(c->mObjController.mBasePosition.y, k.hidden);
    frames(13);
    EXPECT_NEAR(c->mObjController.mPosition.y, k.shownAt, 1e-3f);
    QelObjSeq* plate = c->seq(cHudBossCockpit::kPlate);
    EXPECT_EQ(plate->layer(), cHudBossCockpit::kDrawLayer);
    if (k.plate) {
      EXPECT_EQ(plate->trackHash(), hashName(k.plate));
      EXPECT_TRUE(plate->mParams.mVisible);
    } else {
      EXPECT_FALSE(plate->mParams.mVisible) << "outside the table: no plate";
    }
    c->setKill(true);
    frames(1);
  }
}

TEST_F(BossCockpitTest, ACriticalHitShakesTheFrameAndAnotherRestartsTheShake) {
  Cockpit* c = gauge();
  untilAppeared(c);
  frames(1);
  QelObjSeq* frame = c->seq(cHudBossCockpit::kFrame);
  // Elements 12 and 13 hold the translation in x and y. The length is compared because the test
  // doesn't fix the direction of the shake.
  auto offset = [&] { return std::hypot(frame->mParams.mLocalMatrix[12], frame->mParams.mLocalMatrix[13]); };
  boss->critical();
  frames(1);
  EXPECT_EQ(c->mShakeTime, 32.0f);
  frames(2);
  EXPECT_EQ(offset(), 0.0f) << "the first offset comes on the shake's third frame";
  // The time is 32 after the hit's frame and 30 two frames later. The next frame draws with that
  // 30, giving 30 / 2 = 15, and leaves 29; ten more frames leave 19.
  frames(1);
  EXPECT_NEAR(offset(), 15.0f, 1e-4f) << "half the shake time left when drawn";
  frames(10);
  EXPECT_EQ(c->mShakeTime, 19.0f);
  boss->critical();
  frames(1);
  EXPECT_EQ(c->mShakeTime, 32.0f) << "restarted";
  frames(32);
  EXPECT_EQ(c->mShakeTime, 0.0f);
  frames(1);
  EXPECT_EQ(offset(), 0.0f) << "calm again";
}

TEST_F(BossCockpitTest, SpritesUnderTheGaugeMakeItHalfTransparent) {
  Cockpit* c = gauge();
  untilAppeared(c);
  addPackage("sprite.osb", trackPackage({{"main", 60}}));
  cHitWork* player = place(new cHitWork, 5);
  cObjSeq sprite;
  sprite.load("sprite.osb", player, 10);
  const int32_t rect[4] = {0, 0, 20, 10};
  setDispSortRect(player, sprite.get(), rect);
  getWorkGroup(cWorkGroup::kPlayers)->add(player);
  QelVec3 cam;
  getCameraPos(cam);
  // The gauge's position is relative to the camera while the sprite's is in the world, so the
  // camera is added to the gauge's 202 and -110. The 80 pixels to the left keep the sprite within
  // the gauge's area.
  player->mObjController.mPosition = QelVec3(cam.x + 202.0f - 80.0f, cam.y - 110.0f, 0.0f);
  frames(1);
  for (int32_t i = 0; i < cHudBossCockpit::kSeqCount; ++i) EXPECT_EQ(c->seq(i)->mParams.mLocalColor[3], 0.5f) << i;
  player->mObjController.mPosition.y += 40.0f;
  frames(1);
  EXPECT_EQ(c->seq(cHudBossCockpit::kFrame)->mParams.mLocalColor[3], 1.0f);
}

TEST_F(BossCockpitTest, ARequestToLeaveSlidesItOutWithoutBarsAndEndsIt) {
  cHudBossCockpit::SPtr c = cHudBossCockpit::create(0);
  c->setBoss(boss.get());
  EXPECT_EQ(c->getParent(), mScene->context().layerTask(cHudBossCockpit::kSceneLayer));
  EXPECT_EQ(cHudBossCockpit::getCurrent(), c);
  untilAppeared(c.get());
  frames(1);
  cHudBossCockpit::requestDisappear();
  EXPECT_EQ(c->mFlags & cHudBossCockpit::kFlagLeaveRequest, uint32_t{cHudBossCockpit::kFlagLeaveRequest});
  // The way out takes the same thirteen frames as the way in: one that starts the slide and hides
  // the bars, then twelve. The task ends one frame after kFlagLeft is set.
  frames(1);
  EXPECT_FALSE(shown(c.get(), cHudBossCockpit::kLifeBar)) << "the bars go at once";
  EXPECT_FALSE(shown(c.get(), cHudBossCockpit::kDamageBar));
  frames(11);
  EXPECT_FALSE(c->mFlags & cHudBossCockpit::kFlagLeft);
  frames(1);
  EXPECT_NEAR(c->mObjController.mPosition.y, -160.0f, 1e-3f);
  EXPECT_TRUE(c->mFlags & cHudBossCockpit::kFlagLeft);
  frames(1);
  EXPECT_EQ(c->getParent(), nullptr) << "ended";
  EXPECT_FALSE(cHudBossCockpit::getCurrent());
  cHudWork* raw = c.get();
  QelTWeakPointer<cHudWork> gone(raw);
  c.reset();
  EXPECT_FALSE(gone.get());
  EXPECT_FALSE(cHudBossCockpit::getCurrent());
  cHudBossCockpit::requestDisappear();  // nothing to ask
}

TEST_F(BossCockpitTest, WithoutABossItEndsAtOnce) {
  // gauge() would link the boss, so this one is attached by hand. It is destroyed during the
  // frames below, so c must not be used after them and the weak pointer is asked instead.
  Cockpit* c = attach(new Cockpit(0, 0, 0, 0), cHudBossCockpit::kSceneLayer);
  QelTWeakPointer<cHudWork> link(c);
  frames(2);
  EXPECT_FALSE(link.get());
}

TEST_F(BossCockpitTest, TheResourceListNamesTheWarningPackagesOfTheLanguage) {
  for (int32_t language : {0, 1}) {
    SCOPED_TRACE(language);
    mApp->setLanguage(language);
    std::vector<QelString> list;
    cHudBossBase::addResources(list);
    // Of the entries checked, those up to 17 have one name for both languages, and 18 and 25 take
    // the _En suffix in language 1.
    ASSERT_EQ(list.size(), 26u);
    EXPECT_STREQ(list[0].c_str(), "Warning_Bs01_01.osb");
    EXPECT_STREQ(list[2].c_str(), "Warning_Bs03_02.osb");
    EXPECT_STREQ(list[3].c_str(), "Warning_Bs08_01.osb");
    EXPECT_STREQ(list[17].c_str(), "Warning_Mbso01_01.osb");
    EXPECT_STREQ(list[18].c_str(), language ? "Warning_Bs03_01_En.osb" : "Warning_Bs03_01.osb");
    EXPECT_STREQ(list[25].c_str(), language ? "Warning_Mbsc01_01_En.osb" : "Warning_Mbsc01_01.osb");
    // A gauge reads the language as it is made.
    Cockpit* c = gauge();
    for (int32_t i = 0; i < cHudBossCockpit::kSeqCount; ++i) {
      ASSERT_TRUE(c->seq(i)->resource()) << i;
      EXPECT_EQ(c->seq(i)->resource()->name(), language ? "Cokpit02_En.osb" : "Cokpit02.osb") << i;
    }
    c->setKill(true);
  }
}

}  // namespace
