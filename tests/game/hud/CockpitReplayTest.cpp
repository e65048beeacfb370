// Replays of the cockpits as a player drives them: the cockpit booted for the
// player kind slides in, the weapon key held opens the menu under a game
// stop, the cursor keys move through its rows and the release equips; short
// presses cycle the weapon. The hash takes the slide, the menu and its
// cursor, the game stop and the weapon selections.
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/actor/cPlayerInformationBase.h"
#include "tests/game/hud/CockpitFixture.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelReplay.h"

namespace {

// One run of a cockpit under the test engine, made and torn down per play
// so two plays of one log start from the same state.
class ReplayCockpit : public CockpitTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin(int32_t kind, const std::vector<int32_t>& flags) {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    for (int32_t flag : flags) game->setGameFlag(flag, true);
    game->energyGauge() = 120;
    game->pilotGunLevel() = 2;
    if (kind >= 6) game->setGuestInfo(kind);
    cTestPlayer* pilot = playerOfKind(kind, 8);
    if (kind >= 6) game->setGuestInfoPlayer(pilot);
    cHudPLBooter::cBootParam param;
    ASSERT_TRUE(cHudPLBooter::cBootParam::fromPlayerKind(kind, true, param));
    hud = param.boot();
    ASSERT_TRUE(hud);
    hud->attachToLayer(mScene.get(), kHudLayer);
    gHudPLVisible = true;
    qelAddStateHashField(&hashCockpit, this);
  }
  void end() {
    qelRemoveStateHashField(&hashCockpit, this);
    hud.reset();
    TearDown();
  }
  static void hashCockpit(QelStateHasher& h, void* user) {
    const ReplayCockpit* s = static_cast<ReplayCockpit*>(user);
    const cHudPL& c = *s->hud;
    h.addValue(c.mSlideState);
    h.addValue(c.mObjController.mPosition.y);
    h.addValue(c.mMenuOpen);
    h.addValue(c.mCursorColumn);
    h.addValue(c.mCursorRow);
    for (int32_t w : s->weapons()) h.addValue(w);
    h.addValue(s->pauseHeld());
  }
  // The selections: the game record's weapon bytes, then the guest's.
  std::vector<int32_t> weapons() const {
    std::vector<int32_t> out = {game->vehicleMainWeapon(), game->vehicleSubWeapon(), game->pilotMainWeapon(),
                                game->pilotSubWeapon(),    game->pilotCounter(),     game->vehicle2SubWeapon()};
    if (const cPlSkarleInformation* guest = cPlSkarleInformation::getInstance()) {
      out.push_back(guest->mSideWeapon);
      out.push_back(guest->mTopWeapon);
    }
    return out;
  }
  bool pauseHeld() const { return mScene->context().layerTask(5)->isSuspended(); }

  cHudPL::SPtr hud;
};

struct ReplayCase {
  const char* log;
  int32_t kind;
  std::vector<int32_t> flags;
  // The selections at the end, as weapons() gives them.
  std::vector<int32_t> weapons;
};

class CockpitReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(CockpitReplay, TheRecordedLogPasses) {
  const ReplayCase& c = GetParam();
  qelSetReplayKeyResolver(&gameReplayKey);
  qelCheckReplayLog(gameReplayPath(c.log), [&](const QelReplayLog& log) {
    ReplayCockpit s;
    s.begin(c.kind, c.flags);
    std::vector<QelReplayLog::Checkpoint> played;
    if (!::testing::Test::HasFatalFailure()) {
      std::string error;
      played = qelPlayReplay(s.engine(), log, &error);
      EXPECT_EQ(error, "");
      EXPECT_EQ(s.hud->mSlideState, cHudPL::kShown);
      EXPECT_FALSE(s.hud->mMenuOpen) << "closed on the release";
      EXPECT_FALSE(s.pauseHeld()) << "and the game goes on";
      EXPECT_EQ(s.weapons(), c.weapons);
    }
    s.end();
    return played;
  });
  qelSetReplayKeyResolver(nullptr);
}

// Vehicle: sub weapon 2 and main weapon 1 equipped, then two cycles of the
// sub weapon (2, 0, 1). Top: gun 1, sub weapon 2 and counter 1, then a
// cycle of the gun. Guest on foot: side weapon 1, round to 0, then a cycle.
INSTANTIATE_TEST_SUITE_P(
    Cockpits, CockpitReplay,
    ::testing::Values(ReplayCase{"cockpit-vehicle-menu.replay", 0, {347, 350, 351}, {1, 1, 0, 0, 0, 0}},
                      ReplayCase{"cockpit-top-menu.replay", 2, {357, 325}, {0, 0, 2, 2, 1, 0}},
                      ReplayCase{"cockpit-guest-menu.replay", 7, {355, 357, 364}, {0, 0, 0, 0, 0, 0, 1, 0}}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::to_string(info.param.kind); });

}  // namespace
