// The credits scenes and the thank-you scene as a scene manager runs them:
// the scrolling lines and the backdrops, the characters of the areas, the
// thank-you picture's keys, the guest's credits with their transformations,
// dashes and after-images, the endings' chains through the credits, and the
// thank-you scene's way back to the title.
#include <map>
#include <set>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cKeyConfig.h"
#include "game/scenes/cSceneStaffRollSkarle.h"
#include "game/scenes/cSceneThank.h"
#include "tests/game/scenes/CutSceneTestEnv.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace {

using namespace cutscenetest;
namespace w = qelosbwriter;

// Node positions that SetUp writes into the roll package and the tests expect back. The three x
// values differ on purpose of the checks: a character found at x 40 was placed by MA_Sorrim, one
// at x 90 by MA_Other.
constexpr float kSorrimX = 40.0f, kSorrimY = -30.0f, kOtherX = 90.0f, kOtherY = -40.0f, kVehicleX = 120.0f,
                kVehicleY = -80.0f;
// The expected numbers hang on this count: three lines give (3 * 36 + 360) / 8 = 58.5 frames per
// area, so adding a line changes the timings checked below.
const std::vector<std::string> kLines = {"Staff", "Alpha", "Beta"};

// Builds a node that stands still: both position tracks hold the same value at key 0 and key 1
// with step keys, so a scene reading the node gets (x, y) whatever the frame.
w::Node anchor(const char* name, float x, float y) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {1, w::kStep, x}}}, {w::kPosY, {{0, w::kStep, y}, {1, w::kStep, y}}}};
  return n;
}

// The constructor only fills mFiles, mFades and mWriteData, which describe the data to be written;
// SetUp runs the base set-up and then files packages with exact node positions. A derived fixture
// changes the text by altering mLines in its own constructor, before SetUp.
class StaffRoll : public CutSceneTest {
 protected:
  StaffRoll() {
    // The area tracks come from the scene's own kAreas table, so the data follows when an area is
    // added or renamed.
    std::vector<std::string> rollTracks = {"BG_Black", "MA_PL", "MA_Other"};
    for (const auto& a : cSceneStaffRoll::kAreas) rollTracks.push_back(a.track);
    mFiles["StaffRoll.osb"] = rollTracks;
    mFiles["StaffRoll02.osb"] = {"In", "Out"};
    mFiles["Demo35.osb"] = {"Demo35"};
    mFiles["Demo_Skarle.osb"] = {"Demo_Skarle"};
    mFiles["Thank.osb"] = {"Thank"};
    // These files all get one shared list of track names, wider than a single scene asks of any
    // one of them.
    for (const char* f : {"Pl_G-Vantor_01.osb", "Pl_G-Vantor_02.osb", "Pl_G-Vantor_03.osb", "Demo_Oyla.osb",
                          "Demo_Tolvek.osb", "Demo_Sorrim.osb", "Demo_Pellit.osb", "Pl_GiantPibbo_01.osb",
                          "Pl_Skarle_WarUrn.osb", "Pl_Skarle_Effect.osb"})
      mFiles[f] = {"Move", "Rolling", "Hover", "Mudguard", "Mudguard_Rear", "Urn_FlintNova_Side",
                   "PibBo_Transform_Side", "PibBo_Move_Side", "ModeCantra_Side_In", "ModeCantra_Side"};
    mFiles["Pl_Skarle_02.osb"] = {"Move", "Dash", "Wait"};
    std::vector<Fade> areaFades;
    for (const auto& a : cSceneStaffRoll::kAreas) areaFades.push_back({a.palette, kFadeFrames, kFadeFrames});
    mFades["StaffRoll.osb"] = areaFades;
    mFades["Demo35.osb"] = {{"Demo35.osp", kFadeFrames, kFadeFrames}};
    mFades["Demo_Skarle.osb"] = {{"Demo_Skarle.osp", kFadeFrames, kFadeFrames}};
    // The earlier writer is kept by value and run first; if it fails, the text tables are not
    // written and its error is passed on. The lambda holds this and reads mLines when it is
    // called, which is why a derived constructor can still change the lines.
    auto before = mWriteData;
    mWriteData = [before, this](const std::string& folder, std::string* error) {
      if (!before(folder, error)) return false;
      const QelDataPathContext ctx = qeldatatool::folderContext(folder + "/DataHash");
      qeltexttable::Source s;
      s.languages = {"ja", "en"};
      std::vector<std::pair<std::string, std::vector<std::string>>> pages;
      // One page per line, with the same text given twice because there is one string for each of
      // the two languages.
      for (const std::string& l : mLines) pages.push_back({"", {l, l}});
      // Without lines the STAFF_000 section is left out altogether rather than written empty; the
      // OTHER section keeps the table from having no sections.
      if (!pages.empty()) s.sections.push_back(qeltexttable::section("STAFF_000", s.languages, pages));
      s.sections.push_back(qeltexttable::section("OTHER", s.languages, {{"", {"x", "x"}}}));
      return qeltexttable::writeTable(ctx, "txt_staffroll.tb2", s, error) &&
             qeltexttable::writeTable(ctx, "txt_staffroll_skarle.tb2", s, error);
    };
  }
  void SetUp() override {
    CutSceneTest::SetUp();
    // The package whose nodes place the tank and the characters.
    w::Package roll = movingPackage({"BG_Black"});
    roll.tracks.push_back({"MA_PL", 10, {anchor("MA_PL", kVehicleX, kVehicleY)}});
    // MA_Other carries two nodes in one track, so a scene has to pick the node by name to place
    // the right character.
    roll.tracks.push_back(
        {"MA_Other", 10, {anchor("MA_Other", kOtherX, kOtherY), anchor("MA_Sorrim", kSorrimX, kSorrimY)}});
    // movingPackage builds a whole package for one name; its single track is taken out and joined
    // to this one.
    for (const auto& a : cSceneStaffRoll::kAreas) roll.tracks.push_back(movingPackage({a.track}).tracks[0]);
    std::vector<Fade> areaFades;
    for (const auto& a : cSceneStaffRoll::kAreas) areaFades.push_back({a.palette, kFadeFrames, kFadeFrames});
    addFades(roll, areaFades);
    addPackage("StaffRoll.osb", roll);
    // Pictures with their tracks ten frames long.
    addPackage("StaffRoll02.osb", movingPackage({"In", "Out"}, 10));
  }

  // Runs the scene to the thank-you picture; what each frame saw.
  struct Seen {
    std::map<int, uint32_t> areaStart;          // area -> first frame
    // Filled once per area, on the first frame the vehicle is visible there; the position stays at
    // its default when no character is present.
    std::map<int, std::pair<bool, QelVec3>> guestAt;  // area -> character shown, where
    std::vector<uint32_t> lineBorn;             // frames lines appeared
    std::vector<float> firstY;                  // their first y
    // The frame on which the number of live lines last fell from above zero to zero; it stays 0 if
    // no line ever appeared.
    uint32_t lastLineGone = 0;
  };
  // Collects the text tasks on the HUD layer that are not marked as killed. The pointers are
  // borrowed from the layer, so fetch them anew each frame instead of keeping them.
  std::vector<cSceneStaffRoll::cHudStaffText*> lines(cScene* scene) {
    std::vector<cSceneStaffRoll::cHudStaffText*> out;
    for (const auto& child : scene->context().layerTask(cSceneStaffRoll::kHudLayer)->getChildren())
      if (auto* t = dynamic_cast<cSceneStaffRoll::cHudStaffText*>(child.get()); t && !t->isKill()) out.push_back(t);
    return out;
  }
  // The condition given to runUntil doubles as the sampler: it notes what changed, then reports
  // whether both the text and the backdrops are done. The function returns void because
  // ASSERT_TRUE needs that.
  void watch(cSceneStaffRoll* roll, Seen& s, uint32_t maxFrames) {
    std::set<const void*> known;
    size_t live = 0;
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          if (!s.areaStart.count(roll->mAreaIndex)) s.areaStart[roll->mAreaIndex] = mEngine->frame();
          // The area may begin before the vehicle is visible; the entry is then left open and
          // tried again on the next frame.
          if (!s.guestAt.count(roll->mAreaIndex) && roll->mVehicle && roll->mVehicle->QelObjParams::mVisible)
            s.guestAt[roll->mAreaIndex] = {roll->mGuest.get() != nullptr,
                                            roll->mGuest ? roll->mGuest->mPos : QelVec3()};
          const auto now = lines(roll);
          // insert reports true just for an address not met before, so a line adds its birth frame
          // and first height once and not again while it rises.
          for (auto* l : now)
            if (known.insert(l).second) {
              s.lineBorn.push_back(mEngine->frame());
              s.firstY.push_back(l->mObjController.mPosition.y);
            }
          // live still holds the previous frame's count here, so it must be updated after this
          // check, or the change to empty would never be seen.
          if (live > 0 && now.empty()) s.lastLineGone = mEngine->frame();
          live = now.size();
          return roll->mTextDone && roll->mAreasDone;
        },
        maxFrames, "the text and the backdrops"));
  }

  static constexpr uint16_t kFadeFrames = 4;
  std::vector<std::string> mLines = kLines;
};

// Traces the timing with three lines: they appear 36 frames apart, the third at frame 72, and its
// 360 frames of travel end at 432. The characters are then checked by area: 3 uses the MA_Sorrim
// node, 1, 4 and 5 the MA_Other node, and 0, 2, 6 and 7 show none.
TEST_F(StaffRoll, LinesRiseOneEvery36FramesAndTheBackdropsShowTheirCharacters) {
  mMgr->pushScene("cTestIdleScene", nullptr, false, false);
  mMgr->pushScene("cSceneStaffRoll", nullptr, false, false);
  auto* roll = static_cast<cSceneStaffRoll*>(mMgr->topScene());
  ASSERT_TRUE(mEngine->runUntil([&] { return roll->mVehicle != nullptr; }, 200, "the set-up"));
  EXPECT_EQ(roll->mLineCount, 3);
  EXPECT_EQ(roll->mFramesPerLine, 36.0f);
  EXPECT_EQ(roll->mFramesPerArea, (3 * 36.0f + 360.0f) / 8.0f);
  EXPECT_EQ(roll->mVehiclePos.x, kVehicleX);
  Seen s;
  watch(roll, s, 2000);
  ASSERT_EQ(s.lineBorn.size(), 3u);
  // The half pixel of tolerance equals one frame of rise, so a line may have moved once before it
  // is sampled.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(s.firstY[i], -120.0f, 0.5f) << "line " << i;
  EXPECT_EQ(s.lineBorn[1] - s.lineBorn[0], 36u);
  EXPECT_EQ(s.lineBorn[2] - s.lineBorn[1], 36u);
  // 180 pixels at half a pixel a frame.
  EXPECT_NEAR(static_cast<float>(s.lastLineGone - s.lineBorn[2]), 360.0f, 2.0f);
  for (int area : {0, 2, 6, 7}) EXPECT_FALSE(s.guestAt[area].first) << "area " << area;
  ASSERT_TRUE(s.guestAt[3].first);
  EXPECT_EQ(s.guestAt[3].second.x, kSorrimX);
  for (int area : {1, 4, 5}) {
    ASSERT_TRUE(s.guestAt[area].first) << area;
    EXPECT_EQ(s.guestAt[area].second.x, kOtherX) << area;
  }
  // The text ended first (3 lines end at frame 432 of the scroll, the eight
  // holds would take 468): the backdrops after it only fade in and out, and
  // the last one adds its 90 frames for the tank's dash.
  const uint32_t quick = s.areaStart[7] - s.areaStart[6];
  EXPECT_LT(quick, 30u) << "no hold of 58.5 frames";
  // No area follows the last one, so its end is the current frame, where watch stopped.
  const uint32_t last = mEngine->frame() - s.areaStart[7];
  EXPECT_GE(last, 90u);
  EXPECT_LE(last, 90u + quick);
}

class StaffRollWithoutLines : public StaffRoll {
 protected:
  StaffRollWithoutLines() { mLines.clear(); }
};

// With no lines the hold is (0 + 360) / 8 = 45 frames. As watch waits for the text as well as the
// backdrops, the scene must also report an empty text as done.
TEST_F(StaffRollWithoutLines, GiveNoLinesAndTheBackdropsRunThrough) {
  mMgr->pushScene("cSceneStaffRoll", nullptr, false, false);
  auto* roll = static_cast<cSceneStaffRoll*>(mMgr->topScene());
  ASSERT_TRUE(mEngine->runUntil([&] { return roll->mVehicle != nullptr; }, 200, "the set-up"));
  EXPECT_EQ(roll->mLineCount, 0);
  EXPECT_EQ(roll->mFramesPerArea, 45.0f);
  Seen s;
  watch(roll, s, 600);
  EXPECT_TRUE(s.lineBorn.empty());
}

TEST_F(StaffRoll, DecideCountsOnlyOnceThePicturesInHasPlayed) {
  mMgr->pushScene("cTestIdleScene", nullptr, false, false);
  mMgr->pushScene("cSceneStaffRoll", nullptr, false, false);
  auto* roll = static_cast<cSceneStaffRoll*>(mMgr->topScene());
  Seen s;
  ASSERT_TRUE(mEngine->runUntil([&] { return roll->mVehicle != nullptr; }, 200, "the set-up"));
  watch(roll, s, 2000);
  // 60 frames, the backdrop's fade-in and 30 frames, then the picture's In.
  frames(60 + kFadeFrames + 30 + 3);
  tap(kKeyDecide);
  frames(40);
  EXPECT_EQ(topName(), "cSceneStaffRoll") << "the early press is ignored";
  tap(kKeyDecide);
  ASSERT_TRUE(mEngine->runUntil([&] { return topName() == "cTestIdleScene"; }, 200, "leaving"));
  EXPECT_EQ(stack(), std::vector<std::string>{"cTestIdleScene"});
  // Besides being on top again, the scene below has to be running, not left suspended.
  EXPECT_FALSE(mMgr->topScene()->isSuspended());
}

// Adds the guest's packages once the base set-up has run. The urn, transformation and effect
// tracks are given a length of ten.
class GuestStaffRoll : public StaffRoll {
 protected:
  void SetUp() override {
    StaffRoll::SetUp();
    // The add-on files, filed as their loads would file them.
    addPackage("Pl_GiantPibbo_01.osb", movingPackage({"Move", "Rolling", "Mudguard", "Mudguard_Rear"}));
    addPackage("Pl_Skarle_02.osb", movingPackage({"Move", "Dash", "Wait"}));
    addPackage("Pl_Skarle_WarUrn.osb", movingPackage({"Urn_FlintNova_Side", "PibBo_Transform_Side", "PibBo_Move_Side"}, 10));
    addPackage("Pl_Skarle_Effect.osb", movingPackage({"ModeCantra_Side_In", "ModeCantra_Side"}, 10));
    w::Package thanks = movingPackage({"Demo_Skarle"});
    addFades(thanks, {{"Demo_Skarle.osp", kFadeFrames, kFadeFrames}});
    addPackage("Demo_Skarle.osb", thanks);
  }
};

// Enough lines that the text still runs when the last backdrop comes, so
// the transformations play before the dash.
class GuestStaffRollLong : public GuestStaffRoll {
 protected:
  // By the formula checked above, 30 lines hold each area for (30 * 36 + 360) / 8 = 180 frames.
  // Seven holds take 1260 frames, while the last line ends at 29 * 36 + 360 = 1404, so the text is
  // still running in the eighth area.
  GuestStaffRollLong() {
    mLines.clear();
    for (int i = 0; i < 30; ++i) mLines.push_back("Line " + std::to_string(i));
  }
};

// One sampler watches the three works frame by frame and keeps the first dash frame of each, the
// support's heights, the pilot's last x before its dash and the first x of each after-image. The
// checks after the run compare these records.
TEST_F(GuestStaffRollLong, TheThreeDashTogetherTheSupportDropsOnceAndTheImagesDriftBack) {
  mMgr->pushScene("cSceneStaffRollSkarle", nullptr, false, false);
  auto* roll = static_cast<cSceneStaffRollSkarle*>(mMgr->topScene());
  ASSERT_TRUE(mEngine->runUntil([&] { return roll->mSupport != nullptr; }, 200, "the set-up"));
  EXPECT_EQ(roll->mPilotPos.x, kVehicleX - 40.0f);
  EXPECT_EQ(roll->mSupportPos.y, kVehicleY + 20.0f);
  const uint32_t dash = hashName("coActionDash");
  std::map<std::string, uint32_t> dashed;
  // A set keeps each height once: a single step leaves two values, -60 and -64, while a gradual
  // fall would leave more.
  std::set<float> supportYs;
  std::map<const void*, float> imageFirstX;
  bool drifted = false;
  float pilotStartX = 0.0f;
  ASSERT_TRUE(mEngine->runUntil(
      [&] {
        const std::pair<const char*, cWork*> works[] = {
            {"vehicle", roll->mVehicle.get()}, {"pilot", roll->mPilot.get()}, {"support", roll->mSupport.get()}};
        // Must come before the two samples below, so that the frame on which a dash begins is
        // already left out of them.
        for (const auto& [name, work] : works)
          if (work && work->mActionHash == dash && !dashed.count(name)) dashed[name] = mEngine->frame();
        if (roll->mSupport && !dashed.count("support")) supportYs.insert(roll->mSupport->mObjController.mPosition.y);
        // Overwritten on every frame until the dash, so it ends as the last x before it.
        if (roll->mPilot && !dashed.count("pilot")) pilotStartX = roll->mPilot->mObjController.mPosition.x;
        if (cEffAfterImage* trail = roll->mPilot ? roll->mPilot->mTrail.get() : nullptr)
          for (const auto& child : trail->getChildren())
            if (auto* image = dynamic_cast<QelObjSeq*>(child.get())) {
              const float x = image->mParams.mLocalMatrix[12];
              // emplace keeps the first x of an image already known, so the comparison measures
              // its total drift, not the step since the last frame. One image moving more than 1
              // to the right is enough, and the flag then stays set.
              auto [it, fresh] = imageFirstX.emplace(image, x);
              drifted |= !fresh && x > it->second + 1.0f;
            }
        return roll->mAreasDone;
      },
      3000, "the backdrops"));
  ASSERT_EQ(dashed.size(), 3u);
  EXPECT_EQ(dashed["pilot"], dashed["vehicle"]);
  EXPECT_EQ(dashed["support"], dashed["vehicle"]);
  EXPECT_EQ(supportYs, (std::set<float>{kVehicleY + 20.0f, kVehicleY + 16.0f})) << "one drop of 4 pixels";
  EXPECT_LT(roll->mPilot->mObjController.mPosition.x, pilotStartX - 250.0f) << "the pilot dashed to negative x";
  EXPECT_TRUE(drifted) << "after-images move to positive x";
}

// The endings' chains through the credits, with the slot restored before
// the one save.
TEST_F(GuestStaffRoll, TheTrueAndTheGuestEndingsRunTheirCreditsThenSaveAndGoBack) {
  // The expected scenes in order of appearance on top of the stack; an ending's name recurs
  // because control returns to it between the steps.
  struct Case {
    const char* ending;
    std::vector<std::string> scenes;
  };
  const Case cases[] = {
      {"cSceneEDTrueDemo", {"cSceneEDTrueDemo", "cSceneStaffRoll", "cSceneEDTrueDemo", "cSceneOmakeDemo",
                            "cSceneDemoAutoSave", "cSceneOmakeDemo", "cTestIdleScene"}},
      {"cSceneExPlayerEndingDemo", {"cSceneExPlayerEndingDemo", "cSceneStaffRollSkarle", "cSceneExPlayerEndingDemo",
                                    "cSceneDemoAutoSave", "cSceneExPlayerEndingDemo", "cTestIdleScene"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    // Empties the stack left by the previous case, and runs a frame before the next one is built.
    mMgr->popScenes(mMgr->count());
    frames(1);
    game()->mSlot = 0;
    // A marker in the running game: it is set here after the slot is chosen, and finding it gone
    // at the end shows that the slot's state was loaded over it.
    game()->setGameFlag(28, true);
    // Two idle scenes lie below, and the run ends when one record is left, so the way back must
    // remove the ending and one idle scene with it.
    for (int i = 0; i < 2; ++i) mMgr->pushScene("cTestIdleScene", nullptr, false, false);
    mMgr->pushScene(c.ending, nullptr, false, false);
    std::vector<std::string> seen;
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          // A name is added only when it differs from the last one, so a scene that stays on top
          // for many frames counts once.
          if (seen.empty() || seen.back() != topName()) seen.push_back(topName());
          // Decide at the thank-you picture whenever the credits wait for it.
          if (auto* roll = dynamic_cast<cSceneStaffRoll*>(mMgr->topScene()); roll && roll->mAreasDone) {
            // Pressing on even frames and releasing on odd ones gives a fresh key press every
            // second frame, so presses ignored early on do no harm.
            if (mEngine->frame() % 2 == 0) press(kKeyDecide);
            else release(kKeyDecide);
          }
          return mMgr->records().size() == 1;
        },
        4000, "the way back"));
    // The run can stop on a frame where the key is down; without this it would still be held in
    // the next case.
    release(kKeyDecide);
    EXPECT_EQ(seen, c.scenes);
    EXPECT_FALSE(game()->isGameFlag(28)) << "the slot was restored";
    // Just bits 16 to 23 of the first summary word are compared, and they must equal 1; the other
    // bits may hold anything.
    EXPECT_EQ(game()->mSlotSummary[0] & 0x00ff0000u, 0x00010000u) << "the ending is marked";
  }
}

// Adds nothing of its own; it reuses the data set-up, which includes Thank.osb, under a separate
// suite name.
class ThankScene : public StaffRoll {};

TEST_F(ThankScene, KeysCountOnlyAfterTheWaitsAndTheFadeThenTheTitleFollows) {
  struct Case {
    int below;
    std::vector<std::string> after;
  };
  // The title replaces the thank-you scene and up to three scenes below it. With five below, two
  // idle scenes remain under the title; with two below, the stack runs out and the title stands
  // alone.
  for (const Case& c : {Case{2, {"cSceneTitle"}}, Case{5, {"cTestIdleScene", "cTestIdleScene", "cSceneTitle"}}}) {
    SCOPED_TRACE(c.below);
    mMgr->popScenes(mMgr->count());
    frames(1);
    for (int i = 0; i < c.below; ++i) mMgr->pushScene("cTestIdleScene", nullptr, false, false);
    mMgr->pushScene("cSceneThank", nullptr, false, false);
    ASSERT_TRUE(mEngine->runUntil([&] { return showsTrack(mMgr->topScene(), "Thank"); }, 60, "the picture"));
    // Pressed through the fade-in and the second wait: ignored.
    for (int i = 0; i < 36; ++i) {
      tap(i % 2 ? kKeyStart : kKeyDecide);
    }
    EXPECT_EQ(topName(), "cSceneThank");
    frames(2);
    // A single tap must now be enough, since no further key is pressed before the title is
    // expected.
    tap(kKeyStart);
    ASSERT_TRUE(runTo("cSceneTitle", 60));
    EXPECT_EQ(stack(), c.after);
    // Compares the address of the type record, so the title must have been told exactly which
    // scene it came from.
    EXPECT_EQ(mMgr->topScene()->mPreviousSceneType, &cSceneThank::sDTI);
  }
}

}  // namespace
