// A replay of mid-boss A01's torch bomb met on foot, from a room's start
// with a stand-in master in an open top-view room whose one wall tile lies
// in the bomb's outer ring: the first pilot walks up onto the mine the
// master lays, trips it, backs off from the explosion and walks round its
// two rings of flames while they burn. The hash takes the pilot's place and
// hit points and the mine's state and flames.
#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/effects/cEffSpawners.h"
#include "game/enemy_shots/cEmWorkMBsA01.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoMidBossA.h"

namespace {

using Mine = cEmWorkMBsA01;

// The mid-boss's stand-in: it stays in a corner of the room.
struct MBsA01MineReplayMaster : cEmWork {
  int32_t getViewType() override { return kViewTop; }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

class A01MineStage : public TopPilotTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    addPackage(qeldemo::kMbsA01Package, qeldemo::mbsA01Package());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    installEffectSpawners();
    // The mine goes down at (208, 120), the centre of tile (12, 7); the
    // wall tile (14, 5) holds the outer ring's cell 16 right and 32 up.
    room({{{14, 5}, '#'}});
    master = place(new MBsA01MineReplayMaster, 6);
    master->setPosition(380, 220, 0);
    pilot = dorran(QelVec3(208, 40, 0), 1.0f);
    place(new Script(this), 0);
    qelAddStateHashField(&hashState, this);
  }
  void end() {
    qelRemoveStateHashField(&hashState, this);
    mine.reset();
    removeEffectSpawners();
    TearDown();
  }
  int flames() const {
    int n = 0;
    if (mine)
      for (const auto& c : mine->getChildren())
        if (QelObjSeq* seq = dynamic_cast<QelObjSeq*>(c.get()))
          if (seq->trackHash() == hashName("Flame") && seq->mParams.mVisible) ++n;
    return n;
  }
  static void hashState(QelStateHasher& h, void* user) {
    auto* s = static_cast<A01MineStage*>(user);
    h.addValue(s->pilot->mObjController.mPosition.x);
    h.addValue(s->pilot->mObjController.mPosition.y);
    h.addValue(s->pilot->getHp());
    h.addValue(static_cast<bool>(s->mine));
    if (Mine* m = s->mine.get()) {
      h.addValue(m->mTriggered);
      h.addValue(m->mSensorOff);
      h.addValue(m->isKill());
      h.addValue(s->flames());
    }
  }
  struct Script : cWork {
    explicit Script(A01MineStage* owner) : owner(owner) {}
    bool main(QEL_CO_PARAMS) override {
      QEL_CO_BEGIN();
      QEL_CO_WAIT(10);
      owner->mine = Mine::create(owner->master, Mine::kTorchBomb, {208, 120, 0});
      for (;;) {
        owner->mostFlames = std::max(owner->mostFlames, owner->flames());
        if (owner->mine && owner->mine->mTriggered) owner->tripped = true;
        QEL_CO_YIELD();
      }
      QEL_CO_END();
    }
    A01MineStage* owner;
  };
  MBsA01MineReplayMaster* master = nullptr;
  cPlTDorran* pilot = nullptr;
  Mine::SPtr mine;
  int mostFlames = 0;
  bool tripped = false;
};

TEST(MBsA01MineReplay, TheRecordedLogPasses_OnFootTrippingATorchBombAndWalkingRoundItsRings) {
  checkFixtureReplay<A01MineStage>("mid-boss-a01-mine.replay", [](A01MineStage& s) {
    EXPECT_TRUE(s.tripped) << "the pilot tripped the mine";
    EXPECT_EQ(s.mostFlames, 8 + 12 - 1) << "both rings burnt, but for the flame in the wall";
    EXPECT_TRUE(s.mine && s.mine->isKill()) << "the mine ended with its flames";
  });
}

}  // namespace
