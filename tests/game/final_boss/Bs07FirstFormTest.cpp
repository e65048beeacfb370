// The first form as the player meets it: its entrance and battle start,
// the hits it takes and what they start (reactions, the death), its damage
// floor and healing, the event commands it answers, the rain and gale
// cycle, a fight already won, and the death in an area whose script lacks
// its event.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossTable.h"
#include "game/events/cTaskEvent.h"
#include "game/final_boss/BsWork07Gale.h"
#include "game/final_boss/BsWork07Rain.h"
#include "game/final_boss/BsWork07WaterBind.h"
#include "tests/game/final_boss/Bs07Fixture.h"

namespace {

using namespace BsWork07::FirstForm;
using BsWork07::cFirstForm;


// Plays the first form through its fight in an arena with floor and ceiling, and reads its action
// hash, track, counters and flags after each step. Most tests begin with fighting(), which takes
// the form past its entrance into the rain attack, and then feed it hits or event commands
// directly. Hits accumulate over the whole fight, so the order and number of hit() calls decide
// whether the next one is merely counted, starts a reaction or starts the death. Weak pointers are
// used where the form or its helpers may end during a wait.
class Bs07FirstFormTest : public Bs07Test {
 protected:
  void SetUp() override {
    Bs07Test::SetUp();
    arena(true, true);
    player = playerAt(QelVec3(200, 40, 0));
  }
  // The form in its fight, past its entrance, running its first attack.
  cFirstForm* fighting() {
    // form() raises both battle flags by default, so the entrance leads straight into the fight.
    // The expectation reports an entrance that has not reached the rain attack within 200 frames,
    // but still returns the form.
    cFirstForm* f = form(home);
    EXPECT_GT(until([&] { return f->mActionHash == hashName("coActionRainB"); }, 200), 0) << "the battle began";
    return f;
  }
  // Calls the damage callback directly, with no collision and no pass through filterTakenDamage.
  // Several hits can therefore land within one frame, and the hit count can be tested apart from
  // the damage amount.
  void hit(cFirstForm* f, int n = 1) {
    for (int i = 0; i < n; ++i) {
      QelHitContact c;
      cHitResultData r;
      f->onDamageApplied(c, 1, r);
    }
  }
  const QelVec3 home{512.0f, 96.0f, 0.0f};
  cTestPlayer* player = nullptr;
};

TEST(Bs07Floor, TheFloorIsHalfTheMaximumRoundedAndHealingAThousandth) {
  struct Case {
    int32_t max, floor;
    int16_t heal;
  };
  // Halves round up: 3 gives 1.5 and so 2, and 499 gives 249.5 and so 250. Healing drops the
  // fraction: 499 / 1000 is 0, 500 already gives 1, and 10000 gives 10.
  for (const Case& c : {Case{1, 1, 0}, Case{3, 2, 0}, Case{499, 250, 0}, Case{500, 250, 1}, Case{1000, 500, 1},
                        Case{10000, 5000, 10}}) {
    EXPECT_EQ(cFirstForm::damageFloor(c.max), c.floor) << "maximum " << c.max;
    EXPECT_EQ(cFirstForm::healAmount(c.max), c.heal) << "maximum " << c.max;
  }
}

TEST_F(Bs07FirstFormTest, TheEntranceStartsTheBattleAndOnlyHiddenAttacksAreAccepted) {
  cFirstForm* f = form(home);
  frames(1);
  EXPECT_EQ(f->getCurrentTrack(), hashName("start"));
  EXPECT_EQ(f->mHitFlags & cHitWork::kHitEnable, 0u) << "no collisions during the entrance";
  ASSERT_NE(f->rainManager(), nullptr);
  ASSERT_NE(f->galeManager(), nullptr);
  EXPECT_TRUE(f->isUntargetable());
  EXPECT_GT(until([&] { return f->mActionHash == hashName("coActionRainB"); }, 200), 0);
  EXPECT_NE(f->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_NE(states.boss.mFlags & Flags::kAppearanceStarted, 0u);
  // These two attacks are held by shared pointers and not attached to a layer, so acceptsHit can
  // be asked about them without a real collision taking place.
  cHiddenAttack::SPtr hidden = new cHiddenAttack(0, 0, 0, 0);
  cGale::SPtr gale = new cGale(0, 0, 0, 0);
  cHitContactGroup fresh, stale;
  fresh.mFresh = 1;
  EXPECT_TRUE(f->acceptsHit(hidden.get(), fresh));
  EXPECT_FALSE(f->acceptsHit(hidden.get(), stale));
  EXPECT_FALSE(f->acceptsHit(gale.get(), fresh));
  EXPECT_FALSE(f->acceptsHit(player, fresh));
  EXPECT_FALSE(f->acceptsHit(nullptr, fresh));
}

TEST_F(Bs07FirstFormTest, DamageStopsAtTheFloorAndTheFormHealsOutsideItsReaction) {
  cFirstForm* f = fighting();
  const int32_t max = f->getHpMax();
  ASSERT_EQ(max, 10000);
  // The floor for a maximum of 10000 is 5000. With 5004 left, a hit of 600 is cut to the 4 points
  // above the floor, and at exactly 5000 it is cut to 0.
  f->setHp(5004);
  QelHitContact c;
  cHitResultData r;
  r.mDamage = 600;
  f->filterTakenDamage(c, r);
  EXPECT_EQ(r.mDamage, 4);
  f->setHp(5000);
  r.mDamage = 600;
  f->filterTakenDamage(c, r);
  EXPECT_EQ(r.mDamage, 0) << "at the floor a hit does nothing but count";
  f->setHp(9000);
  const int32_t before = f->getHp();
  frames(40);
  // Forty frames hold two healing steps of 10 points each, so 9000 rises to 9020. Starting well
  // below the maximum leaves room for both.
  EXPECT_EQ(f->getHp() - before, 2 * cFirstForm::healAmount(max)) << "a tenth of a percent every 20 frames";
  hit(f, 3);
  frames(1);
  ASSERT_EQ(f->mActionHash, hashName("coActionDamage"));
  const int32_t during = f->getHp();
  frames(100);
  EXPECT_EQ(f->getHp(), during) << "no healing during a reaction";
}

TEST_F(Bs07FirstFormTest, EveryThirdHitReactsTheNinthKillsAndTheTenthChangesNothing) {
  cFirstForm* f = fighting();
  hit(f, 2);
  EXPECT_EQ(f->mActionHash, hashName("coActionRainB")) << "hits 1 and 2 only count";
  hit(f);
  EXPECT_EQ(f->mActionHash, hashName("coActionDamage"));
  frames(1);
  EXPECT_EQ(f->mDamageCount, 1u);
  EXPECT_EQ(f->getCurrentTrack(), hashName("damage"));
  hit(f, 2);
  frames(5);
  EXPECT_EQ(f->mDamageCount, 1u) << "hits 4 and 5 only count";
  hit(f);
  frames(1);
  // The count of reactions rises although the form is still in the damage action, which tells a
  // restart from a hit that was ignored.
  EXPECT_EQ(f->mDamageCount, 2u) << "the sixth restarts the reaction";
  // The second reaction asks for no event: 200 frames, 60 more; it broke
  // off the rain, whose manager is back in standby, so the gale follows.
  EXPECT_EQ(until([&] { return f->mActionHash != hashName("coActionDamage"); }, 400), 260);
  EXPECT_EQ(f->mActionHash, hashName("coActionGale"));
  // Six hits have landed by now, so these are the seventh and eighth, and the next call delivers
  // the ninth.
  hit(f, 2);
  EXPECT_NE(f->mActionHash, hashName("coActionDead"));
  hit(f);
  EXPECT_EQ(f->mActionHash, hashName("coActionDead"));
  frames(1);
  EXPECT_EQ(f->mHitFlags & cHitWork::kHitEnable, 0u) << "nothing touches the dying form";
  EXPECT_EQ(f->getCurrentTrack(), hashName("dead"));
  // The action hash would stay the same if the death were started again. The track's time reveals
  // it: a restart would set it back, while an undisturbed death moves past the value kept here.
  const float played = f->mSeq.getTime();
  hit(f);
  frames(1);
  EXPECT_EQ(f->mActionHash, hashName("coActionDead"));
  EXPECT_GT(f->mSeq.getTime(), played) << "the tenth hit does not restart the death";
}

TEST_F(Bs07FirstFormTest, CommandSevenSetsTheDemoFlagsAndOtherCommandsGoToTheActor) {
  cFirstForm* f = fighting();
  f->onEventCommand(7, 0, 0);
  EXPECT_EQ(f->mDamageDemoEnded, 1);
  EXPECT_EQ(f->mDeathDemoCue, 0);
  f->onEventCommand(7, 1, 0);
  EXPECT_EQ(f->mDeathDemoCue, 1);
  const QelVec3 before = pos(f);
  f->onEventCommand(7, 2, 0);
  EXPECT_EQ(pos(f), before);
  float x = 300.0f, y = 150.0f;
  // Event command arguments are 32-bit integers, so the coordinates travel as the bit patterns of
  // their floats. A plain conversion would pass the integer 300, whose bits do not read back as
  // 300.0f.
  uint32_t bx, by;
  std::memcpy(&bx, &x, 4);
  std::memcpy(&by, &y, 4);
  f->onEventCommand(cActWork::kCmdSetXY, bx, by);
  EXPECT_FLOAT_EQ(pos(f).x, 300.0f) << "command 2 moves the form";
  EXPECT_FLOAT_EQ(pos(f).y, 150.0f);
}

TEST_F(Bs07FirstFormTest, RainAndGaleAlternateAndAReactionFollowsWithTheOtherAttack) {
  cFirstForm* f = fighting();
  ASSERT_GT(until([&] { return f->mActionHash == hashName("coActionWaitEndRainB"); }, 600), 0)
      << "the radiators rose above the form";
  EXPECT_EQ(f->getCurrentTrack(), hashName("stay"));
  ASSERT_GT(until([&] { return f->mActionHash == hashName("coActionGale"); }, 2000), 0) << "the rain ended";
  EXPECT_EQ(f->mLastAttack, cFirstForm::kGale);
  EXPECT_EQ(f->getCurrentTrack(), hashName("attack"));
  ASSERT_GT(until([&] { return f->mActionHash == hashName("coActionWaitEndGale"); }, 600), 0) << "the gales left the form";
  // A reaction during the gale: the gales are force-quit, and the rain
  // follows once they are idle.
  f->mDamageDemoEnded = 1;
  hit(f, 3);
  frames(1);
  EXPECT_NE(f->galeManager()->mActionHash, hashName("coActionActive"));
  EXPECT_EQ(until([&] { return f->mActionHash != hashName("coActionDamage"); }, 400), 260);
  EXPECT_EQ(f->mActionHash, hashName("coActionRainB")) << "the rain follows the gale it broke off";
  EXPECT_EQ(f->mDamageCount, 1u);
}

TEST_F(Bs07FirstFormTest, AFightAlreadyWonEndsInItsFirstFrameWithoutManagers) {
  getGameManager()->setGameFlag(getBossBeatenFlag(cFirstForm::kBossId), true);
  cFirstForm* raw = form(home);
  QelTWeakPointer<cFirstForm> f = raw;
  frames(1);
  EXPECT_TRUE(!f || f->isKill());
  if (f) {
    EXPECT_EQ(f->rainManager(), nullptr);
    EXPECT_EQ(f->galeManager(), nullptr);
  }
  EXPECT_TRUE(live<cRainManager>(kManagerGroup).empty());
  EXPECT_TRUE(live<cGaleManager>(kManagerGroup).empty());
}

TEST_F(Bs07FirstFormTest, AnOwnersEndRemovesItsManagersAndTheirSubActorsButNotItsShells) {
  cFirstForm* raw = fighting();
  // This shared pointer keeps the form's memory valid after the kill, while the managers are
  // checked. It is released further down, so that the owner links of the shells can be seen to go
  // empty.
  QelTSharedPointer<cFirstForm> f = raw;
  QelTWeakPointer<cRainManager> rain = f->rainManager();
  QelTWeakPointer<cRainRadiationer> radiator = f->rainManager()->mRadiators[3].get();
  QelTWeakPointer<cGaleManager> gales = f->galeManager();
  cGale* g = new cGale(0, 0, 0, 0);
  placeSubActor(*g, home);
  g->mOwner = raw;
  g->attachToLayer(kShotGroup, nullptr);
  QelTWeakPointer<cGale> gale = g;
  // The gale is put into the manager's list by hand, which makes it one of the sub-actors that
  // must end with the manager. The shell it drops next is not in that list and has to survive.
  f->galeManager()->mGales.push_back(g);
  g->dropShell();
  ASSERT_EQ(live<cGaleShell>(kShotGroup).size(), 1u);
  QelTWeakPointer<cGaleShell> shell = live<cGaleShell>(kShotGroup)[0];
  cHiddenAttack* hidden = new cHiddenAttack(0, 0, 0, 0);
  hidden->mOwner = raw;
  placeSubActor(*hidden, home + QelVec3(300, 200, 0));
  hidden->attachToLayer(kShotGroup, nullptr);
  QelTWeakPointer<cHiddenAttack> keeps = hidden;
  raw->setKill(true);
  frames(1);
  f = nullptr;
  EXPECT_TRUE(!rain || rain->isKill());
  EXPECT_TRUE(!gales || gales->isKill());
  // What the managers hold goes with them, in the frame they end.
  frames(1);
  EXPECT_TRUE(!radiator || radiator->isKill());
  EXPECT_TRUE(!gale || gale->isKill());
  frames(2);
  ASSERT_TRUE(shell);
  EXPECT_FALSE(shell->isKill());
  // A surviving shell must not hold on to its owner: the link reads as empty once the form is
  // gone, so later code has to test it before use.
  EXPECT_FALSE(shell->mOwner);
  ASSERT_TRUE(keeps);
  EXPECT_FALSE(keeps->isKill());
  EXPECT_FALSE(keeps->mOwner);
}

TEST_F(Bs07FirstFormTest, ADeathWithoutItsEventFadesBombsAndEndsTheFightItself) {
  cFirstForm* raw = fighting();
  QelTWeakPointer<cFirstForm> f = raw;
  raw->mDamageDemoEnded = 1;
  // Nine hits in one frame pass the reactions at three and six and end in the death, the last
  // action started.
  hit(raw, 9);
  EXPECT_EQ(raw->mActionHash, hashName("coActionDead"));
  ASSERT_GT(until([&] { return !f || f->isKill(); }, 3000), 0) << "the common death ends it " << (f ? f->mActionHash : 0) << " " << (f ? f->mDeathDemoCue : 9);
  EXPECT_NE(states.boss.mFlags & Flags::kDefeated, 0u);
  EXPECT_NE(states.boss.mFlags & Flags::kDeathEnded, 0u);
}

}  // namespace

namespace {

// An area script that starts every event it is asked for, and notes them.
struct RecordingEvents : cTaskEvent {
  explicit RecordingEvents(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}
  // Reporting the event as started makes the form wait for its script's signal instead of going on
  // by itself. The noted numbers show which events were asked for and in what order.
  int32_t startEvent(int32_t, int32_t number) override {
    started.push_back(number);
    return kStarted;
  }
  std::vector<int32_t> started;
};

TEST_F(Bs07FirstFormTest, WithTheAreasEventsTheFormWaitsForCommandSevenAndStaysAfterItsDeath) {
  EvCmdSeq::cDemo* demo = getGameManager()->getDemo();
  ASSERT_NE(demo, nullptr);
  QelTSharedPointer<RecordingEvents> events = new RecordingEvents(demo);
  demo->registEvent(hashName("main"), events.get());
  cFirstForm* raw = fighting();
  QelTWeakPointer<cFirstForm> f = raw;
  hit(raw, 3);
  // A reaction that waits for no event lasts 260 frames. After 300 the form would have left it, so
  // still being in the damage action proves that it waits for the signal.
  frames(200 + 100);
  EXPECT_EQ(events->started, (std::vector<int32_t>{cFirstForm::kDamageEvent}));
  EXPECT_EQ(raw->mActionHash, hashName("coActionDamage")) << "the first reaction waits for its event's signal";
  raw->onEventCommand(7, 0, 0);
  // The signal leaves the closing 60 frames to run, and the next action is seen in the frame after
  // them.
  EXPECT_EQ(until([&] { return raw->mActionHash != hashName("coActionDamage"); }, 100), 61);
  hit(raw, 6);
  ASSERT_EQ(raw->mActionHash, hashName("coActionDead"));
  ASSERT_GT(until([&] { return events->started.size() == 2; }, 300), 0);
  EXPECT_EQ(events->started.back(), cFirstForm::kDeathEvent);
  frames(100);
  EXPECT_EQ(raw->mActionHash, hashName("coActionDead")) << "the death waits for its cue";
  raw->onEventCommand(7, 1, 0);
  frames(2);
  ASSERT_NE(raw->mSubSeq.get(), nullptr);
  EXPECT_FALSE(raw->mSubSeq.get()->paletteAnimes().empty()) << "the white fade runs";
  // The common death would have ended the form and set the defeated flag. A long wait shows that
  // neither happens when the area's event handles the death.
  frames(600);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->isKill()) << "the scripted death leaves the form to its script";
  EXPECT_EQ(f->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(states.boss.mFlags & Flags::kDefeated, 0u);
}

}  // namespace

namespace {

// The form with the sounds it plays noted, by frame.
struct NotingForm : cFirstForm {
  NotingForm() : cFirstForm(0, 0, 0, 0) {}
  // Notes the label and hands back an empty sound, so nothing is played and the form has to cope
  // with a null handle.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  std::vector<uint32_t> sounds;
};

TEST_F(Bs07FirstFormTest, TheEntranceCuesItsSoundsAsTheBodyAndWingReachTheirCellKeys) {
  NotingForm* f = place(new NotingForm, 6);
  f->setPosition(home.x, home.y, home.z);
  // Just the appearance flag is raised, not the battle flag, so the form finishes its entrance and
  // then stays without an action.
  states.boss.mFlags |= Flags::kAppearanceGo;
  frames(2);
  ASSERT_FALSE(f->sounds.empty());
  EXPECT_EQ(f->sounds[0], cFirstForm::kEntranceSound);
  const auto count = [&](uint32_t s) { return std::count(f->sounds.begin(), f->sounds.end(), s); };
  // The wait stops in the first frame with the wing's cue. Finding the body's cue already counted
  // once at that point proves the order of the two.
  const int wing = until([&] { return count(cFirstForm::kWingCueSound) > 0; }, 120);
  EXPECT_GT(wing, 0);
  EXPECT_EQ(count(cFirstForm::kBodyCueSound), 1) << "the body's cue comes first, once";
  EXPECT_LT(wing, int(qeldemo::kBs07StartLength)) << "within the entrance";
  frames(120);
  EXPECT_EQ(count(cFirstForm::kBodyCueSound), 1);
  EXPECT_EQ(count(cFirstForm::kWingCueSound), 1);
  EXPECT_EQ(f->getCurrentTrack(), hashName("stay")) << "the entrance ends on the stay track";
  EXPECT_EQ(f->mActionHash, 0u) << "the battle waits for its flag";
}

}  // namespace
