// What the window shows of the credits on the demo data: the staff roll
// over the first area's backdrop with its first two lines rising.
#include "game/scenes/cSceneStaffRoll.h"
#include "tests/game/support/ProgramPicture.h"

namespace {

class CreditsPicture : public ProgramPictureTest {};

TEST_F(CreditsPicture, TheStaffRollWithTwoLinesOverTheFirstBackdrop) {
  start(true);
  skipPixels();
  ASSERT_TRUE(runTo("cSceneOPDemo", 400));
  ASSERT_TRUE(mEngine->runUntil([&] { return openingRuns(); }, 120, "the opening"));
  tap(kKeyStart);
  ASSERT_TRUE(runTo("cSceneTitle", 120)) << "the opening is skipped";
  manager()->pushScene("cSceneStaffRoll", nullptr, false, false);
  auto* roll = dynamic_cast<cSceneStaffRoll*>(manager()->topScene());
  ASSERT_NE(roll, nullptr);
  // The second line comes 36 frames after the first, 18 pixels below it;
  // 20 frames later both have risen 10 more.
  ASSERT_TRUE(mEngine->runUntil([&] { return roll->mLineIndex == 1; }, 400, "the second line"));
  ASSERT_EQ(stepFramesToPicture(20), 20u);
  const std::string diff = matchGolden(capture(), "game/scenes", "staff_roll_two_lines");
  EXPECT_TRUE(diff.empty()) << diff;
}

}  // namespace
