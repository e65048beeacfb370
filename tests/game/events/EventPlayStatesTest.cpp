// The event states of play on a stage with a pilot on foot: camera limits,
// the warps through doors (paired doors, the other view, bad door numbers),
// the boss fight's frame with a recording boss, the wormhole's hand-over to
// the warp state and the tutorial guides, each run frame by frame through
// the demo controller's poll.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkKind.h"
#include "game/bosses/cBsWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventBossTable.h"
#include "game/events/cEventCamLimitState.h"
#include "game/events/cEventGameGuideControl.h"
#include "game/events/cEventHobbWormholeState.h"
#include "game/events/cEventStateControl.h"
#include "game/events/cEventWarpState.h"
#include "game/events/cTaskEvent.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWorkfc.h"
#include "game/gimmicks/cGmkWorkfe.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/hud/cHudButton.h"
#include "tests/game/events/EventStatesFixture.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

using EvCmdSeq::cDemo;

// A marker carries its facing as a word with the float's bits. Converting the value would turn
// -1.0f into the integer -1, while the copied bits are 0xbf800000.
int32_t eventPlayStatesFacingWord(float f) {
  int32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

// A boss the fight state can find: definition word and mode as given, its
// fight code read through the state's query.
class RecordingBoss : public cEmWork {
 public:
  RecordingBoss(uint32_t def, int32_t code, int32_t mode) : cEmWork(0, 0, 0, 0, 0), code(code), mode(mode) {
    setWorkDef(def);
    setType(kWorkKindBoss);
  }
  int32_t code, mode;
};

// Stands in for the state's own way of reading a fight code. A work that is no RecordingBoss gives
// -1, which lies outside the fight table.
int32_t recordedBossId(QelWorkBase* w) {
  auto* b = dynamic_cast<RecordingBoss*>(w);
  return b ? b->code : -1;
}
int32_t recordedBossMode(QelWorkBase* w) {
  auto* b = dynamic_cast<RecordingBoss*>(w);
  return b ? b->mode : 0;
}

class PlayStates : public EventStatesTest {
 protected:
  void SetUp() override {
    PilotTest::SetUp();
    // The two hooks are static and outlive the fixture, so TearDown has to clear them or a later
    // test would still call these functions.
    cEventBossState::sBossIdOf = &recordedBossId;
    cEventBossState::sBossModeOf = &recordedBossMode;
  }
  void TearDown() override {
    cEventBossState::sBossIdOf = cEventBossState::sBossModeOf = nullptr;
    EventStatesTest::TearDown();
  }
  cEventWarpState* warpState() const { return control->warpState(); }
  cEventBossState* bossState() const { return control->bossState(); }
  cEventCamLimitState* limits() const { return control->camLimitState(); }
  cEventHobbWormholeState* hole() const { return control->wormholeState(); }
  cTaskCamera* camera() const { return stageScene->getCamera(); }
  // The order is left, bottom, right, top, the same as in the arrays handed to addCamLimitArea, so
  // the two can be compared directly. Four times -1 means no limit.
  std::vector<float> cameraLimit() const {
    return {camera()->mLimitLeft, camera()->mLimitBottom, camera()->mLimitRight, camera()->mLimitTop};
  }
  // The flag list holds hashes and not text, so the name is hashed before the search.
  bool hasName(const char* name) const {
    const std::vector<uint32_t>& f = game->mMultilayerFlag.flags();
    return std::find(f.begin(), f.end(), hashName(name)) != f.end();
  }
  // Locks are counted, so the keys are free only when the count is back at zero.
  bool keysLocked() const { return stageScene->playerKeyLockCount() > 0; }
  // Frames until the condition holds; the number taken, or -1.
  template <class F>
  int until(F&& done, int limit = 600) {
    // A frame runs before each check. A condition that already holds therefore still costs one
    // frame and gives 1, and the -1 of a timeout fails the callers' ASSERT_GT against 0.
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (done()) return n;
    }
    return -1;
  }
  static qelsetdata::Marker door(const char* name, float x, float y, float facing = 1.0f) {
    return {name, x, y, eventPlayStatesFacingWord(facing)};
  }
};

// ---- Camera limits ----

TEST_F(PlayStates, CameraLimitsFollowThePlayersCentreThroughTheFirstMatchingArea) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  boot(0x1000004);
  // Both triggers start at 0, 0. The pilot at x 100 is inside both, at x 300 only inside the
  // second, which reaches to 400, and at x 500 inside neither.
  const float a[4] = {10, 20, 30, 40}, aTrigger[4] = {0, 0, 200, 200};
  const float b[4] = {50, 60, 70, 80}, bTrigger[4] = {0, 0, 400, 200};
  control->addCamLimitArea(a, aTrigger);
  control->addCamLimitArea(b, bTrigger);
  frames(1);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{10, 20, 30, 40})) << "overlapping areas: the first added wins";
  p->setPosition(300, 16, 0);
  frames(1);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{50, 60, 70, 80}));
  p->setPosition(500, 16, 0);
  frames(1);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{-1, -1, -1, -1})) << "outside every area: no limit";

  QelVec3 c;
  p->setPosition(300, 16, 0);
  p->getCenterPos(c);
  // The trigger's left and bottom sides run exactly through the player's centre, so a strict
  // comparison on either axis would miss it.
  const float edge[4] = {1, 2, 3, 4}, edgeTrigger[4] = {c.x, c.y, c.x + 1, c.y + 1};
  // The earlier areas have to go first: at x 300 the second one still matches and, being added
  // earlier, would win over the edge case.
  limits()->mAreas.clear();
  control->addCamLimitArea(edge, edgeTrigger);
  frames(1);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{1, 2, 3, 4})) << "a point on the trigger's edge is inside";

  // The player is taken away before the pilot moves. Were the pilot still followed to x 500,
  // outside the only area left, the limit would fall back to -1.
  game->setPlayer(nullptr);
  p->setPosition(500, 16, 0);
  frames(2);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{1, 2, 3, 4})) << "no player: the last limit stays";
}

TEST_F(PlayStates, TheScriptsOverrideWinsKeepsItsFirstRequestAndGoesWhenCleared) {
  flatStage();
  dorran({100, 16, 0});
  boot(0x1000004);
  // The trigger is far larger than the stage needs, so whenever the override is not in charge the
  // area's 10, 20, 30, 40 must show.
  const float area[4] = {10, 20, 30, 40}, everywhere[4] = {0, 0, 10000, 10000};
  control->addCamLimitArea(area, everywhere);
  cTaskEvent::SPtr script(new cTaskEvent(demo));

  // Requested but never applied: clearing leaves the camera as it is.
  limits()->setOverride(cEventCamLimitState::Rect{{7, 7, 7, 7}}, cEventCamLimitState::Rect{{5000, 5000, 6000, 6000}});
  frames(1);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{10, 20, 30, 40})) << "the player is outside the override's trigger";
  // 99 is a probe that neither the area nor the override would write. No frame runs before the
  // check, since the next poll would put the area's 10 back and hide what the clear did.
  camera()->mLimitLeft = 99;
  script->clearCameraLimit();
  EXPECT_EQ(limits()->mFlags, 0u);
  EXPECT_EQ(camera()->mLimitLeft, 99.0f) << "an override never applied leaves the camera alone";

  // The values tell the outcomes apart after one frame: -1 means the first request was kept, 3
  // that the second replaced it, and 10 that no override was applied.
  const float first[4] = {-1, -1, -1, -1}, second[4] = {3, 3, 3, 3};
  script->setCameraLimit(first);
  script->setCameraLimit(second);
  frames(1);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{-1, -1, -1, -1}))
      << "four negative trigger values apply at once, and the first override is kept";
  EXPECT_EQ(limits()->mFlags, uint32_t{cEventCamLimitState::kRequested | cEventCamLimitState::kApplied});
  script->clearCameraLimit();
  EXPECT_EQ(limits()->mFlags, 0u);
  // Checked without a frame in between: the clear itself must leave the camera without a limit,
  // and the areas write theirs only at the next poll.
  EXPECT_EQ(cameraLimit(), (std::vector<float>{-1, -1, -1, -1})) << "an applied override goes at once";
  frames(1);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{10, 20, 30, 40})) << "the areas again";
}

TEST_F(PlayStates, WhileADemoRunsLimitsMoveOnlyDuringEventTen) {
  flatStage();
  dorran({100, 16, 0});
  boot(0x1000004);
  const float area[4] = {10, 20, 30, 40}, everywhere[4] = {0, 0, 10000, 10000};
  control->addCamLimitArea(area, everywhere);
  // The demo is only pretended through its flag and event number, so nothing but the event number
  // differs between the two halves.
  demo->mDemoFlags |= cDemo::kFlagDemoRunning;
  demo->mRunningEvent = 3;
  frames(1);
  // The limit has not been written since the boot, so the camera still has its -1 values although
  // the pilot is inside the area.
  EXPECT_EQ(cameraLimit(), (std::vector<float>{-1, -1, -1, -1}));
  demo->mRunningEvent = 10;
  frames(1);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{10, 20, 30, 40}));
}

// ---- Warps ----

TEST_F(PlayStates, AnInnerDoorTakesThePilotToItsPartnerAndHandsBackTheKeys) {
  struct Case {
    int from, to;
  };
  // Doors pair up as an even number and the odd one after it. One case goes up from 0 to 1 and the
  // other down from 5 to 4, so simply adding one would fail the second.
  for (const Case c : {Case{0, 1}, Case{5, 4}}) {
    SCOPED_TRACE(c.from);
    flatStage();
    cPlSDorran* p = dorran({100, 16, 0});
    const std::string fromName = "Inner" + std::to_string(c.from), toName = "Inner" + std::to_string(c.to);
    boot(0x1000004, {door(fromName.c_str(), 100, 16), door(toName.c_str(), 300, 16, -1.0f)});
    settle(p);
    EXPECT_EQ(game->mWarp->mNearest[cWarpInfo::kInner], c.from);
    tap(kKeyMultiUp);
    // The pilot looks back into the door first.
    ASSERT_GT(until([&] { return getWarpKind() == cEventWarpState::kInner; }), 0);
    // The kind changes first, and the keys are looked at one frame later, when the warp has begun
    // its work.
    frames(1);
    EXPECT_TRUE(keysLocked());
    const int n = until([&] { return getWarpKind() == cEventWarpState::kIdle; });
    ASSERT_GT(n, 0);
    // The position is compared exactly: the pilot is put on the partner's marker and does not walk
    // there.
    EXPECT_EQ(pos(p).x, 300.0f);
    EXPECT_TRUE(p->isFacingLeft()) << "the entry's facing";
    EXPECT_EQ(game->mWarp->mFlags, 0u);
    EXPECT_FALSE(keysLocked());
    EXPECT_EQ(game->mWarp->mSlots[cWarpInfo::kSlotEntryIndex], c.to);
    // The loop builds a new stage and pilot each time. The demo with its event states goes first,
    // then the pilot, and the game's player pointer is cleared so that the next round does not
    // start with the old one.
    game->dropDemo();
    frames(1);
    p->requestRemove();
    game->setPlayer(nullptr);
    frames(1);
  }
}

TEST_F(PlayStates, AMissingPartnerOrAPlanetOutsideTheTableStartsNoWarp) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  boot(0x1000004, {door("Inner2", 100, 16)});
  settle(p);
  tap(kKeyMultiUp);
  // The request has to be seen raised first. Without this wait, a word of 0 afterwards could also
  // mean that the key press was never taken.
  ASSERT_GT(until([&] { return game->mWarp->mFlags & cWarpInfo::kRequestInner; }), 0);
  frames(3);
  EXPECT_EQ(game->mWarp->mFlags, 0u) << "door 3 has no marker: the request goes";
  EXPECT_EQ(getWarpKind(), cEventWarpState::kIdle);
  EXPECT_FALSE(keysLocked());
  EXPECT_FALSE(hasName("cEventWarpState")) << "the menus are free again";
  EXPECT_FALSE(p->hasStatus(cPlSHumanBase::kStatusGate)) << "the pilot steps out of the door";
  EXPECT_EQ(pos(p).x, 100.0f);

  // The planet is the area code's leading hex digit, so this is planet 9. The request is written
  // straight into the warp word, as no door of this map would raise it.
  game->mAreaCode = 0x9000002;
  game->mWarp->mFlags |= cWarpInfo::kRequestSlot;
  game->mWarp->mSlots[cWarpInfo::kSlotRequested] = 0;
  frames(2);
  EXPECT_EQ(game->mWarp->mFlags, 0u) << "planet 9 has no other view";
  EXPECT_FALSE(demo->checkFlagBit(1));
  EXPECT_FALSE(keysLocked());
}

TEST_F(PlayStates, ADoorToTheOtherViewAsksTheStageForTheMapAndRemembersTheWayBack) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  boot(0x1000002, {door("Dungeon0", 100, 16)});
  settle(p);
  // A request waiting beats a room transition.
  tap(kKeyMultiUp);
  ASSERT_GT(until([&] { return game->mWarp->mFlags & cWarpInfo::kRequestDungeon; }), 0);
  // The transition is switched on while the door's request is waiting, so one poll sees both, and
  // kDoor rather than kRoom shows which is taken first.
  camera()->mRoomMove = true;
  frames(1);
  EXPECT_EQ(getWarpKind(), cEventWarpState::kDoor);
  camera()->mRoomMove = false;
  ASSERT_GT(until([&] { return demo->checkFlagBit(1); }), 0);
  // A reference and not a copy, so the checks after the second trip read the values as they are by
  // then.
  const cWarpInfo& warp = *game->mWarp;
  EXPECT_EQ(warp.mEntryMap, 0x1010003u);
  EXPECT_EQ(warp.mReturnSlot, 0) << "coming back through door 0";
  EXPECT_EQ(warp.mFlags & (cWarpInfo::kRequestDungeon | cWarpInfo::kRequestSlot), 0u);
  EXPECT_EQ(game->mAutoSaveRequest, 1);

  // From the top-view map the way leads back to the side view.
  game->mAreaCode = 0x1010003;
  // Flag bit 1 is still set from the first trip and would end the wait below after one frame,
  // before the way back had been worked out.
  demo->mDemoFlags = 0;
  game->mWarp->mFlags |= cWarpInfo::kRequestSlot;
  game->mWarp->mSlots[cWarpInfo::kSlotRequested] = 0;
  ASSERT_GT(until([&] { return demo->checkFlagBit(1); }), 0);
  EXPECT_EQ(warp.mEntryMap, 0x1000002u);
  // The slot of the first trip has moved on to mPrevReturnSlot, and the return trip itself leaves
  // no slot, which is what -1 stands for.
  EXPECT_EQ(warp.mReturnSlot, -1);
  EXPECT_EQ(warp.mPrevReturnSlot, 0);
  // The side-view map places the player at its door 0.
  game->dropDemo();
  frames(1);
  // The marker is now at 500, 40, away from where the pilot stands, so a start position of 500 can
  // only have come from the marker.
  boot(0x1000002, {door("Dungeon0", 500, 40, -1.0f)});
  QelVec3 arrival;
  float facing = 0.0f;
  ASSERT_TRUE(game->getStartPos(arrival, facing));
  EXPECT_EQ(arrival.x, 500.0f);
  EXPECT_EQ(facing, -1.0f);
}

TEST_F(PlayStates, ASideDoorWalksThePilotOutOfItsPartnerEvenWithoutARoomChange) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  boot(0x1000004, {door("Side0", 100, 16), door("Side1", 300, 16)});
  settle(p);
  // The request is raised by hand, without a key press; the state still has to find the partner of
  // the door the pilot stands at.
  game->mWarp->mFlags |= cWarpInfo::kRequestSide;
  ASSERT_GT(until([&] { return getWarpKind() == cEventWarpState::kSide; }), 0);
  frames(2);
  EXPECT_TRUE(keysLocked());
  // The partner lies in the same room: no transition comes, and the walk's
  // end lets the state go on rather than hold the keys for ever.
  ASSERT_GT(until([&] { return getWarpKind() == cEventWarpState::kIdle; }, 600), 0);
  EXPECT_FALSE(keysLocked());
  EXPECT_EQ(game->mWarp->mFlags & cWarpInfo::kRequestSide, 0u);
  // The partner faces right, the default of door(), so behind it is to the left: 300 - 24 = 276.
  // The walk may stop up to 4 pixels off.
  EXPECT_NEAR(pos(p).x, 300.0f - 24.0f, 4.0f) << "walked to 24 behind the partner door";
}

TEST_F(PlayStates, ARoomTransitionAtTheGridsLeftEdgeWalksThePilotAnotherWay) {
  flatStage();
  // At x 12 the pilot is closest to the left edge of the view that is set below, which makes left
  // the tempting but wrong choice.
  cPlSDorran* p = dorran({12, 16, 0});
  boot(0x1000004);
  settle(p);
  camera()->mPosition = QelVec3(208, 120, 0);
  // The view starts to scroll over: the state takes the transition.
  camera()->mRoomMove = true;
  // The states are polled by hand instead of with frames(), so neither the pilot nor the camera
  // moves between the request and its measurement. The first poll takes the transition and the
  // second makes the walk request.
  control->update();
  ASSERT_EQ(getWarpKind(), cEventWarpState::kRoom);
  control->update();
  EXPECT_TRUE(keysLocked());
  const cEventWarpState& w = *warpState();
  QelVec3 centre;
  p->getCenterPos(centre);
  EXPECT_NE(w.mRequestDirectionIndex, cEventWarpState::kLeft)
      << "the left view edge is nearest, but left of the pilot there is no room";
  EXPECT_EQ(w.mRequest.mType, cPlEventData::kWalkTo);
  // A straight walk changes one axis only, so the sum of the absolute parts is its length for
  // whichever edge was chosen: 32, 0 and 0, -32 both give 32.
  const QelVec3 d = w.mRequest.mPosition - centre;
  EXPECT_EQ(std::fabs(d.x) + std::fabs(d.y), 32.0f) << "32 pixels toward the chosen edge";
  // Once the view has arrived, the pilot walks on and gets its keys back.
  camera()->mRoomMove = false;
  ASSERT_GT(until([&] { return getWarpKind() == cEventWarpState::kIdle; }), 0);
  EXPECT_FALSE(keysLocked());
}

TEST_F(PlayStates, ThePromptIsPlacedOncePerDoorButEveryFrameAtAGate) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  boot(0x1000004, {door("Inner0", 100, 16), door("Inner1", 300, 16)});
  settle(p);
  cHudButton* prompt = warpState()->mPrompt.get();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->mShow, 1);
  // y grows upward, so the prompt lies 32 below the door's marker, at -16.
  EXPECT_EQ(prompt->mObjController.mPosition.y, 16.0f - 32.0f);
  // The prompt is moved to a spot the state would not choose. If it is still there after two
  // frames, the state did not place it again.
  prompt->setControllerPosition(QelVec3(1, 1, 0));
  frames(2);
  EXPECT_EQ(prompt->mObjController.mPosition.x, 1.0f) << "the same door: not placed again";

  QelVec3 anchor;
  p->getAnchorPos(anchor);
  // The gate is put exactly on the pilot's anchor, so it is in reach whatever the reach is. A door
  // is in reach here too, yet the prompt goes by the gate.
  game->mWarp->mGates[0] = anchor;
  frames(1);
  EXPECT_EQ(prompt->mObjController.mPosition.x, anchor.x);
  prompt->setControllerPosition(QelVec3(1, 1, 0));
  frames(1);
  EXPECT_EQ(prompt->mObjController.mPosition.x, anchor.x) << "at a gate: every frame";

  game->mWarp->mGates[0] = QelVec3();
  // x 200 is 100 away from each of the two doors, at 100 and 300, and the gate was cleared just
  // before.
  p->setPosition(200, 16, 0);
  frames(1);
  EXPECT_EQ(prompt->mShow, 0) << "no door in reach";
}

// ---- Boss fight ----

class BossFight : public PlayStates {
 protected:
  RecordingBoss* boss(uint32_t def, int32_t code, int32_t mode = 0) {
    RecordingBoss* b = place(new RecordingBoss(def, code, mode), 4);
    // The fight state looks for its boss among the enemies, so placing the work in the stage is
    // not enough.
    game->getWorkGroup(cWorkGroup::kEnemies)->add(b);
    return b;
  }
  // From the code to the battle: the area script's start demo reaches its
  // appearance point and ends at once, and the boss makes its entrance.
  void toBattle() {
    // The demo's flags are raised only once the start demo has reached sub-step 1 and is waiting
    // for them. An ASSERT that fails in this helper leaves the helper alone, and the calling test
    // goes on.
    ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kStartDemo && bossState()->mSubStep == 1; }), 0);
    demo->mDemoFlags |= cDemo::kFlagBossAppearStep | cDemo::kFlagBossStartEnd;
    ASSERT_GT(until([&] { return isBossAppearanceGo(); }), 0);
    // RecordingBoss has no behaviour of its own, so the test reports the entrance in its place.
    notifyBossAppearanceStart();
    // The banner and the gauge play out before the battle, which is why the limit is 2000 frames
    // and not the usual 600.
    ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kBattle; }, 2000), 0);
  }
};

TEST_F(BossFight, AFightRunsFromTheCodeToTheOpenDoorsWithTheRowsBannerGaugeAndBeatenFlag) {
  flatStage();
  dorran({100, 16, 0});
  boot(0x1000004);
  RecordingBoss* b = boss(10, 4);
  setBossEventCode(4);
  frames(1);
  EXPECT_EQ(control->active(), bossState());
  EXPECT_TRUE(keysLocked());
  EXPECT_TRUE(hasName("cEventBossState"));
  EXPECT_EQ(bossState()->mBoss.get(), b);
  // The same steps as in toBattle(), written out because this test has to stop between the banner
  // and the gauge.
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kStartDemo && bossState()->mSubStep == 1; }), 0);
  demo->mDemoFlags |= cDemo::kFlagBossAppearStep | cDemo::kFlagBossStartEnd;
  ASSERT_GT(until([&] { return isBossAppearanceGo(); }), 0);
  notifyBossAppearanceStart();
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kBanner && bossState()->mSubStep == 2; }, 2000), 0);
  // The banner's step ends with a false result: the gauge starts in the
  // same poll.
  control->update();
  EXPECT_EQ(bossState()->mStep, cEventBossState::kGauge);
  EXPECT_EQ(bossState()->mSubStep, 1);
  EXPECT_EQ(control->active(), bossState());
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kBattle; }, 2000), 0);
  // The keys and the menu name are given back on reaching kBattle, but the battle counts as
  // started for the boss only after the next frame.
  EXPECT_FALSE(keysLocked());
  EXPECT_FALSE(hasName("cEventBossState"));
  // Without a gauge this gives -1, so the check fails with a readable value instead of following a
  // null pointer.
  EXPECT_EQ(bossState()->mGauge.get() ? bossState()->mGauge.get()->nameIndex() : -1, 12);
  frames(1);
  EXPECT_TRUE(isBossBattleStarted());
  EXPECT_EQ(control->active(), nullptr) << "the battle leaves the slot free";

  notifyBossDefeated();
  frames(1);
  EXPECT_TRUE(keysLocked());
  notifyBossDeathEnd();
  frames(2);
  // The end demo is reported as finished two frames after the death has ended; there is no area
  // script here that would do it.
  demo->mDemoFlags |= cDemo::kFlagBossEndEnd;
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kIdle; }), 0);
  EXPECT_TRUE(game->isGameFlag(3)) << "code 4's beaten flag";
  EXPECT_FALSE(keysLocked());
  // 39 lies outside the fight table, so no fight is left waiting to start.
  EXPECT_EQ(getBossEventCode(), 39);
}

// A stage with two fights: a boss whose own fight is won stays on its stage,
// inert (the third boss does), and the fight starting next on that stage is
// the other boss's, which the search takes although it comes later.
TEST_F(BossFight, TheSearchPassesOverABossWhoseOwnFightIsWon) {
  flatStage();
  dorran({100, 16, 0});
  boot(0x1000004);
  // The order matters: the boss of the won fight 35 joins the group first, so a search that took
  // the first boss it met would pick the wrong one.
  boss(3, 35);
  RecordingBoss* next = boss(4, 28);
  // Only fight 35 is marked as won. The flag of fight 28 stays clear, so its boss remains a valid
  // choice.
  game->setGameFlag(getBossBeatenFlag(35), true);
  setBossEventCode(28);
  frames(1);
  EXPECT_EQ(bossState()->mBoss.get(), next) << "the boss of fight 28, past the one whose fight 35 is won";
}

// The boss base itself, in place of the recording double: the state finds it
// through its fight id, it makes its entrance once let and fights with hits
// on from the battle, and its own death reports take the state on to the
// beaten flag.
TEST_F(BossFight, ARealBossBaseRunsTheHandshakeAndItsDeathThroughTheState) {
  struct Boss4 : cBsWork {
    int32_t getBossId() override { return 4; }
  };
  // The scene manager runs in the tree, so the death's white fades play out.
  QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
  flatStage();
  dorran({100, 16, 0});
  boot(0x1000004);
  // The boss removes itself when its death is over. The weak pointer turns null then, which the
  // wait further down relies on; a plain pointer would be left dangling.
  QelTWeakPointer<cBsWork> b = place(new Boss4, 4);
  game->getWorkGroup(cWorkGroup::kEnemies)->add(b.get());
  setBossEventCode(4);
  frames(1);
  EXPECT_EQ(bossState()->mBoss.get(), b.get());
  // recordedBossId would answer -1 for this boss, as it is no RecordingBoss. A 4 shows that the
  // hook set in SetUp has been replaced by one that asks getBossId().
  EXPECT_EQ(cEventBossState::sBossIdOf(b.get()), 4);
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kStartDemo && bossState()->mSubStep == 1; }), 0);
  EXPECT_EQ(b->mHitFlags & cHitWork::kHitEnable, 0u);
  demo->mDemoFlags |= cDemo::kFlagBossAppearStep | cDemo::kFlagBossStartEnd;
  ASSERT_GT(until([&] { return (b->mHitFlags & cHitWork::kHitEnable) != 0; }, 2000), 0)
      << "the boss reports its own entrance and fights from the battle on";
  EXPECT_TRUE(isBossBattleStarted());
  b->startActionDieCommon();
  // Only 5 frames are allowed, because the defeat has to be reported at the start of the death and
  // not at its end.
  ASSERT_GT(until([&] { return isBossDefeated(); }, 5), 0);
  ASSERT_GT(until([&] { return !b; }, 1000), 0) << "the boss ends once its death is over";
  // The boss object is already gone by now, so the state has to reach and finish the end demo
  // without it.
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kEndDemo && bossState()->mSubStep == 1; }), 0);
  demo->mDemoFlags |= cDemo::kFlagBossEndEnd;
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kIdle; }), 0);
  EXPECT_TRUE(game->isGameFlag(3)) << "code 4's beaten flag";
  // The manager belongs to the fixture and was hung into the tree by this test, so it is taken out
  // again before the teardown.
  mManager->detach();
}

TEST_F(BossFight, TheFightWaitsForAnotherStateAndAPlayerDeathTakesTheSlotInBattle) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  boot(0x1000004, {door("Inner0", 100, 16), door("Inner1", 300, 16)});
  settle(p);
  tap(kKeyMultiUp);
  // One state at a time holds the slot. The code is set only once the warp has it, so the fight
  // has to wait and must not lose its code meanwhile.
  ASSERT_GT(until([&] { return control->active() == warpState(); }), 0);
  setBossEventCode(4);
  frames(3);
  EXPECT_EQ(bossState()->mStep, cEventBossState::kIdle) << "the warp holds the slot";
  ASSERT_GT(until([&] { return bossState()->mStep != cEventBossState::kIdle; }), 0);
  EXPECT_EQ(getWarpKind(), cEventWarpState::kIdle);

  toBattle();
  // In battle the fight state has given up the slot, so the death state can take it on the next
  // frame even though the fight is not over.
  notifyPlayerDead();
  frames(1);
  EXPECT_EQ(control->active(), control->plDeadState());
}

TEST_F(BossFight, MissingMarkersSkipTheWalkAndTheCameraAndMarkersAreUsedWhenThere) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  boot(0x1000004);
  cGmkWorkfe* mark = place(new cGmkWorkfe(4, 0, 0, 0, 0), 4);
  cGmkWorkfc* frame = place(new cGmkWorkfc(4, 800, 400, 0, 0), 4);
  mark->setPosition(160, 16, 0);
  frame->setPosition(500, 200, 0);
  frames(2);
  boss(10, 4);
  setBossEventCode(4);
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kDoorsClose; }), 0);
  EXPECT_NEAR(pos(p).x, 160.0f, 2.0f) << "walked to the mark";
  toBattle();
  // The frame is centred on 500, 200 and measures 800 by 400, so its sides are 500 - 400 = 100,
  // 200 - 200 = 0, 500 + 400 = 900 and 200 + 200 = 400.
  EXPECT_EQ(std::vector<float>(bossState()->mBossRect, bossState()->mBossRect + 4),
            (std::vector<float>{100, 0, 900, 400}));
  frames(1);
  EXPECT_EQ(cameraLimit(), (std::vector<float>{100, 0, 900, 400})) << "the room's frame limits the camera";

  // A fight with no markers goes straight from the code to the doors.
  game->dropDemo();
  frames(1);
  boot(0x1000004);
  setBossEventCode(7);
  frames(2);
  // The steps are numbered in the order they run. Being at the doors or later after two frames
  // means that the walk and the camera step took no time.
  EXPECT_GE(bossState()->mStep, cEventBossState::kDoorsClose);
}

TEST_F(BossFight, CodeZeroShutsItsDoorTilesOnlyOnceTheDoorSequenceHasPlayed) {
  // The door tiles read below are at columns 168 and 169 and rows 300 and 301, so the map needs at
  // least 170 columns and 302 rows to contain them.
  std::vector<std::string> rows(302, std::string(170, '.'));
  rows.back() = std::string(170, '#');
  qelscroll::Map map = qelscroll::terrainMap(rows, pilottest::legend());
  // The state finds the door sequence by the hash of its name, so the map has to bring one along
  // for the close to have something to wait for.
  map.sequences.push_back({hashName("BossDoor_Close"), 0, 1, 0x8000, {{0, 10}, {0, 10}}});
  startStageScroll(map);
  dorran({100, 16, 0});
  boot(0x1000004);
  QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
  ASSERT_NE(scroll, nullptr);
  setBossEventCode(0);
  ASSERT_GT(until([&] { return bossState()->mStep == cEventBossState::kDoorsClose; }), 0);
  frames(2);
  EXPECT_TRUE(scroll->isSequencePlaying(hashName("BossDoor_Close")));
  // 5 is the tile of the shut door. It must not appear while the sequence plays, or the door would
  // block before it is seen to close.
  EXPECT_NE(scroll->getTile(0, 168, 300), 5) << "not while the doors close";
  // The test stage does not run the scroll's animations: they are stepped
  // here, a frame at a time.
  ASSERT_GT(until([&] {
              scroll->updateFrame();
              return bossState()->mStep == cEventBossState::kStartDemo;
            }),
            0);
  for (int row : {300, 301})
    for (int column : {168, 169}) EXPECT_EQ(scroll->getTile(0, column, row), 5) << column << ", " << row;
}

TEST(BossRows, CodesOutsideTheTableTakeTheDefaultsAndAchievementsFollowTheirFlags) {
  // Codes on both sides of the table, near and far, because a negative code must not be used as an
  // index either.
  for (int32_t code : {-1, -39, 39, 1000}) {
    const cEventBossRow& r = cEventBossState::row(code);
    EXPECT_EQ(r.doors, 0) << code;
    EXPECT_EQ(r.postWarp, 0) << code;
    EXPECT_EQ(r.bgm, 0u) << code;
    EXPECT_EQ(r.banner, 0) << code;
    EXPECT_EQ(r.beatenFlag, -1) << code;
  }
  // Two codes inside the table, so a lookup that always returned the default row would fail.
  EXPECT_EQ(cEventBossState::row(18).bgm, 0x00b87186u);
  EXPECT_EQ(cEventBossState::row(6).gauge, 15);
}

TEST_F(BossFight, TheAchievementsOfCodes2And17NeedTheirFlags) {
  flatStage();
  // No pilot is placed: the achievements depend only on the fight code and the game's flags.
  boot(0x1000004);
  EXPECT_EQ(cEventBossState::achievementOf(2), -1);
  game->setGameFlag(786, true);
  EXPECT_EQ(cEventBossState::achievementOf(2), 8);
  // Code 17 needs all of the flags 34 to 37. Three of the four are set first to show that some of
  // them are not enough.
  for (int f : {34, 35, 36}) game->setGameFlag(f, true);
  EXPECT_EQ(cEventBossState::achievementOf(17), -1) << "flag 37 still clear";
  game->setGameFlag(37, true);
  EXPECT_EQ(cEventBossState::achievementOf(17), 9);
  EXPECT_EQ(cEventBossState::achievementOf(0), 2);
  EXPECT_EQ(cEventBossState::achievementOf(1), -1);
}

// ---- Wormhole ----

TEST_F(PlayStates, TheWormholesSlotRequestEndsAFrameAfterItIsRaised) {
  flatStage();
  dorran({100, 16, 0});
  boot(0x1000004);
  // The slot is chosen before the request and has to come out again as the requested slot once the
  // warp is handed over.
  setHobbWormholeSlot(2);
  requestHobbWormhole();
  ASSERT_GT(until([&] { return isHobbWormholeGo(); }), 0) << "the gimmick may open";
  EXPECT_TRUE(keysLocked());
  // The test plays both partners of the state: here the gimmick that has opened, and further down
  // the pilot who has gone in.
  notifyHobbWormholeOpened();
  ASSERT_GT(until([&] { return hole()->mStep == cEventHobbWormholeState::kWalkIn; }), 0);
  frames(1);
  EXPECT_FALSE(keysLocked()) << "the pilot walks in";
  requestHobbWormhole();
  EXPECT_EQ(hole()->mStep, cEventHobbWormholeState::kWalkIn) << "a second request merges into the first";
  notifyHobbWormholeEntered();
  ASSERT_GT(until([&] { return game->mWarp->mWormhole == 1; }), 0);
  EXPECT_EQ(hole()->mStep, cEventHobbWormholeState::kWarp);
  EXPECT_EQ(game->mWarp->mWormhole, 1);
  EXPECT_EQ(game->mWarp->mSlots[cWarpInfo::kSlotRequested], 2);
  frames(1);
  EXPECT_EQ(hole()->mStep, cEventHobbWormholeState::kFinish) << "flag 8 is outside the busy mask";
}

TEST_F(PlayStates, ThePauseScreensWormholeWaitsForTheVehicleWarp) {
  flatStage();
  dorran({100, 16, 0});
  boot(0x1000004);
  // The warp state is kept from taking it, so the flag stays.
  game->mWarp->mFlags |= cWarpInfo::kRequestBase;
  game->mWarp->mSlots[cWarpInfo::kSlotBaseIndex] = 7;
  // A request from the pause menu has no gimmick to open and no walk, so the state is at kWarp
  // after a single frame.
  hole()->requestFromPauseMenu();
  frames(1);
  EXPECT_EQ(hole()->mStep, cEventHobbWormholeState::kWarp);
  frames(1);
  // Assigned and not added, so the base request goes and the vehicle request is the only bit left
  // for the state to wait on.
  game->mWarp->mFlags = cWarpInfo::kRequestVehicle;
  frames(3);
  EXPECT_EQ(hole()->mStep, cEventHobbWormholeState::kWarp);
  game->mWarp->mFlags = 0;
  // Two frames, because the state passes through kFinish before it is idle.
  frames(2);
  EXPECT_EQ(hole()->mStep, cEventHobbWormholeState::kIdle);
}

TEST_F(PlayStates, TheWormholeIsNotUsableFromAVehicleAnotherRoomOrTheLastPlanetsMap) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  boot(0x1000004);
  EXPECT_FALSE(hole()->isWormholeUsable()) << "no parked vehicle";
  game->setParkedVehicle(120, 16, 0, 0, 0x1000004);
  spawnParkedVehicle();
  frames(1);
  // The answer is kept and not checked against a fixed value. The last check asks only that it
  // comes back once the area and the player kind are restored.
  const bool usable = hole()->isWormholeUsable();
  game->mAreaCode = 0x8000010;
  EXPECT_FALSE(hole()->isWormholeUsable()) << "never on 0x8000010";
  game->mAreaCode = 0x1000004;
  game->setPlayerKind(0);
  EXPECT_FALSE(hole()->isWormholeUsable()) << "a vehicle";
  // The pilot's own kind is the low byte of its definition word, so this undoes the change to kind
  // 0.
  game->setPlayerKind(static_cast<int32_t>(p->mWorkDef & 0xff));
  EXPECT_EQ(hole()->isWormholeUsable(), usable);
}

}  // namespace
