// Gimmick 97: the appearing platform's size types, its hidden start when
// made by class name, the body linked only between its in and out tracks,
// one landing notice per landing to a live owner, and the set-data platform
// that shows at once and tells nobody.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cWorkDTI.h"
#include "game/gimmicks/cGmkWork97.h"
#include "game/mid_bosses/cMBsWorkO01FloorManager.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/demo/QelDemoScriptedGimmicks.h"

namespace {

using MBsWorkO01::c2ndFloorManager;

// Notes the sound labels in order instead of playing them, so a test can check both which sounds
// were asked for and how many.
struct SoundPlatform : cGmkWork97 {
  using cGmkWork97::cGmkWork97;
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

// An owner that notes the landings it is told of.
struct RecordingOwner : c2ndFloorManager {
  // The base method is not called, so a landing only gets recorded and hides no platforms. The
  // test of that hiding uses the real manager instead.
  void onPlatformLanded(cGmkWork97* platform) override { landed.push_back(platform); }
  std::vector<cGmkWork97*> landed;
};

class GmkWork97Test : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    startStageScroll();
    for (const auto& [name, package] : qeldemo::scriptedGimmickPackages()) addPackage(name, package);
    // The player is parked far from the places used for platforms, so that a landing happens only
    // when ride() makes one.
    player = actor(new TestPlayer);
    player->moveTo(-500, -500);
    game().setPlayer(player);
  }
  void TearDown() override {
    // The game must let go of the player, and the held works must be released, before the base
    // class takes the engine down.
    game().setPlayer(nullptr);
    held.clear();
    GmkTest::TearDown();
  }
  // The shared pointer in held keeps the raw pointer returned here usable until TearDown(), even
  // if the platform ends earlier.
  template <class P>
  P* keep(P* platform) {
    held.emplace_back(platform);
    return platform;
  }
  // Builds the platform directly, so that the recording subclass is used. It starts hidden, and a
  // test shows it by setting mShown. The owner is set before the platform joins its layer, so it
  // is known from the first frame.
  SoundPlatform* sounding(uint32_t sizeType, c2ndFloorManager* owner = nullptr) {
    SoundPlatform* p = keep(new SoundPlatform(sizeType, 0, 0, 0, 0));
    p->setPosition(200, 100, 0);
    p->mOwner = owner;
    p->attachToLayer(2, nullptr);
    return p;
  }
  // The player stands on the platform's body, or on nothing.
  void ride(cGmkWork97* p, bool on) {
    // Standing is set directly on the player's control, with no fall or movement. The platform
    // sees it as a landing when its next frame runs.
    player->mAdjustControl->setTrack(on ? p->mAdjustControl.get() : nullptr, QelAdjustControl::kAttachTop);
  }
  // Gives 0 while there is no sequence or no player on it, so showing() is simply false before the
  // first track starts.
  static uint32_t track(cGmkWork97* p) {
    QelObjSeq* s = p->mSeq.get();
    return s != nullptr && s->player() != nullptr ? s->trackHash() : 0;
  }
  static bool showing(cGmkWork97* p, const char* name) { return track(p) == hashName(name); }

  TestPlayer* player = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST_F(GmkWork97Test, TheSizeTypePicksTheWidthAndTracksAndClampsAboveTwo) {
  struct Case {
    int32_t created;
    int32_t size;
    float width;
    const char* in;
    const char* wait;
    const char* out;
  };
  // The widths are the cell counts in the track names times 16: 2 gives 32, 5 gives 80 and 22
  // gives 352. A size of -1 ends at 2 just as 5 does, so negative input must not fall back to the
  // smallest platform.
  const Case cases[] = {{0, 0, 32, "2cell_In", "2cell_Wait", "2cell_Out"},
                        {1, 1, 80, "5cell_In", "5cell_Wait", "5cell_Out"},
                        {2, 2, 352, "22cell_In", "22cell_Wait", "22cell_Out"},
                        {5, 2, 352, "22cell_In", "22cell_Wait", "22cell_Out"},
                        {-1, 2, 352, "22cell_In", "22cell_Wait", "22cell_Out"}};
  for (const Case& c : cases) {
    cWork::SPtr made(createWorkByName("cGmkWork97", c.created, 7, 0, 0));
    cGmkWork97* p = cGmkWork97::castFrom(made.get());
    ASSERT_NE(p, nullptr) << c.created;
    // Held beyond this pass of the loop, as the platform is attached to a layer and made would
    // otherwise drop its reference at the end of the pass.
    held.push_back(made);
    p->attachToLayer(2, nullptr);
    frames(1);
    EXPECT_EQ(p->sizeType(), c.size) << c.created;
    EXPECT_EQ(p->mCreateArgs[1], 7) << c.created;
    EXPECT_EQ(p->mWorkDef, cGmkWork97::kWorkDef);
    EXPECT_EQ(p->getTrackHash(cGmkWork97::kIn), hashName(c.in)) << c.created;
    EXPECT_EQ(p->getTrackHash(cGmkWork97::kWait), hashName(c.wait)) << c.created;
    EXPECT_EQ(p->getTrackHash(cGmkWork97::kOut), hashName(c.out)) << c.created;
    ASSERT_TRUE(p->mAdjustControl->getObjAdjust()) << c.created;
    const QelObjAdjust::Box& box = p->mAdjustControl->getObjAdjust()->mBox;
    EXPECT_EQ(box.width, c.width) << c.created;
    EXPECT_EQ(box.y, -4.0f);
    EXPECT_EQ(box.height, 8.0f);
    EXPECT_EQ(p->mAdjustControl->mHitBox.mWidth, int32_t(c.width)) << c.created;
    EXPECT_EQ(p->mAdjustControl->getObjAdjust()->mAttributes, cGmkWork97::kBodyCategory);
    EXPECT_EQ(p->mAdjustControl->mOptions & QelAdjustControl::kOptionBodies, 0u) << "never pushed out of bodies";
  }
}

TEST_F(GmkWork97Test, AClassNamedPlatformStaysHiddenAndHollowUntilShown) {
  cWork::SPtr made(createWorkByName("cGmkWork97", 1, 0, 0, 0));
  cGmkWork97* p = cGmkWork97::castFrom(made.get());
  ASSERT_NE(p, nullptr);
  held.push_back(made);
  p->attachToLayer(2, nullptr);
  // Sixty frames is the limit other tests give a shown platform to become solid, so one that
  // started by itself would be noticed here. The body is prepared meanwhile, but not linked.
  frames(60);
  EXPECT_EQ(p->mBodyReady, 1);
  EXPECT_EQ(p->mShown, 0);
  EXPECT_FALSE(p->isSolid());
  EXPECT_FALSE(showing(p, "5cell_In"));
  p->mShown = 1;
  frames(1);
  EXPECT_TRUE(showing(p, "5cell_In"));
}

TEST_F(GmkWork97Test, TheBodyIsSolidOnlyFromTheInTracksEndToTheOutTracksFirstFrame) {
  SoundPlatform* p = sounding(0);
  frames(5);
  EXPECT_TRUE(p->sounds.empty());
  p->mShown = 1;
  frames(1);
  EXPECT_TRUE(showing(p, "2cell_In"));
  EXPECT_EQ(p->sounds, std::vector<uint32_t>{cGmkWork97::kAppearSound});
  int solidAt = 0;
  // The in track began in the frame before this loop, so f counts the frames after its start. If
  // the body never becomes solid, solidAt ends at 40 and the comparison below reports it.
  for (int f = 1; f <= 40 && !p->isSolid(); ++f) {
    frames(1);
    solidAt = f;
  }
  EXPECT_EQ(solidAt, int(qeldemo::kPlatformInFrames)) << "linked in the frame the in track ends";
  EXPECT_TRUE(showing(p, "2cell_Wait"));
  frames(30);
  EXPECT_TRUE(p->isSolid());
  // Hiding takes effect on the next frame, where the body is unlinked and the out track starts
  // together. Nobody can stand on a platform that is already fading.
  p->mShown = 0;
  frames(1);
  EXPECT_FALSE(p->isSolid());
  EXPECT_TRUE(showing(p, "2cell_Out"));
  EXPECT_EQ(p->sounds.back(), cGmkWork97::kDisappearSound);
  frames(int(qeldemo::kPlatformOutFrames) + 5);
  EXPECT_TRUE(showing(p, "2cell_Out")) << "hidden, it keeps the out track's last picture";
  p->mShown = 1;
  frames(1);
  EXPECT_TRUE(showing(p, "2cell_In")) << "and comes again";
  // Appear, disappear, appear: one sound for each change, and none while the platform waits or
  // stays hidden.
  EXPECT_EQ(p->sounds.size(), 3u);
}

TEST_F(GmkWork97Test, APlatformHiddenDuringItsInTrackComesInRegistersAndGoesAtOnce) {
  c2ndFloorManager::SPtr owner(new RecordingOwner);
  SoundPlatform* p = sounding(1, owner.get());
  p->mShown = 1;
  // Five frames leave the in track unfinished. Clearing mShown now does not cut it short: the
  // platform finishes coming in, reports its arrival to the owner, and only then turns to the out
  // track.
  frames(5);
  p->mShown = 0;
  bool everSolid = false;
  for (int f = 0; f < 30 && !showing(p, "5cell_Out"); ++f) {
    frames(1);
    // Sampled after each frame, so a link that is undone within the same frame does not count as
    // solid.
    everSolid |= p->isSolid();
  }
  EXPECT_TRUE(showing(p, "5cell_Out"));
  EXPECT_FALSE(everSolid) << "linked and unlinked within the same frame";
  EXPECT_TRUE(owner->hasArrived(p));
  EXPECT_EQ(p->sounds.back(), cGmkWork97::kDisappearSound);
}

TEST_F(GmkWork97Test, EachLandingOnAnOwnedPlatformTellsTheOwnerOnce) {
  RecordingOwner* owner = actor(new RecordingOwner);
  // The second argument arrives as mCreateArgs[1], and the last one turns the platform to face
  // left.
  cGmkWork97* p = owner->createPlatform(0, 2, QelVec3(120, 80, 0), true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mCreateArgs[1], 2);
  EXPECT_TRUE(p->isFacingLeft());
  ASSERT_EQ(owner->mPlatforms.size(), 1u);
  p->mShown = 1;
  ASSERT_TRUE(mEngine->runUntil([&] { return p->isSolid(); }, 60, "the platform comes in"));
  EXPECT_TRUE(owner->hasArrived(p));
  ride(p, true);
  frames(10);
  EXPECT_EQ(owner->landed.size(), 1u) << "standing on it is one landing";
  // The platform has to run a frame with nobody on it before the next landing counts as new, so
  // the player is taken off for two frames.
  ride(p, false);
  frames(2);
  ride(p, true);
  frames(2);
  ASSERT_EQ(owner->landed.size(), 2u) << "stepping off and on again is another";
  EXPECT_EQ(owner->landed.back(), p);
}

TEST_F(GmkWork97Test, APlatformWhoseOwnerHasEndedTellsNobody) {
  RecordingOwner* owner = actor(new RecordingOwner);
  // This extra reference keeps the owner's memory alive after it is killed, so that hasArrived()
  // and landed can still be read.
  cWork::SPtr keptOwner(owner);
  cGmkWork97::SPtr p(owner->createPlatform(1, 0, QelVec3(120, 80, 0), false));
  // The owner ends before the platform is shown, so neither the arrival nor the landing may reach
  // it, although the object still exists.
  owner->setKill(true);
  frames(2);
  p->mShown = 1;
  ASSERT_TRUE(mEngine->runUntil([&] { return p->isSolid(); }, 60, "the platform comes in"));
  EXPECT_FALSE(owner->hasArrived(p.get()));
  ride(p.get(), true);
  frames(5);
  EXPECT_TRUE(owner->landed.empty());
  EXPECT_TRUE(p->isSolid()) << "it stays shown without its owner";
  // With the last reference here gone, a second landing is made with the owner released as well as
  // ended. The raw owner pointer must not be used from this point on, and mOwner has to read as
  // empty.
  keptOwner = nullptr;
  ride(p.get(), false);
  frames(1);
  ride(p.get(), true);
  frames(2);
  EXPECT_FALSE(p->mOwner);
}

TEST_F(GmkWork97Test, TheOwnerHidesThePlatformsBelowTheOneLandedOn) {
  // The real manager is made by name, because RecordingOwner replaces the reaction to a landing
  // that is tested here.
  cWork::SPtr made(createWorkByName("MBsWorkO01::c2ndFloorManager", 0, 0, 0, 0));
  c2ndFloorManager* owner = c2ndFloorManager::dtiCast(made.get());
  ASSERT_NE(owner, nullptr);
  actor(owner);
  cGmkWork97* low = owner->createPlatform(0, 0, QelVec3(100, 60, 0), false);
  cGmkWork97* mid = owner->createPlatform(1, 0, QelVec3(200, 120, 0), false);
  cGmkWork97* top = owner->createPlatform(2, 0, QelVec3(300, 180, 0), false);
  for (cGmkWork97* p : {low, mid, top}) p->mShown = 1;
  ASSERT_TRUE(mEngine->runUntil([&] { return top->isSolid(); }, 60, "the platforms come in"));
  // Landing on the middle platform clears mShown on the low one in that same frame. The low
  // platform acts on it in its own next step, which is why its body is checked one frame later.
  ride(mid, true);
  frames(1);
  EXPECT_EQ(low->mShown, 0);
  EXPECT_EQ(mid->mShown, 1);
  EXPECT_EQ(top->mShown, 1);
  frames(1);
  EXPECT_FALSE(low->isSolid());
}

TEST_F(GmkWork97Test, ASetDataPlatformShowsAtOnceAndTellsNobody) {
  // The entry places size type 1 at (160, 40), which is why the 5-cell tracks are expected. Unlike
  // a platform made by class name, it has mShown set without help from the test.
  QelSetLayer* layer = startSetLayer({"main", {0x6001C}, {qelsetdata::Entry{0x6001C, 160, 40, 0, 1, 0, 0, 0}}});
  ASSERT_NE(layer, nullptr);
  frames(2);
  cGmkWork97* p = cGmkWork97::castFrom(onlyWork(layer));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mPlacedPos, QelVec3(160, 40, 0));
  EXPECT_EQ(p->mShown, 1);
  EXPECT_TRUE(showing(p, "5cell_In"));
  ASSERT_TRUE(mEngine->runUntil([&] { return p->isSolid(); }, 60, "the platform comes in"));
  ride(p, true);
  // The player stands on it throughout, so this also covers a landing on a platform that has no
  // owner to tell.
  frames(600);
  EXPECT_TRUE(p->isSolid()) << "nothing hides it";
  EXPECT_TRUE(showing(p, "5cell_Wait"));
}

}  // namespace
