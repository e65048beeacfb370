/*
 * Moves a ball in straight lines at constant speed and turns it at walls and when it is batted.
 * coMain applies the velocity while coReflect, started beside it, reads the terrain contacts and
 * changes the direction; onDamageApplied does the same for batting hits. All of them share
 * mVelocity, with mFlightAngle keeping the same direction in radians. Both loops end when the hit
 * points run out, and coActionDieCommon decides what is left behind.
 */
#include "game/enemies_top/cEmWorkT06_2.h"

#include <cmath>
#include <numbers>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cItmWork00.h"

QEL_DEFINE_DTI(cEmWorkT06_2, cEmWork)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kSortRect[4] = {0, 0, 22, 22};
constexpr float kSortKey = 1.0f;
constexpr uint32_t kBoxAttr = 0x08900000u;

}  // namespace

cEmWorkT06_2::cEmWorkT06_2(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // The second creation value is in degrees, the field in radians: 90 becomes pi/2. No velocity
  // exists yet; coMain derives it from this field.
  mFlightAngle = static_cast<float>(b) * kPi / 180.0f;
  cResourceDesc desc;
  desc.mOsbName = "Emh06_01.osb";
  desc.mMainTrack = hashName("Sub");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh06_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 22;
  desc.mBox[3] = 22;
  desc.mBoxFlags = kBoxAttr;
  desc.mBoxFromBottom = 0;
  desc.useContactBody();
  desc.mHitParamLabel = "EMH06_02";
  setupResource(desc);
  setTerrainMode(QelAdjustControl::kFly);
  addBodyYSort(kSortRect, kSortKey);
}

cEmWorkT06_2::~cEmWorkT06_2() = default;

QelWorkBase* cEmWorkT06_2::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                         int32_t c, uint32_t setName) {
  // Values move up one place: param becomes the first creation value, a the start direction and b
  // the kind of the carried item.
  cEmWorkT06_2* work = new cEmWorkT06_2(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

cEmWorkT06_2* cEmWorkT06_2::create(const QelVec3& pos, float angle) {
  // Checked before the ball is allocated, so a refused call leaves no object behind.
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  cEmWorkT06_2* ball = new cEmWorkT06_2(2, 0, 0, 0, 0);
  ball->setPosition(pos.x, pos.y, pos.z);
  // Replaces the angle the constructor took from the creation values. It has to be set before
  // coMain starts, as that is where it becomes a velocity.
  ball->mFlightAngle = angle;
  ball->attachToLayer(kTaskGroup, nullptr);
  return ball;
}

void cEmWorkT06_2::setFlightAngle(float angle) {
  mFlightAngle = angle;
  mVelocity = angleToVector(angle * 180.0f / kPi) * kSpeed;
}

void cEmWorkT06_2::setBounceAngle(float component, float base, float offset) {
  // The component's sign keeps the ball travelling the same way along the wall. On a floor (base
  // 0, offset 35), moving right gives 35 degrees and moving left -35; zero counts as negative. A
  // contact that lasts several frames gives the same angle again, so the ball does not flip back
  // and forth.
  const float deg = component > 0.0f ? base + offset : base - offset;
  mFlightAngle = deg * kPi / 180.0f;
  mVelocity = angleToVector(deg) * kSpeed;
}

float cEmWorkT06_2::batDirection(int32_t forwardKey) {
  return kBatDirections[forwardKey >= 0 && forwardKey < 8 ? forwardKey : 0];
}

bool cEmWorkT06_2::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData&) {
  const uint32_t type = getContactRectAttr(contact);
  if (type == 30 || type == 22 || type == 23) {
    cGameManager* game = getGameManager();
    cPlWork* player = cPlWork::dtiCast(game != nullptr ? game->getPlayer() : nullptr);
    // The player's key gives the base direction and the ball's old sideways motion picks the side:
    // with key 4 (90 degrees), a ball moving right leaves at 125 and one moving left at 55.
    // Without a player, key 0 is used.
    setBounceAngle(mVelocity.x, batDirection(player != nullptr ? player->getForwardKey() : 0), kBounce);
    mCounterTime = kBatCounterWindow;
  }
  return false;
}

// ---- behaviour ----

bool cEmWorkT06_2::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setFlightAngle(mFlightAngle);
  startCoroutine(&cEmWorkT06_2::coReflect, nullptr, kActionPriority);
  while (!isHpEmpty()) {
    {
      const cHitControlChara* c = charaHitControl();
      // A stunned or frozen ball stays in place but keeps its velocity, so it flies on in the same
      // direction afterwards.
      if (c == nullptr || (c->mStun.mTime <= 0.0f && c->mFreeze.mTime <= 0.0f)) {
        const float step = getDeltaTime();
        mObjController.mPosition.x += step * mVelocity.x;
        mObjController.mPosition.y += step * mVelocity.y;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT06_2::coReflect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isHpEmpty()) {
    {
      const uint32_t contact = mAdjustControl->mResult.flags;
      // One side is handled per frame, in this order, so in a corner the floor wins over a wall.
      // The offset is negative for left and above because the angles run clockwise: at a left wall
      // a rising ball leaves at 90 - 35 = 55 degrees, up and to the right.
      if ((contact & kContactBelow) != 0) setBounceAngle(mVelocity.x, 0.0f, kBounce);
      else if ((contact & kContactLeft) != 0) setBounceAngle(mVelocity.y, 90.0f, -kBounce);
      else if ((contact & kContactAbove) != 0) setBounceAngle(mVelocity.x, 180.0f, -kBounce);
      else if ((contact & kContactRight) != 0) setBounceAngle(mVelocity.y, 270.0f, kBounce);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT06_2::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kBattleEffectDeath, 0.0f);
    cItmWork00* carried = nullptr;
    if (mCreateArgs[0] == 1) {
      // The kind goes to the item side as the set data gave it; a kind the
      // item table refuses makes no item and the ordinary drop follows.
      ItemDropRequest request;
      request.mPosition = mObjController.mPosition;
      request.mType = kCarriedItemType;
      request.mKind = mCreateArgs[2];
      request.mLife = 1200.0f;
      carried = cItmWork00::spawn(request);
    }
    // kStatusNoDrop holds back only the ordinary drop; a carried item has already been spawned
    // above regardless of it.
    if (carried == nullptr && !(mStatusFlags & kStatusNoDrop)) spawnDropItem(getRandom(), this);
  }
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
