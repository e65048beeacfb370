/*
 * Runs the fight as a set of coroutines that share a few state members. coInitialize finds the
 * floor, fixes mHomeX and starts coEye and coBody, which redraw each frame from mEyeState,
 * mMoveState and mBodyState as the other coroutines set them. coMain then starts the rush loop,
 * the hit registration and the stay and escape actions, and turns the player's landings into
 * damage hits until the hit points are gone. coRush runs one coSubRush at a time and waits for it
 * through its argument object. coActionDieCommon plays the death and never returns.
 */
#include "game/bosses/boss06/cBsWork06.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/boss06/cEshBsWork06DamageHit.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/events/cEventBossTable.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWorkGnrt.h"

QEL_DEFINE_DTI(cBsWork06, cBsWork)

using GmkWorkGnrt::cGmkWorkGnrtBs06;

cBsWork06::CombatModeHook cBsWork06::sCombatModeCantra = nullptr;

namespace {

const HitAttackData kBodyAttack[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kBodyRectKinds[1] = {0};

constexpr float kMapExtent = 30.0f;
constexpr float kFloorDepth = 64.0f;
// The player stands on the boss within these bounds around its position.
constexpr float kTopHalfWidth = 64.0f, kTopLow = 64.0f, kTopHigh = 96.0f;
constexpr float kPupilReach = 192.0f, kPupilSpeed = 0.125f, kPupilShift = 20.0f;

// Main-sequence and side-floor tracks by body row.
struct BodyRow {
  const char* main;
  const char* side;
};
// The rows are not in BodyState order: coBody maps rush to row 2 and dying to row 1, and row 3 is
// the way out of a rush.
constexpr BodyRow kBodyRows[4] = {{"Wait_yuka_eye", "Wait_yuka_none"},
                                  {"Death_in", "Wait_yuka_none"},
                                  {"Rushend1_in", "Rushend1_in_none"},
                                  {"Rushend1_out", "Rushend1_out_none"}};

// coEye and coBody ask for a track every frame; playing it only when the hash differs keeps a
// running track from starting over.
void playIfNew(cObjSeq& seq, const char* track) {
  QelObjSeq* s = seq.get();
  const uint32_t hash = hashName(track);
  if (s != nullptr && s->trackHash() != hash) seq.play(hash);
}

void setVisible(cObjSeq& seq, bool visible) {
  if (QelObjSeq* s = seq.get()) s->mParams.mVisible = visible ? 1 : 0;
}

bool trackEnded(const cObjSeq& seq) { return QelObjSeq::QelPlayer::isTimeUp(seq.get() ? seq.get()->player() : nullptr); }

}  // namespace

cBsWork06::cBsWork06(int32_t a, int32_t b, int32_t c, int32_t d) : cBsWork(a, b, c, d) {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = "Bs06_01.osb";
  desc.mMainTrack = hashName("Wait_yuka_eye");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Bs06_01.osp"));
  desc.mDamageTrack = static_cast<int32_t>(hashName("Wait_yuka_eye"));
  desc.mRectAttrs = kBodyAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyRectKinds;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mDrawLayer = kLayer;
  setupResource(desc);
  mSeq.play(hashName("Wait_yuka_eye"));
  mStatusFlags |= kStatusUntargetable;
}

cBsWork06::~cBsWork06() {
  // coMain attaches the generator to a task group, not to the boss as a child, so it is killed
  // here explicitly.
  if (cGmkWorkGnrtBs06* gen = generator()) gen->setKill(true);
  mGenerator = nullptr;
}

QelWorkBase* cBsWork06::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                      uint32_t) {
  // param becomes the first create argument, so a, b and c each move up one place.
  cBsWork06* work = new cBsWork06(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Null when no generator was made, when it no longer exists, or when it is marked for killing. The
// coroutines ask again after each yield because it can go away in between.
cGmkWorkGnrtBs06* cBsWork06::generator() const {
  cGmkWorkGnrtBs06* gen = mGenerator.get();
  return gen != nullptr && !gen->isKill() ? gen : nullptr;
}

bool cBsWork06::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  // The type test comes on top of the base rules, so a damage hit the base class refuses is still
  // refused.
  return cEshBsWork06DamageHit::dtiCast(attacker) != nullptr && cBsWork::canBeHitBy(attacker, contact);
}

// Notice 1 gives level 0, 2 gives level 1, and 3 or more gives level 2, the last row of the damage
// hit's table.
int32_t cBsWork06::damageLevelOf(int32_t noticeLevel) {
  if (noticeLevel <= 0) return -1;
  return std::min(noticeLevel - 1, 2);
}

cWork* cBsWork06::spawnDamageHit(int32_t level) {
  cEshBsWork06DamageHit* hit = cEshBsWork06DamageHit::create(this, level);
  if (hit == nullptr) return nullptr;
  hit->setContextWord(getContextWord());
  hit->mLayerIndex = mLayerIndex;
  addChild(hit);
  hit->QelObjParams::mParent = this;
  return hit;
}

bool cBsWork06::isPlayerOnTop() {
  cGameManager* gm = getGameManager();
  cWork* player = gm != nullptr ? gm->getPlayer() : nullptr;
  if (player == nullptr) return false;
  const QelVec3 p = player->mObjController.mPosition, me = mObjController.mPosition;
  // coInitialize places the boss 64 below the ground it finds, so a player standing at that ground
  // height is exactly on the low bound. The bounds are inclusive for that reason to hold.
  return p.x >= me.x - kTopHalfWidth && p.x <= me.x + kTopHalfWidth && p.y >= me.y + kTopLow &&
         p.y <= me.y + kTopHigh;
}

// The gap between the two limits stops the mode from flickering. Switched on at 20, it survives
// uncleared waves healing to 30 and 40 and goes off at 50. The mode changes only when this is
// called, so a value reached between two calls has no effect.
bool cBsWork06::isLowHpMode() {
  const int32_t hp = getHp();
  if (mLowHpMode == 0 && hp <= kLowHpOn) mLowHpMode = 1;
  else if (mLowHpMode != 0 && hp >= kLowHpOff) mLowHpMode = 0;
  return mLowHpMode != 0;
}

// Bit i of the bag marks entry i as used. Four draws from an empty bag give four different
// entries; the fifth empties it first, so it may repeat the fourth.
int32_t cBsWork06::drawFromBag(uint8_t& bag) {
  const auto unused = [&] {
    int32_t n = 0;
    for (int32_t i = 0; i < 4; ++i)
      if ((bag & (1u << i)) == 0) ++n;
    return n;
  };
  int32_t count = unused();
  if (count == 0) {
    bag = 0;
    count = 4;
  }
  // r is a place to start searching, not a rank among the unused entries. With entries 0 and 1
  // used, count is 2 and r is 0 or 1, and both lead to entry 2.
  const int32_t r = static_cast<int32_t>(getRandom() % static_cast<uint32_t>(count));
  // The first unused entry at or past r; the bag always holds one.
  for (int32_t pass = 0; pass < 2; ++pass)
    for (int32_t i = pass == 0 ? r : 0; i < 4; ++i)
      if ((bag & (1u << i)) == 0) {
        bag = static_cast<uint8_t>(bag | (1u << i));
        return i;
      }
  return 0;
}

void cBsWork06::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

void cBsWork06::moveX(float dx) {
  setControllerPosition(mObjController.mPosition + QelVec3(dx, 0.0f, 0.0f));
}

void cBsWork06::startStay() {
  // Four stays drawn from a full round of the bag last 300, 240, 240 and 180 frames in random
  // order, 960 together.
  changeAction(&cBsWork06::coActionStay, "coActionStay", new QelCoArgsFrames(kStayFrames[drawFromBag(mStayBag)]));
}

// ---- behaviour ----

bool cBsWork06::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    uint8_t hit = 0;
    const float ground = queryMapPoint(*this, mObjController.mPosition, static_cast<uint32_t>(kMapExtent), 0, &hit);
    QelVec3 at = mObjController.mPosition;
    // With no map point found, the boss keeps the height it was placed at.
    if (hit) at.y = ground - kFloorDepth;
    setPosition(at.x, at.y, at.z);
    // Has to be set before coBody starts, which measures the back and side pieces from it, and
    // before any escape.
    mHomeX = at.x;
  }
  if (!isBossAlive(kFightId)) {
    // This call yields for ever, so a boss already beaten gets no battle tasks and no eye or body
    // coroutine.
    QEL_CO_CALL_ARGS(coActionDeadAfter, new QelCoArgsPlain);
    QEL_CO_RETURN();
  }
  startBattleTasks();
  mEyeState = kEyeOpening;
  mMoveState = kAppearing;
  mBodyState = kBodyNormal;
  startCoroutine(&cBsWork06::coEye, new QelCoArgsPlain, 257);
  startCoroutine(&cBsWork06::coBody, new QelCoArgsPlain, 257);
  setHitEnable(false);
  QEL_CO_CALL_ARGS(coEventAppearanceMain, new QelCoArgscoEventAppearanceMain);
  setHitEnable(true);
  QEL_CO_END();
}

bool cBsWork06::coActionDeadAfter(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Three waits in a row: the player steps onto the floor, the opening plays, and the battle is
// reported as started. Only then does coInitialize turn hits on.
bool cBsWork06::coEventAppearanceMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isPlayerOnTop()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(coEventAppearanceStart, new QelCoArgscoEventAppearanceStart);
  while (!isBossBattleStarted()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork06::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setBossEventCode(kFightId);
  mBodyState = kBodyNormal;
  mMoveState = kAppearing;
  mEyeState = kEyeOpening;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(120.0f));
  // The step from opening to open makes coEye play the sound and "Start2"; the 60 frames that
  // follow leave time for it before the notice goes out.
  mEyeState = kEyeOpen;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  notifyBossAppearanceStart();
  QEL_CO_END();
}

bool cBsWork06::coMain(QEL_CO_PARAMS) {
  // Both lists are emptied when the coroutine ends or is unwound.
  struct Clear {
    ~Clear() {
      if (boss) {
        boss->mHitRects.mAttackRects.clear();
        boss->mHitRects.mDefenceRects.clear();
      }
    }
    // Weak, so the destructor can tell whether the boss still exists when the locals are torn
    // down.
    QelTWeakPointer<cBsWork06> boss;
  };
  QEL_CO_LOCALS(Clear clear;);
  QEL_CO_BEGIN();
  if (!isBossAlive(kFightId)) QEL_CO_RETURN();
  L.clear.boss = this;
  mEyeState = kEyeOpen;
  mMoveState = kStaying;
  mBodyState = kBodyNormal;
  mHitRects.mDefenceRects.clear();
  // The damage hit's rectangle has the same 0, 64 as its first two values, so it meets this strip
  // when hung under the boss.
  mHitRects.mDefenceRects.push_back({kFloorRect[0], kFloorRect[1], kFloorRect[2], kFloorRect[3], 0});
  if (hasSceneTaskGroup(kTaskGroup)) {
    cGmkWorkGnrtBs06::SPtr gen = cGmkWorkGnrtBs06::create(mObjController.mPosition);
    if (gen) {
      gen->attachToLayer(kTaskGroup, nullptr);
      mGenerator = gen.get();
    }
  }
  startCoroutine(&cBsWork06::coRush, new QelCoArgsPlain, 144);
  startCoroutine(&cBsWork06::coRegistHitRect, new QelCoArgsPlain, 512);
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(true);
  // From here the stay and escape actions replace each other through changeAction, while this loop
  // keeps watching the player beside them.
  startStay();
  while (!isHpEmpty()) {
    {
      cGameManager* gm = getGameManager();
      cPlWork* player = gm != nullptr ? cPlWork::dtiCast(gm->getPlayer()) : nullptr;
      if (player != nullptr && player->mWorkDef == kGuestWorkDef && sCombatModeCantra != nullptr)
        sCombatModeCantra(player, this);
      if (player != nullptr && player->mActionNotice) {
        // A signed byte: the tank's "none" (255) reads as -1.
        const int32_t notice = static_cast<int8_t>(player->mActionNotice->mNoticeKind);
        const int32_t level = damageLevelOf(notice);
        if (level >= 0 && player->isOnFloor()) spawnDamageHit(level);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork06::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsFrames);
  setHitEnable(true);
  mMoveState = kStaying;
  // The drawn time is a minimum. After it the boss stays on until isLowHpMode reports true, so
  // with plenty of hit points it never leaves.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  while (!isLowHpMode()) QEL_CO_YIELD();
  // A remainder of 0 to 8 gives 180 to 420 frames in steps of 30; a remainder of 4, for example,
  // gives 300.
  changeAction(&cBsWork06::coActionEscape, "coActionEscape",
               new QelCoArgsFrames(float((getRandom() & 0xFFFFu) % 9u) * 30.0f + 180.0f));
  QEL_CO_END();
}

bool cBsWork06::coActionEscape(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsFrames);
  // Out of reach while away.
  setHitEnable(false);
  mMoveState = kSliding;
  // At 6 pixels a frame and a delta of 1, the 512 pixels take 86 frames.
  while (mObjController.mPosition.x > mHomeX - kAway) {
    moveX(getDeltaTime() * kSlideSpeed);
    QEL_CO_YIELD();
  }
  L.timer = A.frames;
  while (L.timer > 0.0f) {
    moveX(getDeltaTime() * kSlideSpeed);
    // The floor keeps scrolling in a 512-pixel loop.
    if (mObjController.mPosition.x <= mHomeX - kLoop) moveX(kAway);
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  // The loop above leaves the boss between 1024 and 512 left of home. Adding 1536 puts it between
  // 512 and 1024 right of home, so it comes back still moving left.
  moveX(kAway + kLoop);
  mMoveState = kReturning;
  for (;;) {
    moveX(getDeltaTime() * kSlideSpeed);
    if (mObjController.mPosition.x <= mHomeX) {
      // The last step can overshoot by a few pixels; setting x to mHomeX keeps the error from
      // adding up over several escapes.
      setControllerPosition(QelVec3(mHomeX, mObjController.mPosition.y, mObjController.mPosition.z));
      startStay();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork06::coEye(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq eye; cObjSeq pupilL; cObjSeq pupilR; float p = 0.0f; uint8_t opened = 0;);
  QEL_CO_BEGIN();
  L.eye.load("Bs06_01.osb", this, kEyeLayer);
  L.eye.play(hashName("eye1"));
  L.pupilL.load("Bs06_01.osb", this, kEyeLayer);
  L.pupilL.play(hashName("eye2_l"));
  L.pupilR.load("Bs06_01.osb", this, kEyeLayer);
  L.pupilR.play(hashName("eye2_r"));
  for (;;) {
    {
      bool pupils = false;
      if (mEyeState == kEyeHidden) {
        setVisible(L.eye, false);
        L.p = 0.0f;
      } else if (mEyeState == kEyeOpening) {
        setVisible(L.eye, true);
        playIfNew(L.eye, "Start1");
        // Arms the opening: the first frame in kEyeOpen uses the flag up, so the sound and
        // "Start2" come once per opening. Without it, kEyeOpen goes straight to "eye1".
        L.opened = 1;
      } else if (mEyeState == kEyeOpen && L.opened) {
        playOneShot(kEyeOpenSound);
        playIfNew(L.eye, "Start2");
        L.opened = 0;
      } else if (mEyeState == kEyeOpen) {
        QelObjSeq* s = L.eye.get();
        // The pupils stay hidden until "Start2" has run out. Once "eye1" plays, the hash test
        // alone keeps this branch taken.
        if (s == nullptr || s->trackHash() != hashName("Start2") || trackEnded(L.eye)) {
          playIfNew(L.eye, "eye1");
          pupils = true;
        }
      } else {
        playIfNew(L.eye, "eye1");
      }
      setVisible(L.pupilL, pupils);
      setVisible(L.pupilR, pupils);
      if (pupils) {
        float t = 0.0f;
        if (mMoveState == kStaying || mMoveState == kReturning) {
          cGameManager* gm = getGameManager();
          cWork* player = gm != nullptr ? gm->getPlayer() : nullptr;
          if (player != nullptr)
            t = std::clamp((player->mObjController.mPosition.x - mObjController.mPosition.x) / kPupilReach, -1.0f,
                           1.0f);
        } else if (mMoveState == kSliding) {
          t = -1.0f;
        }
        // p closes in on t without passing it. A player 96 pixels to the right gives t = 0.5,
        // reached from 0 in 4 frames at a delta of 1, and the pupils then sit 10 pixels to the
        // right.
        const float step = getDeltaTime() * kPupilSpeed;
        if (L.p < t) L.p = std::min(L.p + step, t);
        else if (L.p > t) L.p = std::max(L.p - step, t);
      } else {
        L.p = 0.0f;
      }
      L.pupilL.setPos(QelVec3(L.p * kPupilShift, 0.0f, 0.0f));
      L.pupilR.setPos(QelVec3(L.p * kPupilShift, 0.0f, 0.0f));
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork06::coBody(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq back; cObjSeq sides[2]; uint8_t rush = 0;);
  QEL_CO_BEGIN();
  L.back.load("Bs06_01.osb", this, kEyeLayer);
  L.back.play(hashName("Wait_yuka_oku"));
  mSeq.play(hashName(kBodyRows[0].main));
  for (cObjSeq& side : L.sides) {
    side.load("Bs06_01.osb", this, kLayer);
    side.play(hashName(kBodyRows[0].side));
    if (QelObjSeq* s = side.get()) s->pause();
  }
  for (;;) {
    {
      // The back stays where the boss was placed.
      L.back.setPos(QelVec3(mHomeX - mObjController.mPosition.x, 0.0f, 0.0f));
      int32_t row = 0;
      bool shown = true;
      switch (mBodyState) {
        case kBodyHidden: shown = false; break;
        case kBodyRush:
          // Remembers the rush, so that the first normal frame after it starts row 3 instead of
          // going straight to row 0.
          L.rush = 1;
          row = 2;
          break;
        case kBodyDying: row = 1; break;
        case kBodyNormal:
          if (L.rush) {
            L.rush = 0;
            row = 3;
          } else {
            // Row 3 is held until its track has ended; choosing row 0 earlier would cut
            // "Rushend1_out" short.
            row = mSeq.get() != nullptr && mSeq.get()->trackHash() == hashName("Rushend1_out") && !trackEnded(mSeq)
                      ? 3
                      : 0;
          }
          break;
        default: break;
      }
      setVisible(mSeq, shown);
      for (cObjSeq& side : L.sides) setVisible(side, shown);
      if (shown) {
        playIfNew(mSeq, kBodyRows[row].main);
        // The copies go on the side towards home, so the floor has no gap there. With the boss at
        // home - 700 they stand at home - 188 and home + 324; on the way back, at home + 800, at
        // home + 288 and home - 224.
        const float sign = mObjController.mPosition.x > mHomeX ? -1.0f : 1.0f;
        for (int32_t h = 1; h <= 2; ++h) {
          cObjSeq& side = L.sides[h - 1];
          playIfNew(side, kBodyRows[row].side);
          side.setPos(QelVec3(sign * kAway * float(h), 0.0f, 0.0f));
          QelObjSeq* s = side.get();
          // The side pieces take their time from the main sequence every frame, so their animation
          // cannot drift from it.
          if (s != nullptr && s->player() != nullptr) s->player()->setTime(mSeq.getTime());
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork06::coRush(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr sub;);
  QEL_CO_BEGIN();
  for (;;) {
    if (isHpEmpty()) QEL_CO_RETURN();
    // Held in a local so that isEnd can be polled after the coroutine has started.
    L.sub = new QelCoArgsWave(drawFromBag(mRushBag));
    startCoroutine(&cBsWork06::coSubRush, L.sub.get(), 144);
    mBodyState = kBodyRush;
    while (!L.sub->isEnd()) QEL_CO_YIELD();
    // Goes round to the test at the top and ends, leaving mBodyState alone; setting it to normal
    // here could overwrite the dying state.
    if (isHpEmpty()) continue;
    mBodyState = kBodyNormal;
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRushRest));
  }
  QEL_CO_END();
}

bool cBsWork06::coSubRush(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; QelTask::QelCoArgs::SPtr effect;);
  QEL_CO_BEGIN_ARGS(QelCoArgsWave);
  if (cGmkWorkGnrtBs06* gen = generator()) {
    gen->mRushGroup = A.wave;
    gen->mRushRequest = true;
    gen->mRushActive = true;
  }
  playOneShot(kRushStartSound);
  L.timer = kRushTime;
  for (;;) {
    {
      cGmkWorkGnrtBs06* gen = generator();
      // Four ways out: the boss is beaten, the generator is gone, the time is up, or the generator
      // has ended the rush itself. The generator is fetched anew on each pass.
      if (isHpEmpty() || gen == nullptr || L.timer <= 0.0f || !gen->mRushActive) break;
    }
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  {
    cGmkWorkGnrtBs06* gen = generator();
    // A generator that is gone counts as a cleared wave, so there is no heal. What remains below
    // is a wave still active at the end of the time or at the boss's death.
    if (gen == nullptr || !gen->mRushActive) {
      playOneShot(kRushClearSound);
      QEL_CO_RETURN();
    }
    playOneShot(kRushFailSound);
    L.effect = new QelCoArgsPlain;
    startCoroutine(&cBsWork06::coRusnEndEff, L.effect.get(), kActionPriority);
    gen->stopRush();
    // A beaten boss must not get hit points back, as coMain and coRush both test for empty ones.
    if (!isHpEmpty()) changeHp(kRushHeal);
  }
  while (!L.effect->isEnd()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork06::coRusnEndEff(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq effect;);
  QEL_CO_BEGIN();
  L.effect.load("Bs06_01.osb", this, kLayer);
  // The offset cancels the boss's distance from home, so the effect starts at the home position
  // even during an escape.
  L.effect.setPos(QelVec3(mHomeX - mObjController.mPosition.x, 0.0f, 0.0f));
  L.effect.play(hashName("Rushend1_eff"));
  while (L.effect.get() != nullptr && !trackEnded(L.effect)) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork06::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Registration is repeated each frame from the current lists, so once coMain's cleanup has
    // emptied them the boss offers no rectangle.
    mHitRects.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork06::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr roomBomb; QelTask::QelCoArgs::SPtr fade;);
  QEL_CO_BEGIN();
  playOneShot(kDeathSound);
  mEyeState = kEyeHidden;
  mMoveState = kAppearing;
  mBodyState = kBodyDying;
  playOneShot(kDefeatSound);
  shakeCamera(16.0f, 10.0f);
  notifyBossDefeated();
  cEmWork::stopMove();
  L.roomBomb = new QelCoArgscoSubActionRoomBomb;
  L.fade = new QelCoArgsPlain;
  // The bomb and the fade run side by side. The two waits after them pass when both have ended,
  // whichever is first, and only then is the end of the death announced.
  startCoroutine(&cBsWork::coSubActionRoomBomb, L.roomBomb.get(), kActionPriority);
  startCoroutine(&cBsWork06::coSubActionDieFade, L.fade.get(), kActionPriority);
  while (!L.roomBomb->isEnd()) QEL_CO_YIELD();
  while (!L.fade->isEnd()) QEL_CO_YIELD();
  notifyBossDeathEnd();
  // Not placed again by its set entry; it stays as the dead floor.
  mWorkFlags |= kWorkFlagDead;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork06::coSubActionDieFade(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(120.0f));
  playOneShot(kFadeSound);
  if (EvCmdSeq::cEventSequence* seq = getEventSequence()) seq->setupFade(kWhiteWipeFade, kFadeFrames);
  // The fade runs for these 64 frames; waiting them out keeps coActionDieCommon from announcing
  // the end before the fade is over.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kFadeFrames));
  QEL_CO_END();
}
