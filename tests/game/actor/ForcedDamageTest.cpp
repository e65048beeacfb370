/*
 * Checks damage that a receiver takes without an attacker touching it. applyForceDamage queues an
 * entry on the receiver; a hit pass submits it as a contact whose opponent is the scene's damage
 * source, and the normal resolution then takes off the hit points. The tests follow an entry
 * through these stages and stop it at each: refused at once, waiting in mHitEntries, or waiting in
 * the results.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "game/actor/cHitForceDamage.h"
#include "tests/game/actor/HitActors.h"

namespace {

using Log = std::vector<std::string>;

class ForcedDamage : public HitTest {
 protected:
  // The source belongs to the scene, so it can be looked up only after the base set-up has started
  // one.
  void SetUp() override {
    HitTest::SetUp();
    source = getForceDamageSource();
    ASSERT_NE(source, nullptr);
  }
  cHitForceDamage* source = nullptr;
};

TEST_F(ForcedDamage, EachKindDealsItsDamageUnguardable) {
  struct Case {
    uint32_t kind;
    int16_t hp;
    int32_t hpAfter;
    uint32_t flags;
    uint8_t killed;
  };
  constexpr uint32_t U = cHitResultData::kUnguardable;
  // The two fall kinds and the fatal kind empty any of these receivers' hit points and report a
  // kill; the others take a fixed amount, such as 100 - 20 = 80 for the flame.
  const Case cases[] = {
      {cHitForceDamage::kFloor, 10, 9, U, 0},  // the view-settings flag word, 1 after a reset
      {cHitForceDamage::kFall, 37, 0, U | cHitResultData::kForcedKind1, 1},
      {cHitForceDamage::kFallSecond, 37, 0, U | cHitResultData::kForcedKind2, 1},
      {cHitForceDamage::kLight, 10, 9, U, 0},
      {cHitForceDamage::kFatal, 500, 0, U, 1},
      {cHitForceDamage::kFlame, 100, 80, U, 0},
      {cHitForceDamage::kGuestShock, 10, 5, U, 0},
      {cHitForceDamage::kGuestLaser, 30, 20, U, 0},
      {cHitForceDamage::kGuestLaser2, 30, 20, U, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    HitActor* r = receiver(c.hp);
    // A guard covering the whole receiver does not stop a forced hit.
    r->defend(0, 0, 64, 0, HitRectAttr::kGuard);
    applyForceDamage(r, c.kind);
    frames(1);
    EXPECT_EQ(r->getHp(), c.hpAfter);
    // HitActor records a result both when killed and when a hit is resolved, so a size of 1 also
    // shows that a killing hit reports through just one of the two hooks.
    ASSERT_EQ(r->results.size(), 1u);
    EXPECT_EQ(r->results[0].mFlags, c.flags);
    EXPECT_EQ(r->results[0].mKilled, c.killed);
    EXPECT_EQ(r->results[0].mAttack.mPower, cHitForceDamage::kTable[c.kind].mPower);
    EXPECT_TRUE(r->mHitEntries.empty());
    r->setKill(true);
    frames(1);
  }
}

TEST_F(ForcedDamage, KindFiveDealsTwentyBeforeTheReceiversScaling) {
  HitActor* r = receiver(100);
  // The receiver's own scaling comes after the table's power: 20 * 0.5 = 10, which leaves 90.
  r->damageScale = 0.5f;
  applyForceDamage(r, cHitForceDamage::kFlame);
  frames(1);
  EXPECT_EQ(r->getHp(), 90);
  EXPECT_EQ(log, (Log{"R:damage 10"}));
}

TEST_F(ForcedDamage, ReceiversThatTakeNoForcedHit) {
  struct Case {
    const char* what;
    int16_t hp;
    bool hidden;
    size_t entries;
  };
  // The two cases are stopped at different stages: without hit points no entry is queued at all,
  // while a hidden receiver gets its entry but the pass deals no damage.
  const Case cases[] = {{"no hit points", 0, false, 0}, {"hidden", 10, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HitActor* r = receiver(c.hp);
    r->mVisible = c.hidden ? 0 : 1;
    applyForceDamage(r, cHitForceDamage::kLight);
    // This is checked before the frame runs, since a hit pass can empty the list.
    EXPECT_EQ(r->mHitEntries.size(), c.entries);
    frames(1);
    EXPECT_EQ(r->getHp(), c.hp);
    EXPECT_TRUE(log.empty());
    r->setKill(true);
    frames(1);
  }
}

TEST_F(ForcedDamage, SubmissionAddsAFirstContactUnderKeyZero) {
  HitActor* r = receiver(10);
  // Out of the hit pass, the receiver keeps its contact unresolved, so it can be examined after
  // submitting by hand.
  r->setHitEnable(false);
  applyForceDamage(r, cHitForceDamage::kFlame);
  r->submitHitEntries();
  const auto& results = r->mHitParams->mResults;
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(results.begin()->first, 0u);
  const std::vector<QelHitContact>& contacts = results.begin()->second;
  ASSERT_EQ(contacts.size(), 1u);
  const QelHitContact& c = contacts[0];
  EXPECT_EQ(c.mFlags, 10u);
  EXPECT_EQ(c.mOwn.mParams.get(), r->mHitParams.get());
  EXPECT_EQ(c.mOwn.mRect, nullptr);
  EXPECT_EQ(c.mOwn.mRectSet, nullptr);
  EXPECT_EQ(c.mOther.mRectSet, nullptr);
  ASSERT_NE(c.mOther.mRect, nullptr);
  // The attribute holds the damage kind as its index, combined with the unguardable bit.
  EXPECT_EQ(c.mOther.mRect->mAttr, cHitForceDamage::kFlame | HitRectAttr::kUnguardable);
  EXPECT_EQ(getContactOpponentWork(c), source);
  // No rectangle of its own: the centre is the receiver's.
  r->mObjController.mPosition = QelVec3(7.0f, 8.0f, 0.0f);
  QelVec3 centre;
  getContactCenter(c, centre);
  EXPECT_EQ(centre, QelVec3(7.0f, 8.0f, 0.0f));
  // The references contacts and c point into this map, so they must not be used after it is
  // cleared.
  r->mHitParams->mResults.clear();
}

TEST_F(ForcedDamage, PendingEntriesWaitForAHitPassAndAreSubmittedOnce) {
  HitActor* r = receiver(50);
  // While input is locked no hit pass submits the entry, so it stays queued and the hit points
  // stay at 50.
  mScene->context().mInputLock = 1;
  applyForceDamage(r, cHitForceDamage::kGuestShock);
  frames(3);
  EXPECT_EQ(r->mHitEntries.size(), 1u);
  EXPECT_EQ(r->getHp(), 50);
  mScene->context().mInputLock = 0;
  // Three frames pass but the hit points drop by 5 just once, so the entry was not submitted
  // again.
  frames(3);
  EXPECT_EQ(r->getHp(), 45);
  EXPECT_TRUE(r->mHitEntries.empty());
}

TEST_F(ForcedDamage, AReceiverOutOfThePassTakesTheHitWhenRegisteredAgain) {
  HitActor* r = receiver(50);
  // Unlike under the input lock, the entry is submitted here; it is the resulting contact that
  // waits until the receiver is back in the pass.
  r->setHitEnable(false);
  applyForceDamage(r, cHitForceDamage::kGuestShock);
  frames(2);
  // Submitted and cleared, its contact waiting in the results: the carrier
  // and the rectangle it refers to are still held.
  EXPECT_TRUE(r->mHitEntries.empty());
  EXPECT_EQ(r->getHp(), 50);
  r->setHitEnable(true);
  frames(2);
  EXPECT_EQ(r->getHp(), 45);
  EXPECT_EQ(log, (Log{"R:damage 5"}));
}

TEST_F(ForcedDamage, BurningDealsTheFlameKindEveryThirtyFrames) {
  HitActor* r = receiver(100);
  r->charaHitControl()->mFlame.mTime = 61.0f;
  struct Step {
    uint32_t frames;
    int32_t hp;
  };
  // The first tick comes at once; the flame ends after its 61 frames.
  const Step steps[] = {{1, 80}, {29, 80}, {1, 60}, {30, 40}, {40, 40}};
  // The steps end at frames 1, 30, 31, 61 and 101. The flame deals 20 at frames 1, 31 and 61,
  // taking 100 to 80, 60 and 40, and the last 40 frames show that it has gone out.
  uint32_t frame = 0;
  for (const Step& s : steps) {
    frames(s.frames);
    frame += s.frames;
    EXPECT_EQ(r->getHp(), s.hp) << "frame " << frame;
  }
}

// This uses GameTest and not the fixture above, because HitTest would start a scene and with it a
// source.
TEST_F(GameTest, WithoutASceneThereIsNoSourceAndNoForcedHit) {
  EXPECT_EQ(getForceDamageSource(), nullptr);
  QelTSharedPointer<cHitWork> w(new cHitWork);
  applyForceDamage(w.get(), cHitForceDamage::kFall);
  EXPECT_TRUE(w->mHitEntries.empty());
}

TEST_F(ForcedDamage, TheSourceIsAPlayerSideGimmickThatNeverRegisters) {
  EXPECT_EQ(getForceDamageSource(), source);
  EXPECT_TRUE(cHitWork::isPlayerSideGimmick(source));
  // The flags are still the initial ones, so the source never entered the hit pass as an attacker.
  EXPECT_EQ(source->mHitFlags, cHitWork::kInitialHitFlags);
  EXPECT_NE(cHitControlNone::castFrom(source->mHitControl.get()), nullptr);
  EXPECT_EQ(source->mLayerIndex, cHitForceDamage::kLayer);
  const auto& members = getWorkGroup(cWorkGroup::kHitWorks)->members();
  // The source is listed among the hit works exactly once, although it registers no rectangles.
  EXPECT_EQ(std::count(members.begin(), members.end(), source), 1);
}

}  // namespace
