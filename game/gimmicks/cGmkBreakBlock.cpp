/*
 * Keeps hit sprites over the block anchors near the camera and turns accepted attacks into tile
 * changes. scanAll fills the first window, then updateScan drops distant sprites and covers the
 * strips the camera moves into. On the hit side, resolveHitContacts works out which anchors can
 * break, acceptsHit answers from that set, onDamageApplied notes the attackers, and the struck
 * cells wait in mHitCells. applyHits, called from coMain, then writes the empty codes and starts
 * the sound and effects. Blocks are keyed by their anchor, the top left cell, throughout.
 */
#include "game/gimmicks/cGmkBreakBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI(cBlockData, QelObject)
QEL_DEFINE_DTI(cGmkBreakBlock, cGmkWork)

namespace {

// A zero ends the code list early, and codes[0] is the anchor. Sprite names give height before
// width: 1 column by 2 rows is "32_16".
struct BlockType {
  uint16_t codes[4];
  int32_t columns, rows;
  const char* sprite;
  const char* breakTrack;
};

// The row index is the block type. breaks() gives types 7 to 10 a direction each, so reordering
// rows changes which side a block breaks from.
const BlockType kTypes[cGmkBreakBlock::kTypeCount] = {
    {{0x20, 0, 0, 0}, 1, 1, "16_16", "Top"},
    {{0x33, 0x32, 0x3F, 0x3E}, 1, 2, "32_16", "Bomb32_16"},
    {{0x30, 0x31, 0, 0}, 2, 1, "16_32", "Bomb16_32"},
    {{0x36, 0x37, 0x34, 0x35}, 2, 2, "32_32", "Bomb32_32"},
    {{0x3A, 0x3B, 0x38, 0x39}, 2, 2, "32_32", "Bomb32_32"},
    {{0x42, 0x41, 0x40, 0}, 3, 1, "16_48", "Bomb16_48"},
    {{0x52, 0x51, 0x50, 0}, 1, 3, "48_16", "Bomb48_16"},
    {{0x56, 0x57, 0x54, 0x55}, 2, 2, "32_32", "Bomb32_32"},
    {{0x46, 0x47, 0x44, 0x45}, 2, 2, "32_32", "Bomb32_32"},
    {{0x4A, 0x4B, 0x48, 0x49}, 2, 2, "32_32", "Bomb32_32"},
    {{0x5A, 0x5B, 0x58, 0x59}, 2, 2, "32_32", "Bomb32_32"},
};
// Type 1 holds two different two-cell blocks under one entry. This code heads the second, which
// the codes[0] test alone would miss.
constexpr uint16_t kSecondAnchor = 0x3F;

// Indexed by areaIndex(), whose value 9 comes from the low byte of the area code as well as from
// the top byte.
const char* const kPackages[10] = {"Set99_01.osb", "Set99_01.osb", "Set99_02.osb", "Set99_03.osb", "Set99_04.osb",
                                   "Set99_05.osb", "Set99_06.osb", "Set99_07.osb", "Set99_08.osb", "Set99_99.osb"};

// The empty-code sets of area 6, by the layer-1 tile under the block.
struct Range {
  uint16_t from, to;
};
// Both ends of a range are included. Tile 0x9E is in both sets, and emptyCodeAt tests this one
// first, so it gives 0x23.
constexpr Range kSetA[] = {{0x68, 0x6F}, {0x78, 0x7F}, {0x88, 0x8F}, {0x98, 0x9C}, {0x9E, 0x9F}, {0xA8, 0xAB},
                           {0xAF, 0xAF}, {0xB8, 0xB8}, {0xBB, 0xBF}, {0xC8, 0xCF}, {0xD8, 0xDF}, {0xE8, 0xEF},
                           {0xF8, 0xFE}, {0x108, 0x10E}, {0x118, 0x11E}, {0x128, 0x12B}};
constexpr Range kSetB[] = {{0x60, 0x67}, {0x70, 0x77}, {0x80, 0x87}, {0x90, 0x94}, {0x97, 0x97}, {0x9E, 0x9E},
                           {0xA0, 0xA3}, {0xA7, 0xA7}, {0xB0, 0xB0}, {0xB3, 0xB7}, {0xC0, 0xC7}, {0xD0, 0xD7},
                           {0xE0, 0xE7}, {0xF0, 0xF6}, {0x100, 0x106}, {0x110, 0x116}, {0x120, 0x123}};

template <size_t N>
bool inSet(const Range (&set)[N], uint16_t tile) {
  for (const Range& r : set)
    if (tile >= r.from && tile <= r.to) return true;
  return false;
}

uint32_t areaCode() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getAreaCode() : 0;
}

}  // namespace

cGmkBreakBlock::cGmkBreakBlock(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  setPosition(8.0f, 8.0f, 0.0f);
}

cGmkBreakBlock::~cGmkBreakBlock() = default;

QelWorkBase* cGmkBreakBlock::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                           int32_t c, uint32_t) {
  cGmkBreakBlock* work = new cGmkBreakBlock(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

cGmkBreakBlock* cGmkBreakBlock::ensure(QelTWeakPointer<QelObject>& link) {
  // The link is weak and does not keep the work alive. Once the work is gone the cast gives null
  // and a new one is made.
  if (cGmkBreakBlock* live = dtiCast(link.get())) return live;
  cGmkBreakBlock* work = new cGmkBreakBlock;
  work->attachToLayer(2, nullptr);
  link = work;
  return work;
}

int32_t cGmkBreakBlock::blockTypeOfCode(uint16_t code) {
  if (code == 0) return -1;
  for (int32_t t = 0; t < kTypeCount; ++t)
    for (const uint16_t c : kTypes[t].codes) {
      // Zero is padding, not a code, so the search moves on to the next type.
      if (c == 0) break;
      if (c == code) return t;
    }
  return -1;
}

void cGmkBreakBlock::blockSize(int32_t type, int32_t& columns, int32_t& rows) {
  columns = rows = 1;
  // Type 0 and the "no block" value -1 both keep the 1 by 1 size set above.
  if (type < 1 || type > 10) return;
  columns = kTypes[type].columns;
  rows = kTypes[type].rows;
}

QelVec3 cGmkBreakBlock::blockCentre(int32_t type, int32_t column, int32_t row) {
  int32_t columns, rows;
  blockSize(type, columns, rows);
  // A type 2 block (2 columns, 1 row) at column 5, row 3 has its centre at x = 80 + 16 = 96 and y
  // = 48 + 8 = 56.
  return QelVec3(float(column * 16 + columns * 8), float(row * 16 + rows * 8), 0.0f);
}

int32_t cGmkBreakBlock::areaIndex() {
  const uint32_t code = areaCode();
  const int32_t top = static_cast<int32_t>(code >> 24);
  const uint32_t low = code & 0xff;
  // A low byte of 18 to 41 overrides the top byte except under 4 and 7. 0x6000012 has low byte 18
  // and gives 9, while 0x600002A has 42 and stays 6.
  if (top != 4 && top != 7 && low >= 18 && low <= 41) return 9;
  return top;
}

const char* cGmkBreakBlock::areaPackage() {
  const int32_t index = areaIndex();
  if (index >= 0 && index < 10) return kPackages[index];
  // The top byte of an area code from the save or the data can be anything.
  static bool reported = false;
  // The package is asked for again with each new sprite and effect, so the static flag keeps the
  // message to one per run.
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "Breakable blocks: area index %d has no package; using %s\n", index, kPackages[0]);
  }
  return kPackages[0];
}

bool cGmkBreakBlock::breaks(int32_t type, uint32_t bits, float a) {
  if (type < 0 || type >= kTypeCount) return false;
  // The weak bit is enough for type 0 only; any other type needs the strong bit.
  if (!((bits & kWeakBreaker) && type == 0) && !(bits & kStrongBreaker)) return false;
  switch (type) {
    // The angle points from the contact to the attacker, so 90 means the attacker lies towards
    // greater y. The four sectors are open at the lower end, which gives each boundary to one
    // type: exactly 135 breaks type 7, not type 9. Type 10 needs two ranges because its sector
    // crosses zero.
    case 7: return a > 45.0f && a <= 135.0f;
    case 8: return a > 225.0f && a <= 315.0f;
    case 9: return a > 135.0f && a <= 225.0f;
    case 10: return (a > 315.0f && a <= 360.0f) || (a >= 0.0f && a <= 45.0f);
    default: return true;
  }
}

bool cGmkBreakBlock::isBreakAnchor(int32_t column, int32_t row) const {
  QelScroll* scroll = gmkStageScroll();
  const uint16_t code = scroll != nullptr ? scroll->getTile(0, column, row) : 0;
  const int32_t type = blockTypeOfCode(code);
  if (type < 0) return false;
  // Only an anchor gets a sprite, so a block of several cells is covered once rather than once per
  // cell.
  bool anchor = code == kSecondAnchor;
  for (int32_t t = 0; t < kTypeCount && !anchor; ++t) {
    if (kTypes[t].codes[0] == 0) break;
    anchor = kTypes[t].codes[0] == code;
  }
  if (!anchor) return false;
  cGameManager* game = getGameManager();
  if (game == nullptr) return false;
  // One-cell blocks count in any mode; larger ones need a nonzero mode record.
  return type == 0 || game->mGameRecord[cGameManager::kRecMode] != 0;
}

uint16_t cGmkBreakBlock::emptyCodeAt(int32_t column, int32_t row) const {
  if (getGameManager() == nullptr) return 0x21;
  QelScroll* scroll = gmkStageScroll();
  const int32_t index = areaIndex();
  // The index alone is not enough here: the second highest byte of the area code must be zero too.
  // Layer 4 then decides between the two codes.
  if (index == 2 && ((areaCode() >> 16) & 0xff) == 0) {
    const uint16_t t = scroll != nullptr ? scroll->getTile(4, column, row) : 0;
    return t >= 0x50 && t <= 0x9F ? 0x10 : 0x21;
  }
  // Area codes that areaIndex() maps to 9 do not come here even when their top byte is 6; they get
  // 0x21.
  if (index == 6) {
    const uint16_t t = scroll != nullptr ? scroll->getTile(1, column, row) : 0;
    if (inSet(kSetA, t)) return 0x23;
    if (inSet(kSetB, t)) return 0x24;
    if (t >= 0xCE0 && t <= 0xD0F) return 0x22;
  }
  return 0x21;
}

void cGmkBreakBlock::scanCell(int32_t column, int32_t row) {
  if (!isBreakAnchor(column, row)) return;
  QelScroll* scroll = gmkStageScroll();
  // isBreakAnchor fails without a scroll, so the pointer is not null here.
  const uint16_t code = scroll->getTile(0, column, row);
  // A block already covered keeps its sprite: remaking it every frame at
  // the window's edges would leave it without rectangles for a frame.
  auto old = mBlocks.find(keyOf(column, row));
  if (old != mBlocks.end() && old->second->mCode == code) return;
  cBlockData::SPtr b(new cBlockData);
  b->mSeq.loadWithHitParams(areaPackage(), this, kSpriteLayer, true);
  b->mSeq.play(hashName(kTypes[blockTypeOfCode(code)].sprite));
  b->mSeq.setPos(QelVec3(float(column * 16), float(row * 16), 0.0f));
  b->mEmptyCode = emptyCodeAt(column, row);
  b->mCode = code;
  b->mColumn = column;
  b->mRow = row;
  // If the tile's code has changed, this replaces the old sprite under the same key.
  mBlocks[keyOf(column, row)] = b;
}

void cGmkBreakBlock::scanAll() {
  QelVec3 camera;
  getCameraPos(camera);
  mLastCameraX = camera.x;
  mLastCameraY = camera.y;
  // The view reaches 208 pixels to each side of the camera. With camera x at 400 the left edge is
  // 192, cell 12; the margin of 2 starts the scan at column 10, and 28 columns take it to 37. The
  // clamp keeps cells from going negative at the map's edge.
  const int32_t c0 = std::max(0, gmkCellOf(camera.x - 208.0f) - mWindowMargin);
  const int32_t r0 = std::max(0, gmkCellOf(camera.y - 120.0f) - mWindowMargin);
  for (int32_t r = r0; r < r0 + mWindowRows + mWindowMargin; ++r)
    for (int32_t c = c0; c < c0 + mWindowColumns + mWindowMargin; ++c) scanCell(c, r);
}

void cGmkBreakBlock::updateScan() {
  QelVec3 camera;
  getCameraPos(camera);
  for (auto it = mBlocks.begin(); it != mBlocks.end();) {
    const cBlockData& b = *it->second;
    // erase returns the next entry, so the iterator moves on only when the block stays.
    if (!gmkCellNearCamera(b.mColumn, b.mRow, camera)) it = mBlocks.erase(it);
    else ++it;
  }
  const float dy = camera.y - mLastCameraY, dx = camera.x - mLastCameraX;
  // The strip covers the distance moved plus three spare rows. A move of 20 pixels gives
  // ceil(1.25) + 3 = 5 rows, and a still camera still rescans 3.
  const int32_t rows = static_cast<int32_t>(std::ceil(std::fabs(dy) / 16.0f)) + 3;
  // Moving towards greater y, the strip starts at the old far edge; moving back, it starts 48
  // pixels before the new near edge.
  int32_t sr = std::max(0, gmkCellOf(dy >= 0.0f ? mLastCameraY + 120.0f : camera.y - 120.0f - 48.0f));
  int32_t sc = std::max(0, gmkCellOf(camera.x - 208.0f) - mWindowMargin);
  for (int32_t r = sr; r < sr + rows; ++r)
    for (int32_t c = sc; c < sc + mWindowColumns + mWindowMargin; ++c) scanCell(c, r);
  const int32_t columns = static_cast<int32_t>(std::ceil(std::fabs(dx) / 16.0f)) + 3;
  sc = std::max(0, gmkCellOf(dx >= 0.0f ? mLastCameraX + 208.0f : camera.x - 208.0f - 48.0f));
  sr = std::max(0, gmkCellOf(camera.y - 120.0f) - mWindowMargin);
  for (int32_t r = sr; r < sr + mWindowRows + mWindowMargin; ++r)
    for (int32_t c = sc; c < sc + columns; ++c) scanCell(c, r);
  // Stored after both strips, which measure their length from the previous position.
  mLastCameraX = camera.x;
  mLastCameraY = camera.y;
}

bool cGmkBreakBlock::anchorOf(const QelHitContact& contact, int32_t& column, int32_t& row, int32_t& type) const {
  QelScroll* scroll = gmkStageScroll();
  if (scroll == nullptr) return false;
  const QelVec3 at = gmkContactPoint(contact.mOwn);
  type = blockTypeOfCode(scroll->getTile(0, gmkCellOf(at.x), gmkCellOf(at.y)));
  if (type < 0) return false;
  int32_t columns, rows;
  blockSize(type, columns, rows);
  // Steps back half of the block's extra width. A 3-column block at column 5 has its centre at x =
  // 104; 104 - 16 = 88 lies in cell 5.
  column = gmkCellOf(at.x - float((columns - 1) * 8));
  row = gmkCellOf(at.y - float((rows - 1) * 8));
  return true;
}

float cGmkBreakBlock::angleOf(const QelHitContact& contact, cHitWork* attacker) const {
  if (attacker == nullptr) return 0.0f;
  QelVec3 centre;
  attacker->getCenterPos(centre);
  const QelVec3 at = gmkContactPoint(contact.mOwn);
  const float dx = centre.x - at.x, dy = centre.y - at.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // With no distance there is no direction, so the result is 0, as it is without an attacker. That
  // falls in type 10's sector.
  if (!(length > 0.0f)) return 0.0f;
  float a = std::atan2(dy / length, dx / length) * 180.0f / 3.14159265f;
  return wrap360(a);
}

bool cGmkBreakBlock::acceptsHit(cHitWork*, const cHitContactGroup& group) {
  for (const std::vector<QelHitContact>* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
    for (const QelHitContact& c : *list) {
      int32_t column, row, type;
      // One breakable contact is enough to accept the whole group.
      if (anchorOf(c, column, row, type) && mBreakable.count(keyOf(column, row))) return true;
    }
  return false;
}

bool cGmkBreakBlock::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData&) {
  mFlags |= kPendingHits;
  // Bits 4 and 5 of the options are the breaker bits: options of 0x20 give 2, the strong breaker.
  // The tiles are left alone until applyHits.
  mAttackers.push_back({getContactOpponentWork(contact), (contactAttackRecord(contact).mOptions >> 4) & 3});
  return false;
}

void cGmkBreakBlock::resolveHitContacts(Groups& groups) {
  // Must be rebuilt before the base class resolves the contacts, since acceptsHit reads it.
  mBreakable.clear();
  for (auto& [serial, group] : groups) {
    cHitWork* attacker = cHitWork::dtiCast(group.mOpponent.get());
    for (const std::vector<QelHitContact>* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
      for (const QelHitContact& c : *list) {
        int32_t column, row, type;
        if (!anchorOf(c, column, row, type)) continue;
        const HitAttackData* rect = getContactOpponentRect(c);
        const uint32_t bits = rect != nullptr ? (rect->mOptions >> 4) & 3 : 0;
        if (breaks(type, bits, angleOf(c, attacker))) mBreakable.insert(keyOf(column, row));
      }
  }
  cGmkWork::resolveHitContacts(groups);
  if (!(mFlags & kPendingHits)) return;
  for (auto& [serial, group] : groups) {
    // The lock holds the attacker for as long as its contacts are worked through.
    QelWorkBase::SPtr held = group.mOpponent.lock();
    cHitWork* attacker = held ? cHitWork::dtiCast(held.get()) : nullptr;
    uint32_t bits = 0;
    if (attacker == nullptr || !gmkTakeAttacker(mAttackers, attacker, bits)) continue;
    attacker->spareHook(kWorkDef);
    for (const std::vector<QelHitContact>* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
      for (const QelHitContact& c : *list) {
        int32_t column, row, type;
        if (!anchorOf(c, column, row, type)) continue;
        const float angle = angleOf(c, attacker);
        if (!breaks(type, bits, angle)) continue;
        // Several contacts on one block share a key, so the block breaks once, with the bits and
        // angle of the last.
        mHitCells[keyOf(column, row)] = {column, row, bits, angle};
        attacker->onBlockHit(kWorkDef);
      }
  }
}

void cGmkBreakBlock::spawnBreakEffect(const cBlockData& block, int32_t type) {
  const QelVec3 centre = blockCentre(type, block.mColumn, block.mRow);
  const uint32_t code = areaCode();
  const uint32_t kind = (code >> 16) & 0xff;
  // The second highest byte of the area code picks the effect: nonzero plays a track from the
  // area's package, zero throws four pieces.
  if (kind != 0) {
    cEffWork00::cCreateInfo info;
    info.mFile = areaPackage();
    info.mTrack = hashName(kind == 1 && areaIndex() == 6 && block.mCode == 0x3F ? "Bomb32_16_sand"
                                                                                 : kTypes[type].breakTrack);
    info.mPosition = centre;
    cEffWork00::create(info);
    return;
  }
  // Static, so the names are hashed once and the pointer handed to the effect outlives this call.
  static const uint32_t kParts[4] = {hashName("Side01"), hashName("Side02"), hashName("Side03"), hashName("Side04")};
  cEffBrokenPiece02::cCreateInfo info;
  info.userWord = 3;
  info.position = centre;
  info.count = 4;
  info.spriteFile = areaPackage();
  info.partCount = 4;
  info.partHashes = kParts;
  info.scale = QelVec3(0.5f, 0.2f, 0.5f);
  cEffBrokenPiece02::create(info);
}

void cGmkBreakBlock::applyHits() {
  if (mFlags & kPendingHits) {
    bool broke = false;
    QelScroll* scroll = gmkStageScroll();
    for (const auto& [key, cell] : mHitCells) {
      auto it = mBlocks.find(key);
      // The block may have left the window since the hit was noted.
      if (it == mBlocks.end()) continue;
      cBlockData::SPtr block = it->second;
      const int32_t type = blockTypeOfCode(block->mCode);
      if (!breaks(type, cell.bits, cell.angle)) continue;
      int32_t columns, rows;
      blockSize(type, columns, rows);
      // None of the empty codes appears in kTypes, so later scans do not cover these cells again.
      if (scroll != nullptr)
        for (int32_t i = 0; i < rows; ++i)
          for (int32_t j = 0; j < columns; ++j)
            scroll->setTile(0, block->mColumn + j, block->mRow + i, block->mEmptyCode);
      spawnBreakEffect(*block, type);
      mBlocks.erase(it);
      broke = true;
    }
    // One sound serves however many blocks broke in this pass.
    if (broke) {
      SoundSPtr sound;
      playSound(sound, kBreakSound, kSoundGroup, 0.0f, kSoundPriority);
    }
  }
  mHitCells.clear();
  mAttackers.clear();
  mFlags &= ~kPendingHits;
}

bool cGmkBreakBlock::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  scanAll();
  setPosition(8.0f, 8.0f, 0.0f);
  for (;;) {
    // Hits come before the scan, so updateScan already sees the emptied cells.
    applyHits();
    updateScan();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
