/*
 * Gives the first form's sub-actors their common setup and a few helpers. The shot base loads the
 * package's sequence itself, hidden and out of the hit engine, while the enemy base leaves loading
 * to the derived class, which starts its descriptor with initResourceDesc. Both run coMain into
 * the virtual coMainChild, where a derived class starts its first action and then loops.
 */
#include "game/final_boss/BsWork07FirstForm.h"

#include <algorithm>
#include <array>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/final_boss/cFirstForm.h"

QEL_DEFINE_DTI_ABSTRACT(BsWork07::FirstForm::cEshWork, cActWork)
QEL_DEFINE_DTI_ABSTRACT(BsWork07::FirstForm::cEmWork, ::cEmWork)

namespace BsWork07::FirstForm {
namespace {

constexpr int32_t kShotLayer = 21;
// The two tables after the attack records: one zeroed entry each.
const uint32_t kNoDefence[1] = {0};

}  // namespace

uint32_t getSubActorTrackHash(uint32_t index) {
  // Hashed once, on the first call. The names must keep the order of SubActorTrack: kGaleShellMini
  // is 14 and finds "gale_shell_mini".
  static const std::array<uint32_t, kSubActorTrackCount> kTable = [] {
    const std::array<const char*, kSubActorTrackCount> names = {
        "rain_appear", "rain_stay",   "rain_standby",     "rain_shoot",       "rain_shootend",
        "rain_end",    "rain_beam",   "rain_beamend",     "gale_appear",      "gale_fly",
        "gale_shell_start", "gale_shell", "gale_shell_standby", "gale_shell_end", "gale_shell_mini",
        "hidden_attack"};
    std::array<uint32_t, kSubActorTrackCount> out{};
    for (uint32_t i = 0; i < kSubActorTrackCount; ++i) out[i] = hashName(names[i]);
    return out;
  }();
  return tableAt(kTable, index);
}

// Both writes matter: gales measure their flight from mPlacedPos, and setControllerPosition moves
// them away from it later.
void placeSubActor(cActWork& work, const QelVec3& point) {
  work.setControllerPosition(point);
  work.mPlacedPos = point;
}

// The cap makes the result fit a table of three stages: a count of 5 gives 2.
uint32_t damageStage(cFirstForm* form) { return form != nullptr ? std::min<uint32_t>(form->mDamageCount, 2) : 0u; }

// The sound handle dies with this call, so a sound that must be stopped later needs a
// cWorkSoundControl instead.
void playOneShot(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// ---- shot base ----

cEshWork::cEshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag) : ::cEshWork(a, b, c, d, setTag) {
  setWorkDef(kShotWorkDef);
  setLinkFlipScale(true);
  mVisible = 0;
  mHitFlags &= ~(kHitEnable | kAutoHp);
  setTerrainMode(0);
  mHitParams->mDefenceKinds = kNoDefence;
  mHitParams->mDefenceKindCount = 1;
  mObjSeq.loadWithHitParams(kPackage, this, kShotLayer, true);
}

cEshWork::~cEshWork() { mObjSeq.end(); }

bool cEshWork::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coMainChild, new QelCoArgscoMainChild);
  QEL_CO_END();
}

bool cEshWork::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

QelObjSeq::QelPlayer* cEshWork::playTrackByIndex(uint32_t index) { return mObjSeq.play(getSubActorTrackHash(index)); }

void cEshWork::setSeqLayer(int32_t layer) {
  if (QelObjSeq* seq = mObjSeq.get()) seq->setLayer(layer);
}

// Keeps the pointer, not a copy, so the record must outlive the shot; the gale classes pass
// constants of static storage.
void cEshWork::useAttackDamage(const HitAttackData* record) {
  mHitParams->mAttackData = record;
  mHitParams->mAttackDataCount = 1;
}

void cEshWork::setCollisions(bool on) {
  mVisible = on ? 1 : 0;
  setHitEnable(on);
}

// The zero hash is what cGaleManager looks for when it waits for its gales or picks one to reuse.
void cEshWork::becomeIdle() {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = 0;
}

// ---- enemy base ----

cEmWork::cEmWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag) : ::cEmWork(a, b, c, d, setTag) {
  setWorkDef(kEnemyWorkDef);
  setLinkFlipScale(true);
  setTerrainMode(0);
}

cEmWork::~cEmWork() = default;

void cEmWork::initResourceDesc(cResourceDesc& desc) {
  // Resets the whole descriptor, so a caller sets its own fields after this call or loses them.
  desc = cResourceDesc();
  desc.mOsbName = kPackage;
  desc.mPaletteGroup = static_cast<int32_t>(hashName(kPaletteGroup));
  desc.mPaletteLabels[2] = 0;
  desc.mRectKinds = kNoDefence;
  desc.mRectKindCount = 1;
  desc.mDrawLayer = kShotLayer;
  desc.mHitRectFromAnim = 1;
  desc.mBoxFromBottom = 0;
  desc.mFacePlayer = 0;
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

QelObjSeq::QelPlayer* cEmWork::playTrackByIndex(uint32_t index) { return mSeq.play(getSubActorTrackHash(index)); }

}  // namespace BsWork07::FirstForm
