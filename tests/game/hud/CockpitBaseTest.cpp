// The cockpit base as a player meets it, on the side-view cockpit of pilot
// set 1: the weapon key's hold and short press, the game stop under the
// menu and the locks that close it, the transparency over sprites, the
// slide, and the hold and rise of the hit-point cells.
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cDispSortManager.h"
#include "game/hud/cHudPL_01Side.h"
#include "tests/game/hud/CockpitFixture.h"

namespace {

// Runs a recording side-view cockpit in a live scene and steers it through keys, locks, hit points
// and the global visibility flag. SetUp makes the player before the cockpit and then runs one
// frame, so each test starts with the cockpit already synchronised and its slide begun. Menu tests
// read two things that change a frame apart: the cockpit's open flag first, the suspended layers
// after it. The frame counts are exact, so an extra frame in SetUp would shift the slide test's
// numbers.
constexpr int32_t kWeaponKey = 30;
// The layers the game stop holds; the HUD layer 18 keeps running.
constexpr int kStoppedLayers[] = {2, 4, 5, 6, 7, 8, 10, 30};

class CockpitBase : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    game->setGameFlag(350, true);  // a second sub weapon to cycle to
    pilot = playerOfKind(0, 8);
    hud = cockpit<cHudPL_01Side>(0);
    frames(1);
  }
  // True only when every listed layer is suspended; a single running one makes it false.
  bool gameStopped() const {
    for (int layer : kStoppedLayers)
      if (!mScene->context().layerTask(layer)->isSuspended()) return false;
    return true;
  }
  bool hudRuns() const { return !mScene->context().layerTask(kHudLayer)->isSuspended(); }

  // Hides the member of the same name in CockpitTest, which that fixture's start() fills; the
  // tests here use the player made in SetUp.
  cTestPlayer* pilot = nullptr;
  Recording<cHudPL_01Side>* hud = nullptr;
};

TEST_F(CockpitBase, AHoldOfFifteenFramesOpensTheMenuUnderAGameStop_FourteenCycles) {
  hold(kWeaponKey);
  frames(14);
  release(kWeaponKey);
  frames(1);
  EXPECT_FALSE(hud->mMenuOpen);
  EXPECT_EQ(game->vehicleSubWeapon(), 1) << "the short press cycled the sub weapon";
  EXPECT_EQ(hud->count(cHudPL::kCursorCue), 1);
  EXPECT_EQ(hud->count(cHudPL::kMenuOpenCue), 0);

  // The release ended the first hold, so this one counts from zero again and needs its own 15
  // frames.
  hold(kWeaponKey);
  frames(14);
  EXPECT_FALSE(hud->mMenuOpen) << "frame 14 of the hold";
  frames(1);
  EXPECT_TRUE(hud->mMenuOpen) << "frame 15 of the hold";
  EXPECT_EQ(hud->count(cHudPL::kMenuOpenCue), 1);
  frames(1);
  EXPECT_TRUE(gameStopped()) << "the pause holds from the next frame";
  EXPECT_TRUE(hudRuns());
  frames(30);
  EXPECT_TRUE(hud->mMenuOpen) << "the menu stays while the key is held";

  release(kWeaponKey);
  frames(1);
  EXPECT_FALSE(hud->mMenuOpen);
  EXPECT_EQ(hud->count(cHudPL::kMenuOpenCue), 2) << "the close plays the cue too";
  EXPECT_EQ(game->vehicleSubWeapon(), 1) << "a long hold does not cycle";
  frames(1);
  EXPECT_FALSE(gameStopped());
}

TEST_F(CockpitBase, NoMenuAndNoCycleForThePilotOnFoot) {
  game->setPlayerKind(1);
  frames(1);
  hold(kWeaponKey);
  // Far beyond the 15 frames that open the menu in the vehicle, so a late opening would show as
  // well.
  frames(40);
  release(kWeaponKey);
  frames(2);
  EXPECT_FALSE(hud->mMenuOpen);
  EXPECT_FALSE(gameStopped());
  EXPECT_EQ(game->vehicleSubWeapon(), 0);
  EXPECT_EQ(hud->count(cHudPL::kMenuOpenCue) + hud->count(cHudPL::kCursorCue), 0);
}

TEST_F(CockpitBase, ALockClosesTheMenuAndLiftsThePauseAtOnce_AKeyStillHeldReopensIt) {
  struct Lock {
    const char* what;
    void (*set)(cScene&, bool);
  };
  const Lock locks[] = {
      {"input lock", [](cScene& s, bool on) { s.context().mInputLock = on; }},
      {"player key lock", [](cScene& s, bool on) { s.setPlayerKeyLock(on); }},
  };
  for (const Lock& lock : locks) {
    hold(kWeaponKey);
    // Fifteen frames open the menu and the sixteenth suspends the layers, which both checks below
    // rely on.
    frames(16);
    ASSERT_TRUE(hud->mMenuOpen) << lock.what;
    ASSERT_TRUE(gameStopped()) << lock.what;
    lock.set(*mScene, true);
    frames(1);
    EXPECT_FALSE(hud->mMenuOpen) << lock.what;
    frames(1);
    EXPECT_FALSE(gameStopped()) << lock.what;
    frames(5);
    EXPECT_FALSE(hud->mMenuOpen) << lock.what << ": nothing opens under the lock";
    lock.set(*mScene, false);
    // One frame is enough because the hold is already past 15 frames; a count restarted by the
    // lock would need 15 more.
    frames(1);
    EXPECT_TRUE(hud->mMenuOpen) << lock.what << ": the held time was kept";
    release(kWeaponKey);
    // The first frame closes the menu and the second lifts the pause, so the next lock starts from
    // a running game.
    frames(2);
    ASSERT_FALSE(hud->mMenuOpen) << lock.what;
  }
}

TEST_F(CockpitBase, HalfTransparentOverAWorkSprite_OpaqueWhileTheMenuIsOpen) {
  EXPECT_EQ(hud->mObjController.mColor[3], 1.0f);
  // An enemy sprite at the cockpit's rectangle, relative to the camera.
  addPackage("Enemy.osb", movingPackage());
  QelVec3 cam;
  getCameraPos(cam);
  cHitWork* enemy = place(new cHitWork, 5);
  // The place is measured from the camera because the cockpit is fixed to the screen while the
  // enemy lives in the world.
  enemy->mObjController.mPosition = QelVec3(cam.x - 128.0f, cam.y + 112.0f, 0.0f);
  cObjSeq body;
  body.load("Enemy.osb", enemy, 10);
  const int32_t rect[4] = {0, 0, 8, 8};
  setDispSortRect(enemy, body.get(), rect);
  game->getWorkGroup(cWorkGroup::kEnemies)->add(enemy);
  frames(1);
  EXPECT_EQ(hud->mObjController.mColor[3], 0.5f);
  hold(kWeaponKey);
  frames(15);
  ASSERT_TRUE(hud->mMenuOpen);
  EXPECT_EQ(hud->mObjController.mColor[3], 1.0f);
  release(kWeaponKey);
  frames(1);
  EXPECT_EQ(hud->mObjController.mColor[3], 0.5f);
  // Moving the enemy 200 to the right takes its small rectangle off the cockpit, so the overlap
  // ends without removing the enemy.
  enemy->mObjController.mPosition.x += 200.0f;
  frames(1);
  EXPECT_EQ(hud->mObjController.mColor[3], 1.0f);
}

TEST_F(CockpitBase, SlidesInFourPixelsAFrame_ReversesMidWayFromWhereItIs) {
  // The first frame put it 96 up and started the slide.
  EXPECT_EQ(hud->mObjController.mPosition.y, 120.0f + 96.0f);
  EXPECT_EQ(hud->mSlideState, cHudPL::kSlidingIn);
  // Ten frames of four pixels cover 40 of the 96, which leaves 56.
  frames(10);
  EXPECT_EQ(hud->mObjController.mPosition.y, 120.0f + 56.0f);
  gHudPLVisible = false;
  frames(1);
  EXPECT_EQ(hud->mSlideState, cHudPL::kSlidingOut);
  EXPECT_EQ(hud->mObjController.mPosition.y, 120.0f + 52.0f) << "the reversing frame still moved in";
  frames(1);
  EXPECT_EQ(hud->mObjController.mPosition.y, 120.0f + 56.0f);
  // The slide out stood at 56, and ten more frames of four bring it back to the full 96.
  frames(10);
  EXPECT_EQ(hud->mSlideState, cHudPL::kHidden);
  gHudPLVisible = true;
  // The 96 pixels take 24 frames; the 25th allows for the frame that starts the slide without
  // moving.
  frames(25);
  EXPECT_EQ(hud->mSlideState, cHudPL::kShown);
  EXPECT_EQ(hud->mObjController.mPosition.y, 120.0f);
}

TEST_F(CockpitBase, ALossHoldsItsCellsOnce_ARiseClimbsOneCellInFiveFrames) {
  const uint32_t full = hashName("Life_MA01"), lost = hashName("Life_MA01_Decrease");
  ASSERT_EQ(shown(hud->mLifeCells, full), 8);
  pilot->setHp(6, 16);
  frames(1);
  EXPECT_EQ(shown(hud->mLifeCells, full), 6);
  EXPECT_EQ(shown(hud->mLifeCells, lost), 2);
  frames(4);
  pilot->setHp(5, 16);  // a second loss within the hold keeps the old trail
  frames(1);
  EXPECT_EQ(shown(hud->mLifeCells, full), 5);
  EXPECT_EQ(shown(hud->mLifeCells, lost), 3);
  // Counted from the first loss, 1 + 4 + 1 + 18 makes this frame 24, the last with a trail. The
  // second loss on frame 6 therefore did not restart the hold.
  frames(18);
  EXPECT_EQ(shown(hud->mLifeCells, lost), 3) << "the last frame of the hold";
  frames(1);
  EXPECT_EQ(shown(hud->mLifeCells, lost), 0) << "the trail jumps down when the hold ends";
  EXPECT_EQ(shown(hud->mLifeCells), 5);

  pilot->setHp(10, 16);
  std::vector<int> lit;
  // The rise from 5 starts on the first frame with 6 and adds a cell every fifth frame after that,
  // so frame 16 is the first to show 9.
  for (int f = 0; f < 16; ++f) {
    frames(1);
    lit.push_back(hud->mLifeShown);
  }
  EXPECT_EQ(lit, (std::vector<int>{6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 9}));
  frames(5);
  // Ten points in eight cells: two in the second row's look.
  EXPECT_EQ(shown(hud->mLifeCells, hashName("Life_MA02")), 2);
  // The two cells in the second look replace two of the eight, which leaves six in the first look.
  EXPECT_EQ(shown(hud->mLifeCells, full), 6);
}

}  // namespace
