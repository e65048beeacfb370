/*
 * Turns world points into map codes by reading the stage scroll's tile and, depending on the
 * probe, the code of a body at the same point. The rectangle probes reduce a box to its four
 * corners, then either OR the corner codes together or let the first suitable corner decide. Kind
 * questions go through matchMapCodeKind, which asks the map-code manager.
 */
#include "game/actor/cActorMapProbes.h"

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cHitWork.h"

namespace {

constexpr uint32_t kKind14 = 14;

}  // namespace

uint32_t getMapTileCodeAt(const QelVec3& point) {
  const QelScroll* scroll = QelAdjustControl::stageScroll();
  return scroll != nullptr ? scroll->getMapCode(point) : 0;
}

uint32_t getObjAdjustCodeAt(const QelVec3& point, const QelAdjustControl* asker) {
  QelScrollContext* bodies = QelAdjustControl::scrollContext();
  return bodies != nullptr ? bodies->getObjAdjustAttr(asker, point) : 0;
}

uint32_t getMapAttrAt(const QelVec3& point, const QelAdjustControl* asker) {
  const uint32_t code = getMapTileCodeAt(point);
  // Only the low byte decides whether bodies are asked: tile 0x0100 with body code 0x10 gives
  // 0x0110, while tile 0x0110 is returned as it is.
  return (code & kMapShapeMask) != 0 ? code : code | getObjAdjustCodeAt(point, asker);
}

uint32_t getTerrainAttr(const QelVec3& point, const QelAdjustControl* asker) {
  return getMapTileCodeAt(point) | getObjAdjustCodeAt(point, asker);
}

bool matchMapCodeKind(uint32_t kind, uint32_t code) {
  const QelMapCodeManager* codes = QelMapCodeManager::getInstance();
  return codes != nullptr && codes->matchKind(kind, code);
}

bool isMapAttrShape16(uint32_t code) {
  // Without a map-code table neither kind matches, so a full block of either kind passes here too.
  return isSolidShape(code) && !matchMapCodeKind(kMapKindPlatform, code) && !matchMapCodeKind(kKind14, code);
}

bool isPointOnMapClass13(const QelVec3& point) { return matchMapCodeKind(kMapKindDamageFloor, getMapAttrAt(point)); }

void getRectCorners(const QelVec3& position, const cMapProbeRect& rect, QelVec3 out[4]) {
  const float cx = position.x + static_cast<float>(rect.mX);
  const float cy = position.y + static_cast<float>(rect.mY);
  // Converted before halving, so a width of 15 gives 7.5 and not 7.
  const float hw = static_cast<float>(rect.mWidth) / 2;
  const float hh = static_cast<float>(rect.mHeight) / 2;
  out[0] = {cx + hw, cy + hh, position.z};
  out[1] = {cx - hw, cy + hh, position.z};
  out[2] = {cx + hw, cy - hh, position.z};
  out[3] = {cx - hw, cy - hh, position.z};
}

uint32_t getRectCornerTileCodes(const QelVec3& position, const cMapProbeRect& rect) {
  QelVec3 corners[4];
  getRectCorners(position, rect, corners);
  uint32_t codes = 0;
  // The OR mixes the shape bytes too: shapes 16 and 1 give 17, which isSolidShape rejects. Test
  // the result for attribute bits, not for a shape.
  for (const QelVec3& c : corners) codes |= getMapTileCodeAt(c);
  return codes;
}

cMapProbeRect terrainBoxOf(const cHitWork& work) {
  const QelAdjustControl* control = work.mAdjustControl.get();
  if (control == nullptr) return {};
  const QelAdjustHitBox& b = control->mHitBox;
  return {b.mOffsetX, b.mOffsetY, b.mWidth, b.mHeight};
}

uint32_t getRectCornerAttrs(const cHitWork& work) {
  cMapProbeRect box = terrainBoxOf(work);
  // The box is centred on its offset, so a width of 16 reaches 9 to each side instead of 8.
  // Without an adjust control the empty box becomes 2 by 2 around the position.
  box.mWidth += 2;
  box.mHeight += 2;
  return getRectCornerTileCodes(work.mObjController.mPosition, box);
}

bool checkRectCornersSolid(const QelVec3& position, const cMapProbeRect& rect, uint32_t ignoreBits,
                           const QelAdjustControl* asker) {
  QelVec3 corners[4];
  getRectCorners(position, rect, corners);
  for (const QelVec3& c : corners) {
    const uint32_t code = getMapAttrAt(c, asker);
    if ((code & ignoreBits) != 0 || !isSolidShape(code)) continue;
    // Returning here makes the corner order matter: a platform at the first corner that gets this
    // far answers false even if a later corner is a plain block.
    return !matchMapCodeKind(kMapKindPlatform, code);
  }
  return false;
}
