// The cockpit base's shared operations: sprite creation and placement at the
// frame's nodes, the weapon lists and menu columns, the digit counters and
// the cell and bar gauges.
#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHitWork.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudPL.h"

// ---- Sprites and placement ----

cHudPLSprite cHudPL::createSprite(const char* package, uint32_t track, bool visible, QelObjParams* parent) {
  cHudPLSprite sprite;
  // A null package or a sequence that can't be created gives an empty sprite, which the placing
  // methods below skip.
  QelObjSeq* seq = package != nullptr ? createObjSeq(package, parent, false) : nullptr;
  if (seq == nullptr) return sprite;
  seq->setLayer(kSpriteLayer);
  seq->playTrack(track, "", true, 0.0f);
  seq->mParams.mVisible = visible ? 1 : 0;
  sprite.reset(seq);
  return sprite;
}

// Reads the translation of the node's local matrix in the cockpit frame. Without a frame or such a
// node the result is a default vector, so the layouts create mFrameSeq before they place anything
// by node.
QelVec3 cHudPL::nodePos(uint32_t nodeHash) {
  QelObjSeq* frame = mFrameSeq.get();
  QelObjSeq::QelNode* node = frame != nullptr ? frame->findNode(nodeHash, true) : nullptr;
  if (node == nullptr) return QelVec3();
  const QelMatrix& m = node->mParams.mLocalMatrix;
  return QelVec3(m[12], m[13], m[14]);
}

void cHudPL::placeAt(cHudPLSprite& sprite, const QelVec3& at, bool visible) {
  QelObjSeq* seq = sprite.get();
  if (seq == nullptr) return;
  seq->mParams.mLocalMatrix.setTranslation(at);
  seq->mParams.mVisible = visible ? 1 : 0;
}

void cHudPL::placeAtNode(cHudPLSprite& sprite, uint32_t node, bool visible, const QelVec3& offset) {
  if (!sprite) return;
  const QelVec3 at = nodePos(node);
  placeAt(sprite, QelVec3(at.x + offset.x, at.y + offset.y, at.z + offset.z), visible);
}

// Draws a bar by stretching its sprite along x. The translation goes in after the scale, so
// whatever setScaling leaves in elements 12 to 14 is replaced.
void cHudPL::placeBarAtNode(cHudPLSprite& sprite, uint32_t node, bool visible, const QelVec3& offset,
                            float xScale) {
  QelObjSeq* seq = sprite.get();
  if (seq == nullptr) return;
  const QelVec3 at = nodePos(node);
  QelMatrix& m = seq->mParams.mLocalMatrix;
  m.setScaling(QelVec3(xScale, 1.0f, 1.0f));
  m.setElement(12, at.x + offset.x);
  m.setElement(13, at.y + offset.y);
  m.setElement(14, at.z + offset.z);
  seq->mParams.mVisible = visible ? 1 : 0;
}

// ---- Weapon lists and menu columns ----

void cHudPL::createIconPairs(std::span<cHudPLIconPair> pairs, std::span<const uint32_t> tracks, int32_t count,
                             const QelVec3& at, uint32_t frameTrack) {
  // Pair 0 is the icon of the current selection, visible at once and without a frame. Pairs 1 to
  // count are the menu entries and stay hidden until the menu layout places them.
  if (pairs.empty() || tracks.empty()) return;
  pairs[0].icon = createSprite(getIconFileName(), tracks[0], true);
  placeAt(pairs[0].icon, at, true);
  for (int32_t k = 1; k <= count && k < static_cast<int32_t>(pairs.size()); ++k) {
    const uint32_t track = tracks[std::min<size_t>(static_cast<size_t>(k - 1), tracks.size() - 1)];
    pairs[k].frame = createSprite(getCockpitFileName(), frameTrack, false);
    pairs[k].icon = createSprite(getIconFileName(), track, false);
  }
}

// Packs the offered weapons to the front and keeps each one's table index in `weapon`, so a list
// position need not equal the weapon number. With only flag 352 set, the vehicle's sub list holds
// weapon 0 and then weapon 3. Entries past the last one written keep what they held, so readers go
// by a count.
void cHudPL::collectAvailableWeapons(std::span<const cHudPLWeaponDef> defs, std::span<cHudPLWeaponEntry> list) {
  cGameManager* gm = getGameManager();
  size_t n = 0;
  for (size_t i = 0; i < defs.size() && n < list.size(); ++i) {
    const int32_t gate = defs[i].gateFlag;
    // Gate 0 and gates from 860 up need no flag; without a game manager the other gates count as
    // unset.
    if (gate != 0 && gate < 860 && (gm == nullptr || !gm->isGameFlag(gate))) continue;
    list[n].icon = defs[i].icon;
    list[n].weapon = static_cast<uint8_t>(i);
    ++n;
  }
}

// An unlisted weapon yields position 0, so callers can't tell a miss from the first entry.
int32_t cHudPL::findWeaponPosition(int32_t weapon, std::span<const cHudPLWeaponEntry> list, int32_t count) {
  int32_t found = 0;
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(list.size()); ++i)
    if (list[static_cast<size_t>(i)].weapon == weapon) found = i;
  return found;
}

void cHudPL::layoutMenuColumn(int32_t count, std::span<cHudPLIconPair> pairs,
                              std::span<const cHudPLWeaponEntry> list, std::span<const uint32_t> nodes, bool open) {
  for (int32_t k = 1; k <= count && k < static_cast<int32_t>(pairs.size()); ++k) {
    cHudPLIconPair& pair = pairs[static_cast<size_t>(k)];
    if (!open) {
      pair.icon.show(false);
      pair.frame.show(false);
      continue;
    }
    const size_t at = static_cast<size_t>(k - 1);
    // An entry that is empty or has no node leaves its pair as it was.
    if (at >= list.size() || at >= nodes.size() || list[at].isEmpty()) continue;
    const QelVec3 p = nodePos(nodes[at]);
    placeAt(pair.frame, QelVec3(p.x, p.y, 0.0f), true);
    placeAt(pair.icon, QelVec3(p.x, p.y, 0.0f), true);
    pair.icon.keep(list[at].icon);
  }
}

void cHudPL::showSelectedIcon(cHudPLIconPair& pair0, std::span<const cHudPLWeaponEntry> list, int32_t count,
                              int32_t weapon) {
  const int32_t at = findWeaponPosition(weapon, list, count);
  if (at < static_cast<int32_t>(list.size()) && !list[static_cast<size_t>(at)].isEmpty())
    pair0.icon.keep(list[static_cast<size_t>(at)].icon);
}

void cHudPL::placeAtMenuNode(cHudPLSprite& sprite, std::span<const uint32_t> nodes, int32_t position) {
  if (position < 0 || position >= static_cast<int32_t>(nodes.size())) {
    sprite.show(false);
    return;
  }
  placeAtNode(sprite, nodes[static_cast<size_t>(position)], true);
}

// Without a game manager the result is 0, which leaves the count getters with their one ungated
// weapon.
int32_t cHudPL::countSetFlags(std::span<const int32_t> flags) {
  cGameManager* gm = getGameManager();
  int32_t n = 0;
  if (gm != nullptr)
    for (int32_t flag : flags) n += gm->isGameFlag(flag) ? 1 : 0;
  return n;
}

// Both digits are shown even below ten, so 7 reads 07; values above 99 read 99.
void cHudPL::showDigits(cHudPLSprite& tens, cHudPLSprite& ones, int32_t value, bool visible) {
  const int32_t v = std::clamp(value, 0, 99);
  tens.keep(kHudPLDigitTracks[v / 10]);
  ones.keep(kHudPLDigitTracks[v % 10]);
  tens.show(visible);
  ones.show(visible);
}

// ---- Gauges ----

namespace {

// A player without a character hit control has none.
int32_t hitPointsOf(cWork* player) {
  cHitWork* hit = cHitWork::dtiCast(player);
  return hit != nullptr ? static_cast<int8_t>(hit->getHp()) : 0;
}

}  // namespace

// With shown and trail equal to the current hit points, the next stepCellGauge sees neither a loss
// nor a gain, so a change of player isn't drawn as damage.
void cHudPL::resetLifeFromPlayer() { mLifeShown = mLifeTrail = static_cast<int8_t>(hitPointsOf(currentPlayer())); }

void cHudPL::updateLifeCells(std::span<const uint32_t> tracks) {
  cWork* player = currentPlayer();
  if (player == nullptr) return;
  const GaugeStep step = stepCellGauge(mLifeShown, mLifeTrail, mLifeHold, mLifeRise, hitPointsOf(player));
  drawCells(mLifeCells, step, tracks);
  mLifeShown = static_cast<int8_t>(step.value);
  mLifeTrail = static_cast<int8_t>(step.trail);
}

// Advances a gauge of whole cells by one frame. A loss shows at once with a trail behind it: from
// 8 to 5 the step is {5, 8} until the hold runs out, then {5, 5}. A gain climbs one cell at a
// time: from 3 to 6 the first call gives 4, and 4 stays until `rise` is back at 0.
cHudPL::GaugeStep cHudPL::stepCellGauge(int32_t shown, int32_t trail, float& hold, float& rise, int32_t value) {
  int32_t next = value;
  // A further loss during a running hold neither restarts it nor moves the trail, so quick hits
  // share the trail of the first.
  if (hold == 0.0f && value < shown) {
    hold = kTrailHoldFrames;
    trail = shown;
  } else if (shown < value) {
    hold = 0.0f;
    if (rise == 0.0f) {
      next = std::min(shown + 1, value);
      rise = kCellRiseFrames;
    } else {
      next = shown;
    }
  }
  const float dt = getDeltaTime();
  if (hold != 0.0f) {
    hold -= dt;
    if (hold <= 0.0f) {
      hold = 0.0f;
      trail = next;
    }
  }
  // The timers are set to exactly 0 when they run out because the tests above compare with ==
  // 0.0f.
  if (rise != 0.0f) {
    rise -= dt;
    if (rise <= 0.0f) rise = 0.0f;
  }
  return {next, trail};
}

// With four tracks, cell i stands for points i and i + 8, so eight cells show up to sixteen. At
// value 10 and trail 12, cells 0 and 1 take the second row's full track, 2 and 3 its decrease
// track, and 4 to 7 the first row's full track.
void cHudPL::drawCells(std::span<cHudPLSprite> cells, const GaugeStep& step, std::span<const uint32_t> tracks) {
  const bool twoRows = tracks.size() >= 4;
  for (int32_t i = 0; i < static_cast<int32_t>(cells.size()); ++i) {
    uint32_t track = 0;
    if (twoRows && i + 8 < step.value)
      track = tracks[2];
    else if (twoRows && i + 8 < step.trail)
      track = tracks[3];
    else if (i < step.value)
      track = tracks[0];
    else if (i < step.trail)
      track = tracks[1];
    cHudPLSprite& cell = cells[static_cast<size_t>(i)];
    if (track != 0) cell.keep(track);
    cell.show(track != 0);
  }
}

cHudPL::GaugeStep cHudPL::stepBarGauge(int32_t last, int32_t trail, float& hold, int32_t value, bool energy) {
  // An energy drop of 3 or less starts no hold, so small spending lets the trail close in straight
  // away.
  if (hold == 0.0f && value < last && (!energy || last - value > 3)) {
    hold = kTrailHoldFrames;
    trail = last;
  }
  hold -= getDeltaTime();
  if (hold <= 0.0f) {
    // The trail moves by one per call, not scaled by delta time: after a fall from 80 to 50 it
    // waits at 80 through the hold, then runs 79, 78 and on down to 50.
    trail = std::max(trail - 1, value);
    hold = 0.0f;
  }
  // Energy refills by at most 2 per call and takes the trail along, so 40 rising to 60 shows 42
  // next. The counter bar jumps to its new value instead.
  if (energy && last < value) {
    value = std::min(last + 2, value);
    trail = value;
  }
  return {value, trail};
}

void cHudPL::updateCounterBar() {
  static constexpr uint32_t kNode = hashName("CP");
  cGameManager* gm = game();
  if (gm == nullptr) return;
  // The cap keeps the bar within its 48 units and the value within the int8_t fields stored below.
  const int32_t v = std::min<int32_t>(gm->counterGauge(), 100);
  const GaugeStep step = stepBarGauge(mCounterShown, mCounterTrailValue, mCounterHold, v, false);
  const QelVec3 left(-1.0f, 0.0f, 0.0f);
  placeBarAtNode(mCounterBar, kNode, true, left, static_cast<float>(step.value) * 48.0f / 100.0f);
  if (step.value < step.trail)
    placeBarAtNode(mCounterTrail, kNode, true, left, static_cast<float>(step.trail) * 48.0f / 100.0f);
  else
    mCounterTrail.show(false);
  mCounterShown = static_cast<int8_t>(step.value);
  mCounterTrailValue = static_cast<int8_t>(step.trail);
}

// Splits a value of 0 to 200 over two bars that start at the same node, each standing for 100 and
// 31 units long when full. Value 150 draws the first at 31 and the second at 15.5.
void cHudPL::drawEnergyBars(cHudPLSprite& bar2, cHudPLSprite& trail2, int32_t value, int32_t trail,
                            uint32_t track1, uint32_t track2) {
  static constexpr uint32_t kNode = hashName("SP");
  constexpr float kFull = 31.0f;
  auto units = [](int32_t v) { return static_cast<float>(v) * kFull / 100.0f; };
  mEnergyBar.keep(track1);
  bar2.keep(track2);
  placeBarAtNode(mEnergyBar, kNode, true, {}, value <= 100 ? units(value) : kFull);
  if (value > 100)
    placeBarAtNode(bar2, kNode, true, {}, units(value - 100));
  else
    bar2.show(false);
  // The trail is split like the value: at value 80 and trail 120 the first trail is 31 long and
  // the second 6.2.
  if (value >= trail) {
    mEnergyTrail.show(false);
    trail2.show(false);
  } else if (trail < 100) {
    placeBarAtNode(mEnergyTrail, kNode, true, {}, units(trail));
    trail2.show(false);
  } else {
    placeBarAtNode(mEnergyTrail, kNode, true, {}, kFull);
    placeBarAtNode(trail2, kNode, true, {}, units(trail - 100));
  }
}
