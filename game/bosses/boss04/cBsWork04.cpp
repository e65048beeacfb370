/*
 * Controls a boss whose body directs up to three separately running heads. The body's HP follows
 * the sum of the live heads' HP; coMain keeps it up to date, breaks off the current action when a
 * head is countered and starts the death when it reaches zero. The larger actions steer the heads
 * by a handshake: write a command, wait until the live heads have entered that state, release
 * them, then wait until none is left in it. mPhase, mActionTimer and mFlags carry what one action
 * leaves for the next.
 */
#include "game/bosses/boss04/cBsWork04.h"

#include <algorithm>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/boss04/cBsWork04Head.h"
#include "game/effects/cEffWork01.h"
#include "game/enemies_side/cEmWorkBsRock.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cBsWork04, cBsWork)

namespace {

cWork* makeRock(cBsWork04* body, const QelVec3& position) { return createBs04Rock(body, position); }

// The contact rows the body, the heads and the neck segments share.
const HitAttackData kContactRows[3] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
                                       {HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0},
                                       {1, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kDefenceRows[] = {0};
constexpr int32_t kDisplayRect[4] = {-112, 80, 224, 160};
constexpr float kBodySortKey = -1000.0f;
constexpr int32_t kInnerLayer = 16, kEffectLayer = 23;
constexpr int32_t kHeadGroup = 6;
constexpr float kMoveLimit = 16.0f;
constexpr float kFadeFrames = 64.0f;
constexpr float kFlipAngle = 3.1415927f;
const QelVec3 kDisplayOffset(32.0f, 0.0f, 0.0f);
const QelVec3 kHeadOffset(-60.0f, 126.0f, 0.0f);
constexpr float kRockX[3] = {-432.0f, -320.0f, -208.0f};
constexpr float kRockHeight = 240.0f;

cSceneManager* sceneManager() {
  cScene* scene = ::getCurrentScene();
  return scene ? scene->mOwner : nullptr;
}

// Without a scene or manager this is false, so the death's fade waits fall through instead of
// hanging.
bool isSceneFading() {
  cSceneManager* scenes = sceneManager();
  return scenes != nullptr && scenes->isFading();
}

void playOneShot(cWork* work, uint32_t label) {
  cWork::SoundSPtr sound;
  work->playSound(sound, label, cBsWork::kSoundGroup, 0.0f, cBsWork::kSoundPriority);
}

}  // namespace

cBsWork04::RockMaker cBsWork04::sRockMaker = &makeRock;

cBsWork04::cBsWork04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cBsWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  if (getViewType() == kViewTop && mAdjustControl)
    mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
  mAdjustControl->mNextState = QelAdjustControl::kFree;
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Body");
  desc.mPaletteGroup = static_cast<int32_t>(hashName(kPalette));
  // Damage shows the wait palette: the body never flashes.
  desc.mPaletteLabels[0] = hashName("Wait");
  desc.mPaletteLabels[1] = hashName("Wait");
  desc.mPaletteLabels[2] = hashName("Critical");
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mRectAttrs = kContactRows;
  desc.mRectAttrCount = 3;
  desc.mRectKinds = kDefenceRows;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = kHitLabel;
  desc.mCenterOffset = QelVec3(-32.0f, 96.0f, 0.0f);
  desc.mFacePlayer = 0;
  setupResource(desc);
  if (::getCurrentScene() != nullptr) {
    setDispSortRect(this, mSeq.get(), kDisplayRect);
    addDispSortObjSeq(this, mSeq.get(), kBodySortKey);
  }
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  mStatusFlags |= kStatusUntargetable;
}

cBsWork04::~cBsWork04() {
  // The body holds only weak links, so its heads could outlive it if they were not killed here.
  for (QelTWeakPointer<cBsWork04Head>& link : mHeads) {
    if (cBsWork04Head* head = link.get())
      if (!head->isKill()) head->setKill(true);
    link.reset();
  }
}

QelWorkBase* cBsWork04::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                      uint32_t setName) {
  cBsWork04* work = new cBsWork04(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Sort keys for the parts, spread so that the numbered kinds fit between the fixed ones. Kind 4
// with n = 2 gives -100. n must stay below 4: at 4, kind 2 reaches -400, the key of kind 3, and
// kinds 4 and 6 run into 5 and 7 in the same way.
float cBsWork04::getPartSortKey(int32_t kind, uint32_t n) {
  const float f = static_cast<float>(n);
  switch (kind) {
    case 1: return -900.0f;
    case 2: return 100.0f * f - 800.0f;
    case 3: return -400.0f;
    case 4: return 100.0f * f - 300.0f;
    case 5: return 100.0f;
    case 6: return 100.0f * f + 500.0f;
    case 7: return 900.0f;
    default: return -1000.0f;
  }
}

void cBsWork04::spawnDeathExplosion(cWork* owner, const QelVec3& point) {
  const float angle = (getRandom() & 1u) ? kFlipAngle : 0.0f;
  const int32_t kind = (getRandom() & 1u) ? 17 : 16;
  cEffWork01::createBattleEffect(owner, kind, angle, point, kEffectLayer, true);
}

// ---- damage ----

bool cBsWork04::isGuardEffective(const QelHitContact& guard) {
  // The guard holds against everything but the instant-defeat attack type.
  return contactAttackRecord(guard).mAttackType != kInstantDefeatAttack;
}

void cBsWork04::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cBsWork::filterTakenDamage(contact, result);
  // The base class filters the damage first, and an instant defeat then replaces it with the whole
  // HP. mDamage is written as 16 bits, so 40000 HP is cut to 32767. The flag tells
  // defeatHeadsWithBody to take the heads down too.
  if (result.mAttack.mAttackType != kInstantDefeatAttack) return;
  const int32_t hp = getHp();
  result.mDamage = static_cast<int16_t>(std::clamp(hp, 0, 0x7fff));
  mFlags |= kInstantDefeat;
}

// ---- heads ----

cBsWork04Head* cBsWork04::activeHead(int32_t index) {
  // Null stands for an index out of range, a vanished head, a killed one or one without HP. The
  // link of a killed head is cleared on the way, but a head without HP keeps its link, so it can
  // still be marked defeated or removed later.
  if (index < 0 || index >= kHeadCount) return nullptr;
  cBsWork04Head* head = mHeads[index].get();
  if (head == nullptr) return nullptr;
  if (head->isKill()) {
    mHeads[index].reset();
    return nullptr;
  }
  return head->isHpEmpty() ? nullptr : head;
}

int32_t cBsWork04::countActiveHeads() {
  int32_t n = 0;
  for (int32_t i = 0; i < kHeadCount; ++i) n += activeHead(i) != nullptr;
  return n;
}

// Dead heads do not count, so a wait on this is not held up by one that dies halfway. With no live
// head the answer is true, here and in isNoHeadInState and areAllHeadShotsDone.
bool cBsWork04::areAllHeadsInState(int32_t state) {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i))
      if (h->mState != state) return false;
  return true;
}

bool cBsWork04::isNoHeadInState(int32_t state) {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i))
      if (h->mState == state) return false;
  return true;
}

bool cBsWork04::areAllHeadShotsDone() {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i))
      if ((h->mCtrlFlags & cBsWork04Head::kShotDone) == 0) return false;
  return true;
}

bool cBsWork04::hasHeadInSlot(int32_t slot) {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i))
      if (h->mSlot == slot) return true;
  return false;
}

bool cBsWork04::isFrontSlotEmpty() { return !hasHeadInSlot(0); }

// Also true when nobody is in slot 0; selectNextAction rules that out beforehand.
bool cBsWork04::isFrontHeadWeak() {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i))
      if (h->mSlot == 0 && h->getHpRate() > kWeakRate) return false;
  return true;
}

bool cBsWork04::isAnyHeadCountered() {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i))
      if ((h->mCtrlFlags & cBsWork04Head::kCountered) != 0) return true;
  return false;
}

int32_t cBsWork04::getFrontHeadId() {
  // 3 means no head found yet, as createHeads numbers them 0 to 2. Without a head in slot 0 the
  // first live one is reported.
  int32_t first = 3;
  for (int32_t i = 0; i < kHeadCount; ++i) {
    cBsWork04Head* h = activeHead(i);
    if (h == nullptr) continue;
    if (h->mSlot == 0) return h->mCreateArgs[0];
    if (first == 3) first = h->mCreateArgs[0];
  }
  return first;
}

// Only leaves a request; a head has taken it up once its mState matches, which the actions wait
// for before releasing the heads.
void cBsWork04::commandHeads(int32_t command) {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i)) h->mCommand = command;
}

void cBsWork04::releaseHeads() {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i)) h->mCtrlFlags |= cBsWork04Head::kGo;
}

void cBsWork04::signalHeadShot(int32_t slot) {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i))
      if (h->mSlot == slot) {
        // Clearing the done flag along with the request makes areAllHeadShotsDone wait for this
        // shot and not accept the last one.
        h->mCtrlFlags |= cBsWork04Head::kFire;
        h->mCtrlFlags &= ~cBsWork04Head::kShotDone;
      }
}

void cBsWork04::markHeadsSingleBeam() {
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i)) h->mCtrlFlags |= cBsWork04Head::kSingleBeam;
}

void cBsWork04::interruptHeads() {
  // A lone head has nobody to change places with, so it is sent up instead of to its wait.
  const uint32_t interrupt = countActiveHeads() == 1 ? cBsWork04Head::kToHeadUp : cBsWork04Head::kToWait;
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i)) {
      h->mCtrlFlags |= interrupt;
      // Taken back here, or coMain would handle the same counter again on a later pass.
      h->mCtrlFlags &= ~cBsWork04Head::kCountered;
    }
}

// Three heads rotate: 0 to 2, 2 to 1, 1 to 0. Of two heads, one behind comes forward: from 0 and 1
// they go to 2 and 0, from 0 and 2 they swap, and from 1 and 2 they go to 0 and 2. A lone head
// goes to the front.
void cBsWork04::assignNextSlots() {
  const int32_t n = countActiveHeads();
  const bool slot1Taken = hasHeadInSlot(1);
  for (int32_t i = 0; i < kHeadCount; ++i) {
    cBsWork04Head* h = activeHead(i);
    if (h == nullptr) continue;
    switch (h->mSlot) {
      case 0: h->mNextSlot = n == 1 ? 0 : 2; break;
      case 1: h->mNextSlot = 0; break;
      case 2: h->mNextSlot = n == 1 ? 0 : n == 2 ? (slot1Taken ? 2 : 0) : 1; break;
      default: break;
    }
  }
}

void cBsWork04::assignShotOrder() {
  std::vector<cBsWork04Head*> heads;
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i)) heads.push_back(h);
  const size_t c = heads.size();
  if (c == 0) return;
  // The energy attack draws a random order without repeats. With three heads r goes to the first,
  // and a random bit says which of the other two gets the next order after it, wrapping at 3: for
  // r = 1 an odd b gives 1, 0, 2 and an even b gives 1, 2, 0.
  if (mPhase == kPhaseEnergy) {
    const uint32_t r = getRandom() % static_cast<uint32_t>(c);
    heads[0]->mShotOrder = static_cast<uint8_t>(r);
    if (c == 3) {
      const uint32_t b = getRandom();
      heads[1]->mShotOrder = static_cast<uint8_t>(((b & 1u) + r + 1u) % 3u);
      heads[2]->mShotOrder = static_cast<uint8_t>(((~b & 1u) + r + 1u) % 3u);
    } else if (c == 2) {
      heads[1]->mShotOrder = static_cast<uint8_t>(1u - r);
    }
    return;
  }
  // Fire: slot 0, then 2, then 1; the beam: slot 0, then 1, then 2. With two
  // heads the second order goes to the preferred slot, failing that the other.
  const bool fire = mPhase == kPhaseFire;
  const int32_t second = fire ? 2 : 1, third = fire ? 1 : 2;
  auto give = [&](uint8_t order, int32_t slot) {
    for (cBsWork04Head* h : heads)
      if (h->mSlot == slot) {
        h->mShotOrder = order;
        return true;
      }
    return false;
  };
  give(0, 0);
  if (c == 2) {
    if (!give(1, second)) give(1, third);
  } else {
    give(1, second);
    give(2, third);
  }
}

cBsWork04Head* cBsWork04::hpSourceHead() {
  // Head 0 is accepted even with no HP left, because the caller wants only its maximum; the others
  // must be alive.
  if (cBsWork04Head* h = mHeads[0].get())
    if (!h->isKill()) return h;
  for (int32_t i = 1; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i)) return h;
  return nullptr;
}

void cBsWork04::syncHpWithHeads() {
  int32_t sum = 0;
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i)) sum += h->getHp();
  // When the last HP is gone activeHead would skip these heads, so the raw links are used to mark
  // them defeated.
  if (sum == 0)
    for (QelTWeakPointer<cBsWork04Head>& link : mHeads)
      if (cBsWork04Head* h = link.get())
        if (!h->isKill()) h->mCtrlFlags |= cBsWork04Head::kDefeated;
  setHp(std::clamp(sum, 0, getHpMax()));
}

void cBsWork04::defeatHeadsWithBody() {
  // Needed only after an instant defeat of the body. Otherwise the heads lost their HP first and
  // the body's sum followed.
  if ((mFlags & kInstantDefeat) == 0) return;
  for (int32_t i = 0; i < kHeadCount; ++i)
    if (cBsWork04Head* h = activeHead(i)) {
      h->setHitEnable(true);
      h->mCtrlFlags |= cBsWork04Head::kDefeated;
      // The forced hit needs its source, which nothing else may have made yet.
      if (getForceDamageSource() != nullptr) applyForceDamage(h, cHitForceDamage::kFall);
    }
}

void cBsWork04::createHeads() {
  // Without the task group no head is made, and coMain then falls back to the body's own maximum.
  if (!hasSceneTaskGroup(kHeadGroup)) return;
  for (int32_t i = 0; i < kHeadCount; ++i) {
    const QelVec3 at = mObjController.mPosition + kHeadOffset;
    cBsWork04Head::SPtr head = new cBsWork04Head(i, 0, 0, 0);
    head->setPosition(at.x, at.y, at.z);
    mHeads[i] = cBsWork04Head::dtiCast(head.get());
    head->mOwner = this;
    head->attachToLayer(kHeadGroup, nullptr);
  }
}

void cBsWork04::dropRock() {
  // Rocks start 240 above the placed position, at one of three spots 208 to 432 to its left,
  // wherever the body is now.
  const QelVec3 at = mPlacedPos + QelVec3(kRockX[getRandom() % 3u], kRockHeight, 0.0f);
  if (sRockMaker) sRockMaker(this, at);
}

// ---- set-up ----

void cBsWork04::startBattleTasks() {
  applyHitParam();
  // This must precede createHeads, which places the heads relative to the moved body: x is 32 - 60
  // = -28 and y is 126 from the placed position.
  setControllerPosition(QelVec3(mPlacedPos.x + kDisplayOffset.x, mPlacedPos.y + kDisplayOffset.y,
                                mObjController.mPosition.z));
  startCoroutine(&cBsWork04::coBodyInner, new QelCoArgsAction, kInnerPriority);
  createHeads();
  startCoroutine(&cBsWork04::coHitActionCheck, nullptr, kHitCheckPriority);
  startCoroutine(&cBsWork04::coCounterReception, nullptr, kCounterPriority);
  mStatusEffect = emWorkHooks().createStatusEffect(this);
}

bool cBsWork04::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setBossEventCode(getBossId());
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(240.0f));
  playOneShot(this, kHowlSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(180.0f));
  notifyBossAppearanceStart();
  QEL_CO_END();
}

bool cBsWork04::coBodyInner(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq inner;);
  QEL_CO_BEGIN();
  L.inner.load(kPackage, this, kInnerLayer);
  L.inner.play(hashName("Body_Inner"));
  for (;;) {
    // Copied each frame, so the inner layer vanishes together with the body during the death.
    if (QelObjSeq* seq = L.inner.get()) seq->mParams.mVisible = mSeq.get() ? mSeq.get()->mParams.mVisible : 1;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork04::coRepeatActionTimeMgr(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Counts on through all the actions; a finished head change sets it back to zero, and
    // coActionWait compares it with kChangeEvery.
    mActionTimer += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- the fight ----

void cBsWork04::startWait(float frames) {
  changeAction(&cBsWork04::coActionWait, "coActionWait", new QelCoArgscoActionWait(frames));
}

void cBsWork04::startChangeHead() {
  changeAction(&cBsWork04::coActionChangeHead, "coActionChangeHead", new QelCoArgsAction);
}

void cBsWork04::startAttack(int32_t kind) {
  changeAction(&cBsWork04::coActionAttack, "coActionAttack", new QelCoArgscoActionAttack(kind));
}

bool cBsWork04::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isKill()) QEL_CO_RETURN();
  {
    // Head 0 must still hold a head here; a missing one lends the first
    // live head's record, and with none the body keeps its own.
    cBsWork04Head* source = hpSourceHead();
    // The body stands for three heads, so a head maximum of 500 gives 1500. It is set before the
    // first sync, which clamps the sum to the maximum.
    const int32_t maximum = 3 * (source != nullptr ? source->getHpMax() : getHpMax());
    if (cHitControlChara* chara = charaHitControl()) chara->mHpMax = maximum;
    setHp(std::max(maximum, 0));
  }
  startWait(0.0f);
  startCoroutine(&cBsWork04::coRepeatActionTimeMgr, new QelCoArgsAction, kTimerPriority);
  for (;;) {
    if (isHpEmpty()) {
      defeatHeadsWithBody();
      // A hit that emptied the body has already started the death.
      if (mActionHash != hashName("coActionDieCommon"))
        changeAction(&cBsWork04::coActionDieCommon, "coActionDieCommon", nullptr);
      QEL_CO_RETURN();
    }
    syncHpWithHeads();
    // A counter is not acted on during a head change, so a swap is not restarted halfway.
    if (mPhase != kPhaseChange && isAnyHeadCountered()) {
      interruptHeads();
      // This also ends the rock fall and the beam sequence, which run at the same priority.
      stopCoroutines(kActionPriority);
      if (countActiveHeads() > 1) {
        startChangeHead();
      } else {
        // The last head swings up; the body waits for it to come back.
        while (!isNoHeadInState(cBsWork04Head::kStateChange)) {
          syncHpWithHeads();
          QEL_CO_YIELD();
        }
        startWait(10.0f);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cBsWork04::selectNextAction(bool noHowl) {
  if (isFrontSlotEmpty()) {
    startChangeHead();
    return;
  }
  // The default stays for the last head alone. With more, the front head's id picks the attack: 1
  // is fire, 2 is the beam, 0 is energy.
  int32_t kind = kPhaseSpecial;
  if (countActiveHeads() > 1) {
    // The howl passes noHowl when it chooses what follows, or a front head that stays weak would
    // make it repeat without an attack between.
    if (!noHowl && isFrontHeadWeak()) {
      changeAction(&cBsWork04::coActionHowling, "coActionHowling", new QelCoArgsAction);
      return;
    }
    const int32_t front = getFrontHeadId();
    kind = front == 1 ? kPhaseFire : front == 2 ? kPhaseBeam : kPhaseEnergy;
  }
  startAttack(kind);
}

void cBsWork04::startActionAfterAttack() {
  if (isFrontSlotEmpty()) startChangeHead();
  else startWait(countActiveHeads() < 2 ? 90.0f : 60.0f);
}

bool cBsWork04::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  mPhase = kPhaseWait;
  commandHeads(cBsWork04Head::kStateWait);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  // A change needs a second head, so a lone one goes on attacking however long the timer has run.
  if (mActionTimer >= kChangeEvery && countActiveHeads() > 1) startChangeHead();
  else selectNextAction(false);
  QEL_CO_END();
}

bool cBsWork04::coActionChangeHead(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl sound;);
  QEL_CO_BEGIN();
  mPhase = kPhaseChange;
  commandHeads(cBsWork04Head::kStateChange);
  assignNextSlots();
  while (!areAllHeadsInState(cBsWork04Head::kStateChange)) QEL_CO_YIELD();
  // Waiting for the heads to arrive first matters: before they have reacted none is in the change
  // state, and the second wait would pass at once.
  releaseHeads();
  L.sound.setup(this, kChangeSound, kSoundGroup);
  L.sound.play();
  while (!isNoHeadInState(cBsWork04Head::kStateChange)) QEL_CO_YIELD();
  mActionTimer = 0.0f;
  startWait(10.0f);
  QEL_CO_END();
}

bool cBsWork04::coActionHowling(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mPhase = kPhaseHowl;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  commandHeads(cBsWork04Head::kStateHowl);
  while (!areAllHeadsInState(cBsWork04Head::kStateHowl)) QEL_CO_YIELD();
  playOneShot(this, kHowlSound);
  releaseHeads();
  while (!isNoHeadInState(cBsWork04Head::kStateHowl)) QEL_CO_YIELD();
  // Makes the next attack with two or more heads bring down rocks.
  mFlags |= kHowled;
  selectNextAction(true);
  QEL_CO_END();
}

bool cBsWork04::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionAttack);
  mPhase = A.kind;
  commandHeads(A.kind);
  // Filling the timer makes the wait after a fire attack end in a head change, if more than one
  // head is alive.
  if (A.kind == kPhaseFire) mActionTimer = kChangeEvery;
  while (!areAllHeadsInState(A.kind)) QEL_CO_YIELD();
  assignShotOrder();
  releaseHeads();
  if ((mFlags & kHowled) != 0 && countActiveHeads() > 1) {
    mFlags &= ~kHowled;
    startCoroutine(&cBsWork04::coSubRockFall, new QelCoArgsAction, kActionPriority);
  }
  startCoroutine(&cBsWork04::coSubAttackHeadSync, new QelCoArgsAction, kActionPriority);
  while (!isNoHeadInState(A.kind)) QEL_CO_YIELD();
  startActionAfterAttack();
  QEL_CO_END();
}

bool cBsWork04::coSubAttackHeadSync(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Only the beam has its shots timed from here. With heads in slots 0, 1 and 2 the sequence is 0,
  // then 1, then after 30 frames 0 and 2 together; an empty slot 1 or 2 skips its step.
  if (mPhase != kPhaseBeam) QEL_CO_RETURN();
  if (countActiveHeads() < 3) markHeadsSingleBeam();
  signalHeadShot(0);
  while (!areAllHeadShotsDone()) QEL_CO_YIELD();
  if (hasHeadInSlot(1)) {
    signalHeadShot(1);
    while (!areAllHeadShotsDone()) QEL_CO_YIELD();
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  }
  if (hasHeadInSlot(2)) {
    signalHeadShot(0);
    signalHeadShot(2);
    while (!areAllHeadShotsDone()) QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork04::coSubRockFall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float counter = kRockEvery;);
  QEL_CO_BEGIN();
  for (;;) {
    // The counter starts full, so the first rock falls at once. The loop has no end of its own.
    if (L.counter >= kRockEvery) {
      L.counter = 0.0f;
      dropRock();
    }
    L.counter += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- death ----

bool cBsWork04::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mPhase = kPhaseDead;
  notifyBossDefeated();
  startCoroutine(&cBsWork04::coDeadEff, new QelCoArgsAction, kDeadEffPriority);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(180.0f));
  if (cSceneManager* scenes = sceneManager()) scenes->startFadeOutWhite(kFadeFrames);
  while (isSceneFading()) QEL_CO_YIELD();
  // The explosions stop and the body and heads are removed behind the finished white fade, so they
  // are not seen to vanish.
  stopCoroutines(kDeadEffPriority);
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  for (QelTWeakPointer<cBsWork04Head>& link : mHeads) {
    // Uses the raw links, as activeHead would pass over heads without HP.
    if (cBsWork04Head* head = link.get()) head->setKill(true);
    link.reset();
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  if (cSceneManager* scenes = sceneManager()) scenes->startFadeInWhite(kFadeFrames);
  while (isSceneFading()) QEL_CO_YIELD();
  setHitEnable(false);
  stopMove();
  notifyBossDeathEnd();
  endAsDefeated();
  QEL_CO_END();
}

bool cBsWork04::coDeadEff(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float counter = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    // A burst about every 8 frames until coActionDieCommon stops this priority. With u = v = 0.5
    // it lands at x -48, y 96 from the placed position.
    if (L.counter >= 8.0f) {
      L.counter = 0.0f;
      shakeCameraY(4.0f, 30.0f);
      const float u = randFloat(), v = randFloat();
      spawnDeathExplosion(this, mPlacedPos + QelVec3(-128.0f + 160.0f * u, 192.0f * v, 0.0f));
    }
    L.counter += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
