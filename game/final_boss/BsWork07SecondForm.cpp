/*
 * Shared groundwork for the second form's shells: track lookup by index, straight flight, and the
 * two base classes that concrete shells extend. Both bases run coMain, which hands over to the
 * virtual coMainChild, so a shell puts its behaviour there and leaves coMain alone. The shot base
 * loads its sequence in its constructor, while the enemy base leaves that to the derived class,
 * which fills a resource description first. When the boss falls, signalBossDefeated finds the
 * matching base and calls its virtual onBossDefeated.
 */
#include "game/final_boss/BsWork07SecondForm.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitParams.h"

QEL_DEFINE_DTI_ABSTRACT(BsWork07::SecondForm::cEshWork, ::cEshWork)
QEL_DEFINE_DTI_ABSTRACT(BsWork07::SecondForm::cEmWork, ::cEmWork)

namespace BsWork07::SecondForm {
namespace {

// The two tables after the attack records: one zeroed entry each.
const uint32_t kShellBaseNoDefence[1] = {0};

}  // namespace

uint32_t getShellTrackHash(uint32_t index) {
  // Hashed once, on the first call. The names must stay in the order of the ShellTrack enum, since
  // the enum value is the index: kMelon is 9 and names[9] is "melon".
  static const std::array<uint32_t, kShellTrackCount> kTable = [] {
    const std::array<const char*, kShellTrackCount> names = {
        "shot_normal",      "shot_normal_end",   "shot_charge",     "shot_charge_end",  "shot_drill1",
        "shot_drill2",      "charge_drill_appear", "charge_drill",  "charge_drill_end", "melon",
        "melon_end",        "shot_aqua",         "shot_aqua_ground", "aqua_ground_flash", "aqua_ground_end",
        "shot_aqua_wall",   "aqua_wall_flash",   "aqua_wall_end",   "aqua_spread",      "aqua_end",
        "shock1",           "shock2",            "shock_round"};
    std::array<uint32_t, kShellTrackCount> out{};
    for (uint32_t i = 0; i < kShellTrackCount; ++i) out[i] = hashName(names[i]);
    return out;
  }();
  return tableAt(kTable, index);
}

// 0 degrees points to +x and 90 to +y, which is up. A zero length yields a default vector rather
// than a division by zero.
QelVec3 angleDirection(float degrees) {
  const float a = degrees * kPi / 180.0f;
  QelVec3 d(std::cos(a), std::sin(a), 0.0f);
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  return length > 0.0f ? QelVec3(d.x / length, d.y / length, 0.0f) : QelVec3();
}

// Neither component of a unit direction exceeds 1, so one limit suits both axes at any angle. The
// tweens have no end of their own; the caller's action holds a MotionStop to halt them.
void flyAlong(cHitWork& work, const QelVec3& direction, float speed) {
  work.setMoveLimitX(speed);
  work.setMoveLimitY(speed);
  work.setTweenVelocity(QelObjController::kPosX, direction.x * speed, QelObjController::kForever);
  work.setTweenVelocity(QelObjController::kPosY, direction.y * speed, QelObjController::kForever);
}

MotionStop::~MotionStop() {
  // The pointer is weak because the coroutine's locals may be destroyed after the work itself has
  // gone.
  if (!work) return;
  work->mObjController.stopTween(QelObjController::kPosX);
  work->mObjController.stopTween(QelObjController::kPosY);
}

QelObjSeq::QelPlayer* cShellSeq::play(cObjSeq& seq, uint32_t trackHash) {
  QelObjSeq::QelPlayer* player = seq.play(trackHash);
  // Set afresh on each play, so a track that is found clears the mark left by a missing one.
  mMissing = player == nullptr;
  return player;
}

// A work of neither base, or null, fails both casts and is ignored. Works already marked for
// killing are skipped.
void signalBossDefeated(QelWorkBase* work) {
  if (cEshWork* shot = cEshWork::dtiCast(work)) {
    if (!shot->isKill()) shot->onBossDefeated();
  } else if (cEmWork* enemy = cEmWork::dtiCast(work)) {
    if (!enemy->isKill()) enemy->onBossDefeated();
  }
}

// ---- shot base ----

cEshWork::cEshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag) : ::cEshWork(a, b, c, d, setTag) {
  setWorkDef(kShotWorkDef);
  setLinkFlipScale(true);
  // Taking the absolute value first makes the sign depend on mDirection alone: a scale of 2 or -2
  // becomes -2 for direction 1 and 2 otherwise.
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (mDirection == 1 ? -1.0f : 1.0f);
  mHitFlags &= ~kAutoHp;
  setTerrainMode(0);
  mHitParams->mDefenceKinds = kShellBaseNoDefence;
  mHitParams->mDefenceKindCount = 1;
  mObjSeq.loadWithHitParams(kShellPackage, this, kShellLayer, true);
}

cEshWork::~cEshWork() { mObjSeq.end(); }

bool cEshWork::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coMainChild, new QelCoArgscoMainChild);
  QEL_CO_END();
}

bool cEshWork::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Idles for good unless a derived class overrides this.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Only the hit bit is cleared; the shot goes on moving and animating unless an override also ends
// it.
void cEshWork::onBossDefeated() { mHitFlags &= ~kHitEnable; }

// The pointer is stored and the count is fixed at one, so the record must outlive the shot.
void cEshWork::useAttackDamage(const HitAttackData* record) {
  mHitParams->mAttackData = record;
  mHitParams->mAttackDataCount = 1;
}

// ---- enemy base ----

cEmWork::cEmWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag) : ::cEmWork(a, b, c, d, setTag) {
  setWorkDef(kEnemyWorkDef);
  setLinkFlipScale(true);
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (mDirection == 1 ? -1.0f : 1.0f);
  setTerrainMode(0);
}

cEmWork::~cEmWork() = default;

void cEmWork::initResourceDesc(cResourceDesc& desc) {
  // Resets the whole description, so the caller has to add its own tracks, box and attack record
  // after this call, not before.
  desc = cResourceDesc();
  desc.mOsbName = kShellPackage;
  desc.mPaletteGroup = static_cast<int32_t>(hashName(kShellPaletteGroup));
  desc.mPaletteLabels[0] = hashName("wait");
  desc.mPaletteLabels[1] = hashName("damage");
  desc.mPaletteLabels[2] = 0;
  desc.mRectKinds = kShellBaseNoDefence;
  desc.mRectKindCount = 1;
  desc.mDrawLayer = kShellLayer;
  desc.mHitRectFromAnim = 1;
  desc.mBoxFromBottom = 0;
  desc.mFacePlayer = 0;
  desc.mBoxFlags = 0x80010000u;
}

bool cEmWork::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coMainChild, new QelCoArgscoMainChild);
  QEL_CO_END();
}

bool cEmWork::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEmWork::onBossDefeated() { mHitFlags &= ~kHitEnable; }

void cEmWork::killingHit(uint32_t attackType, cHitResultData& result) {
  if (result.mAttack.mAttackType != attackType) return;
  if (cHitControlChara* chara = charaHitControl()) {
    // Capped at 32767 so that the narrowing to int16_t cannot wrap. With 40 hit points a damage of
    // 3 becomes 40, while a damage of 50 stays 50.
    const int32_t hp = std::min<int32_t>(chara->mHp, 32767);
    result.mDamage = static_cast<int16_t>(std::max<int32_t>(result.mDamage, hp));
  } else if (result.mDamage < 0) {
    // Without hit points to compare against, the damage is only kept from being negative.
    result.mDamage = 0;
  }
}

}  // namespace BsWork07::SecondForm
