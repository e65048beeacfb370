/*
 * Drives the warp-key check frame by frame in a running scene and watches two results: the request
 * bits in warp->mFlags and the hook counts of the player. The fixture starts a stage scene, puts
 * down two start markers and gives the tests the game manager, its warp table and recorded event
 * states. A test places a player, fills the four nearest-door slots, presses the key for a frame
 * and compares the flags. The check reads the key as held, not as newly pressed, so clearing
 * mFlags is enough to get another request while the key is down.
 */
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cPlWarpController.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/support/AreaSetData.h"
#include "tests/game/support/IdleStage.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

// The test player kind, counting the hooks the warp check calls.
class WarpPlayer : public cTestPlayer {
 public:
  using cTestPlayer::cTestPlayer;
  void leaveSpecialState() override { ++left; }
  void updateSubUnit() override { ++subUnits; }
  // An accepted key press raises left; subUnits rises only when the fade-out of a slot-3 warp has
  // ended.
  int left = 0, subUnits = 0;
};

constexpr QelVec3 kStart0{160.0f, 96.0f, 0.0f};
constexpr QelVec3 kStart1{320.0f, 96.0f, 0.0f};
constexpr uint32_t kStartArea = 0x2010016;

// A stage scene with the set layer's two start markers, the event states as
// plain records, and "MultiUp" pressed through its keyboard key.
class PlWarpCheck : public GameTest {
 protected:
  PlWarpCheck() { mExtraSingletons = {"QelSInputEng"}; }
  void SetUp() override {
    GameTest::SetUp();
    addPackage(playertest::kPackage, playertest::playerPackage());
    // mStageScene is read here, so a derived fixture has to set it in its constructor. Without a
    // stage scene the stage pointer stays null.
    if (mStageScene) stage = startScene<cIdleStage>();
    else startScene();
    setEventStateLink(&states);
    game = getGameManager();
    // A fatal failure here ends SetUp before the null manager is read, and GoogleTest then skips
    // the test body.
    ASSERT_NE(game, nullptr);
    warp = game->mWarp.get();
    game->mAreaCode = kStartArea;
    // The scene makes its own set state current every frame.
    QelSetState& sets = mScene->context().mSetState;
    sets.mAreaHolder = areaSetData({qelsetdata::Set{"main", {}, {}}},
                                   {{"Start0", kStart0.x, kStart0.y, 0}, {"Start1", kStart1.x, kStart1.y, 0}});
    // Lets the scene make the set state with the markers current before a test places its player.
    frames(1);
  }
  void TearDown() override {
    // The link holds the address of a fixture member, so it is cut while the fixture still exists.
    setEventStateLink(nullptr);
    GameTest::TearDown();
  }
  // A player of the view whose position (getPosition, its centre) is `at`;
  // it runs from the next frame.
  WarpPlayer* player(int32_t view, const QelVec3& at) {
    WarpPlayer* p = place(new WarpPlayer(cTestPlayer::kPilot, view == cActWork::kViewTop ? 2 : 1, view), 5);
    game->setPlayer(p);
    cPlWork::cLandingInfo info;
    info.position = at;
    p->findLandingPos(info);
    standAt(p, at);
    return p;
  }
  static void standAt(cPlWork* p, const QelVec3& at) {
    QelVec3 centre;
    p->getPosition(centre);
    // Moves the controller by the error of the centre, which keeps the offset between the two: a
    // centre at y 80 that should be at 96 moves the controller by 16, whatever its own y is.
    p->setControllerPosition(p->mObjController.mPosition + (at - centre));
  }
  void holdWarpKey(bool down) {
    // Goes through the key configuration, so the press follows the first key bound to kKeyMultiUp
    // and not a fixed one.
    const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[kKeyMultiUp][0]);
    if (down) mEngine->keyDown(vk);
    else mEngine->keyUp(vk);
  }
  void setSlots(int32_t s0, int32_t s1, int32_t s2, int32_t s3) {
    const int32_t s[4] = {s0, s1, s2, s3};
    for (int i = 0; i < 4; ++i) warp->mNearest[i] = s[i];
  }
  // One frame with the warp key held from its start; the request word after it.
  uint32_t pressFrame() {
    holdWarpKey(true);
    frames(1);
    return warp->mFlags;
  }

  bool mStageScene = true;
  cSceneStage* stage = nullptr;
  cGameManager* game = nullptr;
  cWarpInfo* warp = nullptr;
  RecordingEventStates states;
};

TEST_F(PlWarpCheck, TheStartMarkerWinsWithinTenPixelsThenTheSlotsDecide) {
  struct Case {
    float dx;
    uint32_t flags;
  };
  // The offset is added to y: 10.0 puts the centre at y 106, which still counts as at the marker,
  // and 10.5 puts it at 106.5, where slot 0 decides. The limit is inclusive, and the marker wins
  // although all four slots are set.
  for (const Case c : {Case{10.0f, cWarpInfo::kRequestPlanetMap}, Case{10.5f, cWarpInfo::kRequestDungeon}}) {
    WarpPlayer* p = player(cActWork::kViewSide, {kStart0.x, kStart0.y + c.dx, 0.0f});
    frames(1);
    setSlots(0, 1, 2, 3);
    warp->mFlags = 0;
    EXPECT_EQ(cPlWarpController::isAtStartMarker(p), c.dx <= 10.0f) << c.dx;
    EXPECT_EQ(pressFrame(), c.flags) << "at " << c.dx << " pixels";
    EXPECT_EQ(p->left, 1) << "the player left its special state, " << c.dx;
    EXPECT_EQ(p->subUnits, 0);
    holdWarpKey(false);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(PlWarpCheck, TheFirstSetSlotDecidesTheRequest) {
  WarpPlayer* p = player(cActWork::kViewSide, {32.0f, 32.0f, 0.0f});
  frames(1);
  struct Case {
    int32_t slots[4];
    uint32_t flags;
  };
  // Slots are tried from 0 upwards and -1 means empty. The last row holds door 0, which must count
  // as a door.
  const Case cases[] = {
      {{0, 1, 2, 3}, cWarpInfo::kRequestDungeon},
      {{-1, 1, 2, -1}, cWarpInfo::kRequestInner},  // slots 1 and 2: only the Inner door
      {{-1, -1, 2, 3}, cWarpInfo::kRequestSide},
      {{-1, -1, -1, 0}, cWarpInfo::kRequestDimension},
  };
  for (const Case& c : cases) {
    setSlots(c.slots[0], c.slots[1], c.slots[2], c.slots[3]);
    // The request of the former row would make the warp busy and block this one; the key is still
    // down from the previous press.
    warp->mFlags = 0;
    EXPECT_TRUE(canStartWarp(p));
    EXPECT_EQ(pressFrame(), c.flags) << c.slots[0] << c.slots[1] << c.slots[2] << c.slots[3];
  }
}

TEST_F(PlWarpCheck, OnePressRequestsOneWarp) {
  WarpPlayer* p = player(cActWork::kViewSide, {32.0f, 32.0f, 0.0f});
  setSlots(-1, 4, -1, -1);
  frames(1);
  EXPECT_EQ(pressFrame(), cWarpInfo::kRequestInner);
  frames(30);
  EXPECT_EQ(warp->mFlags, cWarpInfo::kRequestInner) << "held on while the warp is busy";
  EXPECT_EQ(p->left, 1);
  EXPECT_FALSE(canStartWarp(p));
}

TEST_F(PlWarpCheck, NothingIsRequestedWithoutTheKeyOrWhileWarpsAreHeld) {
  WarpPlayer* p = player(cActWork::kViewSide, {32.0f, 32.0f, 0.0f});
  setSlots(0, -1, -1, -1);
  frames(1);
  frames(5);
  EXPECT_EQ(warp->mFlags, 0u) << "the key is not held";

  struct Case {
    const char* name;
    std::function<void()> hold, release;
  };
  const std::vector<Case> cases = {
      {"keys locked", [&] { p->mKeyMode = cWork::kKeyLocked; }, [&] { p->mKeyMode = cWork::kKeyFree; }},
      {"input locked", [&] { stage->context().mInputLock = true; }, [&] { stage->context().mInputLock = false; }},
      {"warps forbidden", [&] { stage->mWarpForbidden = 1; }, [&] { stage->mWarpForbidden = 0; }},
      {"boss appearing", [&] { states.boss.mFlags = cEventBossRecord::kAppearanceGo; },
       [&] { states.boss.mFlags = 0; }},
      {"another warp under way", [&] { warp->mFlags = 0x80; }, [&] { warp->mFlags = 0; }},
  };
  for (const Case& c : cases) {
    c.hold();
    const uint32_t before = warp->mFlags;
    // Masks out the bits the case raised itself: with 0x80 already set, only new request bits
    // count.
    EXPECT_EQ(pressFrame() & ~before, 0u) << c.name;
    EXPECT_EQ(p->left, 0) << c.name;
    // The key comes up before the block is lifted; otherwise the frame below would turn the held
    // key into a request.
    holdWarpKey(false);
    c.release();
    frames(1);
  }
  // A boss appearance lets the warp through during a fight spanning maps;
  // the pending slot request (0x8) is no warp in progress.
  states.boss.mFlags = cEventBossRecord::kAppearanceGo;
  warp->mFlags = cWarpInfo::kFlagMarked | 0x8;
  // Slot 0 still holds door 0 from the start of the test, so the Dungeon bit joins the two bits
  // already set.
  EXPECT_EQ(pressFrame(), cWarpInfo::kFlagMarked | 0x8 | cWarpInfo::kRequestDungeon);
}

class PlWarpCheckOutsideAStage : public PlWarpCheck {
 protected:
  PlWarpCheckOutsideAStage() { mStageScene = false; }
};

TEST_F(PlWarpCheckOutsideAStage, NoWarpIsRequested) {
  // Area, marker and slots would all allow a warp, which leaves the scene as the reason for the
  // refusal.
  WarpPlayer* p = player(cActWork::kViewTop, kStart0);
  setSlots(0, 1, 2, 3);
  frames(1);
  EXPECT_FALSE(canStartWarp(p));
  EXPECT_EQ(pressFrame(), 0u);
  EXPECT_EQ(p->left, 0);
}

TEST_F(PlWarpCheck, ASideViewPlayerNeedsASlotATopViewPlayerDoesNot) {
  WarpPlayer* side = player(cActWork::kViewSide, kStart0);
  frames(1);
  EXPECT_TRUE(cPlWarpController::isAtStartMarker(side));
  EXPECT_FALSE(canStartWarp(side)) << "no slot set, even on the start marker";
  EXPECT_EQ(pressFrame(), 0u);
  side->setKill(true);
  holdWarpKey(false);
  frames(1);

  game->mAreaCode = 0x2010018;  // a top-view area left by no start marker
  WarpPlayer* top = player(cActWork::kViewTop, kStart0);
  frames(1);
  EXPECT_TRUE(canStartWarp(top));
  // leaveSpecialState is called once the conditions for a warp hold, even when neither marker nor
  // slot yields a request.
  EXPECT_EQ(pressFrame(), 0u) << "nothing applies";
  EXPECT_EQ(top->left, 1) << "yet the check ran through";
  cActWork::SPtr other(new cActWork);
  EXPECT_FALSE(canStartWarp(other.get())) << "no player";
}

TEST_F(PlWarpCheck, TheNineStartWarpAreasAndTheStart1Area) {
  WarpPlayer* p = player(cActWork::kViewTop, kStart0);
  frames(1);
  // Held through both loops; clearing mFlags is what lets the next frame request again. No slot is
  // set, so a request can only come from the marker.
  holdWarpKey(true);
  for (uint32_t area : {0x2010016u, 0x2010017u, 0x301001bu, 0x301001cu, 0x401001eu, 0x4010020u, 0x5010021u,
                        0x6010025u, 0x7010028u}) {
    game->mAreaCode = area;
    warp->mFlags = 0;
    frames(1);
    EXPECT_EQ(warp->mFlags, cWarpInfo::kRequestPlanetMap) << std::hex << area;
  }
  // Area 0x600002a starts at "Start1" but is left through no marker.
  game->mAreaCode = cPlWarpController::kStart1Area;
  for (const QelVec3& at : {kStart0, kStart1}) {
    standAt(p, at);
    warp->mFlags = 0;
    frames(1);
    EXPECT_EQ(warp->mFlags, 0u) << at.x;
  }
}

TEST_F(PlWarpCheck, InnerDoorFourOfPlanetEightNeedsThePlayerGroupFlag) {
  game->mAreaCode = 0x8010005;
  game->setPlayerKind(1);
  WarpPlayer* p = player(cActWork::kViewSide, {32.0f, 32.0f, 0.0f});
  // Door 4 in slot 1 together with an area code whose top byte is 8 selects the guarded door. The
  // count of 1 at the end covers two presses: the refused one does not make the player leave its
  // special state.
  setSlots(-1, 4, -1, -1);
  frames(1);
  EXPECT_EQ(pressFrame(), 0u) << "flag 164 clear";
  EXPECT_FALSE(game->isGameFlag(32));
  holdWarpKey(false);
  frames(1);
  game->setGameFlag(164, true);
  EXPECT_EQ(pressFrame(), cWarpInfo::kRequestInner);
  EXPECT_TRUE(game->isGameFlag(32)) << "the door's game flag";
  EXPECT_EQ(p->left, 1);
}

// The slot-3 warp tells the player when its fade-out has ended: the warp
// state raises 0x20 for the fade-out and drops it with the request still set.
TEST_F(PlWarpCheck, TheSlot3NoticeEndsInUpdateSubUnitAfterTheFadeOut) {
  WarpPlayer* p = player(cActWork::kViewSide, {32.0f, 32.0f, 0.0f});
  setSlots(-1, -1, -1, 7);
  frames(1);
  EXPECT_EQ(pressFrame(), cWarpInfo::kRequestDimension);
  holdWarpKey(false);
  frames(10);
  EXPECT_EQ(p->subUnits, 0) << "the fade-out has not begun";
  // The test plays the part of the warp state by raising and dropping this bit. The request bit
  // stays set throughout, which tells a finished fade-out from a cancelled warp.
  warp->mFlags |= cWarpInfo::kFlagWarpRunning;
  frames(16);
  EXPECT_EQ(p->subUnits, 0) << "the fade-out runs";
  warp->mFlags &= ~cWarpInfo::kFlagWarpRunning;
  frames(1);
  EXPECT_EQ(p->subUnits, 1) << "the frame the fade-out ended";
  frames(10);
  EXPECT_EQ(p->subUnits, 1) << "once";
}

TEST_F(PlWarpCheck, ACancelledSlot3WarpNeverReachesUpdateSubUnit) {
  for (bool fadeBegun : {false, true}) {
    WarpPlayer* p = player(cActWork::kViewSide, {32.0f, 32.0f, 0.0f});
    setSlots(-1, -1, -1, 7);
    warp->mFlags = 0;
    frames(1);
    EXPECT_EQ(pressFrame(), cWarpInfo::kRequestDimension);
    holdWarpKey(false);
    if (fadeBegun) {
      warp->mFlags |= cWarpInfo::kFlagWarpRunning;
      frames(3);
    }
    setSlots(-1, -1, -1, -1);
    // Cancelling drops the request together with the running bit, so the loss of that bit must not
    // be taken for the end of a fade-out. This is tried before the fade and three frames into it.
    warp->mFlags = 0;
    frames(10);
    EXPECT_EQ(p->subUnits, 0) << "fade begun " << fadeBegun;
    p->setKill(true);
    frames(1);
  }
}

}  // namespace
