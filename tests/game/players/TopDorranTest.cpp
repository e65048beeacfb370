// The first top-view pilot as a player meets him: walking and facing with
// his body tracks, the main gun's first shell once per press up to three
// alive, the shortcut keys within the gun level, the whip's 18 frames, the
// level a hit takes (or the charged energy guard takes in its place) and
// the game-record bytes he reads and writes.
#include <algorithm>

#include "game/actor/cEmWork.h"
#include "game/actor/cPlShortcut.h"
#include "game/effects/cEffPilotReads.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cTaskCamera.h"
#include "game/player_shots/cPshWorkT01.h"
#include "game/setup/cPlayerTypes.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoShots.h"

namespace {

using TopH = cPlTHumanBase;
using C = cPshWorkT01Control;

// Shared helpers for these tests. The shot lists hold raw pointers read from the scene tree, so
// they describe only the frame they were taken in and are fetched again after frames are stepped.
class TopDorran : public TopPilotTest {
 protected:
  // Walks the children of layer task 5 and keeps only the gun's first shell class. Other shots in
  // the layer fail the cast, and killed shells still hanging there are skipped, so the size is the
  // number of live shells.
  std::vector<cPshWorkT01G_Vollan*> shells() {
    std::vector<cPshWorkT01G_Vollan*> out;
    for (const auto& n : mScene->context().layerTask(5)->getChildren())
      if (cPshWorkT01G_Vollan* s = cPshWorkT01G_Vollan::dtiCast(n.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  // Level and selected type in the game record, then the pilot facing right.
  cPlTDorran* armed(int level, int type) {
    // room() comes first, then the record bytes, then the pilot, so he is never stepped with
    // another level or type. Since each call rebuilds the plain room, tests that need walls set
    // these bytes themselves instead of calling armed().
    room();
    // The record holds bytes: the cast keeps 200 as 200, which lets a test hand the pilot a level
    // far above the highest type.
    game->pilotGunLevel() = static_cast<uint8_t>(level);
    game->pilotMainWeapon() = static_cast<uint8_t>(type);
    game->mGameRecord[cGameManager::kRecPilotHp] = 8;
    cPlTDorran* p = dorran(tile(6, 7), 0.5f);
    frames(2);
    return p;
  }
  std::vector<cPshWorkT01Ex_Charge*> exCharges() {
    std::vector<cPshWorkT01Ex_Charge*> out;
    for (const auto& n : mScene->context().layerTask(5)->getChildren())
      if (cPshWorkT01Ex_Charge* s = cPshWorkT01Ex_Charge::dtiCast(n.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  void clearShells() {
    for (cPshWorkT01G_Vollan* s : shells()) s->setKill(true);
    frames(1);
  }
  // Each shortcut slot is one byte after the table's base. The code is the gun type plus one, so 1
  // asks for type 0 and 6 asks for type 5, the whip.
  void setShortcut(int slot, uint8_t code) { game->mGameRecord[cPlShortcut::kTopViewTable + slot] = code; }
};

TEST_F(TopDorran, IsPlayerKindTwoWalksFacesAndIsReadByHisEffects) {
  EXPECT_EQ(findGamePlayerType("cPlTDorran"), &cPlTDorran::sDTI);
  cPlTDorran* p = armed(0, 0);
  EXPECT_EQ(p->mWorkDef, 2u);
  EXPECT_EQ(p->getViewType(), cActWork::kViewTop);
  EXPECT_EQ(tdorranOf(p), static_cast<cTDorranRead*>(p)) << "the effects find him";
  ASSERT_NE(p->tdorranControl(), nullptr);
  EXPECT_TRUE(p->isEnergyGuardReady());
  // Direction 4 is right and 3 is left, as the facing and the track names below show.
  EXPECT_EQ(p->getBodySeqHash(), cPlTDorran::bodyTrack("Wait", 4));
  const float x = pos(p).x;
  hold(22, true);
  frames(20);
  EXPECT_LT(pos(p).x, x - 10.0f);
  EXPECT_EQ(p->mFacingDir, 3);
  EXPECT_EQ(p->bodySeq()->trackHash(), hashName("Left_Move"));
  hold(22, false);
  frames(20);
  EXPECT_EQ(p->bodySeq()->trackHash(), hashName("Left_Wait"));
}

TEST_F(TopDorran, TheFirstShellFiresOncePerPressAndAtMostThreeLive) {
  cPlTDorran* p = armed(0, 0);
  hold(27, true);
  frames(1);
  ASSERT_EQ(shells().size(), 1u) << "on the press frame";
  EXPECT_EQ(p->mMuzzleTimer, 20.0f);
  frames(10);
  EXPECT_EQ(shells().size(), 1u) << "holding fires nothing more";
  EXPECT_EQ(p->bodySeq()->trackHash(), hashName("Right_Wait_Gun")) << "the aiming pose after a shot";
  const float x0 = pos(shells()[0]).x;
  frames(5);
  // The shell's place is compared over 5 frames at 4 pixels each, which gives the 20 pixels.
  EXPECT_NEAR(pos(shells()[0]).x - x0, 20.0f, 0.5f) << "4 pixels a frame to the right";
  // The key has to come up before the taps, or the first of them would not be a new press. The
  // first shell is still flying, so two taps bring the count to three.
  hold(27, false);
  frames(1);
  tap(27);
  tap(27);
  EXPECT_EQ(shells().size(), 3u);
  tap(27);
  EXPECT_EQ(shells().size(), 3u) << "a fourth press with three alive is lost";
  // 80 frames at 4 pixels are 320 pixels of flight, enough to take the last shell off the screen
  // as well.
  frames(80);
  EXPECT_TRUE(shells().empty()) << "gone off screen";
  frames(2);
  EXPECT_TRUE(shells().empty()) << "the press lost earlier is never fired later";
  tap(27);
  EXPECT_EQ(shells().size(), 1u);
}

TEST_F(TopDorran, AShellHitsAnEnemyAndEndsOnIt) {
  cPlTDorran* p = armed(0, 0);
  toptest::cTestEnemy* e = enemy(pos(p) + QelVec3(60.0f, 14.0f, 0.0f), 50);
  tap(27);
  // until steps frames up to its limit and gives their number; the tests take a result above 0 as
  // the condition having come true. 60 pixels at 4 a frame are 15 frames, inside the limit of 20.
  const int n = until([&] { return e->getHp() < 50; }, 20);
  EXPECT_GT(n, 0);
  EXPECT_EQ(e->getHp(), 35) << "15 of damage";
  // The shell stays in the scene while its hit track plays. The second look at the hit points
  // makes sure that it deals its 15 only once in that time.
  frames(12);
  EXPECT_TRUE(shells().empty()) << "its hit track played and it ended";
  EXPECT_EQ(e->getHp(), 35);
}

TEST_F(TopDorran, ShortcutKeysFireOnlyTypesWithinTheLevel) {
  struct Case {
    int level;
    uint8_t code;
    bool fires;
  };
  // Code 1 is type 0, within level 3. Code 6 is type 5, above level 3. Codes 20 and 255 would be
  // types 19 and 254, far beyond the gun's highest type, 7, and must fire nothing either.
  for (const Case c : {Case{3, 1, true}, Case{3, 6, false}, Case{0, 20, false}, Case{0, 255, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " code " << int(c.code));
    // The selected type is 3, while shells() counts only type 0's class. A shell found here was
    // therefore chosen by the shortcut code and not by the selected type.
    cPlTDorran* p = armed(c.level, 3);
    setShortcut(0, c.code);
    tap(32);
    EXPECT_EQ(shells().size(), c.fires ? 1u : 0u);
    EXPECT_FALSE(p->isActionNamed("coActionWhip")) << "type 5 above the level starts no whip";
    p->setKill(true);
    clearShells();
  }
  // With key A held as well the selected type fires.
  cPlTDorran* p = armed(3, 0);
  setShortcut(0, 6);
  // Both keys go down in the same frame. The shortcut's type 5 is above level 3, yet the press is
  // not lost: key 27 fires the selected type 0.
  hold(32, true);
  hold(27, true);
  frames(1);
  EXPECT_EQ(shells().size(), 1u);
  EXPECT_EQ(p->mMainGun->getType(p), 0);
}

TEST_F(TopDorran, TheWhipLastsEighteenFramesAndTheFacingReturns) {
  cPlTDorran* p = armed(5, 5);
  hold(27, true);
  // The swing starts over three frames: the action is requested on the press, the state is entered
  // on the next frame with the waiting track, and step 1 with the whip track follows on the third.
  frames(1);
  EXPECT_TRUE(p->isActionNamed("coActionWhip")) << "asked for on the press frame";
  frames(1);
  EXPECT_EQ(p->mActionState, cPlTDorran::kWhipState);
  EXPECT_EQ(p->getBodySeqHash(), cPlTDorran::bodyTrack("Wait", 4)) << "its first frame stands facing the swing";
  frames(1);
  EXPECT_EQ(p->mActionStep, 1);
  EXPECT_EQ(p->getBodySeqHash(), cPlTDorran::bodyTrack("Whip", 4));
  const int n = until([&] { return p->mActionState != cPlTDorran::kWhipState; }, 40);
  EXPECT_NEAR(n, 18, 1);
  hold(27, false);
  EXPECT_TRUE(p->isActionNamed("coActionNormal"));
  EXPECT_EQ(p->mFacingDir, 4);
  EXPECT_TRUE(shells().empty());
}

TEST_F(TopDorran, AHitLowersTheLevelUnlessTheChargedGuardTakesIt) {
  struct Case {
    int level, type;
    bool guardFlag;
    int levelAfter, typeAfter;
  };
  // Level 0 cannot fall further. From level 3 a hit gives level 2: type 5 is then out of reach and
  // is pulled down to 2, while type 1 still fits and stays. With the guard charged, level 4 and
  // type 4 are both kept.
  for (const Case c : {Case{0, 0, false, 0, 0}, Case{3, 5, false, 2, 2}, Case{3, 1, false, 2, 1},
                       Case{4, 4, true, 4, 4}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " type " << c.type);
    game->setGameFlag(cPlTDorran::kGuardFlag, c.guardFlag);
    cPlTDorran* p = armed(c.level, c.type);
    // Whatever its name suggests, this reads true while the guard can still take a hit: it equals
    // the flag here, and it is false further down once a hit has used the guard up.
    EXPECT_EQ(isTopPilotControllerDepleted(p), c.guardFlag);
    toptest::cTestEnemy* e = enemy(pos(p), 50, true);
    frames(2);
    // Hit points drop in every case, with the guard too. The guard saves only the gun level.
    ASSERT_LT(hp(), 8);
    EXPECT_EQ(game->pilotGunLevel(), c.levelAfter);
    EXPECT_EQ(game->pilotMainWeapon(), c.typeAfter);
    EXPECT_EQ(p->mMainGun->mMaxType, c.levelAfter);
    e->setKill(true);
    p->setKill(true);
    frames(1);
  }
  // The guard recharges for 240 frames: a second hit within them lowers it.
  game->setGameFlag(cPlTDorran::kGuardFlag, true);
  cPlTDorran* p = armed(4, 4);
  toptest::cTestEnemy* e = enemy(pos(p), 50, true);
  frames(2);
  EXPECT_EQ(game->pilotGunLevel(), 4);
  EXPECT_FALSE(isTopPilotControllerDepleted(p));
  e->setKill(true);
  // Ends the invincibility left by the first hit so that the second can land at once, a few frames
  // into the guard's 240.
  p->mInvincibleTime = 0.0f;
  frames(1);
  const int32_t before = hp();
  e = enemy(pos(p), 50, true);
  frames(2);
  ASSERT_LT(hp(), before);
  EXPECT_EQ(game->pilotGunLevel(), 3);
  EXPECT_EQ(game->pilotMainWeapon(), 3);
  e->setKill(true);
  frames(1);
}

TEST_F(TopDorran, GunBytesOutOfRangeReadAsTheHighestAndRecoveryRaisesTheLevel) {
  cPlTDorran* p = armed(200, 9);
  // Level 200 and type 9 both read as 7, the highest type, and the level byte itself is corrected
  // in the record.
  EXPECT_EQ(p->mMainGun->mMaxType, 7);
  EXPECT_EQ(p->mMainGun->mWeaponType, 7);
  EXPECT_EQ(game->pilotGunLevel(), 7) << "written back every frame";
  p->setKill(true);
  frames(1);
  p = armed(1, 0);
  struct Case {
    uint32_t kind;
    int level;
  };
  // The cases run on one pilot, and each starts from the level the last one left: kind 4 takes 1
  // to 2, kind 5 takes 2 to 6, and a second kind 5 stops at 7 instead of reaching 10.
  for (const Case c : {Case{4, 2}, Case{5, 6}, Case{5, 7}}) {
    p->applyRecovery(c.kind);
    EXPECT_EQ(game->pilotGunLevel(), c.level) << c.kind;
  }
  // Slot 4 starts at 1 and stops at 3, while slot 0 goes from 9 to 10, so the slots do not share
  // one maximum.
  game->pilotSubWeaponAmmo(4) = 1;
  game->pilotSubWeaponAmmo(0) = 9;
  p->applyRecovery(7);
  EXPECT_EQ(game->pilotSubWeaponAmmo(4), 3) << "capped at its maximum";
  EXPECT_EQ(game->pilotSubWeaponAmmo(0), 10);
}

TEST_F(TopDorran, DiesAfterTheLastHitPoint) {
  cPlTDorran* p = armed(0, 0);
  // The pilot was made with 8 hit points, so both the record byte and his own count are lowered;
  // one hit must then be the last.
  game->mGameRecord[cGameManager::kRecPilotHp] = 1;
  p->setHp(1, 8);
  enemy(pos(p), 50, true);
  EXPECT_GT(until([&] { return p->mActionState == TopH::kDead; }, 60), 0);
  EXPECT_EQ(p->getBodySeqHash(), hashName("Death"));
}

TEST_F(TopDorran, WideHeatPicksTheKindCapsAtFourHundredTwentyAndCoolsOnlyWhenReleased) {
  // The values stand on both sides of each limit: below 240 the kind is 2, from 240 it is 1, from
  // 360 it is 0. The hotter the gun, the lower the kind.
  EXPECT_EQ(C::wideKind(0.0f), 2);
  EXPECT_EQ(C::wideKind(239.0f), 2);
  EXPECT_EQ(C::wideKind(240.0f), 1);
  EXPECT_EQ(C::wideKind(359.0f), 1);
  EXPECT_EQ(C::wideKind(360.0f), 0);
  cPlTDorran* p = armed(7, 7);
  // Holds a reference to every shot found. A finished shot is therefore not freed, and a new one
  // cannot get its address and be taken for one already seen.
  std::vector<cPshWorkT01Wide::SPtr> seen;
  for (int i = 0; i < 20; ++i) {
    // Read before the press, because the kind follows the heat the gun had before this shot added
    // its own.
    const float heat = p->mMainGun->mWideHeat;
    hold(27, true);
    frames(1);
    cPshWorkT01Wide* newest = nullptr;
    for (const auto& n : mScene->context().layerTask(5)->getChildren())
      if (cPshWorkT01Wide* w = cPshWorkT01Wide::dtiCast(n.get()))
        if (std::find(seen.begin(), seen.end(), cPshWorkT01Wide::SPtr(w)) == seen.end()) newest = w;
    ASSERT_NE(newest, nullptr) << "a shot on every press, no live limit";
    seen.emplace_back(newest);
    EXPECT_EQ(newest->kind(), C::wideKind(heat)) << "heat " << heat;
    EXPECT_LE(p->mMainGun->mWideHeat, 420.0f);
    hold(27, false);
    frames(1);
  }
  EXPECT_EQ(seen.front()->kind(), 2);
  EXPECT_EQ(seen.back()->kind(), 0) << "hot after twenty shots";
  hold(27, true);
  frames(1);
  const float held = p->mMainGun->mWideHeat;
  EXPECT_FLOAT_EQ(held, 420.0f) << "capped";
  frames(30);
  EXPECT_FLOAT_EQ(p->mMainGun->mWideHeat, held) << "no cooling while held";
  hold(27, false);
  frames(30);
  // 420 less one for each of the 30 released frames is 390.
  EXPECT_FLOAT_EQ(p->mMainGun->mWideHeat, held - 30.0f) << "one a frame once released";
}

TEST_F(TopDorran, AStrongWidePassesWallsAndEnemiesDealingThirty) {
  room({{{9, 7}, '#'}});
  game->pilotGunLevel() = 7;
  game->pilotMainWeapon() = 7;
  game->mGameRecord[cGameManager::kRecPilotHp] = 8;
  // Made directly, since armed() would build the room again without the wall. The wall stands
  // three tiles, 48 pixels, to the pilot's right, and the enemies at 70 and 100 pixels are behind
  // it.
  cPlTDorran* p = dorran(tile(6, 7), 0.5f);
  frames(2);
  toptest::cTestEnemy* a = enemy(pos(p) + QelVec3(70.0f, 14.0f, 0.0f), 50);
  toptest::cTestEnemy* b = enemy(pos(p) + QelVec3(100.0f, 14.0f, 0.0f), 50);
  tap(27);
  frames(30);
  // 50 less 30 is 20 on both enemies, so the shot deals its damage once to each although it flies
  // on through their bodies.
  EXPECT_EQ(a->getHp(), 20);
  EXPECT_EQ(b->getHp(), 20) << "through the wall and the first enemy";
}

// An enemy work, which the stabs stick to, with hit points and a body.
class cStabTarget : public cEmWork {
 public:
  // The starting hit points are kept in mStartHp as well, because applyHitParam sets them again
  // from there.
  explicit cStabTarget(int16_t hp) : cEmWork(0, 0, 0, 0, 0), mStartHp(hp) {
    setType(kWorkKindEnemy);
    setHitGroup(1);
    useCharaHitControl(hp);
    mHitFlags |= kHitEnable;
    mHitRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    startCoroutine(&cStabTarget::coRegist, nullptr, kPostProcPriority);
  }
  int32_t getViewType() override { return kViewTop; }
  // Its own hit points, not a record's.
  void applyHitParam() override { useCharaHitControl(mStartHp); }
  // Registers the defence rectangle on every step while hit points remain. At zero the loop goes
  // on but registers nothing, so shots no longer meet the target.
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      if (!isHpEmpty()) mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // Looks among the target's own children, where a stab hangs, and not in the shots' layer. A stab
  // that has been asked to end no longer counts, even if it is not killed yet.
  std::vector<cPshWorkT01Stinger*> stabs() {
    std::vector<cPshWorkT01Stinger*> out;
    for (const auto& n : getChildren())
      if (cPshWorkT01Stinger* s = cPshWorkT01Stinger::dtiCast(n.get()))
        if (!s->isKill() && s->mEndRequest == 0) out.push_back(s);
    return out;
  }
  cHitRectList mHitRects;
  int16_t mStartHp;
};

TEST_F(TopDorran, AStingerPassesWallsDealsTwentyAndLeavesAHarmlessStabOnItsTarget) {
  room({{{8, 7}, '#'}});
  game->pilotGunLevel() = 1;
  game->pilotMainWeapon() = 1;
  game->mGameRecord[cGameManager::kRecPilotHp] = 8;
  cPlTDorran* p = dorran(tile(6, 7), 0.5f);
  frames(2);
  cStabTarget* e = place(new cStabTarget(100), 6);
  // A centre apart from the target's position lets the check below tell a stab on the centre from
  // one at the position.
  e->mCenterOffset = QelVec3(0.0f, 12.0f, 0.0f);
  e->setPosition(pos(p).x + 70.0f, pos(p).y + 14.0f, 0.0f);
  tap(27);
  EXPECT_GT(until([&] { return e->getHp() < 100; }, 30), 0) << "through the wall";
  EXPECT_EQ(e->getHp(), 80);
  frames(1);
  ASSERT_EQ(e->stabs().size(), 1u);
  EXPECT_TRUE(e->stabs()[0]->isStab());
  // It sits on the target's centre, the target's place taken once.
  const auto onCentre = [&] {
    // Elements 12 and 13 of a world matrix are its x and y translation. The stab is the target's
    // child, so a stab that also stored the target's place would count it twice and land far off.
    const float* s = e->stabs()[0]->getWorldMatrix().values();
    const float* t = e->getWorldMatrix().values();
    const QelVec3 c = e->getCenterOffset();
    EXPECT_NEAR(s[12], t[12] + c.x, 0.01f);
    EXPECT_NEAR(s[13], t[13] + c.y, 0.01f);
  };
  onCentre();
  frames(100);
  EXPECT_EQ(e->getHp(), 80) << "no striker: the stab never damages";
  // The target moves and so does the camera the scene hangs from.
  cTaskCamera* camera = mScene->getCamera();
  ASSERT_NE(camera, nullptr);
  // Without a follow target the camera stays where the next line puts it, so the check covers a
  // scene that has really shifted.
  camera->mFollow[0] = nullptr;
  camera->setPosition(camera->mPosition + QelVec3(-40.0f, 30.0f, 0.0f), false);
  e->setPosition(pos(e).x, pos(e).y + 30.0f, 0.0f);
  frames(1);
  ASSERT_EQ(e->stabs().size(), 1u) << "it moves with its target";
  onCentre();
  // With the frames stepped above, this makes 302 since the hit, just past the stab's 300.
  frames(200);
  EXPECT_TRUE(e->stabs().empty()) << "300 frames";
}

TEST_F(TopDorran, TheFourthStingerHitEndsTheFirstStabAndAStabEndsWithItsTarget) {
  cPlTDorran* p = armed(1, 1);
  // Four hits of 20 take 80, so a target with 200 lives through them and the stabs end by their
  // own limit, not by its death.
  cStabTarget* e = place(new cStabTarget(200), 6);
  e->setPosition(pos(p).x + 50.0f, pos(p).y + 14.0f, 0.0f);
  // Weak links: a stab is its target's child and goes with it.
  std::vector<QelTWeakPointer<cPshWorkT01Stinger>> made;
  // A stab counts as ended when it is freed, when it is killed, or as soon as its end has been
  // requested.
  const auto ended = [](const QelTWeakPointer<cPshWorkT01Stinger>& s) {
    return s.get() == nullptr || s.get()->isKill() || s.get()->mEndRequest != 0;
  };
  for (int i = 0; i < 4; ++i) {
    const int16_t before = e->getHp();
    tap(27);
    ASSERT_GT(until([&] { return e->getHp() < before; }, 30), 0) << i;
    frames(12);  // the needle's hit track ends it
    // Each round adds only the stabs not yet listed, which keeps made in order of creation, with
    // the oldest at index 0. A freed entry reads as null and matches no live stab.
    for (cPshWorkT01Stinger* s : e->stabs())
      if (std::none_of(made.begin(), made.end(), [&](const auto& m) { return m.get() == s; })) made.emplace_back(s);
  }
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(e->stabs().size(), 3u);
  EXPECT_TRUE(ended(made[0])) << "the oldest ended";
  EXPECT_FALSE(ended(made[3]));
  e->setKill(true);
  frames(2);
  for (const auto& s : made) EXPECT_TRUE(ended(s));
}

TEST_F(TopDorran, ExChargeFiresOnThePressAndAChargedShotOnAReleaseAfterThirtyFrames) {
  struct Case {
    int heldFrames;
    int kind;  // -1: nothing on the release
  };
  // The press frame counts too: 28 more frames give a charge of 29 and no shot, 29 give 30 and
  // kind 1, and 89 give 90 and kind 2.
  for (const Case c : {Case{28, -1}, Case{29, 1}, Case{89, 2}}) {
    SCOPED_TRACE(c.heldFrames);
    cPlTDorran* p = armed(6, 6);
    hold(27, true);
    frames(1);  // the press: the small shot, the charge from 0
    std::vector<cPshWorkT01Ex_Charge*> shots = exCharges();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->kind(), 0);
    // Removed so that the look after the release finds only what the release fired.
    shots[0]->setKill(true);
    frames(c.heldFrames);
    EXPECT_FLOAT_EQ(p->mMainGun->mCharge, float(c.heldFrames + 1)) << "counted on every held frame";
    hold(27, false);
    frames(1);
    shots = exCharges();
    if (c.kind < 0) {
      EXPECT_TRUE(shots.empty()) << "below 30 the release fires nothing";
    } else {
      ASSERT_EQ(shots.size(), 1u);
      EXPECT_EQ(shots[0]->kind(), c.kind);
      EXPECT_FLOAT_EQ(shots[0]->mSpeed, 6.0f);
      EXPECT_EQ(shots[0]->mSeqIndex, 0) << "no sub-weapon selected, no element";
    }
    // The charge returns to 0 on every release, including one too early to fire.
    EXPECT_EQ(p->mMainGun->mCharge, 0.0f);
    for (cPshWorkT01Ex_Charge* s : exCharges()) s->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(TopDorran, AChargedShotFliesOnThroughWhatItKillsAndEndsOnASurvivor) {
  cPlTDorran* p = armed(6, 6);
  toptest::cTestEnemy* weak = enemy(pos(p) + QelVec3(60.0f, 14.0f, 0.0f), 10);
  toptest::cTestEnemy* strong = enemy(pos(p) + QelVec3(110.0f, 14.0f, 0.0f), 50);
  hold(27, true);
  frames(1);
  for (cPshWorkT01Ex_Charge* s : exCharges()) s->setKill(true);  // the press's small shot
  // With the press frame this makes a charge of 40, past 30 and short of 90, so the release fires
  // kind 1.
  frames(39);
  hold(27, false);
  frames(1);
  std::vector<cPshWorkT01Ex_Charge*> shots = exCharges();
  ASSERT_EQ(shots.size(), 1u);
  // A weak link does not keep the shot alive, so the test can see it freed as well as killed.
  QelTWeakPointer<cPshWorkT01Ex_Charge> shot(shots[0]);
  ASSERT_GT(until([&] { return weak->getHp() <= 0; }, 30), 0);
  frames(2);
  EXPECT_TRUE(shot.get() != nullptr && !shot.get()->isKill()) << "flies on";
  ASSERT_GT(until([&] { return strong->getHp() < 50; }, 30), 0);
  // 50 less 15 is 35. The same 15 is more than the weak enemy's 10, which is why the shot went on
  // past that one.
  EXPECT_EQ(strong->getHp(), 35);
  frames(2);
  ASSERT_NE(shot.get(), nullptr);
  EXPECT_EQ(shot.get()->mSeq.get()->trackHash(), hashName("Lv7_02_Hit"));
  EXPECT_GT(until([&] { return shot.get() == nullptr || shot.get()->isKill(); }, 20), 0);
}

// Adds the enemy shells' package and a search that also finds shots hanging from the pilot.
class TopDorranWhip : public TopDorran {
 protected:
  void SetUp() override {
    TopDorran::SetUp();
    addPackage(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage());
  }
  // Looks through layer 5 and through the pilot's children, as the whip hangs from him and not
  // from the layer. With no pilot only the layer is searched, so the call also works after his
  // death.
  template <class T>
  std::vector<T*> live() {
    std::vector<T*> out;
    std::vector<QelTaskNode*> nodes;
    for (const auto& n : mScene->context().layerTask(5)->getChildren()) nodes.push_back(n.get());
    if (cWork* p = game->getPlayer())
      for (const auto& n : p->getChildren()) nodes.push_back(n.get());
    for (QelTaskNode* n : nodes)
      if (T* s = T::dtiCast(n))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  // An enemy shell flying left at 2 pixels a frame.
  cEshWork00* shell(const QelVec3& at) {
    cEshWork00::cCreateInfo info;
    cEshWork00::setDefaultParam(info);
    info.mPos = at;
    info.mSpeed = 2.0f;
    info.mAngle = 180.0f;
    info.mHitSetting = &cEshWork00::kTopHitSetting;
    cEshWork00* s = cEshWork00::create(info);
    // The fixture keeps a reference to each shell, so the pointer handed back can still be read
    // after the shell has ended.
    mShells.emplace_back(s);
    return s;
  }
  std::vector<cEshWork00::SPtr> mShells;
};

TEST_F(TopDorranWhip, TheWhipHangsFromThePilotForEighteenFramesWithItsDirectionsTrack) {
  // Each direction's start track; up-left plays the up-right one mirrored.
  for (const int dir : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
    bool mirrored = false;
    const uint32_t t = cPshWorkT01Whip::startTrack(dir, mirrored);
    const char* names[9] = {"Lv6_RightDown", "Lv6_Down", "Lv6_RightDown", "Lv6_Right", "Lv6_Right",
                            "Lv6_RightUp",   "Lv6_Up",   "Lv6_RightUp",   "Lv6_Down"};
    EXPECT_EQ(t, hashName(names[dir])) << dir;
    EXPECT_EQ(mirrored, dir == 0 || dir == 3 || dir == 5) << dir;
  }
  cPlTDorran* p = armed(5, 5);
  hold(22, true);
  hold(24, true);
  frames(2);
  hold(22, false);
  hold(24, false);
  ASSERT_EQ(p->mFacingDir, 5) << "up-left";
  hold(27, true);
  frames(3);
  std::vector<cPshWorkT01Whip*> whips = live<cPshWorkT01Whip>();
  ASSERT_EQ(whips.size(), 1u);
  // The reference keeps the whip readable after it leaves the scene; the wait below asks it for
  // isKill.
  cPshWorkT01Whip::SPtr whip(whips[0]);
  EXPECT_EQ(whip->getParent(), p) << "hangs from the pilot";
  EXPECT_EQ(whip->mSeq.get()->trackHash(), hashName("Lv6_RightUp"));
  EXPECT_EQ(whip->mObjController.mScale.x, -1.0f) << "mirrored";
  const int n = until([&] { return whip->isKill(); }, 40);
  EXPECT_NEAR(n, 19, 1) << "18 frames of life after the frame that places it";
  hold(27, false);
  frames(1);
  EXPECT_TRUE(live<cPshWorkT01Whip>().empty());
}

TEST_F(TopDorranWhip, TheWhipDealsThirtyFiveOnceASwingAndSendsAGuardedShellBack) {
  cPlTDorran* p = armed(5, 5);
  // A hit would lower the level from 5 to 4 and pull the selected type down with it, and there
  // would be no whip left to test.
  p->mInvincibleTime = 1000.0f;
  toptest::cTestEnemy* e = enemy(pos(p) + QelVec3(24.0f, 8.0f, 0.0f), 100);
  tap(27);
  EXPECT_GT(until([&] { return e->getHp() < 100; }, 10), 0);
  EXPECT_EQ(e->getHp(), 65);
  frames(20);
  EXPECT_EQ(e->getHp(), 65) << "once a swing";
  e->setKill(true);
  frames(1);

  // A shell flying left into the lash: it ends, and a reflection flies
  // right at 8 from where it was.
  cEshWork00::SPtr s(shell(pos(p) + QelVec3(60.0f, 10.0f, 0.0f)));
  // 8 frames at 2 pixels bring the shell from 60 to 44 pixels away before the swing starts.
  frames(8);
  hold(27, true);
  cPshWorkT01Whip_Reflection* r = nullptr;
  ASSERT_GT(until([&] {
              const auto rs = live<cPshWorkT01Whip_Reflection>();
              r = rs.empty() ? nullptr : rs[0];
              return r != nullptr;
            }, 18), 0);
  hold(27, false);
  EXPECT_NEAR(r->mAngle, 0.0f, 1e-3f) << "back against the shell's way";
  EXPECT_FLOAT_EQ(r->mSpeed, 8.0f);
  EXPECT_EQ(r->mSeq.get()->trackHash(), hashName("Lv1_Right"));
  frames(1);  // its first frame places it
  const float x0 = pos(r).x;
  frames(5);
  // 5 frames at 8 pixels are 40.
  EXPECT_NEAR(pos(r).x - x0, 40.0f, 0.5f);
  EXPECT_GT(pos(r).x, pos(p).x + 30.0f);
  EXPECT_EQ(live<cPshWorkT01Whip_Reflection>().size(), 1u) << "one for the one shell";
}

// The full charge's forms, made as the release makes them with a chosen
// sub-weapon.
class TopDorranFullCharge : public TopDorranWhip {
 protected:
  void SetUp() override {
    TopDorranWhip::SetUp();
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
  }
  // prepareShot fills the block from the pilot, then the type, the full charge's kind 2 and the
  // muzzle offset are put in. The speed of 6 must be set before applyFullChargeElement, which
  // replaces it with 8.5 for thunder; set afterwards it would undo that. The start is kept in
  // mStart for measuring the flight.
  cPshWorkT01Ex_Charge* fullCharge(cPlTDorran* p, int32_t subWeapon) {
    cPshWorkTopBase::cBootParam block;
    cPshWorkTopBase::initBootParam(block);
    EXPECT_TRUE(p->mMainGun->prepareShot(p, block));
    block.mCreateParam[0] = C::kExCharge;
    block.mCreateParam[1] = 2;
    block.mPos = block.mPos + p->mMainGun->getDirOffset(block.mDir);
    block.mSpeed = 6.0f;
    C::applyFullChargeElement(subWeapon, block);
    mStart = block.mPos;
    cPshWorkT01Ex_Charge* shot = new cPshWorkT01Ex_Charge(block);
    C::attach(shot);
    return shot;
  }
  cPshWorkT01Ex_Charge_FlameExplosion* explosion() {
    const auto e = live<cPshWorkT01Ex_Charge_FlameExplosion>();
    return e.empty() ? nullptr : e[0];
  }
  QelVec3 mStart;
};

TEST_F(TopDorranFullCharge, TheSelectedSubWeaponGivesTheElement) {
  struct Case {
    int32_t subWeapon;
    int32_t element;
    bool thunder;
  };
  // Only three sub-weapons give an element. No sub-weapon, 0 and 7 leave the shot plain at speed
  // 6, and thunder alone changes the speed and the passing flags.
  for (const Case c : {Case{C::kNoSubWeapon, 0, false}, Case{0, 0, false}, Case{C::kTorchBomb, 1, false},
                       Case{C::kFlashStriker, 2, true}, Case{C::kAbsoluteComet, 3, false}, Case{7, 0, false}}) {
    SCOPED_TRACE(c.subWeapon);
    cPshWorkTopBase::cBootParam b;
    cPshWorkTopBase::initBootParam(b);
    b.mSpeed = 6.0f;
    C::applyFullChargeElement(c.subWeapon, b);
    EXPECT_EQ(b.mSeqIndex, c.element);
    EXPECT_EQ(b.mPierce, c.thunder ? 1 : 0);
    EXPECT_EQ(b.mPassGuard, c.thunder ? 1 : 0);
    EXPECT_EQ(b.mIgnoreTerrain, c.thunder ? 1 : 0);
    EXPECT_FLOAT_EQ(b.mSpeed, c.thunder ? 8.5f : 6.0f);
  }
}

TEST_F(TopDorranFullCharge, AFlameShotExplodesAtAWallOrAfterOneHundredSixtyPixels) {
  // The wall's face (column 10) is 40 pixels from where the shot starts.
  struct Case {
    bool wall;
    float from, to;  // where the explosion stands, along the flight
  };
  // At a wall the explosion may not stand beyond the face at 40. In the open the shot moves 6 a
  // frame: 26 frames make 156 and the 27th makes 162, the first place past 160.
  for (const Case c : {Case{true, 28.0f, 40.0f}, Case{false, 156.0f, 166.0f}}) {
    SCOPED_TRACE(c.wall);
    if (c.wall) room({{{10, 5}, '#'}, {{10, 6}, '#'}, {{10, 7}, '#'}, {{10, 8}, '#'}, {{10, 9}, '#'}});
    else room();
    game->pilotGunLevel() = 7;
    game->mGameRecord[cGameManager::kRecPilotHp] = 8;
    // The shift of 6 pixels to the left sets the shot's start exactly 40 pixels from the wall's
    // face, which the check below confirms.
    cPlTDorran* p = dorran(tile(6, 7) - QelVec3(6.0f, 0.0f, 0.0f), 0.5f);
    frames(2);
    QelTWeakPointer<cPshWorkT01Ex_Charge> shot(fullCharge(p, C::kTorchBomb));
    ASSERT_GT(until([&] { return explosion() != nullptr; }, 60), 0);
    cPshWorkT01Ex_Charge_FlameExplosion* e = explosion();
    const float along = pos(e).x - mStart.x;
    if (c.wall) EXPECT_FLOAT_EQ(tile(10, 7).x - 8.0f - mStart.x, 40.0f);
    EXPECT_GE(along, c.from);
    EXPECT_LE(along, c.to);
    EXPECT_NEAR(pos(e).y, mStart.y, 0.5f);
    frames(1);
    EXPECT_TRUE(shot.get() == nullptr || shot.get()->isKill()) << "the shot is gone";
    e->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(TopDorranFullCharge, TheExplosionIsThreeRingsOfFiveFlameBlastsThenSixtyFrames) {
  cPlTDorran* p = armed(7, 6);
  p->mInvincibleTime = 1000.0f;
  toptest::cTestEnemy* near = enemy(mStart, 200);
  fullCharge(p, C::kTorchBomb);
  // mStart is known only once fullCharge has run, so the enemy is made first and moved here, about
  // 10 pixels beyond where the shot bursts.
  near->setPosition(mStart.x + 172.0f, mStart.y - 8.0f, 0.0f);
  cPshWorkT01Ex_Charge_FlameExplosion* e = nullptr;
  ASSERT_GT(until([&] { return (e = explosion()) != nullptr; }, 60), 0);
  cPshWorkT01Ex_Charge_FlameExplosion::SPtr keep(e);
  EXPECT_EQ(e->mSeq.get()->mParams.mVisible, 0) << "its own sprite is hidden";
  frames(1);  // the frame that places it
  std::vector<int32_t> blasts;
  for (int i = 0; i < 6; ++i) {
    frames(1);
    blasts.push_back(e->mBlasts);
  }
  // A ring of five comes on every second frame: at the first, third and fifth frames counted here.
  EXPECT_EQ(blasts, (std::vector<int32_t>{5, 5, 10, 10, 15, 15}));
  EXPECT_LT(near->getHp(), 200);
  // How many blasts reach the enemy is not fixed, so only the remainder is checked: a loss of 35
  // or 70 passes, a loss of 40 does not.
  EXPECT_EQ((200 - near->getHp()) % 35, 0) << "flame blasts of 35";
  const int n = until([&] { return e->isKill(); }, 120);
  EXPECT_NEAR(n, 60, 2);
}

TEST_F(TopDorranFullCharge, AFlameShotWhosePilotIsGoneStillExplodes) {
  cPlTDorran* p = armed(7, 6);
  fullCharge(p, C::kTorchBomb);
  frames(2);
  p->setKill(true);
  ASSERT_GT(until([&] { return explosion() != nullptr; }, 60), 0);
  // One frame places the explosion and the third ring comes five frames later, so six frames are
  // enough for all 15 blasts.
  frames(6);
  EXPECT_EQ(explosion()->mBlasts, 15);
}

TEST_F(TopDorranFullCharge, AThunderShotPassesWallsAndEveryTarget) {
  room({{{9, 5}, '#'}, {{9, 6}, '#'}, {{9, 7}, '#'}, {{9, 8}, '#'}, {{9, 9}, '#'}});
  game->pilotGunLevel() = 7;
  game->mGameRecord[cGameManager::kRecPilotHp] = 8;
  cPlTDorran* p = dorran(tile(6, 7), 0.5f);
  frames(2);
  toptest::cTestEnemy* a = enemy(pos(p) + QelVec3(70.0f, 14.0f, 0.0f), 50);
  toptest::cTestEnemy* b = enemy(pos(p) + QelVec3(100.0f, 14.0f, 0.0f), 50);
  QelTWeakPointer<cPshWorkT01Ex_Charge> shot(fullCharge(p, C::kFlashStriker));
  // 20 frames at 8.5 pixels are 170, well past the enemies at 70 and 100, and each has lost 35
  // just once: 50 less 35 is 15.
  frames(20);
  EXPECT_EQ(a->getHp(), 15);
  EXPECT_EQ(b->getHp(), 15) << "through the wall and the first enemy";
  EXPECT_TRUE(shot.get() != nullptr && !shot.get()->isKill());
}

}  // namespace
