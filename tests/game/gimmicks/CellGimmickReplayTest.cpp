// Replays of a pilot on small test maps of map-cell gimmicks: it breaks
// blocks with weak and strong shots, and it solves a switch puzzle over a
// snow flow. Every 60 frames the hash also folds in what the gimmicks hold.
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/gimmicks/cGmkBreakBlock.h"
#include "game/gimmicks/cGmkHitCell.h"
#include "game/gimmicks/cGmkWork13.h"
#include "game/gimmicks/cGmkWork14.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/gimmicks/CellFixture.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/support/IdleStage.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoCellGimmicks.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

// Builds a 40 x 16 cell stage in code, lets a recorded input log drive it, and returns the
// checkpoints played for comparison with the log. begin() sets up the scene, map, pilot and
// gimmicks, and picks the height aimY that the pilot's shots use. While the log plays, the pilot's
// coroutine reads the keys and places shots through the stage, and hashStage() adds gimmick state
// to the hash. end() must run after begin() in both tests, since it unhooks the hash callback that
// points at the local stage object.
class CellReplayStage;

// The stand-in pilot: one pixel a frame along MultiLeft / MultiRight;
// MultiUp fires a weak breaker and MultiDown a strong one, each a shot that
// stays two frames 44 pixels ahead of the pilot on the stage's aiming row.
class ShootingPilot : public cTestPlayer {
 public:
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    setUp();
    for (;;) {
      mObjController.mPosition.x +=
          (isKeyHold(kKeyMultiRight) ? 1.0f : 0.0f) - (isKeyHold(kKeyMultiLeft) ? 1.0f : 0.0f);
      // The countdown runs before the keys are read, so a shot fired in frame N counts to 1 in N+1
      // and is killed in N+2. Counting after fire() would cost the shot one of its two frames.
      if (shotFrames > 0 && --shotFrames == 0)
        if (cHitWork* s = shot.get()) s->setKill(true);
      // With both keys pressed in one frame, the second fire() kills the weak shot and only the
      // strong one stays.
      if (isKeyInput(kKeyMultiUp)) fire(0x10);
      if (isKeyInput(kKeyMultiDown)) fire(0x20);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void fire(uint32_t options);
  CellReplayStage* stage = nullptr;
  // Weak, because the shot can be gone before its countdown ends; users test get() for null first.
  QelTWeakPointer<cHitWork> shot;
  int shotFrames = 0;
};

constexpr uint32_t kColumns = 40, kRows = 16;
// How far ahead of the pilot its shots land.
constexpr float kReach = 44.0f;
// A tile number, not a map code: begin() gives this tile code 16 in the code table.
constexpr uint16_t kFloor = 2;

// A fixture with an empty TestBody(), so that a test can create it as a local object inside the
// replay callback and run SetUp() and TearDown() itself through begin() and end().
class CellReplayStage : public GameTest {
 public:
  enum Map { kBlocks, kPuzzle };
  CellReplayStage() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin(Map which) {
    map = which;
    SetUp();
    addPackage(playertest::kPackage, playertest::playerPackage());
    for (const auto& [name, package] : qeldemo::cellGimmickPackages()) addPackage(name, package);
    stage = startScene<cIdleStage>();
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    game->mAreaCode = map == kBlocks ? 0x1000002 : cGmkWork14::kMapA;
    game->mGameRecord[cGameManager::kRecMode] = 1;
    setupMapCodeTable(false);
    std::vector<qelscroll::TileLayer> layers(2);
    layers[0].id = 0;
    layers[1].id = 4;
    for (auto& l : layers) l.tiles.assign(size_t{kColumns} * kRows, 0);
    // Takes the index into layers, not the layer id: at(1, ...) writes the layer with id 4. Cells
    // are stored row by row from the floor up, so column 6, row 3 is element 3 * 40 + 6 = 126.
    auto at = [&](int layer, int32_t c, int32_t r) -> uint16_t& {
      return layers[size_t(layer)].tiles[size_t(r) * kColumns + size_t(c)];
    };
    for (int32_t c = 0; c < int32_t(kColumns); ++c) at(0, c, 0) = kFloor;
    if (map == kBlocks) {
      // A 1 x 1 block, a 2 x 1 block and a 2 x 2 block over the walk.
      at(0, 6, 3) = 0x20;
      at(0, 10, 3) = 0x30;
      at(0, 11, 3) = 0x31;
      at(0, 14, 3) = 0x36;
      at(0, 15, 3) = 0x37;
      at(0, 14, 4) = 0x34;
      at(0, 15, 4) = 0x35;
    } else {
      // Snow flowing right over columns 2 to 12, rows 5 to 7.
      for (int32_t c = 2; c <= 12; ++c)
        for (int32_t r = 5; r <= 7; ++r) at(1, c, r) = 27;
    }
    // Indexed by tile number. The block tiles (0x20 to 0x37) and the snow tile 27 keep code 0, and
    // 0x60 entries cover them all.
    std::vector<uint32_t> codes(0x60, 0);
    codes[kFloor] = 16;
    frames(1);
    startStageScroll(qelscroll::tileMap(kColumns, kRows, layers, 0x1000, codes));
    player = place(new ShootingPilot, 5);
    player->stage = this;
    game->setPlayer(player);
    getWorkGroup(cWorkGroup::kPlayers)->add(player);
    // The landing search starts at height 120 above the floor row. The puzzle's aiming height
    // comes from the pilot's centre, so this must come before aimY is set.
    cPlWork::cLandingInfo info;
    info.position = QelVec3(kStartX, 120.0f, 0.0f);
    info.searchGround = true;
    player->findLandingPos(info);
    frames(1);
    if (map == kBlocks) {
      blocks = place(new cGmkBreakBlock, 2);
      // The middle of row 3, y = 56, with cells of 16 pixels. A shot at this height is centred on
      // the lower row of the 2 x 2 block.
      aimY = 3 * 16 + 8;
    } else {
      QelVec3 centre;
      player->getCenterPos(centre);
      aimY = centre.y;
      // Switch and block are both built with number 1, the one keyState() is asked for later. The
      // block sits at (104, 104), the middle of column 6, row 6, inside the snow.
      button = hold(new GmkWork13::cSwitch(cGmkWork13::kSnow, cGmkWork13::kSwitchA, 1, 0), 200, aimY);
      block = hold(new GmkWork13::cBlock(cGmkWork13::kSnow, cGmkWork13::kBlockA, 1, 0), 6 * 16 + 8, 6 * 16 + 8);
    }
    // Hooked up last, when the gimmicks that hashStage() reads exist.
    qelAddStateHashField(&hashStage, this);
  }
  // Unhooks the callback first, then lets go of the gimmicks while the scene still exists, and
  // only then tears the scene down.
  void end() {
    qelRemoveStateHashField(&hashStage, this);
    blocks.reset();
    button.reset();
    block.reset();
    TearDown();
    QelMapCodeManager::destroy();
  }
  void placeShot(cHitWork* shot) { place(shot, 5); }
  // Returns a shared pointer so that the hash and the final checks can still read the work later
  // in the replay.
  template <class W>
  QelTSharedPointer<W> hold(W* work, float x, float y) {
    place(work, 2);
    work->setPosition(x, y, 0);
    return QelTSharedPointer<W>(work);
  }
  // Takes the layer id, unlike the index used while building the map, and gives 0 when there is no
  // stage scroll.
  uint16_t tileAt(uint32_t layerId, int32_t c, int32_t r) const {
    QelScroll* s = gmkStageScroll();
    return s != nullptr ? s->getTile(s->getLayerIndex(uint8_t(layerId)), c, r) : 0;
  }
  // The recorded checkpoints depend on which values are added here and in what order, so a change
  // to either calls for new logs. The pointers tell the maps apart: blocks is set on the block
  // map, button and block together on the puzzle map.
  static void hashStage(QelStateHasher& h, void* user) {
    CellReplayStage* s = static_cast<CellReplayStage*>(user);
    if (s->blocks) {
      h.addValue(static_cast<uint32_t>(s->blocks->mBlocks.size()));
      for (const auto& [c, r] : {std::pair{6, 3}, {10, 3}, {11, 3}, {14, 3}, {15, 4}}) h.addValue(s->tileAt(0, c, r));
    }
    if (s->block) {
      // Four flags in one value: block on is 1, switch on 2, barrier raised 4, key set 8. Block
      // off with the other three set gives 14.
      h.addValue(static_cast<uint32_t>(s->block->mIsOn | s->button->mIsOn << 1 | s->button->isBarrierRaised() << 2 |
                                       cGmkWork13::keyState(1) << 3));
      h.addValue(s->block->mActionHash);
      for (int32_t c = 2; c <= 12; ++c) h.addValue(s->tileAt(4, c, 6));
    }
  }

  static constexpr float kStartX = 40.0f;
  Map map = kBlocks;
  cSceneStage* stage = nullptr;
  cGameManager* game = nullptr;
  ShootingPilot* player = nullptr;
  cGmkBreakBlock::SPtr blocks;
  GmkWork13::cSwitch::SPtr button;
  GmkWork13::cBlock::SPtr block;
  float aimY = 0;
};

// Defined after CellReplayStage because it needs the full class. At most one shot is live: the
// former one is killed first. From the start at x = 40 a shot lands at 84, in column 5; the pilot
// must reach x = 52 before its centre enters column 6 at 96.
void ShootingPilot::fire(uint32_t options) {
  if (cHitWork* s = shot.get()) s->setKill(true);
  CellAttacker* a = new CellAttacker(mObjController.mPosition.x + kReach, stage->aimY, 4, options);
  stage->placeShot(a);
  fprintf(stderr, "fire at %f,%f raised=%d\n", a->mObjController.mPosition.x, stage->aimY,
          stage->button ? stage->button->isBarrierRaised() : -1);
  shot = a;
  shotFrames = 2;
}

TEST(CellGimmickReplay, TheRecordedLogPasses_BlocksBrokenByWeakAndStrongShots) {
  qelSetReplayKeyResolver(&gameReplayKey);
  qelCheckReplayLog(gameReplayPath("cell-blocks-weak-strong.replay"), [&](const QelReplayLog& log) {
    CellReplayStage s;
    s.begin(CellReplayStage::kBlocks);
    std::vector<QelReplayLog::Checkpoint> played;
    // A failed ASSERT in begin() only leaves begin(), so the replay is skipped here, while end()
    // still runs and an empty checkpoint list is returned.
    if (!::testing::Test::HasFatalFailure()) {
      std::string error;
      played = qelPlayReplay(s.engine(), log, &error);
      EXPECT_EQ(error, "");
      EXPECT_EQ(s.tileAt(0, 6, 3), 0x21) << "the weak shot broke the 1 x 1 block";
      EXPECT_EQ(s.tileAt(0, 10, 3), 0x21) << "the weak shot left the 2 x 1 block, the strong one broke it";
      EXPECT_EQ(s.tileAt(0, 11, 3), 0x21);
      // 0x36 is the tile begin() put there, so the cell is unchanged, while the broken cells above
      // read 0x21.
      EXPECT_EQ(s.tileAt(0, 14, 3), 0x36) << "only weak shots reached the 2 x 2 block";
    }
    s.end();
    return played;
  });
  qelSetReplayKeyResolver(nullptr);
}

TEST(CellGimmickReplay, TheRecordedLogPasses_SwitchPuzzleOverASnowFlow) {
  qelSetReplayKeyResolver(&gameReplayKey);
  qelCheckReplayLog(gameReplayPath("switch-puzzle-snow-flow.replay"), [&](const QelReplayLog& log) {
    CellReplayStage s;
    s.begin(CellReplayStage::kPuzzle);
    std::vector<QelReplayLog::Checkpoint> played;
    if (!::testing::Test::HasFatalFailure()) {
      std::string error;
      played = qelPlayReplay(s.engine(), log, &error);
      EXPECT_EQ(error, "");
      EXPECT_TRUE(cGmkWork13::keyState(1)) << "the second shot reached the switch";
      EXPECT_FALSE(s.block->mIsOn) << "the block sank";
      // Column 8 lies downstream of the block in column 6, in the middle row of the flow, and
      // reads the snow tile begin() laid there.
      EXPECT_EQ(s.tileAt(4, 8, 6), 27) << "the snow flows again";
      EXPECT_TRUE(s.button->isBarrierRaised()) << "the pilot walked away";
    }
    s.end();
    return played;
  });
  qelSetReplayKeyResolver(nullptr);
}

}  // namespace
