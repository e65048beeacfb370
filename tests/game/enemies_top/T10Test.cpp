#include <cmath>
#include <vector>

#include "game/actor/cWorkDTI.h"
#include "game/enemies_top/cEmWorkT10.h"
#include "tests/game/enemies_top/SeqEnemyFixture.h"

namespace {

class T10Test : public SeqEnemyTest {
 protected:
  // A head made by class name, as stage code makes it, in group 6.
  cEmWorkT10* head(const QelVec3& at, int32_t a, int32_t b) {
    cWork::SPtr w(createWorkByName("cEmWorkT10", a, b, 0, 0));
    cEmWorkT10* h = cEmWorkT10::dtiCast(w.get());
    if (h == nullptr) return nullptr;
    h->setPosition(at.x, at.y, at.z);
    h->attachToLayer(6, nullptr);
    held.push_back(w);
    return h;
  }
  // The chain from its leader to the head, through the links.
  static std::vector<cEmWorkT10*> chainOf(cEmWorkT10* anyMember) {
    std::vector<cEmWorkT10*> out;
    cEmWorkT10* w = anyMember->mLocalParams->mLeaderLink.get();
    while (w != nullptr) {
      out.push_back(w);
      w = w->mLocalParams->mNextLink.get();
    }
    return out;
  }
  static uint8_t flags(const cEmWorkT10* e) { return e->mLocalParams->mFlags[0]; }
};

TEST_F(T10Test, TheCreationValuesGiveTheChainLengthClampedToThirty) {
  struct Case {
    int32_t a, b, further;
  };
  const Case cases[] = {{0, 9, 7}, {2, 0, 7}, {1, 30, 4}, {3, 0, 0}, {3, 1, 0}, {3, 2, 1},
                        {3, 30, 29}, {3, 40, 29}, {3, -5, 29}, {7, 12, 11}};
  for (const Case& k : cases) EXPECT_EQ(cEmWorkT10::chainSegments(k.a, k.b), k.further) << k.a << ", " << k.b;
  openTop();
  keyPlayer({20, 20, 0});
  cEmWorkT10* alone = head({100, 100, 0}, 3, 1);
  cEmWorkT10* longest = head({300, 100, 0}, 3, -5);
  ASSERT_NE(alone, nullptr);
  frames(1);
  EXPECT_NE(flags(alone) & cEmWorkT10::kLeader, 0) << "crawls alone";
  EXPECT_EQ(alone->mLocalParams->mLeaderLink.get(), alone);
  EXPECT_EQ(alone->mLocalParams->mNextLink.get(), nullptr);
  const std::vector<cEmWorkT10*> chain = chainOf(longest);
  ASSERT_EQ(chain.size(), 30u);
  EXPECT_EQ(chain.back(), longest) << "the head comes last";
  EXPECT_NE(flags(chain.front()) & cEmWorkT10::kLeader, 0);
  for (size_t i = 1; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i]->mLocalParams->mLeaderLink.get(), chain.front());
    EXPECT_EQ(flags(chain[i]) & cEmWorkT10::kLeader, 0);
  }
  EXPECT_EQ(live<cEmWorkT10>(6).size(), 31u);
}

TEST_F(T10Test, AHeadMadeThroughItsTypeRecordEqualsOneMadeByItsConstructor) {
  openTop();
  cWork::SPtr byName(createWorkByName("cEmWorkT10", 1, 12, 5, 6));
  cEmWorkT10 direct(1, 12, 5, 6);
  auto* made = cEmWorkT10::dtiCast(byName.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->mLocalParams->mChildCount, direct.mLocalParams->mChildCount);
  EXPECT_EQ(made->mLocalParams->mFlags, direct.mLocalParams->mFlags);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(made->mCreateArgs[i], direct.mCreateArgs[i]);
  EXPECT_EQ(made->mWorkDef, 0x110u);
  EXPECT_STREQ(made->getHitParamLabel(), "EMH10_01");
}

TEST_F(T10Test, TheDormantLeaderCannotBeHitAndWakesWithinOneTwentyEight) {
  openTop();
  eatertest::KeyPlayer* p = keyPlayer({20, 20, 0});
  cEmWorkT10* h = head({250, 120, 0}, 3, 3);
  frames(2);
  cEmWorkT10* leader = chainOf(h).front();
  EXPECT_TRUE(in(leader, "em_T10_co_actApp"));
  EXPECT_EQ(leader->mHitFlags & cHitWork::kHitEnable, 0u);
  const int32_t hp = leader->getHp();
  strike(leader, 1);
  EXPECT_EQ(leader->getHp(), hp);
  playerCentreAt(p, 250 - 129, 120);
  frames(3);
  EXPECT_EQ(flags(leader) & cEmWorkT10::kAwake, 0);
  playerCentreAt(p, 250 - 128, 120);
  frames(1);
  EXPECT_NE(flags(leader) & cEmWorkT10::kAwake, 0);
  EXPECT_NE(leader->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(leader->mLocalParams->mAngle, 270.0f) << "of the turns 45 to 315, the one toward the player";
  EXPECT_NEAR(until([&] { return in(leader, "em_T10_co_actMove"); }, 40), 30, 1) << "after 30 frames";
}

TEST_F(T10Test, FromRestTheLeaderGainsThreePerFrameAndKeepsItsLastMoveWhenStopped) {
  openTop();
  eatertest::KeyPlayer* p = keyPlayer({20, 20, 0});
  cEmWorkT10* leader = head({200, 120, 0}, 3, 0);
  frames(1);
  playerCentreAt(p, 200, 20);
  ASSERT_GT(until([&] { return in(leader, "em_T10_co_actMove"); }, 40), 0);
  std::vector<float> speeds;
  for (int i = 0; i < 21; ++i) {
    speeds.push_back(leader->mLocalParams->mMove.length() * 60.0f);
    frames(1);
  }
  EXPECT_NEAR(speeds[0], 3.0f, 1e-3f) << "3/60 of a pixel in the first moving frame";
  EXPECT_NEAR(speeds[18], 57.0f, 1e-3f);
  EXPECT_NEAR(speeds[19], 60.0f, 1e-3f) << "60 on the twentieth";
  EXPECT_NEAR(speeds[20], 60.0f, 1e-3f);
  const QelVec3 move = leader->mLocalParams->mMove;
  leader->stopCoroutines(cActWork::kActionPriority);
  frames(5);
  EXPECT_EQ(leader->mLocalParams->mMove, move);
}

TEST_F(T10Test, AnAlignedLeaderTouchingAWallRePlansAtOnce) {
  std::vector<std::string> rows = room();
  topStage(rows);
  eatertest::KeyPlayer* p = keyPlayer({20, 20, 0});
  cEmWorkT10* leader = head({200, 190, 0}, 3, 0);
  frames(1);
  // Beyond the wall straight above: waking it turns 45 degrees toward it
  // and heads that way, its target angle its heading.
  playerCentreAt(p, 200, 300);
  ASSERT_GT(until([&] { return in(leader, "em_T10_co_actMove"); }, 40), 0);
  ASSERT_EQ(leader->mLocalParams->mAngle, 45.0f);
  const int hit = until([&] { return (leader->mAdjustControl->mResult.flags & 0xff) != 0; }, 120);
  ASSERT_GT(hit, 0);
  frames(2);
  EXPECT_NE(leader->mLocalParams->mAngle, 45.0f) << "a new target angle: it turns away";
}

TEST_F(T10Test, SegmentsSitTwentyFourAlongTheTrailOrOnItsOldestPoint) {
  openTop();
  cEmWorkT10 leader(0, 0, 0, 0, 0, true, false);
  cEmWorkT10 follower(0, 0, 0, 0, 0, false, false);
  struct Case {
    float step;  // between trail entries, along +x
    float x;     // where the follower ends
  };
  for (const Case& k : {Case{10.0f, 100.0f - 24.0f}, Case{0.5f, 100.0f - 29 * 0.5f}, Case{24.0f, 76.0f}}) {
    for (int i = 0; i < cEmWorkT10::kTrailLength; ++i)
      leader.mLocalParams->mTrail[static_cast<size_t>(i)] = {100.0f - k.step * static_cast<float>(i), 50.0f, 90.0f};
    cEmWorkT10::pullSegment(follower, leader);
    EXPECT_NEAR(follower.mObjController.mPosition.x, k.x, 1e-3f) << "step " << k.step;
    EXPECT_EQ(follower.mObjController.mPosition.y, 50.0f);
    EXPECT_EQ(follower.mLocalParams->mAngle, 90.0f);
    EXPECT_EQ(follower.mLocalParams->mTrail[0].x, follower.mObjController.mPosition.x) << "its own trail grows";
  }
}

TEST_F(T10Test, BehindADeadSegmentTheChainStaysWhereItIs) {
  openTop();
  eatertest::KeyPlayer* p = keyPlayer({20, 20, 0});
  cEmWorkT10* h = head({300, 120, 0}, 3, 5);
  frames(1);
  playerCentreAt(p, 250, 120);
  std::vector<cEmWorkT10*> chain = chainOf(h);
  ASSERT_EQ(chain.size(), 5u);
  ASSERT_GT(until([&] { return in(chain[0], "em_T10_co_actMove"); }, 40), 0);
  frames(60);
  EXPECT_GT((chain[1]->mObjController.mPosition - QelVec3(300, 120, 0)).length(), 1.0f) << "dragged along";
  chain[2]->setKill(true);
  frames(1);
  const QelVec3 behind = chain[3]->mObjController.mPosition, last = h->mObjController.mPosition;
  const QelVec3 second = chain[1]->mObjController.mPosition;
  frames(30);
  EXPECT_EQ(chain[3]->mObjController.mPosition, behind);
  EXPECT_EQ(h->mObjController.mPosition, last);
  EXPECT_NE(chain[1]->mObjController.mPosition, second) << "the segments ahead go on";
}

}  // namespace
