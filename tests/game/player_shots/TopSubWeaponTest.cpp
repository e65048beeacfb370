// The first top-view pilot's sub-weapons as a player meets them: key B's
// press, tap and hold; the flash shots' second press; the two comet kinds
// ending each other; the counter field's units; the grenade's throw and
// arc; the torch's flames beside walls; the laid bombs' lives.
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlShortcut.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/player_shots/cPshWorkT02Bombs.h"
#include "game/player_shots/cPshWorkT02Comets.h"
#include "tests/game/player_shots/TopWeaponFixture.h"
#include "tests/game/support/ToneCues.h"

namespace {

using S = cPshWorkT02Control;

// Plays the sub-weapons through key presses and checks the works, ammunition and record bytes that
// follow. A test arms the pilot from the game record, taps or holds keys over counted frames, then
// finds the resulting works by class. The control keeps its own ammunition counts beside those of
// the record, so a test that changes them midway must set both. Pointers to works are good only
// while the work lives, which is why most endings are checked by searching again.
class TopSubWeapon : public TopWeaponTest {};

TEST_F(TopSubWeapon, ShortcutEntriesAndTypesGiveTheirIndexesAndNoneOutsideThem) {
  // Entries 9 to 16 stand for types 0 to 7, so the index is the entry less 9; the neighbours 8 and
  // 17 must give kNoIndex.
  EXPECT_EQ(S::getSubWeaponIndex(8), S::kNoIndex);
  EXPECT_EQ(S::getSubWeaponIndex(9), 0);
  EXPECT_EQ(S::getSubWeaponIndex(16), 7);
  EXPECT_EQ(S::getSubWeaponIndex(17), S::kNoIndex);
  const int32_t caps[9] = {10, 8, 4, 6, 3, 8, 4, 10, 10};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(getSubWeaponAmmoMax(i), caps[i]) << i;
  armed(S::kSearch);
  game->mGameRecord[cPlShortcut::kTopViewTable] = 9 + S::kReactiveComet;
  // Lowers the highest selectable type below the comet stored in the shortcut. The entry itself is
  // valid, so only this bound can refuse it.
  sub()->mMaxType = S::kFlashSphere;
  hold(32, true);
  frames(1);
  EXPECT_EQ(sub()->getType(pilot), S::kNoIndex) << "a shortcut index above the highest selectable";
  hold(32, false);
  sub()->mMaxType = 7;
  hold(32, true);
  frames(1);
  EXPECT_EQ(sub()->getType(pilot), S::kReactiveComet);
  hold(32, false);
  frames(1);
}

TEST_F(TopSubWeapon, TheLaidBombsGoOnATapAndAllDetonateAfterThirtyFramesOfHolding) {
  armed(S::kSearch);
  holdB(1);
  ASSERT_EQ(live<cPshWorkT02Search>().size(), 1u) << "a tap lays one";
  EXPECT_EQ(sub()->mAmmo[S::kSearch].mCount, 7);
  EXPECT_EQ(game->pilotSubWeaponAmmo(S::kSearch), 7) << "the record follows";
  holdB(1);
  ASSERT_EQ(live<cPshWorkT02Search>().size(), 2u);
  // A hold of 25 frames falls between the two actions: too long to count as a tap, too short for
  // the 30 that detonate.
  holdB(25);
  EXPECT_EQ(live<cPshWorkT02Search>().size(), 2u) << "a release after 20 frames lays nothing";
  for (cPshWorkT02Search* b : live<cPshWorkT02Search>()) EXPECT_FALSE(b->isEnd()) << "and sets nothing off";
  hold(28, true);
  // One frame short of the limit. The count must have begun anew with this press, or the 25 frames
  // held before would already have set the bombs off.
  frames(29);
  for (cPshWorkT02Search* b : live<cPshWorkT02Search>()) EXPECT_FALSE(b->isEnd());
  frames(1);
  for (cPshWorkT02Search* b : live<cPshWorkT02Search>()) EXPECT_TRUE(b->isEnd()) << "30 frames set them all off";
  hold(28, false);
  frames(1);
  // Two bombs out of eight were paid for; neither the 25-frame hold nor the detonating one takes a
  // unit.
  EXPECT_EQ(sub()->mAmmo[S::kSearch].mCount, 6) << "the long release fires nothing";
  frames(60);
  EXPECT_TRUE(live<cPshWorkT02Search>().empty()) << "detonation, blast, gone";
}

TEST_F(TopSubWeapon, ALaidSearchBombLiesUntilItsLimitAndOneTorchAtATime) {
  armed(S::kSearch);
  holdB(1);
  cPshWorkT02Search* bomb = one<cPshWorkT02Search>();
  ASSERT_NE(bomb, nullptr);
  // The limit counts down one unit a frame at normal speed, and a few frames have passed since the
  // bomb was made, hence the margin of 4.
  EXPECT_GT(bomb->mTimeLimit, cPshWorkTopBase::kDefaultTimeLimit - 4.0f) << "10800 from its creation";
  frames(600);
  EXPECT_EQ(one<cPshWorkT02Search>(), bomb) << "no enemy, no hold: it lies";
  game->pilotSubWeapon() = S::kTorch;
  holdB(1);
  holdB(1);
  EXPECT_EQ(live<cPshWorkT02Torch>().size(), 1u) << "one torch at a time";
  // The second press is refused before it is paid for: one unit of four is gone, not two.
  EXPECT_EQ(sub()->mAmmo[S::kTorch].mCount, 3);
  EXPECT_EQ(getWorkGroup(cWorkGroup::kTorches)->size(), 1u) << "it joins the torch group";
}

TEST_F(TopSubWeapon, AnEnemyTouchingALaidBombSetsItOff) {
  armed(S::kSearch);
  holdB(1);
  cPshWorkT02Search* bomb = one<cPshWorkT02Search>();
  ASSERT_NE(bomb, nullptr);
  frames(5);
  EXPECT_FALSE(bomb->isEnd());
  weapontest::cCounterTarget* e = openEnemy(pos(bomb), 0.0f);
  EXPECT_GT(until([&] { return bomb->mTouched != 0; }, 5), -2) << "the enemy's touch";
  // A touch ends a laid bomb, although it does not end a plain shot of the base.
  EXPECT_TRUE(bomb->isEnd());
  EXPECT_GT(until([&] { return e->getHp() < 1000; }, 80), 0) << "its blast";
}

TEST_F(TopSubWeapon, ASecondFlashPressDetonatesForNoAmmunition) {
  armed(S::kFlashSphere);
  tap(28);
  cPshWorkT02F_Sphere* sphere = one<cPshWorkT02F_Sphere>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sub()->mAmmo[S::kFlashSphere].mCount, 5);
  // Held in place it never gets 144 pixels away: it slides on.
  sphere->mObjController.stopMoveTweens();
  sphere->mSpeed = 0.0f;
  frames(100);
  EXPECT_EQ(sphere->mSeq.get()->trackHash(), hashName("FlashSphere"));
  tap(28);
  EXPECT_EQ(sub()->mAmmo[S::kFlashSphere].mCount, 5) << "the second press costs nothing";
  EXPECT_EQ(live<cPshWorkT02F_Sphere>().size(), 1u);
  // The same work changes its track instead of being replaced, so the pointer taken after the
  // first press still holds.
  EXPECT_EQ(sphere->mSeq.get()->trackHash(), hashName("FlashSphere_Bomb"));
  // Searches by class, since the sphere may be removed during the wait and its pointer must not be
  // read after that.
  const int n = until([&] { return live<cPshWorkT02F_Sphere>().empty(); }, 300);
  EXPECT_NEAR(n, 180 + 20, 3) << "180 frames of field, then its closing track";
}

TEST_F(TopSubWeapon, TheTwoCometKindsEndEachOtherAndFourCircleNinetyDegreesApart) {
  armed(S::kReactiveComet);
  for (int i = 0; i < 5; ++i) tap(28);
  EXPECT_EQ(live<cPshWorkT02R_Comet>().size(), 4u) << "a fifth press is refused";
  // Four comets from eight units; the refused fifth press costs nothing.
  EXPECT_EQ(sub()->mAmmo[S::kReactiveComet].mCount, 4);
  frames(60);
  std::vector<float> angles;
  QelVec3 c;
  // The circle is measured from the pilot's centre, not from his position, which would shift the
  // radii and angles.
  pilot->getCenterPos(c);
  for (cPshWorkT02R_Comet* comet : live<cPshWorkT02R_Comet>()) {
    const QelVec3 d = pos(comet) - c;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 32.0f, 2.5f) << "grown out to 32";
    angles.push_back(std::atan2(d.y, d.x) * 180.0f / 3.1415927f);
  }
  for (size_t k = 1; k < angles.size(); ++k) {
    // Adding 720 keeps the difference positive before the remainder is taken. From 170 to -100 the
    // difference is -270, which becomes 450 and then 90.
    const float step = std::fmod(angles[k] - angles[k - 1] + 720.0f, 360.0f);
    EXPECT_NEAR(step, 90.0f, 4.0f) << k;
  }
  game->pilotSubWeapon() = S::kAbsoluteComet;
  // One frame lets the control take up the new selection before the press.
  frames(1);
  tap(28);
  frames(1);
  EXPECT_TRUE(live<cPshWorkT02R_Comet>().empty()) << "an absolute comet ends the reactive ones";
  EXPECT_EQ(live<cPshWorkT02A_Comet>().size(), 1u);
  EXPECT_TRUE(pilot->isGuardActive()) << "comets guard the pilot";
  game->pilotSubWeapon() = S::kReactiveComet;
  frames(1);
  tap(28);
  frames(1);
  EXPECT_TRUE(live<cPshWorkT02A_Comet>().empty()) << "and the reverse";
}

TEST_F(TopSubWeapon, TheCounterFieldSpendsAUnitEverySixtyFramesAndSwitchesOffEmpty) {
  // Only the last byte, the counter field's, differs from the usual load: a single unit, so the
  // field's life shows what one unit buys.
  armed(S::kCounterField, {10, 8, 4, 6, 3, 8, 4, 1});
  tap(28);
  ASSERT_EQ(sub()->mFieldActive, 1);
  EXPECT_EQ(pilot->mWeaponState, 2) << "the boosted state";
  EXPECT_EQ(sub()->mAmmo[S::kCounterField].mCount, 0) << "the first tick takes the unit";
  const int n = until([&] { return sub()->mFieldActive == 0; }, 100);
  // The unit is taken at the start of its 60 frames, so the field stays on with a count of 0 and
  // goes off when the next one falls due.
  EXPECT_NEAR(n, 60, 1);
  tap(28);
  EXPECT_EQ(sub()->mFieldActive, 0) << "no unit: refused";
  // On with units, off at any press, off at once when a demo holds a work.
  game->pilotSubWeaponAmmo(S::kCounterField) = 5;
  // The control's own count is set along with the record's byte, since the press is judged after
  // both have run down to 0.
  sub()->mAmmo[S::kCounterField].mCount = 5;
  tap(28);
  ASSERT_EQ(sub()->mFieldActive, 1);
  tap(28);
  EXPECT_EQ(sub()->mFieldActive, 0);
  tap(28);
  ASSERT_EQ(sub()->mFieldActive, 1);
  EvCmdSeq::cDemo* demo = EvCmdSeq::getDemo();
  ASSERT_NE(demo, nullptr);
  demo->mControlledWorkFlag = 1;
  frames(1);
  EXPECT_EQ(sub()->mFieldActive, 0);
  // Cleared again so that the demo object does not go on claiming a work after the test.
  demo->mControlledWorkFlag = 0;
}

TEST_F(TopSubWeapon, TheFieldHoldsEveryEnemyOpenToCounters) {
  armed(S::kCounterField);
  weapontest::cCounterTarget* e = openEnemy(pos(pilot) + QelVec3(80.0f, 0.0f, 0.0f), 0.0f);
  tap(28);
  frames(30);
  EXPECT_GT(e->mCounterTime, 0.0f);
  e->mStatusFlags |= 0x10;
  // The time left from the open window is wiped, so any value above zero after the next frames
  // could only come from the field.
  e->mCounterTime = 0.0f;
  frames(10);
  EXPECT_EQ(e->mCounterTime, 0.0f) << "status bit 4 keeps it out";
}

TEST_F(TopSubWeapon, AGrenadeThrownAlongTheWalkFliesFasterAndArcs) {
  EXPECT_FLOAT_EQ(cPshWorkT02Grenade::arcOffset(10.0f), 1.25f);
  EXPECT_FLOAT_EQ(cPshWorkT02Grenade::arcOffset(20.0f), -10.0f);
  struct Case {
    int key;
    bool carried;
  };
  // Key 23 adds the walking speed to the throw, so the grenade must exceed 3.6, while no key or
  // key 24 leaves it at the plain 2.6.
  for (const Case c : {Case{0, false}, Case{23, true}, Case{24, false}}) {
    SCOPED_TRACE(c.key);
    armed(S::kGrenade);
    hold(31, true);
    if (c.key != 0) hold(c.key, true);
    frames(20);
    tap(28);
    cPshWorkT02Grenade* g = one<cPshWorkT02Grenade>();
    ASSERT_NE(g, nullptr);
    // The throw's velocity is read from the position tween, after one frame has run.
    frames(1);
    const float vx = g->getTweenVelocity(QelObjController::kPosX);
    if (c.carried) EXPECT_GT(vx, 2.6f + 1.0f);
    else EXPECT_NEAR(vx, 2.6f, 0.01f);
    if (c.key != 0) hold(c.key, false);
    hold(31, false);
    EXPECT_GT(until([&] { return live<cPshWorkT02Grenade>().empty(); }, 80), 0) << "it ends and explodes";
    pilot->setKill(true);
    frames(1);
  }
}

TEST_F(TopSubWeapon, ATorchBesideAWallLightsItsOpenCellsInThreeRings) {
  // The pilot at column 6, row 7; the torch lies where he stands. Walls on
  // the cells 16 pixels right and (-16, 32).
  armed(S::kTorch, {10, 8, 4, 6, 3, 8, 4, 10}, 0, {{{7, 7}, '#'}, {{5, 5}, '#'}});
  holdB(1);
  cPshWorkT02Torch* torch = one<cPshWorkT02Torch>();
  ASSERT_NE(torch, nullptr);
  // Asks for the end directly, so the test need not wait out the torch's own life.
  torch->mEndRequest = 1;
  ASSERT_GT(until([&] { return torch->mFlames > 0; }, 40), 0);
  const int first = torch->mFlames;
  EXPECT_EQ(first, 1);
  frames(4);
  const int second = torch->mFlames;
  frames(4);
  const int third = torch->mFlames;
  // The torch lights its own cell first, then up to 8 and then up to 12 more, four frames apart.
  // One wall in each of the later rings leaves 1, 7 and 11, or 19 in all.
  EXPECT_EQ(second - first, 7) << "the wall's cell of the first ring lights nothing";
  EXPECT_EQ(third - second, 11) << "nor that of the second";
  EXPECT_EQ(int(torch->mFires.size()), third);
  EXPECT_TRUE(sub()->isTorchFireNear(torch->mFires.front()->mPos));
  // About 348 frames after the first flame, so even the oldest still burns. The next 30 carry the
  // last ring, lit 8 frames later, past its 360.
  frames(340);
  EXPECT_EQ(int(torch->mFires.size()), third) << "each burns 360 frames";
  frames(30);
  EXPECT_TRUE(live<cPshWorkT02Torch>().empty());
}

// With a sound engine whose cues are the thrown and fired sub-weapons'
// sounds, so the test hears what a press really plays.
class TopSubWeaponSound : public TopSubWeapon {
 protected:
  // Added in the constructor, so the name is in the list before SetUp runs.
  TopSubWeaponSound() { mExtraSingletons.push_back("QelSSoundEng"); }
  void SetUp() override {
    TopSubWeapon::SetUp();
    QelSSoundEng* eng = QelSSoundEng::getInstance();
    ASSERT_NE(eng, nullptr);
    mSounds = gametest::loadToneCues(
        *eng, {{S::kGrenadeSound, 60u}, {S::kFlashSound, 60u}, {S::kReactiveSound, 60u}, {S::kAbsoluteSound, 60u}});
    // Without this check, an unregistered cue would let the silent case pass for the wrong reason.
    ASSERT_TRUE(eng->isCueRegistered(S::kGrenadeSound));
  }
  void TearDown() override {
    // The sound data is let go only after the base has torn down, so it stays held while the works
    // and the engine may still use it.
    TopSubWeapon::TearDown();
    mSounds = nullptr;
  }
  QelTSharedPointer<QelResSoundData> mSounds;
};

TEST_F(TopSubWeaponSound, APressWithoutAmmunitionIsSilentAndOneWithItSoundsOnce) {
  struct Case {
    int type;
    uint32_t sound;
  };
  for (const Case c : {Case{S::kGrenade, S::kGrenadeSound}, Case{S::kFlashSphere, S::kFlashSound},
                       Case{S::kReactiveComet, S::kReactiveSound}, Case{S::kAbsoluteComet, S::kAbsoluteSound}}) {
    for (const uint8_t ammo : {uint8_t{0}, uint8_t{3}}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << ", ammunition " << int(ammo));
      std::vector<uint8_t> all(8, 0);
      // The other types stay at 0, so a sound or a spent unit can only come from the type under
      // test.
      all[static_cast<size_t>(c.type)] = ammo;
      armed(c.type, all);
      tap(28);
      frames(1);
      EXPECT_EQ(gametest::playingCues(c.sound), ammo == 0 ? 0 : 1);
      EXPECT_EQ(sub()->mAmmo[c.type].mCount, ammo == 0 ? 0 : ammo - 1);
      pilot->setKill(true);
      // Lets a cue from this round run out, or the next round could count it as its own.
      frames(70);
    }
  }
}

}  // namespace
