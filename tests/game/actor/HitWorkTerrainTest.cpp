/*
 * Checks how a cHitWork sets up and uses its terrain control: its defaults, its box, its ground
 * flags, its links to carriers and its probes of the map. The first two tests need no map; they
 * write results into the control or call its landing callback directly. The last one runs on the
 * terrain fixture and compares contact positions with a single block.
 */
#include <cfloat>
#include <vector>

#include "game/actor/cHitWork.h"
#include "game/flow/cWorkGroup.h"
#include "tests/engine/maps/adjust/AdjustFixture.h"

namespace {

// Keeps the ground codes in order of arrival, so a test sees both the values and the number of
// calls.
struct TerrainWork : cHitWork {
  void onTerrainResult(uint32_t groundCode) override { landed.push_back(groundCode); }
  std::vector<uint32_t> landed;
};

TEST(HitWorkTerrain, ConstructionSetsUpTheTerrainControl) {
  QelTSharedPointer<TerrainWork> w(new TerrainWork);
  QelAdjustControl* c = w->mAdjustControl.get();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->mWork, w.get());
  EXPECT_EQ(c->mMover, &w->mObjController);
  EXPECT_EQ(c->mNextState, QelAdjustControl::kFly);
  EXPECT_EQ(c->mHitBox.mWidth + c->mHitBox.mHeight + c->mHitBox.mOffsetX + c->mHitBox.mOffsetY, 0);
  EXPECT_EQ(c->mMaxCorrection, 32.0f);
  EXPECT_EQ(c->mStepHeight, 1.0f);
  cQelAdjustMoveLimit* limit = c->getMoveLimit();
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->mMode, cQelAdjustMoveLimit::kClampAxes);
  // The first limit caps x and starts out as good as unlimited; the second caps vertical movement
  // at 8.
  EXPECT_EQ(limit->mLimitA, FLT_MAX);
  EXPECT_EQ(limit->mLimitB, 8.0f);
  // A later cap on x keeps the vertical one.
  EXPECT_EQ(w->setMoveLimitX(3.0f), limit);
  EXPECT_EQ(limit->mLimitA, 3.0f);
  EXPECT_EQ(limit->mLimitB, 8.0f);
  // Landing reports the ground code to the work.
  ASSERT_NE(c->mOnLand, nullptr);
  // The callback is called by hand with a made-up result, so no landing has to be simulated.
  QelAdjustControlResult landing;
  landing.groundCode = 0x1234;
  c->mOnLand(c, landing);
  EXPECT_EQ(w->landed, (std::vector<uint32_t>{0x1234}));
}

TEST(HitWorkTerrain, BoxesGroundAndCarriers) {
  QelTSharedPointer<cHitWork> w(new cHitWork);
  // The order is x offset, top, width, height and ignore bits. The odd height brings out the
  // rounding: 10 + 7 / 2 gives 13.
  const int32_t box[5] = {2, 10, 12, 7, 0x40};
  w->setAdjustBox(box);
  const QelAdjustHitBox& b = w->mAdjustControl->mHitBox;
  EXPECT_EQ(b.mOffsetX, 2);
  EXPECT_EQ(b.mOffsetY, 13);  // the top plus half the height, rounded toward zero
  EXPECT_EQ(b.mWidth, 12);
  EXPECT_EQ(b.mHeight, 7);
  EXPECT_EQ(b.mIgnoreBits, 0x40);

  struct Case {
    uint32_t flags;
    bool grounded, onFloor;
  };
  for (const Case& k : {Case{0, false, false}, Case{0x100, true, true}, Case{0x200, true, false},
                        Case{0x300, true, true}, Case{0x4, false, false}}) {
    // Either of the bits 0x100 and 0x200 makes the work grounded, but only 0x100 puts it on a
    // floor; 0x4 does neither.
    w->mAdjustControl->mResult.flags = k.flags;
    EXPECT_EQ(w->isGrounded(), k.grounded) << std::hex << k.flags;
    EXPECT_EQ(w->isOnFloor(), k.onFloor) << std::hex << k.flags;
  }

  QelTSharedPointer<cHitWork> carrier(new cHitWork);
  w->linkTerrainControl(nullptr, QelAdjustControl::kAttachTop);
  EXPECT_EQ(w->mAdjustControl->getCarrier(), nullptr);
  w->linkTerrainControl(carrier.get(), QelAdjustControl::kAttachTop);
  EXPECT_EQ(w->mAdjustControl->getCarrier(), carrier->mAdjustControl.get());
  std::vector<cHitWork*> riders;
  carrier->getRiderWorks(riders);
  EXPECT_EQ(riders, (std::vector<cHitWork*>{w.get()}));
  cWorkGroup group;
  group.add(carrier.get());
  // The rider is already linked but not yet in the group, so the search finds it only once it has
  // been added.
  EXPECT_EQ(findHitWorkRidingOn(&group, carrier.get()), nullptr);
  group.add(w.get());
  EXPECT_EQ(findHitWorkRidingOn(&group, carrier.get()), w.get());
  group.removeAll();
}

class HitWorkMap : public AdjustTest {};

TEST_F(HitWorkMap, BoxProbeWalksColumnsEightPixelsApartOnA32PixelBox) {
  // One block at x 48 to 64 on the bottom row.
  setTerrain({"...#"});
  QelTSharedPointer<cHitWork> w(new cHitWork);
  const float size[2] = {32.0f, 32.0f};
  struct Case {
    float centreX;
    bool hit;
    float groundX;  // the column whose ray found the block
  };
  // Columns lie at centre - 16, -8, 0, +8, +16.
  for (const Case& k : {Case{40.0f, true, 48.0f}, Case{47.0f, true, 55.0f}, Case{70.0f, true, 54.0f},
                        Case{20.0f, false, 0.0f}}) {
    // The leftmost column that meets the block gives the contact. For centre 40 the columns are
    // 24, 32, 40, 48 and 56, so it is 48; for centre 70 the first column, 54, already hits; for
    // centre 20 the last is 36, short of the block.
    QelAdjustControlGetDataResult ground, ceiling, right, left;
    const bool hit = w->checkRectMapContacts(QelVec3(k.centreX, 24.0f, 0.0f), size, 0, &ground, &ceiling, &right, &left);
    EXPECT_EQ(hit, k.hit) << "centre " << k.centreX;
    EXPECT_EQ(ground.mHit, k.hit) << "centre " << k.centreX;
    if (k.hit) {
      EXPECT_EQ(ground.mContact.x, k.groundX) << "centre " << k.centreX;
      // The block's top edge, inside the box's height, which spans 8 to 40 around the centre at
      // 24.
      EXPECT_EQ(ground.mContact.y, 16.0f);
    }
  }
  uint8_t hitByte = 0;
  // The point lies above the block, and the height returned is that of the block's top. The byte
  // starts at 0, so the 1 below shows that the call wrote it.
  EXPECT_EQ(queryMapPoint(*w, QelVec3(50.0f, 30.0f, 0.0f), 2, 0, &hitByte), 16.0f);
  EXPECT_EQ(hitByte, 1);
}

}  // namespace
