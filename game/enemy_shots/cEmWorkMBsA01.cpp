/*
 * Runs a mine built from two sequences, the sensor in mSeq and the body in mBodySeq, that arms
 * itself, waits for a trigger and blows up. create places it; coMain starts coActionWait, which
 * starts the arming and the off-screen watch and polls mTriggered before handing over to
 * coActionEnd. One kind can then lay two rings of flames, with a coFire coroutine for each cell.
 * mSensorOff decides whether a touch merely senses and mAttacking whether the hit records strike,
 * so the order in which the coroutines write them matters.
 */
#include "game/enemy_shots/cEmWorkMBsA01.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"

QEL_DEFINE_DTI(cEmWorkMBsA01, cEmWork)

namespace {

constexpr const char* kPackage = "Mbsa01_01.osb";
constexpr int32_t kSceneLayer = 6;
constexpr uint32_t kAttackType29 = 29;

// The touch trigger is the second record; the others are the explosion's.
const HitAttackData kAttacks[4] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0},
                                   {HitAttackData::kTrigger, 0, 1.0f, 1, 0, 0},
                                   {HitAttackData::kAttack, 0, 1.0f, 1, 0, 0},
                                   {HitAttackData::kAttack, 0, 1.0f, 1, 0, 0}};
const uint32_t kDefence[1] = {0};

struct KindTracks {
  const char* sensor;
  const char* body;
  const char* sensorBlast;
  const char* bodyBlast;
  const char* palettes[3];
};
// kind() picks the row without a range check, so it has to be 0 or 1.
constexpr KindTracks kKindTracks[2] = {
    {"SearchBomb_Sensor", "SearchBomb", "SearchBomb_Sensor_Detonation", "SearchBomb_Detonation",
     {"Wait", "Damage", "Critical"}},
    {"TorchBomb_Sensor", "TorchBomb", "TorchBomb_Sensor_Detonation", "TorchBomb_Detonation",
     {"Wait_M", "Damage_M", "Critical_M"}},
};

// The flame rings: the eight cells around the mine, then the 5 x 5 ring of
// 16-pixel cells without its corners.
constexpr float kInnerRing[8][2] = {{0, 16}, {16, 16}, {-16, 16}, {16, 0}, {-16, 0}, {0, -16}, {16, -16}, {-16, -16}};
// A 5 x 5 square has 16 border cells, 12 without the corners. coActionEnd repeats the sizes 8 and
// 12 as its loop limits, so a change to either table has to be made there too.
constexpr float kOuterRing[12][2] = {{0, 32},  {16, 32},  {-16, 32},  {32, 16},  {-32, 16},  {32, 0},
                                     {-32, 0}, {32, -16}, {-32, -16}, {0, -32}, {16, -32}, {-16, -32}};

bool trackDone(const cObjSeq& seq) { return seq.hasPlayedOut(); }

}  // namespace

cEmWorkMBsA01::cEmWorkMBsA01(int32_t a, int32_t b, int32_t c, int32_t d) : cEmWork(a, b, c, d) {
  const KindTracks& t = kKindTracks[kind()];
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName(t.sensor);
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsa01_01.osp"));
  for (int i = 0; i < 3; ++i) desc.mPaletteLabels[i] = hashName(t.palettes[i]);
  desc.mBox[0] = 0;
  desc.mBox[1] = 8;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0x08900000u;
  desc.mRectAttrs = kAttacks;
  desc.mRectAttrCount = 4;
  desc.mRectKinds = kDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "MBS_A01_03";
  desc.mDrawLayer = kLayer;
  setupResource(desc);
  // setupResource already drives the sensor; the body has a sequence of its own so that both can
  // show at once and be hidden separately.
  mBodySeq.loadWithHitParams(kPackage, this, kLayer, true);
  mBodySeq.play(hashName(t.body));
  setWorkDef(0);
  setTerrainMode(QelAdjustControl::kFly);
  startBossDeadRemove();
}

cEmWorkMBsA01::~cEmWorkMBsA01() {
  mBodySeq.end();
  mMasterLink.linkToMaster(nullptr);
}

cEmWorkMBsA01* cEmWorkMBsA01::create(cWork* master, int32_t kind, const QelVec3& position) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes != nullptr ? scenes->current() : nullptr;
  // Checked before the allocation, so a null return leaves no mine behind.
  if (current == nullptr || current->layerTask(kSceneLayer) == nullptr) return nullptr;
  cEmWorkMBsA01* mine = new cEmWorkMBsA01(kind, 0, 0, 0);
  mine->mMasterLink.linkToMaster(master);
  mine->setPosition(position.x, position.y, position.z);
  mine->attachToLayer(kSceneLayer, nullptr);
  return mine;
}

void cEmWorkMBsA01::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

void cEmWorkMBsA01::setBodyVisible(bool visible) {
  if (QelObjSeq* body = mBodySeq.get()) body->mParams.mVisible = visible ? 1 : 0;
}

bool cEmWorkMBsA01::isSensorContact(const QelHitContact& contact) {
  // coAsyncBaseMine clears this once the arming is over and coActionEnd sets it again; while it is
  // set, no contact is treated as a mere touch.
  if (mSensorOff != 0) return false;
  // Armed: a touch only senses, except the attacks that can break a mine.
  const uint32_t type = getContactRectAttr(contact);
  return !(isAttackGroupB(type) || type == kAttackType29 || isAttackGroupF(type));
}

bool cEmWorkMBsA01::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startBattleTasks();
  QEL_CO_END();
}

bool cEmWorkMBsA01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkMBsA01::coActionWait, nullptr, kActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkMBsA01::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkMBsA01::coSubOutScreenEnd, nullptr, kActionPriority);
  startCoroutine(&cEmWorkMBsA01::coAsyncBaseMine, nullptr, kActionPriority);
  while (mTriggered == 0) QEL_CO_YIELD();
  // Strikes stay off through the detonation lead-in until coActionEnd turns them on with the bomb
  // track.
  mHitParams->mAttacking = 0;
  startCoroutine(&cEmWorkMBsA01::coActionEnd, nullptr, kActionPriority);
  QEL_CO_END();
}

bool cEmWorkMBsA01::coAsyncBaseMine(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kArmDelay));
  for (;;) {
    L.elapsed += getDeltaTime();
    // floor makes whole frames of fractional time, and the body flips when that count is a
    // multiple of kBlinkPeriod.
    if (std::fmod(std::floor(L.elapsed), kBlinkPeriod) == 0.0f)
      if (QelObjSeq* body = mBodySeq.get()) body->mParams.mVisible = body->mParams.mVisible ? 0 : 1;
    if (L.elapsed >= kArmTime) break;
    QEL_CO_YIELD();
  }
  // The blinking may stop in either state, so the body is hidden explicitly before the sensor goes
  // live.
  setBodyVisible(false);
  mSensorOff = 0;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkMBsA01::coSubOutScreenEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (isNearScreen()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEmWorkMBsA01::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t i = 0;);
  QEL_CO_BEGIN();
  if (mOwnSound != 0) playOneShot(kTriggerSound);
  mSensorOff = 1;
  setBodyVisible(true);
  if (QelObjSeq* body = mBodySeq.get()) body->mParams.mLocalColor[3] = 1.0f;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kTriggerDelay));
  // Both tracks start together, but the sensor's length alone decides when the bomb follows.
  mSeq.play(hashName(kKindTracks[kind()].sensorBlast));
  mBodySeq.play(hashName(kKindTracks[kind()].bodyBlast));
  while (!trackDone(mSeq)) QEL_CO_YIELD();
  // The invincibility bit would set the defence side again every frame.
  mHitFlags &= ~kInvincibleDefendable;
  mHitParams->mDefendable = 0;
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kBombLayer);
  mSeq.play(hashName("Bomb"));
  mHitParams->mAttacking = 1;
  playOneShot(kExplodeSound);
  setBodyVisible(false);
  while (!trackDone(mSeq)) QEL_CO_YIELD();
  // Hidden and not yet killed, because the flames are loaded with this mine as owner and placed
  // relative to it.
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  if (kind() == kSearchBomb || mFire == 0) {
    setKill(true);
    QEL_CO_RETURN();
  }
  for (L.i = 0; L.i < 8; ++L.i)
    startCoroutine(&cEmWorkMBsA01::coFire, new QelCoArgscoFire(QelVec3(kInnerRing[L.i][0], kInnerRing[L.i][1], 0)), 0);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRingDelay));
  for (L.i = 0; L.i < 12; ++L.i)
    startCoroutine(&cEmWorkMBsA01::coFire, new QelCoArgscoFire(QelVec3(kOuterRing[L.i][0], kOuterRing[L.i][1], 0)), 0);
  // The outer flames burn kFlameLife from their start, so this extra kRingDelay lets them end by
  // themselves before the mine is killed.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRingDelay));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kFlameLife));
  setKill(true);
  QEL_CO_END();
}

bool cEmWorkMBsA01::coFire(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq flame; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoFire);
  {
    // The terrain is tested at the world point, while setPos gets the bare offset: a mine at (100,
    // 50) with offset (16, -16) tests (116, 34). A blocked cell ends before its flame is loaded.
    // Just its own cell is looked at, so a wall in the inner ring does not shield the outer one.
    const QelVec3 point = mObjController.mPosition + A.offset;
    if (isSolidAt(point) || isMapAttr10At(point)) QEL_CO_RETURN();
  }
  L.flame.loadWithHitParams(kPackage, this, kFlameLayer, true);
  L.flame.play(hashName("Flame"));
  L.flame.setPos(A.offset);
  for (;;) {
    L.elapsed += getDeltaTime();
    if (L.elapsed >= kFlameLife) break;
    QEL_CO_YIELD();
  }
  L.flame.end();
  QEL_CO_END();
}
