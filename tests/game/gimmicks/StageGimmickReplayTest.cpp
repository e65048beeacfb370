// A replay of a pilot crossing a side-view test stage of the stage gimmicks:
// it strikes the rock formation open (its pieces slide to their places),
// walks through the fire row's sweep, cuts the barrier, waits beyond it for
// it to grow back, purifies the block on a ledge and pushes it off, onto
// the floor, where it lands with smoke. Every 60 frames the hash also folds in what the
// gimmicks hold.
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cHitParams.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/gimmicks/cGmkWork02.h"
#include "game/gimmicks/cGmkWork11.h"
#include "game/gimmicks/cGmkWork15.h"
#include "game/gimmicks/cGmkWork18.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/gimmicks/StageGimmickFixture.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/support/IdleStage.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoStageGimmicks.h"
#include "tools/demo/QelDemoTank.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

// A blow of the pilot: one attack rectangle of 32 pixels ahead of it and
// above its feet, for two frames.
struct Blow : GmkStriker {
  Blow(float x, float y, uint32_t type, float power) : GmkStriker(x, y, type, power, HitAttackData::kAttack, 32) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    QEL_CO_WAIT(2);
    setKill(true);
    QEL_CO_END();
  }
};

// The stand-in pilot: one pixel a frame along MultiLeft / MultiRight;
// Attack1 strikes with a blow of attack group B (which breaks rock and
// pushes nothing), Attack2 with the push blocks' kind (attack group C),
// both strong enough to cut a barrier.
class StrikingPilot : public cTestPlayer {
 public:
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    setUp();
    for (;;) {
      mObjController.mPosition.x += (isKeyHold(kKeyMultiRight) ? 1.0f : 0.0f) - (isKeyHold(kKeyMultiLeft) ? 1.0f : 0.0f);
      if (isKeyInput(kKeyAttack1)) strike(8);
      if (isKeyInput(kKeyAttack2)) strike(36);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void strike(uint32_t type) {
    Blow* b = new Blow(mObjController.mPosition.x + 16.0f, mObjController.mPosition.y + 24.0f, type, 24.0f);
    if (QelTaskNode* parent = getParent()) parent->addChild(b);
  }
};

constexpr float kStartX = 40.0f;

class ReplayStage : public GameTest {
 public:
  ReplayStage() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage(playertest::kPackage, playertest::playerPackage());
    for (const auto& [name, package] : qeldemo::stageGimmickPackages()) addPackage(name, package);
    addPackage(qeldemo::kTankEffectPackage, qeldemo::tankEffectPackage());
    stage = startScene<cIdleStage>();
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    setupMapCodeTable(false);
    // A floor on row 0 and a ledge a tile high from x 512 to 544 under the
    // push block.
    std::vector<std::string> rows(15, std::string(48, '.'));
    rows.push_back(std::string(48, 'F'));
    for (int c = 32; c < 34; ++c) rows[14][size_t(c)] = 'F';
    frames(1);
    startStageScroll(qelscroll::terrainMap(rows, {{'F', 16}}));
    player = place(new StrikingPilot, 5);
    game->setPlayer(player);
    getWorkGroup(cWorkGroup::kPlayers)->add(player);
    cPlWork::cLandingInfo info;
    info.position = QelVec3(kStartX, 120.0f, 0.0f);
    info.searchGround = true;
    player->findLandingPos(info);
    frames(1);
    // The formation hanging over the way, so its pieces come to rest above
    // the pilot's head, the fire row (its flames reach 3 cells up), the
    // barrier across the way and the push block on the ledge's left end.
    hold(new cGmkWork02(0, 0, 0, 0))->setPosition(96, 64, 0);
    hold(new cGmkWork11(0, 3, 3, cGmkWork11::kFlagAlwaysOnScreen))->setPosition(240, 16, 0);
    hold(new cGmkWork15(cGmkWork15::kVertical, 3, 0, 0))->setPosition(380, 40, 0);
    hold(new cGmkWork18(0, 0, 0, 0))->setPosition(528, 48, 0);
    qelAddStateHashField(&hashStage, this);
  }
  void end() {
    qelRemoveStateHashField(&hashStage, this);
    works.clear();
    TearDown();
    QelMapCodeManager::destroy();
  }
  template <class W>
  W* hold(W* work) {
    place(work, 2);
    works.push_back(work);
    return work;
  }
  static void hashStage(QelStateHasher& h, void* user) {
    ReplayStage* s = static_cast<ReplayStage*>(user);
    for (const cActWork::SPtr& w : s->works) {
      h.addValue(w->mActionHash);
      h.addValue(static_cast<uint32_t>(w->isKill()));
      h.addValue(w->mObjController.mPosition.x);
      h.addValue(w->mObjController.mPosition.y);
    }
    if (cGmkWork11* row = cGmkWork11::dtiCast(s->works[1].get())) h.addValue(row->mActiveMask);
    h.addValue(static_cast<uint32_t>(s->game->isGameFlag(cGmkWork02::kFirstFlag)));
  }

  cSceneStage* stage = nullptr;
  cGameManager* game = nullptr;
  StrikingPilot* player = nullptr;
  std::vector<cActWork::SPtr> works;
};

TEST(StageGimmickReplay, TheRecordedLogPasses_RockFireBarrierAndPushBlock) {
  qelSetReplayKeyResolver(&gameReplayKey);
  qelCheckReplayLog(gameReplayPath("stage-gimmicks-rock-fire-barrier-block.replay"), [&](const QelReplayLog& log) {
    ReplayStage s;
    s.begin();
    std::vector<QelReplayLog::Checkpoint> played;
    if (!::testing::Test::HasFatalFailure()) {
      std::string error;
      played = qelPlayReplay(s.engine(), log, &error);
      EXPECT_EQ(error, "");
      const auto* rock = cGmkWork02::dtiCast(s.works[0].get());
      EXPECT_NE(rock->mState & cGmkWork02::kBroken, 0u) << "the formation broke";
      EXPECT_TRUE(s.game->isGameFlag(cGmkWork02::kFirstFlag));
      EXPECT_EQ(s.works[1]->mActionHash, hashName("coActionAttack")) << "the fire row sweeps";
      const auto* barrier = cGmkWork15::dtiCast(s.works[2].get());
      EXPECT_EQ(barrier->mState, cGmkWork15::kOn) << "the barrier grew back";
      const auto* block = cGmkWork18::dtiCast(s.works[3].get());
      EXPECT_EQ(block->mMode, cGmkWork18::kResting);
      EXPECT_LT(block->mObjController.mPosition.y, 40.0f) << "pushed off the ledge onto the floor";
      EXPECT_EQ(block->mObjController.mPosition.x, 560.0f);
    }
    s.end();
    return played;
  });
  qelSetReplayKeyResolver(nullptr);
}

}  // namespace
