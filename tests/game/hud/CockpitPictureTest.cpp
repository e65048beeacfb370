// What the window shows of each cockpit: the program booted on the demo
// data, a plain scene in place of the first logo, the cockpits' packages
// read from the data folder, and each cockpit drawn once it has slid in
// over a player with six of its hit points left; the vehicle's cockpit also
// with its menu open.
#include <string>
#include <vector>

#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/hud/cHudPLBooter.h"
#include "tests/game/support/ProgramPicture.h"

namespace {

// A player that stands still, its hit points in the record byte of its form.
class StillPlayer : public cPlWork {
 public:
  explicit StillPlayer(int32_t kind) : mKind(kind) { mWorkDef = static_cast<uint8_t>(kind); }
  int32_t getViewType() override { return mKind % 3 == 2 ? kViewTop : kViewSide; }
  uint8_t* getHpRef() override {
    cGameManager* gm = getGameManager();
    return gm != nullptr ? &gm->mGameRecord[mKind % 3 == 0 ? kRecordVehicleHp : kRecordPilotHp] : nullptr;
  }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  int32_t mKind;
};

class CockpitPicture : public ProgramPictureTest {
 protected:
  static constexpr int32_t kHudLayer = 18, kPlayerLayer = 5;

  void SetUp() override {
    start(true);
    ASSERT_TRUE(startOnScene(&cScene::sDTI));
    ASSERT_TRUE(loadPackages({"Cokpit01.osb", "Cokpit01_Pl02.osb", "Cokpit01_Pl03.osb", "Icon_Weapon.osb",
                              "Item_Pl03.osb"},
                             "the cockpits' packages"));
  }
  void TearDown() override {
    if (mHud) mHud->detach(true);
    mHud.reset();
    mPlayer.reset();
    ProgramPictureTest::TearDown();
  }

  // The cockpit of the kind on a player of the kind, drawn once it is in.
  void show(int32_t kind) {
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    cScene* scene = manager()->topScene();
    game->setPlayerKind(kind);
    // A new guest information starts the game's SP afresh: made first.
    if (kind >= 6) game->setGuestInfo(kind);
    game->energyGauge() = 150;
    game->counterGauge() = 60;
    game->pilotGunLevel() = 3;
    game->mGameRecord[kind % 3 == 0 ? cPlWork::kRecordVehicleHp : cPlWork::kRecordPilotHp] = 6;
    auto* player = new StillPlayer(kind);
    player->setHp(6, 8);
    mPlayer = player;
    scene->context().layerTask(kPlayerLayer)->addChild(mPlayer.get());
    game->setPlayer(mPlayer.get());
    if (kind >= 6) game->setGuestInfoPlayer(mPlayer.get());
    cHudPLBooter::cBootParam param;
    ASSERT_TRUE(cHudPLBooter::cBootParam::fromPlayerKind(kind, true, param));
    mHud = param.boot();
    ASSERT_TRUE(mHud);
    gHudPLVisible = true;
    mHud->attachToLayer(scene, kHudLayer);
    ASSERT_TRUE(mEngine->runUntil([&] { return mHud->mSlideState == cHudPL::kShown; }, 60, "the slide"));
    stepFramesToPicture(30);
  }
  void expectPicture(const std::string& name) {
    const std::string diff = matchGolden(capture(), "game/hud", name);
    EXPECT_TRUE(diff.empty()) << diff;
  }

  cWork::SPtr mPlayer;
  cHudPL::SPtr mHud;
};

class EachCockpit : public CockpitPicture, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EachCockpit, ShowsItsFrameGaugesAndWeapons) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  show(GetParam());
  expectPicture("cockpit_kind_" + std::to_string(GetParam()));
}

// One kind per cockpit class: the vehicle and the top-view pilot of each set.
INSTANTIATE_TEST_SUITE_P(Cockpits, EachCockpit, ::testing::Values(0, 2, 3, 5, 6, 8));

TEST_F(CockpitPicture, TheVehiclesMenuShowsItsTwoColumns) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  for (int32_t flag : {347, 350, 351}) getGameManager()->setGameFlag(flag, true);
  show(0);
  const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[kKeyWepChange][0]);
  mEngine->keyDown(vk);
  ASSERT_TRUE(mEngine->runUntil([&] { return mHud->mMenuOpen; }, 30, "the menu"));
  stepFramesToPicture(10);
  expectPicture("cockpit_vehicle_menu");
  mEngine->keyUp(vk);
}

}  // namespace
