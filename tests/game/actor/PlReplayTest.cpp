// Replays of a player on a small stage: it lands, walks with the logical
// keys, takes floor damage and blinks through its invincibility, recovers
// from an item and requests a slot warp. The stage is a test scene: a floor
// with a stretch of damaging tiles, an item to the left of the start and an
// Inner door within reach, so holding MultiUp requests that door's warp.
#include <cmath>
#include <string>

#include "engine/core/task/QelStateHash.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cPlWarpController.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/gimmicks/cItmWork00.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/support/IdleStage.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tests/game/support/TestPlayer.h"

namespace {

// The replays' player kind: one pixel a frame along MultiLeft / MultiRight,
// collects the items it overlaps, and checks the floor as the kinds do.
class WalkingPlayer : public cTestPlayer {
 public:
  static constexpr float kStep = 1.0f;
  static constexpr float kReach = 12.0f;

  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    setUp();
    for (;;) {
      walk();
      collectItems();
      checkFloorDamage();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void walk() {
    const float dx = (isKeyHold(kKeyMultiRight) ? kStep : 0.0f) - (isKeyHold(kKeyMultiLeft) ? kStep : 0.0f);
    mObjController.mPosition.x += dx;
  }
  void collectItems() {
    cWorkGroup* gimmicks = getWorkGroup(cWorkGroup::kGimmicks);
    if (!gimmicks) return;
    gimmicks->forEach([&](QelWorkBase* w) {
      cItmWork00* item = cItmWork00::dtiCast(w);
      if (!item || item->isCollected()) return;
      if (std::fabs(item->mObjController.mPosition.x - mObjController.mPosition.x) <= kReach) {
        applyPickup(this, item);
        item->setKill(true);
      }
    });
  }
};

constexpr uint32_t kPlReplayDamageFloor = 0x00800000u;  // map-code kind 13 in the side-view table
constexpr float kStartX = 72.0f, kItemX = 24.0f;
constexpr uint8_t kStartHp = 6;

// One run of the stage under the test engine. Made and torn down per play,
// so two plays of one log start from the same state.
class ReplayStage : public GameTest {
 public:
  ReplayStage() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage(playertest::kPackage, playertest::playerPackage());
    stage = startScene<cIdleStage>();
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    game->mGameRecord[cPlWork::kRecordPilotHp] = kStartHp;
    game->mGameRecord[cPlWork::kRecordSp] = 50;
    game->mWarp->mNearest[cWarpInfo::kInner] = 2;
    setupMapCodeTable(false);
    // Floor on the bottom row, its top at y 16; tiles 8 to 10 damage.
    std::vector<std::string> rows(15, std::string(26, '.'));
    rows.push_back("FFFFFFFFDDDFFFFFFFFFFFFFFF");
    frames(1);
    // The forced damage of the floors comes from the scene's source work.
    ASSERT_NE(getForceDamageSource(), nullptr);
    startStageScroll(qelscroll::terrainMap(rows, {{'F', 16}, {'D', kPlReplayDamageFloor | 16}}));
    item = place(new cItmWork00(0), 5);
    item->mObjController.mPosition = QelVec3(kItemX, 16.0f, 0.0f);
    getWorkGroup(cWorkGroup::kGimmicks)->add(item.get());
    player = place(new WalkingPlayer, 5);
    game->setPlayer(player);
    getWorkGroup(cWorkGroup::kPlayers)->add(player);
    // Dropped from above: the landing search puts it on the floor.
    cPlWork::cLandingInfo info;
    info.position = QelVec3(kStartX, 120.0f, 0.0f);
    info.searchGround = true;
    player->findLandingPos(info);
    qelAddStateHashField(&hashPlayer, this);
  }
  void end() {
    qelRemoveStateHashField(&hashPlayer, this);
    TearDown();
    QelMapCodeManager::destroy();
  }
  // What the game's hash does not reach: the invincibility, the palette the
  // blink shows and the warp request word.
  static void hashPlayer(QelStateHasher& h, void* user) {
    ReplayStage* s = static_cast<ReplayStage*>(user);
    h.addValue(s->player->mInvincibleTime);
    h.addValue(s->player->shownColour());
    h.addValue(s->game->mWarp->mFlags);
  }

  cSceneStage* stage = nullptr;
  cGameManager* game = nullptr;
  WalkingPlayer* player = nullptr;
  cItmWork00::SPtr item;
};

TEST(PlayerReplay, TheRecordedLogPasses_LandAndFloorDamage) {
  checkFixtureReplay<ReplayStage>("player-floor-damage.replay", [](ReplayStage& s) {
    EXPECT_EQ(s.player->mObjController.mPosition.y, 16.0f) << "landed on the floor";
    // Two hurts: on stepping onto the damage tiles and once the 60 frames
    // of invincibility ran out while standing there.
    EXPECT_EQ(s.player->getHp(), kStartHp - 2);
  });
}

TEST(PlayerReplay, TheRecordedLogPasses_ItemRecovery) {
  checkFixtureReplay<ReplayStage>("player-item-recovery.replay", [](ReplayStage& s) {
    EXPECT_TRUE(s.item->isCollected());
    EXPECT_EQ(s.player->getHp(), kStartHp + 1);
  });
}

TEST(PlayerReplay, TheRecordedLogPasses_SlotWarp) {
  checkFixtureReplay<ReplayStage>("player-slot-warp.replay", [](ReplayStage& s) {
    EXPECT_EQ(s.game->mWarp->mFlags, cWarpInfo::kRequestInner) << "one request for the Inner door";
  });
}

}  // namespace
