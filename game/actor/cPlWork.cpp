/*
 * Holds what the player works have in common: landing, facing, invincibility with its blink, the
 * HP and SP values, pickups and the warp check. findLandingPos places the player and starts the
 * two endless coroutines that clear the action notices and watch the warp key. mInvincibleTime
 * ties the damage code together: a hit sets it, the damage filter and the floor check test it, and
 * the blink lasts until it runs out. The short members at the end are neutral defaults.
 */
#include "game/actor/cPlWork.h"

#include <algorithm>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cActorTargets.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cPlWarpController.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cPlActionNoticeData, QelObject)
QEL_DEFINE_DTI(cPlWork, cActWork)
QEL_DEFINE_DTI(cPlWork::cPlDagameBlink, QelObject)

namespace {

constexpr int32_t kForwardRight = 4;
constexpr int32_t kForwardLeft = 3;

const uint32_t kWaitHash = hashName("Wait");
const uint32_t kDamageHash = hashName("Damage");

uint8_t* recordByte(uint32_t offset) {
  cGameManager* gm = getGameManager();
  // Hands out the address inside the live game record, so a write through it changes the record
  // itself.
  return gm != nullptr ? &gm->mGameRecord[offset] : nullptr;
}

bool answerPlayerFacing(cWork* work, QelVec3& out) {
  cPlWork* player = cPlWork::dtiCast(work);
  if (player == nullptr) return false;
  player->getFacingVec(out);
  return true;
}
// The actors' targeting learns of the player classes when this module loads.
const bool kFacingInstalled = (setPlayerFacingQuery(&answerPlayerFacing), true);

}  // namespace

cPlWork::cPlDagameBlink::cPlDagameBlink() : mNormalAnime(kWaitHash), mDamageAnime(kDamageHash) {}

cPlWork::cPlWork(int32_t a, int32_t b, int32_t c, int32_t d)
    : cActWork(a, b, c, d),
      mTrackName("main"),
      mActionNotice(new cPlActionNoticeData),
      mWarpController(new cPlWarpController),
      mDropItemControl(new cDropItemControl),
      mShortcut(new cPlShortcut) {
  (void)kFacingInstalled;
  setType(kWorkKindPlayer);
  mHitParams->mAttackGroup = 0;
  mHitParams->mDefenceGroup = 0;
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kInvincibleDefendable;
}

cPlWork::~cPlWork() {
  // The companions are released here in a set order while the player's other members still exist;
  // left to member destruction, they would go in reverse order of declaration.
  mWarpController.reset();
  mDropItemControl.reset();
  mShortcut.reset();
  mDamageBlink.reset();
  mActionNotice.reset();
}

// ---- virtual operations ----

void cPlWork::getFacingVec(QelVec3& out) {
  // Any direction other than kDirLeft faces right.
  out = QelVec3{mDirection == kDirLeft ? -1.0f : 1.0f, 0.0f, 0.0f};
}

int32_t cPlWork::getForwardKey() { return mDirection == kDirLeft ? kForwardLeft : kForwardRight; }

void cPlWork::findLandingPos(const cLandingInfo& info) {
  QelVec3 found = info.position;
  if (info.searchGround) {
    QelAdjustControl* control = mAdjustControl.get();
    const uint32_t ignore = control != nullptr ? control->mHitBox.ignoreMask() : 0;
    QelVec3 p = info.position;
    // Lifts the start of the ground search out of solid tiles, by 16 at a time and at most three
    // times: from y 100 to 84, 68 and 52. A tile that the hit box ignores, or one that is not
    // solid, stops it.
    for (int i = 0; i < 3; ++i) {
      const uint32_t code = getMapAttrAt(p, control);
      if ((code & ignore) != 0 || !isSolidShape(code)) break;
      p.y -= 16.0f;
    }
    QelAdjustControlGetDataResult ground;
    const float y = QelAdjustControl::getDataRayY(control, p, kLandingSearchTiles, 0, true, 0, ground);
    // Only y is taken from the ground found. Without a hit the requested position stands, not the
    // lifted search point.
    if (ground.mHit) found = QelVec3{info.position.x, y, info.position.z};
  }
  setPosition(found.x, found.y, found.z);
  if (mSpareByte3 == 0) mSpareByte1 = info.actorByte;
  if (getViewType() == kViewSide) {
    const int32_t facing = info.direction < 0.0f ? kDirLeft : kDirRight;
    // The scale is mirrored only when the facing changes, and before mDirection is overwritten,
    // since the test needs the old value. Flipping on every landing would turn a player the wrong
    // way on the second landing in the same direction.
    if (mLinkFlipScale && facing != mDirection) mObjController.mScale.x = -mObjController.mScale.x;
    mDirection = facing;
  }
  // Both run ahead of the coroutines already in their buckets: the notices
  // are cleared at the start of the player's frame, before anything raises
  // them again.
  startCoroutine(&cPlWork::coResetFlagUpdate, nullptr, kResetFlagPriority, true);
  startCoroutine(&cPlWork::WarpUpdate, nullptr, kWarpPriority, true);
  if (getViewType() == kViewTop && mAdjustControl) {
    // The top-view class for the ground state is registered before that state is requested below.
    mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
  }
  if (mAdjustControl) mAdjustControl->mNextState = QelAdjustControl::kGround;
}

// This is a hold test, so a key kept down from earlier frames counts as well as a new press.
bool cPlWork::isKey24Input() { return isKeyEnabled(kWarpKey) && isKeyHold(kWarpKey); }

bool cPlWork::coResetFlagUpdate(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // A notice raised during a frame lasts until this coroutine runs again, one frame later.
    mActionNotice->mNoticeKind = cPlActionNoticeData::kNoKind;
    mActionNotice->mNoticeFlags = 0;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlWork::coSubActionInvincible(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Renewing the time every frame keeps it from running out while this coroutine lives. Once it
    // is stopped, the last value remains and has to run down.
    mInvincibleTime = kHeldInvincibleTime;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// With a time scale of 0.5 and a frame step of 1 the result is 0.5 / 60, about 0.0083.
float cPlWork::getMoveSpeed() { return getWorldTimeScale() * qelFrameStep() / 60.0f; }

void cPlWork::checkFloorDamage() {
  if (mInvincibleTime > 0.0f || !mAdjustControl) return;
  const QelAdjustControlResult& r = mAdjustControl->mResult;
  // The first damaging code ends the search, so touching such tiles on several sides costs one
  // floor damage per call.
  for (const uint32_t code : {r.ceilingCode, r.groundCode, r.wallCode}) {
    if (matchMapCodeKind(kMapKindDamageFloor, code)) {
      takeFloorDamage();
      return;
    }
  }
}

void cPlWork::takeFloorDamage() { applyForceDamage(this, cHitForceDamage::kFloor); }
void cPlWork::takeFallDamage() { applyForceDamage(this, cHitForceDamage::kFall); }
void cPlWork::takeForceDamage2() { applyForceDamage(this, cHitForceDamage::kFallSecond); }

void cPlWork::applyRecovery(uint32_t kind) {
  switch (kind) {
    case 0:
      changeHp(1);
      break;
    case 1:
      changeHp(4);
      break;
    case 2:
      addSp(10);
      break;
    case 3:
      addSp(40);
      break;
    default:
      break;
  }
}

// Answers 0 for no floor of this kind, 1 for a plain one and 2 for a damaging one. The tile's own
// damage kind is tested before the water, and a water answer of 0 falls back to 1.
int32_t cPlWork::getFloorKindAt(const QelVec3& point) {
  const uint32_t code = getMapTileCodeAt(point);
  if (!matchMapCodeKind(kKindFloorKind, code)) return 0;
  if (matchMapCodeKind(kMapKindDamageFloor, code)) return 2;
  // A water gimmick's pool may make it a damaging floor.
  const int32_t kind = getWaterFloorKindAt(point);
  return kind != 0 ? kind : 1;
}

uint8_t cPlWork::getMaxHp(uint8_t kind) {
  // The player's own kind is the low byte of mWorkDef: a value of 0x0103 gives kind 3.
  const int32_t k = kind == kOwnKind ? static_cast<int32_t>(mWorkDef & 0xff) : kind;
  return static_cast<uint8_t>(getPlayerMaxHp(k));
}

uint8_t* cPlWork::getSpRef() { return recordByte(kRecordSp); }

void cPlWork::addSp(int32_t amount) {
  uint8_t* sp = getSpRef();
  if (sp == nullptr) return;
  const int32_t max = getSpMax();
  // The sum is made in a wide integer and limited before it goes back into the byte. 250 plus 40
  // is 290 here and is cut to the maximum, whereas a byte would wrap to 34.
  int32_t v = *sp + amount;
  if (v < 0) v = 0;
  if (v > max) v = max;
  *sp = static_cast<uint8_t>(v);
}

void cPlWork::addSpRate(int32_t percent) {
  const int32_t m = getSpMax();
  // The fraction is dropped: 30 percent of 28 is 8.4 and adds 8. Rates above 100 are held to one
  // full gauge, while negative ones pass through and drain it.
  const int32_t a = static_cast<int32_t>(static_cast<float>(percent * m) / 100.0f);
  addSp(std::min(a, m));
}

uint8_t cPlWork::getSpMax() {
  cGameManager* gm = getGameManager();
  // The maximum belongs to the game manager's current player, which need not be this object.
  cWork* player = gm != nullptr ? gm->getPlayer() : nullptr;
  if (player == nullptr) return kDefaultSpMax;
  return static_cast<uint8_t>(getPlayerMaxGauge(static_cast<int32_t>(player->mWorkDef & 0xff)));
}

// ---- overrides ----

bool cPlWork::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Yields forever, so that the main routine of a player without its own main does not end.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlWork::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  // A requested or running warp makes the player unhittable on top of the base class's own tests.
  return cHitWork::canBeHitBy(attacker, contact) && !isWarpBusy();
}

void cPlWork::filterTakenDamage(const QelHitContact&, cHitResultData& result) {
  // Forced damage of this kind leaves before the filter, so neither an event nor invincibility
  // cancels it.
  if ((result.mFlags & cHitResultData::kForcedKind1) != 0) return;
  if (isEventControlled() || isEventBusy() || mInvincibleTime > 0.0f) {
    result.mDamage = 0;
    result.mFlags |= cHitResultData::kFiltered;
  }
}

void cPlWork::onPickup(const QelHitContact& contact, uint8_t fresh, cHitWork* item) {
  cHitWork* owner = getContactOpponentWork(contact);
  // Items are handled completely by applyPickup; the base class sees only the other contacts.
  if (owner != nullptr && owner->getType() == kWorkKindItem) {
    applyPickup(this, owner);
    return;
  }
  cHitWork::onPickup(contact, fresh, item);
}

bool cPlWork::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData&) {
  // Set only when no time is left, so a longer invincibility already running is not cut short by a
  // hit.
  if (mInvincibleTime <= 0.0f) mInvincibleTime = kHitInvincibleTime;
  return false;
}

void cPlWork::onHpLost(cHitResultData&) { startDamageBlink(); }

// ---- hit points, gauge and blink ----

cHitControlChara* cPlWork::setHp(int32_t current, int32_t maximum) {
  cHitControlChara* c = charaHitControl();
  if (c == nullptr) {
    // A hit control of another type is already in place here. It is kept, and the caller gets
    // null.
    if (mHitControl) return nullptr;
    useCharaHitControl(static_cast<int16_t>(maximum));
    c = charaHitControl();
    if (c == nullptr) return nullptr;
  }
  // The maximum goes in first because the current value is limited by it: setHp(12, 8) stores 8
  // and setHp(-3, 8) stores 0.
  c->mHpMax = maximum;
  const int32_t hp = current < 0 ? 0 : std::min(current, c->mHpMax);
  c->mHp = hp;
  return c;
}

void cPlWork::addGauge(int8_t amount) {
  uint8_t* hp = getHpRef();
  // Without a byte from getHpRef the amount is dropped. Otherwise the result stays between 0 and
  // the maximum of the player's own kind, so -5 on a value of 3 gives 0.
  if (hp == nullptr) return;
  const int32_t v = std::clamp(*hp + amount, 0, static_cast<int32_t>(getMaxHp(kOwnKind)));
  *hp = static_cast<uint8_t>(v);
}

void cPlWork::playDamageBlink(const char* fileName) {
  // The blink object is made once and reused; loading into it ends its previous sequence.
  if (!mDamageBlink) mDamageBlink = new cPlDagameBlink;
  cPlDagameBlink& blink = *mDamageBlink;
  blink.mPaletteGroup = mBlinkPaletteGroup;
  blink.mNormalAnime = kWaitHash;
  blink.mDamageAnime = kDamageHash;
  blink.mSeq.load(fileName, this, kBlinkLayer);
  QelObjSeq* seq = blink.mSeq.get();
  if (seq == nullptr) return;
  // The sequence itself stays hidden and serves to run palette animes. It takes the texture set of
  // mSubObjSeq below, so they play on the set that sequence uses.
  seq->mParams.mVisible = 0;
  if (mSubObjSeq != nullptr) seq->setPaletteResource(mSubObjSeq->textureSet());
  seq->playPaletteAnime(blink.mPaletteGroup, blink.mNormalAnime);
}

QelPaletteAnimePlayer* cPlWork::cPlDagameBlink::playPaletteAnime(uint32_t animeHash) {
  QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) return nullptr;
  // Clearing first keeps the previous anime from running on beside the new one.
  seq->clearPaletteAnimes();
  return seq->playPaletteAnime(mPaletteGroup, animeHash);
}

void cPlWork::startDamageBlink() {
  // coDamageBlink uses mDamageBlink without a test of its own, so it must not be started without
  // one.
  if (!mDamageBlink || mDamageBlink->mSeq.get() == nullptr) return;
  // A new hit replaces the running blink; otherwise two coroutines would switch the palette anime
  // side by side.
  stopCoroutines(kBlinkPriority);
  startCoroutine(&cPlWork::coDamageBlink, nullptr, kBlinkPriority);
}

bool cPlWork::coDamageBlink(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* seq = mDamageBlink->mSeq.get()) {
    seq->clearPaletteAnimes();
    seq->playPaletteAnime(mDamageBlink->mPaletteGroup, mDamageBlink->mDamageAnime);
  }
  while (mInvincibleTime > 0.0f) QEL_CO_YIELD();
  // The sequence is looked up again because playDamageBlink may have loaded another one during the
  // wait.
  if (QelObjSeq* seq = mDamageBlink->mSeq.get()) {
    seq->clearPaletteAnimes();
    seq->playPaletteAnime(mDamageBlink->mPaletteGroup, mDamageBlink->mNormalAnime);
  }
  QEL_CO_END();
}

// The leading :: picks the free function; without it the name would find this member and not the
// free one.
uint32_t cPlWork::getRectCornerAttrs() { return ::getRectCornerAttrs(*this); }

// ---- warps ----

void cPlWork::startNoticeWarpDungeonInner() {
  // Expects the warp request to be set already, as checkWarpStart does before calling.
  startCoroutine(&cPlWork::coNoticeWarp_DungeonInner_FadeOutEnd, nullptr, kResetFlagPriority);
}

bool cPlWork::WarpUpdate(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    cPlWarpController::checkWarpStart(this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlWork::coNoticeWarp_DungeonInner_FadeOutEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (isWarpBusy() && isWarpFlag20Clear()) QEL_CO_YIELD();
  for (;;) {
    // If no warp is busy any more, the coroutine ends without touching the sub unit. Only when the
    // running flag clears while the warp is still busy does it go on to updateSubUnit.
    if (!isWarpBusy()) QEL_CO_RETURN();
    if (isWarpFlag20Clear()) break;
    QEL_CO_YIELD();
  }
  updateSubUnit();
  QEL_CO_END();
}

// Small members built once here rather than in every file that includes the
// class (the virtual ones come with each subclass's table of them).
void cPlWork::setEventData(const cPlEventData& data) { (void)data; }
// With this default, filterTakenDamage depends on isEventBusy and the invincible time alone.
bool cPlWork::isEventControlled() { return false; }
bool cPlWork::isSubActionActive() { return false; }
void cPlWork::leaveSpecialState() {}
// By default the anchor is the player's own position.
void cPlWork::getAnchorPos(QelVec3& out) { getPosition(out); }
void cPlWork::updateSubUnit() {}
float cPlWork::getMoveAxisX() { return 0.0f; }
void cPlWork::resetSpecialTimer() {}
void cPlWork::enterSpecialState(const QelHitContact& contact) { (void)contact; }
// As long as this answers null, addGauge changes nothing; a player kind has to supply its byte for
// that.
uint8_t* cPlWork::getHpRef() { return nullptr; }
QelObjSeq* cPlWork::getSubObjSeq() { return mSubObjSeq; }
bool cPlWork::isEnergyShort() { return false; }
bool cPlWork::isEnergyGuardReady() { return false; }
