// What the window shows of the credits on the demo data: the staff roll
// over the first area's backdrop with its first two lines rising, and the
// cast who ride beside the tank in the areas that show one, and the
// thank-you picture at its end; the guest's credits with her and her
// support unit riding beside the giant, and her thank-you picture.
#include "game/scenes/cSceneStaffRoll.h"
#include "game/scenes/cSceneStaffRollSkarle.h"

#include <utility>

#include "tests/game/support/ProgramPicture.h"

namespace {

class CreditsPicture : public ProgramPictureTest {
 protected:
  // Skips the opening to the title and starts the staff roll (or the
  // guest's) over it.
  ::testing::AssertionResult startStaffRoll(cSceneStaffRoll*& roll, const char* scene = "cSceneStaffRoll") {
    start(true);
    skipPixels();
    if (auto r = runTo("cSceneOPDemo", 400); !r) return r;
    if (auto r = mEngine->runUntil([&] { return openingRuns(); }, 120, "the opening"); !r) return r;
    tap(kKeyStart);
    if (auto r = runTo("cSceneTitle", 120); !r) return r << " (the opening is skipped)";
    manager()->pushScene(scene, nullptr, false, false);
    roll = dynamic_cast<cSceneStaffRoll*>(manager()->topScene());
    if (roll == nullptr) return ::testing::AssertionFailure() << "the staff roll is not on top";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(CreditsPicture, TheStaffRollWithTwoLinesOverTheFirstBackdrop) {
  cSceneStaffRoll* roll = nullptr;
  ASSERT_TRUE(startStaffRoll(roll));
  // The second line comes 36 frames after the first, 18 pixels below it;
  // 20 frames later both have risen 10 more.
  ASSERT_TRUE(mEngine->runUntil([&] { return roll->mLineIndex == 1; }, 400, "the second line"));
  ASSERT_EQ(stepFramesToPicture(20), 20u);
  const std::string diff = matchGolden(capture(), "game/scenes", "staff_roll_two_lines");
  EXPECT_TRUE(diff.empty()) << diff;
}

// Each area that shows a character, once its backdrop has faded in: the
// character beside the tank (Sorrim's machine in the air above it).
TEST_F(CreditsPicture, TheCastRideBesideTheTankInTheirAreas) {
  cSceneStaffRoll* roll = nullptr;
  ASSERT_TRUE(startStaffRoll(roll));
  const std::pair<int32_t, const char*> areas[] = {
      {1, "staff_roll_cast_tolvek"}, {3, "staff_roll_cast_sorrim"}, {4, "staff_roll_cast_oyla"}, {5, "staff_roll_cast_pellit"}};
  for (const auto& [index, golden] : areas) {
    SCOPED_TRACE(golden);
    const int32_t area = index;
    ASSERT_TRUE(mEngine->runUntil([&] { return roll->mAreaIndex == area && roll->mGuest != nullptr; }, 1200, golden));
    ASSERT_EQ(stepFramesToPicture(20), 20u);
    const std::string diff = matchGolden(capture(), "game/scenes", golden);
    EXPECT_TRUE(diff.empty()) << diff;
  }
}

// Once the lines and the areas are through, the thank-you picture fades in
// over its backdrop and waits for Decide.
TEST_F(CreditsPicture, TheThankYouPictureWaitsAtTheEnd) {
  cSceneStaffRoll* roll = nullptr;
  ASSERT_TRUE(startStaffRoll(roll));
  ASSERT_TRUE(mEngine->runUntil([&] { return roll->mTextDone && roll->mAreasDone; }, 4000, "the end of the roll"));
  ASSERT_EQ(stepFramesToPicture(300), 300u);
  const std::string diff = matchGolden(capture(), "game/scenes", "staff_roll_thank_you");
  EXPECT_TRUE(diff.empty()) << diff;
  EXPECT_EQ(topName(), "cSceneStaffRoll") << "the picture waits for Decide";
}

// The guest's credits: in the first area the pilot and her hovering urn
// ride beside the giant; at the end her thank-you picture stands over her
// own backdrop.
TEST_F(CreditsPicture, TheGuestsCreditsShowHerRidersAndHerThankYouPicture) {
  cSceneStaffRoll* roll = nullptr;
  ASSERT_TRUE(startStaffRoll(roll, "cSceneStaffRollSkarle"));
  auto* guest = dynamic_cast<cSceneStaffRollSkarle*>(roll);
  ASSERT_NE(guest, nullptr);
  ASSERT_TRUE(mEngine->runUntil([&] { return roll->mLineIndex == 1; }, 400, "the second line"));
  ASSERT_EQ(stepFramesToPicture(20), 20u);
  std::string diff = matchGolden(capture(), "game/scenes", "staff_roll_guest_riders");
  EXPECT_TRUE(diff.empty()) << diff;
  ASSERT_TRUE(mEngine->runUntil([&] { return roll->mTextDone && roll->mAreasDone; }, 4000, "the end of the roll"));
  ASSERT_EQ(stepFramesToPicture(300), 300u);
  diff = matchGolden(capture(), "game/scenes", "staff_roll_guest_thank_you");
  EXPECT_TRUE(diff.empty()) << diff;
  EXPECT_EQ(topName(), "cSceneStaffRollSkarle") << "the picture waits for Decide";
}

}  // namespace
