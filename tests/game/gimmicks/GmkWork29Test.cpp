// Gimmick 29: the selective block's water pieces and their mirrored
// tracks, the solid rule by mode and player kind with the cells' looks, the
// travel between two corners with its pauses, and the bounds kept on set
// data that names no variant of the table or more cells than the map has.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/gimmicks/cGmkWork29.h"
#include "tests/game/gimmicks/TopGimmickFixture.h"

namespace {

struct Cell {
  uint32_t track;
  bool mirrored;
  float x, y;
};

class GmkWork29Test : public TopGimmickTest {
 protected:
  cGmkWork29* block(int32_t variant, int32_t w, int32_t h, int32_t mode = 0, int32_t motion = 0,
                    const QelVec3& at = {208, 120, 0}) {
    return gimmick(new cGmkWork29(variant, w | h << 16, mode, motion, 0), at);
  }
  // The cells' sequences in the order they were made: by column, then row.
  static std::vector<Cell> cells(cGmkWork29* b) {
    std::vector<Cell> out;
    for (const auto& c : b->getChildren())
      if (auto* s = dynamic_cast<QelObjSeq*>(c.get())) {
        const QelMatrix& m = s->mParams.mLocalMatrix;
        out.push_back({s->trackHash(), m[0] < 0.0f, m[12], m[13]});
      }
    return out;
  }
  static uint32_t h(const char* name) { return hashName(name); }
};

TEST_F(GmkWork29Test, WaterPiecesTakeTheirEdgeTracksAndTheRightSidesAreMirrored) {
  topStage();
  topPlayer({50, 50, 0});
  struct Case {
    int32_t w, hgt;
    std::vector<const char*> tracks;  // column by column, each column from row 0
    std::vector<bool> mirrored;
  };
  const Case cases[] = {
      {1, 1, {"Water_16_16_Always"}, {false}},
      {3, 1, {"Water_16_16_Always_1Left", "Water_16_16_Always_1Horizontal", "Water_16_16_Always_1Left"},
       {false, false, true}},
      {2, 2,
       {"Water_16_16_Always_LeftDown", "Water_16_16_Always_LeftTop", "Water_16_16_Always_LeftDown",
        "Water_16_16_Always_LeftTop"},
       {false, false, true, true}},
      {1, 3, {"Water_16_16_Always_1Down", "Water_16_16_Always_1Vertical", "Water_16_16_Always_1Top"},
       {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.hgt);
    cGmkWork29* b = block(cGmkWork29::kWaterVariant, c.w, c.hgt, 1);
    frames(2);
    const std::vector<Cell> got = cells(b);
    ASSERT_EQ(got.size(), c.tracks.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].track, h(c.tracks[i])) << i << " " << c.tracks[i];
      EXPECT_EQ(got[i].mirrored, c.mirrored[i]) << i;
    }
    b->setKill(true);
    frames(1);
  }
  // The codes themselves, for a 3 x 3 block: corners, edges and the middle.
  cGmkWork29 water(cGmkWork29::kWaterVariant, 3 | 3 << 16, 0, 0, 0);
  const int32_t codes[3][3] = {{6, 2, 5}, {4, 9, 1}, {8, 3, 7}};  // [column][row]
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(water.getPieceCode(i, j, 3, 3), codes[i][j]) << i << "," << j;
  cGmkWork29 plain(0, 3 | 3 << 16, 0, 0, 0);
  EXPECT_EQ(plain.getPieceCode(0, 0, 3, 3), 0);
}

TEST_F(GmkWork29Test, CellsAreCentredAcrossAndRiseFromHalfACellBelow) {
  topStage();
  topPlayer({50, 50, 0});
  cGmkWork29* b = block(0, 2, 3);
  frames(2);
  const std::vector<Cell> got = cells(b);
  ASSERT_EQ(got.size(), 6u);
  const float xs[6] = {-8, -8, -8, 8, 8, 8}, ys[6] = {-8, 8, 24, -8, 8, 24};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(got[i].x, xs[i]) << i;
    EXPECT_EQ(got[i].y, ys[i]) << i;
  }
  const QelObjAdjust::SPtr body = b->mAdjustControl->getObjAdjust();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->mBox.width, 32.0f);
  EXPECT_EQ(body->mBox.height, 48.0f);
}

TEST_F(GmkWork29Test, ModesDecideWhoIsStoppedAndTheCellsShowIt) {
  topStage();
  struct Case {
    int32_t mode;
    cTestPlayer::Form form;
    bool solid;
    const char* look;
  };
  const Case cases[] = {
      {0, cTestPlayer::kPilot, true, "Normal_16_16_On"},   {0, cTestPlayer::kVehicle, false, "Normal_16_16_Off"},
      {1, cTestPlayer::kPilot, true, "Normal_16_16_Always"}, {1, cTestPlayer::kVehicle, true, "Normal_16_16_Always"},
      {2, cTestPlayer::kPilot, false, "Normal_16_16_Off"}, {2, cTestPlayer::kVehicle, true, "Normal_16_16_On"},
      {7, cTestPlayer::kVehicle, false, "Normal_16_16_Off"},  // 3 to 15 count as mode 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " form " << c.form);
    cTestPlayer* p = topPlayer({50, 50, 0}, c.form);
    cGmkWork29* b = block(0, 1, 1, c.mode);
    frames(2);
    EXPECT_EQ(b->isBodyLinked(), c.solid);
    EXPECT_EQ(b->mSolid, c.solid ? 1 : 0);
    EXPECT_EQ(cells(b).at(0).track, h(c.look));
    b->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(GmkWork29Test, AModeZeroBlockStopsAPilotAndLetsAVehicleThroughAndTheChangeTakesOneFrame) {
  topStage();
  cGmkWork29* b = block(0, 2, 2, 0, 0, {208, 120, 0});
  for (cTestPlayer::Form form : {cTestPlayer::kPilot, cTestPlayer::kVehicle}) {
    SCOPED_TRACE(form);
    cTestPlayer* p = topPlayer({160, 112, 0}, form);
    p->setTerrainMode(QelAdjustControl::kGround);
    frames(2);
    for (int i = 0; i < 20; ++i) {
      p->moveByDelta(4.0f, 0.0f, 0.0f);
      frames(1);
    }
    const float x = p->mObjController.mPosition.x;
    if (form == cTestPlayer::kPilot) EXPECT_NEAR(x, 208.0f - 16.0f - 8.0f, 0.01f) << "stopped at the block";
    else EXPECT_GT(x, 230.0f) << "through it";
    p->setKill(true);
    frames(1);
  }
  // From a pilot to a vehicle: unlinked, and off, on the next frame.
  cTestPlayer* pilot = topPlayer({50, 50, 0});
  frames(2);
  ASSERT_TRUE(b->isBodyLinked());
  cTestPlayer* vehicle = place(new cTestPlayer(cTestPlayer::kVehicle, 0, cActWork::kViewTop), 5);
  vehicle->setPosition(60, 50, 0);
  getGameManager()->setPlayer(vehicle);
  EXPECT_TRUE(b->isBodyLinked());
  frames(1);
  EXPECT_FALSE(b->isBodyLinked());
  for (const Cell& c : cells(b)) EXPECT_EQ(c.track, h("Normal_16_16_Off"));
  // Without a player the block keeps what it has.
  getGameManager()->setPlayer(nullptr);
  frames(3);
  EXPECT_FALSE(b->isBodyLinked());
  pilot->setKill(true);
  vehicle->setKill(true);
}

TEST_F(GmkWork29Test, ItTravelsBetweenCornersPausingTenFramesAtEachEnd) {
  topStage();
  topPlayer({50, 50, 0});
  // Half box 1 x 2 cells, 30 frames a leg, 10 of pause, from corner 1.
  const int32_t motion = 1 | 2 << 8 | 1 << 16 | 0 << 24 | 1 << 28;
  cGmkWork29* b = block(0, 1, 1, 0, motion, {208, 120, 0});
  std::vector<QelVec3> at;
  for (int f = 0; f < 160; ++f) {
    frames(1);
    at.push_back(b->mObjController.mPosition);
  }
  const auto near = [](const QelVec3& p, float x, float y) {
    return std::fabs(p.x - x) < 1.0f && std::fabs(p.y - y) < 1.0f;
  };
  // The frames at the far corner and back at the start.
  std::vector<int> far, home;
  for (int f = 0; f < int(at.size()); ++f) {
    if (near(at[f], 224, 88)) far.push_back(f);
    if (near(at[f], 192, 152)) home.push_back(f);
  }
  ASSERT_FALSE(far.empty());
  ASSERT_GE(home.size(), 2u);
  // Straight and steady: half way at the leg's middle.
  EXPECT_TRUE(near(at[far.front() - 15], 208, 120)) << at[far.front() - 15].x << "," << at[far.front() - 15].y;
  // Ten frames of pause count from the frame that ends the leg, and the
  // tenth already starts the way back: at the far corner for nine.
  int run = 1;
  while (run < int(far.size()) && far[run] == far[0] + run) ++run;
  EXPECT_EQ(run, 9);
  // The return leg takes 30 frames to the start.
  const int back = *std::find_if(home.begin(), home.end(), [&](int f) { return f > far[run - 1]; });
  EXPECT_EQ(back - far[run - 1], 30);
}

TEST_F(GmkWork29Test, SetDataOutsideTheTablesIsBoundedAndReportedOnce) {
  topStage();
  topPlayer({50, 50, 0});
  // A variant past the five-entry table reads as variant 0.
  cGmkWork29* odd = block(9, 1, 1, 1);
  frames(2);
  EXPECT_EQ(odd->bodyCategory(), 0x10u);
  EXPECT_EQ(odd->mAdjustControl->getObjAdjust()->mAttributes, 0x10u);
  EXPECT_EQ(cells(odd).at(0).track, h("Normal_16_16_Always"));
  // 65535 x 65535 cells: bounded to the map's cells (one screen of 16 x 16).
  cGmkWork29* huge = block(0, 0xffff, 0xffff);
  frames(2);
  EXPECT_EQ(huge->cellsAcross(), 32);
  EXPECT_EQ(huge->cellsDown(), 16);
  EXPECT_EQ(cells(huge).size(), 32u * 16u);
  EXPECT_EQ(huge->mAdjustControl->getObjAdjust()->mBox.width, 32.0f * 16.0f);
  // Zero sizes count as one cell.
  cGmkWork29* none = block(0, 0, 0);
  frames(2);
  EXPECT_EQ(cells(none).size(), 1u);
  const uint32_t categories[5] = {0x10, 0x80000010u, 0x08000000u, 0x00800010u, 0x00800000u};
  for (int32_t v = 0; v < 5; ++v) EXPECT_EQ(cGmkWork29(v, 0, 0, 0, 0).bodyCategory(), categories[v]) << v;
}

}  // namespace
