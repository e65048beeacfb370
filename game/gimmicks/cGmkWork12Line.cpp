/*
 * Fits an invisible strip to the room it stands in and passes the player's touches on to the body
 * with the same key. The factories turn placement data into a vertical or horizontal line, and
 * coMain measures its rectangle once before it starts its loop. From then on coRegistHitRect
 * registers that rectangle every frame, while onTriggerTouched does no more than set mTouched. The
 * loop in coMain reads the flag, sends the request and clears it, so several contacts in one frame
 * make one request.
 */
#include "game/gimmicks/cGmkWork12Line.h"

#include <algorithm>
#include <cstdio>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkKind.h"
#include "game/gimmicks/cGmkWork12.h"

QEL_DEFINE_DTI(cGmkWork12Line, cGmkWork)
QEL_DEFINE_DTI(cGmkWork12LineTate, cGmkWork12Line)
QEL_DEFINE_DTI(cGmkWork12LineYoko, cGmkWork12Line)

namespace {

constexpr uint32_t kHelperPriority = 512;
const HitAttackData kTouch[1] = {{HitAttackData::kTrigger, HitAttackData::kNone, 0.0f, 0, 0, 0}};

template <class Line>
QelWorkBase* makeLine(const QelVec3& pos, uint8_t param, int32_t a, int32_t b, int32_t c, uint32_t setName) {
  // The placement's param byte becomes the pattern; a, b and c become thickness, lane and key.
  Line* line = new Line(param, a, b, c, static_cast<int32_t>(setName));
  line->setPosition(pos.x, pos.y, pos.z);
  return line;
}

}  // namespace

cGmkWork12Line::cGmkWork12Line(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  mHitParams->mAttackData = kTouch;
  mHitParams->mAttackDataCount = 1;
}

cGmkWork12LineTate::cGmkWork12LineTate(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork12Line(a, b, c, d, userWord) {
  mOrientation = kVertical;
}

cGmkWork12LineYoko::cGmkWork12LineYoko(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork12Line(a, b, c, d, userWord) {
  mOrientation = kHorizontal;
  // Here kWorkDef is this class's own 40, which replaces the 25 set by the base constructor.
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkWork12LineTate::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                               int32_t c, uint32_t setName) {
  return makeLine<cGmkWork12LineTate>(pos, param, a, b, c, setName);
}

QelWorkBase* cGmkWork12LineYoko::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                               int32_t c, uint32_t setName) {
  return makeLine<cGmkWork12LineYoko>(pos, param, a, b, c, setName);
}

cActWork::IntRect cGmkWork12Line::getRect() {
  const float t = std::max(kMinThickness, static_cast<float>(mCreateArgs[1]));
  const QelVec3 p = mObjController.mPosition;
  // The offset is the middle of the span relative to the line, not its edge. With p.y 100, y1 40
  // and y2 280, h is 240 and the offset 280 - 100 - 120 = 60, so the centre lies at 160.
  if (mOrientation == kVertical) {
    const float y1 = queryMapPoint(*this, p, kFloorTiles, 0, nullptr);
    const float y2 = queryMapRect(*this, p, 0, kFloorTiles, nullptr);
    const float h = y2 - y1;
    return {0, static_cast<int32_t>(y2 - p.y - h / 2.0f), static_cast<int32_t>(t), static_cast<int32_t>(h)};
  }
  QelAdjustControlGetDataResult hit;
  const int32_t reach = static_cast<int32_t>(kWallReach);
  // Same sum as above, sideways: walls at 50 and 450 around p.x 200 give w 400 and an offset of
  // 50, centre 250.
  const float left = QelAdjustControl::getDataRayX(p, 0, -1.0f, reach, hit);
  const float right = QelAdjustControl::getDataRayX(p, 0, 1.0f, reach, hit);
  const float w = right - left;
  return {static_cast<int32_t>(right - p.x - w / 2.0f), 0, static_cast<int32_t>(w), static_cast<int32_t>(t)};
}

bool cGmkWork12Line::allowsHitOn(cHitWork* target, const cHitContactGroup&) {
  return target == nullptr || target->getType() != kWorkKindPlayerShot;
}

void cGmkWork12Line::onTriggerTouched(const QelHitContact& contact, uint8_t) {
  const cHitWork* toucher = getContactOwnWork(contact);
  if (toucher != nullptr && toucher->getType() == kWorkKindPlayer) mTouched = 1;
}

bool cGmkWork12Line::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWork12Line::coRegistHitRect, nullptr, kHelperPriority);
  mHitFlags |= kHitEnable;
  {
    const IntRect r = getRect();
    mRectList.mAttackRects = {{r.x, r.y, r.width, r.height, 0}};
  }
  if (!hasKnownPattern()) {
    // The body's pattern table has three rows: a line naming another
    // ignores its touches.
    static bool reported = false;
    // The flag is static, so all lines share it and one message is printed at most.
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Gimmick 12 line with pattern %d ignores touches\n", pattern());
    }
  }
  for (;;) {
    // The body is looked up anew for each touch. If none has the key, the touch is dropped, since
    // mTouched is cleared either way.
    if (mTouched != 0 && hasKnownPattern())
      if (cGmkWork12* body = cGmkWork12::findByKey(key())) body->requestPattern(pattern(), lane());
    mTouched = 0;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork12Line::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mRectList.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
