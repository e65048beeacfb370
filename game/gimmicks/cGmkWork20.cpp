/*
 * Makes breakable blocks that are drawn as map tiles hittable, and breaks them. A hit travels in
 * steps: onDamageApplied notes who hit, resolveHitContacts turns that opponent's contacts into map
 * cells, and a pass of coMain turns the whole block white. When a white cell's time is up it
 * bursts and its tile becomes 0. Map layer 0 holds the state of the blocks, so the steps read the
 * tile again and do not rely on what was noted before.
 */
#include "game/gimmicks/cGmkWork20.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI(cGmkWork20, cGmkWork)
QEL_DEFINE_DTI(cGmkWork20::cBedrockData, QelObject)
QEL_DEFINE_DTI(cGmkWork20::cWhiteCellData, QelObject)

namespace {

constexpr const char* kPackage = "Set20_01.osb";
// The view is 416 x 240; the manager keeps sprites one view beyond it.
constexpr float kHalfWidth = 208.0f, kHalfHeight = 120.0f;
constexpr float kKeepWidth = 416.0f, kKeepHeight = 240.0f;
constexpr uint32_t kOrdinaryKind = 0;
// The manager's one attribute record; its sprites only receive hits.
const HitAttackData kBedrockRecord{2, 0, 0.0f, 0, 0, 0};

// A run of rows (depth from, depth to) over columns (from, to).
struct Rows {
  // Both ends of each range are included, and a negative column lies left of the anchor, the cell
  // at column 0 and depth 0.
  int32_t depthFrom, depthTo, columnFrom, columnTo;
};
struct Kind {
  // A kind owns as many tile numbers from here on as its rows have cells, and the ranges must not
  // overlap: kind 0 has 12, 2560 to 2571, and kind 14 follows at 2572.
  uint16_t first;
  std::vector<Rows> rows;
  int32_t debris;
};

// Tiles are numbered row by row from the top row down, each row from left
// to right; kind 1 numbers its bottom row first.
const Kind kKinds[cGmkWork20::kKindCount] = {
    {2560, {{0, 5, 0, 1}}, 0},
    {2576, {{1, 1, 0, 5}, {0, 0, 0, 5}}, 0},
    {2592, {{0, 1, 0, 1}, {2, 3, -2, 3}}, 1},
    {2608, {{0, 1, 0, 1}, {2, 3, 0, 3}, {4, 5, 0, 1}}, 1},
    {2624, {{0, 1, 0, 5}, {2, 3, 2, 3}}, 1},
    {2640, {{0, 1, 0, 1}, {2, 3, -2, 1}, {4, 5, 0, 1}}, 1},
    {2656, {{0, 1, 0, 1}, {2, 3, 0, 5}}, 2},
    {2672, {{0, 1, 0, 3}, {2, 5, 0, 1}}, 2},
    {2688, {{0, 3, 0, 1}, {4, 5, 0, 3}}, 2},
    {2704, {{0, 3, 0, 1}, {4, 5, -2, 1}}, 2},
    {2720, {{0, 1, 0, 5}, {2, 3, 4, 5}}, 2},
    {2736, {{0, 1, 0, 5}, {2, 3, 0, 1}}, 2},
    {2752, {{0, 1, 0, 1}, {2, 3, -4, 1}}, 2},
    {2768, {{0, 1, 0, 3}, {2, 5, 2, 3}}, 2},
    {2572, {{0, 0, 0, 2}}, 3},
    {2588, {{0, 0, 0, 3}}, 4},
};

std::vector<std::vector<cGmkWork20::Place>> buildLayouts() {
  std::vector<std::vector<cGmkWork20::Place>> out;
  for (const Kind& k : kKinds) {
    std::vector<cGmkWork20::Place> places;
    // The order made here is the tile numbering: entry i is the cell of tile first + i, which
    // anchorOf and isBlockIntact rely on.
    for (const Rows& r : k.rows)
      for (int32_t d = r.depthFrom; d <= r.depthTo; ++d)
        for (int32_t c = r.columnFrom; c <= r.columnTo; ++c) places.push_back({c, d});
    out.push_back(places);
  }
  return out;
}

uint16_t tileAt(int32_t column, int32_t row) {
  QelScroll* scroll = gmkStageScroll();
  return scroll != nullptr ? scroll->getTile(0, column, row) : 0;
}

void setTileAt(int32_t column, int32_t row, uint16_t tile) {
  if (QelScroll* scroll = gmkStageScroll()) scroll->setTile(0, column, row, tile);
}

}  // namespace

cGmkWork20::cGmkWork20(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  mHitParams->mDefenceKinds = &kOrdinaryKind;
  mHitParams->mDefenceKindCount = 1;
  mHitParams->mAttackData = &kBedrockRecord;
  mHitParams->mAttackDataCount = 1;
  // Sprites are placed relative to the work, so with it at (8, 8) the one for cell (3, 2), set at
  // (48, 32), lands on the cell's centre, (56, 40).
  setPosition(8.0f, 8.0f, 0.0f);
}

cGmkWork20::~cGmkWork20() {
  mWhiteCells.clear();
  mBreakTiles.clear();
  mHitters.clear();
  mBedrock.clear();
}

cGmkWork20* cGmkWork20::createForArea() {
  cGameManager* game = getGameManager();
  if (game == nullptr) return nullptr;
  const uint32_t code = game->getAreaCode();
  const uint32_t top = code >> 24;
  // The top byte must be 1, 5 or 6 and the next one 0; the low 16 bits do not matter. 0x05000012
  // passes, 0x05010000 does not.
  if ((code & 0x00FF0000u) != 0 || (top != 1 && top != 5 && top != 6)) return nullptr;
  cGmkWork20* work = new cGmkWork20;
  work->attachToLayer(2, nullptr);
  return work;
}

cGmkWork20* cGmkWork20::ensure(QelTWeakPointer<QelObject>& link) {
  if (cGmkWork20* live = dtiCast(link.get())) return live;
  cGmkWork20* work = createForArea();
  if (work != nullptr) link = work;
  return work;
}

uint32_t cGmkWork20::keyOf(int32_t column, int32_t row) { return gmkCellKey(column, row); }

int32_t cGmkWork20::kindOf(uint16_t tile) {
  for (int32_t k = 0; k < kKindCount; ++k)
    if (tile >= kKinds[k].first && tile < kKinds[k].first + layout(k).size()) return k;
  return -1;
}

const std::vector<cGmkWork20::Place>& cGmkWork20::layout(int32_t kind) {
  static const std::vector<std::vector<Place>> kLayouts = buildLayouts();
  // The clamp turns -1 into kind 0, so a caller must test the result of kindOf first, as those
  // here do.
  return kLayouts[size_t(std::clamp(kind, 0, kKindCount - 1))];
}

uint16_t cGmkWork20::firstTileOf(int32_t kind) { return kKinds[std::clamp(kind, 0, kKindCount - 1)].first; }

int32_t cGmkWork20::debrisSetOf(int32_t kind) { return kKinds[std::clamp(kind, 0, kKindCount - 1)].debris; }

void cGmkWork20::anchorOf(uint16_t tile, int32_t column, int32_t row, int32_t& anchorColumn, int32_t& anchorRow) {
  const int32_t kind = kindOf(tile);
  anchorColumn = column;
  anchorRow = row;
  if (kind < 0) return;
  // Steps back from the tile's place in its block. Tile 2596 is entry 4 of kind 2, at column -2
  // and depth 2, so found at (10, 20) it gives the anchor (12, 22).
  const Place& p = layout(kind)[tile - firstTileOf(kind)];
  anchorColumn = column - p.column;
  anchorRow = row + p.depth;
}

bool cGmkWork20::isBlockIntact(int32_t kind, int32_t anchorColumn, int32_t anchorRow) {
  const std::vector<Place>& places = layout(kind);
  // Every cell must still hold its own tile, so a block that is partly white, cleared or
  // overwritten gets no new sprites and cannot be broken.
  for (size_t i = 0; i < places.size(); ++i)
    if (tileAt(anchorColumn + places[i].column, anchorRow - places[i].depth) != firstTileOf(kind) + i) return false;
  return true;
}

void cGmkWork20::addBedrockAt(int32_t column, int32_t row) {
  const uint16_t tile = tileAt(column, row);
  const int32_t kind = kindOf(tile);
  if (kind < 0) return;
  int32_t ac, ar;
  anchorOf(tile, column, row, ac, ar);
  if (!isBlockIntact(kind, ac, ar)) return;
  // A tile already covered keeps its sprite: a sprite made anew has no
  // rectangles until its first update, so remaking the sprites of the
  // view's edges at every scan would leave those tiles unhittable.
  if (mBedrock.count(keyOf(column, row)) != 0) return;
  cBedrockData::SPtr b(new cBedrockData);
  b->mSeq.loadWithHitParams(kPackage, this, kSpriteLayer, true);
  if (QelObjSeq* s = b->mSeq.get()) {
    s->playTrack(hashName("16_16"), "", true);
    s->clonePalette();
  }
  b->mSeq.setPos(QelVec3(float(column * 16), float(row * 16), 0.0f));
  mHitParams->mAttacking = 0;
  b->mCol = column;
  b->mRow = row;
  mBedrock[keyOf(column, row)] = b;
}

void cGmkWork20::scanView() {
  QelVec3 camera;
  getCameraPos(camera);
  mLastCameraPos = QelVec3(camera.x, camera.y, 0.0f);
  const int32_t c0 = gmkCellOf(camera.x - kHalfWidth), r0 = gmkCellOf(camera.y - kHalfHeight);
  for (int32_t r = r0 - 1; r <= r0 + 15; ++r)
    for (int32_t c = c0 - 1; c <= c0 + 26; ++c) addBedrockAt(c, r);
}

void cGmkWork20::pruneBedrock(const QelVec3& camera) {
  for (auto it = mBedrock.begin(); it != mBedrock.end();) {
    if (!gmkCellNearCamera(it->second->mCol, it->second->mRow, camera)) it = mBedrock.erase(it);
    else ++it;
  }
}

// Both scans stop at the prune window: after a camera jump their runs grow
// with the jump, and a sprite beyond the window would be pruned again at
// the next update anyway.
void cGmkWork20::scanNewColumns(const QelVec3& camera) {
  const float dx = camera.x - mLastCameraPos.x;
  const int32_t n = int32_t(std::ceil(std::fabs(dx) * 0.0625f)) + 2;
  // Starts at the old right edge when moving right, or at the new left edge when moving left. From
  // x 1000 to 1010, x0 is 1208, in column 75, and n is 3, so columns 75 to 77 are scanned, past
  // the new edge at 1218 in column 76.
  const float x0 = dx >= 0.0f ? camera.x + kHalfWidth - dx : camera.x - kHalfWidth;
  const int32_t c0 = std::max(0, gmkCellOf(x0)), r0 = std::max(0, gmkCellOf(camera.y - kHalfHeight));
  const int32_t cFirst = std::max(c0, gmkCellOf(camera.x - kKeepWidth));
  const int32_t cLast = std::min(c0 + n - 1, gmkCellOf(camera.x + kKeepWidth));
  for (int32_t c = cFirst; c <= cLast; ++c)
    for (int32_t r = r0; r < r0 + 18; ++r) addBedrockAt(c, r);
}

void cGmkWork20::scanNewRows(const QelVec3& camera) {
  const float dy = camera.y - mLastCameraPos.y;
  const int32_t n = int32_t(std::ceil(std::fabs(dy) / 16.0f)) + 2;
  // A move down from y 500 to 470 starts at the new lower edge, 350, in row 21; n is 4, so rows 21
  // to 24 reach past the old edge at 380, in row 23.
  const float y0 = dy >= 0.0f ? camera.y + kHalfHeight - dy : camera.y - kHalfHeight;
  const int32_t r0 = std::max(0, gmkCellOf(y0)), c0 = std::max(0, gmkCellOf(camera.x - kHalfWidth));
  const int32_t rFirst = std::max(r0, gmkCellOf(camera.y - kKeepHeight));
  const int32_t rLast = std::min(r0 + n - 1, gmkCellOf(camera.y + kKeepHeight));
  for (int32_t r = rFirst; r <= rLast; ++r)
    for (int32_t c = c0; c < c0 + 29; ++c) addBedrockAt(c, r);
}

void cGmkWork20::streamBedrock() {
  QelVec3 camera;
  getCameraPos(camera);
  camera.z = 0.0f;
  pruneBedrock(camera);
  scanNewColumns(camera);
  scanNewRows(camera);
  // Stored after both scans, as each measures its run from the old position. Each also spans the
  // new view on the other axis, which covers the corner of a diagonal move.
  mLastCameraPos = camera;
}

bool cGmkWork20::onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) {
  const uint32_t type = result.mAttack.mAttackType;
  if (fresh && (type == kAttackTypeA || type == kAttackTypeB)) {
    mHit = true;
    mHitters.push_back(QelTWeakPointer<QelWorkBase>(getContactOpponentWork(contact)));
  }
  return false;
}

void cGmkWork20::resolveHitContacts(Groups& groups) {
  // The base pass comes first, as the loop needs the hitters that onDamageApplied has noted by
  // then.
  cGmkWork::resolveHitContacts(groups);
  if (!mHit) return;
  for (auto& [serial, group] : groups) {
    QelWorkBase* opponent = group.mOpponent.get();
    if (opponent == nullptr) continue;
    auto hitter = std::find_if(mHitters.begin(), mHitters.end(),
                               [&](const QelTWeakPointer<QelWorkBase>& w) { return w.get() == opponent; });
    if (hitter == mHitters.end()) continue;
    // One note serves one group, so a group whose opponent landed no accepted hit adds no tiles.
    mHitters.erase(hitter);
    collectHitTiles(group);
  }
}

void cGmkWork20::collectHitTiles(const cHitContactGroup& group) {
  for (const std::vector<QelHitContact>* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
    for (const QelHitContact& c : *list) {
      const QelVec3 at = gmkContactPoint(c.mOwn);
      const int32_t column = gmkCellOf(at.x), row = gmkCellOf(at.y);
      if (kindOf(tileAt(column, row)) >= 0) mBreakTiles[keyOf(column, row)] = {column, row};
    }
}

void cGmkWork20::processBreaks() {
  // Two hit cells of one block break it once: the first turns all its tiles white, and the second
  // then finds no kind. This holds while the white tiles lie outside every kind's range.
  if (mHit)
    for (const auto& [key, cell] : mBreakTiles) breakBlockAt(cell.first, cell.second);
  mBreakTiles.clear();
  mHitters.clear();
  mHit = false;
}

void cGmkWork20::breakBlockAt(int32_t column, int32_t row) {
  const uint16_t tile = tileAt(column, row);
  const int32_t kind = kindOf(tile);
  if (kind < 0) return;
  int32_t ac, ar;
  anchorOf(tile, column, row, ac, ar);
  if (!isBlockIntact(kind, ac, ar)) return;
  for (const Place& p : layout(kind)) addWhiteCell(ac + p.column, ar - p.depth, kind);
}

void cGmkWork20::addWhiteCell(int32_t column, int32_t row, int32_t kind) {
  const uint16_t tile = tileAt(column, row);
  cWhiteCellData::SPtr cell(new cWhiteCellData);
  cell->mCol = column;
  cell->mRow = row;
  cell->mTimer = kWhiteFrames;
  cell->mKind = kind;
  mWhiteCells.push_back(cell);
  // Keeps the tile's place in its run of 16: tile 2598 becomes kWhiteTile + 6. The old number has
  // to be read before this write.
  setTileAt(column, row, uint16_t(kWhiteTile + tile % 16));
  mBedrock.erase(keyOf(column, row));
}

void cGmkWork20::updateWhiteCells() {
  for (auto it = mWhiteCells.begin(); it != mWhiteCells.end();) {
    cWhiteCellData& cell = **it;
    // Tested before the countdown, so a cell bursts on the pass after its time runs out. The cells
    // of a block start with the same time and burst together.
    if (cell.mTimer <= 0.0f) {
      SoundSPtr sound;
      playSound(sound, kBreakSound, kSoundGroup, 0.0f, kSoundPriority);
      shakeCamera(kShake, kShakeFrames);
      spawnDebris(cell);
      setTileAt(cell.mCol, cell.mRow, 0);
      it = mWhiteCells.erase(it);
    } else {
      cell.mTimer -= getDeltaTime();
      ++it;
    }
  }
}

void cGmkWork20::spawnDebris(const cWhiteCellData& cell) {
  static const char kSets[] = "ABCDE";
  const char set = kSets[debrisSetOf(cell.mKind)];
  auto part = [&](int32_t n) {
    const char name[] = {set, '_', 'H', 'a', 'h', 'e', 'n', '0', char('0' + n), 0};
    return hashName(name);
  };
  const QelVec3 origin(float(cell.mCol * 16 + 8), float(cell.mRow * 16 + 8), 0.0f);
  auto spawn = [&](uint32_t partHash, int32_t count) {
    cEffBrokenPiece02::cCreateInfo info;
    info.userWord = 0;
    info.position = origin;
    info.count = count;
    info.spriteFile = kPackage;
    info.partCount = 1;
    info.partHashes = &partHash;
    info.randomFlipX = false;
    info.randomFlipY = false;
    info.lifetime = 40.0f;
    info.directionMode = cEffBrokenPiece02::kFromCentre;
    info.centre = origin;
    info.speed = 0.5f;
    info.angleSpread = 0.2f;
    info.speedVariation = 0.5f;
    cEffBrokenPiece02::create(info);
  };
  // Two times in three the cell throws one piece 3 and two of piece 4, else a single piece 1 or 2.
  // For debris set 1, piece 3 is "B_Hahen03".
  if (getRandom() % 3 != 0) {
    spawn(part(3), 1);
    spawn(part(4), 2);
  } else {
    spawn(part(getRandom() % 2 != 0 ? 2 : 1), 1);
  }
}

bool cGmkWork20::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Covers the whole view once and sets mLastCameraPos, from which the first streamBedrock
  // measures the camera's move.
  scanView();
  setPosition(8.0f, 8.0f, 0.0f);
  for (;;) {
    // Old white cells are counted down before new ones are made, so a fresh cell loses no time on
    // its first pass. Sprites are streamed last, when the tiles already show the breaks.
    updateWhiteCells();
    processBreaks();
    streamBedrock();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
