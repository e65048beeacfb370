/*
 * Runs the first form's fight as a ring of actions: rain, wait for its end, gale, wait for its
 * end, and rain again. An attack is started by setting a manager's mRequest and then followed by
 * polling the manager's action and its radiators or gales. Hits break into the ring: countHit
 * switches to the damage or death action, both of which stop the running attacks first, and the
 * damage action rejoins the ring at the wait step of the attack begun last. Healing and the demo
 * name run beside the actions in coroutines of their own. The managers are created by
 * startBattleTasks, so the code that uses them copes with null.
 */
#include "game/final_boss/cFirstForm.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/final_boss/BsWork07FirstForm.h"
#include "game/final_boss/BsWork07Gale.h"
#include "game/final_boss/BsWork07Rain.h"
#include "game/final_boss/BsWork07WaterBind.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(BsWork07::cFirstForm, cBsWork07)

namespace BsWork07 {
namespace {

using FirstForm::cGale;
using FirstForm::cGaleManager;
using FirstForm::cGaleShell;
using FirstForm::cHiddenAttack;
using FirstForm::cRainManager;

// The body deals no damage; its rectangles come from the animation.
const HitAttackData kBodyAttack[1] = {{HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const uint32_t kBodyDefence[1] = {0};

// An action is recognised by the hash of the name passed to changeAction, so these spellings must
// match the names used there. The standby and move hashes are compared with the actions of the
// managers and of their radiators and gales.
constexpr uint32_t kStandbyHash = hashName("coActionStandby");
constexpr uint32_t kMoveHash = hashName("coActionMove");
constexpr uint32_t kDamageHash = hashName("coActionDamage");
constexpr uint32_t kDeadHash = hashName("coActionDead");

// Said once per run: the area's script could not start an event the form
// hands control to.
void reportMissingEvent(int32_t number) {
  // One flag per event, shared by all instances: event 72 uses slot 1, any other number slot 0.
  static bool told[2] = {false, false};
  bool& once = told[number == cFirstForm::kDeathEvent ? 1 : 0];
  if (once) return;
  once = true;
  std::fprintf(stderr, "BS07_FIRST_FORM: event %d could not be started; the fight goes on without it\n", number);
}

bool playedOut(const QelTSharedPointer<QelObjSeq::QelPlayer>& player) {
  return QelObjSeq::QelPlayer::isTimeUp(player.get());
}

}  // namespace

cFirstForm::cFirstForm(int32_t a, int32_t b, int32_t c, int32_t d) : cBsWork07(a, b, c, d) {
  cResourceDesc desc;
  desc.mOsbName = FirstForm::kPackage;
  desc.mMainTrack = getTrackHash(kStay0);
  desc.mDamageTrack = static_cast<int32_t>(getTrackHash(kStay0));
  desc.mPaletteGroup = static_cast<int32_t>(hashName(FirstForm::kPaletteGroup));
  desc.mPaletteLabels[2] = 0;
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = kBoxWidth;
  desc.mBox[3] = kBoxHeight;
  desc.mBoxFlags = 0;
  desc.mRectAttrs = kBodyAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mDrawLayer = kBodyLayer;
  desc.mHitRectFromAnim = 1;
  desc.mBoxFromBottom = 0;
  desc.mFacePlayer = 0;
  setupResource(desc);
  const int32_t sortRect[4] = {0, 0, kBoxWidth, kBoxHeight};
  setDispSortRect(this, mSeq.get(), sortRect);
}

cFirstForm::~cFirstForm() {
  // The managers also sit on a work layer, so each is asked to leave before the form drops its own
  // reference.
  if (mRainManager) mRainManager->requestRemove();
  mRainManager = nullptr;
  if (mGaleManager) mGaleManager->requestRemove();
  mGaleManager = nullptr;
}

uint32_t cFirstForm::getTrackHash(uint32_t index) {
  // The names stand in the order of the Track enum; a new state needs an entry in both.
  static const std::array<uint32_t, kTrackCount> kTable = {hashName("stay0"),  hashName("start"),
                                                           hashName("stay"),   hashName("attack"),
                                                           hashName("damage"), hashName("dead")};
  return tableAt(kTable, index);
}

int32_t cFirstForm::damageFloor(int32_t hpMax) {
  // Halves round up: a maximum of 101 gives floor(50.5 + 0.5) = 51. A maximum of 0 gives 0, which
  // the next line raises to 1.
  const int32_t floor = static_cast<int32_t>(std::floor(static_cast<double>(hpMax) * 0.5 + 0.5));
  return floor < 1 ? 1 : floor;
}

int16_t cFirstForm::healAmount(int32_t hpMax) {
  // A maximum of 2600 gives floor(2.6 + 0.5) = 3, while 400 gives floor(0.9) = 0, so a form with
  // so few hit points does not heal.
  const auto amount = static_cast<int16_t>(static_cast<int32_t>(std::floor(static_cast<double>(hpMax) * 0.001 + 0.5)));
  return amount > 0 ? amount : int16_t{0};
}

void cFirstForm::playState(uint32_t track) { mSeq.play(getTrackHash(track)); }

// Lets a track that is already current run on. The wait actions need this because they follow the
// damage reaction as well as an attack, and the reaction has already put the stay track on.
void cFirstForm::playStateIfNew(uint32_t track) {
  if (getCurrentTrack() != getTrackHash(track)) playState(track);
}

bool cFirstForm::isStandby(const cActWork* manager) const {
  // A missing manager counts as standing by. Loops on !isStandby therefore end at once without
  // one, and the right side of their && may use the manager without a null check of its own.
  return manager == nullptr || manager->mActionHash == kStandbyHash;
}

// Returns false when there is no game manager, no demo, or the request is refused. Callers wait
// for a cue only on true, because otherwise that cue would never come.
bool cFirstForm::askEvent(int32_t number) {
  cGameManager* game = getGameManager();
  EvCmdSeq::cDemo* demo = game != nullptr ? game->getDemo() : nullptr;
  if (demo != nullptr && EvCmdSeq::requestEvent(demo, number)) return true;
  reportMissingEvent(number);
  return false;
}

// ---- hits ----

bool cFirstForm::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  return group.mFresh != 0 && attacker != nullptr && cHiddenAttack::dtiCast(attacker) != nullptr;
}

void cFirstForm::filterTakenDamage(const QelHitContact&, cHitResultData& result) {
  const int32_t floor = damageFloor(getHpMax());
  const int32_t hp = getHp();
  // With a maximum of 1000 the floor is 500: at 510 hit points a damage of 30 is cut to 10, and at
  // 500 it is cut to 0. Below the floor the allowance would be negative, so it becomes 0 and a hit
  // never adds hit points.
  if (hp - result.mDamage < floor) {
    const int32_t allowed = hp - floor;
    result.mDamage = static_cast<int16_t>(allowed > 0 ? allowed : 0);
  }
}

bool cFirstForm::onDamageApplied(const QelHitContact&, uint8_t fresh, cHitResultData&) {
  if (fresh != 0) countHit();
  return false;
}

void cFirstForm::countHit() {
  ++mHitCount;
  // Hit 9 is a multiple of 3 too, but this test sends it to the death branch. Later hits also land
  // there, and the hash check keeps them from restarting a death already under way.
  if (mHitCount < kDeathHit) {
    if (mHitCount % kReactionEvery == 0) changeAction(&cFirstForm::coActionDamage, "coActionDamage");
  } else if (mActionHash != kDeadHash) {
    changeAction(&cFirstForm::coActionDead, "coActionDead");
  }
}

// The flags are set here and not cleared again, and the waiting actions test them every frame, so
// a cue that arrives before its wait begins is not lost.
void cFirstForm::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command == kCmdDemo && a == kDamageDemoEnded) {
    mDamageDemoEnded = 1;
    return;
  }
  if (command == kCmdDemo && a == kDeathDemoCue) {
    mDeathDemoCue = 1;
    return;
  }
  cBsWork07::onEventCommand(command, a, b);
}

// ---- battle ----

void cFirstForm::startBattleTasks() {
  cBsWork07::startBattleTasks();
  {
    cRainManager* rain = new cRainManager(0, 0, 0, 0);
    // A manager left from an earlier start is asked to leave, so two never run for one form. The
    // tag, place and owner are set before the new one joins its layer, so that it has them from
    // its first frame.
    if (mRainManager) mRainManager->requestRemove();
    mRainManager = rain;
    rain->setContextWord(getContextWord());
    FirstForm::placeSubActor(*rain, mObjController.mPosition);
    rain->attachOwner(this);
    rain->attachToLayer(FirstForm::kManagerGroup, nullptr);
  }
  {
    cGaleManager* gale = new cGaleManager(0, 0, 0, 0);
    if (mGaleManager) mGaleManager->requestRemove();
    mGaleManager = gale;
    gale->setContextWord(getContextWord());
    FirstForm::placeSubActor(*gale, mObjController.mPosition);
    gale->attachOwner(this);
    gale->attachToLayer(FirstForm::kManagerGroup, nullptr);
  }
  mStatusFlags |= kStatusUntargetable;
}

// Each radiator must be higher than the body's position plus half its height: at y = 100 the line
// is 164. Empty slots are skipped, and a missing manager gives true so that the rain action does
// not wait on it.
bool cFirstForm::areRadiatorsAbove() {
  cRainManager* rain = rainManager();
  if (rain == nullptr) return true;
  const float line = mObjController.mPosition.y + kBoxHeight / 2;
  for (const auto& r : rain->mRadiators)
    if (r && !(r->mObjController.mPosition.y > line)) return false;
  return true;
}

// True once each gale is more than 88 units, half the body's width, from where it was placed, to
// either side. An empty list also gives true, which is why coActionGale first waits for a moving
// gale.
bool cFirstForm::haveGalesLeft() {
  cGaleManager* gales = galeManager();
  if (gales == nullptr) return true;
  for (const auto& g : gales->gales())
    if (g && !(std::fabs(g->mObjController.mPosition.x - g->mPlacedPos.x) > kBoxWidth / 2)) return false;
  return true;
}

void cFirstForm::stopAttacks() {
  if (cRainManager* rain = rainManager(); rain != nullptr && !isStandby(rain)) rain->forceQuit();
  if (cGaleManager* gales = galeManager(); gales != nullptr && !isStandby(gales)) gales->forceQuit();
  // The shells are gathered first and ended after the walk, so that starting their deaths cannot
  // change the group while it is being walked.
  std::vector<cGaleShell*> shells;
  if (cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies))
    enemies->forEach([&](QelWorkBase* w) {
      if (cGaleShell* s = cGaleShell::dtiCast(w); s != nullptr && !s->isKill()) shells.push_back(s);
    });
  for (cGaleShell* s : shells) s->startActionDieCommon();
}

// There is no yield here, so the defeat, the stop and the end of the death follow one another in a
// single pass. The explosions belong to coActionDead.
bool cFirstForm::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  notifyBossDefeated();
  stopMove();
  notifyBossDeathEnd();
  endAsDefeated();
  QEL_CO_END();
}

bool cFirstForm::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN();
  L.player = mSeq.play(getTrackHash(kStart));
  // The sounds run beside this wait under their own key and get the same player, so they can tell
  // when the entrance track is over.
  startCoroutine(&cFirstForm::coEventAppearanceSoundControl, new QelCoArgsPlayer(L.player.get()),
                 kEntranceSoundPriority);
  while (!playedOut(L.player)) QEL_CO_YIELD();
  playState(kStay);
  notifyBossAppearanceStart();
  QEL_CO_END();
}

bool cFirstForm::coEventAppearanceSoundControl(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t played = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgsPlayer);
  // Without a "body" node the coroutine ends before its first sound. The later check for "L_back"
  // costs only the last cue.
  if (mSeq.get() == nullptr || mSeq.get()->findNode(hashName("body"), true) == nullptr) QEL_CO_RETURN();
  FirstForm::playOneShot(*this, kEntranceSound);
  while (L.played == 0 && !playedOut(A.player)) {
    {
      QelObjSeq::QelNode* node = mSeq.get() != nullptr ? mSeq.get()->findNode(hashName("body")) : nullptr;
      // Testing for 9 or more, not exactly 9, keeps the cue when a long frame skips that key. The
      // counter makes it sound once, and a track that ends first drops it.
      if (node != nullptr && node->mCellKeyIndex >= 9) {
        FirstForm::playOneShot(*this, kBodyCueSound);
        ++L.played;
      }
    }
    QEL_CO_YIELD();
  }
  L.played = 0;
  if (mSeq.get() == nullptr || mSeq.get()->findNode(hashName("L_back"), true) == nullptr) QEL_CO_RETURN();
  while (L.played == 0 && !playedOut(A.player)) {
    {
      QelObjSeq::QelNode* node = mSeq.get() != nullptr ? mSeq.get()->findNode(hashName("L_back")) : nullptr;
      if (node != nullptr && node->mCellKeyIndex >= 1) {
        FirstForm::playOneShot(*this, kWingCueSound);
        ++L.played;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cFirstForm::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cFirstForm::coInterruptDemoControl, new QelCoArgs, kDemoNamePriority);
  startCoroutine(&cFirstForm::coHealHp, new QelCoArgs, kHealPriority);
  changeAction(&cFirstForm::coActionRainB, "coActionRainB");
  // coMain stays inside its call to this coroutine, so it idles while the actions run under their
  // own key.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cFirstForm::coInterruptDemoControl(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The demo may not exist yet when the fight starts, so it is looked for every frame; the name is
  // registered once and the coroutine ends.
  for (;;) {
    {
      cGameManager* game = getGameManager();
      if (game != nullptr && game->getDemo() != nullptr) {
        registerDemoName(kDemoName);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cFirstForm::coHealHp(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int16_t amount = 0; float timer = 0.0f;);
  QEL_CO_BEGIN();
  L.amount = healAmount(getHpMax());
  L.timer = kHealEvery;
  for (;;) {
    if (L.timer > 0.0f) L.timer -= getDeltaTime();
    // During a damage reaction the timer runs down and stays there, so the held-back heal comes in
    // the first frame after the reaction.
    if (L.timer <= 0.0f && mActionHash != kDamageHash) {
      L.timer = kHealEvery;
      changeHp(L.amount);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cFirstForm::coActionRainB(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLastAttack = kRain;
  playState(kAttack);
  if (rainManager() != nullptr) {
    // Three waits follow: for the manager to take the request and leave standby, for a radiator to
    // start moving, and for all of them to be above the body. Without the first, the later loops
    // would see a manager still in standby and end at once. They also end if the manager returns
    // to standby early.
    rainManager()->mRequest = 1;
    while (rainManager() != nullptr && isStandby(rainManager())) QEL_CO_YIELD();
    while (!isStandby(rainManager()) && !rainManager()->anyRadiatorIn(kMoveHash)) QEL_CO_YIELD();
    while (!isStandby(rainManager()) && !areRadiatorsAbove()) QEL_CO_YIELD();
  }
  changeAction(&cFirstForm::coActionWaitEndRainB, "coActionWaitEndRainB");
  QEL_CO_END();
}

bool cFirstForm::coActionWaitEndRainB(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playStateIfNew(kStay);
  // Without managers each step would start the next in the same frame for
  // ever: a missing manager costs a frame.
  if (rainManager() == nullptr) QEL_CO_YIELD();
  while (!isStandby(rainManager())) QEL_CO_YIELD();
  changeAction(&cFirstForm::coActionGale, "coActionGale");
  QEL_CO_END();
}

bool cFirstForm::coActionGale(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLastAttack = kGale;
  playState(kAttack);
  if (galeManager() != nullptr) {
    galeManager()->mRequest = 1;
    while (galeManager() != nullptr && isStandby(galeManager())) QEL_CO_YIELD();
    // The gale list must hold a gale that is already moving before haveGalesLeft is asked. The
    // isStandby test comes first because it also guards against a null manager.
    while (!isStandby(galeManager()) &&
           !(!galeManager()->gales().empty() && [&] {
             for (const auto& g : galeManager()->gales())
               if (g && g->mActionHash == kMoveHash) return true;
             return false;
           }()))
      QEL_CO_YIELD();
    while (!isStandby(galeManager()) && !haveGalesLeft()) QEL_CO_YIELD();
  }
  changeAction(&cFirstForm::coActionWaitEndGale, "coActionWaitEndGale");
  QEL_CO_END();
}

bool cFirstForm::coActionWaitEndGale(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playStateIfNew(kStay);
  if (galeManager() == nullptr) QEL_CO_YIELD();
  while (!isStandby(galeManager())) QEL_CO_YIELD();
  changeAction(&cFirstForm::coActionRainB, "coActionRainB");
  QEL_CO_END();
}

bool cFirstForm::coActionDamage(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Raised before the first wait, so the managers already see the new count when the ring resumes.
  ++mDamageCount;
  stopAttacks();
  playState(kDamage);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kDamageFrames));
  playStateIfNew(kStay);
  // Only the first reaction asks for the event; the one at hit 6 goes straight on to the closing
  // wait.
  if (mDamageCount == 1 && getGameManager() != nullptr && askEvent(kDamageEvent))
    while (!mDamageDemoEnded) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAfterFrames));
  // An interrupted attack is not repeated: after rain the ring resumes at the rain's wait step,
  // which leads to the gale, and the other way round.
  if (mLastAttack == kRain) changeAction(&cFirstForm::coActionWaitEndRainB, "coActionWaitEndRainB");
  else changeAction(&cFirstForm::coActionWaitEndGale, "coActionWaitEndGale");
  QEL_CO_END();
}

bool cFirstForm::coActionDead(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player; QelTask::QelCoArgs::SPtr bomb; bool scripted = false;);
  QEL_CO_BEGIN();
  stopAttacks();
  // Hits are switched off before the first wait, so nothing can strike the body during its death.
  setHitEnable(false);
  L.player = mSeq.play(getTrackHash(kDead));
  while (!playedOut(L.player)) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAfterFrames));
  L.scripted = getGameManager() != nullptr && askEvent(kDeathEvent);
  if (L.scripted)
    while (!mDeathDemoCue) QEL_CO_YIELD();
  if (QelObjSeq* sub = mSubSeq.get()) {
    sub->clearPaletteAnimes();
    sub->playPaletteAnime(hashName(FirstForm::kPaletteGroup), hashName("Whitefade"));
  }
  // The argument object is kept in the coroutine's locals because its isEnd tells when the
  // explosions started with it are over.
  L.bomb = new QelCoArgscoSubActionDieBomb;
  startCoroutine(&cFirstForm::coSubActionDieBomb, L.bomb.get(), kActionPriority, true);
  while (!L.bomb->isEnd()) QEL_CO_YIELD();
  // Without its event nothing would end the fight: the common death reports
  // the defeat and marks the form beaten.
  if (!L.scripted) startActionDieCommon();
  QEL_CO_END();
}

}  // namespace BsWork07
