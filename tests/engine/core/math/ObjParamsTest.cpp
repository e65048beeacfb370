#include <gtest/gtest.h>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelFrameState.h"

namespace {

// Drawing phase of a frame after the first, so that the zero stamps of fresh
// nodes are stale.
class ObjParams : public ::testing::Test {
 protected:
  void SetUp() override {
    mSaved = qelFrameState();
    qelFrameState().frameCounter = 10;
    qelFrameState().updatePhase = 0;
  }
  void TearDown() override { qelFrameState() = mSaved; }
  static void nextFrame() { ++qelFrameState().frameCounter; }
  QelFrameState mSaved;
};

TEST_F(ObjParams, RootReturnsLocalValues) {
  QelObjParams n;
  n.mLocalMatrix.translate({4, 5, 6});
  n.mLocalColor[1] = 0.5f;
  n.mLocalAddColor[2] = 0.25f;
  n.mLocalTimeScale = 0.5f;
  EXPECT_FLOAT_EQ(n.getWorldMatrix()[13], 5.0f);
  EXPECT_FALSE(n.getWorldMatrix().isIdentity());
  EXPECT_FLOAT_EQ(n.getWorldColor()[1], 0.5f);
  EXPECT_FLOAT_EQ(n.getWorldAddColor()[2], 0.25f);
  EXPECT_FLOAT_EQ(n.getWorldTimeScale(), 0.5f);
  EXPECT_EQ(n.mValueMarks, 0);
}

TEST_F(ObjParams, MatrixInheritModes) {
  QelObjParams parent;
  parent.mLocalMatrix.scale({2, 2, 2});
  parent.mLocalMatrix.rotateZ(kQelPi / 2);
  parent.mLocalMatrix.translate({100, 0, 0});
  QelObjParams child;
  child.mParent = &parent;
  child.mLocalMatrix.translate({1, 0, 0});

  struct Case { uint16_t bits; float axisLength, x, y; };
  // The child at (1,0) goes through the parent: scaled to (2,0), turned to (0,2), moved to (100,2).
  const Case cases[] = {
      {0x0007, 2.0f, 100.0f, 2.0f},
      {0x0003, 2.0f, 100.0f, 2.0f},  // bits 0 and 1 give the full product, translation included
      {0x0001, 2.0f, 1.0f, 0.0f},    // own translation when bit 2 is clear
      {0x0002, 1.0f, 1.0f, 0.0f},
      {0x0005, 2.0f, 100.0f, 2.0f},  // scale and translation: twice the length
      {0x0006, 1.0f, 100.0f, 2.0f},  // rotation and translation: own length
      {0x0004, 1.0f, 100.0f, 2.0f},
      {0x0000, 1.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    child.mInheritBits = c.bits;
    nextFrame();
    const QelMatrix& w = child.getWorldMatrix();
    QelVec3 axisX{w[0], w[1], w[2]};
    EXPECT_NEAR(axisX.length(), c.axisLength, 1e-5f) << "bits " << c.bits;
    EXPECT_NEAR(w[12], c.x, 1e-4f) << "bits " << c.bits;
    EXPECT_NEAR(w[13], c.y, 1e-4f) << "bits " << c.bits;
  }
  // Scale only keeps the child's own (unrotated) direction; rotation only takes the parent's.
  child.mInheritBits = 0x0005;
  nextFrame();
  EXPECT_NEAR(child.getWorldMatrix()[0], 2.0f, 1e-5f);
  child.mInheritBits = 0x0006;
  nextFrame();
  EXPECT_NEAR(child.getWorldMatrix()[1], 1.0f, 1e-5f);
}

TEST_F(ObjParams, WorldMatrixCachedWhileDrawingFreshDuringUpdate) {
  QelObjParams n;
  n.mLocalMatrix.translate({1, 0, 0});
  EXPECT_FLOAT_EQ(n.getWorldMatrix()[12], 1.0f);
  EXPECT_EQ(n.mWorldMatrixStamp, 10u);
  n.mLocalMatrix.translate({1, 0, 0});
  EXPECT_FLOAT_EQ(n.getWorldMatrix()[12], 1.0f) << "cached for the frame while drawing";
  qelFrameState().updatePhase = 1;
  EXPECT_FLOAT_EQ(n.getWorldMatrix()[12], 2.0f) << "derived afresh during the update";
}

TEST_F(ObjParams, ColoursInheritAndCacheWithMarks) {
  QelObjParams parent, child;
  child.mParent = &parent;
  parent.mLocalColor[0] = 0.5f;
  parent.mLocalAddColor[3] = 0.25f;
  child.mLocalColor[0] = 0.5f;
  child.mLocalAddColor[3] = 0.25f;
  EXPECT_FLOAT_EQ(child.getWorldColor()[0], 0.25f);
  EXPECT_FLOAT_EQ(child.getWorldAddColor()[3], 0.5f);
  EXPECT_EQ(child.mValueMarks & 3, 0);

  // A change after the first query of the frame shows in the next frame only,
  // even during the update.
  qelFrameState().updatePhase = 1;
  child.mLocalColor[0] = 1.0f;
  EXPECT_FLOAT_EQ(child.getWorldColor()[0], 0.25f);
  nextFrame();
  EXPECT_FLOAT_EQ(child.getWorldColor()[0], 0.5f);

  // Bit 3 / bit 4 clear: the parent is ignored.
  child.mInheritBits = static_cast<uint16_t>(0xffff & ~0x18);
  nextFrame();
  EXPECT_FLOAT_EQ(child.getWorldColor()[0], 1.0f);
  EXPECT_FLOAT_EQ(child.getWorldAddColor()[3], 0.25f);

  QelObjParams white;
  white.getWorldColor();
  EXPECT_EQ(white.mValueMarks & QelObjParams::kMarkWhite, QelObjParams::kMarkWhite);
  white.mLocalColor[3] = 0.99f;
  nextFrame();
  white.getWorldColor();
  EXPECT_EQ(white.mValueMarks & QelObjParams::kMarkWhite, 0);
}

TEST_F(ObjParams, VisibilityWalkStampsThePath) {
  QelObjParams top, mid, leaf, loose;
  mid.mParent = &top;
  leaf.mParent = &mid;
  loose.mParent = &mid;
  loose.mInheritBits = static_cast<uint16_t>(0xffff & ~0x20);
  top.mVisible = 0;
  EXPECT_FALSE(leaf.isWorldVisible());
  EXPECT_EQ(mid.mWorldVisibleStamp, 10u);
  EXPECT_EQ(top.mWorldVisibleStamp, 10u);
  EXPECT_EQ(mid.mWorldVisible, 0);
  EXPECT_TRUE(loose.isWorldVisible());

  // The parents' stamps shorten the walk: mid's cached answer stands this frame.
  top.mVisible = 1;
  EXPECT_FALSE(leaf.isWorldVisible());
  nextFrame();
  EXPECT_TRUE(leaf.isWorldVisible());
  // The node's own stamp is not consulted.
  leaf.mVisible = 0;
  EXPECT_FALSE(leaf.isWorldVisible());
}

TEST_F(ObjParams, TimeScaleChain) {
  QelObjParams a, b, c;
  b.mParent = &a;
  c.mParent = &b;
  a.mLocalTimeScale = 0.5f;
  b.mLocalTimeScale = 0.5f;
  c.mLocalTimeScale = 2.0f;
  EXPECT_FLOAT_EQ(c.getWorldTimeScale(), 0.5f);
  c.mInheritBits = static_cast<uint16_t>(0xffff & ~0x40);
  nextFrame();
  EXPECT_FLOAT_EQ(c.getWorldTimeScale(), 2.0f);
}

TEST_F(ObjParams, ConcatMatrixUpToStopsBeforeStopNode) {
  QelObjParams a, b, c;
  b.mParent = &a;
  c.mParent = &b;
  a.mLocalMatrix.translate({1000, 0, 0});
  b.mLocalMatrix.scale({2, 2, 2});
  c.mLocalMatrix.translate({3, 0, 0});
  QelMatrix m;
  c.concatMatrixUpTo(&a, m);
  EXPECT_FLOAT_EQ(m[12], 6.0f);
  EXPECT_FALSE(m.isIdentity());
  QelMatrix all;
  c.concatMatrixUpTo(nullptr, all);
  EXPECT_FLOAT_EQ(all[12], 1006.0f);
  // Untransformed nodes are skipped and leave m identity.
  QelObjParams p, q;
  q.mParent = &p;
  QelMatrix none;
  q.concatMatrixUpTo(nullptr, none);
  EXPECT_TRUE(none.isIdentity());
}

TEST_F(ObjParams, CopyLosesIdentityMark) {
  QelObjParams a, b;
  b.mParent = &a;
  b.mLocalColor[2] = 0.5f;
  QelObjParams c(b);
  EXPECT_EQ(c.mParent, &a);
  EXPECT_FLOAT_EQ(c.mLocalColor[2], 0.5f);
  EXPECT_FALSE(c.mLocalMatrix.isIdentity());
}

}  // namespace

#include "engine/core/kvr/QelKVRTypeInfo.h"

namespace {
TEST(ObjParamsType, ReportsItsScriptType) {
  QelObjParams n;
  ASSERT_NE(n.getKVRTypeInfo(), nullptr);
  EXPECT_STREQ(n.getKVRTypeInfo()->getName(), "QelObjParams");
}
}  // namespace
