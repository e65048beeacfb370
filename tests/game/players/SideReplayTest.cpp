// A replay of the newer side-view framework from a fixture stage's start:
// its user, the guest pilot, is not built yet, so the stand-in on-foot
// player of the tests plays it. It walks, jumps a block, crouches, climbs a
// ladder to a ledge, walks off into a pool, swims up and out, and boards
// the parked tank. The hash also takes the player's own state.
#include "engine/core/task/QelStateHash.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/players/SidePlayerFixture.h"
#include "tests/game/replay/FixtureReplay.h"

namespace {

class SideReplayStage : public SidePlayerTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  // The pilots' replay stage, with the tank parked at x 600.
  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    replayStage();
    cPlSMATerrun* tank = place(new cPlSMATerrun, 4);
    tank->mCreateArgs[0] = cPlSMABase::kPlaceOnGround;
    game->setPlayer(tank);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(tank);
    cPlWork::cLandingInfo info;
    info.position = QelVec3(600, 48, 0);
    info.direction = 1.0f;
    tank->findLandingPos(info);
    frames(2);
    tap(kKeyRide);
    if (cWork* first = getPlayer()) first->setKill(true);
    body = pilot<cTestSideHuman>({40, 48, 0});
    body->mWorkDef = 1;
    bodyRef = body;
    frames(1);
    qelAddStateHashField(&hashPlayer, this);
  }
  void end() {
    qelRemoveStateHashField(&hashPlayer, this);
    bodyRef.reset();
    TearDown();
  }
  static void hashPlayer(QelStateHasher& h, void* user) {
    cPlSideHumanBase* p = static_cast<SideReplayStage*>(user)->bodyRef.get();
    if (p == nullptr) return;
    h.addValue(p->mSideStatus);
    h.addValue(p->mActionHash);
    h.addValue(static_cast<uint32_t>(p->stateCode()));
    if (const cPlSideMoveControl* m = p->moveControl()) {
      h.addValue(m->mSpeed.x);
      h.addValue(m->mSpeed.y);
      h.addValue(m->mFallVelocity.y);
      h.addValue(m->mSubPixel.x);
    }
  }
  cTestSideHuman* body = nullptr;
  cPlSideHumanBase::SPtr bodyRef;
};

TEST(SideReplay, TheRecordedLogPasses_FrameworkOnFoot) {
  checkFixtureReplay<SideReplayStage>("side-framework-on-foot.replay", [](SideReplayStage& s) {
    EXPECT_TRUE(s.body->isKill()) << "it boarded the tank";
    EXPECT_NE(cPlSMATerrun::dtiCast(getPlayer()), nullptr);
  });
}

}  // namespace
