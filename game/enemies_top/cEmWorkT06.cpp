/*
 * Fills in the shared eater with T06's tracks, sounds and bits, and adds its shells and its end.
 * The inherited coMain calls releaseShots for a volley, and the inherited predation calls
 * onPreyEaten after a meal. From there control runs one way: coActionShotSpiner swells, spits a
 * cEmWorkT06_2 ball and passes to coActionDieCommon.
 */
#include "game/enemies_top/cEmWorkT06.h"

#include <cmath>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cDropItem.h"
#include "engine/core/math/QelMatrix.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_top/cEmWorkT06_2.h"
#include "game/enemy_shots/cEshWorkT06.h"

QEL_DEFINE_DTI(cEmWorkT06, cEmWork)

namespace {

const char* const kTracks[EmWorkT05::cEater::kTrackCount] = {
    "Wait", "Blink_Open", "Blink_Close", "Attack_Open", "Attack_Close", "Eye", "Blink_Attak_Open",
    "Blink_Attak_Close", "Hard", "Hard_Wait", "Hard_Open", "Sub", "Tentacle_Straight"};

const EmWorkT05::cEaterParams kParams{"Emh06_01.osb",
                                      "Emh06_01.osp",
                                      "EMH06_01",
                                      kTracks,
                                      cEmWorkT06::kAimY,
                                      cEmWorkT06::kSpinnerY,
                                      -12.0f,
                                      QelVec3(),
                                      cEmWorkT06::kMouthOpen,
                                      cEmWorkT06::kAttackReady,
                                      cEmWorkT06::kShootSound,
                                      cEmWorkT06::kCatchSound,
                                      cEmWorkT06::kSwellSound,
                                      cEmWorkT06::kOpenSound,
                                      cEmWorkT06::kPullFactor,
                                      true};

using EmWorkT05::isLive;

}  // namespace

cEmWorkT06::cEmWorkT06(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEater(kParams, a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

cEmWorkT06::~cEmWorkT06() = default;

QelWorkBase* cEmWorkT06::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  // The set data's param becomes the first creation value, so a param of 1 makes a passive T06.
  cEmWorkT06* work = new cEmWorkT06(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

void cEmWorkT06::onPreyEaten() { changeAction(&cEmWorkT06::coActionShotSpiner, "coActionShotSpiner"); }

// ---- behaviour ----

void cEmWorkT06::releaseShots(float) {
  mCounterTime = kCounterWindow;
  const QelVec3& p = mObjController.mPosition;
  // Slot i keeps its own phase: 0, 120 and 240 degrees. A slot whose shell still lives is left
  // alone, though coMain sets the ready bit only when all of them are empty. The aim argument
  // plays no part.
  for (int32_t i = 0; i < kShotCount; ++i)
    if (!isLive(mShots[i]))
      mShots[i] = cEshWorkT06::create(QelVec3(p.x, p.y + kSpinnerY, p.z), static_cast<float>(i) * kPhaseSpacing);
}

bool cEmWorkT06::coActionShotSpiner(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coSwell);
  {
    QelVec3 centre, target;
    getCenterPos(centre);
    getTargetPlayerPos(target, true);
    // vectorToAngle gives degrees while create() takes radians, so 90 degrees goes in as pi/2. The
    // result is not kept: T06 dies after the wait whether or not a ball was made.
    cEmWorkT06_2::create(centre, vectorToAngle(target - centre) * kQelPi / 180.0f);
  }
  QEL_CO_WAIT(kAfterBallWait);
  changeAction(&cEmWorkT06::coActionDieCommon, "coActionDieCommon");
  QEL_CO_END();
}

bool cEmWorkT06::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kBattleEffectDeath, 0.0f);
  }
  // kPredation is still set after a meal, so a T06 that has spat its ball leaves no item, nor does
  // one killed while its tentacle is out.
  if ((mStateFlags & kPredation) == 0 && !(mStatusFlags & kStatusNoDrop)) spawnDropItem(getRandom(), this);
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
