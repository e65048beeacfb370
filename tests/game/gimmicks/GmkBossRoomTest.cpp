// The boss-room shutters: solid from the frame their boss's battle starts
// until the boss event code leaves their boss, then gone for good; never
// solid for a beaten boss.
#include <gtest/gtest.h>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/events/cEventBossTable.h"
#include "game/gimmicks/cGmkWorkfa.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

// Plays a boss's battle by hand around shutters placed as actors. The boss code given to
// reportBoss() and the started bit flipped by battle() are the state the shutters watch; frames()
// then lets them react, and solidBody() reads the outcome from the adjust control. The beaten flag
// has to be set before the shutter is made, as the last test does.
class GmkBossRoomTest : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    startStageScroll();
  }
  // The shutter's body while it stands in the solid ring, else null.
  static const QelObjAdjust* solidBody(cGmkBaseEventBoss* shutter) {
    // A shutter without an adjust control counts as open, the same as one whose body is not
    // linked.
    if (!shutter->mAdjustControl) return nullptr;
    const QelObjAdjust::SPtr body = shutter->mAdjustControl->getObjAdjust();
    return body && body->isLinked() ? body.get() : nullptr;
  }
  void battle(bool on) {
    if (on) states.boss.mFlags |= cEventBossRecord::kBattleStarted;
    else states.boss.mFlags &= ~uint32_t{cEventBossRecord::kBattleStarted};
  }
};

TEST_F(GmkBossRoomTest, AShutterIsSolidFromTheBattleStartUntilTheEventCodeChanges) {
  struct Case {
    cGmkBaseEventBoss* shutter;
    uint32_t code, def;
  };
  cGmkWorkfa* a = actor(new cGmkWorkfa(2, 32, 96, 0, 0));
  cGmkWorkfb* b = actor(new cGmkWorkfb(2, 16, 64, 0, 0));
  // The shared pointers keep both shutters alive after they are killed, so isKill() and mWorkFlags
  // can still be read at the end.
  cGmkBaseEventBoss::SPtr holdA(a), holdB(b);
  a->setPosition(300, 48, 0);
  b->setPosition(100, 48, 0);
  reportBoss(2);
  frames(5);
  EXPECT_EQ(solidBody(a), nullptr) << "open before the battle";
  battle(true);
  frames(1);
  for (const Case c : {Case{a, 0x1000010, 250}, Case{b, 0x1010010, 251}}) {
    const QelObjAdjust* body = solidBody(c.shutter);
    ASSERT_NE(body, nullptr) << "solid in the frame the flag is seen: " << c.def;
    EXPECT_EQ(body->mAttributes, c.code);
    EXPECT_EQ(c.shutter->mWorkDef, c.def);
  }
  EXPECT_EQ(solidBody(a)->mBox.width, 32.0f);
  EXPECT_EQ(solidBody(a)->mBox.height, 96.0f);
  frames(30);
  EXPECT_NE(solidBody(a), nullptr);
  // Clearing the bit alone must not open them: of the two conditions, only the change of code from
  // 2 to 5 below does.
  battle(false);
  frames(1);
  EXPECT_NE(solidBody(a), nullptr) << "the battle flag is not looked at again";
  reportBoss(5);
  frames(1);
  for (cGmkBaseEventBoss* s : {static_cast<cGmkBaseEventBoss*>(a), static_cast<cGmkBaseEventBoss*>(b)}) {
    EXPECT_EQ(solidBody(s), nullptr) << "open in the first frame the code differs";
    EXPECT_TRUE(s->isKill());
    EXPECT_NE(s->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u) << "gone for good";
  }
}

TEST_F(GmkBossRoomTest, TheShutterOfABeatenBossNeverCloses) {
  game().setGameFlag(getBossBeatenFlag(2), true);
  cGmkWorkfa* a = actor(new cGmkWorkfa(2, 32, 96, 0, 0));
  cGmkBaseEventBoss::SPtr hold(a);
  reportBoss(2);
  battle(true);
  // Boss 2 is reported and its battle is on, which closes the shutters of the test above within
  // one frame, so the flag alone accounts for the open state here.
  frames(5);
  EXPECT_EQ(solidBody(a), nullptr);
  EXPECT_TRUE(a->isKill());
}

}  // namespace
