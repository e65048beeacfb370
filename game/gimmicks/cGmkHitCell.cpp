/*
 * Keeps hit sprites over the map cells near the camera that belong to a pattern, and turns hits on
 * them into changes of the map. Scanning fills mSprites, keyed by a block's first cell. A hit
 * first queues its attacker and sets kPendingHits, then resolveHitContacts converts that
 * attacker's contacts into cells in mHitCells. The next pass of coMain applies those cells, clears
 * the queues and only then updates the sprites. Variants override single steps of this path, so
 * the keys and the pending flag must keep their meaning in all of them.
 */
#include "game/gimmicks/cGmkHitCell.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cChkCellBase, QelObject)
QEL_DEFINE_DTI(cCellHitSeq, QelObject)
QEL_DEFINE_DTI(cGmkHitCell, cGmkWork)

QelScroll* gmkStageScroll() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  return context != nullptr ? context->mScroll.stageScroll() : nullptr;
}

QelVec3 gmkContactPoint(const QelHitContactSide& side) { return QelVec3(side.mX, side.mY, 0.0f); }

// Rounds down, not towards zero, so -1 falls in cell -1 and not in cell 0. A NaN fails both
// comparisons and gives the negative limit, which keeps the integer conversion defined.
int32_t gmkCellOf(float v) {
  const float c = std::floor(v / 16.0f);
  // Far outside any map: no cell there holds a code.
  if (!(c > -1.0e9f && c < 1.0e9f)) return c > 0 ? 1000000000 : -1000000000;
  return static_cast<int32_t>(c);
}

// With the camera at x 1000 the columns kept are 36 to 88, both included.
bool gmkCellNearCamera(int32_t column, int32_t row, const QelVec3& camera) {
  return column >= gmkCellOf(camera.x - 416.0f) && column <= gmkCellOf(camera.x + 416.0f) &&
         row >= gmkCellOf(camera.y - 240.0f) && row <= gmkCellOf(camera.y + 240.0f);
}

// Matches by address and removes one entry per call, so an attacker queued twice can be taken
// twice. The bits are left untouched when nothing matches.
bool gmkTakeAttacker(std::vector<cGmkCellAttacker>& attackers, const QelWorkBase* work, uint32_t& bits) {
  auto a = std::find_if(attackers.begin(), attackers.end(),
                        [&](const cGmkCellAttacker& e) { return e.work.get() == work; });
  if (a == attackers.end()) return false;
  bits = a->bits;
  attackers.erase(a);
  return true;
}

bool cChkCellBase::contains(uint16_t code) const {
  if (code == 0) return false;
  for (int32_t i = 0; i < mHeight; ++i)
    for (int32_t j = 0; j < mWidth; ++j) {
      const uint16_t m = at(i, j).match;
      // A match code of 0 ends its row only; codes after it in that row are never found, but the
      // next row is still searched.
      if (m == 0) break;
      if (m == code) return true;
    }
  return false;
}

cGmkHitCell::cGmkHitCell(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  // This 8-pixel offset is half a cell, which the sprite positions in createSprite leave out.
  // Moving the work would shift its sprites off their cells.
  setPosition(8.0f, 8.0f, 0.0f);
}

cGmkHitCell::~cGmkHitCell() = default;

cChkCellBase* cGmkHitCell::addPattern(int32_t width, int32_t height, const std::vector<cChkCellBase::Pair>& codes,
                                      uint32_t sound) {
  cChkCellBase::SPtr p(new cChkCellBase);
  p->mWidth = width;
  p->mHeight = height;
  p->mCodes = codes;
  // Makes at() valid for the whole block. Missing pairs become {0, 0}, which contains() takes as
  // the end of a row and the base applyPattern writes as tile 0; surplus pairs are cut off.
  p->mCodes.resize(size_t(width) * size_t(height));
  p->mSound = sound;
  mPatterns.push_back(p);
  return p.get();
}

void cGmkHitCell::margins(int32_t& w, int32_t& h) const {
  w = h = 0;
  for (const cChkCellBase::SPtr& p : mPatterns) {
    w = std::max(w, p->mWidth - 1);
    h = std::max(h, p->mHeight - 1);
  }
}

uint16_t cGmkHitCell::codeAt(int32_t column, int32_t row) const {
  QelScroll* scroll = gmkStageScroll();
  return scroll != nullptr ? scroll->getTile(0, column, row) : 0;
}

// The first pattern that holds the code wins, so the order of addPattern calls matters when
// patterns share a code.
int32_t cGmkHitCell::findPattern(uint16_t code) const {
  for (size_t i = 0; i < mPatterns.size(); ++i)
    if (mPatterns[i]->contains(code)) return static_cast<int32_t>(i);
  return -1;
}

bool cGmkHitCell::isCandidate(int32_t column, int32_t row) {
  const int32_t index = findPattern(codeAt(column, row));
  if (index < 0) return false;
  const cChkCellBase& p = *mPatterns[size_t(index)];
  // A sprite covers a whole block, so further cells of the same pattern must not start another one
  // over it. The test looks at rows and columns separately: a 1x4 sprite at row 10 rules out rows
  // 10 to 14 in every column. Patterns of 1x1 skip both tests and get one sprite per cell.
  for (const auto& [key, sprite] : mSprites) {
    if (findPattern(sprite->mCode) != index) continue;
    if (p.mHeight > 1 && row >= sprite->mRow && row <= sprite->mRow + p.mHeight) return false;
    if (p.mWidth > 1 && column >= sprite->mColumn && column <= sprite->mColumn + p.mWidth) return false;
  }
  return true;
}

void cGmkHitCell::createSprite(uint16_t code, int32_t pattern, int32_t column, int32_t row) {
  const cChkCellBase& p = *mPatterns[size_t(pattern)];
  cCellHitSeq::SPtr s(new cCellHitSeq);
  s->mCode = code;
  s->mColumn = column;
  s->mRow = row;
  s->mSeq.loadWithHitParams(kPackage, this, kSpriteLayer, true);
  if (QelObjSeq* seq = s->mSeq.get()) {
    seq->clonePalette();
    s->mSeq.play(hashName("16_16"));
    QelMatrix& m = seq->mParams.mLocalMatrix;
    m.setScaling(QelVec3(float(p.mWidth), float(p.mHeight), 1.0f));
    // Places the block's centre, less the work's own 8 pixels. A 1x4 block at column 3, row 10
    // gives (48, 184), and with the work at (8, 8) its centre is (56, 192).
    m.translate(QelVec3(float(column * 16 + p.mWidth * 8 - 8), float(row * 16 + p.mHeight * 8 - 8), 0.0f));
  }
  // Stored even without a sequence, so scanCell finds the entry and does not load again for the
  // same code.
  mSprites[keyOf(column, row)] = s;
}

void cGmkHitCell::scanCell(int32_t column, int32_t row) {
  if (!isCandidate(column, row)) return;
  const uint16_t code = codeAt(column, row);
  // A cell already covered for the same code keeps its sprite: remaking it
  // at every scan of the window's edges would leave it without rectangles
  // for a frame.
  auto old = mSprites.find(keyOf(column, row));
  if (old != mSprites.end() && old->second->mCode == code) return;
  // Relies on isCandidate having accepted only codes of a pattern; an override that lets others
  // through would pass -1 as an index here.
  createSprite(code, findPattern(code), column, row);
}

void cGmkHitCell::scanAll() {
  QelVec3 camera;
  getCameraPos(camera);
  mLastCameraX = camera.x;
  mLastCameraY = camera.y;
  int32_t w, h;
  margins(w, h);
  // The view is 26 by 15 cells. The scan starts a margin earlier because a block partly in view
  // may have its first cell outside, and that cell must be met before the others to become the
  // sprite's key.
  const int32_t c0 = gmkCellOf(camera.x - 208.0f) - w, r0 = gmkCellOf(camera.y - 120.0f) - h;
  for (int32_t r = r0; r < r0 + 15 + 2 * h; ++r)
    for (int32_t c = c0; c < c0 + 26 + 2 * w; ++c) scanCell(c, r);
}

void cGmkHitCell::scanNew() {
  QelVec3 camera;
  getCameraPos(camera);
  int32_t w, h;
  margins(w, h);
  // Scans only the strips that the movement uncovered, first rows and then columns. With y going
  // from 120 to 150 and no margin, the rows are 15 and 16. A still camera still rescans one column
  // and as many rows as the margin.
  const float dy = camera.y - mLastCameraY, dx = camera.x - mLastCameraX;
  const int32_t rows = static_cast<int32_t>(std::ceil(std::fabs(dy) / 16.0f)) + h;
  int32_t r0 = gmkCellOf(dy >= 0.0f ? mLastCameraY + 120.0f : camera.y - 120.0f);
  int32_t c0 = std::max(0, gmkCellOf(camera.x - 208.0f) - w);
  r0 = std::max(0, r0);
  for (int32_t r = r0; r < r0 + rows; ++r)
    for (int32_t c = c0; c < c0 + 26 + w; ++c) scanCell(c, r);
  const int32_t columns = static_cast<int32_t>(std::ceil(std::fabs(dx) / 16.0f)) + 1;
  c0 = std::max(0, gmkCellOf(dx >= 0.0f ? mLastCameraX + 208.0f : camera.x - 208.0f - 16.0f));
  r0 = std::max(0, gmkCellOf(camera.y - 120.0f) - 1);
  for (int32_t r = r0; r < r0 + 15 + h; ++r)
    for (int32_t c = c0; c < c0 + columns; ++c) scanCell(c, r);
}

void cGmkHitCell::dropFar(const QelVec3& camera) {
  for (auto it = mSprites.begin(); it != mSprites.end();) {
    const cCellHitSeq& s = *it->second;
    if (!gmkCellNearCamera(s.mColumn, s.mRow, camera)) it = mSprites.erase(it);
    else ++it;
  }
}

void cGmkHitCell::dropCodeless() {
  for (auto it = mSprites.begin(); it != mSprites.end();) {
    const cCellHitSeq& s = *it->second;
    if (findPattern(codeAt(s.mColumn, s.mRow)) < 0) it = mSprites.erase(it);
    else ++it;
  }
}

void cGmkHitCell::updateScan() {
  QelVec3 camera;
  getCameraPos(camera);
  // Far sprites go first because isCandidate would let them block cells in view. The camera
  // position is stored last because scanNew needs the previous one.
  dropFar(camera);
  scanNew();
  dropCodeless();
  mLastCameraX = camera.x;
  mLastCameraY = camera.y;
}

// A true result tells applyHits to remove the sprite. The whole block is overwritten, whatever its
// cells hold now.
bool cGmkHitCell::applyPattern(cChkCellBase* pattern, int32_t, int32_t column, int32_t row) {
  QelScroll* scroll = gmkStageScroll();
  if (scroll == nullptr || pattern == nullptr) return true;
  for (int32_t i = 0; i < pattern->mHeight; ++i)
    for (int32_t j = 0; j < pattern->mWidth; ++j) scroll->setTile(0, column + j, row + i, pattern->at(i, j).replace);
  return true;
}

void cGmkHitCell::clearHits() {
  mHitCells.clear();
  mAttackers.clear();
  mFlags &= ~kPendingHits;
}

void cGmkHitCell::applyHits() {
  if (mFlags & kPendingHits) {
    // Collects pattern indices so that a pattern's sound plays once per pass, however many of its
    // cells were hit.
    std::set<int32_t> marked;
    for (const auto& [key, cell] : mHitCells) {
      auto it = mSprites.find(keyOf(cell.column, cell.row));
      if (it == mSprites.end()) continue;
      // This copy keeps the sprite alive while its map entry is erased below.
      cCellHitSeq::SPtr sprite = it->second;
      const int32_t index = findPattern(sprite->mCode);
      if (index < 0) continue;
      if (applyPattern(mPatterns[size_t(index)].get(), index, sprite->mColumn, sprite->mRow))
        mSprites.erase(keyOf(sprite->mColumn, sprite->mRow));
      marked.insert(index);
    }
    for (const int32_t index : marked) {
      const cChkCellBase& p = *mPatterns[size_t(index)];
      if (p.mSound == cChkCellBase::kNoSound && p.mSoundGroup == 0) continue;
      SoundSPtr sound;
      playSound(sound, p.mSound, p.mSoundGroup, 0.0f, kSoundPriority);
    }
  }
  // Runs without pending hits too, so an attacker whose contacts met no cell is not carried into
  // the next pass.
  clearHits();
}

bool cGmkHitCell::acceptsAttack(cHitWork*, const HitAttackData* rect) {
  return rect != nullptr && (rect->mOptions & 0x30) != 0;
}

namespace {

const QelHitContact* firstContact(const cHitContactGroup& group) {
  if (!group.mOrdinary.empty()) return &group.mOrdinary.front();
  if (!group.mGuard.empty()) return &group.mGuard.front();
  if (!group.mUnguardable.empty()) return &group.mUnguardable.front();
  return nullptr;
}

}  // namespace

// Only the first contact is judged, taking ordinary before guard before unguardable; a group
// without contacts is refused.
bool cGmkHitCell::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  const QelHitContact* c = firstContact(group);
  return c != nullptr && acceptsAttack(attacker, getContactOpponentRect(*c));
}

bool cGmkHitCell::onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData&) {
  // Repeated applications of the same hit are ignored here. The cell is not worked out yet, only
  // who attacked and with which option bits.
  if (!fresh) return false;
  onAttackHit(contact);
  mFlags |= kPendingHits;
  mAttackers.push_back({getContactOpponentWork(contact), contactAttackRecord(contact).mOptions});
  return false;
}

void cGmkHitCell::resolveHitContacts(Groups& groups) {
  cGmkWork::resolveHitContacts(groups);
  if (!(mFlags & kPendingHits)) return;
  for (auto& [serial, group] : groups) {
    QelWorkBase* opponent = group.mOpponent.get();
    uint32_t attack = 0;
    if (opponent == nullptr || !gmkTakeAttacker(mAttackers, opponent, attack)) continue;
    for (const std::vector<QelHitContact>* list : {&group.mOrdinary, &group.mGuard, &group.mUnguardable})
      for (const QelHitContact& c : *list) {
        const QelVec3 at = gmkContactPoint(c.mOwn);
        const int32_t index = findPattern(codeAt(gmkCellOf(at.x), gmkCellOf(at.y)));
        if (index < 0) continue;
        const cChkCellBase& p = *mPatterns[size_t(index)];
        // Steps back from the block's centre to its first cell, so the key equals the sprite's.
        // For a 1x4 block centred at y 192, 192 - 24 = 168 gives row 10. Several contacts on one
        // block merge into one entry.
        const int32_t column = gmkCellOf(at.x - float(p.mWidth * 8 - 8));
        const int32_t row = gmkCellOf(at.y - float(p.mHeight * 8 - 8));
        if (findPattern(codeAt(column, row)) < 0) continue;
        mHitCells[keyOf(column, row)] = {column, row, attack, 0};
      }
  }
}

bool cGmkHitCell::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  scanAll();
  setPosition(8.0f, 8.0f, 0.0f);
  for (;;) {
    // Hits come before the scan, which could drop the sprites they refer to; the scan then already
    // sees the rewritten tiles.
    applyHits();
    updateScan();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
