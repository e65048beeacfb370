// A replay of the boss-03 arena gate met by the tank: it drives west
// through the open gate, which closes behind it and calls the third boss's
// body in; it turns and dashes into the gate, which breaks and sends the
// body away; it drives off east, and on its way back the gate, made again
// as a later visit makes it, stands broken. The hash takes the gate's state,
// its solid body and the body's presence.
#include "engine/core/task/QelStateHash.h"
#include "game/gimmicks/cGmkWork10.h"
#include "game/gimmicks/cGmkWork12.h"
#include "tests/game/players/TankFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoGmk10.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoSubWeapons.h"

namespace {

constexpr float kGateX = 480.0f;

class GateReplayStage : public TankTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
    addPackage(qeldemo::kSubWeaponPackage, qeldemo::subWeaponPackage());
    addPackage(qeldemo::kGmk10Package, qeldemo::gmk10Package());
    addPackage(cGmkWork12::kPackage, movingPackage({"stay_armed", "barrier_front", "barrier_back"}, 20));
    std::vector<std::string> rows(14, std::string(80, '.'));
    rows.push_back(std::string(80, '#'));
    stage(rows);
    // The burn dash: sub weapon 2, with the SP for it.
    game->mGameRecord[cGameManager::kRecVehicleSubWeapon] = 2;
    game->mGameRecord[cGameManager::kRecGauge] = 100;
    vehicle = tank({kGateX + 160.0f, 16, 0}, cPlSMABase::kPlaceOnGround, -1.0f);
    makeGate();
    place(new Script(this), 0);
    qelAddStateHashField(&hashState, this);
  }
  void end() {
    qelRemoveStateHashField(&hashState, this);
    gate = nullptr;
    TearDown();
  }
  void makeGate() {
    if (gate) gate->setKill(true);
    gate = cGmkWork10::dtiCast(static_cast<QelObjectBase*>(
        cGmkWork10::createFromSet({kGateX, 40, 0}, 0x60011, 1, 3, 4, 4, 0)));
    place(gate.get(), 2);
  }
  static void hashState(QelStateHasher& h, void* user) {
    auto* s = static_cast<GateReplayStage*>(user);
    h.addValue(s->gate ? s->gate->mState : -1);
    h.addValue(s->gate && s->gate->isBodyEnabled());
    h.addValue(cGmkWork12::findByKey(4) != nullptr);
  }
  // Notes what the gate went through; once the tank is far east of a
  // broken gate it makes the gate again, as the stage's set layer does when
  // the player comes back.
  struct Script : cWork {
    explicit Script(GateReplayStage* owner) : owner(owner) {}
    bool main(QEL_CO_PARAMS) override {
      QEL_CO_BEGIN();
      for (;;) {
        {
          GateReplayStage& s = *owner;
          if (cGmkWork12::findByKey(4) != nullptr) s.bodyCalled = true;
          if (s.gate->mState == cGmkWork10::kStateOn) s.closed = true;
          if (s.gate->mState == cGmkWork10::kStateOff && !s.remade &&
              s.vehicle->mObjController.mPosition.x > kGateX + 240.0f) {
            s.makeGate();
            s.remade = true;
            s.remadeState = s.gate->mState;
          }
        }
        QEL_CO_YIELD();
      }
      QEL_CO_END();
    }
    GateReplayStage* owner;
  };

  cPlSMATerrun* vehicle = nullptr;
  cGmkWork10::SPtr gate;
  bool closed = false, bodyCalled = false, remade = false;
  int32_t remadeState = -1;
};

TEST(GmkWork10Replay, TheRecordedLogPasses_TheTankClosesBreaksAndRevisitsTheArenaGate) {
  checkFixtureReplay<GateReplayStage>("gimmick-arena-gate.replay", [](GateReplayStage& s) {
    EXPECT_TRUE(s.closed) << "the gate closed behind the tank";
    EXPECT_TRUE(s.bodyCalled) << "and called the body in";
    EXPECT_TRUE(s.remade) << "the tank left it broken";
    EXPECT_EQ(s.remadeState, cGmkWork10::kStateOff) << "and found it broken again";
    EXPECT_TRUE(getGameManager()->isGameFlag(787 + 4));
  });
}

}  // namespace
