/*
 * Builds a block of 16-pixel cells whose body is linked or unlinked to suit the player, and which
 * may shuttle between two corners. coInitialize creates the body and starts one display coroutine
 * per cell. coMain then picks the wait or move action and compares isSolidNow with mSolid each
 * frame, changing the body only when they differ. The cells read the same mSolid and mSolidMode
 * through cellTrack, so the picture follows the body without any call between them.
 */
#include "game/gimmicks/cGmkWork29.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI(cGmkWork29, cGmkWork)

namespace {

constexpr const char* kPackage = "Set29_01.osb";
// The body's map-code attribute bits by variant.
constexpr uint32_t kCategories[cGmkWork29::kVariantCount] = {0x10, 0x80000010u, 0x08000000u, 0x00800010u,
                                                             0x00800000u};
constexpr uint32_t kFirstTrackHash = hashName("Normal_16_16_On");

// The water pieces by code; codes past the table (0 included) take the
// plain water track.
constexpr int32_t kWaterPieceCount = 17;
// Names repeat because right-hand pieces reuse the left-hand art: codes 3, 7, 8 and 13 share
// tracks with 2, 5, 6 and 12 and are flipped by isMirroredPiece. The two must be changed together.
constexpr const char* kWaterPieces[kWaterPieceCount] = {
    "Water_16_16_Always",           "Water_16_16_Always_Top",         "Water_16_16_Always_Left",
    "Water_16_16_Always_Left",      "Water_16_16_Always_Down",        "Water_16_16_Always_LeftTop",
    "Water_16_16_Always_LeftDown",  "Water_16_16_Always_LeftTop",     "Water_16_16_Always_LeftDown",
    "Water_16_16_Always_Center",    "Water_16_16_Always_1Top",        "Water_16_16_Always_1Down",
    "Water_16_16_Always_1Left",     "Water_16_16_Always_1Left",       "Water_16_16_Always_1Vertical",
    "Water_16_16_Always_1Horizontal", "Water_16_16_Always_Corner",
};

uint32_t waterPieceTrack(int32_t piece) {
  // The names are hashed once, on the first call, and the table is reused by all blocks.
  static const auto hashes = [] {
    std::array<uint32_t, kWaterPieceCount> h{};
    for (int32_t i = 0; i < kWaterPieceCount; ++i) h[i] = hashName(kWaterPieces[i]);
    return h;
  }();
  return hashes[piece > 0 && piece < kWaterPieceCount ? piece : 0];
}

// The map's size in cells, or one screen without a stage map.
void mapCells(int32_t& across, int32_t& down) {
  across = cGmkWork29::kCellsAcrossWithoutMap;
  down = cGmkWork29::kCellsDownWithoutMap;
  if (QelScroll* scroll = gmkStageScroll()) {
    // The map's size replaces the defaults only when both counts are positive, so the result never
    // mixes the two sources.
    const QelTileLayerView& t = scroll->terrain();
    if (t.mColumns > 0 && t.mRows > 0) {
      across = static_cast<int32_t>(t.mColumns);
      down = static_cast<int32_t>(t.mRows);
    }
  }
}

int32_t boundedCells(uint32_t raw, int32_t bound) {
  // A raw count of 0 means one cell, and the bound is raised to at least 1, so the result is never
  // below 1. With a bound of 26, a raw 40 gives 26.
  const int32_t n = raw == 0 ? 1 : static_cast<int32_t>(raw);
  return std::min(n, std::max(bound, 1));
}

}  // namespace

cGmkWork29::cGmkWork29(int32_t variant, int32_t size, int32_t mode, int32_t motion, int32_t extra)
    : cGmkWork(variant, size, mode, motion, extra) {
  mSolid = 0;
  mSolidMode = 0;
  setTerrainMode(0);
  if (variant < 0 || variant >= kVariantCount) {
    // The flag is static, so only the first bad variant of the whole run is reported, not one for
    // each block.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Gimmick 29 of variant %d drawn and sorted as variant 0\n", variant);
    }
  }
}

QelWorkBase* cGmkWork29::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork29* work = new cGmkWork29(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

int32_t cGmkWork29::variant() const {
  const int32_t v = mCreateArgs[0];
  return v >= 0 && v < kVariantCount ? v : 0;
}

uint32_t cGmkWork29::bodyCategory() const { return kCategories[variant()]; }

int32_t cGmkWork29::cellsAcross() const {
  int32_t across = 0, down = 0;
  mapCells(across, down);
  // The size packs both counts: 0x00020003 is 3 cells across and 2 down, before the map bound is
  // applied.
  return boundedCells(static_cast<uint32_t>(mCreateArgs[1]) & 0xffffu, across);
}

int32_t cGmkWork29::cellsDown() const {
  int32_t across = 0, down = 0;
  mapCells(across, down);
  // The cast to unsigned comes before the shift, so a set top bit is not smeared into the count.
  return boundedCells(static_cast<uint32_t>(mCreateArgs[1]) >> 16, down);
}

bool cGmkWork29::isBodyLinked() const {
  const QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

void cGmkWork29::setSolid(uint8_t solid) {
  // The flag and the body's link change together here; writing mSolid alone would leave the drawn
  // state and the collision apart.
  mSolid = solid;
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(solid != 0);
}

bool cGmkWork29::isSolidNow() {
  cGameManager* manager = getGameManager();
  cWork* player = manager != nullptr ? manager->getPlayer() : nullptr;
  // Without a player the block keeps its present state, so coMain sees no change and does nothing.
  if (player == nullptr) return mSolid != 0;
  switch (mSolidMode) {
    case kSolidAlways:
      return true;
    case kSolidVehicle: {
      cPlWork* pl = cPlWork::dtiCast(player);
      // The test passes when mWorkDef is a multiple of 3: 6 does, 7 does not. A player that fails
      // the cast counts as no vehicle.
      return pl != nullptr && pl->mWorkDef % 3 == 0;
    }
    default:
      return isPlayerOnFoot(player);
  }
}

int32_t cGmkWork29::getPieceCode(int32_t i, int32_t j, int32_t w, int32_t h) const {
  // Only the water variant has edge pieces, and a single cell has no edges to show, so both cases
  // end in code 0.
  if (mCreateArgs[0] != kWaterVariant || (w < 2 && h < 2)) return 0;
  if (w == 1) return j == 0 ? 11 : j == h - 1 ? 10 : 14;
  if (h == 1) return i == 0 ? 12 : i == w - 1 ? 13 : 15;
  // Row 0 is the bottom row. The row picks down, top or centre first, and the outer columns then
  // turn that into a corner or side. In a 3 by 2 block, cell (0, 0) gives 6, cell (1, 1) gives 1
  // and cell (2, 1) gives 7.
  const int32_t d = j == 0 ? 4 : j == h - 1 ? 1 : 9;
  if (i == 0) return d == 4 ? 6 : d == 1 ? 5 : 2;
  if (i == w - 1) return d == 4 ? 8 : d == 1 ? 7 : 3;
  return d;
}

bool cGmkWork29::isMirroredPiece(int32_t piece) { return piece == 3 || piece == 7 || piece == 8 || piece == 13; }

uint32_t cGmkWork29::cellTrack(int32_t piece) const {
  static const uint32_t normal16[3] = {hashName("Normal_16_16_On"), hashName("Normal_16_16_Always"),
                                       hashName("Normal_16_16_Off")};
  static const uint32_t normal08[3] = {hashName("Normal_08_16_On"), hashName("Normal_08_16_Always"),
                                       hashName("Normal_08_16_Off")};
  static const uint32_t water08 = hashName("Water_08_16_Always");
  const bool always = mSolidMode == kSolidAlways;
  // Outside the table the variant reads as 0, as for the body.
  switch (mCreateArgs[0]) {
    case 1:
      return mSolid == 0 ? normal08[2] : normal08[always ? 1 : 0];
    case kWaterVariant:
      return mSolid == 0 ? normal16[2] : waterPieceTrack(piece);
    case 3:
      return mSolid == 0 ? normal16[2] : water08;
    default:
      return mSolid == 0 ? normal16[2] : normal16[always ? 1 : 0];
  }
}

bool cGmkWork29::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  {
    const int32_t w = cellsAcross(), h = cellsDown();
    // The block starts solid, whatever its mode. The first pass of coMain corrects this if the
    // player's state calls for it.
    mSolid = 1;
    if (mAdjustControl) {
      // The box is sized in pixels from the bounded cell counts, so 3 by 2 cells give 48 by 32.
      const QelObjAdjust::Box box{0.0f, 0.0f, float(kCellSize * w), float(kCellSize * h)};
      mAdjustControl->createObjAdjust(this, box, bodyCategory(), mObjController.mPosition);
      mAdjustControl->setObjAdjustEnable(mSolid == 1);
    }
    // Cell offsets are in cells relative to the block's position. Columns are centred on it, while
    // rows sit half a cell higher than centred: 3 by 2 cells come out at x -16, 0, 16 and y 0, 16
    // once coBlockDisp multiplies by 16.
    for (int32_t i = 0; i < w; ++i)
      for (int32_t j = 0; j < h; ++j)
        startCoroutine(&cGmkWork29::coBlockDisp,
                       new QelCoArgscoBlockDisp(float(i) - (0.5f * float(w) - 0.5f), float(j) - (0.5f * float(h) - 1.0f),
                                                getPieceCode(i, j, w, h)),
                       kCellDispPriority);
    // Only the low four bits count, so 0x12 reads as mode 2, and 3 to 15 fall back to mode 0.
    const uint8_t mode = static_cast<uint8_t>(static_cast<uint32_t>(mCreateArgs[2]) & 0xfu);
    mSolidMode = mode >= 3 ? 0 : mode;
  }
  QEL_CO_END();
}

bool cGmkWork29::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A motion value of 0 means no travel at all; any other value starts the move action, even if
  // its box has no size.
  if (mCreateArgs[3] != 0) changeAction(&cGmkWork29::coActionMove, "coActionMove", new QelCoArgscoActionMove);
  else changeAction(&cGmkWork29::coActionWait, "coActionWait", new QelCoArgscoActionWait);
  for (;;) {
    {
      const uint8_t now = isSolidNow() ? 1 : 0;
      if (now != mSolid) setSolid(now);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork29::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork29::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 start; QelVec3 travel; float legTime = 0.0f; float pauseTime = 0.0f; float t = 0.0f;
                int32_t phase = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionMove);
  {
    // For example 0x11020403 gives a half width of 48 pixels, a half height of 64, 60 frames of
    // travel, 10 of pause and start corner 1.
    const uint32_t m = static_cast<uint32_t>(mCreateArgs[3]);
    const float dx = float(kCellSize) * float(m & 0xffu), dy = float(kCellSize) * float((m >> 8) & 0xffu);
    // The minimum of 1 keeps legTime at 30 or more, so the divisions by it below cannot be by
    // zero.
    L.legTime = 30.0f * float(std::max<uint32_t>((m >> 16) & 0xffu, 1));
    L.pauseTime = 10.0f * float(std::max<uint32_t>((m >> 24) & 0xfu, 1));
    const QelVec3 at = mObjController.mPosition;
    switch (m >> 28) {
      // The placement is the middle of the box, so the travel is twice the half size and passes
      // through it. With the example above the block starts at x - 48, y + 64 and travels by (96,
      // -128).
      case 1: L.start = QelVec3(at.x - dx, at.y + dy, at.z), L.travel = QelVec3(2 * dx, -2 * dy, 0); break;
      case 2: L.start = QelVec3(at.x + dx, at.y + dy, at.z), L.travel = QelVec3(-2 * dx, -2 * dy, 0); break;
      case 3: L.start = QelVec3(at.x + dx, at.y - dy, at.z), L.travel = QelVec3(-2 * dx, 2 * dy, 0); break;
      default: L.start = QelVec3(at.x - dx, at.y - dy, at.z), L.travel = QelVec3(2 * dx, 2 * dy, 0); break;
    }
    // The block jumps to its start corner, and the move control is aimed at the same point, so it
    // has no distance to cover before the first leg.
    setControllerPosition(L.start);
    if (cPositionMoveControl* control = createPositionMoveControl()) control->setTarget(L.start, kMoveSpeedCap);
    L.t = 0.0f;
    L.phase = 0;
  }
  for (;;) {
    {
      cPositionMoveControl* control = cPositionMoveControl::dtiCast(getMoveControl());
      const float step = getDeltaTime();
      // The pause phases leave this value as it is, which holds the block at the end it last
      // reached.
      QelVec3 target = control != nullptr ? control->mTarget : L.start;
      // A phase that completes hands on to the next within this frame,
      // except the last pause, after which travel starts next frame.
      for (bool chained = true; chained;) {
        chained = false;
        // The step is added again for a chained phase, so the new phase already counts this frame.
        // With a 30-frame leg, a 10-frame pause and a step of 1, the block arrives on frame 30,
        // starts back on frame 39, and the whole cycle takes 77 frames. Time beyond the end of a
        // phase is dropped.
        L.t += step;
        switch (L.phase) {
          case 0:
            if (L.t < L.legTime) {
              target = L.start + L.travel * (L.t / L.legTime);
            } else {
              target = L.start + L.travel;
              L.t = 0.0f, L.phase = 1, chained = true;
            }
            break;
          case 1:
            if (L.t >= L.pauseTime) L.t = 0.0f, L.phase = 2, chained = true;
            break;
          case 2:
            if (L.t < L.legTime) {
              // The way back uses the same start and travel with a falling fraction, so both legs
              // follow one line and end exactly on its two corners.
              target = L.start + L.travel * (1.0f - L.t / L.legTime);
            } else {
              target = L.start;
              L.t = 0.0f, L.phase = 3, chained = true;
            }
            break;
          default:
            // This phase does not chain, which also bounds the loop: even a very large step ends
            // it here at the latest.
            if (L.t >= L.pauseTime) L.t = 0.0f, L.phase = 0;
            break;
        }
      }
      target.z = L.start.z;
      if (control != nullptr) control->setTarget(target, kMoveSpeedCap);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork29::coBlockDisp(QEL_CO_PARAMS) {
  // The sprite lives in the coroutine's own frame, so each cell owns one for as long as its
  // coroutine lasts.
  QEL_CO_LOCALS(cObjSeq seq;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoBlockDisp);
  L.seq.load(kPackage, this, mCreateArgs[0] == kWaterVariant && isAreaCodeType1() ? kWaterLayerType1 : kLayer);
  if (QelObjSeq* seq = L.seq.get()) {
    seq->playTrack(kFirstTrackHash, "", true);
    QelMatrix& m = seq->mParams.mLocalMatrix;
    m.setScaling(QelVec3(isMirroredPiece(A.piece) ? -1.0f : 1.0f, 1.0f, 1.0f));
    m.translate(QelVec3(float(kCellSize) * A.x, float(kCellSize) * A.y, 0.0f));
  }
  for (;;) {
    if (QelObjSeq* seq = L.seq.get()) {
      const uint32_t track = cellTrack(A.piece);
      // A track is started only when its hash differs from the current one; starting it every
      // frame would keep the animation at its beginning.
      if (seq->trackHash() != track) seq->playTrack(track, "", true);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
