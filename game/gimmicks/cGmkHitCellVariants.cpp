/*
 * Gives the map-cell gimmick its stage-specific forms: a field painted by walking, walls that open
 * for good, ice, sand and snow. Each constructor fills the pattern list, and create() puts the new
 * work on layer 2. From there the base class's loop runs, and the variants replace the scan, the
 * attack filter or the effect of a hit. An applyPattern that returns false leaves its sprite in
 * place, to be removed by a later scan step once the tile's code belongs to no pattern.
 */
#include "game/gimmicks/cGmkHitCellVariants.h"

#include "engine/core/object/QelSAchievement.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork08.h"

QEL_DEFINE_DTI(cGmkHitCellAreaBField, cGmkHitCell)
QEL_DEFINE_DTI(cGmkHitCellDimension, cGmkHitCell)
QEL_DEFINE_DTI(cGmkHitCellIceFloor, cGmkHitCell)
QEL_DEFINE_DTI(cGmkHitCellS08Sand, cGmkHitCell)
QEL_DEFINE_DTI(cGmkHitCellS08Snow, cGmkHitCell)

namespace {

// The area-field achievement (an index into the engine's name table).
constexpr int32_t kAreaFieldAchievement = 13;
// Attack types of the sand and snow cells and the dimension walls.
constexpr uint32_t kTypeBlow = 10, kTypeDig = 13, kTypeDimensionA = 16, kTypeDimensionB = 44;

// Patterns of codes first..first+n-1 replaced by code + shift.
std::vector<cChkCellBase::Pair> run(uint16_t first, int32_t n, uint16_t shift) {
  // run(0xD0, 9, 0x10) gives {0xD0, 0xE0} up to {0xD8, 0xE8}.
  std::vector<cChkCellBase::Pair> out;
  for (int32_t i = 0; i < n; ++i) out.push_back({uint16_t(first + i), uint16_t(first + i + shift)});
  return out;
}

template <class T>
T* onLayer2(T* work) {
  work->attachToLayer(2, nullptr);
  return work;
}

// The ice floor's own rectangles are sensors.
const uint32_t kIceDefenceKinds[1] = {1};

}  // namespace

// ---- Area-B field ----

cGmkHitCellAreaBField::cGmkHitCellAreaBField() { buildPatterns(); }

cGmkHitCellAreaBField* cGmkHitCellAreaBField::create() { return onLayer2(new cGmkHitCellAreaBField); }

void cGmkHitCellAreaBField::buildPatterns() { addPattern(1, 9, run(0xD0, 9, 0x10), kGmkHitCellSound); }

// Tests the code alone, without the base class's block exclusion, so neighbouring cells of the
// field each get their own sprite.
bool cGmkHitCellAreaBField::isCandidate(int32_t column, int32_t row) {
  const uint16_t code = codeAt(column, row);
  return code >= 0xD0 && code <= 0xD8;
}

void cGmkHitCellAreaBField::scanAll() {
  QelVec3 camera;
  getCameraPos(camera);
  mLastCameraX = camera.x;
  mLastCameraY = camera.y;
  const int32_t c0 = gmkCellOf(camera.x - 208.0f), r0 = gmkCellOf(camera.y - 120.0f);
  for (int32_t r = r0; r < r0 + 15; ++r)
    for (int32_t c = c0; c < c0 + 26; ++c) {
      if (!isCandidate(c, r)) continue;
      cCellHitSeq::SPtr s(new cCellHitSeq);
      s->mCode = codeAt(c, r);
      s->mColumn = c;
      s->mRow = r;
      s->mSeq.loadWithHitParams(kPackage, this, kSpriteLayer, true);
      s->mSeq.play(hashName("16_16"));
      // Sets the cell's centre directly, with no scaling: column 3 gives x 56. The sprite covers
      // one cell although the pattern is nine high.
      s->mSeq.setPos(QelVec3(float(c * 16 + 8), float(r * 16 + 8), 0.0f));
      mSprites[keyOf(c, r)] = s;
    }
}

bool cGmkHitCellAreaBField::paintUnderPlayer() {
  cGameManager* game = getGameManager();
  cWork* player = game != nullptr ? game->getPlayer() : nullptr;
  QelScroll* scroll = gmkStageScroll();
  if (player == nullptr || scroll == nullptr) return false;
  QelVec3 centre;
  player->getCenterPos(centre);
  const int32_t c = gmkCellOf(centre.x), r = gmkCellOf(centre.y);
  const uint16_t code = scroll->getTile(0, c, r);
  if (code < 0xD0 || code > 0xD8) return false;
  // The new code lies outside 0xD0 to 0xD8, for example 0xD3 becomes 0xE3, so a cell is counted
  // once however long the player stands on it.
  scroll->setTile(0, c, r, uint16_t(code + 0x10));
  // The cell that brings the count to kPaintedFull does not set the flag yet; the next one painted
  // does.
  if (mPainted < kPaintedFull) {
    ++mPainted;
    return true;
  }
  // Every further cell sets the flag; the platform hears of it only when
  // the flag turns on, not for every painted cell after.
  const bool was = game->isGameFlag(kFieldFlag);
  game->setGameFlag(kFieldFlag, true);
  if (!was) qelUnlockAchievement(kAreaFieldAchievement);
  return true;
}

// Does no scanning or dropping, so the sprites stay those made by scanAll at the start, less the
// ones removed by hits.
void cGmkHitCellAreaBField::updateScan() {
  QelVec3 camera;
  getCameraPos(camera);
  mLastCameraX = camera.x;
  mLastCameraY = camera.y;
  paintUnderPlayer();
}

bool cGmkHitCellAreaBField::acceptsAttack(cHitWork*, const HitAttackData* rect) {
  return rect != nullptr && rect->mElement == 1;
}

// Queues the attacker whatever the fresh value is; acceptsHit holds back repeats instead.
bool cGmkHitCellAreaBField::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData&) {
  onAttackHit(contact);
  mFlags |= kPendingHits;
  mAttackers.push_back({getContactOpponentWork(contact), contactAttackRecord(contact).mOptions});
  return false;
}

bool cGmkHitCellAreaBField::acceptsHit(cHitWork* attacker, const cHitContactGroup&) {
  // An attacker still in the queue is refused until clearHits empties it, so it counts once per
  // pass.
  for (const Attacker& a : mAttackers)
    if (a.work.get() == attacker) return false;
  return true;
}

// ---- Dimension walls ----

cGmkHitCellDimension::cGmkHitCellDimension() { buildPatterns(); }

cGmkHitCellDimension* cGmkHitCellDimension::create() { return onLayer2(new cGmkHitCellDimension); }

// The order is part of the saved meaning: a pattern's index is added to kOpenedFlag, so moving a
// line would make a wall read another wall's flag.
void cGmkHitCellDimension::buildPatterns() {
  addPattern(1, 4, run(0x410, 4, 0x10), kGmkHitCellSound);
  addPattern(1, 8, run(0x430, 8, 0x10), kGmkHitCellSound);
  addPattern(1, 10, run(0x450, 10, 0x10), kGmkHitCellSound);
  addPattern(1, 7, run(0x490, 7, 0x10), kGmkHitCellSound);
}

bool cGmkHitCellDimension::isOpened(int32_t pattern) const {
  cGameManager* game = getGameManager();
  return game != nullptr && pattern >= 0 && pattern < 4 && game->isGameFlag(kOpenedFlag + pattern);
}

bool cGmkHitCellDimension::isCandidate(int32_t column, int32_t row) {
  // The flag stands for the whole pattern, so once it is set no cell with these codes gets a new
  // sprite, even where the map still shows the closed wall.
  return cGmkHitCell::isCandidate(column, row) && !isOpened(findPattern(codeAt(column, row)));
}

// Scans the whole window on each pass instead of the uncovered strips. With the ten-cell pattern
// the margin is 9, which makes 33 rows by 26 columns; scanCell keeps sprites that already fit.
void cGmkHitCellDimension::scanNew() {
  int32_t w, h;
  margins(w, h);
  QelVec3 camera;
  getCameraPos(camera);
  const int32_t c0 = gmkCellOf(camera.x - 208.0f) - w, r0 = gmkCellOf(camera.y - 120.0f) - h;
  for (int32_t r = r0; r < r0 + 15 + 2 * h; ++r)
    for (int32_t c = c0; c < c0 + 26 + 2 * w; ++c) scanCell(c, r);
}

bool cGmkHitCellDimension::applyPattern(cChkCellBase* pattern, int32_t, int32_t column, int32_t row) {
  QelScroll* scroll = gmkStageScroll();
  if (scroll == nullptr || pattern == nullptr) return false;
  // The strip's codes are listed top to bottom.
  for (int32_t i = 0; i < pattern->mHeight; ++i) {
    // The list runs against the row numbers: for the four-cell wall, row + 0 takes the last pair,
    // 0x413 to 0x423, and row + 3 the first, 0x410 to 0x420. Tiles that no longer hold the
    // expected code are left alone.
    const cChkCellBase::Pair& entry = pattern->at(pattern->mHeight - 1 - i, 0);
    if (scroll->getTile(0, column, row + i) == entry.match) scroll->setTile(0, column, row + i, entry.replace);
  }
  // Finds the flag's index by the first match code, so these codes must differ between the
  // patterns.
  for (size_t p = 0; p < mPatterns.size(); ++p)
    if (mPatterns[p]->mCodes.front().match == pattern->mCodes.front().match)
      if (cGameManager* game = getGameManager()) game->setGameFlag(kOpenedFlag + int32_t(p), true);
  SoundSPtr sound;
  playSound(sound, kGmkHitCellSound, kSoundGroup, 0.0f, kSoundPriority);
  // The sprite is not erased here; the replaced codes belong to no pattern, so dropCodeless
  // removes it.
  return false;
}

bool cGmkHitCellDimension::acceptsAttack(cHitWork*, const HitAttackData* rect) {
  return rect != nullptr && (rect->mAttackType == kTypeDimensionA || rect->mAttackType == kTypeDimensionB);
}

// ---- Ice floor ----

cGmkHitCellIceFloor::cGmkHitCellIceFloor() {
  // The array has static storage, so it outlives the hit parameters that refer to it.
  mHitParams->mDefenceKinds = kIceDefenceKinds;
  mHitParams->mDefenceKindCount = 1;
  buildPatterns();
}

cGmkHitCellIceFloor* cGmkHitCellIceFloor::create() { return onLayer2(new cGmkHitCellIceFloor); }

void cGmkHitCellIceFloor::buildPatterns() {
  addPattern(1, 1, {{0x23, 0x24}}, kGmkHitCellSound);
  addPattern(1, 1, {{0x19, 0x1A}}, kGmkHitCellSound);
}

void cGmkHitCellIceFloor::updateScan() {
  QelVec3 camera;
  getCameraPos(camera);
  dropFar(camera);
  // Scans the whole window on each pass and not only its edges. Cells already covered keep their
  // sprites, so the repeat does not disturb their rectangles.
  scanAll();
  dropCodeless();
  mLastCameraX = camera.x;
  mLastCameraY = camera.y;
}

bool cGmkHitCellIceFloor::applyPattern(cChkCellBase* pattern, int32_t, int32_t column, int32_t row) {
  QelScroll* scroll = gmkStageScroll();
  if (scroll == nullptr || pattern == nullptr) return false;
  scroll->setTile(0, column, row, pattern->at(0, 0).replace);
  // Layer 1 moves back 8 codes at the same cell, for example 0x30 to 0x28. This must happen once
  // per cell: repeated contacts share one entry in mHitCells, and the new layer 0 code makes
  // dropCodeless remove the sprite in the same pass. A code below 8 would wrap round to the top of
  // the 16-bit range.
  scroll->setTile(1, column, row, uint16_t(scroll->getTile(1, column, row) - 8));
  return false;
}

bool cGmkHitCellIceFloor::acceptsAttack(cHitWork*, const HitAttackData* rect) {
  return rect != nullptr && rect->mElement == 1;
}

// Looks only at repeats; the element is tested in onSensorHit.
bool cGmkHitCellIceFloor::acceptsHit(cHitWork* attacker, const cHitContactGroup&) {
  for (const Attacker& a : mAttackers)
    if (a.work.get() == attacker) return false;
  return true;
}

// Takes the place of onDamageApplied for the sensor rectangles: it queues the attacker and sets
// the flag, and resolveHitContacts then finds the cells as for other variants.
void cGmkHitCellIceFloor::onSensorHit(const QelHitContact& contact, uint8_t) {
  const HitAttackData* rect = getContactOpponentRect(contact);
  if (rect == nullptr || rect->mElement != 1) return;
  mFlags |= kPendingHits;
  mAttackers.push_back({getContactOpponentWork(contact), rect->mOptions});
}

// ---- Sand and snow cells ----

cGmkHitCellS08Sand::cGmkHitCellS08Sand() { buildPatterns(); }

cGmkHitCellS08Sand* cGmkHitCellS08Sand::create() { return onLayer2(new cGmkHitCellS08Sand); }

void cGmkHitCellS08Sand::buildPatterns() { addPattern(1, 1, {{0xB0, 0xB3}}, kGmkHitCellSound); }

// Does not write the pattern's replacement code itself. The sprite stays as long as the tile keeps
// its code.
bool cGmkHitCellS08Sand::applyPattern(cChkCellBase*, int32_t, int32_t column, int32_t row) {
  GmkWork08::createLauncherAtCell(column, row);
  return false;
}

bool cGmkHitCellS08Sand::acceptsAttack(cHitWork*, const HitAttackData* rect) {
  return rect != nullptr && rect->mAttackType == kTypeDig;
}

cGmkHitCellS08Snow::cGmkHitCellS08Snow() { buildPatterns(); }

cGmkHitCellS08Snow* cGmkHitCellS08Snow::create() { return onLayer2(new cGmkHitCellS08Snow); }

void cGmkHitCellS08Snow::buildPatterns() { addPattern(1, 1, {{0xB2, 0xB3}}, kGmkHitCellSound); }

// The bits gather over all hits of a pass and are not kept per cell, so applyPattern uses the same
// set for every cell hit in that pass.
void cGmkHitCellS08Snow::onAttackHit(const QelHitContact& contact) {
  const uint32_t type = contactAttackRecord(contact).mAttackType;
  if (type == kTypeDig) mAttackBits |= kLauncherBit;
  if (type == kTypeBlow) mAttackBits |= kDestroyerBit;
}

bool cGmkHitCellS08Snow::applyPattern(cChkCellBase*, int32_t, int32_t column, int32_t row) {
  // Only the destroyer removes the sprite at once. With both bits set, both works are created at
  // the cell, the destroyer first.
  bool drop = false;
  if (mAttackBits & kDestroyerBit) {
    GmkWork08::createDestroyerAtCell(column, row);
    drop = true;
  }
  if (mAttackBits & kLauncherBit) GmkWork08::createLauncherAtCell(column, row);
  return drop;
}

void cGmkHitCellS08Snow::clearHits() {
  cGmkHitCell::clearHits();
  // Left set, a dig would make the next blow create a launcher as well. applyHits calls this after
  // its last cell, so the bits last just long enough.
  mAttackBits = 0;
}

bool cGmkHitCellS08Snow::acceptsAttack(cHitWork*, const HitAttackData* rect) {
  return rect != nullptr && (rect->mAttackType == kTypeBlow || rect->mAttackType == kTypeDig);
}
