/*
 * Checks how the sort pass turns a draw layer and a sort key, and for Y-sorted entries the height,
 * into the local z of a sequence. Sequences are registered under an owner, whose group holds one
 * entry for each; update() then walks the groups, drops what has died and writes the depths. World
 * matrices are kept for a frame, so the frame counter has to advance before a pass that should see
 * moved nodes. The cases also cover parents, followers and the lifetime of owners and sequences.
 */
#include <gtest/gtest.h>

#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cDispSortManager.h"

namespace {

// The depth between two neighbouring layers: 31 steps cover 2000, from 1000 at layer 0 to -1000 at
// layer 31.
constexpr float kStep = 64.51613f;

class DispSort : public ::testing::Test {
 protected:
  // The x of 3 is there so that a pass that overwrites more than the depth can be noticed.
  QelObjSeq::SPtr seq(int32_t layer, float y = 0.0f) {
    QelObjSeq::SPtr s(new QelObjSeq);
    s->setLayer(layer);
    s->mParams.mLocalMatrix.setTranslation(QelVec3(3.0f, y, 0.0f));
    return s;
  }
  // The depth the pass wrote, with the world values of a new frame.
  float depthAfterUpdate(QelObjSeq* s) {
    // The counter goes up first; otherwise the pass could work with world matrices kept from the
    // frame before. Every registered sequence gets its depth here, so the others can be read from
    // their own matrices afterwards.
    ++qelFrameState().frameCounter;
    sort.update();
    return s->mParams.mLocalMatrix[14];
  }
  cDispSortManager sort;
  // The fixture holds the only reference, so owner.reset() is enough to make the owner dead for
  // the next pass.
  QelObject::SPtr owner{new QelObject};
};

TEST_F(DispSort, FixedDepthFollowsTheDrawLayerAndKey) {
  struct Case {
    int32_t layer;
    float key;
    float depth;
  };
  // The depth is 1000 - layer * kStep + key / 368 * kStep, held between -1000 and 1000. Layer 0
  // with key 368 would give 1064.5 and stays at 1000; layer 10 with the same key moves back to
  // layer 9's depth.
  const Case cases[] = {
      {0, 0.0f, 1000.0f},
      {30, 0.0f, 1000.0f - 30 * kStep},                  // -935.48
      {0, 368.0f, 1000.0f},                               // clamped
      {10, 368.0f, 1000.0f - 10 * kStep + kStep},         // a larger key sorts back
      {31, -36800.0f, -1000.0f},                          // clamped
  };
  for (const Case& c : cases) {
    QelObjSeq::SPtr s = seq(c.layer);
    sort.registObjSeq(owner.get(), s.get(), c.key);
    EXPECT_NEAR(depthAfterUpdate(s.get()), c.depth, 1e-3f) << "layer " << c.layer << " key " << c.key;
    EXPECT_EQ(s->mParams.mLocalMatrix[12], 3.0f) << "x is kept";
  }
  EXPECT_NEAR(1000.0f - 30 * kStep, -935.48f, 0.01f);
}

TEST_F(DispSort, YSortedEntryMovesBackOneLayerPer368Units) {
  QelObjSeq::SPtr low = seq(0, 0.0f), high = seq(0, 368.0f);
  sort.registObjSeqYSort(owner.get(), low.get(), 0.0f, 10);
  sort.registObjSeqYSort(owner.get(), high.get(), 0.0f, 10);
  // Registering for Y sorting also sets the draw layer on the sequence, which was made with 0.
  EXPECT_EQ(low->layer(), 10);
  const float a = depthAfterUpdate(low.get());
  const float b = high->mParams.mLocalMatrix[14];
  EXPECT_NEAR(b - a, kStep, 1e-3f);
  // The height counts from 184, the middle of the 368 units: y 0 lies half a step in front of the
  // layer's depth, at 322.58, and y 368 half a step behind it, at 387.10.
  EXPECT_NEAR(a, 1000.0f - 10 * kStep - 184.0f / 368.0f * kStep, 1e-3f);
  // Under a node scaled by 2 the height counts unscaled.
  QelObjParams scaled;
  // The world height is now 736; divided by the scale of 2 it is 368 again, so the depth equals b.
  // The z scale stays 1 so that the depth itself is not scaled.
  scaled.mLocalMatrix.setScaling(QelVec3(2.0f, 2.0f, 1.0f));
  QelObjSeq::SPtr big = seq(0, 368.0f);
  big->mParams.mParent = &scaled;
  sort.registObjSeqYSort(owner.get(), big.get(), 0.0f, 10);
  depthAfterUpdate(big.get());
  EXPECT_NEAR(big->mParams.mLocalMatrix[14], b, 1e-3f);
}

TEST_F(DispSort, YSortedLayer19SortsAsLayer18) {
  QelObjSeq::SPtr a = seq(0, 40.0f), b = seq(0, 40.0f), fixed = seq(19, 40.0f);
  sort.registObjSeqYSort(owner.get(), a.get(), 0.0f, 19);
  sort.registObjSeqYSort(owner.get(), b.get(), 0.0f, 18);
  sort.registObjSeq(owner.get(), fixed.get(), 0.0f);
  const float depth = depthAfterUpdate(a.get());
  // Both come to 1000 - 18 * kStep + (40 - 184) / 368 * kStep, about -186.54.
  EXPECT_EQ(depth, b->mParams.mLocalMatrix[14]);
  EXPECT_NEAR(fixed->mParams.mLocalMatrix[14], 1000.0f - 19 * kStep, 1e-3f) << "a fixed entry keeps its layer";
}

TEST_F(DispSort, ParentDepthIsTakenOff) {
  QelObjParams parent;
  parent.mLocalMatrix.setTranslation(QelVec3(0.0f, 0.0f, 100.0f));
  QelObjSeq::SPtr s = seq(2);
  s->mParams.mParent = &parent;
  sort.registObjSeq(owner.get(), s.get(), 0.0f);
  // The pass writes a local z, so the parent's 100 is subtracted to make the world depth come out
  // right: 870.97 in the world, 770.97 in the matrix.
  EXPECT_NEAR(depthAfterUpdate(s.get()), 1000.0f - 2 * kStep - 100.0f, 1e-3f);
}

// In the update phase world matrices are computed afresh on every read; a
// pass that writes a sorted parent's depth must hand its later children the
// new depth, and the children read before the write keep the old one.
TEST_F(DispSort, InTheUpdatePhaseAParentWrittenByThePassIsReadAfresh) {
  QelObjParams top;
  top.mLocalMatrix.setTranslation(QelVec3(0.0f, 0.0f, 20.0f));
  QelObjSeq::SPtr mid = seq(5), early = seq(3), late = seq(7), sibling = seq(9);
  mid->mParams.mParent = &top;
  early->mParams.mParent = &mid->mParams;
  late->mParams.mParent = &mid->mParams;
  sibling->mParams.mParent = &top;
  // Entries are handled in the order of registration, which this case depends on: early is placed
  // before its parent mid is written, late after it.
  sort.registObjSeq(owner.get(), early.get(), 0.0f);
  sort.registObjSeq(owner.get(), sibling.get(), 0.0f);
  sort.registObjSeq(owner.get(), mid.get(), 0.0f);
  sort.registObjSeq(owner.get(), late.get(), 0.0f);
  const float midDepth = 1000.0f - 5 * kStep - 20.0f;
  // The frame state is shared by the whole program, so the phase is put back at the end.
  const uint8_t phase = qelFrameState().updatePhase;
  qelFrameState().updatePhase = 1;
  // The second frame is needed because midBefore is 0 in the first and 657.42 in the second. Early
  // therefore goes from 786.45 to 129.03, while late is -129.03 both times.
  for (int frame = 0; frame < 2; ++frame) {
    // What the first read of the frame sees: the depth the last frame wrote.
    const float midBefore = mid->mParams.mLocalMatrix[14];
    depthAfterUpdate(mid.get());
    EXPECT_NEAR(mid->mParams.mLocalMatrix[14], midDepth, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(sibling->mParams.mLocalMatrix[14], 1000.0f - 9 * kStep - 20.0f, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(early->mParams.mLocalMatrix[14], 1000.0f - 3 * kStep - 20.0f - midBefore, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(late->mParams.mLocalMatrix[14], 1000.0f - 7 * kStep - 20.0f - midDepth, 1e-3f) << "frame " << frame;
  }
  qelFrameState().updatePhase = phase;
}

TEST_F(DispSort, RegisteringAgainUpdatesTheOneEntry) {
  QelObjSeq::SPtr s = seq(4);
  cDispSortData* g = sort.registObjSeq(owner.get(), s.get(), 10.0f);
  // The entry is found by its sequence, whatever its kind, so registering it the other way
  // replaces kind and key instead of adding a second entry that would write the same depth.
  EXPECT_EQ(sort.registObjSeqYSort(owner.get(), s.get(), 20.0f, 4), g);
  ASSERT_EQ(g->mSeqEntries.size(), 1u);
  EXPECT_EQ(g->mSeqEntries.front()->mKind, cObjSeqSortData::kYSort);
  EXPECT_EQ(g->mSeqEntries.front()->mSortKey, 20.0f);
  EXPECT_EQ(sort.mGroups.size(), 1u);
}

TEST_F(DispSort, FollowerTakesTheMainEntrysDepth) {
  QelObjSeq::SPtr main = seq(5), follower = seq(20);
  cDispSortData* g = sort.registObjSeq(owner.get(), main.get(), 0.0f);
  // The follower first gets an entry of its own, at layer 20. Linking must remove it, or the pass
  // would write two depths for one sequence: 677.42 from main and -290.32 from itself.
  sort.registObjSeq(owner.get(), follower.get(), 0.0f);
  g->linkObjSeq(main.get(), follower.get());
  g->linkObjSeq(main.get(), follower.get());
  ASSERT_EQ(g->mSeqEntries.size(), 1u) << "the follower's own entry is gone";
  EXPECT_EQ(g->mSeqEntries.front()->mFollowers.size(), 1u) << "no duplicate followers";
  const float depth = depthAfterUpdate(main.get());
  // Relative to its own world depth of the frame, which was 0.
  EXPECT_NEAR(follower->mParams.mLocalMatrix[14], depth, 1e-3f);
  // A dead follower leaves the list; a dead sequence drops its entry.
  follower.reset();
  depthAfterUpdate(main.get());
  EXPECT_TRUE(g->mSeqEntries.front()->mFollowers.empty());
  main.reset();
  // depthAfterUpdate() reads the matrix of the sequence it is given, and main is gone, so its
  // steps are done by hand.
  ++qelFrameState().frameCounter;
  sort.update();
  EXPECT_TRUE(g->mSeqEntries.empty());
}

TEST_F(DispSort, GroupOfADeadOwnerIsDroppedWithLivingSequences) {
  QelObjSeq::SPtr s = seq(1);
  QelObject::SPtr other(new QelObject);
  sort.registObjSeq(owner.get(), s.get(), 0.0f);
  sort.registObjSeq(other.get(), s.get(), 0.0f);
  // Asking for the data of a null owner creates a group as well; with no owner to keep it, it
  // lasts only until the next pass.
  sort.getSortData(nullptr);
  ASSERT_EQ(sort.mGroups.size(), 3u);
  owner.reset();
  sort.update();
  ASSERT_EQ(sort.mGroups.size(), 1u) << "the dead owner's group and the ownerless one are gone";
  EXPECT_EQ(sort.mGroups.front()->mOwner.get(), other.get());
}

TEST_F(DispSort, RectangleRecordsAreMadeOnlyForWorks) {
  QelObjSeq::SPtr s = seq(1);
  cDispSortData* g = sort.registObjSeq(owner.get(), s.get(), 7.0f);
  const int32_t r[4] = {1, 2, 3, 4};
  // The call is allowed for any owner, but for a plain QelObject it leaves mRect null, so readers
  // must check it.
  g->getObjSeqData(s.get())->setRect(r);
  EXPECT_FALSE(g->getObjSeqData(s.get())->mRect) << "the owner is not a work";
}

}  // namespace
