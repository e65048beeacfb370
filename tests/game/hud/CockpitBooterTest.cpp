// The cockpit booter driven as the stage scene drives it: a cockpit booted
// from the player kind at the start, swapped each frame a boot parameter is
// pending; player changes leave the parameter, and the detached cockpit
// takes its menu's pause along.
#include "engine/core/object/QelDTI.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameFunctions.h"
#include "game/hud/cHudPL_01Side.h"
#include "game/hud/cHudPL_01Top.h"
#include "game/hud/cHudPL_02Side.h"
#include "game/hud/cHudPL_02Top.h"
#include "game/hud/cHudPL_03Side.h"
#include "game/hud/cHudPL_03Top.h"
#include "tests/game/hud/CockpitFixture.h"

namespace {

// What the stage scene does with the booter: the first frame boots the
// cockpit of the current player kind; every frame after, a pending
// parameter swaps it for a new one that waits hidden.
class StageBooter : public cWork {
 public:
  // The value a yield must not lose, the current cockpit, is a member; the locals end their scope
  // before the next yield. A player kind without a cockpit leaves the first frame with nothing
  // shown.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    {
      cHudPLBooter::cBootParam start;
      cGameManager* game = getGameManager();
      if (game != nullptr && cHudPLBooter::cBootParam::fromPlayerKind(game->playerKind(), true, start)) show(start.boot());
    }
    for (;;) {
      QEL_CO_YIELD();
      // Booting clears the global parameter, so this local pointer keeps the object alive while
      // its own method runs. The clearing also stops the same parameter from causing another swap
      // next frame.
      if (cHudPLBooter::cBootParam::SPtr pending = gHudPLBootParam) {
        // The old cockpit is detached before its replacement is made, which lets it lift its
        // menu's pause and drop its companion.
        if (cockpit) cockpit->detach(true);
        cHudPL::SPtr next = pending->boot();
        // Has to follow boot(), which writes the parameter's own visible byte into this flag; set
        // earlier, it would be overwritten by a parameter that asks for visible.
        gHudPLVisible = false;
        show(next);
        ++swaps;
      }
    }
    QEL_CO_END();
  }
  // A null cockpit is accepted: it releases the previous one and attaches nothing.
  void show(const cHudPL::SPtr& next) {
    cockpit = next;
    if (cockpit) cockpit->attachToLayer(::getCurrentScene(), 18);
  }
  cHudPL::SPtr cockpit;
  int swaps = 0;
};

// Stands in for the class of a player kind, found by the kind table's name.
struct KindRecord : cWorkDTI {
  KindRecord(const char* name, uint8_t kind)
      : cWorkDTI(name, &cPlWork::sDTI, static_cast<uint32_t>(sizeof(cTestPlayer)), 0, 0), kind(kind) {}
  // Kinds run in threes with the vehicle first, as in the fixture's playerOfKind: kind 1 leaves
  // remainder 1 and makes a pilot.
  QelObjectBase* create() const override {
    return new cTestPlayer(kind % 3 == 0 ? cTestPlayer::kVehicle : cTestPlayer::kPilot, kind);
  }
  uint8_t kind;
};
// Kind 0 is the main tank itself.
const KindRecord kPilot("cPlSDorran", 1);

class CockpitBooter : public CockpitTest {
 protected:
  // The player is set up first because the booter reads the player kind in its first frame, which
  // is the one run here.
  StageBooter* startStage(int32_t kind) {
    playerOfKind(kind, 8);
    StageBooter* stage = place(new StageBooter, 0);
    frames(1);
    return stage;
  }
};

TEST_F(CockpitBooter, EachPlayerKindBootsItsCockpitOnAnyOfItsCreationPaths) {
  const char* const kClasses[] = {"cHudPL_01Side", "cHudPL_01Side", "cHudPL_01Top",  "cHudPL_02Side", "cHudPL_02Side",
                                  "cHudPL_02Top",  "cHudPL_03Side", "cHudPL_03Side", "cHudPL_03Top"};
  for (int32_t kind = 0; kind < 9; ++kind) {
    cHudPLBooter::cBootParam param;
    ASSERT_TRUE(cHudPLBooter::cBootParam::fromPlayerKind(kind, false, param));
    // Raised before each boot so that the false expected below can only come from the boot itself.
    gHudPLVisible = true;
    cHudPL::SPtr hud = param.boot();
    ASSERT_TRUE(hud) << "kind " << kind;
    EXPECT_STREQ(hud->getDTI()->getName(), kClasses[kind]) << "kind " << kind;
    EXPECT_EQ(hud->mForm, kind % 3) << "kind " << kind;
    EXPECT_FALSE(gHudPLVisible) << "the parameter's visible byte";
    EXPECT_EQ(hud->getParent(), nullptr) << "not yet on a layer";
    // The registry makes the same classes by name, with its zeros.
    cHudPL::SPtr byName(cHudPL::castFrom(QelDTI::findByName(kClasses[kind])->create()));
    ASSERT_TRUE(byName) << kClasses[kind];
    EXPECT_EQ(byName->mObjController.mPosition.x, -208.0f);
  }
  cHudPLBooter::cBootParam none;
  // Valid kinds are 0 to 8, so 9 and -1 are the nearest numbers outside on either side.
  EXPECT_FALSE(cHudPLBooter::cBootParam::fromPlayerKind(9, true, none)) << "a kind from a bad save";
  EXPECT_FALSE(cHudPLBooter::cBootParam::fromPlayerKind(-1, true, none));
  cHudPLBooter::cBootParam(6, 0, 1).setCurrent();
  gHudPLVisible = false;
  // A different parameter object from the pending one, yet its failed boot still empties the
  // global. The flag stays false although this parameter's last argument is 1.
  EXPECT_FALSE(cHudPLBooter::cBootParam(6, 0, 1).boot()) << "no seventh cockpit";
  EXPECT_FALSE(gHudPLBootParam) << "the bad parameter is consumed";
  EXPECT_FALSE(gHudPLVisible) << "and changes nothing";
}

TEST_F(CockpitBooter, TwoChangesInOneFrameSwapOnceToTheLaterOnesCockpit) {
  // The stage is placed first here, but the frame run inside playerOfKind comes after the kind is
  // set, so the booter still finds kind 0.
  StageBooter* stage = place(new StageBooter, 0);
  playerOfKind(0, 8);
  ASSERT_TRUE(stage->cockpit);
  cHudPL::SPtr first = stage->cockpit;
  changePlayer(0, 1);
  // There is a single pending slot, so this replaces what the player change left there before the
  // booter has looked at it.
  cHudPLBooter::cBootParam(3, 2, 1).setCurrent();
  frames(1);
  EXPECT_EQ(stage->swaps, 1);
  ASSERT_TRUE(stage->cockpit);
  EXPECT_STREQ(stage->cockpit->getDTI()->getName(), "cHudPL_02Top");
  EXPECT_EQ(first->getParent(), nullptr) << "the old cockpit left the HUD layer";
}

TEST_F(CockpitBooter, LeavingTheVehicleBootsANewCockpitOfTheSameClassThatWaitsHidden) {
  StageBooter* stage = startStage(0);
  frames(30);
  // Holding the old cockpit keeps its memory in use, so the new one cannot get the same address
  // and the inequality below really means a new object.
  cHudPL::SPtr vehicle = stage->cockpit;
  ASSERT_TRUE(vehicle);
  EXPECT_EQ(vehicle->mSlideState, cHudPL::kShown);
  changePlayer(0, 1);
  frames(1);
  ASSERT_TRUE(stage->cockpit);
  EXPECT_NE(stage->cockpit.get(), vehicle.get());
  EXPECT_STREQ(stage->cockpit->getDTI()->getName(), "cHudPL_01Side");
  EXPECT_EQ(stage->cockpit->mForm, cHudPL::kFormSidePilot);
  // Twice the time the slide in needed above, so a cockpit that did not wait for the flag would be
  // visible by now.
  frames(60);
  EXPECT_EQ(stage->cockpit->mSlideState, cHudPL::kHidden) << "hidden until the flag is set again";
  EXPECT_EQ(stage->cockpit->mObjController.mPosition.y, 120.0f + cHudPL::kSlideHidden);
  gHudPLVisible = true;
  frames(30);
  EXPECT_EQ(stage->cockpit->mSlideState, cHudPL::kShown);
}

TEST_F(CockpitBooter, ASwapWithTheMenuOpenLiftsItsPause) {
  StageBooter* stage = startStage(0);
  cHudPL::SPtr old = stage->cockpit;
  hold(30);
  // The sixteenth frame is needed for the pause, which follows the opening by one frame.
  frames(16);
  ASSERT_TRUE(old->mMenuOpen);
  ASSERT_TRUE(mScene->context().layerTask(5)->isSuspended());
  cHudPLBooter::cBootParam(1, 2, 1).setCurrent();
  frames(1);
  EXPECT_FALSE(old->mMenuOpen);
  frames(1);
  EXPECT_FALSE(mScene->context().layerTask(5)->isSuspended()) << "the game goes on without the old cockpit";
}

TEST_F(CockpitBooter, ASwapEndsPilotSet2sCompanion) {
  StageBooter* stage = startStage(3);
  // The cast is unchecked and relies on kind 3 booting cHudPL_02Side, as the class table above
  // requires.
  auto* side = static_cast<cHudPL_02Side*>(stage->cockpit.get());
  ASSERT_TRUE(side->mTopCompanion);
  // Keeps the companion alive past the swap so that its parent can still be read.
  cHudPL_02Top::SPtr companion = side->mTopCompanion;
  cHudPLBooter::cBootParam(0, 0, 1).setCurrent();
  frames(2);
  EXPECT_EQ(companion->getParent(), nullptr) << "not left drawn beside the next cockpit";
  EXPECT_STREQ(stage->cockpit->getDTI()->getName(), "cHudPL_01Side");
}

}  // namespace
