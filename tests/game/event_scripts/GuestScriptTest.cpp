// The guest pilot's scripts as a player meets them: every guest row's
// events, boss demos, flags, item messages and rewards in one table, the
// operations each variant takes from its base or replaces, and the steps a
// few variants keep or add: area B's key check that never entered a talk,
// area F's crack, area E's map, the guardian's map on every defeat, the
// road past boss 06 and the final area's pilot, song and reward.
#include <algorithm>
#include <bit>
#include <cstring>
#include <set>

#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/record/HitParamData.h"
#include "game/event_scripts/cExPlayerSkarle_EvAB.h"
#include "game/event_scripts/cExPlayerSkarle_EvCEF.h"
#include "game/event_scripts/cExPlayerSkarle_EvMid.h"
#include "game/event_scripts/cExPlayerSkarle_EvOmega.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cTaskEventBooter.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cSaveBytes.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cItmWork00.h"
#include "game/hud/cHudPL.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"
#include "game/menus/cHudPopupWindow.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using Labels = std::vector<std::string>;

// The tests boot a guest row with bootGuest, ask for an event or a boss demo, and let play() run
// it to its end while noting what was shown. The flag lists taken before and after then tell what
// the demo changed.
class GuestScripts : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    addTalks("txt_item_get.tb2", {"R-JUMP", "KEY_05", "KEY_12", "SPIRAL", "MAP_E-03", "FA-BLAST", "SKARLE_SUB4",
                                  "MAP_G-01"});
  }
  void TearDown() override {
    // Some tests give the game a player held by a pointer local to the test body, so the game's
    // player is taken out before the base tears the scene down.
    game()->setPlayer(nullptr);
    ScriptTest::TearDown();
  }

  // The guest's two scripts of the row, registered as the booter's caller
  // registers them.
  cTaskEvent* bootGuest(uint32_t row) {
    // createGuestArea turns a missing creator into the empty script, so a row without a guest
    // class still gets an area script. The area is registered under "main" ahead of the common
    // one. It is returned as a raw pointer for tests that look into it, while the fixture keeps
    // the common script in its own member.
    cTaskEvent* area = cTaskEventBooter::createGuestArea(cTaskEventBooter::guestCreator(row), demo);
    demo->registEvent(hashName("main"), area);
    common = new cExPlayerSkarle_EvCommon(demo);
    demo->registEvent(hashName("common"), common.get());
    return area;
  }
  void clearFlags() {
    for (int32_t f = 0; f < cGameManager::kGameFlagCount; ++f) game()->setGameFlag(f, false);
    std::memset(game()->mSystemFlags, 0, sizeof game()->mSystemFlags);
  }
  // Collected in ascending order, which the binary searches in the table test depend on.
  std::vector<int32_t> gameFlags() const {
    std::vector<int32_t> on;
    for (int32_t f = 0; f < cGameManager::kGameFlagCount; ++f)
      if (game()->isGameFlag(f)) on.push_back(f);
    return on;
  }
  // Also ascending, and compared with the expected list as it is, so a table row must list its
  // system flags in rising order.
  std::vector<int32_t> systemFlags() const {
    std::vector<int32_t> on;
    for (int32_t f = 0; f < cGameManager::kSystemFlagCount; ++f)
      if (game()->isSystemFlag(f)) on.push_back(f);
    return on;
  }

  // What a player saw while the demos ran.
  struct Seen {
    // One entry for each message closed with Decide, with the text up to its first '>' removed.
    Labels popups;
    bool talked = false, pictured = false, popupSkippable = false;
  };
  std::string popupText() const {
    cHudPopupWindow* popup = seq->getPopup();
    cHudTextBase* text = popup ? popup->message() : nullptr;
    // Gives an empty string while there is no popup or its message is not there yet, so callers
    // need no check of their own.
    return text ? text->textSprite()->mText.c_str() : "";
  }
  // Runs until no demo runs, answering the boss's appearance, the item-get
  // handshake and each popup with Decide.
  Seen play(int limit = 1500) {
    Seen seen;
    std::string shown;
    for (int n = 0; n < limit; ++n) {
      // These two lines give the answers the demos wait for. Bit 8 is the boss's turn and is
      // answered with bit 12; bit 10 is the item-get and is answered with bit 13. Without them a
      // waiting demo would use up the whole limit.
      if (demo->checkFlagBit(8) && !demo->checkFlagBit(12)) demo->setFlagBit(12, true);
      if (demo->checkFlagBit(10) && !demo->checkFlagBit(13)) demo->setFlagBit(13, true);
      seen.talked = seen.talked || talking();
      seen.pictured = seen.pictured || !picture().empty();
      if (seq->getPopup()) {
        const std::string text = popupText();
        // Keeps the longest text seen while the popup is up, so a message read when only partly
        // shown or already emptied does not replace the full one.
        if (text.size() > shown.size()) shown = text;
        seen.popupSkippable = seen.popupSkippable || demo->mSkipAllowed != 0;
        // Decide is tapped on passes 5, 15, 25 and so on, and the passes between just step a
        // frame, so the button is not tapped on every pass and the message has frames to appear.
        if (n % 10 == 5) tap(kDecide);
        else frames(1);
        continue;
      }
      if (!shown.empty()) {
        // Runs on the first pass without a popup, so two messages count as two only when such a
        // pass lies between them. If the text has no '>', find gives npos, adding 1 wraps to 0 and
        // the whole text is kept.
        seen.popups.push_back(shown.substr(shown.find('>') + 1));
        shown.clear();
      }
      // Passes 0 to 3 step on regardless, which gives a requested demo time to start before "no
      // demo running" is taken as its end.
      if (n > 3 && !demoRunning()) break;
      frames(1);
    }
    return seen;
  }
};

// ---- The booter's guest rows ----

TEST(GuestBooter, EachGuestRowIsItsStandardRowsClassWithTheGuestsOperations) {
  for (uint32_t row = 0; row < cTaskEventBooter::kAreaRows; ++row) {
    SCOPED_TRACE(row);
    // The creators are given a null demo here, since only the class information and the names are
    // read and no event is run.
    QelTSharedPointer<cTaskEvent> standard(cTaskEventBooter::standardCreator(row)(nullptr));
    QelTSharedPointer<cTaskEvent> guest(cTaskEventBooter::createGuestArea(cTaskEventBooter::guestCreator(row), nullptr));
    const std::string base = standard->getDTI()->getName();
    if (!cTaskEventBooter::guestCreator(row)) {
      EXPECT_STREQ(guest->getDTI()->getName(), "cEv0000");
      continue;
    }
    EXPECT_NE(base, "cEv0000") << "no guest class without a script of its own";
    // substr(1) drops the leading 'c' of the base's name: "cEvA_Side" becomes "EvA_Side" and the
    // guest class must be "cExPlayerSkarle_EvA_Side".
    EXPECT_EQ(std::string(guest->getDTI()->getName()), "cExPlayerSkarle_" + base.substr(1));
    // getParent is the direct parent, so a guest class derived through another class would fail
    // here even though isBaseOf below would still hold.
    EXPECT_EQ(guest->getDTI()->getParent(), standard->getDTI()) << "registered under its base";
    EXPECT_TRUE(standard->getDTI()->isBaseOf(guest->getDTI()));
    EXPECT_EQ(guest->getEventNameHash(), hashName(guest->getEventName()));
    const std::string name = guest->getEventName();
    EXPECT_EQ(name.rfind("ExPlayerSkarle : ", 0), 0u) << name;
  }
  // 48 is the first low byte past the tables, where the lookup must give null and not read on.
  EXPECT_EQ(cTaskEventBooter::guestCreator(48), nullptr);
}

TEST(GuestBooter, ACreationThatMakesNothingGivesTheEmptyScript) {
  // The creator itself is present here but returns null. The result must be the same empty script
  // that a row without a creator gets.
  auto none = [](EvCmdSeq::cDemo*) -> cTaskEvent* { return nullptr; };
  QelTSharedPointer<cTaskEvent> area(cTaskEventBooter::createGuestArea(none, nullptr));
  ASSERT_TRUE(area);
  EXPECT_STREQ(area->getDTI()->getName(), "cEv0000");
}

TEST(GuestBooter, DebugNamesFollowTheBasesWithTheE1ScriptNamedAsE3) {
  struct Case {
    uint32_t row;
    const char* name;
  };
  const Case cases[] = {{2, "ExPlayerSkarle : Area A Side"}, {30, "ExPlayerSkarle : Mid D2"},
                        {33, "ExPlayerSkarle : Mid E3"},     {35, "ExPlayerSkarle : Mid E3"},
                        {41, "ExPlayerSkarle : Area Mid G4"}, {44, "ExPlayerSkarle : Area Mid Grd"}};
  // Rows 33 and 35 share one name and therefore one hash, so an area script's name alone does not
  // tell these two rows apart.
  for (const Case& c : cases) {
    QelTSharedPointer<cTaskEvent> area(cTaskEventBooter::guestCreator(c.row)(nullptr));
    EXPECT_STREQ(area->getEventName(), c.name) << c.row;
    EXPECT_EQ(area->getEventNameHash(), hashName(c.name)) << c.row;
  }
  QelTSharedPointer<cTaskEvent> common(new cExPlayerSkarle_EvCommon(nullptr));
  EXPECT_STREQ(common->getEventName(), "ExPlayerSkarle : Common");
}

// ---- Every variant ----

// One request to a guest row's scripts and what it leaves behind: the game
// flags that changed (a minus for one cleared; a flag's twin changes with
// it), the system flags set, the item messages shown, the running event
// recorded (-1 not checked) and the demo-flag bits set and clear at the
// end. The standard scripts set the same flags and give the same items and
// placements, with talks.
enum class Ask { kEvent, kStart, kEnd };
struct VariantCase {
  uint32_t row;
  Ask ask;
  int32_t number;
  // Raised after the row's scripts are made and before the request, so these flags belong to the
  // state before and do not count as changed.
  std::vector<int32_t> preset;
  bool started;
  // The changed flags are sorted before the comparison and may be listed in any order; the system
  // flags may not.
  std::vector<int32_t> changed, system;
  Labels popups;
  int32_t runningEvent = -1;
  std::vector<int32_t> bitsOn = {}, bitsOff = {};
};

// The eight key flags of area B. With all of them set, event 22 is refused and event 23 takes its
// place.
std::vector<int32_t> guestKeyFlags() {
  std::vector<int32_t> v;
  for (int32_t f = 286; f <= 293; ++f) v.push_back(f);
  return v;
}
std::vector<int32_t> withFlags(std::vector<int32_t> a, std::initializer_list<int32_t> b) {
  // The result is not sorted, which is fine for a preset because its flags are raised one at a
  // time.
  a.insert(a.end(), b);
  return a;
}

TEST_F(GuestScripts, EveryVariantSetsItsBasesFlagsAndGivesItsItemsWithoutATalk) {
  const std::vector<VariantCase> cases = {
      // Area A: the arrival's flag without the talk's system flag; the boss
      // talk's flag and ability without its talk flag 102.
      {2, Ask::kEvent, 2, {}, true, {96}, {}, {}},
      {2, Ask::kEvent, 3, {}, false, {}, {}, {}},
      {2, Ask::kEvent, 4, {}, false, {}, {}, {}},
      {2, Ask::kEvent, 9, {1, 307}, true, {103}, {8}, {}},
      {3, Ask::kStart, 0, {}, true, {}, {}, {}, -1, {16, 9}},
      {3, Ask::kEnd, 0, {16}, true, {}, {}, {}, -1, {11}, {16}},
      {3, Ask::kEnd, 1, {}, true, {}, {}, {}, -1, {11}, {17}},
      // Area B.
      {4, Ask::kEvent, 13, {}, true, {107}, {}, {}},
      {4, Ask::kEvent, 13, {107}, false, {}, {}, {}},
      {4, Ask::kEnd, 10, {}, true, {}, {19}, {}, 19, {11}, {15, 16}},
      {5, Ask::kEvent, 16, {}, true, {110, 308, 346}, {15}, {"R-JUMP"}},
      {5, Ask::kEvent, 17, {}, false, {}, {}, {}},
      {5, Ask::kEvent, 21, {114}, true, {116, 170}, {21}, {}},
      {5, Ask::kEvent, 21, {}, false, {}, {}, {}},
      {5, Ask::kEvent, 22, {116}, true, {117}, {22}, {}},
      {5, Ask::kEvent, 22, withFlags(guestKeyFlags(), {116}), false, {}, {}, {}},
      {5, Ask::kEvent, 23, withFlags(guestKeyFlags(), {116, 170}), true, {118, 296, -170}, {23}, {}, -1, {}, {19}},
      {5, Ask::kEnd, 2, {}, true, {109}, {14}, {}, -1, {11}, {15}},
      {5, Ask::kEnd, 2, {109}, true, {}, {}, {}, -1, {11}},
      {5, Ask::kStart, 7, {}, true, {}, {}, {}, -1, {17, 9}},
      // Area C: the pan and the appearance on the first fight; the mid-boss's
      // flags once, without its talk's system flag.
      {6, Ask::kEvent, 24, {}, true, {119}, {}, {}},
      {6, Ask::kEvent, 25, {}, false, {}, {}, {}},
      {6, Ask::kStart, 30, {}, true, {122}, {27}, {}, 27, {15, 9}},
      {6, Ask::kEnd, 30, {}, true, {}, {}, {}, -1, {11}, {15}},
      {7, Ask::kEnd, 12, {}, true, {121, 313, 351}, {}, {}, 26, {11}, {15}},
      {7, Ask::kEnd, 12, {121}, true, {}, {}, {}, 26, {11}},
      // Area E: the map the guest can only get here.
      {10, Ask::kEvent, 36, {}, true, {131}, {}, {}},
      {10, Ask::kEvent, 39, {}, false, {}, {}, {}},
      {10, Ask::kEvent, 0, {}, false, {}, {}, {}},
      {10, Ask::kEnd, 16, {}, true, {133, 314, 352, 279}, {38}, {"SPIRAL", "MAP_E-03"}, 38, {11}, {16}},
      // Area F: the crack and its key, the blast and the guest's fourth
      // sub-weapon.
      {12, Ask::kEvent, 47, {}, true, {142}, {}, {}},
      {12, Ask::kEvent, 48, {}, true, {143, 252}, {48}, {"KEY_05"}},
      {12, Ask::kEvent, 49, {}, true, {144}, {}, {}},
      {12, Ask::kEvent, 54, {146}, true, {149, 172}, {}, {}},
      {12, Ask::kEvent, 55, {149}, true, {150}, {}, {}},
      {12, Ask::kEvent, 56, {149, 295, 172}, true, {151, 298, -172}, {56}, {"KEY_12"}},
      {12, Ask::kEnd, 15, {}, true, {146, 311, 349, 427, 428}, {51}, {"FA-BLAST", "SKARLE_SUB4"}, 51, {11}, {15}},
      {12, Ask::kEnd, 15, {146}, true, {}, {}, {}, 51, {11}},
      {13, Ask::kEnd, 33, {}, true, {}, {}, {}, -1, {11}, {18}},
      {43, Ask::kStart, 33, {}, true, {}, {}, {}, -1, {18, 9}},
      // The final area (its arrival plays by itself, so it is preset).
      {16, Ask::kEvent, 65, {}, true, {160, 261}, {65}, {}},
      {16, Ask::kEvent, 68, {160}, false, {}, {}, {}},
      {16, Ask::kEvent, 69, {160}, false, {}, {}, {}},
      {16, Ask::kEvent, 71, {160}, true, {166}, {71}, {}},
      {16, Ask::kStart, 19, {160}, true, {167}, {}, {}, 72, {19, 9}},
      {16, Ask::kStart, 19, {160, 167}, true, {}, {}, {}, 72, {19, 9}},
      {16, Ask::kEnd, 19, {160}, true, {}, {}, {}, -1, {2, 11}},
      {16, Ask::kStart, 13, {160}, true, {}, {}, {}, -1, {17, 9}},
      {17, Ask::kEvent, 66, {}, false, {}, {}, {}},
      {17, Ask::kEnd, 34, {}, true, {162, 306}, {67}, {}, 67, {11}},
      // The middle areas.
      {18, Ask::kEnd, 4, {}, true, {}, {}, {}, -1, {11}, {15}},
      {27, Ask::kStart, 37, {}, true, {}, {}, {}, -1, {16, 9}},
      {29, Ask::kEnd, 20, {}, true, {}, {}, {}, -1, {11}, {18}},
      {30, Ask::kStart, 3, {}, true, {128}, {33}, {}, 33, {15, 9}},
      {30, Ask::kEnd, 3, {}, true, {129, 248}, {34}, {}, 34, {11}, {15}},
      {30, Ask::kEnd, 3, {129}, true, {}, {}, {}, 34, {11}},
      {35, Ask::kStart, 21, {}, true, {}, {}, {}, -1, {15, 9}},
      {35, Ask::kEnd, 21, {}, true, {}, {}, {}, -1, {11}, {15}},
      {38, Ask::kEnd, 17, {}, true, {154, 283}, {59}, {}, 59, {11}, {15}},
      {39, Ask::kStart, 28, {}, true, {}, {}, {}, -1, {17, 9}},
      {40, Ask::kEnd, 27, {}, true, {156, 285}, {61}, {}, 61, {11}, {18}},
      {40, Ask::kStart, 31, {}, true, {}, {}, {}, -1, {16, 9}},
      {41, Ask::kEnd, 36, {}, true, {158}, {}, {}, 63, {4, 11}, {2, 15}},
      {41, Ask::kEnd, 36, {158, 296, 297, 298}, true, {}, {}, {}, 63, {4, 11}, {2}},
      {44, Ask::kEnd, 11, {}, true, {282}, {32}, {"MAP_G-01"}, 32, {3, 11}, {15}},
      {44, Ask::kEnd, 11, {282, 127}, true, {}, {32}, {"MAP_G-01"}, 32, {3, 11}, {15}},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " ask " << int(c.ask) << " number " << c.number);
    // The order matters: the previous row's demos are ended and given two frames to finish, and
    // only then are the flags and demo bits cleared. Clearing first would let a late exit step
    // leave its marks in this case.
    demo->endEvents();
    frames(2);
    clearFlags();
    for (int32_t bit = 0; bit < 32; ++bit) demo->setFlagBit(bit, false);
    // No case expects 159, so a running event that matches the table was recorded by this request
    // and is not left over from the one before.
    demo->mRunningEvent = 159;
    bootGuest(c.row);
    for (int32_t f : c.preset) game()->setGameFlag(f, true);
    const std::vector<int32_t> before = gameFlags();
    // Only an event request reports whether it was taken. The boss calls return nothing, so their
    // rows carry started as true.
    bool started = true;
    if (c.ask == Ask::kEvent) started = request(c.number);
    else if (c.ask == Ask::kStart) demo->startBossStartDemo(c.number);
    else demo->startBossEndDemo(c.number);
    EXPECT_EQ(started, c.started);
    // Read before any frame is run, so the boss call has to record the number at once and not in a
    // later step of the demo.
    if (c.runningEvent >= 0) EXPECT_EQ(demo->mRunningEvent, c.runningEvent);
    const Seen seen = play();
    EXPECT_FALSE(seen.talked) << "no talk";
    EXPECT_FALSE(seen.pictured) << "no picture";
    EXPECT_FALSE(seen.popupSkippable) << "item messages are shown with skipping off";
    EXPECT_EQ(seen.popups, c.popups);
    std::vector<int32_t> changed;
    // Row 5's event 23 begins with 116, 170 and 286 to 293 set. Afterwards 118 and 296 are new and
    // 170 is gone, so the list becomes -170, 118, 296. The presets that stayed set appear on both
    // sides and drop out.
    const std::vector<int32_t> after = gameFlags();
    for (int32_t f : after)
      if (!std::binary_search(before.begin(), before.end(), f)) changed.push_back(f);
    for (int32_t f : before)
      if (!std::binary_search(after.begin(), after.end(), f)) changed.push_back(-f);
    std::vector<int32_t> want = c.changed;
    std::sort(want.begin(), want.end());
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, want);
    EXPECT_EQ(systemFlags(), c.system);
    for (int32_t bit : c.bitsOn) EXPECT_TRUE(demo->checkFlagBit(bit)) << "demo bit " << bit;
    for (int32_t bit : c.bitsOff) EXPECT_FALSE(demo->checkFlagBit(bit)) << "demo bit " << bit;
  }
}

// ---- The operations each variant takes ----

TEST_F(GuestScripts, ReceiverTalksAndUnknownBossesFindNoGuestDemo) {
  for (uint32_t row : {2u, 3u, 5u, 7u, 12u, 16u, 30u, 41u, 44u}) {
    SCOPED_TRACE(row);
    demo->endEvents();
    frames(2);
    clearFlags();
    // Flag 160 keeps row 16 from starting its arrival by itself, which would put a running demo in
    // the way of the requests below.
    game()->setGameFlag(160, true);
    bootGuest(row);
    // The standard common script answers 5, 6, 75 and 149 from this list; with the guest's common
    // script the same requests find nothing.
    for (int32_t number : {5, 6, 75, 100, 149}) EXPECT_FALSE(request(number)) << number;
    // Bits 15 to 19 are the ones the bosses' own demos raise and lower. They start clear and must
    // still be clear at the end, as number 99 belongs to no boss and gets only the default demos
    // with bits 9 and 11.
    for (int32_t bit = 15; bit <= 19; ++bit) demo->setFlagBit(bit, false);
    demo->setFlagBit(9, false);
    demo->startBossStartDemo(99);
    play();
    EXPECT_TRUE(demo->checkFlagBit(9)) << "the default start demo's end";
    demo->startBossEndDemo(99);
    play();
    EXPECT_TRUE(demo->checkFlagBit(11));
    for (int32_t bit = 15; bit <= 19; ++bit) EXPECT_FALSE(demo->checkFlagBit(bit)) << bit;
  }
}

TEST_F(GuestScripts, ASkipIsIgnoredExceptWhereTheVariantKeepsItsBasesSkip) {
  struct Case {
    uint32_t row;
    int32_t running, seenFlag;
    bool stops;
  };
  // Each base would let its event be skipped once its system flag is set.
  // Area A's side view and the D02 hall ignore the skip; area C's top view
  // keeps its base's decision and area F's side view forwards to it.
  const Case cases[] = {{2, 9, 8, false}, {30, 34, 34, false}, {7, 26, 26, true}, {12, 51, 51, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    demo->endEvents();
    frames(2);
    clearFlags();
    // Flag 34, for example, is word 1, bit 2. With the flag set the base would allow the skip, so
    // a sequence that keeps running shows the variant's own refusal.
    game()->mSystemFlags[c.seenFlag / 32] |= 1u << (c.seenFlag % 32);
    bootGuest(c.row);
    // No demo is started: a wait long enough to outlast the test, bit 6 and the running number are
    // all that the skip decision needs.
    seq->pushCommand(evcmd::wait(200.0f));
    seq->run();
    demo->setFlagBit(6, true);
    demo->mRunningEvent = c.running;
    frames(2);
    // Confirms the wait is still going just before the skip, so that leaving the running state
    // afterwards can be put down to the skip.
    ASSERT_EQ(seq->state(), EvCmdSeq::cEventSequence::kRunning);
    skip();
    frames(2);
    EXPECT_EQ(seq->state() != EvCmdSeq::cEventSequence::kRunning, c.stops);
    // Where the skip was ignored the wait is still pending, and it has to be gone before the next
    // row is booted.
    seq->stop();
    demo->setFlagBit(6, false);
    frames(2);
  }
}

// ---- Steps a few variants keep or add ----

TEST_F(GuestScripts, AreaAsBossTalkFlagsGiveTheAbilityWhetherOrNotTheBossTalkWasHeard) {
  for (bool talkHeard : {false, true}) {
    SCOPED_TRACE(talkHeard);
    demo->endEvents();
    frames(2);
    clearFlags();
    bootGuest(2);
    for (int32_t f : {1, 307}) game()->setGameFlag(f, true);
    game()->setGameFlag(102, talkHeard);
    // The ability word goes from 0x9 (1001) to 0xD (1101): event 9 adds the bit 0x4 and keeps the
    // two already there. The result is the same with flag 102 set or clear.
    cSaveBytes::put32(game()->mGameRecord + cGameManager::kRecAbility, 0x9);
    EXPECT_TRUE(request(9));
    play();
    EXPECT_EQ(cSaveBytes::get32(game()->mGameRecord + cGameManager::kRecAbility), 0xDu);
    EXPECT_EQ(systemFlags(), std::vector<int32_t>{8});
  }
}

TEST_F(GuestScripts, AreaBsKeyCheckLeavesADemoItNeverEnteredWithoutLiftingAnotherLock) {
  bootGuest(5);
  // Event 21 is refused without flag 114.
  game()->setGameFlag(114, true);
  // The boss fight's state holds a lock of the player's keys.
  seq->lockPlayerKey(true);
  ASSERT_EQ(seq->keyLockCount(), 1);
  // Hidden beforehand, so that finding it shown later is the work of the demo's end.
  gHudPLVisible = false;
  ASSERT_TRUE(request(21));
  frames(1);
  // Starts at 1 for the frame already run. The cap of 100 only stops a demo that hangs; the
  // expected length is 15 to 20 frames.
  int frames_ = 1;
  while (demoRunning() && frames_ < 100) {
    frames(1);
    ++frames_;
  }
  EXPECT_GE(frames_, 15) << "the end's wait";
  EXPECT_LE(frames_, 20);
  EXPECT_TRUE(gHudPLVisible) << "the cockpit is shown";
  EXPECT_EQ(seq->keyLockCount(), 1) << "the fight's lock stays";
  EXPECT_EQ(mScene->playerKeyLockCount(), 1);
  EXPECT_TRUE(game()->isSystemFlag(21));
  seq->lockPlayerKey(false);
  EXPECT_EQ(mScene->playerKeyLockCount(), 0);
  EXPECT_EQ(seq->keyLockCount(), 0) << "the nested count never goes below 0";
}

TEST_F(GuestScripts, AreaBsFieldTalkRepeatsUntilEveryKeyIsFoundThenTheLastOnePlaysOnce) {
  bootGuest(5);
  game()->setGameFlag(116, true);
  for (int n = 0; n < 2; ++n) {
    // The talk sets 117 when it plays, so it is cleared for each pass and must be found set again
    // afterwards.
    game()->setGameFlag(117, false);
    EXPECT_TRUE(request(22));
    play();
    EXPECT_TRUE(game()->isGameFlag(117));
  }
  // Completing the eight flags swaps the answers: 22 is now refused and 23 starts, and 23 itself
  // is refused once it has played.
  for (int32_t f = 286; f <= 293; ++f) game()->setGameFlag(f, true);
  EXPECT_FALSE(request(22));
  EXPECT_TRUE(request(23));
  play();
  EXPECT_TRUE(game()->isGameFlag(296)) << "the key's flag without its message";
  EXPECT_FALSE(request(23));
}

TEST_F(GuestScripts, AreaFsCrackOpensOnceWithItsKeyAndTheTalkFlagsLeaveTheRunningEventAlone) {
  QelTSharedPointer<RecordingWork> crack(new RecordingWork);
  auto* area = static_cast<cExPlayerSkarle_EvF_Side*>(bootGuest(12));
  // The crack is registered by name before any event is asked for, so the demo has a work to send
  // its messages to.
  demo->registWork(hashName(cEvF_Side::kCrack), crack.get());
  // 54 serves as a marker. Events 47 and 49 only set their flags and must leave it, while 48 runs
  // as a real demo and puts its own number there.
  area->mCurrentEvent = 54;
  for (int32_t number : {47, 49}) {
    EXPECT_TRUE(request(number));
    play();
    EXPECT_EQ(area->mCurrentEvent, 54) << number;
  }
  EXPECT_TRUE(request(48));
  frames(1);
  EXPECT_EQ(area->mCurrentEvent, 48);
  const Seen seen = play();
  EXPECT_EQ(seen.popups, Labels{"KEY_05"});
  std::vector<uint32_t> values;
  // Other messages to the crack are ignored. Of the crack command exactly one may be logged,
  // carrying the start value; a second opening would add another element and fail the comparison.
  for (const RecordingWork::Message& m : crack->log)
    if (m.command == cEvF_Side::kCrackCommand) values.push_back(m.a);
  EXPECT_EQ(values, std::vector<uint32_t>{uint32_t(cEvF_Side::kCrackStart)})
      << "the batch ran to its end, so the key follows without the second opening";
}

// A boss of the enemies' group with the definition word given.
struct FormWork : cEmWork {
  explicit FormWork(uint32_t def) : cEmWork(0, 0, 0, 0, 0) {
    // The boss kind and the definition word mark this work as the form a script is looking for; a
    // test also adds it to the enemies' group.
    setType(kWorkKindBoss);
    setWorkDef(def);
  }
  // Starting with 100 hit points makes a later 0 a real change.
  void loadHitParam(HitParamData& out) override { out.mHp = 100; }
};

TEST_F(GuestScripts, TheGuestKeepsItsOwnPilotForTheSecondForm) {
  cPlWork::SPtr pilot = createPlayerOfKind(7, 0, 0);
  ASSERT_TRUE(pilot);
  takeOver(*game(), *pilot, 7);
  frames(1);
  game()->setGameFlag(160, true);
  bootGuest(16);
  // Ending the first form swaps the player within one frame. The new one must be another object of
  // the same kind 7, with full hit points, and the camera must be at the change point.
  demo->startBossEndDemo(cEvOmega_Side::kFirstFormId);
  frames(1);
  EXPECT_TRUE(demo->checkFlagBit(11));
  cPlWork* now = getPlayer();
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, pilot.get()) << "a new player at the change point";
  EXPECT_EQ(game()->playerKind(), 7) << "character 2, form 1";
  EXPECT_EQ(now->getHp(), now->getHpMax());
  EXPECT_EQ(mScene->getCamera()->mPosition.x, cEvOmega_Side::kChangePoint.x);
  // The replacement was made by the script and not by this test, so it is marked for removal here.
  now->setKill(true);
}

// The guest player's answer to its information's song request, counted.
struct SongHooks : cPlSkarleInformation::cPlayerHooks {
  // Only counts the call, so the test can tell how many times a demo asked for the song to be
  // kept.
  void keepModeCantraSound() override { ++kept; }
  int kept = 0;
};

TEST_F(GuestScripts, TheFinalesFadeTurnsThePilotRightAndItsEndFinishesTheFirstFormWithTheSongKept) {
  QelTSharedPointer<RecordingWork> player(new RecordingWork);
  game()->setPlayer(player.get());
  QelTSharedPointer<cPlSkarleInformation> info(new cPlSkarleInformation);
  QelTSharedPointer<SongHooks> hooks(new SongHooks);
  game()->installGuestInfo(info.get());
  info->setPlayer(player.get());
  info->setPlayerHooks(player.get(), hooks.get());
  // Turned left first, because otherwise the check that she faces right would pass without the
  // demo doing anything.
  player->setDirection(cActWork::kDirLeft);
  QelTSharedPointer<FormWork> form(new FormWork(cEvOmega_Side::kFirstFormDef));
  form->attachToLayer(6, nullptr);
  game()->getWorkGroup(cWorkGroup::kEnemies)->add(form.get());
  frames(1);
  game()->setGameFlag(160, true);
  bootGuest(16);
  EXPECT_TRUE(request(72));
  frames(1);
  // Still alive after the demo's first frame, which together with the 0 after play() places the
  // first form's end at the demo's end and not its start.
  EXPECT_TRUE(form->getHp() > 0) << "the first form lives while the demo runs";
  const Seen seen = play();
  EXPECT_FALSE(seen.talked);
  EXPECT_FALSE(player->isFacingLeft());
  EXPECT_EQ(form->getHp(), 0) << "the exit step ends the first form";
  EXPECT_EQ(hooks->kept, 1) << "the song goes on through the finale";
  EXPECT_FALSE(request(72)) << "the trigger where the first form's end sets her down does not play it again";
  form->setKill(true);
  // The second form's end keeps it too and marks the last fight's end.
  demo->startBossEndDemo(cEvOmega_Side::kSecondFormId);
  play();
  EXPECT_EQ(hooks->kept, 2);
  EXPECT_TRUE(demo->checkFlagBit(2));
  // The information is held by a local pointer, so the game has to let go of it before the test
  // body ends.
  game()->installGuestInfo(nullptr);
}

TEST_F(GuestScripts, TheRushRewardDropsOneItemAtATimeIntoTheGuestsOwnLink) {
  game()->setGameFlag(160, true);
  auto* area = static_cast<cExPlayerSkarle_EvOmega_Side*>(bootGuest(16));
  // The request returns false and still has an effect: the item is dropped as a side effect of
  // asking. The later calls therefore ignore the result and look only at the link.
  EXPECT_FALSE(request(158)) << "answered as no event, like the base";
  frames(2);
  QelObject* first = area->mGuestItem.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(area->mItem.get(), nullptr) << "the base's link is not used";
  auto* item = cItmWork00::dtiCast(first);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->mObjController.mPosition.x, cExPlayerSkarle_EvOmega_Side::kItemX);
  request(158);
  frames(2);
  EXPECT_EQ(area->mGuestItem.get(), first) << "no second item while the first lies there";
  // Once the item is killed the link reads null again, which would allow another drop. Setting the
  // collected flag before the next request shows that an empty link alone is not enough.
  item->setKill(true);
  frames(2);
  EXPECT_EQ(area->mGuestItem.get(), nullptr);
  game()->setGameFlag(cExPlayerSkarle_EvOmega_Side::kItemGotFlag, true);
  request(158);
  frames(2);
  EXPECT_EQ(area->mGuestItem.get(), nullptr) << "none once collected";
}

TEST_F(GuestScripts, TheFinalAreasArrivalAsksForAnAutoSaveAndShowsNothing) {
  game()->mAutoSaveRequest = 0;
  bootGuest(16);
  // Nothing is requested here. Booting the row with flag 160 clear is enough to start the arrival,
  // which is why the other tests of this row set the flag first.
  frames(1);
  const Seen seen = play();
  EXPECT_FALSE(seen.talked);
  EXPECT_TRUE(game()->isGameFlag(160)) << "main starts the arrival by itself";
  EXPECT_TRUE(game()->isGameFlag(261));
  EXPECT_TRUE(game()->isSystemFlag(65));
  // Exactly one request, counted from the 0 set before booting.
  EXPECT_EQ(game()->mAutoSaveRequest, 1);
}

TEST_F(GuestScripts, BossThreesPanPlaysOnlyOnTheFirstFight) {
  for (bool again : {false, true}) {
    SCOPED_TRACE(again);
    demo->endEvents();
    frames(2);
    auto* area = static_cast<cExPlayerSkarle_EvC_Side*>(bootGuest(6));
    // Set in both passes, since the first fight's demo raises 122 itself and the flag decides
    // whether the pan is played.
    game()->setGameFlag(122, again);
    demo->setFlagBit(9, false);
    demo->startBossStartDemo(cEvC_Side::kBossId);
    // Bit 8 marks the point where the demo waits for the boss, and nothing has answered it yet. On
    // a first fight the camera target exists by then and is already on its move action; on a later
    // one there is none.
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8); }, 100, "the boss's turn"));
    cGmkWorkBs03CameraTarget* target = area->cameraTarget();
    EXPECT_EQ(target != nullptr, !again);
    if (target) EXPECT_EQ(target->mActionHash, hashName("coActionMove"));
    // play() answers bit 8 with bit 12, which lets the start demo go on to its end and raise bit 9
    // in both cases.
    play();
    EXPECT_TRUE(demo->checkFlagBit(9));
  }
}

}  // namespace
