// Gimmick 13: switches and phase blocks of one link key share a state,
// barriers guard the switches until the player comes close, raised blocks
// stop a flow and show its spurt, and boss blocks give way to boss 05.
#include <gtest/gtest.h>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cMultiSeCtrlManager.h"
#include "game/gimmicks/cGmkWork13.h"
#include "game/gimmicks/cGmkWork14.h"
#include "tests/game/gimmicks/CellFixture.h"
#include "tools/demo/QelDemoTopStage.h"

namespace {

using namespace GmkWork13;

// Records the labels instead of passing them on, so a test can check that a block stayed silent
// (empty list) or made exactly one sound per change of phase.
struct SoundBlock : cBlock {
  using cBlock::cBlock;
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

// Counts the sound requests of every frame.
struct SoundProbe : cWork {
  explicit SoundProbe(cScene* scene) : scene(scene) {}
  // The loop adds the request count once per frame and never resets it, so heard is a running
  // total. A test saves it before an action and compares the difference afterwards.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      heard += scene->getMultiSeCtrlManager()->requestCount();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cScene* scene;
  size_t heard = 0;
};

class GmkWork13Test : public CellTest {
 protected:
  // The flow tiles go to layer id 4. The default map code is one on which cGmkWork14 reports no
  // flow, so only a test about flow has to pass another map. The player is parked at (-500, -500),
  // out of reach of every switch, so barriers start raised unless a test moves the player first.
  void start(const CellTiles& flow = {}, uint32_t map = 0x6010001) {
    game().mAreaCode = map;
    startMap({{0, {}}, {4, flow}});
    cameraAt(208, 120);
    player = actor(new TestPlayer);
    game().setPlayer(player);
    player->moveTo(-500, -500);
    step();
  }
  // The position is set after placing and before the caller's next step, so call this first and
  // step afterwards, or the block has not yet taken up its phase.
  SoundBlock* block(int32_t material, int32_t part, int32_t key, float x, float y) {
    SoundBlock* b = place(new SoundBlock(material, part, key, 0), 2);
    b->setPosition(x, y, 0);
    return b;
  }
  cSwitch* button(int32_t material, int32_t part, int32_t key, float x, float y) {
    cSwitch* s = place(new cSwitch(material, part, key, 0), 2);
    s->setPosition(x, y, 0);
    return s;
  }
  // A shot over the switch for a few frames, then gone.
  void hit(cSwitch* s) {
    shot(s->mObjController.mPosition.x, s->mObjController.mPosition.y, 0, 4);
    step(3);
    endShots();
    step(30);
  }
  // An empty sequence gives 0 rather than a null dereference, so a missing pose shows up as a
  // failed comparison.
  static uint32_t track(const cObjSeq& seq) { return seq.get() != nullptr ? seq.get()->trackHash() : 0; }
  // The tests pass plain numbers here: material 0 is sand and 2 is boss, while parts 0 and 1 are
  // blocks A and B and parts 2 and 3 are switches A and B.
  static uint32_t pose(int32_t material, int32_t part, int32_t state) {
    return cGmkWork13::trackHash(material, part, state);
  }
  TestPlayer* player = nullptr;
};

TEST_F(GmkWork13Test, TwoSwitchesOfOneKeyFlipTheSharedStateAndEveryPartFollows) {
  start();
  cSwitch* a = button(cGmkWork13::kSand, cGmkWork13::kSwitchA, 7, 100, 100);
  cSwitch* b = button(cGmkWork13::kSand, cGmkWork13::kSwitchB, 7, 300, 100);
  SoundBlock* blockA = block(cGmkWork13::kSand, cGmkWork13::kBlockA, 7, 100, 200);
  SoundBlock* blockB = block(cGmkWork13::kSand, cGmkWork13::kBlockB, 7, 300, 200);
  SoundBlock* other = block(cGmkWork13::kSand, cGmkWork13::kBlockA, 8, 200, 200);
  step(2);
  // No switch has toggled key 7: it reads off, and phase A stands.
  EXPECT_EQ(cShareParams::current()->mStates.count(7), 0u);
  // The A parts are on while the key's state is off and the B parts are on while it is on, so an
  // untouched key shows switch A on and switch B off.
  EXPECT_TRUE(a->mIsOn);
  EXPECT_FALSE(b->mIsOn);
  EXPECT_EQ(track(a->mSeq), pose(0, 2, cGmkWork13::kOn));
  EXPECT_EQ(track(b->mSeq), pose(0, 3, cGmkWork13::kOff));
  EXPECT_TRUE(blockA->isBodyEnabled());
  EXPECT_FALSE(blockB->isBodyEnabled());
  EXPECT_TRUE(blockA->sounds.empty()) << "the first pose is silent";

  // This is 30 above switch A, inside its range, and 200 to the side of switch B, so only A's
  // barrier comes down.
  player->moveTo(100, 130);
  step(2);
  ASSERT_FALSE(a->isBarrierRaised());
  ASSERT_TRUE(b->isBarrierRaised());
  hit(a);
  EXPECT_TRUE(cGmkWork13::keyState(7));
  EXPECT_FALSE(blockA->isBodyEnabled());
  EXPECT_TRUE(blockB->isBodyEnabled());
  // A part that goes off plays kPull and one that goes on plays kPush. The single hit therefore
  // gives opposite poses to the A and B parts, whichever switch was struck.
  EXPECT_EQ(track(blockA->mSeq), pose(0, 0, cGmkWork13::kPull));
  EXPECT_EQ(track(blockB->mSeq), pose(0, 1, cGmkWork13::kPush));
  EXPECT_EQ(blockA->sounds, (std::vector<uint32_t>{cBlock::kSinkSound}));
  EXPECT_EQ(blockB->sounds, (std::vector<uint32_t>{cBlock::kRiseSound}));
  EXPECT_EQ(track(a->mSeq), pose(0, 2, cGmkWork13::kPull));
  EXPECT_EQ(track(b->mSeq), pose(0, 3, cGmkWork13::kPush));
  EXPECT_TRUE(other->isBodyEnabled()) << "another key is left alone";
  EXPECT_TRUE(other->sounds.empty());

  // Switch B's barrier stands: its hit is guarded and toggles nothing.
  hit(b);
  // The state is still true from the hit on A. Had B's hit counted, it would have flipped back to
  // false.
  EXPECT_TRUE(cGmkWork13::keyState(7));
  // Now the player is 10 below switch B and 200 away from A, so the two barriers swap.
  player->moveTo(300, 90);
  step(2);
  EXPECT_TRUE(a->isBarrierRaised());
  hit(b);
  EXPECT_FALSE(cGmkWork13::keyState(7));
  EXPECT_TRUE(blockA->isBodyEnabled());
  EXPECT_FALSE(blockB->isBodyEnabled());
  EXPECT_TRUE(a->mIsOn);
}

TEST_F(GmkWork13Test, TheBarrierFallsOnlyWhileThePlayerStandsInTheSwitchsRange) {
  start();
  cSwitch* s = button(cGmkWork13::kSnow, cGmkWork13::kSwitchA, 1, 200, 100);
  step(2);
  ASSERT_TRUE(s->mShield);
  // The range is inclusive and not symmetric in height: dx runs from -43 to 43 and dy from -37 to
  // 48. Each limit is paired with a value one pixel outside it, except the left one at -43, which
  // is tested together with the top limit.
  const struct {
    float dx, dy;
    bool near;
  } cases[] = {{0, 0, true},  {43, 0, true},  {-43, 48, true}, {44, 0, false},  {-44, 0, false},
               {0, 48, true}, {0, 49, false}, {0, -37, true},  {0, -38, false}, {43, -37, true}};
  SoundProbe* probe = place(new SoundProbe(mScene.get()), 30);
  // Tracks the barrier's state from the previous case. It starts true because start() left the
  // player far away.
  bool raised = true;
  for (const auto& c : cases) {
    const size_t heard = probe->heard;
    player->moveTo(200 + c.dx, 100 + c.dy);
    step(2);
    EXPECT_EQ(s->isBarrierRaised(), !c.near) << c.dx << ", " << c.dy;
    // A change happens when the old raised flag equals the new near flag. Case one: raised and
    // near, so it falls, one sound. Case two: already down and still near, no sound. Case four at
    // dx 44: down and not near, so it rises, one sound.
    EXPECT_EQ(probe->heard - heard, raised == c.near ? 1u : 0u) << "the barrier's sound at each change";
    raised = !c.near;
  }
  player->moveTo(200, 100);
  step(2);
  // The shield has two sequences that must change together: tracks 1 and 5 when it is lowered, 0
  // and 4 when it is raised.
  EXPECT_EQ(track(s->mShield->mSeqs[0]), cShield::trackHash(1)) << "BarrierBack_Pull";
  EXPECT_EQ(track(s->mShield->mSeqs[1]), cShield::trackHash(5));
  player->moveTo(500, 100);
  step(2);
  EXPECT_EQ(track(s->mShield->mSeqs[0]), cShield::trackHash(0));
  EXPECT_EQ(track(s->mShield->mSeqs[1]), cShield::trackHash(4));

  // A switch that starts beside the player starts with its barrier down;
  // one that ends takes its barrier with it.
  player->moveTo(400, 100);
  cSwitch* t = button(cGmkWork13::kSnow, cGmkWork13::kSwitchB, 2, 400, 100);
  step(2);
  ASSERT_TRUE(t->mShield);
  EXPECT_FALSE(t->mShield->mIsRaised);
  // A weak pointer is taken before the kill, so it can show that the barrier is gone without
  // keeping it alive itself.
  QelTWeakPointer<cShield> shield = t->mShield.get();
  t->setKill(true);
  step(2);
  EXPECT_FALSE(shield);
  // The key's entry disappears with its last switch instead of staying behind as an empty list.
  EXPECT_EQ(cShareParams::current()->mSwitches.count(2), 0u);
}

TEST_F(GmkWork13Test, ARaisedBlockInSnowFlowStopsItAndShowsTheSpurtOfTheSideItEnters) {
  CellTiles flow;
  for (int32_t c = 2; c <= 12; ++c)
    for (int32_t r = 5; r <= 7; ++r) flow[{c, r}] = 27;  // snow flowing right
  start(flow, cGmkWork14::kMapA);
  auto tileAt = [&](int32_t c, int32_t r) { return tile(c, r, scroll->getLayerIndex(4)); };
  cSwitch* s = button(cGmkWork13::kSnow, cGmkWork13::kSwitchA, 3, 300, 40);
  // 6 * 16 + 8 is 104, the centre of cell (6, 6), which puts the block in the middle row of the
  // flow.
  SoundBlock* b = block(cGmkWork13::kSnow, cGmkWork13::kBlockA, 3, 6 * 16 + 8, 6 * 16 + 8);
  // The sweep advances a column every few frames, so the wait must cover all eight columns from 5
  // to 12.
  step(60);
  ASSERT_TRUE(b->mIsOn);
  ASSERT_TRUE(b->mSplash);
  EXPECT_TRUE(b->mSplash->isActive());
  EXPECT_EQ(b->mSplash->mMaterial, 1);
  EXPECT_EQ(track(b->mSplash->mSeq), cEffSplash::trackHash(1, 0));
  // The flow runs right and so meets the block on its left side, which selects the left spurt.
  EXPECT_EQ(track(b->mSplash->mSeq), hashName("SnowSpurtLeft"));
  // The stop sweep starts a column behind the block and runs to the end.
  EXPECT_EQ(tileAt(4, 6), 27);
  for (int32_t c = 5; c <= 12; ++c) EXPECT_EQ(tileAt(c, 6), 25) << c;

  // The switch stands at (300, 40), away from the flow, and its barrier must be down before the
  // hit can count.
  player->moveTo(300, 40);
  step(2);
  hit(s);
  step(60);
  EXPECT_FALSE(b->mIsOn);
  EXPECT_FALSE(b->mSplash->isActive());
  // With the block down, the same columns turn from the stopped tile 25 back to the flowing tile
  // 27.
  for (int32_t c = 5; c <= 12; ++c) EXPECT_EQ(tileAt(c, 6), 27) << c;
  QelTWeakPointer<cEffSplash> splash = b->mSplash.get();
  b->setKill(true);
  step(2);
  EXPECT_FALSE(splash) << "the spurt ends with its block";
}

TEST_F(GmkWork13Test, BossBlocksGiveWayToBoss05AndItsSwitchTurnsItselfOff) {
  start();
  cSwitch* s = button(cGmkWork13::kBoss, cGmkWork13::kSwitchB, 5, 300, 40);
  SoundBlock* down = block(cGmkWork13::kBoss, cGmkWork13::kBlockB, 5, 100, 100);
  SoundBlock* up = block(cGmkWork13::kBoss, cGmkWork13::kBlockA, 5, 200, 100);
  step(30);
  ASSERT_TRUE(up->isBodyEnabled());
  ASSERT_EQ(track(down->mSeq), pose(2, 1, cGmkWork13::kOff));
  // Boss 05's body (work definition 5, second value 0) steps onto the raised
  // block.
  cActWork* boss = place(new cActWork(0, 0, 0, 0), 6);
  boss->setType(kWorkKindBoss);
  boss->setWorkDef(5);
  boss->mAdjustControl->mHitBox = QelAdjustHitBox{0, 0, 40, 40, 0};
  getWorkGroup(cWorkGroup::kEnemies)->add(boss);
  // The reach is 24 + 1 + 21 = 46 pixels from the block's centre at x 200, so x 247 leaves the
  // block up and x 246 makes it sink.
  boss->setPosition(200 + 24 + 1 + 21 + 1, 100, 0);  // one pixel beyond reach
  step(5);
  EXPECT_TRUE(up->isBodyEnabled());
  boss->setPosition(200 + 24 + 1 + 21, 100, 0);
  step(30);
  EXPECT_FALSE(up->isBodyEnabled());
  EXPECT_EQ(up->sounds, (std::vector<uint32_t>{cBlock::kSinkSound}));

  // The state turns on under the boss: no block rises, the block already
  // down plays nothing, and the switch turns the state off again.
  player->moveTo(300, 40);
  step(2);
  // hit() is not used here because its 30 further frames could already include the switch turning
  // the state off, and the check below has to see it on.
  shot(300, 40, 0, 4);
  step(3);
  endShots();
  EXPECT_TRUE(cGmkWork13::keyState(5)) << "the hit turned the state on";
  step(40);
  EXPECT_FALSE(cGmkWork13::keyState(5));
  EXPECT_FALSE(down->isBodyEnabled());
  // The B block would normally rise when the state turns on. Its empty sound list shows that it
  // never started to, rather than rising and sinking again.
  EXPECT_TRUE(down->sounds.empty()) << down->sounds.size();
  EXPECT_EQ(track(down->mSeq), pose(2, 1, cGmkWork13::kOff));
  EXPECT_EQ(track(s->mSeq), pose(2, 3, cGmkWork13::kPull));
  EXPECT_FALSE(up->isBodyEnabled()) << "the boss still stands on the group";

  boss->setPosition(600, 100, 0);
  // Toggling directly needs neither a shot nor a lowered barrier. The state goes from off to on
  // again, this time with the boss at x 600, out of reach.
  s->toggle();
  step(30);
  EXPECT_TRUE(down->isBodyEnabled());
  EXPECT_TRUE(cGmkWork13::keyState(5)) << "without the boss the switch stays on";
}

TEST_F(GmkWork13Test, SetDataValuesAreClampedAndTheKindFixesTheSpriteSet) {
  start();
  // Material is clamped to 0 to 2 (7 becomes 2) and part to 0 to 3 (9 becomes 3, -3 becomes 0).
  // Kind 0x6000B gives set 0 even when 5 is passed, 0x60016 gives set 1 even for 0, and 0x60017
  // clamps the passed value to 0 or 1.
  const struct {
    uint32_t kind;
    uint8_t material;
    int32_t part, set;
    bool isSwitch;
    int32_t wantMaterial, wantPart, wantSet;
  } cases[] = {
      {0x6000B, 7, 9, 5, true, 2, 3, 0},
      {0x60016, 1, 0, 0, false, 1, 0, 1},
      {0x60017, 0, 2, 4, true, 0, 2, 1},
      {0x60017, 2, -3, -1, false, 2, 0, 0},
  };
  for (const auto& c : cases) {
    QelWorkBase* w = cGmkWork13::createFromSet(QelVec3(40, 50, 0), c.kind, c.material, c.part, 12, c.set, 0x1234);
    ASSERT_NE(w, nullptr);
    // Holds the work for this pass of the loop only. The registry checks after the loop depend on
    // it being released here.
    cGmkWork13::SPtr work(cGmkWork13::dtiCast(w));
    ASSERT_TRUE(work);
    EXPECT_EQ(cSwitch::dtiCast(w) != nullptr, c.isSwitch) << c.kind;
    EXPECT_EQ(work->material(), c.wantMaterial);
    EXPECT_EQ(work->part(), c.wantPart);
    EXPECT_EQ(work->spriteSet(), c.wantSet);
    EXPECT_EQ(work->key(), 12);
    // The work definition follows the sprite set, not the kind: 0x60017 yields 22 with set 1 but
    // 11 with set 0.
    EXPECT_EQ(work->mWorkDef, c.wantSet == 0 ? 11u : 22u);
    EXPECT_EQ(work->mPlacement, 0x1234u);
    EXPECT_EQ(work->mObjController.mPosition, QelVec3(40, 50, 0));
  }
  EXPECT_EQ(cShareParams::current()->mBlocks.count(12), 0u) << "the ended works left the registry";
  EXPECT_EQ(cShareParams::current()->mSwitches.count(12), 0u);
}

TEST_F(GmkWork13Test, TheDungeonsSetDataWallsOffTheSecondRoomUntilItsSwitchIsHit) {
  start();
  const qelsetdata::Set set = qeldemo::topStageSets()[0];
  qelsetdata::Set puzzle{set.name, {0x6000B}, {}};
  // Only the entries of kind 0x6000B are kept, so nothing else from the dungeon's room can affect
  // the result.
  for (const qelsetdata::Entry& e : set.entries)
    if (e.kind == 0x6000B) puzzle.entries.push_back(e);
  cameraAt(240, 120);  // the whole puzzle in view
  QelSetLayer* layer = startSetLayer(puzzle);
  ASSERT_NE(layer, nullptr);
  step(30);
  std::vector<cBlock*> wall, byStart;
  cSwitch* sw = nullptr;
  for (const auto& [id, slot] : layer->slots()) {
    // Every block that is not part A lands in byStart, so the two size checks below also catch a
    // block of an unexpected part.
    if (cBlock* b = cBlock::dtiCast(slot.work.get())) (b->part() == cGmkWork13::kBlockA ? wall : byStart).push_back(b);
    if (cSwitch* s = cSwitch::dtiCast(slot.work.get())) sw = s;
  }
  ASSERT_EQ(wall.size(), 5u);
  ASSERT_EQ(byStart.size(), 2u);
  ASSERT_NE(sw, nullptr);
  for (cBlock* b : wall) EXPECT_TRUE(b->isBodyEnabled()) << b->mObjController.mPosition.y;
  for (cBlock* b : byStart) EXPECT_FALSE(b->isBodyEnabled());
  player->moveTo(qeldemo::kTopStartX, qeldemo::kTopStartY);
  step(2);
  EXPECT_TRUE(sw->isBarrierRaised()) << "the start lies beyond the barrier's reach";
  // 24 to the left is well within the 43 pixels at which the barrier falls.
  player->moveTo(sw->mObjController.mPosition.x - 24, sw->mObjController.mPosition.y);
  step(2);
  hit(sw);
  for (cBlock* b : wall) EXPECT_FALSE(b->isBodyEnabled()) << b->mObjController.mPosition.y;
  for (cBlock* b : byStart) EXPECT_TRUE(b->isBodyEnabled());
}

}  // namespace
