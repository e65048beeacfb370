/*
 * Runs a barrier as a small state machine on top of the enemy base class. The constructor turns
 * the length into a variant and loads the graphics; the main coroutine then creates the solid
 * body, starts a helper that registers the hit rectangles and enters the stay action. When the hit
 * points run out, the death action chooses between a cut, which later grows back, and a final
 * break. Both return to the stay action, which reads mState to decide picture, solidity and
 * rectangles, so the state must be set before that change of action.
 */
#include "game/gimmicks/cGmkWork15.h"

#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cGmkWork15, cEmWork)

namespace {

constexpr const char* kPackage = "Set15_01.osb";
constexpr uint32_t kBodyCategory = 0x10;
constexpr int32_t kDrawLayer = 7;
// The kind of an attack rectangle that breaks the barrier for good.
constexpr uint32_t kBreakingKind = 1;
// Body lengths at 16 pixels per cell: 3, 5 and 8 cells give 48, 80 and 128. The index is the
// variant, shared with kLengthNames and variantOf().
constexpr float kLengths[3] = {48.0f, 80.0f, 128.0f};
constexpr const char* kLengthNames[3] = {"3code", "5code", "8code"};
constexpr const char* kPhaseNames[5] = {"on", "Cut", "Revive", "Break", "off"};
enum Phase : int32_t { kPhaseOn = 0, kPhaseCut = 1, kPhaseRevive = 2, kPhaseBreak = 3, kPhaseOff = 4 };
// The strike area reaches this much past the body across the barrier; the
// standing area this much.
constexpr float kStrikeReach = 32.0f, kStandMargin = 28.0f;
// Each side owns one bit in either half of the byte; the four side masks together make up
// kContactAny.
constexpr uint32_t kContactAny = 0xFF, kContactBelow = 0x44, kContactAbove = 0x88, kContactRight = 0x22,
                   kContactLeft = 0x11;

int32_t variantOf(int32_t cells) {
  switch (cells) {
    case 3: return 0;
    case 5: return 1;
    case 8: return 2;
    default: return cGmkWork15::kNoVariant;
  }
}

// A contact without an opponent rectangle counts as an ordinary hit.
bool isBreakingRect(const QelHitContact& contact) {
  const HitAttackData* rect = getContactOpponentRect(contact);
  return rect != nullptr && rect->mKind == kBreakingKind;
}

}  // namespace

cGmkWork15::cGmkWork15(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  mVariant = variantOf(b);
  // Without a variant there are no track names and no size, so no resource is set up, and coMain
  // removes the work.
  if (mVariant == kNoVariant) return;
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Set15_01.osp"));
  desc.mMainTrack = hashName(track(kPhaseOn));
  desc.mDamageTrack = static_cast<int32_t>(desc.mMainTrack);
  desc.mHitParamLabel = "SET15_01";
  desc.mHitRectFromAnim = 0;
  desc.mFacePlayer = 0;
  desc.useContactBody();
  setupResource(desc);
  float w = 0, h = 0;
  bodySize(w, h);
  const int32_t rect[4] = {0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
  if (QelObjSeq* seq = mSeq.get()) setDispSortRect(this, seq, rect);
}

QelWorkBase* cGmkWork15::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  // The values shift by one place: param becomes the orientation and a becomes the length in
  // cells.
  cGmkWork15* work = new cGmkWork15(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

const char* cGmkWork15::track(int32_t phase) const {
  // Thirty names: orientation, length, phase.
  static char names[2][3][5][24];
  // Guards the table index; orientation() yields only 0 or 1 and needs no check.
  if (mVariant == kNoVariant || phase < 0 || phase > kPhaseOff) return "";
  char* name = names[orientation()][mVariant][phase];
  // Each name is built on first use and then shared by all barriers, so the returned pointer stays
  // valid. A vertical barrier of 5 cells being cut gives "Tate_5code_Cut"; the longest name, with
  // "Revive", takes 18 of the 24 bytes.
  if (name[0] == '\0')
    std::snprintf(name, sizeof names[0][0][0], "%s_%s_%s", orientation() == kVertical ? "Tate" : "Yoko",
                  kLengthNames[mVariant], kPhaseNames[phase]);
  return name;
}

void cGmkWork15::bodySize(float& width, float& height) const {
  width = height = 0.0f;
  if (mVariant == kNoVariant) return;
  const float length = kLengths[mVariant];
  width = orientation() == kVertical ? 16.0f : length;
  height = orientation() == kVertical ? length : 16.0f;
}

bool cGmkWork15::inStandingArea(const QelVec3& point) const {
  float w = 0, h = 0;
  bodySize(w, h);
  const float mx = orientation() == kVertical ? kStandMargin : 0.0f;
  const float my = orientation() == kVertical ? 0.0f : kStandMargin;
  const QelVec3& at = mObjController.mPosition;
  // The margin is added to the full size before halving, so it gives 14 pixels on either side. A
  // vertical barrier of 3 cells covers 22 pixels left and right of its position and 24 above and
  // below.
  const float hw = (mx + w) / 2.0f, hh = (my + h) / 2.0f;
  return at.x - hw <= point.x && point.x <= at.x + hw && at.y - hh <= point.y && point.y <= at.y + hh;
}

void cGmkWork15::createBody() {
  if (!mAdjustControl) return;
  float w = 0, h = 0;
  bodySize(w, h);
  mAdjustControl->createObjAdjust(this, {0.0f, 0.0f, w, h}, kBodyCategory, mObjController.mPosition);
  // The body starts out passable; coActionStay makes it solid according to the state.
  mAdjustControl->setObjAdjustEnable(false);
}

void cGmkWork15::setSolid(bool on) {
  mSolid = on;
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(on);
}

// Appends to both lists, so the caller must empty them first. The strike rectangle is larger than
// the body across the barrier because an actor held off by the solid body would otherwise not
// overlap it: a vertical barrier strikes 48 pixels wide with a body of 16. Along its length
// nothing is added.
void cGmkWork15::buildRects() {
  float w = 0, h = 0;
  bodySize(w, h);
  const int32_t iw = static_cast<int32_t>(w), ih = static_cast<int32_t>(h);
  const int32_t reach = static_cast<int32_t>(kStrikeReach);
  mRects.mDefenceRects.push_back({0, 0, iw, ih, 0});
  if (orientation() == kVertical) mRects.mAttackRects.push_back({0, 0, iw + reach, ih, 0});
  else mRects.mAttackRects.push_back({0, 0, iw, ih + reach, 0});
}

// Lets a strike land only on a target whose own contact flags show it touching something on the
// side facing the barrier. A target above must have contact below it, a target to the right must
// have contact on its left or right as the masks name it. A null target or one without adjust
// control yields no bits and is refused before its position is read.
bool cGmkWork15::allowsHitOn(cHitWork* target, const cHitContactGroup&) {
  const uint32_t bits = target != nullptr && target->mAdjustControl ? target->mAdjustControl->mResult.flags : 0;
  if ((bits & kContactAny) == 0) return false;
  const QelVec3& t = target->mObjController.mPosition;
  const QelVec3& at = mObjController.mPosition;
  if (orientation() == kHorizontal) return (bits & (t.y > at.y ? kContactBelow : kContactAbove)) != 0;
  return (bits & (t.x > at.x ? kContactRight : kContactLeft)) != 0;
}

void cGmkWork15::onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) {
  cEmWork::onDamage(contact, fresh, result, killed);
  // The request is only noted here; coActionDieCommon acts on it.
  if (isBreakingRect(contact)) mBreakRequest = true;
}

bool cGmkWork15::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData&) {
  return isBreakingRect(contact);
}

bool cGmkWork15::isTargetable() {
  if (mState == kCut) return false;
  return !isUntargetable();
}

bool cGmkWork15::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mVariant == kNoVariant) {
    setKill(true);
    QEL_CO_RETURN();
  }
  // The body must exist before the first action, which switches it on through setSolid().
  createBody();
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kDrawLayer);
  // Registration runs beside the actions and repeats every frame with whatever the lists hold, so
  // an action turns striking and being hit on or off just by filling or clearing them.
  startCoroutine(&cGmkWork15::coRegistHitRect, nullptr, kPostProcPriority);
  changeAction(&cGmkWork15::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork15::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mRects.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork15::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Serves both lasting states: an intact barrier shows "on", a broken one "off".
  mSeq.play(hashName(track(mState == kBroken ? kPhaseOff : kPhaseOn)));
  setSolid(mState == kOn);
  mRects.mAttackRects.clear();
  mRects.mDefenceRects.clear();
  if (mState == kOn) {
    buildRects();
    for (;;) {
      QEL_CO_YIELD();
      // Strikes again on every frame of contact.
      clearHitHistory();
    }
  }
  // A broken barrier ends here for good, with empty rectangle lists and no solid body.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork15::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A breaking hit takes precedence, so the barrier does not get the refill that would let it
  // return.
  if (mBreakRequest) {
    changeAction(&cGmkWork15::coActionBreak, "coActionBreak");
  } else {
    // Reloads the hit parameters: the hit points are full again.
    startHitActionCheck();
    changeAction(&cGmkWork15::coActionCut, "coActionCut");
  }
  QEL_CO_END();
}

bool cGmkWork15::coActionCut(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN();
  // Emptied before the animation starts, so the barrier neither strikes nor takes hits while it
  // opens.
  mRects.mAttackRects.clear();
  mRects.mDefenceRects.clear();
  mState = kCut;
  setSolid(false);
  mStatusFlags |= kStatusOpen;
  {
    SoundSPtr sound;
    playSound(sound, kCutSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.play(hashName(track(kPhaseCut)));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // Counting starts once the cut animation has played out, so the barrier stays open for longer
  // than kReviveWait alone.
  while (L.t < kReviveWait) {
    QEL_CO_YIELD();
    L.t += getDeltaTime();
  }
  for (;;) {
    {
      cActWork* target = findNearestTarget();
      cWork* player = target;
      if (player == nullptr)
        if (cGameManager* game = getGameManager()) player = game->getPlayer();
      // With neither a target nor a player, the barrier tests its own position, which lies inside
      // the area, so it keeps waiting instead of growing back.
      if (player == nullptr) player = this;
      if (!inStandingArea(player->mObjController.mPosition)) break;
    }
    QEL_CO_YIELD();
  }
  // The body blocks from the start of the revive animation, but the rectangles return only with
  // coActionStay, so a growing barrier does not strike yet.
  mState = kOn;
  setSolid(true);
  mStatusFlags &= ~kStatusOpen;
  {
    SoundSPtr sound;
    playSound(sound, kReviveSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.play(hashName(track(kPhaseRevive)));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  changeAction(&cGmkWork15::coActionStay, "coActionStay");
  QEL_CO_END();
}

bool cGmkWork15::coActionBreak(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mRects.mAttackRects.clear();
  mRects.mDefenceRects.clear();
  // Set before the return to coActionStay, which would otherwise rebuild an intact barrier.
  mState = kBroken;
  setSolid(false);
  mStatusFlags |= kStatusOpen;
  {
    SoundSPtr sound;
    playSound(sound, kCutSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.play(hashName(track(kPhaseBreak)));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  changeAction(&cGmkWork15::coActionStay, "coActionStay");
  QEL_CO_END();
}
