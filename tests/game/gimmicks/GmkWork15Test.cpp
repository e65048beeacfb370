// Gimmick 15: the cuttable barrier cut by its hit points and grown back with
// them full once the player has left its place, its strike only on actors
// pressed against it, the break for good by a kind-1 rectangle and the
// placement that names no valid length.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cHitParams.h"
#include "game/gimmicks/cGmkWork15.h"
#include "tests/game/gimmicks/StageGimmickFixture.h"
#include "tools/demo/QelDemoStageGimmicks.h"

namespace {

// Frames in one phase of the demo barrier's animation. The waits below are built from it, so they
// follow the package if its length changes.
constexpr float kTrackLength = qeldemo::kBarrierPhaseFrames;

class GmkWork15Test : public StageGimmickTest {
 protected:
  // The package is added before any barrier is made, since the tests compare its track names. The
  // player starts at (380, 200), outside the area that keeps a cut barrier open.
  void SetUp() override {
    StageGimmickTest::SetUp();
    addPackage("Set15_01.osb", qeldemo::barrierPackage());
    startStageScroll();
    player = actor(new TestPlayer);
    player->moveTo(380, 200);
    game().setPlayer(player);
    frames(1);
  }
  cGmkWork15* barrier(int32_t orientation, int32_t cells, float x, float y) {
    cGmkWork15* b = place(new cGmkWork15(orientation, cells, 0, 0), 6);
    b->setPosition(x, y, 0);
    // The extra reference keeps the barrier readable after it has ended itself, which the test of
    // invalid lengths relies on when it asks isKill().
    held.push_back(b);
    return b;
  }
  static uint32_t track(const cGmkWork15* b) {
    const QelObjSeq* seq = b->mSeq.get();
    return seq != nullptr ? seq->trackHash() : 0;
  }
  // Blocking means that an adjust body exists and is linked. A missing control or body counts as
  // not solid instead of failing.
  static bool solid(const cGmkWork15* b) {
    const QelObjAdjust::SPtr body = b->mAdjustControl ? b->mAdjustControl->getObjAdjust() : nullptr;
    return body && body->isLinked();
  }
  TestPlayer* player = nullptr;
  std::vector<cGmkWork15::SPtr> held;
};

TEST_F(GmkWork15Test, ACutBarrierRevivesWithFullHitPointsEachTimeOnceThePlayerHasLeft) {
  cGmkWork15* b = barrier(cGmkWork15::kHorizontal, 5, 200, 100);
  frames(2);
  EXPECT_EQ(b->mWorkDef, cGmkWork15::kWorkDef);
  EXPECT_TRUE(solid(b));
  EXPECT_EQ(track(b), hashName("Yoko_5code_on"));
  const int32_t full = b->getHp();
  ASSERT_GT(full, 0);
  // The second round starts from a revived barrier and must behave just like the first, which
  // shows that neither the hit points nor the state wear out.
  for (int round = 0; round < 2; ++round) {
    // The damage equals the full hit points, so a single strike brings them exactly to zero.
    strike(200, 100, 0, static_cast<float>(full));
    ASSERT_EQ(b->mState, cGmkWork15::kCut) << round;
    EXPECT_FALSE(solid(b)) << "no longer blocks";
    EXPECT_FALSE(b->isTargetable()) << "cannot be aimed at";
    EXPECT_EQ(track(b), hashName("Yoko_5code_Cut"));
    EXPECT_EQ(b->getHp(), full) << "the hit points are restored at the cut";
    // The standing area spans x 160 to 240 and y 78 to 122.
    player->moveTo(200, 122);
    // The wait runs 20 frames past the cut animation and the revive delay together, so from here
    // on only the player's position can hold the barrier open.
    frames(static_cast<uint32_t>(kTrackLength + cGmkWork15::kReviveWait) + 20);
    EXPECT_EQ(b->mState, cGmkWork15::kCut) << "a player on its edge keeps it open";
    // The area's upper edge at y 122 still counts as inside, so one pixel higher is enough. With
    // the delay already over, the revival follows within two frames.
    player->moveTo(200, 123);
    frames(2);
    EXPECT_EQ(b->mState, cGmkWork15::kOn);
    EXPECT_TRUE(solid(b));
    EXPECT_TRUE(b->isTargetable());
    EXPECT_EQ(track(b), hashName("Yoko_5code_Revive"));
    // The barrier is solid and targetable as soon as revival begins. Only the animation still has
    // to run out before the idle track returns.
    frames(static_cast<uint32_t>(kTrackLength) + 2);
    EXPECT_EQ(track(b), hashName("Yoko_5code_on"));
    EXPECT_EQ(b->getHp(), full) << round;
    player->moveTo(380, 200);
  }
}

TEST_F(GmkWork15Test, AKindOneRectangleBreaksItForGood) {
  cGmkWork15* b = barrier(cGmkWork15::kVertical, 3, 200, 100);
  frames(2);
  // The last argument is the rectangle's kind. Kind 1 leads to kBroken, where the default kind in
  // the test above led to kCut.
  strike(200, 100, 0, 1.0f, 1);
  EXPECT_EQ(b->mState, cGmkWork15::kBroken);
  EXPECT_EQ(track(b), hashName("Tate_3code_Break"));
  EXPECT_FALSE(solid(b));
  // The player is far away and the wait is long enough to revive a cut barrier, so staying kBroken
  // shows that this state has no way back.
  frames(static_cast<uint32_t>(kTrackLength + cGmkWork15::kReviveWait) + 20);
  EXPECT_EQ(b->mState, cGmkWork15::kBroken);
  EXPECT_EQ(track(b), hashName("Tate_3code_off"));
  EXPECT_TRUE(b->mRects.mAttackRects.empty());
  EXPECT_TRUE(b->mRects.mDefenceRects.empty());
  // The broken barrier stays alive as a work with no hit rectangles and merely shows its off
  // track.
  EXPECT_FALSE(b->isKill());
}

TEST_F(GmkWork15Test, ItStrikesOnlyActorsPressedAgainstItsSide) {
  struct Case {
    int32_t orientation;
    float x, y;
    uint32_t contact;
    bool struck;
  };
  cGmkWork15* v = barrier(cGmkWork15::kVertical, 3, 200, 100);
  cGmkWork15* h = barrier(cGmkWork15::kHorizontal, 3, 200, 100);
  TestPlayer* target = actor(new TestPlayer);
  // The contact must be on the side facing the barrier: an actor to the right needs 0x22, to the
  // left 0x11, above 0x44 and below 0x88. At (220, 100) against the vertical barrier, 0x22 is
  // struck, while 0x11 or no contact is not.
  for (const Case& c : {Case{1, 220, 100, 0x22, true}, Case{1, 220, 100, 0x11, false}, Case{1, 220, 100, 0, false},
                        Case{1, 180, 100, 0x11, true}, Case{1, 180, 100, 0x22, false},
                        // Standing on it (floor contact) or pressed from below
                        // (ceiling contact).
                        Case{0, 200, 120, 0x44, true}, Case{0, 200, 120, 0x88, false},
                        Case{0, 200, 80, 0x88, true}, Case{0, 200, 80, 0x44, false}}) {
    target->moveTo(c.x, c.y);
    // The flags are written by hand and no frame runs before the query, so collision handling
    // cannot replace them.
    target->mAdjustControl->mResult.flags = c.contact;
    cGmkWork15* b = c.orientation == 1 ? v : h;
    EXPECT_EQ(b->allowsHitOn(target, cHitContactGroup()), c.struck)
        << c.orientation << " at " << c.x << "," << c.y << " contact " << c.contact;
  }
}

TEST_F(GmkWork15Test, ALengthOtherThanThreeFiveOrEightPlacesNothing) {
  for (int32_t cells : {4, 0, -3}) {
    cGmkWork15* b = barrier(cGmkWork15::kHorizontal, cells, 200, 100);
    // The variant is already settled before the first frame. The barrier then ends itself within
    // two frames and never becomes solid.
    EXPECT_EQ(b->mVariant, cGmkWork15::kNoVariant);
    frames(2);
    EXPECT_TRUE(b->isKill()) << cells;
    EXPECT_FALSE(solid(b));
  }
}

}  // namespace
