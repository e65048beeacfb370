// The non-virtual queries of the acting work: targets among the players,
// directions and distances to other works, its mirrored local rectangles and
// the map under its points and terrain box.
#include <cmath>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActWork.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cActorTargets.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"

namespace {

// Kinds of the map-code table the class-10 test reads.
constexpr uint32_t kClass10Kind = 10;
constexpr uint32_t kTopViewExcludedKind = 26;

QelVec3 centreOf(cWork& work) {
  QelVec3 c;
  work.getCenterPos(c);
  return c;
}

cWork* currentPlayer() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getPlayer() : nullptr;
}

}  // namespace

// The range starts without a limit. Each accepted player then tightens it, so canTarget itself
// does the comparing: at distances 80, 50 and 60 the choice goes to 80, then 50, and 60 is
// refused. Overriding canTarget therefore changes who can be found here.
cActWork* cActWork::findNearestTarget() {
  cWorkGroup* players = getWorkGroup(cWorkGroup::kPlayers);
  if (players == nullptr) return nullptr;
  cActWork* best = nullptr;
  TargetRange range;
  const QelVec3 from = centreOf(*this);
  players->forEach([&](QelWorkBase* member) {
    cActWork* candidate = dtiCast(member);
    if (candidate == nullptr || !canTarget(candidate, range)) return;
    best = candidate;
    range.mLimit = 1;
    range.mDistance = (centreOf(*candidate) - from).length();
  });
  return best;
}

void cActWork::getTargetPlayerPos(QelVec3& out, bool useNearest) {
  cWork* target = useNearest ? findNearestTarget() : nullptr;
  // The fallback player is taken without asking canTarget. With no player either, the result is
  // the zero vector.
  if (target == nullptr) target = currentPlayer();
  out = target != nullptr ? centreOf(*target) : QelVec3();
}

void cActWork::getTargetAimPos(QelVec3& out) {
  cWork* target = findNearestTarget();
  if (target == nullptr) target = currentPlayer();
  getPlayerFacingVec(out, target);
}

float cActWork::getAngleToTarget(const QelVec3& point) {
  QelVec3 target;
  getTargetPlayerPos(target, true);
  return getDirectionDeg360(target - point);
}

// Without another work the own facing is the answer, which fits because kDirLeft is 1. An equal x
// counts as not left.
int32_t cActWork::isTargetLeft(cWork* other) {
  if (other == nullptr) return mDirection;
  return centreOf(*other).x < centreOf(*this).x ? 1 : 0;
}

void cActWork::getVecTo(cWork* other, QelVec3& out) {
  if (other == nullptr) {
    out = mDirection == kDirLeft ? QelVec3(-1, 0, 0) : QelVec3(1, 0, 0);
    return;
  }
  // The full offset, not normalised, unlike the unit facing vector given for null.
  out = centreOf(*other) - centreOf(*this);
}

float cActWork::getDistanceTo(cWork* other) {
  // Needed ahead of getVecTo, whose unit vector for null would give a distance of 1.
  if (other == nullptr) return 0;
  QelVec3 v;
  getVecTo(other, v);
  return v.length();
}

// Only the sign of the scale counts, not its size, and zero is treated as mirrored. With the actor
// at x 100, left 10 and right 30 cover 110 to 130, or 70 to 90 when mirrored. Edges belong to the
// rectangle.
bool cActWork::isPosInLocalRect(const QelVec3& point, const LocalRect& rect) {
  const QelVec3& at = mObjController.mPosition;
  const QelVec3& scale = mObjController.mScale;
  const bool inX = scale.x > 0 ? point.x >= at.x + rect.left && point.x <= at.x + rect.right
                               : point.x >= at.x - rect.right && point.x <= at.x - rect.left;
  const bool inY = scale.y > 0 ? point.y >= at.y + rect.top && point.y <= at.y + rect.bottom
                               : point.y >= at.y - rect.bottom && point.y <= at.y - rect.top;
  return inX && inY;
}

void cActWork::dropItem() {
  if ((mStatusFlags & kStatusNoDrop) != 0) return;
  spawnDropItem(getRandom(), this);
}

bool cActWork::isSolidAt(const QelVec3& point) {
  return isSolidShape(getMapCodeAt(point));
}

uint32_t cActWork::getMapCodeAt(const QelVec3& point) {
  const QelAdjustControl* control = mAdjustControl.get();
  const uint32_t code = getMapAttrAt(point, control);
  const uint32_t passThrough = control != nullptr ? control->mHitBox.ignoreMask() : 0;
  // One shared bit is enough to drop the whole code, not just that bit: code 0x6 with mask 0x2
  // gives 0. Without an adjust control the mask is 0 and the code passes unchanged.
  return (code & passThrough) != 0 ? 0 : code;
}

bool cActWork::isMapAttr10At(const QelVec3& point) {
  return testMapAttrClass10(getTerrainAttr(point, mAdjustControl.get()));
}

bool cActWork::testMapAttrClass10(uint32_t code) {
  // Tested first, so in top view a code that matches both kinds is refused.
  if (getViewType() == kViewTop && matchMapCodeKind(kTopViewExcludedKind, code)) return false;
  return matchMapCodeKind(kClass10Kind, code);
}

bool cActWork::isRectOnMapClass(int32_t kind) {
  const uint32_t codes = getRectCornerTileCodes(mObjController.mPosition, terrainBoxOf(*this));
  return matchMapCodeKind(static_cast<uint32_t>(kind), codes);
}

bool cActWork::checkRectCornersSolid(const QelVec3& position, const IntRect& rect, uint32_t ignoreBits) {
  // The leading :: is needed; without it the name would find this member, not the free function.
  return ::checkRectCornersSolid(position, {rect.x, rect.y, rect.width, rect.height}, ignoreBits,
                                 mAdjustControl.get());
}
