/*
 * Drives a walking hanger that carries three bells and can let them go as free fliers. The
 * hanger's states call actions as sub-coroutines, and playBody passes each body track on to the
 * hanging group as a matching state, so the two stay in step. On release, or on a kill while the
 * group is alive, three cBellBomber works are created at the group's node points, each with its
 * own row of the trio table. They rise, then follow the player at fixed offsets and drop volleys
 * of shells.
 */
#include "game/enemies_side/cEmWorkS13.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemies_side/cEmWorkS11.h"
#include "game/enemy_shots/cEshWorkEmS13.h"

QEL_DEFINE_DTI(EmWorkS13::cBellBomber, cEmWork)
QEL_DEFINE_DTI(EmWorkS13::cHangedBellBomber, cEmWork)
QEL_DEFINE_DTI(EmWorkS13::cHangerBell, cEmWork)

namespace EmWorkS13 {
namespace {

// The trio by row b: the appearance motions over 60 frames (x toward the
// facing with its mode, y upward, ease-out) and the tracking offsets.
struct TrioRow {
  int32_t xMode;
  float x, y;
  QelVec3 offset;
};
// The row is the bomber's creation int b, set in releaseBellBombers. The offsets place the three
// 56 pixels left, 8 right and 56 right of the player, 64 above, so they don't gather at one point.
const TrioRow kTrio[3] = {{0, 64.0f, 48.0f, QelVec3(-56.0f, 64.0f, 0.0f)},
                          {0, 32.0f, 64.0f, QelVec3(8.0f, 64.0f, 0.0f)},
                          {3, -16.0f, 80.0f, QelVec3(56.0f, 64.0f, 0.0f)}};
constexpr float kAppearFrames = 60.0f;

// Two contact attacks of the hanger, one of the bells; damage 2.
const HitAttackData kBodyAttacks[2] = {{HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0},
                                       {HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0}};
const uint32_t kBodyDefence[2] = {0, 0};

// The body tracks and the bells' state each sets (kNoState: none).
struct BodyTrack {
  const char* name;
  int32_t state;
};
// Indexed by Body in playBody, so the rows must follow that enum. The drill's stop has no bell
// state because coStateDrill moves on to its own stop track.
const BodyTrack kBodyTracks[cHangerBell::kBodyCount] = {
    {"Body_Wait", cHangedBellBomber::kStay},
    {"Body_Move", cHangedBellBomber::kMove},
    {"Body_Turnaround", cHangedBellBomber::kTurn},
    {"Body_DrillAttack_Sign", cHangedBellBomber::kDrillSign},
    {"Body_DrillAttack", cHangedBellBomber::kDrill},
    {"Body_DrillAttack_Stop", cHangedBellBomber::kNoState},
    {"Body_DrillAttack_Back", cHangedBellBomber::kDrillEnd},
    {"Body_BelbomarAttack_Sign", cHangedBellBomber::kRelease},
    {"Body_BelbomarAttack", cHangedBellBomber::kRelease},
};

// The bells' states: the coroutine's name and the track it plays.
struct BellState {
  const char* coroutine;
  const char* track;
};
// Indexed by the bell state. The names also tell the states apart in mActionHash, since most rows
// share coStatePlay. The tracks of the drill and release rows are not read: those coroutines name
// their own.
const BellState kBellStates[cHangedBellBomber::kStateCount] = {
    {"coStateStay", "3BB_Wait"},
    {"coStateMove", "3BB_Move"},
    {"coStateTurn", "3BB_Turnaround"},
    {"coStateDrillSign", "3BB_DrillAttack_Sign"},
    {"coStateDrill", "3BB_DrillAttack"},
    {"coStateDrillEnd", "3BB_DrillAttack_Back"},
    {"coStateRelease", "3BB_BelbomarAttack_Sign"},
};
const char* const kBellNodes[3] = {"BB1", "BB2", "BB3"};

// Common to the hanger and the hanging bells. The caller must still fill in the box size and the
// attack and defence counts, at most 2 given the arrays.
cEmWork::cResourceDesc hangerDesc(const char* firstTrack) {
  cEmWork::cResourceDesc desc;
  desc.mOsbName = "Emv13_01.osb";
  desc.mMainTrack = hashName(firstTrack);
  desc.mDamageTrack = static_cast<int32_t>(hashName(firstTrack));
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv13_01.osp"));
  desc.mPaletteLabels[0] = hashName("Wait");
  desc.mPaletteLabels[1] = hashName("Damage");
  desc.mPaletteLabels[2] = 0;
  desc.mBoxFlags = 0x80000u;
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectKinds = kBodyDefence;
  desc.mHitParamLabel = "EMV13_01";
  return desc;
}

}  // namespace

// ---- the free bell bomber ----

cBellBomber::cBellBomber(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setupResource(EmWorkS11::flierDesc("Emv11_02.osb", "Emv11_02.osp", "EMV11_02"));
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
  emside::faceTo(*this, mDirection);
}

cBellBomber::~cBellBomber() = default;

// Outside 0 to 2 the result is -1: the bomber then has no appearance motion and getTrackTarget
// returns its own position, so it stays where it is.
int32_t cBellBomber::trioRow() const {
  const int32_t b = mCreateArgs[1];
  return b >= 0 && b < 3 ? b : -1;
}

QelVec3 cBellBomber::getTrackTarget() {
  const int32_t row = trioRow();
  if (row < 0) return mObjController.mPosition;
  QelVec3 p;
  getTargetPlayerPos(p, true);
  const QelVec3& o = kTrio[row].offset;
  // The offset is not mirrored by the facing, so each bomber keeps its side of the player when it
  // turns.
  return QelVec3(p.x + o.x, p.y + o.y, p.z + o.z);
}

// Turns toward the player and watches the screen while the states run as separate actions. At an
// equal x it faces left.
bool cBellBomber::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cBellBomber::coStateAppear, "coStateAppear");
  for (;;) {
    {
      QelVec3 p;
      getTargetPlayerPos(p, true);
      const int32_t facing = p.x > mObjController.mPosition.x ? kDirRight : kDirLeft;
      if (facing != mDirection) emside::faceTo(*this, facing);
    }
    if (!isNearScreen()) {
      requestRemove();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBellBomber::coStateAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playTrack(*this, "Move", true);
  if (const int32_t row = trioRow(); row >= 0) {
    const TrioRow& r = kTrio[row];
    // The x motion is mirrored by the facing: the third row's -16 means it first backs off 16
    // pixels.
    mObjController.tween(QelObjController::kPosX, r.xMode, false, isFacingLeft() ? -r.x : r.x, kAppearFrames);
    mObjController.tween(QelObjController::kPosY, 2, false, r.y, kAppearFrames);
  }
  // As long as the tweens above, so they finish before they are stopped. A bomber without a row
  // waits just the same.
  QEL_CO_WAIT(60);
  mObjController.stopMoveTweens();
  QEL_CO_WAIT(30);
  changeAction(&cBellBomber::coStateTrack, "coStateTrack");
  QEL_CO_END();
}

bool cBellBomber::coStateTrack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float retarget = 0.0f; float volley = 0.0f;);
  QEL_CO_BEGIN();
  emside::playTrack(*this, "Move", true);
  // Both timers start at 0, so the first step and the first volley come in the first pass.
  L.retarget = 0.0f;
  L.volley = 0.0f;
  for (;;) {
    {
      const float dt = getDeltaTime();
      L.retarget -= dt;
      if (L.retarget <= 0.0f) {
        L.retarget = kStepFrames;
        // The target is read once per step, so the bomber heads for where the player was when the
        // step began and corrects itself at the next one.
        const QelVec3 target = getTrackTarget();
        float vx = target.x - mObjController.mPosition.x, vy = target.y - mObjController.mPosition.y;
        const float d2 = vx * vx + vy * vy;
        // Shortens the step to kStepReach without changing its direction: for (30, 40), 50 long,
        // both parts are scaled by kStepReach / 50. A zero distance never gets to the division.
        if (d2 > kStepReach * kStepReach) {
          const float k = kStepReach / std::sqrt(d2);
          vx *= k;
          vy *= k;
        }
        mObjController.tween(QelObjController::kPosX, 0, false, vx, kStepFrames);
        mObjController.tween(QelObjController::kPosY, 0, false, vy, kStepFrames);
      }
      L.volley -= dt;
      if (L.volley <= 0.0f) {
        L.volley = kVolleyPeriod;
        // Runs as its own coroutine so that the tracking goes on during the volley.
        startCoroutine(&cBellBomber::coSubActionAttack, nullptr, kActionPriority);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Waits 5 frames, then tries a shell every 10: a count of 3 would give frames 5, 15 and 25. A
// shell that dropBellShell refuses still counts.
bool cBellBomber::coSubActionAttack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t count = 0;);
  QEL_CO_BEGIN();
  emside::playTrack(*this, "Attack_Shot", true);
  QEL_CO_WAIT(5);
  for (L.count = kVolleyShells; L.count > 0;) {
    EmWorkS11::dropBellShell(*this);
    // Leaves before the wait, so the closing track follows the last shell at once.
    if (--L.count == 0) break;
    QEL_CO_WAIT(10);
  }
  emside::playTrack(*this, "Attack_Back", true);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  emside::playTrack(*this, "Move", true);
  QEL_CO_END();
}

// ---- the hanging bells ----

cHangedBellBomber::cHangedBellBomber(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  cResourceDesc desc = hangerDesc("3BB_Wait");
  // No terrain box of their own: the hanger is the one that collides with the ground.
  desc.mBox[2] = 0;
  desc.mBox[3] = 0;
  desc.mRectAttrCount = 1;
  desc.mRectKindCount = 1;
  setupResource(desc);
  setWorkDef(kWorkDef);
}

cHangedBellBomber::~cHangedBellBomber() = default;

// Has nothing to decide by itself; the hanger changes the bells' state through setState.
bool cHangedBellBomber::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// A state outside the table is ignored and the running one goes on, which is what a body track
// without a bell state relies on.
void cHangedBellBomber::setState(int32_t state) {
  if (state < 0 || state >= kStateCount) return;
  const BellState& s = kBellStates[state];
  // The hanger's sign and its attack both ask for the release: once the
  // bells have begun to let go they are not hung up again.
  if (state == kRelease && mActionHash == hashName(s.coroutine)) return;
  if (state == kDrill) {
    changeAction(&cHangedBellBomber::coStateDrill, s.coroutine);
  } else if (state == kRelease) {
    changeAction(&cHangedBellBomber::coStateRelease, s.coroutine);
  } else {
    QelTSharedPointer<QelCoArgscoStatePlay> args(new QelCoArgscoStatePlay(hashName(s.track)));
    changeAction(&cHangedBellBomber::coStatePlay, s.coroutine, args.get());
  }
}

void cHangedBellBomber::getBomberOffsets(QelVec3 out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = mSeq.getNodeOffset(hashName(kBellNodes[i]));
}

bool cHangedBellBomber::coStatePlay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoStatePlay);
  mSeq.play(A.track);
  QEL_CO_END();
}

// Goes over to the stop track by itself, as the hanger's stop track sends no state.
bool cHangedBellBomber::coStateDrill(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playTrack(*this, "3BB_DrillAttack", true);
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  emside::playTrack(*this, "3BB_DrillAttack_Stop", true);
  QEL_CO_END();
}

// Plays the letting go to its end and then removes the group, after which liveGroup() yields null
// and the hanger walks on without bells.
bool cHangedBellBomber::coStateRelease(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playTrack(*this, "3BB_BelbomarAttack_Sign", true);
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}

// ---- the hanger ----

cHangerBell::cHangerBell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  cResourceDesc desc = hangerDesc("Body_Wait");
  desc.mBox[2] = 46;
  desc.mBox[3] = 47;
  desc.mRectAttrCount = 2;
  desc.mRectKindCount = 2;
  desc.mCenterOffset = QelVec3(0.0f, 16.0f, 0.0f);
  setupResource(desc);
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
  emside::faceTo(*this, mDirection);
  // The group is both a child work and tied to this one through QelObjParams::mParent. It takes
  // over the layer index, and mHangedGroup is kept for the state calls.
  cHangedBellBomber::SPtr group(new cHangedBellBomber(0, 0, 0, 0, userWord));
  group->mLayerIndex = mLayerIndex;
  addChild(group.get());
  group->QelObjParams::mParent = this;
  mHangedGroup = group.get();
}

cHangerBell::~cHangerBell() = default;

// param becomes creation int 0, which picks the first state. The position is taken as given;
// coMain lets the hanger fall if there is no ground.
QelWorkBase* cHangerBell::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                        int32_t c, uint32_t setName) {
  cHangerBell* work = new cHangerBell(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Go through this instead of mHangedGroup: a group already marked for removal can still be
// referenced there and must not get new states.
cHangedBellBomber* cHangerBell::liveGroup() const {
  cHangedBellBomber* group = mHangedGroup.get();
  return group != nullptr && !group->isKill() ? group : nullptr;
}

void cHangerBell::playBody(Body body) {
  const BodyTrack& t = kBodyTracks[body];
  // Repeated calls with the same track are dropped, so neither the body nor the bells start over.
  // It also means the bells get a state only when the body track changes.
  if (getCurrentTrack() == hashName(t.name)) return;
  mSeq.play(hashName(t.name));
  if (cHangedBellBomber* group = liveGroup()) group->setState(t.state);
}

bool cHangerBell::isPlayerInBox(const Box& box) {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  // Positive is in front of the hanger on both facings, so one box serves both sides. The edges
  // themselves are outside.
  const float ahead = (p.x - mObjController.mPosition.x) * facingSign();
  const float up = p.y - mObjController.mPosition.y;
  return box.x0 < ahead && ahead < box.x1 && box.y0 < up && up < box.y1;
}

bool cHangerBell::isPlayerBehind() {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  // An equal x is not behind, which keeps the hanger from turning back and forth while the player
  // is right above it.
  return (p.x - mObjController.mPosition.x) * facingSign() < 0.0f;
}

bool cHangerBell::isSolidAhead(float x, float y) {
  const QelVec3& at = mObjController.mPosition;
  const QelVec3 point(at.x + x * facingSign(), at.y + y, at.z);
  uint32_t code = getMapTileCodeAt(point);
  // Objects are asked only where the map cell is empty; a map code other than 0 decides alone,
  // even without the solid bit.
  if (code == 0) code = getObjAdjustCodeAt(point, mAdjustControl.get());
  return (code & kSolidBit) != 0;
}

// Blocked means a wall 16 pixels ahead at one of four heights, or no floor at both 24 and 40
// pixels. At x 100 facing left the floor points are 76 and 60, so a gap with ground at either
// point doesn't stop it.
bool cHangerBell::isBlockedAhead() {
  for (float y : {1.0f, 16.0f, 32.0f, 48.0f})
    if (isSolidAhead(16.0f, y)) return true;
  return !isSolidAhead(24.0f, -1.0f) && !isSolidAhead(40.0f, -1.0f);
}

// Also the way back when coStateTrack gives up. Creation int 0 chooses standing or patrolling;
// other values start no state and leave just the falling in coMain.
void cHangerBell::startInitialState() {
  switch (mCreateArgs[0]) {
    case 0:
      changeAction(&cHangerBell::coStateStay, "coStateStay");
      break;
    case 1:
      changeAction(&cHangerBell::coStatePatrol, "coStatePatrol");
      break;
    default:
      break;
  }
}

// The kPosX tween is the sign that the hanger is walking. Without one there is nothing to stop and
// the body track is left alone.
void cHangerBell::stopWalk() {
  if (!hasTweenChannel(QelObjController::kPosX)) return;
  playBody(kBodyWait);
  mObjController.stopTween(QelObjController::kPosX);
}

// Returns while a kPosX tween exists, so a walk keeps the direction it began with. Callers must
// stop the tween before a turn, or the hanger would go on the old way.
void cHangerBell::walkOn() {
  if (hasTweenChannel(QelObjController::kPosX)) return;
  playBody(kBodyMove);
  mObjController.tween(QelObjController::kPosX, 4, false, kWalkSpeed * facingSign(), 1.0f);
}

// Creates the three at the bells' node points, mirrored by the facing, and passes i as creation
// int b, which fixes each one's appearance motion and place above the player.
void cHangerBell::releaseBellBombers() {
  QelVec3 offsets[3];
  // If the group is already gone, the offsets keep their default value.
  if (cHangedBellBomber* group = liveGroup()) group->getBomberOffsets(offsets);
  const QelVec3& at = mObjController.mPosition;
  for (int32_t i = 0; i < 3; ++i) {
    cBellBomber::SPtr bomber(new cBellBomber(0, i, 0, 0, static_cast<int32_t>(getContextWord())));
    bomber->setPosition(at.x + offsets[i].x * facingSign(), at.y + offsets[i].y, 0.0f);
    emside::faceTo(*bomber, mDirection);
    if (hasSceneTaskGroup(kBomberGroup)) bomber->attachToLayer(kBomberGroup, nullptr);
  }
}

// A hanger killed with its bells still on sets them free. The local shared pointer holds the group
// until its removal has been requested; once the bells are gone, no second trio comes out.
void cHangerBell::onKilled(cHitLastHit& lastHit) {
  cEmWork::onKilled(lastHit);
  if (cHangedBellBomber::SPtr group = liveGroup()) {
    releaseBellBombers();
    group->requestRemove();
    mHangedGroup = nullptr;
  }
}

bool cHangerBell::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startInitialState();
  for (;;) {
    // Falling is handled here for all states: a short kPosY tween is renewed while there is no
    // ground and stopped on landing. The states test isGrounded() themselves to halt their walk.
    if (!isGrounded()) {
      if (!hasTweenChannel(QelObjController::kPosY))
        mObjController.tween(QelObjController::kPosY, 5, false, kFallStep, 1.0f);
    } else {
      mObjController.stopTween(QelObjController::kPosY);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHangerBell::coStateStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playBody(kBodyWait);
  while (!isPlayerInNearBox()) QEL_CO_YIELD();
  changeAction(&cHangerBell::coStateTrack, "coStateTrack");
  QEL_CO_END();
}

// Walks until the way is blocked, turns and goes on. The player is looked for only on the ground
// and after any turn, so the near box is tested with the new facing.
bool cHangerBell::coStatePatrol(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (!isGrounded()) {
      stopWalk();
    } else {
      if (isBlockedAhead()) {
        playBody(kBodyWait);
        // Needed before the turn: with the old tween still there, walkOn would not start one in
        // the new direction.
        mObjController.stopTween(QelObjController::kPosX);
        QEL_CO_CALL(coActionTurn);
        playBody(kBodyMove);
      }
      walkOn();
      if (isPlayerInNearBox()) {
        changeAction(&cHangerBell::coStateTrack, "coStateTrack");
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHangerBell::coStateTrack(QEL_CO_PARAMS) {
  // Countdowns in frames. They stand still in the air and while a called action runs, because they
  // are reduced only in the grounded part of the loop. A new run of this state starts them all
  // afresh, released included.
  QEL_CO_LOCALS(float cool = 60.0f; float stuck = 120.0f; float drill = 120.0f; float release = 120.0f;
                bool released = false;);
  QEL_CO_BEGIN();
  for (;;) {
    if (!isGrounded()) {
      stopWalk();
      QEL_CO_YIELD();
      continue;
    }
    if (isPlayerBehind()) {
      playBody(kBodyWait);
      mObjController.stopTween(QelObjController::kPosX);
      QEL_CO_CALL(coActionTurn);
      playBody(kBodyMove);
    }
    if (isBlockedAhead()) {
      playBody(kBodyWait);
      mObjController.stopTween(QelObjController::kPosX);
      // After 120 frames blocked the hanger goes back to its first state. One free pass restores
      // the full time, and attacks remain possible while it waits.
      L.stuck -= getDeltaTime();
      if (L.stuck <= 0.0f) {
        startInitialState();
        QEL_CO_RETURN();
      }
    } else {
      L.stuck = 120.0f;
      walkOn();
    }
    {
      const float dt = getDeltaTime();
      L.cool = std::max(L.cool - dt, 0.0f);
      L.drill = std::max(L.drill - dt, 0.0f);
    }
    // The comparisons with 0 are exact because std::max stops the timers there. The drill is
    // tested first: if both attacks are due at frame 120, it sets cool to 60 and the release has
    // to wait those frames out.
    if (L.cool == 0.0f && L.drill == 0.0f && isPlayerInFarBox()) {
      L.cool = 60.0f;
      L.drill = 120.0f;
      mObjController.stopTween(QelObjController::kPosX);
      QEL_CO_CALL(coActionDrill);
    }
    if (!L.released) {
      L.release = std::max(L.release - getDeltaTime(), 0.0f);
      // Needs no player in a box. It happens once per run of this state, and its cool time holds
      // back the drill as well.
      if (L.cool == 0.0f && L.release == 0.0f) {
        L.released = true;
        L.cool = 60.0f;
        mObjController.stopTween(QelObjController::kPosX);
        QEL_CO_CALL(coActionBellBomber);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The facing changes only after the turnaround track has played out, since that track is still
// drawn for the old side.
bool cHangerBell::coActionTurn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_WAIT(30);
  playBody(kBodyTurnaround);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  emside::faceTo(*this, isFacingLeft() ? kDirRight : kDirLeft);
  QEL_CO_END();
}

// The body tracks lead and the bells follow through playBody: sign, attack, a 30-frame halt, then
// the way back. The closing move track returns the bells to their moving state.
bool cHangerBell::coActionDrill(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playBody(kBodyDrillSign);
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  playBody(kBodyDrill);
  {
    // Read after the attack track has started, so the drill leaves from the node of that track in
    // the current facing.
    const QelVec3 at = emside::nodePoint(*this, "Shellpos");
    EshWorkEmS13::cDrill::SPtr drill(
        new EshWorkEmS13::cDrill(at, mDirection, static_cast<int32_t>(getContextWord())));
    if (hasSceneTaskGroup(kDrillGroup)) drill->attachToLayer(kDrillGroup, nullptr);
  }
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  playBody(kBodyDrillStop);
  QEL_CO_WAIT(30);
  playBody(kBodyDrillBack);
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  playBody(kBodyMove);
  QEL_CO_END();
}

// The sign track already tells the bells to let go, and the fliers are created when the body's
// sign has ended. The attack track asks for the release again, which setState ignores if it is
// under way.
bool cHangerBell::coActionBellBomber(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playBody(kBodyBomberSign);
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  releaseBellBombers();
  playBody(kBodyBomber);
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  playBody(kBodyMove);
  QEL_CO_END();
}

}  // namespace EmWorkS13
