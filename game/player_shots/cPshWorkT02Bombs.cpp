/*
 * Sets up and runs the thrown, laid and sliding sub-weapon shots. Constructors pick the start
 * track, hit table and sort key; the main actions then fly the grenade or run the shared flash
 * field, and the end actions play the closing effects. For grenade, search and torch bombs a touch
 * also ends the shot, through isEnd. The torch goes on longest: its end action spawns a separate
 * blast work, then keeps the hidden torch alive as owner of the flame coroutines, which report
 * back through mFires.
 */
#include "game/player_shots/cPshWorkT02Bombs.h"

#include <cmath>
#include <limits>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork02.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02Grenade, cPshWorkT02Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02Search, cPshWorkT02Base)
QEL_DEFINE_DTI(cPshWorkT02Torch_FireData, QelObject)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02Torch, cPshWorkT02Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02Torch_Explosion, cPshWorkT02Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02F_Sphere, cPshWorkT02Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02F_Striker, cPshWorkT02Base)

namespace {

constexpr HitAttackData rec(uint32_t element, float damage, uint32_t type, uint32_t flags) {
  return {HitAttackData::kAttack, element, damage, 0, type, flags};
}
// Carries no damage or element. It has to stay second in every table below, where setupSubWeapon
// expects the touch trigger.
constexpr HitAttackData kTouch = {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0};
const HitAttackData kGrenadeRecords[2] = {rec(0, 80.0f, 17, 50), kTouch};
const HitAttackData kSearchRecords[2] = {rec(0, 80.0f, 18, 50), kTouch};
// Used by the torch and by its explosion. The torch zeroes its dealt damage in modifyDealtDamage;
// the explosion has no such override.
const HitAttackData kTorchRecords[3] = {rec(1, 80.0f, 19, 50), kTouch, rec(1, 0.0f, 18, 2)};
const HitAttackData kSphereRecords[2] = {rec(0, 15.0f, 20, 2), kTouch};
const HitAttackData kStrikerRecords[2] = {rec(2, 15.0f, 21, 2), kTouch};
// NaN is unequal even to itself, so it can't be found with ==; a test needs isnan or x != x.
constexpr float kNoSort = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.1415927f;

// The torch's three rings: the first flame at once, then 8 and 12 more,
// 4 frames apart.
const float kRing1[8][2] = {{0, 16}, {16, 16}, {-16, 16}, {16, 0}, {-16, 0}, {0, -16}, {16, -16}, {-16, -16}};
// With the centre and kRing1 this fills a 5 by 5 grid of 16-pixel cells except its four corners: 1
// + 8 + 12 = 21.
const float kRing2[12][2] = {{0, 32},  {16, 32},  {-16, 32}, {32, 16}, {-32, 16}, {32, 0},
                             {-32, 0}, {32, -16}, {-32, -16}, {0, -32}, {16, -32}, {-16, -32}};

float length(const QelVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

// ---- Grenade ----

cPshWorkT02Grenade::cPshWorkT02Grenade(const cBootParam& block) : cPshWorkT02Base(block) {
  if (isOrphan()) return;
  setupSubWeapon(hashName("GrenadeBomb"), kGrenadeRecords, 2, -12.0f);
}

// Starts at 0, peaks near 1.3 at about frame 9, is back at 0 at d = 2/3 (frame 13.3) and ends at
// -10. The clamp holds -10 for any later t.
float cPshWorkT02Grenade::arcOffset(float t) {
  const float d = std::fmin(1.0f, t / kFlight);
  return 20.0f * d * d - 30.0f * d * d * d;
}

bool cPshWorkT02Grenade::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN();
  {
    const float a = mAngle * kPi / 180.0f;
    QelVec3 v(std::cos(a) * kSpeed, std::sin(a) * kSpeed, 0.0f);
    const QelVec3 m = mShooterVelocity;
    const float lv = length(v), lm = length(m);
    // The pilot's own motion carries the grenade when he walks within 50
    // degrees of the throw; standing still adds nothing.
    if (lm > 0.0f && lv > 0.0f) {
      // Both vectors are normalised, which is why zero lengths are excluded above. atan2 of cross
      // and dot gives a signed angle within 180 degrees, so fabs treats left and right alike. With
      // a throw of (2.6, 0), a pilot moving at (1, 0) gives 3.6, while one moving at (0, 1) is 90
      // degrees off and adds nothing.
      const float ax = v.x / lv, ay = v.y / lv, bx = m.x / lm, by = m.y / lm;
      const float turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by) * 180.0f / kPi;
      if (std::fabs(turn) <= kCarryAngle) v = v + m;
    }
    setMoveValue(v.x, v.y);
    mShadow = cEffWork02::attachToWork(this, 1, nullptr, false);
  }
  for (;;) {
    L.t += getDeltaTime();
    // Only the sprite is lifted; the work's own position keeps to the straight path set by
    // setMoveValue.
    mSeqBaseOffset.y = arcOffset(L.t);
    updateSeqTransform();
    if (cEffWork02* shadow = mShadow.get())
      shadow->setControllerPosition(QelVec3(mSeqOffset.x, mSeqOffset.y - 12.0f, 0.0f));
    // Tested after the offset is applied, so the final height of -10 is set before the loop ends.
    if (L.t >= kFlight) break;
    QEL_CO_YIELD();
  }
  mTimedOut = 1;
  QEL_CO_END();
}

bool cPshWorkT02Grenade::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Stops the flight first, so the blast stays where the grenade ended.
  mObjController.stopMoveTweens();
  if (cEffWork02* shadow = mShadow.get()) shadow->mRemoveRequest = true;
  mShadow.reset();
  QEL_CO_CALL(coBombEnd);
  QEL_CO_END();
}

// ---- Search bomb ----

cPshWorkT02Search::cPshWorkT02Search(const cBootParam& block) : cPshWorkT02Base(block) {
  if (isOrphan()) return;
  setupSubWeapon(hashName("SearchBomb"), kSearchRecords, 2, 8.0f);
}

bool cPshWorkT02Search::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // coBombEnd sets the kill flag, so the detonation track must have finished before it is called.
  QEL_CO_CALL_ARGS(coPlayToEnd, new QelCoArgscoSeqOneShot(hashName("SearchBomb_Detonation")));
  QEL_CO_CALL(coBombEnd);
  QEL_CO_END();
}

// ---- Torch bomb ----

cPshWorkT02Torch::cPshWorkT02Torch(const cBootParam& block) : cPshWorkT02Base(block) {
  if (isOrphan()) return;
  // Same number as the element in kTorchRecords; the two flash shots pair theirs likewise, 0 and
  // 2.
  mSeqIndex = 1;
  setupSubWeapon(hashName("TorchBomb"), kTorchRecords, 3, 8.0f);
  mStatusFlags |= kTorchStatus;
  // Comes after the orphan test, so an orphan never joins the group. The group itself may be null.
  if (cWorkGroup* torches = getWorkGroup(cWorkGroup::kTorches)) torches->add(this);
}

cPshWorkT02Torch::~cPshWorkT02Torch() = default;

void cPshWorkT02Torch::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  // The base goes first because it may write the result; zeroing before it could be undone.
  cPshWorkT02Base::modifyDealtDamage(contact, result);
  result.mDamage = 0;
}

bool cPshWorkT02Torch::isFireNear(const QelVec3& point) {
  // Flames are checked once the torch has ended, and the torch's own centre counts in either
  // state. Flames stand 16 apart, so a point midway between four of them is about 11.3 from each,
  // still under 12. The distance includes z.
  if (isEnd())
    for (const cPshWorkT02Torch_FireData::SPtr& fire : mFires)
      if (length(fire->mPos - point) < kNearDistance) return true;
  QelVec3 c;
  getCenterPos(c);
  return length(c - point) < kNearDistance;
}

bool cPshWorkT02Torch::givesSeqIndex(const QelHitContact& contact) {
  // After the end any contact counts, without a distance test. Before it, isFireNear comes down to
  // the torch's own centre.
  if (isEnd()) return true;
  QelVec3 at;
  getContactCenter(contact, at);
  return isFireNear(at);
}

bool cPshWorkT02Torch::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr explosion;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coPlayToEnd, new QelCoArgscoSeqOneShot(hashName("TorchBomb_Detonation")));
  // Hidden rather than killed: the flames are coroutines of this work and load their hit
  // parameters from it, so it must outlast them.
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  if (QelSSceneContext::getInstance() != nullptr) {
    cBootParam block;
    initBootParam(block);
    block.mControl = mControl.get();
    block.mShooter = mShooter.get();
    block.mPos = mObjController.mPosition;
    block.mIdText = getContextWord();
    block.mCreateParam[0] = cPshWorkT02Control::kTorch;
    block.mEndOffScreen = 0;
    cPshWorkT02Torch_Explosion* blast = new cPshWorkT02Torch_Explosion(block);
    blast->attachToLayer(cPshWorkT02Control::kSceneLayer, nullptr);
  }
  // Held in L so that it survives the yields and the loop below can poll it for the end of
  // coExplosion.
  L.explosion = new QelTask::QelCoArgs;
  startCoroutine(&cPshWorkT02Torch::coExplosion, L.explosion.get(), kActionPriority);
  while (!L.explosion->isEnd()) {
    // coFire sets mDone but leaves the list alone; entries are erased here. Each coroutine holds
    // its own shared pointer, so erasing doesn't free data it still uses.
    mFires.remove_if([](const cPshWorkT02Torch_FireData::SPtr& f) { return f->mDone != 0; });
    // The flames share the torch's shape: every second frame only.
    mHitFlags ^= kHitEnable;
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cPshWorkT02Torch::coExplosion(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float wait = 0.0f;);
  QEL_CO_BEGIN();
  {
    SoundSPtr s;
    playSound(s, kBlastSound, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
    SoundSPtr late;
    playSound(late, kFadeSound, cPlWork::kSoundGroup, kFireLife, cPlWork::kSoundPriority);
  }
  startCoroutine(&cPshWorkT02Torch::coFire, new QelCoArgscoFire(QelVec3()), 0);
  for (L.wait = kRingWait; L.wait > 0.0f; L.wait -= getDeltaTime()) QEL_CO_YIELD();
  for (const auto& o : kRing1) startCoroutine(&cPshWorkT02Torch::coFire, new QelCoArgscoFire(QelVec3(o[0], o[1], 0)), 0);
  for (L.wait = kRingWait; L.wait > 0.0f; L.wait -= getDeltaTime()) QEL_CO_YIELD();
  for (const auto& o : kRing2) startCoroutine(&cPshWorkT02Torch::coFire, new QelCoArgscoFire(QelVec3(o[0], o[1], 0)), 0);
  // The last ring starts at about frame 8 and burns until 368. This wait runs to about 372, so the
  // torch isn't killed while flames still burn.
  for (L.wait = kRingWait + kFireLife; L.wait > 0.0f; L.wait -= getDeltaTime()) QEL_CO_YIELD();
  QEL_CO_END();
}

// Runs once per flame, with sprite, record and timer in L, so up to 21 copies can burn side by
// side.
bool cPshWorkT02Torch::coFire(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq sprite; cPshWorkT02Torch_FireData::SPtr fire; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoFire);
  {
    const QelVec3 p = mObjController.mPosition + A.offset;
    // Leaves before anything is counted or listed, so a blocked cell has no flame and the other
    // cells are unaffected.
    if (isSolidAt(p)) QEL_CO_RETURN();
    ++mFlames;
    L.sprite.loadWithHitParams(kFile, this, kSortLayer, true);
    addDispSortObjSeqLayer(this, L.sprite.get(), 0.0f, kSortLayer);
    L.sprite.play(hashName("TorchBomb_Flame"));
    // The sprite takes the offset from the torch, while mPos stores the world point that
    // isFireNear compares.
    L.sprite.setPos(A.offset);
    L.fire = new cPshWorkT02Torch_FireData;
    L.fire->mPos = p;
    mFires.push_back(L.fire);
  }
  for (;;) {
    L.elapsed += getDeltaTime();
    if (L.elapsed >= kFireLife) break;
    QEL_CO_YIELD();
  }
  L.sprite.end();
  L.fire->mDone = 1;
  QEL_CO_END();
}

cPshWorkT02Torch_Explosion::cPshWorkT02Torch_Explosion(const cBootParam& block) : cPshWorkT02Base(block) {
  // A torch whose pilot is gone still bursts where it lay.
  standWithoutShooter();
  setPosition(block.mPos.x, block.mPos.y, block.mPos.z);
  mPos = block.mPos;
  mSeqIndex = 1;
  // isEnd is true from the start for this class, so its work lies in the end action.
  setupSubWeapon(hashName("Bomb"), kTorchRecords, 3, kNoSort);
}

bool cPshWorkT02Torch_Explosion::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coBombEnd);
  QEL_CO_END();
}

// ---- Flash shots ----

cPshWorkT02F_Sphere::cPshWorkT02F_Sphere(const cBootParam& block) : cPshWorkT02Base(block) {
  if (isOrphan()) return;
  mSeqIndex = 0;
  setupSubWeapon(hashName("FlashSphere"), kSphereRecords, 2, -12.0f);
}

bool cPshWorkT02F_Sphere::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Passing false leaves mTouched unmarked by the field; the closing track is played inside
  // coFlashField, so no end action is overridden here.
  QEL_CO_CALL_ARGS(coFlashField, new QelCoArgscoFlashField(kSphereSound,
                                                           hashName("FlashSphere_Bomb"),
                                                           hashName("FlashSphere_Bomb_End"), false));
  QEL_CO_END();
}

cPshWorkT02F_Striker::cPshWorkT02F_Striker(const cBootParam& block) : cPshWorkT02Base(block) {
  if (isOrphan()) return;
  mSeqIndex = 2;
  setupSubWeapon(hashName("FlashStriker"), kStrikerRecords, 2, -12.0f);
}

bool cPshWorkT02F_Striker::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // True makes the detonation set mTouched. Unlike the bombs, this class doesn't treat mTouched as
  // an end, which lets isActive report a striker that has detonated and still stands.
  QEL_CO_CALL_ARGS(coFlashField, new QelCoArgscoFlashField(cPshWorkT02Control::kLinkSound,
                                                           hashName("FlashStriker_Bomb"), 0, true));
  QEL_CO_END();
}

bool cPshWorkT02F_Striker::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The field was given no closing track, so it is played here, before the kill flag.
  QEL_CO_CALL_ARGS(coPlayToEnd, new QelCoArgscoSeqOneShot(hashName("FlashStriker_Bomb_End")));
  setKill(true);
  QEL_CO_END();
}
