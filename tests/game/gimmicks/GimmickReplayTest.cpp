// Replays of a player on a small test stage of items and gimmicks: it takes
// a capsule, presses a floor switch whose ladder then grows, picks up a
// counted item, walks over the counted door as it opens, passes a green
// gate that rises and falls and a blue gate that rises and stays, while a
// dropped item runs out. Every 60 frames the hash also folds in what the
// items and gimmicks hold.
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/gimmicks/cGmkWork01.h"
#include "game/gimmicks/cGmkWork04.h"
#include "game/gimmicks/cGmkWork05.h"
#include "game/gimmicks/cItmWork00.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/gimmicks/ItemFixture.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/support/IdleStage.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoGimmicks.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

// The stand-in pilot: one pixel a frame along MultiLeft / MultiRight, and
// MultiUp presses the floor switch it stands at (the pilots' own key is
// theirs). The gate switch it presses by walking onto it.
class WalkingPilot : public cTestPlayer {
 public:
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    setUp();
    for (;;) {
      mObjController.mPosition.x += (isKeyHold(kKeyMultiRight) ? 1.0f : 0.0f) - (isKeyHold(kKeyMultiLeft) ? 1.0f : 0.0f);
      if (isKeyInput(kKeyMultiUp))
        if (cGmkWork01_ShareParams* share = cGmkWork01_ShareParams::current()) share->pressSwitch();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
};

constexpr float kStartX = 72.0f;
constexpr uint8_t kStartHp = 6;

class ReplayStage : public GameTest {
 public:
  ReplayStage() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage(playertest::kPackage, playertest::playerPackage());
    for (const auto& [name, package] : qeldemo::gimmickPackages()) addPackage(name, package);
    stage = startScene<cIdleStage>();
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    // Map 22 of area group 2: its counted set is flags 400 to 405.
    game->mAreaCode = itemtest::kTopArea;
    game->mGameRecord[cPlWork::kRecordPilotHp] = kStartHp;
    setupMapCodeTable(false);
    // A floor on row 0; 80 tiles, so the ladder's codes 68 to 71 exist.
    std::map<char, uint32_t> legend{{'F', 16}};
    for (int i = 0; i < 78; ++i) legend[static_cast<char>(0x80 + i)] = 0;
    std::vector<std::string> rows(15, std::string(40, '.'));
    rows.push_back(std::string(40, 'F'));
    frames(1);
    startStageScroll(qelscroll::terrainMap(rows, legend));
    player = place(new WalkingPilot, 5);
    game->setPlayer(player);
    getWorkGroup(cWorkGroup::kPlayers)->add(player);
    cPlWork::cLandingInfo info;
    info.position = QelVec3(kStartX, 120.0f, 0.0f);
    info.searchGround = true;
    player->findLandingPos(info);
    frames(1);
    QelVec3 centre;
    player->getCenterPos(centre);
    drop(1, 40, 20, false);     // a large life capsule behind the start
    drop(11, 130, 20, false);   // the counted pick-up
    drop(0, 420, 20, true);     // a capsule that runs out
    hold(new cGmkWork01_Sw(0, 0, 0, 0))->setup(QelVec3(100, 40, 0), 0x6001F);
    hold(new cGmkWork01_Ladder(1, 0, 3, 0))->setup(QelVec3(160, 120, 0), 0x6001F);
    // A north door sunk into the floor: its approach area reaches up to the
    // walk, its body is level with the floor's top.
    hold(new cGmkWork05(0, 1, 0, 0, 0, 0))->setPosition(170, centre.y - 16, 0);
    hold(new cGmkWork04(0, 0, 0, 0))->setPosition(104, 24, 0);
    hold(new cGmkWork04(1, 0, 0, 0))->setPosition(220, 24, 0);
    hold(new cGmkWork04(2, 1, 0, 0))->setPosition(300, 24, 0);
    qelAddStateHashField(&hashStage, this);
  }
  void end() {
    qelRemoveStateHashField(&hashStage, this);
    works.clear();
    TearDown();
    QelMapCodeManager::destroy();
  }
  void drop(int32_t type, float x, float y, bool timed) {
    ItemDropRequest r;
    r.mType = type;
    r.mPosition = QelVec3(x, y, 0);
    r.mTimer = timed ? 1 : 0;
    r.mLife = 200.0f;
    items.push_back(cItmWork00::spawn(r));
  }
  template <class W>
  W* hold(W* work) {
    place(work, 2);
    works.push_back(work);
    return work;
  }
  static void hashStage(QelStateHasher& h, void* user) {
    ReplayStage* s = static_cast<ReplayStage*>(user);
    for (const QelTWeakPointer<cItmWork00>& i : s->items) {
      h.addValue(static_cast<uint32_t>(i ? 1 : 0));
      if (i) h.addValue(static_cast<uint32_t>(i->isCollected() | i->isExpired() << 1));
    }
    for (const cGmkWork::SPtr& w : s->works) {
      h.addValue(w->mActionHash);
      h.addValue(static_cast<uint32_t>(w->isKill()));
    }
    for (const int32_t f : {400, 686, 712, 723})
      h.addValue(static_cast<uint32_t>(s->game->isGameFlag(f)));
  }

  cSceneStage* stage = nullptr;
  cGameManager* game = nullptr;
  WalkingPilot* player = nullptr;
  std::vector<QelTWeakPointer<cItmWork00>> items;
  std::vector<cGmkWork::SPtr> works;
};

TEST(GimmickReplay, TheRecordedLogPasses_ItemsSwitchLadderDoorAndGates) {
  qelSetReplayKeyResolver(&gameReplayKey);
  qelCheckReplayLog(gameReplayPath("gimmick-items-switch-gates.replay"), [&](const QelReplayLog& log) {
    ReplayStage s;
    s.begin();
    std::vector<QelReplayLog::Checkpoint> played;
    if (!::testing::Test::HasFatalFailure()) {
      std::string error;
      played = qelPlayReplay(s.engine(), log, &error);
      EXPECT_EQ(error, "");
      EXPECT_FALSE(s.items[0]) << "the capsule was taken";
      EXPECT_GT(s.player->getHp(), kStartHp) << "a large life capsule";
      EXPECT_TRUE(s.game->isGameFlag(400)) << "the counted pick-up";
      EXPECT_FALSE(s.items[2]) << "the dropped capsule ran out";
      EXPECT_TRUE(s.game->isGameFlag(686)) << "the switch";
      EXPECT_EQ(s.works[1]->mActionHash, hashName("coActOnIdle")) << "the ladder has grown";
      EXPECT_TRUE(cGmkWork05::dtiCast(s.works[2].get())->isOpen()) << "the counted door";
      EXPECT_TRUE(s.game->isGameFlag(712)) << "the gate switch";
      EXPECT_TRUE(s.works[4]->isKill()) << "the green gate fell";
      EXPECT_TRUE(s.game->isGameFlag(722 + 1)) << "the blue gate rose";
      EXPECT_TRUE(cGmkWork04::dtiCast(s.works[5].get())->isBodyEnabled());
    }
    s.end();
    return played;
  });
  qelSetReplayKeyResolver(nullptr);
}

}  // namespace
