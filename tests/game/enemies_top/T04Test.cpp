/*
 * Runs a cEmWorkT04 on a map of empty tiles against a player whose forward key the test chooses,
 * and checks its facing, its choice to attack, its shot, its shield and its moving variant. The
 * key decides whether the player counts as turned away, so one position can bring an attack or
 * none. A test places its actors, steps frames until the action hash or the shells change, and
 * then reads the enemy's state. Enemies placed through the fixture are also held by it, so their
 * fields stay readable after a kill.
 */
#include <cmath>
#include <vector>

#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cDirVector.h"
#include "game/enemies_top/cEmWorkT04.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

// A top-view player whose forward key the test sets.
struct KeyPlayer : cTestPlayer {
  KeyPlayer() : cTestPlayer(kPilot, 1, kViewTop) {}
  int32_t getForwardKey() override { return key; }
  // Tests write this directly, also in the middle of a run, to turn the player around without
  // moving it.
  int32_t key = 0;
};

class T04Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kT04Package, qeldemo::t04Package());
    std::vector<std::string> rows(15, std::string(26, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {}));
  }
  cEmWorkT04* t04(const QelVec3& at, int32_t a = cEmWorkT04::kStanding) {
    cEmWorkT04* e = place(new cEmWorkT04(a, 0, 0, 0), 6);
    e->setPosition(at.x, at.y, at.z);
    held.push_back(cEmWorkT04::SPtr(e));
    return e;
  }
  KeyPlayer* player(const QelVec3& at, int32_t key) {
    KeyPlayer* p = place(new KeyPlayer, 5);
    p->setPosition(at.x, at.y, at.z);
    p->key = key;
    // The newest player placed becomes the manager's player, so a loop over cases can replace the
    // last one.
    if (cGameManager* gm = getGameManager()) gm->setPlayer(p);
    return p;
  }
  // Gives the hash of the rectangle track playing under the named holder node. It is 0 when the
  // hit sequence, the node or its sub-sequence is missing, so a lost holder shows as a mismatch
  // and not as a null access.
  static uint32_t rects(cEmWorkT04* e, const char* holder) {
    QelObjSeq* hit = e->mHitSeq.get();
    QelObjSeq::QelNode* node = hit != nullptr ? hit->findNode(hashName(holder), true) : nullptr;
    return node != nullptr && node->mSubSequence ? node->mSubSequence->trackHash() : 0;
  }
  static bool attacking(cEmWorkT04* e) { return e->mActionHash == hashName("coActionAttack"); }
  std::vector<cEmWorkT04::SPtr> held;
};

TEST_F(T04Test, ItFacesThePlayerInEightDirectionsWithItsBodyAndShield) {
  struct Case {
    QelVec3 offset;
    int16_t dir;
    const char *track, *body, *shield;
  };
  // Five of the eight directions. The wait tracks name a diagonal with its side first (LeftDown),
  // the rectangle tracks with its height first (DL).
  const Case cases[] = {
      {{0, -80, 0}, 1, "Down_Wait", "Atari_Body_D", "Atari_Shi_D"},
      {{0, 80, 0}, 6, "Up_Wait", "Atari_Body_U", "Atari_Shi_U"},
      {{-80, 0, 0}, 3, "Left_Wait", "Atari_Body_L", "Atari_Shi_L"},
      {{70, 70, 0}, 7, "RightUp_Wait", "Atari_Body_UR", "Atari_Shi_UR"},
      {{-70, -70, 0}, 0, "LeftDown_Wait", "Atari_Body_DL", "Atari_Shi_DL"},
  };
  // One enemy serves all the cases, so they also check the turn from the facing before, such as
  // from down to up.
  cEmWorkT04* e = t04({200, 120, 0});
  KeyPlayer* p = player({200, 40, 0}, 9);
  for (const Case& c : cases) {
    QelVec3 centre;
    e->getCenterPos(centre);
    // The offset is meant for a point 8 above the player's position: for the left case the
    // position is 80 left of the centre and 8 below it.
    p->setPosition(centre.x + c.offset.x, centre.y + c.offset.y - 8.0f, 0);
    frames(2);
    EXPECT_EQ(e->mDirIndex, c.dir) << c.track;
    EXPECT_EQ(track(e->mSeq.get()), hashName(c.track)) << c.track;
    EXPECT_EQ(rects(e, "Body"), hashName(c.body)) << c.track;
    EXPECT_EQ(rects(e, "Shield"), hashName(c.shield)) << c.track;
  }
  EXPECT_EQ(e->getSpriteSizeClass(), 2);
  EXPECT_STREQ(e->getHitParamLabel(), "EMH04_01");
}

TEST_F(T04Test, ItAttacksOnlyWhenThePlayerTurnsItsBack) {
  // The player below and to the left: keys 0, 1 and 3 lead away.
  struct Case {
    int32_t key;
    bool attacks;
  };
  for (const Case& c : {Case{7, false}, Case{9, false}, Case{-1, false}, Case{1, true}, Case{3, true}}) {
    cEmWorkT04* e = t04({200, 140, 0});
    KeyPlayer* p = player({120, 60, 0}, c.key);
    // The limit of 300 frames is well past the 120-frame pause, so a result of -1 means a refusal
    // and not a late attack.
    const int at = until([&] { return attacking(e); }, 300);
    if (c.attacks) {
      EXPECT_GE(at, 120) << "key " << c.key << ": not before the 120-frame pause";
      EXPECT_LE(at, 123) << "key " << c.key;
    } else {
      EXPECT_EQ(at, -1) << "key " << c.key << " never turns its back";
    }
    e->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(T04Test, WithoutAPlayerTheKeyCountsAsZero) {
  // No player: the target point is the origin. Seen from the enemy it lies
  // below and to the left (key 0 turns away) or above and to the right (it does not).
  cEmWorkT04* belowLeft = t04({200, 140, 0});
  // The variables tell where the origin lies, not the enemy: from (-200, -200) it is 200 up and
  // 200 to the right.
  cEmWorkT04* aboveRight = t04({-200, -200, 0});
  frames(200);
  EXPECT_TRUE(attacking(belowLeft));
  EXPECT_FALSE(attacking(aboveRight));
}

TEST_F(T04Test, TheShotLeavesWithin45DegreesOfTheFrozenFacing) {
  cEmWorkT04* e = t04({200, 160, 0});
  KeyPlayer* p = player({200, 40, 0}, 1);
  ASSERT_GT(until([&] { return attacking(e); }, 200), 0);
  EXPECT_EQ(e->mDirIndex, 1);
  // The player steps beside the enemy: more than 45 degrees off its facing.
  p->setPosition(360, 160, 0);
  // The sign takes 30 frames and the shot comes 9 frames into the attack track, so 45 frames leave
  // a little room.
  ASSERT_GT(until([&] { return !shells().empty(); }, 45), 0);
  EXPECT_EQ(e->mDirIndex, 1) << "the facing is frozen during the attack";
  auto* move = cBaseAngleMoveControl::dtiCast(shells().front()->getMoveControl());
  ASSERT_NE(move, nullptr);
  // Down is 270 degrees and the player now stands to the right, near 360. The shot may turn 45
  // degrees at most, so it stops at 270 + 45 = 315.
  EXPECT_NEAR(move->mAngle, 315.0f, 1e-3f);
  EXPECT_NEAR(move->mSpeed, 4.0f, 1e-4f);
  EXPECT_EQ(shells().front()->mSeqHash, hashName("Shell_S"));
}

TEST_F(T04Test, TheShieldIsDownFromTheSignUntil60FramesAfterTheAttack) {
  cEmWorkT04* e = t04({200, 160, 0});
  player({200, 40, 0}, 1);
  frames(2);
  const size_t raised = e->mHitParams->mDefenceRects.size();
  EXPECT_EQ(raised, 2u) << "the body's and the shield's defence rectangles";
  ASSERT_GT(until([&] { return attacking(e); }, 200), 0);
  frames(1);
  EXPECT_EQ(rects(e, "Shield"), hashName("Atari_None")) << "down with the sign";
  EXPECT_EQ(e->mHitParams->mDefenceRects.size(), raised - 1) << "only the body's";
  EXPECT_EQ(rects(e, "Body"), hashName("Atari_Body_D"));
  // Starts at 1 because the checks above have already seen one frame with the shield down.
  int none = 1;
  const int back = until([&] {
    if (rects(e, "Shield") == hashName("Atari_None")) ++none;
    EXPECT_EQ(rects(e, "Body"), hashName("Atari_Body_D"));
    return rects(e, "Shield") == hashName("Atari_Shi_D");
  }, 200);
  ASSERT_GT(back, 0);
  // Sign 30, the attack track (the shot 9 frames into it), then 60 frames.
  EXPECT_NEAR(none, 30 + qeldemo::kT04AttackLength + 60, 2);
  EXPECT_EQ(track(e->mSeq.get()), hashName("Down_AttackBack"));
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionWait"); }, 40), 0) << "and starts over";
}

TEST_F(T04Test, TheMovingVariantClosesInAndFiresOnlyAtRest) {
  cEmWorkT04* e = t04({200, 200, 0}, cEmWorkT04::kMoving);
  KeyPlayer* p = player({200, 20, 0}, 6);  // faces the enemy
  // Longer than the 120-frame pause, yet the enemy still creeps, since the player is facing it.
  frames(150);
  EXPECT_LT(pos(e).y, 190.0f) << "creeping toward the player";
  auto* move = cAngleAccDecMoveControl::dtiCast(e->getMoveControl());
  ASSERT_NE(move, nullptr);
  EXPECT_LE(move->mVelocity.length(), 1.0f + 1e-4f);
  p->key = 1;
  // The request comes first, while the enemy may still be moving; the attack action has to wait
  // until it has stopped.
  ASSERT_GT(until([&] { return e->mIsAttackReq != 0; }, 5), 0);
  const int rest = until([&] { return attacking(e); }, 200);
  // From the full speed of 1 the stop takes about 1 / 0.015 = 67 frames; 30 frames would shed just
  // 0.45.
  EXPECT_GT(rest, 30) << "the deceleration at 0.015 a frame takes its time";
  EXPECT_FALSE(move->mActive);
}

}  // namespace
