#pragma once
// The map probes of the actors: the tile codes of the running scene's stage
// scroll under points, the codes of the solid bodies placed in the scene
// where a tile is empty, and the numbered kinds of the map-code table those
// codes are tested against. Points are world pixels.
//
// A code's low byte is its shape (0 empty, 16 solid block), the bits above
// are attribute bits. Every probe answers 0 (nothing there) without a stage
// scroll, without bodies or without a map-code table.
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class QelAdjustControl;
class cHitWork;

constexpr uint32_t kMapShapeMask = 0xff;
constexpr uint32_t kMapShapeSolid = 16;
// The map-code kind of one-way platforms, solid from above only.
constexpr uint32_t kMapKindPlatform = 0;
// The map-code kind of floors that hurt a player standing on them.
constexpr uint32_t kMapKindDamageFloor = 13;

// True when the code's shape is a full block.
inline bool isSolidShape(uint32_t code) { return (code & kMapShapeMask) == kMapShapeSolid; }

// A rectangle around a position: its centre offset and its size in pixels.
struct cMapProbeRect {
  int32_t mX = 0;
  int32_t mY = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
};

// The tile code of the stage scroll at the point.
uint32_t getMapTileCodeAt(const QelVec3& point);
// The code of the first solid body covering the point that `asker` (the
// prober's own terrain adjust control, or null) does not own.
uint32_t getObjAdjustCodeAt(const QelVec3& point, const QelAdjustControl* asker = nullptr);
// The tile code; where its shape is empty, a body's code there is ORed in.
uint32_t getMapAttrAt(const QelVec3& point, const QelAdjustControl* asker = nullptr);
// The tile code ORed with a body's code there, whatever the tile holds: the
// terrain attribute the pilots on foot in the top view read.
uint32_t getTerrainAttr(const QelVec3& point, const QelAdjustControl* asker = nullptr);

// Whether the code belongs to the kind; a kind without a rule never matches.
bool matchMapCodeKind(uint32_t kind, uint32_t code);
// A solid block that is neither a one-way platform (kind 0) nor of kind 14.
bool isMapAttrShape16(uint32_t code);
// Whether the code at the point (as getMapAttrAt) is of kind 13.
bool isPointOnMapClass13(const QelVec3& point);

// The corners of the rectangle at the position, in the order the corner
// probes take them: (+x, +y), (-x, +y), (+x, -y), (-x, -y) from its centre,
// the half-sizes in floating point.
void getRectCorners(const QelVec3& position, const cMapProbeRect& rect, QelVec3 out[4]);
// The tile codes under the four corners, ORed.
uint32_t getRectCornerTileCodes(const QelVec3& position, const cMapProbeRect& rect);
// The terrain box of the work's adjust control (an empty box without one).
cMapProbeRect terrainBoxOf(const cHitWork& work);
// The tile codes under the corners of the work's terrain box widened by one
// pixel on every side, ORed: what the player checks its floor damage with.
uint32_t getRectCornerAttrs(const cHitWork& work);
// Whether a corner of the rectangle at the position is solid: the first
// corner whose code (as getMapAttrAt) is a block sharing no bit with
// `ignoreBits` decides, and it is solid unless it is a one-way platform.
bool checkRectCornersSolid(const QelVec3& position, const cMapProbeRect& rect, uint32_t ignoreBits,
                           const QelAdjustControl* asker = nullptr);
