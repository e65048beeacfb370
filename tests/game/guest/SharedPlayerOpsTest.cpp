// The player operations every subsystem that handles players calls: the
// casts, the facing defaults and the once-a-frame move speed.
#include <gtest/gtest.h>

#include "game/actor/cEffWork.h"
#include "game/players/cPlTHumanBase.h"
#include "tests/game/support/TestPlayer.h"

namespace {

// Adds nothing to the scene fixture; it only gives these tests their own group name.
class SharedPlayerOps : public PlayerSceneTest {};

// The casts are checked in three steps: null gives null, a work that is no player gives null, and
// a player passes the wide cast but not the narrower one.
TEST_F(SharedPlayerOps, CastsFindPlayersAndNothingElse) {
  EXPECT_EQ(cPlWork::dtiCast(nullptr), nullptr);
  EXPECT_EQ(cPlTHumanBase::dtiCast(nullptr), nullptr);
  cEffWork::SPtr effect(new cEffWork);
  EXPECT_EQ(cPlWork::dtiCast(effect.get()), nullptr);
  cTestPlayer::SPtr p(new cTestPlayer);
  EXPECT_EQ(cPlWork::dtiCast(p.get()), p.get());
  EXPECT_EQ(cPlTHumanBase::dtiCast(p.get()), nullptr) << "a player that is no top-view pilot";
}

// The player is never placed in a scene, so both answers must come straight from mDirection with
// no frame run.
TEST_F(SharedPlayerOps, FacingVectorAndForwardKeyFollowTheFacingWord) {
  cTestPlayer::SPtr p(new cTestPlayer);
  QelVec3 v;
  p->mDirection = cActWork::kDirRight;
  p->getFacingVec(v);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(p->getForwardKey(), 4);
  p->mDirection = cActWork::kDirLeft;
  p->getFacingVec(v);
  EXPECT_EQ(v.x, -1.0f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(p->getForwardKey(), 3);
}

TEST_F(SharedPlayerOps, MoveSpeedIsComputedOnceAFrame) {
  cTestPlayer* p = player();
  frames(1);
  QelObjParams* parent = p->QelObjParams::mParent;
  ASSERT_NE(parent, nullptr);
  // The parent's time scale reaches the player only with this bit set. Without it the halved scale
  // below would change nothing.
  p->mInheritBits |= QelObjParams::kInheritTimeScale;
  frames(1);
  const float before = p->getMoveSpeed();
  parent->mLocalTimeScale = 0.5f;
  EXPECT_EQ(p->getMoveSpeed(), before) << "a second call in the frame reads the cache";
  frames(1);
  EXPECT_FLOAT_EQ(p->getMoveSpeed(), before * 0.5f) << "the next frame sees the new scale";
  // Puts the parent's scale back to 1, so that nothing run after the test is slowed.
  parent->mLocalTimeScale = 1.0f;
}

}  // namespace
