// The guest information as the game manager, the cockpits and the guest's
// weapons use it: costs, charges, the new-game reset, the save round trip
// with its checks, the special-action test and the music hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/guest/cPlSkarlePlayerHooks.h"
#include "game/players/cPlSideBase.h"
#include "tests/game/support/TestPlayer.h"

namespace {

using Info = cPlSkarleInformation;

// Works on the information object without a guest in play; tests that need a player link one
// themselves. `info` points to an object the game manager can drop, so it must be fetched again
// after a call that replaces it.
class SkarleInformation : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    game->setGuestInfo(7);
    info = Info::getInstance();
    ASSERT_NE(info, nullptr);
  }
  cGameManager* game = nullptr;
  Info* info = nullptr;
};

TEST_F(SkarleInformation, WeaponCostsByViewGaugeAndHalvingFlag) {
  EXPECT_EQ(info->getWeaponCost(3), 20.0f) << "without a linked player, and not halved";
  // The halving flag has no effect until a player is linked: the cost falls back to 20 and stays
  // there.
  game->setGameFlag(362, true);
  EXPECT_EQ(info->getWeaponCost(3), 20.0f) << "without a linked player the flag does not halve";
  game->setGameFlag(362, false);

  struct Case {
    int32_t view, gauge;
    float cost;
  };
  // The same gauge can cost differently by view: 6 is 20 in the side view but 15 in the top view.
  // Gauges without a price of their own, including -1 and 42, cost 20.
  const Case cases[] = {
      {cActWork::kViewSide, 1, 0.08f}, {cActWork::kViewSide, 3, 30.0f}, {cActWork::kViewSide, 4, 25.0f},
      {cActWork::kViewSide, 0, 20.0f}, {cActWork::kViewSide, 6, 20.0f}, {cActWork::kViewSide, 42, 20.0f},
      {cActWork::kViewTop, 1, 0.08f},  {cActWork::kViewTop, 6, 15.0f},  {cActWork::kViewTop, 7, 25.0f},
      {cActWork::kViewTop, 3, 20.0f},  {cActWork::kViewTop, 8, 20.0f},  {cActWork::kViewTop, -1, 20.0f},
  };
  for (const Case& c : cases) {
    cTestPlayer::SPtr guest(new cTestPlayer(cTestPlayer::kPilot, c.view == cActWork::kViewTop ? 8 : 7, c.view));
    info->setPlayer(guest.get());
    // Both flag states are tried for each gauge, so the default cost is halved as well: 20 gives
    // 10 and 0.08 gives 0.04.
    for (bool halved : {false, true}) {
      game->setGameFlag(362, halved);
      EXPECT_FLOAT_EQ(info->getWeaponCost(c.gauge), halved ? c.cost / 2 : c.cost)
          << "view " << c.view << " gauge " << c.gauge << (halved ? " halved" : "");
    }
    info->setPlayer(nullptr);
  }
}

TEST_F(SkarleInformation, DashChargeMaximumCountsItsThreeFlagsAndBoundsTheCharges) {
  // The base is 3, and flags 355, 357 and 432 add one each: 3 + 3 = 6. They are not consecutive,
  // which is why 356 is tried as well.
  EXPECT_EQ(getSkarleDashChargeMax(), 3);
  game->setGameFlag(357, true);
  EXPECT_EQ(getSkarleDashChargeMax(), 4);
  game->setGameFlag(355, true);
  game->setGameFlag(432, true);
  EXPECT_EQ(getSkarleDashChargeMax(), 6);
  game->setGameFlag(356, true);
  EXPECT_EQ(getSkarleDashChargeMax(), 6) << "a neighbouring flag adds nothing";

  info->setDashCharges(0);
  // `addDashCharges` returns the new count, not the amount added: 0 - 1 stays 0, 0 + 4 gives 4,
  // and 4 + 9 = 13 is cut to the maximum of 6.
  EXPECT_EQ(info->addDashCharges(-1), 0);
  EXPECT_EQ(info->mDashCharges, 0);
  EXPECT_EQ(info->addDashCharges(4), 4);
  EXPECT_EQ(info->addDashCharges(9), 6) << "clamped to the maximum";
  info->setDashCharges(-3);
  EXPECT_EQ(info->mDashCharges, 0);
  info->setDashCharges(7);
  EXPECT_EQ(info->mDashCharges, 6);
}

TEST_F(SkarleInformation, AllWeaponGaugesMoveTogetherWithinTheirRange) {
  // Each gauge starts at a different level, so adding 25 leaves most in range while the last
  // passes the top: gauge 3 goes from 30 to 55, gauge 8 from 80 to 105 and is cut to 100.
  for (int32_t g = 0; g < Info::kWeaponGauges; ++g) info->mWeaponGauge[g] = 10.0f * g;
  info->addAllWeaponGauges(25.0f);
  for (int32_t g = 0; g < Info::kWeaponGauges; ++g)
    EXPECT_FLOAT_EQ(info->mWeaponGauge[g], std::min(100.0f, 10.0f * g + 25.0f)) << "gauge " << g;
  info->addAllWeaponGauges(-200.0f);
  for (int32_t g = 0; g < Info::kWeaponGauges; ++g) EXPECT_EQ(info->mWeaponGauge[g], 0.0f) << "gauge " << g;
  // The addresses are compared, so the fallback is gauge 0 itself and not a copy: writing through
  // a bad index changes gauge 0.
  EXPECT_EQ(&info->gauge(9), &info->mWeaponGauge[0]) << "an index of 9 or more reads gauge 0";
  // The top view's weapons use the gauges after the side view's: weapon n has gauge n + 4, so 2
  // gives 6 and 4 gives 8. In the side view weapon and gauge numbers agree. A weapon past its
  // view's last one gives 0.
  EXPECT_EQ(Info::topGaugeOf(2), 6);
  EXPECT_EQ(Info::topGaugeOf(4), 8);
  EXPECT_EQ(Info::topGaugeOf(5), 0);
  EXPECT_EQ(Info::sideGaugeOf(5), 5);
  EXPECT_EQ(Info::sideGaugeOf(6), 0);
}

TEST_F(SkarleInformation, ANewGuestInformationStartsFullWithTheSpOfItsGaugeItems) {
  // Dropping the information first makes the later call build a new one. The old `info` pointer
  // must not be used until it is fetched again.
  game->setGuestInfo(2);
  ASSERT_EQ(Info::getInstance(), nullptr) << "another pilot set drops it";
  // The flags and the cleared record come before `setGuestInfo(7)` because the starting value is
  // worked out when the object is created.
  game->setGameFlag(335, true);
  game->setGameFlag(337, true);
  game->mGameRecord[cGameManager::kRecGauge] = 0;
  game->setGuestInfo(7);
  info = Info::getInstance();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(game->mGameRecord[Info::kRecSp], 140) << "100 and 20 for each of two gauge items";
  EXPECT_EQ(info->mDashCharges, 3);
  EXPECT_EQ(info->mDashTimer, 0.0f);
  EXPECT_EQ(info->mTopGauge, 100.0f);
  for (float g : info->mWeaponGauge) EXPECT_EQ(g, 100.0f);

  // A count of 1 marks the object: had the change of view rebuilt it, the charges would be back at
  // 3.
  info->mDashCharges = 1;
  game->setGuestInfo(8);
  EXPECT_EQ(Info::getInstance(), info) << "a change of view keeps the information";
  EXPECT_EQ(info->mDashCharges, 1) << "and its state";
}

// Store through the game manager into a slot, load the slot back.
class SkarleInformationSave : public SkarleInformation {
 protected:
  // Stores to the slot, starts a new game to wipe the live values and loads the slot, so what a
  // test reads afterwards comes from the save. `info` is fetched again because the object may have
  // been replaced, and it is null if the loaded game has no guest.
  void storeAndReload(int32_t slot = 4) {
    cDataManager* data = mApp->getDataManager();
    ASSERT_NE(data, nullptr);
    game->setResumePoint(cGameManager::kFirstArea, 0.0f, 0.0f, 0.0f, 0);
    game->storeSaveData(*data, slot);
    game->startNewGame();
    game->loadSlotData(*data, slot);
    info = Info::getInstance();
  }
};

TEST_F(SkarleInformationSave, EveryMappedByteRoundTripsAndTheGaugesComeBackFull) {
  // Pilot kind 7 is what brings the guest information back after loading; the standard game below
  // uses kind 0 and gets none.
  game->setPlayerKind(7);
  info->mDashCharges = 2;
  info->mSideWeapon = 5;
  info->mTopWeapon = 3;
  info->mTopGauge = 99.9f;
  // The first two slots belong to the side view and the last two to the top view. The values
  // differ so that swapped slots would show.
  const uint8_t slots[4] = {6, 1, 5, 2};
  std::copy(std::begin(slots), std::end(slots), info->mShortcut);
  // Set well below full, so that 100 after loading can only mean a refill and not the old value.
  for (float& g : info->mWeaponGauge) g = 12.0f;
  storeAndReload();
  ASSERT_NE(info, nullptr);
  const uint8_t* record = game->mResume;
  EXPECT_EQ(record[Info::kRecDashCharges], 2);
  EXPECT_EQ(record[Info::kRecSideWeapon], 5);
  EXPECT_EQ(record[Info::kRecTopWeapon], 3);
  EXPECT_EQ(record[Info::kRecTopGauge], 99) << "the top-view gauge is truncated";
  EXPECT_EQ(record[Info::kRecSideSlot0], 6);
  EXPECT_EQ(record[Info::kRecTopSlot3], 2);
  EXPECT_EQ(info->mDashCharges, 2);
  EXPECT_EQ(info->mSideWeapon, 5);
  EXPECT_EQ(info->mTopWeapon, 3);
  EXPECT_EQ(info->mTopGauge, 99.0f);
  for (int32_t s = 0; s < Info::kShortcutSlots; ++s) EXPECT_EQ(info->mShortcut[s], slots[s]) << "slot " << s;
  for (float g : info->mWeaponGauge) EXPECT_EQ(g, 100.0f) << "weapon gauges are not saved";
}

TEST_F(SkarleInformationSave, TheTopViewGaugeIsClampedBeforeItBecomesAByte) {
  // Converting a float outside a byte's range, or a NaN, to an integer is undefined in C++, so the
  // value has to be checked before the conversion. A finite 150 is cut to 100, but NaN and
  // infinity both become 0.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float gauge;
    uint8_t stored;
  } cases[] = {{99.9f, 99}, {150.0f, 100}, {-5.0f, 0}, {nan, 0}, {inf, 0}, {0.5f, 0}};
  for (const auto& c : cases) {
    info->mTopGauge = c.gauge;
    // One store writes the byte to the live record and to the resume record, and both are
    // compared.
    info->storeSaveData(*game);
    EXPECT_EQ(game->mGameRecord[Info::kRecTopGauge], c.stored) << c.gauge;
    EXPECT_EQ(game->mResume[Info::kRecTopGauge], c.stored) << c.gauge;
  }
}

TEST_F(SkarleInformationSave, OutOfRangeBytesLoadAsTheirDefaultsAndTheRecordKeepsThem) {
  game->setPlayerKind(7);
  // The round trip first gives a valid record. The bad bytes are then written into it and loaded
  // directly, so each wrong result belongs to one byte.
  storeAndReload();
  ASSERT_NE(info, nullptr);
  uint8_t* record = game->mGameRecord;
  // Two repairs are in play: charges above the maximum are cut to it, so 9 becomes 3, while a
  // weapon or slot out of range falls back to 0. The limit of a slot depends on its view, so 6 is
  // good in slot 1 and bad in slot 2.
  record[Info::kRecDashCharges] = 9;
  record[Info::kRecSideWeapon] = 6;
  record[Info::kRecTopWeapon] = 200;
  record[Info::kRecSideSlot0] = 7;
  record[Info::kRecSideSlot1] = 6;
  record[Info::kRecTopSlot2] = 6;
  record[Info::kRecTopSlot3] = 5;
  info->loadSaveData(*game);
  EXPECT_EQ(info->mDashCharges, 3) << "charges clamp to the maximum";
  EXPECT_EQ(info->mSideWeapon, 0);
  EXPECT_EQ(info->mTopWeapon, 0);
  EXPECT_EQ(info->mShortcut[0], 0) << "7 is past the side view's six weapons";
  EXPECT_EQ(info->mShortcut[1], 6);
  EXPECT_EQ(info->mShortcut[2], 0) << "6 is past the top view's five weapons";
  EXPECT_EQ(info->mShortcut[3], 5);
  // Loading corrects only the information object; it does not write the corrected values back to
  // the record.
  EXPECT_EQ(record[Info::kRecSideWeapon], 6) << "the stored bytes stay";
  EXPECT_EQ(record[Info::kRecTopWeapon], 200);
}

TEST_F(SkarleInformationSave, AStandardGameKeepsItsOwnBytesAtTheSharedPlaces) {
  game->setGuestInfo(0);
  ASSERT_EQ(Info::getInstance(), nullptr);
  game->setPlayerKind(0);
  // These two counts share record bytes with the guest's values, so a store or load that treated
  // this game as a guest's would overwrite them.
  game->vehicleMainWeapon2Ammo() = 7;
  game->vehicle2Ammo() = 42;
  storeAndReload();
  EXPECT_EQ(Info::getInstance(), nullptr);
  EXPECT_EQ(game->vehicleMainWeapon2Ammo(), 7);
  EXPECT_EQ(game->vehicle2Ammo(), 42);
}

// A side-view framework player standing in for the guest.
class cSideStandIn : public cPlSideBase {
 public:
  void setupResources() override {}
  uint32_t getSeqTrack() override { return 0; }
};

TEST_F(SkarleInformation, SpecialActionIsTheSideViewGuestsGroundDashOrRiftSprint) {
  EXPECT_FALSE(info->isSpecialActionState()) << "without a player";
  cSideStandIn::SPtr side(new cSideStandIn);
  side->setWorkDef(Info::kDefSide);
  cPlSkarlePlayerHooks::SPtr hooks(new cPlSkarlePlayerHooks(side.get()));
  info->setPlayer(side.get());
  info->setPlayerHooks(side.get(), hooks.get());
  // The neighbours on both sides of 15 and 17 are included, so a range test such as 15 to 17 would
  // fail at 16.
  for (uint8_t state : {0, 1, 14, 15, 16, 17, 18}) {
    side->setStateCode(state);
    EXPECT_EQ(info->isSpecialActionState(), state == 15 || state == 17) << "state " << +state;
  }
  // State 15 passes in the side view, so here the definition alone turns the answer to false.
  side->setStateCode(15);
  side->setWorkDef(Info::kDefTop);
  EXPECT_FALSE(info->isSpecialActionState()) << "the top-view guest";
  // The side definition is restored before the link is cut, which leaves the missing player as the
  // one reason for the next result.
  side->setWorkDef(Info::kDefSide);
  info->setPlayer(nullptr);
  EXPECT_FALSE(info->isSpecialActionState()) << "the hooks of a player no longer linked";
}

// Hooks that record what the information forwards.
class cRecordingHooks : public Info::cPlayerHooks {
 public:
  // Returning false refuses the request, so the information's answer shows whether the hook was
  // asked at all.
  bool onPlayBGM(int32_t cue, int32_t) override {
    played = cue;
    return false;
  }
  bool onStopBGM() override { return false; }
  cPlayerInformationBase::BgmPair getHeldBGM() override { return {0x1234, 0x8001}; }
  void keepModeCantraSound() override { kept = true; }
  int32_t played = 0;
  bool kept = false;
};

TEST_F(SkarleInformation, MusicHooksAnswerForALivingGuestOfEitherViewOnly) {
  QelTSharedPointer<cRecordingHooks> hooks(new cRecordingHooks);
  // Definition 7 is the side-view guest, 8 the top-view guest and 1 a player that is no guest,
  // with the same hooks linked in each pass. For 1 the hooks must not be asked.
  for (uint8_t def : {7, 8, 1}) {
    cTestPlayer::SPtr p(new cTestPlayer(cTestPlayer::kPilot, def));
    p->setHp(8, 8);
    info->setPlayer(p.get());
    info->setPlayerHooks(p.get(), hooks.get());
    const bool guest = def != 1;
    EXPECT_EQ(info->allowBGMPlay(game, 0x55, 0), !guest) << "definition word " << +def;
    EXPECT_EQ(info->allowBGMStop(game), !guest) << +def;
    EXPECT_EQ(info->getBGMOverride(game).id, guest ? 0x1234 : -1) << +def;
    // With no hit points left the guest loses its hold on the music: playing and stopping are
    // allowed again and no override is given.
    p->setHp(0, 8);
    EXPECT_TRUE(info->allowBGMPlay(game, 0x56, 0)) << "a dead player, " << +def;
    EXPECT_TRUE(info->allowBGMStop(game)) << +def;
    EXPECT_TRUE(info->getBGMOverride(game).isNone()) << +def;
    // This call needs neither a living player nor a guest, just a linked one: it reaches the hook
    // for definition 1 and at 0 hit points too.
    info->keepModeCantraSound();
    EXPECT_EQ(hooks->kept, true) << "the song is kept for the linked player, " << +def;
    hooks->kept = false;
  }
  // Unlinking the player is enough to silence the hooks: the recorder still exists and `kept` was
  // reset, yet nothing reaches it.
  info->setPlayer(nullptr);
  EXPECT_TRUE(info->allowBGMPlay(game, 0x57, 0)) << "without a player";
  info->keepModeCantraSound();
  EXPECT_FALSE(hooks->kept);
}

}  // namespace
