// The tutorial guides of the first area and the dimension-door effects of
// the one map that shows them, played on a stage with a pilot on foot.
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/actor/cEmWork.h"
#include "game/effects/cEffWorkDimensionWarp.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventGameGuideControl.h"
#include "game/events/cEventStateControl.h"
#include "game/events/cEventWarpState.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cWorkGroup.h"
#include "game/hud/cHudButton.h"
#include "tests/game/events/EventStatesFixture.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

using EvCmdSeq::cDemo;

// An enemy whose counter window the test opens and closes.
class CounterEnemy : public cEmWork {
 public:
  CounterEnemy() : cEmWork(0, 0, 0, 0, 0) {}
};

class Guides : public EventStatesTest {
 protected:
  // wormholePrompt() copes with a null result, but the counter test reads mResident straight from
  // it, so boot() on a guide map has to come first.
  cEventGameGuideControl* guides() const {
    return cEventGameGuideControl::dtiCast(control->mAlways[cEventStateControl::kGameGuide].get());
  }
  // The wormhole guide's prompt while it shows, else null.
  cHudButton* wormholePrompt() const {
    cEventGameGuideControl* g = guides();
    // Only the first guide is looked at. A first guide of another type casts to null and so reads
    // as no prompt.
    auto* guide = g && !g->mGuides.empty() ? dynamic_cast<cEventWormholeToMAGuide*>(g->mGuides[0].get()) : nullptr;
    cHudButton* prompt = guide ? guide->mPrompt.get() : nullptr;
    // A prompt told to end can still hang from its guide, so one with mEndRequest set counts as
    // gone.
    return prompt && !prompt->mEndRequest ? prompt : nullptr;
  }
  CounterEnemy* enemy(float x) {
    CounterEnemy* e = place(new CounterEnemy, 4);
    e->setPosition(x, 16, 0);
    game->getWorkGroup(cWorkGroup::kEnemies)->add(e);
    return e;
  }
  // A floor over 200 columns and a ledge at y 288 under the wormhole
  // guide's rectangle (x 2650 to 2900, y 280 to 408).
  void ledgeStage() {
    std::vector<std::string> rows(30, std::string(200, '.'));
    // The rows run from the top down and a tile is 16 wide and high. Row 12 has 17 rows below it,
    // so its top is at 18 * 16 = 288, and columns 160 to 189 span x 2560 to 3040, wider than the
    // guide's rectangle.
    rows[12].replace(160, 30, std::string(30, '#'));
    rows[29] = std::string(200, '#');
    stage(rows);
  }
};

TEST_F(Guides, EachCounterWindowGetsItsOwnPromptUntilItCloses) {
  flatStage();
  dorran({100, 16, 0});
  boot(cEventGameGuideControl::kTopMap);
  CounterEnemy* a = enemy(200);
  CounterEnemy* b = enemy(260);
  frames(2);
  // Both windows open before the same frame, so a guide that kept a single prompt would show one
  // entry here instead of two.
  a->mCounterTime = 30;
  b->mCounterTime = 30;
  frames(2);
  auto* guide = dynamic_cast<cEventCounterGuide*>(guides()->mResident.get());
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->mInfos.size(), 2u) << "two enemies, two prompts";
  // Taken out now because a's entry leaves mInfos when its window closes, while the prompt's end
  // request is still to be read after that one frame.
  cHudButton* promptA = guide->mInfos[0]->mPrompt.get();
  ASSERT_NE(promptA, nullptr);
  EXPECT_EQ(promptA->mFollowTarget.get(), a);
  a->mCounterTime = 0;
  frames(1);
  ASSERT_EQ(guide->mInfos.size(), 1u);
  EXPECT_EQ(guide->mInfos[0]->mEnemy.get(), b);
  EXPECT_EQ(promptA->mEndRequest, 1) << "the closed window's prompt ends";
  // The test has not closed b's window, so it is the enemy's removal that has to end this prompt.
  b->requestRemove();
  frames(3);
  EXPECT_TRUE(guide->mInfos.empty()) << "a gone enemy's prompt ends";
}

TEST_F(Guides, TheCounterPromptShowsTheButtonTheCounterIsAssignedTo) {
  flatStage();
  dorran({100, 16, 0});
  boot(cEventGameGuideControl::kTopMap);
  // The defaults become 10 to 18. The assigned button is looked up among them: 10 is entry 0 and
  // gives kind 5, 17 is entry 7 and gives kind 11, and 99 is in none of them.
  for (int i = 0; i < 9; ++i) game->mDefaultAssignment[i] = static_cast<uint8_t>(10 + i);
  game->mAssignment[3] = 10;
  EXPECT_EQ(cEventCounterGuide::promptKind(), 5);
  game->mAssignment[3] = 17;
  EXPECT_EQ(cEventCounterGuide::promptKind(), 11);
  game->mAssignment[3] = 99;
  EXPECT_EQ(cEventCounterGuide::promptKind(), 6) << "a button outside the list";
}

TEST_F(Guides, TheWormholePromptFollowsThePilotInItsRectangleUntilTheMoveIsLearnt) {
  ledgeStage();
  cPlSDorran* p = dorran({100, 16, 0});
  boot(cEventGameGuideControl::kSideMap);
  frames(2);
  EXPECT_EQ(wormholePrompt(), nullptr) << "outside the rectangle";
  p->setPosition(2700, 288, 0);
  frames(2);
  ASSERT_NE(wormholePrompt(), nullptr);
  EXPECT_EQ(wormholePrompt()->kind(), cHudButton::kKindHobb);
  EXPECT_EQ(wormholePrompt()->mFollowTarget.get(), p);
  p->setPosition(100, 16, 0);
  frames(2);
  EXPECT_EQ(wormholePrompt(), nullptr) << "left the rectangle";
  p->setPosition(2700, 288, 0);
  frames(2);
  EXPECT_NE(wormholePrompt(), nullptr) << "back again";
  // The pilot stays inside the rectangle, so the flag alone has to end the prompt.
  game->setGameFlag(cEventGameGuideControl::kLearntFlag, true);
  frames(2);
  EXPECT_EQ(wormholePrompt(), nullptr) << "learnt";
}

TEST_F(Guides, TheGuestPilotNeverGetsTheWormholePrompt) {
  ledgeStage();
  cPlSDorran* p = dorran({2700, 288, 0});
  boot(cEventGameGuideControl::kSideMap);
  // The pilot object stays the same and only the game's player kind changes. With the position
  // inside the rectangle, the kind is what must hold the prompt back.
  game->setPlayerKind(7);
  p->setPosition(2700, 288, 0);
  frames(3);
  EXPECT_EQ(wormholePrompt(), nullptr);
}

TEST_F(Guides, TheDimensionMapShowsOneEffectPerDoorAndEndsOneLeavingTheView) {
  flatStage();
  dorran({100, 16, 0});
  QelVec3 c = stageScene->getCamera()->mPosition;
  // Both doors stand at or close to the camera's position, so their effects start in view.
  boot(cEventWarpState::kDimensionMap, {{"Dimension0", c.x, c.y, 0}, {"Dimension1", c.x + 40, c.y, 0}});
  // Three frames run so that an effect made anew on each poll would show up as more than two.
  frames(3);
  cEventWarpState* warp = control->warpState();
  ASSERT_EQ(warp->mDimensionEffects.size(), 2u) << "one effect per door, made once";
  cEffWorkDimensionWarp* first = warp->mDimensionEffects[0].get();
  ASSERT_NE(first, nullptr);
  // The effect is moved, not its door or the camera, so the view test has to use the effect's own
  // position.
  first->setPosition(c.x + 2000, c.y, 0);
  frames(1);
  EXPECT_NE(first->mFlags & cEffWorkDimensionWarp::kRemove, 0u) << "out of view: ended at once";
}

}  // namespace
