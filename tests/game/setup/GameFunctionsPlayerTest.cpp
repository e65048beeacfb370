// The game-wide functions on players as a running scene sees them: kinds
// created by their class, partners, the player exchange with its cockpit
// HUD, boarding and parking the vehicle, requests and queries, and the
// defaults without an application.
#include <string>
#include <vector>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorTargets.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/effects/cEffWorkMA.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/hud/cHudPLBooter.h"
#include "game/setup/cPlayerTypes.h"
#include "tests/game/support/TestPlayer.h"

namespace {

using GM = cGameManager;

// A test player that keeps the event records it is handed.
struct EventPlayer : cTestPlayer {
  using cTestPlayer::cTestPlayer;
  // Keeps the records in arrival order, so a test can tell which requests reached the player and
  // with what position.
  void setEventData(const cPlEventData& data) override { events.push_back(data); }
  void resetSpecialTimer() override { ++timerResets; }
  std::vector<cPlEventData> events;
  int timerResets = 0;
};

// Stands in for the class of one player kind: the kind table finds the
// record by the class name of its row.
struct KindRecord : cWorkDTI {
  // The size given is that of EventPlayer, because that is the class create() allocates whatever
  // the kind. In the initialiser kind(kind) sets the member from the parameter of the same name.
  KindRecord(const char* name, uint8_t kind)
      : cWorkDTI(name, &cPlWork::sDTI, static_cast<uint32_t>(sizeof(EventPlayer)), 0, 0), kind(kind) {}
  // The remainder by 3 picks the form: 0 is a vehicle, 1 a side-view pilot, 2 a top-view pilot.
  // Kind 6 thus becomes a vehicle and kind 7 a side pilot.
  QelObjectBase* create() const override {
    const auto form = kind % 3 == 0 ? cTestPlayer::kVehicle : cTestPlayer::kPilot;
    return new EventPlayer(form, kind, kind % 3 == 2 ? cActWork::kViewTop : cActWork::kViewSide);
  }
  uint8_t kind;
};
// Kinds 1, 6 and 7 (kind 0 is the main tank itself); the others keep their
// missing class.
const KindRecord kPilot("cPlSDorran", 1), kGuestVehicle("cPlSMAGiantPibbo", 6),
    kGuestPilot("cPlSSkarle", 7);

// The kind sits in the low byte of mWorkDef; the mask drops whatever the higher bits carry.
int32_t kindOf(const cWork* w) { return static_cast<int32_t>(w->mWorkDef & 0xff); }

// Runs each test in a player scene with the row of cPlSDorran pointing at kPilot. The replacement
// reaches beyond the fixture object, so SetUp and TearDown must stay a pair.
class GameFunctionsPlayer : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    // The event-recording stand-in, not the first character.
    replaceGamePlayerType("cPlSDorran", &kPilot);
    game = getGameManager();
    ASSERT_NE(game, nullptr);
  }
  void TearDown() override {
    // Undone before the base takes the scene down, so the recording player does not carry over
    // into later tests.
    replaceGamePlayerType("cPlSDorran", nullptr);
    PlayerSceneTest::TearDown();
  }
  // Compares addresses over the whole group, so it tells whether this very work is a member, not
  // one of the same kind.
  bool inPlayers(cWork* w) {
    bool found = false;
    game->getWorkGroup(cWorkGroup::kPlayers)->forEach([&](QelWorkBase* m) { found |= m == w; });
    return found;
  }
  GM* game = nullptr;
};

// Kinds come in threes (vehicle, side pilot, top pilot), and partners are the first two of a
// three: 0 with 1, 3 with 4, 6 with 7. Kinds 2, 5 and 8 have no partner, and -1 and 9 lie just
// outside the table on either side.
TEST_F(GameFunctionsPlayer, KindsAreMadeByTheirClassAndPartnersAreTheOtherForm) {
  struct Case {
    const char* what;
    int32_t kind;
    int32_t made;  // -1: none
  };
  const Case cases[] = {
      {"a vehicle's pilot", 0, 1},        {"a side pilot's vehicle", 1, 0}, {"the guest's vehicle", 6, 7},
      {"the guest's pilot", 7, 6},        {"a top pilot", 2, -1},           {"the second top pilot", 5, -1},
      {"the guest's top pilot", 8, -1},   {"past the table", 9, -1},        {"the second side pilot's vehicle", 4, 3},
      {"the second vehicle's pilot", 3, 4},
      {"negative", -1, -1},
  };
  for (const Case& c : cases) {
    // The pointer lives for one pass of the loop, so each partner is let go before the next is
    // made.
    cPlWork::SPtr p = createPartnerPlayer(c.kind, 77);
    if (c.made < 0) {
      EXPECT_FALSE(p) << c.what;
      continue;
    }
    ASSERT_TRUE(p) << c.what;
    EXPECT_EQ(kindOf(p.get()), c.made) << c.what;
    // The first argument is supplied by createPartnerPlayer itself; the second is the caller's 77
    // handed through.
    EXPECT_EQ(p->mCreateArgs[0], 1) << c.what;
    EXPECT_EQ(p->mCreateArgs[1], 77) << c.what;
  }
  // The guest's information follows the kind made and points at the work.
  cPlWork::SPtr guest = createPlayerOfKind(7, 3, 4);
  ASSERT_TRUE(guest);
  ASSERT_NE(game->getGuestInfo(), nullptr);
  EXPECT_EQ(game->getGuestInfo()->mKind, 7);
  EXPECT_EQ(game->getGuestInfo()->getPlayer(), guest.get());
  EXPECT_EQ(guest->mCreateArgs[0], 3);
  // Making kind 1 drops the guest's information, even though the guest work itself is still held
  // here.
  cPlWork::SPtr pilot = createPlayerOfKind(1, 0, 0);
  EXPECT_EQ(game->getGuestInfo(), nullptr);
}

// The kind made is three times the first argument of changePlayer plus the second: (0, 0) gives 0,
// (2, 1) gives 7 and (2, 2) gives 8.
TEST_F(GameFunctionsPlayer, ChangingPlayersPutsTheNewOneAtTheExchangePointWithItsHud) {
  cTestPlayer* old = player(cTestPlayer::kPilot, QelVec3(300, 40, 0), 1);
  // Holds the old player past its end; without this reference the later isKill() and getParent()
  // checks could read a destroyed work.
  cPlWork::SPtr holdOld(old);
  // Left and 42 are the two values expected on the new player, so both are set before the
  // exchange.
  old->setDirection(cActWork::kDirLeft);
  old->mSpareWord2 = 42;
  frames(2);
  // Emptied first, so that a boot request found afterwards must come from this exchange.
  gHudPLBootParam.reset();

  changePlayer(0, 0);
  EXPECT_TRUE(old->isKill());
  cPlWork* now = getPlayer();
  ASSERT_NE(now, nullptr);
  ASSERT_NE(now, old);
  EXPECT_EQ(kindOf(now), 0);
  EXPECT_EQ(game->playerKind(), 0);
  EXPECT_EQ(now->mSpareWord2, 42) << "the carried value passes on";
  EXPECT_TRUE(now->isFacingLeft()) << "the old player faced left";
  EXPECT_EQ(now->mLayerIndex, 4);
  EXPECT_EQ(now->getParent(), static_cast<QelTaskNode*>(mScene->context().layerTask(4)));
  EXPECT_TRUE(inPlayers(now));
  EXPECT_EQ(mScene->getCamera()->mFollow[0].get(), now);
  ASSERT_TRUE(gHudPLBootParam) << "the cockpit swap is pending";
  EXPECT_EQ(gHudPLBootParam->mIndex, 0);
  EXPECT_EQ(gHudPLBootParam->mForm, 0);
  EXPECT_EQ(gHudPLBootParam->mVisible, 1);
  // Where it was put down (the tank then falls through the empty test map).
  const QelVec3 at = now->mObjController.mPosition;
  // Exact comparison is sound here because no frame has run since the player was placed.
  EXPECT_EQ(at.x, 17185.0f);
  EXPECT_EQ(at.y, 272.0f);
  EXPECT_EQ(now->mAdjustControl->mNextState, QelAdjustControl::kGround);

  // The kill mark is set at once, but the old player leaves the task tree while the next frames
  // run, so the parent is checked after them.
  frames(3);
  EXPECT_EQ(old->getParent(), nullptr) << "the old player has ended";

  // The guest's pilot, facing right like the vehicle before it was not.
  now->setDirection(cActWork::kDirRight);
  changePlayer(2, 1);
  // Held by a counted pointer because the next exchange kills this player and isKill() is read
  // from it afterwards.
  cPlWork::SPtr guest(getPlayer());
  ASSERT_TRUE(guest);
  EXPECT_EQ(kindOf(guest.get()), 7);
  EXPECT_FALSE(guest->isFacingLeft());
  ASSERT_TRUE(gHudPLBootParam);
  // The HUD index is a numbering apart from the kind: kind 7 expects index 4, while the form
  // repeats the second argument of changePlayer.
  EXPECT_EQ(gHudPLBootParam->mIndex, 4);
  EXPECT_EQ(gHudPLBootParam->mForm, 1);
  EXPECT_EQ(game->getGuestInfo()->getPlayer(), guest.get());

  // Its top-view form: the information follows the new player and keeps
  // its charges and gauges through the change of view.
  game->getGuestInfo()->setDashCharges(1);
  game->getGuestInfo()->gauge(4) = 37.0f;
  game->getGuestInfo()->mTopGauge = 55.0f;
  changePlayer(2, 2);
  EXPECT_EQ(game->getGuestInfo()->mDashCharges, 1);
  EXPECT_EQ(game->getGuestInfo()->gauge(4), 37.0f);
  EXPECT_EQ(game->getGuestInfo()->mTopGauge, 55.0f);
  EXPECT_TRUE(guest->isKill());
  EXPECT_EQ(game->playerKind(), 8);
  ASSERT_NE(getPlayer(), nullptr);
  EXPECT_EQ(kindOf(getPlayer()), 8);
  EXPECT_EQ(game->getGuestInfo()->getPlayer(), getPlayer());
}

TEST_F(GameFunctionsPlayer, APilotBoardsItsVehicleWhereItStands) {
  game->mGameRecord[GM::kRecPlayerKind] = 1;
  // Parked at 500, 64 while the pilot stands at 320, 48, so the position checks below tell which
  // of the two the vehicle took. The 1 marks it as facing left.
  game->setParkedVehicle(500, 64, 0, 1, game->getAreaCode());
  // The reference keeps the parked work readable after boarding has killed it.
  cWork::SPtr parked(place(new cWork, 8));
  game->setParkedVehicleWork(parked.get());
  cTestPlayer* pilot = player(cTestPlayer::kPilot, QelVec3(320, 48, 0), 1);
  pilot->mSpareWord2 = 9;
  frames(2);

  enterVehicle(pilot);
  cPlWork* vehicle = getPlayer();
  ASSERT_NE(vehicle, nullptr);
  ASSERT_NE(vehicle, pilot);
  EXPECT_EQ(kindOf(vehicle), 0);
  EXPECT_EQ(game->playerKind(), 0);
  EXPECT_EQ(vehicle->mSpareWord2, 9);
  EXPECT_TRUE(vehicle->isFacingLeft()) << "the parked vehicle faced left";
  EXPECT_TRUE(parked->isKill()) << "the parked picture goes";
  EXPECT_EQ(game->getParkedVehicle(), nullptr);
  EXPECT_TRUE(inPlayers(vehicle));
  EXPECT_EQ(mScene->getCamera()->mFollow[0].get(), vehicle);
  // Put down where the pilot stood (the tank then falls through the empty
  // test map).
  const QelVec3 at = vehicle->mObjController.mPosition;
  EXPECT_EQ(at.x, 320.0f);
  EXPECT_EQ(at.y, 48.0f);
  frames(2);

  // Only a side-view pilot boards.
  enterVehicle(vehicle);
  EXPECT_EQ(getPlayer(), vehicle);
  // player() also makes the new work the current one, so an unchanged getPlayer() shows that the
  // top-view pilot was refused.
  cTestPlayer* top = player(cTestPlayer::kPilot, QelVec3(0, 0, 0), 2, cActWork::kViewTop);
  enterVehicle(top);
  EXPECT_EQ(getPlayer(), top);
}

TEST_F(GameFunctionsPlayer, RequestsAndQueriesReachOnlyPlayers) {
  game->setGameFlag(327, true);  // two life-ups of item type 8
  game->setGameFlag(328, true);
  auto* p = place(new EventPlayer(cTestPlayer::kPilot, 1), 5);
  game->setPlayer(p);
  cPlWork::cLandingInfo info;
  p->findLandingPos(info);
  game->mGameRecord[cPlWork::kRecordPilotHp] = 5;
  frames(2);
  // A plain work on the same layer as the player: the requests must tell the two apart by class,
  // not by where they are.
  cWork* other = place(new cWork, 5);

  EXPECT_TRUE(isPlayerOnFoot(p));
  EXPECT_FALSE(isPlayerOnFoot(other));
  // The base of 8 plus one for each of the two life-ups gives 10; a work that is no player gets
  // the bare 8.
  EXPECT_EQ(getPlayerMaxHpOf(p), 10);
  EXPECT_EQ(getPlayerMaxHpOf(other), 8);

  // Brings the recorded 5 into the player. From here addPlayerHp moves player and record together:
  // 5 + 3 = 8, then 8 + 300 stops at the maximum of 10, and 10 - 300 stops at 0.
  refreshPlayerHp(p);
  EXPECT_EQ(p->getHp(), 5);
  addPlayerHp(p, 3);
  EXPECT_EQ(p->getHp(), 8);
  EXPECT_EQ(game->mGameRecord[cPlWork::kRecordPilotHp], 8);
  addPlayerHp(p, 300);
  EXPECT_EQ(game->mGameRecord[cPlWork::kRecordPilotHp], 10) << "clamped, not wrapped to a loss";
  addPlayerHp(p, -300);
  EXPECT_EQ(game->mGameRecord[cPlWork::kRecordPilotHp], 0);

  // Filled with a value no answer uses, so the zero vector expected for the other work must have
  // been written by the call.
  QelVec3 v(5, 5, 5);
  p->setDirection(cActWork::kDirLeft);
  getPlayerFacingVec(v, p);
  EXPECT_EQ(v, QelVec3(-1, 0, 0));
  getPlayerFacingVec(v, other);
  EXPECT_EQ(v, QelVec3());

  warpPlayerTo(p, QelVec3(250, 90, 0));
  EXPECT_EQ(p->timerResets, 1);
  // A frame runs before the position is read, so that any movement left over from before the warp
  // would show.
  frames(1);
  QelVec3 at;
  p->getPosition(at);
  EXPECT_EQ(at, QelVec3(250, 90, 0)) << "placed with no movement delta";

  requestPlayerWalkTo(p, QelVec3(1, 2, 0));
  requestPlayerAction3(p, QelVec3(3, 4, 0));
  requestPlayerAction4(p);
  requestPlayerWalkTo(other, QelVec3(1, 2, 0));
  // The player p is the current one, so a count of 3 also shows that the request for the other
  // work was not passed on to it.
  ASSERT_EQ(p->events.size(), 3u);
  EXPECT_EQ(p->events[0].mType, cPlEventData::kWalkTo);
  EXPECT_EQ(p->events[0].mPosition, QelVec3(1, 2, 0));
  EXPECT_EQ(p->events[1].mType, cPlEventData::kActionAt);
  EXPECT_EQ(p->events[1].mPosition, QelVec3(3, 4, 0));
  EXPECT_EQ(p->events[2].mType, cPlEventData::kAction);

  // The guest is in a special state when its information says so.
  struct Special : cPlSkarleInformation {
    bool isSpecialActionState() const override { return true; }
  };
  // The information is the same for the three queries below, so the answer must depend on the
  // work: kind 7 reports the special state, while kind 1 and the plain work do not.
  auto* guest = place(new EventPlayer(cTestPlayer::kPilot, 7), 5);
  game->installGuestInfo(new Special);
  EXPECT_TRUE(isPlayerSpecialState(guest));
  EXPECT_FALSE(isPlayerSpecialState(p));
  EXPECT_FALSE(isPlayerSpecialState(other));
  EXPECT_FALSE(isTopPilotControllerDepleted(p));
}

// Without an application every function answers its default.
TEST(GameFunctionsWithoutAGame, AnswerTheirDefaults) {
  EXPECT_EQ(getPlayer(), nullptr);
  EXPECT_FALSE(isPlayerOnFoot(nullptr));
  EXPECT_FALSE(isPlayerSpecialState(nullptr));
  EXPECT_EQ(getPlayerMaxHpOf(nullptr), 8);
  EXPECT_FALSE(isTopPilotControllerDepleted(nullptr));
  QelVec3 v(1, 2, 3);
  getPlayerFacingVec(v, nullptr);
  EXPECT_EQ(v, QelVec3());
  v = QelVec3(1, 2, 3);
  getParkedVehiclePos(v);
  EXPECT_EQ(v, QelVec3());
  // These calls answer nothing to compare; the test passes them by returning from each.
  enterVehicle(nullptr);
  changePlayer(0, 1);
  applyMapEntryKind(0, 0x10001, 2);
  setAbilityFlag(1, true);
  refreshPlayerHp(nullptr);
  addPlayerHp(nullptr, 1);
  warpPlayerTo(nullptr, QelVec3());
  requestPlayerAction4(nullptr);
  EXPECT_STREQ(getVehicleOsbName(0), "Pl_G-Vantor_01.osb");
  EXPECT_EQ(getVehicleOspHash(0), hashName("Pl_G-Vantor_01.osp"));
  EXPECT_EQ(getPlayerMaxHp(5), 8);
}

TEST_F(GameFunctionsPlayer, TheParkedVehicleFollowsTheRecordAndThePilot) {
  game->mGameRecord[GM::kRecPlayerKind] = 4;
  game->mAreaCode = 0x3000006;
  // The parked area equals the current area code set above, and the recorded kind 4 is that of the
  // pilot below.
  game->setParkedVehicle(500, 64, 0, 1, 0x3000006);
  cTestPlayer* pilot = player(cTestPlayer::kPilot, QelVec3(100, 0, 0), 4);
  cWork* parked = getOrSpawnParkedVehicle(pilot);
  ASSERT_NE(parked, nullptr);
  EXPECT_EQ(game->getParkedVehicle(), parked);
  EXPECT_EQ(getOrSpawnParkedVehicle(pilot), parked) << "made once";
  auto* picture = cEffWorkMA::dtiCast(parked);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->isFacingLeft());
  QelVec3 at;
  parked->getPosition(at);
  EXPECT_EQ(at.x, 500.0f);
  EXPECT_EQ(at.y, 64.0f);

  // The vehicle also takes over the pilot's facing: it was parked facing left, and the pilot faces
  // right.
  moveParkedVehicle(pilot, QelVec3(700, 80, 0));
  // The area code changes before the frame runs, and the picture is still expected to move to the
  // new spot.
  game->mAreaCode = 0x3010007;
  frames(1);
  parked->getPosition(at);
  EXPECT_EQ(at.x, 700.0f);
  EXPECT_FALSE(picture->isFacingLeft());
  getParkedVehiclePos(at);
  EXPECT_EQ(at.x, 700.0f);
  EXPECT_EQ(at.y, 80.0f);
  EXPECT_EQ(game->recordByte(GM::kRecParkLeft), 0);

  // A vehicle leaves nothing parked; a top pilot has no vehicle to ask for.
  cTestPlayer* vehicle = player(cTestPlayer::kVehicle, QelVec3(0, 0, 0), 3);
  // A position of its own, 900, would give away a vehicle that wrongly moved the record from 700.
  moveParkedVehicle(vehicle, QelVec3(900, 0, 0));
  getParkedVehiclePos(at);
  EXPECT_EQ(at.x, 700.0f);
  cTestPlayer* top = player(cTestPlayer::kPilot, QelVec3(0, 0, 0), 5, cActWork::kViewTop);
  EXPECT_EQ(getOrSpawnParkedVehicle(top), nullptr);
}

// The valid kinds are 0 to 8, so 12 must be refused before it is used as an index.
TEST_F(GameFunctionsPlayer, AKindByteOutsideTheTableParksNothing) {
  game->mGameRecord[GM::kRecPlayerKind] = 12;
  // Capture starts before the first call, because the two calls together are expected to print the
  // message once.
  testing::internal::CaptureStderr();
  EXPECT_EQ(spawnParkedVehicle(), nullptr);
  EXPECT_EQ(spawnParkedVehicle(), nullptr);
  EXPECT_EQ(game->getParkedVehicle(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "game tables: player kind 12 does not exist; nothing is used for it\n");
}

}  // namespace
