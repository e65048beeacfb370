/*
 * Covers the free functions through which actors report events to, and query, the event states and
 * the game manager. A call passes two gates: there must be a game manager, and the installed state
 * link must supply the state concerned. If either is lacking, a query answers its default and a
 * notice is dropped. The first test runs without an application; the others use ActTest's running
 * game and its recording states.
 */
#include <functional>
#include <string>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "tests/game/actor/ActActors.h"

namespace {

// Every query answers its default and every notice is dropped, even with a
// state link installed: without an application there is no game manager.
TEST(EventNotices, WithoutAGameManagerQueriesAnswerTheirDefaults) {
  ASSERT_EQ(getGameManager(), nullptr);
  // The link is installed on purpose, so that the missing game manager alone must stop the
  // notices.
  RecordingEventStates states;
  setEventStateLink(&states);
  notifyPlayerDead();
  notifyPlayerDeadEnd();
  requestWarpKind7();
  setBossEventCode(3);
  notifyBossAppearanceStart();
  notifyBossDefeated();
  notifyBossDeathEnd();
  setDemoFlagBit13();
  setWormholeFlag1();
  setWormholeFlag4();
  setWormholeFlag8();
  setWormholeValue(9);
  setWormholeByte26();
  EXPECT_EQ(getWarpKind(), 0);
  // The default boss event code is 39 and not 0, so callers cannot take 0 to mean that there is no
  // code.
  EXPECT_EQ(getBossEventCode(), 39);
  EXPECT_FALSE(isBossAppearanceGo());
  EXPECT_FALSE(isBossDefeated());
  EXPECT_FALSE(isBossDeathEnded());
  EXPECT_FALSE(isBossBattleStarted());
  EXPECT_FALSE(getDemoFlagBit10());
  EXPECT_FALSE(isWormholeFlag2());
  // Values that differ from a default vector show that a failed search leaves the caller's
  // position as it was.
  QelVec3 pos(1.0f, 2.0f, 3.0f);
  bool left = true;
  EXPECT_FALSE(findSetMarker(pos, left, "Start0"));
  EXPECT_EQ(pos.x, 1.0f);
  // Nothing reached the states.
  EXPECT_EQ(states.plDead.mStart + states.plDead.mEnd, 0);
  EXPECT_EQ(states.boss.mFlags, 0u);
  EXPECT_EQ(states.wormhole.mFlags, 0u);
  EXPECT_EQ(states.wormhole.mValue, 0);
  // The link points at a local object, so it must be removed before this test returns, or later
  // tests would reach a dead one.
  setEventStateLink(nullptr);
}

using EventNoticesInGame = ActTest;

TEST_F(EventNoticesInGame, NoticesWriteTheirStates) {
  struct Notice {
    const char* name;
    std::function<void()> call;
    std::function<bool(RecordingEventStates&)> done;
  };
  // Flag words are compared whole, so a notice that sets a further bit fails. Setting a code
  // stores it and also raises bit 0x01; the wormhole value raises flag byte 0 and the byte notice
  // flag byte 2, each without the other.
  const std::vector<Notice> notices = {
      {"dead", notifyPlayerDead, [](auto& s) { return s.plDead.mStart == 1 && s.plDead.mEnd == 0; }},
      {"dead end", notifyPlayerDeadEnd, [](auto& s) { return s.plDead.mEnd == 1 && s.plDead.mStart == 0; }},
      {"code", [] { setBossEventCode(7); }, [](auto& s) { return s.boss.mFlags == 0x01 && s.boss.mCode == 7; }},
      {"appearance", notifyBossAppearanceStart, [](auto& s) { return s.boss.mFlags == 0x04; }},
      {"defeated", notifyBossDefeated, [](auto& s) { return s.boss.mFlags == 0x08; }},
      {"death end", notifyBossDeathEnd, [](auto& s) { return s.boss.mFlags == 0x10; }},
      {"wormhole 1", setWormholeFlag1, [](auto& s) { return s.wormhole.mFlags == 0x01; }},
      {"wormhole 4", setWormholeFlag4, [](auto& s) { return s.wormhole.mFlags == 0x04; }},
      {"wormhole 8", setWormholeFlag8, [](auto& s) { return s.wormhole.mFlags == 0x08; }},
      {"value", [] { setWormholeValue(-12); },
       [](auto& s) { return s.wormhole.mValue == -12 && s.wormhole.mFlagBytes[0] == 1 && s.wormhole.mFlagBytes[2] == 0; }},
      {"byte", setWormholeByte26, [](auto& s) { return s.wormhole.mFlagBytes[2] == 1 && s.wormhole.mFlagBytes[0] == 0; }},
  };
  for (const Notice& n : notices) {
    // Assigning over the object clears what the last notice wrote while its address, which a state
    // link would hold, stays the same.
    states = RecordingEventStates();
    n.call();
    EXPECT_TRUE(n.done(states)) << n.name;
  }
}

TEST_F(EventNoticesInGame, QueriesReadTheirStatesAndDefaultWithoutThem) {
  states.warp = 5;
  states.boss.mCode = 12;
  // These are the bits the four boss queries look at; 0x01 and 0x04 are left out and come in the
  // second half.
  states.boss.mFlags = 0x02 | 0x08 | 0x10 | 0x20;
  states.wormhole.mFlags = 0x02;
  EXPECT_EQ(getWarpKind(), 5);
  EXPECT_EQ(getBossEventCode(), 12);
  EXPECT_TRUE(isBossAppearanceGo());
  EXPECT_TRUE(isBossDefeated());
  EXPECT_TRUE(isBossDeathEnded());
  EXPECT_TRUE(isBossBattleStarted());
  EXPECT_TRUE(isWormholeFlag2());
  // Now the other bits are set instead: 0x0d is 0x01, 0x04 and 0x08 without 0x02. A query that
  // tested for any set bit would wrongly answer true.
  states.boss.mFlags = 0x01 | 0x04;
  states.wormhole.mFlags = 0x0d;
  EXPECT_FALSE(isBossAppearanceGo());
  EXPECT_FALSE(isBossDefeated());
  EXPECT_FALSE(isBossDeathEnded());
  EXPECT_FALSE(isBossBattleStarted());
  EXPECT_FALSE(isWormholeFlag2());
  // States missing from the control: defaults, and notices change nothing.
  states.hasWarp = states.hasBoss = states.hasWormhole = states.hasPlDead = false;
  notifyBossDefeated();
  setBossEventCode(3);
  notifyPlayerDead();
  setWormholeFlag1();
  // The recorded warp is still 5 and the boss code still 12, so these defaults show that a missing
  // state is not read.
  EXPECT_EQ(getWarpKind(), 0);
  EXPECT_EQ(getBossEventCode(), 39);
  EXPECT_FALSE(isBossDefeated());
  EXPECT_EQ(states.boss.mFlags, 0x05u);
  EXPECT_EQ(states.plDead.mStart, 0);
  EXPECT_EQ(states.wormhole.mFlags, 0x0du);
  // No state link at all: the same.
  setEventStateLink(nullptr);
  EXPECT_EQ(getBossEventCode(), 39);
  EXPECT_FALSE(isWormholeFlag2());
}

TEST_F(EventNoticesInGame, DemoFlagsAndTheWarpRequestGoThroughTheGameManager) {
  cGameManager* gm = getGameManager();
  ASSERT_NE(gm, nullptr);
  EvCmdSeq::cDemo* demo = gm->getDemo();
  ASSERT_NE(demo, nullptr);
  EXPECT_FALSE(getDemoFlagBit10());
  demo->mDemoFlags = 0x400;
  EXPECT_TRUE(getDemoFlagBit10());
  // Every bit except bit 10 is set, so the query has to test that one bit.
  demo->mDemoFlags = ~0x400u;
  EXPECT_FALSE(getDemoFlagBit10());
  demo->mDemoFlags = 0;
  setDemoFlagBit13();
  // Bit 13 is 1 << 13 = 0x2000.
  EXPECT_EQ(demo->mDemoFlags, 0x2000u);
  // A bit set beforehand shows that the request adds to the flags: 0x1 | 0x100 = 0x101.
  gm->mWarp->mFlags = 0x1;
  requestWarpKind7();
  EXPECT_EQ(gm->mWarp->mFlags, 0x101u);
}

TEST_F(EventNoticesInGame, WithoutASetLayerNoMarkerIsFound) {
  QelVec3 pos;
  bool left = false;
  EXPECT_FALSE(findSetMarker(pos, left, "Start0"));
  // A null marker name is also answered with false when there is no set layer.
  EXPECT_FALSE(findSetMarker(pos, left, nullptr));
}

}  // namespace
