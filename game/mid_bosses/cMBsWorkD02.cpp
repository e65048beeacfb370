/*
 * Drives a boss through coroutines that share the flags and fields in mParams. coPreProc records
 * the home point, waits for the go signal, starts the appearance and from then on refreshes the
 * frame step that the actions count with. The facing they set reaches the drawn sequence through
 * coUpdateSeq. The appearance leads to the stay action, which picks an attack, while the move
 * action flies to another spot and hands over to the stay or, at low health, to the ray. Stuns,
 * freezes and blows cut this chain and rejoin it through a new action, or end in the death
 * coroutine.
 */
#include "game/mid_bosses/cMBsWorkD02.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffAfterImage.h"
#include "game/flow/cGameManager.h"
#include "game/mid_bosses/cMBsDemoLink.h"
#include "game/mid_bosses/cMBsWorkD02Shots.h"

QEL_DEFINE_DTI(cMBsWorkD02, cBsWork)

namespace {

constexpr float kPi = 3.14159265358979f;

// The D02 hit table: five attack records by the rectangles' index byte.
const HitAttackData kHitTable[5] = {{0, 0, 1.0f, 0, 0, 0},
                                    {0, 0, 2.0f, 0, 0, 0},
                                    {0, 0, 1.0f, 0, 0, 0},
                                    {0, 0, 2.0f, 1, 0, 0},
                                    {0, 0, 3.0f, 1, 0, 0}};
const uint32_t kRectKinds[1] = {0};
constexpr int32_t kSortRect[4] = {0, 16, 16, 32};
// kMoveSpeed is a distance per 60 frames, because runArc turns a path into frames with path * 60 /
// speed: 300 means 5 units a frame.
constexpr float kMoveSpeed = 300.0f, kSlotStep = 128.0f, kSlotMinDistance = 48.0f;
constexpr float kDescentHeight = 500.0f, kDescentFrames = 45.0f;

// Indexed by action number and kept in step with the coroutine table in startActionCoroutine. The
// null entry makes changeAction refuse number 6.
const char* const kActionNames[8] = {"mbs01_D02_co_actApp",
                                     "mbs01_D02_co_actStay",
                                     "mbs01_D02_co_actMove",
                                     "mbs01_D02_co_actAtkTeleportWhip",
                                     "mbs01_D02_co_actAtkSperionHalo",
                                     "mbs01_D02_co_actAtkVectorReflector",
                                     nullptr,
                                     "mbs01_D02_co_actAtkRemoteRay"};


// A zero-length vector has no direction, so the caller names the one to use instead of dividing by
// zero.
QelVec3 normalOr(const QelVec3& v, const QelVec3& fallback) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0.0f ? v * (1.0f / l) : fallback;
}

// A contact without an opponent row gives 0, so callers that must tell this from a real kind 0
// test hasOpponentRow first.
uint32_t opponentKind(const QelHitContact& contact) {
  const HitAttackData* rect = getContactOpponentRect(contact);
  return rect != nullptr ? rect->mAttackType : 0;
}

bool hasOpponentRow(const QelHitContact& contact) { return getContactOpponentRect(contact) != nullptr; }

}  // namespace

// ---- parameters ----

cMBsWorkD02::cLocalParams::cLocalParams(cMBsWorkD02* owner) : mOwner(owner), mFlags(3, 0) {
  mSeqCtrl.setup(kPackage, owner, 21, true, kSetStay);
  mSeqCtrl.update(0.0f);
  if (QelObjSeq* s = mSeqCtrl.seq()) s->clonePalette();
}

// ---- construction ----

cMBsWorkD02::cMBsWorkD02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cBsWork(a, b, c, d, userWord) {
  // Comes before everything else because the flag helpers and the sort rectangle below already
  // read mParams.
  mParams = std::make_unique<cLocalParams>(this);
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Stay");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsd02_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mRectAttrs = kHitTable;
  desc.mRectAttrCount = 5;
  desc.mRectKinds = kRectKinds;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mCenterOffset = QelVec3(0.0f, 12.0f, 0.0f);
  desc.mHitRectFromAnim = 1;
  desc.mBoxFromBottom = 1;
  setupResource(desc);
  setDispSortRect(this, mParams->mSeqCtrl.seq(), kSortRect);
  // A non-zero first argument, which createFromSet fills from the placement's param, unlocks the
  // ray that coActMove can choose.
  if (a != 0) {
    setFlag(kSecondBout);
    setFlag(kRayEnabled);
  }
  // The controller's sequence is the body; the enemy's own one stays hidden.
  if (QelObjSeq* own = mSeq.get()) own->mParams.mVisible = 0;
  mStatusFlags |= kStatusBlinkWhileEmpty;
  // These four run beside the actions for the whole fight: startActionCoroutine stops just the two
  // action priorities.
  startCoroutine(&cMBsWorkD02::coPreProc, nullptr, kPrePriority);
  startCoroutine(&cMBsWorkD02::coUpdateSeq, nullptr, kSeqPriority);
  startCoroutine(&cMBsWorkD02::coPostProc, nullptr, kPostPriority);
  startCoroutine(&cMBsWorkD02::coRegisterDemoName, nullptr, kDemoPriority);
  mFirstStay = 1;
}

cMBsWorkD02::~cMBsWorkD02() {
  if (mParams) mParams->mSoundCtrl.stop(0.0f);
}

QelWorkBase* cMBsWorkD02::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                        uint32_t setName) {
  cMBsWorkD02* work = new cMBsWorkD02(param, a, b, c, static_cast<int32_t>(setName));
  // coPreProc reads its home point from this position on its first step, and the arena box, the
  // slots and the descent are all measured from that point.
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// ---- flags and small helpers ----

bool cMBsWorkD02::flag(int32_t f) const {
  // Eight flags share a byte: flag 10 is bit 2 of byte 1. The three bytes made in the parameter
  // constructor cover flags 0 to 23.
  return (mParams->mFlags.at(static_cast<size_t>(f / 8)) & (1u << (f % 8))) != 0;
}

void cMBsWorkD02::setFlag(int32_t f, bool on) {
  uint8_t& b = mParams->mFlags.at(static_cast<size_t>(f / 8));
  b = static_cast<uint8_t>(on ? (b | (1u << (f % 8))) : (b & ~(1u << (f % 8))));
}

void cMBsWorkD02::requestTrack(int32_t id) { mParams->mSeqCtrl.request(id); }

void cMBsWorkD02::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

QelVec3 cMBsWorkD02::playerPos() {
  // The boss's own position is the starting value, so the result is defined even if the lookup
  // writes nothing.
  QelVec3 p = mObjController.mPosition;
  getTargetPlayerPos(p, true);
  return p;
}

QelVec3 cMBsWorkD02::centre() {
  QelVec3 c;
  getCenterPos(c);
  return c;
}

void cMBsWorkD02::moveTo(const QelVec3& p) { setControllerPosition(p); }

cObjSeq& cMBsWorkD02::getDirObjSeq() { return mParams->mSeqCtrl.mSeq; }

QelVec3 cMBsWorkD02::effOrigin() {
  // The node offset is relative to the controller position. Without a sequence or an "eff" node
  // the body centre is used instead.
  const QelVec3 offset = mParams->mSeqCtrl.mSeq.getNodeOffset(hashName("eff"));
  QelObjSeq* s = mParams->mSeqCtrl.seq();
  if (s == nullptr || s->findNode(hashName("eff"), true) == nullptr) return centre();
  return mObjController.mPosition + offset;
}

// The box is lopsided around the home point: 184 left, 200 right, 168 down and 152 up, each
// widened by margin, with z left alone. For a home x of 0, a point at x 250 lands on 200, or on
// 216 with a margin of 16. out may be null, or the same object as point as in runArc, since the
// result is built in c first.
bool cMBsWorkD02::clampToArena(const QelVec3& point, float margin, QelVec3* out) const {
  const QelVec3& h = mParams->mHomePos;
  QelVec3 c = point;
  c.x = std::clamp(point.x, h.x - 184.0f - margin, h.x + 200.0f + margin);
  c.y = std::clamp(point.y, h.y - 168.0f - margin, h.y + 152.0f + margin);
  if (out != nullptr) *out = c;
  return c.x != point.x || c.y != point.y;
}

// ---- actions ----

bool cMBsWorkD02::changeAction(int32_t type) {
  // A dying or emptied boss takes no new action, which keeps the death coroutine from being
  // replaced.
  if (flag(kDying) || isHpEmpty()) return false;
  // Asking for the running action again is refused so that it isn't restarted halfway. The stay is
  // exempt and may restart itself.
  if (type == mParams->mAction && type != kActStay) return false;
  if (type < 0 || type > kActRay || kActionNames[type] == nullptr) return false;
  startActionCoroutine(type);
  return true;
}

void cMBsWorkD02::startActionCoroutine(int32_t type) {
  static const Coroutine kActions[8] = {static_cast<Coroutine>(&cMBsWorkD02::coActApp),
                                        static_cast<Coroutine>(&cMBsWorkD02::coActStay),
                                        static_cast<Coroutine>(&cMBsWorkD02::coActMove),
                                        static_cast<Coroutine>(&cMBsWorkD02::coActAtkTeleportWhip),
                                        static_cast<Coroutine>(&cMBsWorkD02::coActAtkSperionHalo),
                                        static_cast<Coroutine>(&cMBsWorkD02::coActAtkVectorReflector),
                                        nullptr,
                                        static_cast<Coroutine>(&cMBsWorkD02::coActAtkRemoteRay)};
  // The appearance, stay and move actions get here from inside their own coroutine, so this stops
  // the caller as well. They do nothing more after a successful change.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(kActionNames[type]);
  startCoroutine(kActions[type], nullptr, kActionPriority);
  mParams->mAction = type;
}

// The first attack is the whip. After that the three attacks are drawn evenly until one has run
// twice in a row, when the draw is limited to the other two. The whip is table index 3, so after
// two whips (3 + 0 - 2) % 3 = 1 or (3 + 1 - 2) % 3 = 2 selects index 4 or 5. After two of index 5
// the remainders are 0 and 1, giving 3 or 4.
bool cMBsWorkD02::selectAttack() {
  const uint32_t random = getRandom();
  cLocalParams& p = params();
  int32_t type = kActWhip;
  if (p.mLastAttack == kActNone)
    type = kActWhip;
  else if (p.mAttackRepeat < 2)
    type = kActWhip + static_cast<int32_t>(random % 3u);
  else
    type = kActWhip + static_cast<int32_t>((static_cast<uint32_t>(p.mLastAttack) + (random & 1u) - 2u) % 3u);
  // The history is updated after this test, so a refused change doesn't count as a repeat.
  if (!changeAction(type)) return false;
  if (type == p.mLastAttack) {
    ++p.mAttackRepeat;
  } else {
    p.mLastAttack = type;
    p.mAttackRepeat = 1;
  }
  return true;
}

// Puts back what an interrupted action may have left behind: hits off, body hidden, facing locked
// on the player, counter windows open, a sound playing or a move under way. It turns hits on, so a
// caller that wants them off must clear kHitEnable afterwards, as coActionDieCommon does.
void cMBsWorkD02::stopActions() {
  mHitFlags |= kHitEnable;
  mVisible = 1;
  clearFlag(kTrackPlayer);
  clearFlag(kCounterWindow33);
  clearFlag(kCounterWindow34);
  clearFlag(kCounterWindow35);
  mParams->mSoundCtrl.stop(0.0f);
  stopCoroutines(kMovePriority);
}

void cMBsWorkD02::startBossMove(float facing, float speed, const QelVec3& destination) {
  const float d = (destination - mObjController.mPosition).length();
  // The old move is stopped before kMoving is set below, because the cancel branch in runArc
  // clears that flag.
  stopCoroutines(kMovePriority);
  // With no distance or no speed the boss is put straight on the destination and kMoving is left
  // clear, so a caller waiting on the flag goes on at once. This also keeps a zero speed out of
  // the division in runArc.
  if (!(d > 0.0f) || !(speed > 0.0f)) {
    moveTo(destination);
    clearFlag(kMoving);
    clearFlag(kIllusionOn);
    clearFlag(kSwerveToPlayer);
    return;
  }
  // Set here and not in the coroutine, so a caller that tests kMoving right after this call
  // already sees the move.
  setFlag(kMoving);
  startCoroutine(&cMBsWorkD02::coSubBossMove, new QelCoArgsBossMove(destination, facing, speed), kMovePriority);
  // The flag shows that an after-image is already following the boss, so a chained move doesn't
  // add a second one.
  if (!flag(kIllusionOn)) {
    startCoroutine(&cMBsWorkD02::coSubIllusion, nullptr, kIllusionPriority);
    setFlag(kIllusionOn);
  }
}

// Same contract as startBossMove, except that the value handed to runArc is the length of the move
// in frames and not a speed.
void cMBsWorkD02::startBossMoveShort(float facing, float frames, const QelVec3& destination) {
  const float d = (destination - mObjController.mPosition).length();
  stopCoroutines(kMovePriority);
  if (!(d > 0.0f) || !(frames > 0.0f)) {
    moveTo(destination);
    clearFlag(kMoving);
    clearFlag(kIllusionOn);
    clearFlag(kSwerveToPlayer);
    return;
  }
  setFlag(kMoving);
  startCoroutine(&cMBsWorkD02::coSubBossMoveShort, new QelCoArgsBossMove(destination, facing, frames),
                 kMovePriority);
  if (!flag(kIllusionOn)) {
    startCoroutine(&cMBsWorkD02::coSubIllusion, nullptr, kIllusionPriority);
    setFlag(kIllusionOn);
  }
}

void cMBsWorkD02::playMarkerSound() {
  // coPreProc clears this flag once a frame, so several markers appearing in the same frame make
  // one sound.
  if (flag(kMarkerSoundPlayed)) return;
  setFlag(kMarkerSoundPlayed);
  playOneShot(kMarkerSound);
}

void cMBsWorkD02::spawnRayLandMark() {
  cLocalParams& p = params();
  // Exact comparison: an angle other than 0 or 180 counts as horizontal.
  const bool vertical = p.mRayAngle == 0.0f || p.mRayAngle == 180.0f;
  int32_t track = 0;
  // Each direction leaves one mark, and the second gets a track that takes the first into account.
  // Vertical then horizontal plays kTrackBurnt and then kTrackBurnt + 3; horizontal then vertical
  // plays kTrackBurnt + 1 and then kTrackBurnt + 2. Further rays in a marked direction add
  // nothing.
  if (vertical) {
    if (flag(kBurnVertical)) return;
    setFlag(kBurnVertical);
    track = flag(kBurnHorizontal) ? kTrackBurnt + 2 : kTrackBurnt;
  } else {
    if (flag(kBurnHorizontal)) return;
    setFlag(kBurnHorizontal);
    track = flag(kBurnVertical) ? kTrackBurnt + 3 : kTrackBurnt + 1;
  }
  cEffWorkMBsD02RemoteRayLand::cCreateInfo info;
  info.master = this;
  info.position = p.mHomePos;
  info.track = track;
  info.flip = p.mRayAngle >= 180.0f;
  cEffWorkMBsD02RemoteRayLand::create(info);
}

// ---- services ----

bool cMBsWorkD02::coMain(QEL_CO_PARAMS) {
  // Idles on purpose: the fight runs in the coroutines started by the constructor.
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkD02::coEventAppearanceStart(QEL_CO_PARAMS) {
  // Holds the event back until coActApp has landed the boss and set kAppearDone.
  QEL_CO_BEGIN();
  while (!flag(kAppearDone)) QEL_CO_YIELD();
  notifyBossAppearanceStart();
  QEL_CO_END();
}

bool cMBsWorkD02::coPreProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mParams->mHomePos = mObjController.mPosition;
  setControllerPosition(mParams->mHomePos);
  setTerrainMode(0);
  requestTrack(kSetStay);
  // The boss stays hidden until coActApp has moved it above the screen position it drops to.
  mVisible = 0;
  while (!isBossAppearanceGo() && !flag(kBattleOn)) QEL_CO_YIELD();
  changeAction(kActApp);
  for (;;) {
    // Runs every frame from the go signal on. Moves, timers and the descent count with this value,
    // so they depend on this loop staying alive.
    mParams->mFrameStep = getDeltaTime();
    // While kTrackPlayer is set this overwrites the facing each frame, so code that turns the boss
    // itself has to clear the flag first, as runArc does.
    if (flag(kTrackPlayer)) mParams->mFacing = wrap360(90.0f - getAngleToTarget(centre()));
    clearFlag(kMarkerSoundPlayed);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkD02::coUpdateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Actions write just mFacing, and this passes it on to the drawn sequence.
    mParams->mSeqCtrl.update(mParams->mFacing);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Null until something installs a hook, and coPostProc then skips the player lookup altogether.
cMBsWorkD02::CombatModeHook cMBsWorkD02::sCombatModeCantra = nullptr;

void cMBsWorkD02::spawnModeDiveDamageHit() { cEshMBS_D02DamageHit_ModeDive::spawn(this); }

bool cMBsWorkD02::coPostProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The top-view guest's combat mode is fed the boss here; no other player
  // takes anything from it.
  for (;;) {
    if (!isHpEmpty() && sCombatModeCantra != nullptr) {
      cGameManager* gm = getGameManager();
      cPlWork* player = gm != nullptr ? cPlWork::dtiCast(gm->getPlayer()) : nullptr;
      if (player != nullptr && player->mWorkDef == kGuestTopWorkDef) sCombatModeCantra(player, this);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkD02::coRegisterDemoName(QEL_CO_PARAMS) {
  // Registration can fail, so it is tried again each frame until it succeeds.
  QEL_CO_BEGIN();
  while (!registerMidBossDemoName(*this, kDemoName)) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- moves ----

bool cMBsWorkD02::coSubBossMove(QEL_CO_PARAMS) { return runArc(coCtx, coFrame, false); }
bool cMBsWorkD02::coSubBossMoveShort(QEL_CO_PARAMS) { return runArc(coCtx, coFrame, true); }

// Flies half an ellipse from the start to the destination while spinning. With radius R as half
// the distance and bulge B as the sideways reach, the position is p0 + u * R(1 - cos(pi t)) + perp
// * B sin(pi t) for t from 0 to 1. At a distance of 200, t = 0.5 is 100 along the line and B to
// the side, and t = 1 is the destination. A.value is a speed for the long move and a frame count
// for the short one.
bool cMBsWorkD02::runArc(QEL_CO_PARAMS, bool shortMove) {
  QEL_CO_LOCALS(QelVec3 p0; float f0 = 0.0f; float sign = 1.0f; float spin = 0.0f; QelVec3 u; QelVec3 perp;
                float radius = 0.0f; float bulge = 0.0f; float duration = 1.0f; float elapsed = 0.0f;
                bool smokeDue = true;);
  // Resume -1 is the cancel call. The flags must drop here too, or coActMove would wait for ever
  // and the after-image would never end.
  if (coFrame->resume == -1) {
    clearFlag(kMoving);
    clearFlag(kIllusionOn);
    clearFlag(kSwerveToPlayer);
  }
  QEL_CO_BEGIN_ARGS(QelCoArgsBossMove);
  L.p0 = mObjController.mPosition;
  L.f0 = mParams->mFacing;
  clearFlag(kTrackPlayer);
  requestTrack(kSetMove);
  playOneShot(shortMove ? kShortMoveSound : kMoveSound);
  {
    // Picks a turning direction, measures the turn to the wanted facing that way round, then adds
    // one full turn for a short move or two for a long one. From 90 to 180 the spin is 90 + 720 =
    // 810 one way and 270 + 720 = 990 the other; 90 - 990 = -900 wraps to 180 as well.
    L.sign = (getRandom() & 1u) != 0 ? 1.0f : -1.0f;
    float delta = wrap360(A.facing - L.f0);
    if (L.sign < 0.0f) delta = wrap360(360.0f - delta);
    L.spin = delta + (shortMove ? 360.0f : 720.0f);
    const QelVec3 d = A.destination - L.p0;
    L.u = normalOr(d, QelVec3(0.0f, 1.0f, 0.0f));
    L.radius = d.length() / 2.0f;
    const QelVec3 v = playerPos() - centre();
    // The short move chooses its side from the player's angle against the path, the opposite way
    // round to the long move below, and keeps a flat bulge of 32.
    if (shortMove) {
      const float delta2 = v.length() > 0.0f ? wrap360(vectorToAngle(normalOr(v, {})) - vectorToAngle(L.u)) : 0.0f;
      L.perp = rotateVectorByAngle(L.u, delta2 <= 180.0f ? 270.0f : 90.0f);
      L.bulge = 32.0f;
      L.duration = A.value;
    } else {
      // A long move is a half circle to a random side unless the player is closer than the radius,
      // when the player's angle decides the side.
      L.perp = rotateVectorByAngle(L.u, (getRandom() & 1u) != 0 ? 270.0f : 90.0f);
      L.bulge = L.radius;
      const float dist = v.length();
      if (dist > 0.0f && dist < L.radius) {
        const float side = wrap360(vectorToAngle(normalOr(v, {})) - vectorToAngle(L.u));
        L.perp = rotateVectorByAngle(L.u, side > 180.0f ? 270.0f : 90.0f);
        if (flag(kSwerveToPlayer)) {
          // The player's distance from the flight line, less 20, becomes the bulge, so the arc
          // passes just short of the player. With the player 80 away and 48 of that along the
          // line, the distance is sqrt(6400 - 2304) = 64 and the bulge 44. A result of 32 or less
          // is dropped and the half circle stays; a larger one is capped at the radius.
          const float along = L.u.x * v.x + L.u.y * v.y + L.u.z * v.z;
          const float h = std::sqrt(std::max(dist * dist - along * along, 0.0f)) - 20.0f;
          const float c = std::min(h, L.radius);
          if (h >= 0.0f && c > 32.0f) L.bulge = c;
        }
      }
      // Estimates the arc length so that flat and round arcs fly at a similar speed. A half circle
      // of radius 100 has k = 1 and a path of 314, or about 63 frames at speed 300. A bulge of 44
      // gives k = 0.72 and a path of 226, about 45 frames. The straight distance 2R is the lower
      // limit.
      float k = 1.0f;
      if (L.radius > 0.0f) k = 1.0f - std::clamp((1.0f - L.bulge / L.radius) / 2.0f, 0.0f, 1.0f);
      const float path = std::max(k * kPi * L.radius, 2.0f * L.radius);
      L.duration = std::max(path * 60.0f / A.value, 1.0f);
    }
  }
  L.elapsed = 0.0f;
  L.smokeDue = true;
  for (;;) {
    L.elapsed += mParams->mFrameStep;
    // The last step snaps to the exact destination and facing, so no rounding error carries over
    // into the next action.
    if (L.elapsed >= L.duration) {
      moveTo(A.destination);
      mParams->mFacing = A.facing;
      break;
    }
    {
      const float t = std::clamp(L.elapsed / L.duration, 0.0f, 1.0f);
      QelVec3 p = L.p0 + L.u * (L.radius * (1.0f - std::cos(kPi * t))) + L.perp * (L.bulge * std::sin(kPi * t));
      // An arc may swing outside the arena, in which case it is flattened along the edge.
      clampToArena(p, 0.0f, &p);
      const QelVec3 step = p - mObjController.mPosition;
      // One puff per move, on the first frame with real movement. It is placed before moveTo so
      // that it sits where the boss took off.
      if (L.smokeDue && (step.x != 0.0f || step.y != 0.0f)) {
        cEffWorkMBsD02MoveSmoke::create(mObjController.mPosition, vectorToAngle(normalOr(step, {0, 1, 0})));
        L.smokeDue = false;
      }
      moveTo(p);
      mParams->mFacing = wrap360(L.f0 + L.spin * t * L.sign);
    }
    QEL_CO_YIELD();
  }
  clearFlag(kMoving);
  clearFlag(kIllusionOn);
  clearFlag(kSwerveToPlayer);
  QEL_CO_END();
}

bool cMBsWorkD02::coSubIllusion(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffAfterImage> image;);
  // A cancelled after-image is killed at once, without the 30 frame delay of the normal end. The
  // locals can be null if the coroutine was stopped before its first step.
  if (coFrame->resume == -1) {
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr && l->image) l->image->setKill(true);
  }
  QEL_CO_BEGIN();
  {
    cEffAfterImage::cCreateInfo info;
    info.mSource = this;
    info.mFile = kPackage;
    info.mSourceSeq = mParams->mSeqCtrl.seq();
    info.mTrackName = mParams->mSeqCtrl.mSeq.mTrackName;
    info.mType = 0;
    info.mMode = 1;
    L.image = info.create();
  }
  while (flag(kIllusionOn)) QEL_CO_YIELD();
  // The image outlives the move by 30 frames. It is held weakly and may be gone by then, hence the
  // test before the kill.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  if (L.image) L.image->setKill(true);
  QEL_CO_END();
}

// ---- appearance, stay and move ----

bool cMBsWorkD02::coActApp(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; float d = 0.0f;);
  QEL_CO_BEGIN();
  // coPreProc has hidden the body, so this jump can't be seen.
  moveTo(mParams->mHomePos + QelVec3(0.0f, kDescentHeight, 0.0f));
  mFirstStay = 1;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  cEffWorkMBsD02SorrimSilhouette::create(mParams->mHomePos, 0, 270.0f);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(40.0f));
  requestTrack(kTrackDescent);
  mVisible = 1;
  createShadow(0);
  setShadowLayer(7);
  L.timer = kDescentFrames;
  L.d = kDescentHeight;
  while (L.d > 0.0f) {
    L.timer = std::max(L.timer - mParams->mFrameStep, 0.0f);
    // Height falls in a straight line with the timer: with a step of 1 the first frame gives 44 /
    // 45 * 500, about 489.
    L.d = L.timer / kDescentFrames * kDescentHeight;
    moveTo(mParams->mHomePos + QelVec3(0.0f, L.d, 0.0f));
    // The shadow stays on the landing spot while the body drops, so its offset cancels the height,
    // and it grows as the boss nears. At height 250 it has half size and an offset of -250. A zero
    // scale is hidden instead.
    if (mShadow) {
      const float g = 1.0f - std::clamp(L.d / kDescentHeight, 0.0f, 1.0f);
      if (g <= 0.0f) {
        setShadowSeqFlag(0);
      } else {
        setShadowSeqFlag(1);
        if (cWork* shadow = mShadow.get()) shadow->mObjController.mScale = QelVec3(g, g, 1.0f);
        setShadowOffset(QelVec3(0.0f, -L.d, 0.0f));
      }
    }
    // No yield at height 0, so the landing track starts in the same frame as touchdown.
    if (L.d > 0.0f) QEL_CO_YIELD();
  }
  requestTrack(kTrackLanding);
  playOneShot(kLandSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  requestTrack(kTrackRising);
  // Gives coUpdateSeq a frame to take up the request before isBusy is polled; coActionDieCommon
  // does the same.
  QEL_CO_YIELD();
  while (mParams->mSeqCtrl.isBusy()) QEL_CO_YIELD();
  requestTrack(kSetStay);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  // Lets coEventAppearanceStart send its notice. The boss then waits in its stay pose for the
  // battle to start.
  setFlag(kAppearDone);
  while (!isBossBattleStarted() && !flag(kBattleOn)) QEL_CO_YIELD();
  setFlag(kBattleOn);
  mHitFlags |= kHitEnable;
  changeAction(kActStay);
  QEL_CO_END();
}

bool cMBsWorkD02::coActStay(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 30.0f;);
  QEL_CO_BEGIN();
  clearFlag(kRayActive);
  clearFlag(kTrackPlayer);
  L.timer = 30.0f;
  // The first stay after the appearance faces 0. Later ones face 180, which is also the facing
  // coActMove ends its flight with.
  if (mFirstStay) {
    mParams->mFacing = 0.0f;
    mFirstStay = 0;
  } else {
    mParams->mFacing = 180.0f;
  }
  for (;;) {
    if (flag(kBattleOn)) {
      L.timer = std::max(L.timer - mParams->mFrameStep, 0.0f);
      // The timer stays at 0 if no attack could be started, so the choice is tried again on the
      // next frame.
      if (L.timer <= 0.0f && selectAttack()) QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkD02::coActMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool useRay = false;);
  QEL_CO_BEGIN();
  clearFlag(kTrackPlayer);
  clearFlag(kCounterWindow33);
  clearFlag(kCounterWindow34);
  clearFlag(kCounterWindow35);
  // At 40 percent health or less, with the ray unlocked, the boss flies to the home point and
  // fires the ray from there.
  L.useRay = flag(kRayEnabled) && getHpRate() * 100.0f <= 40.0f;
  {
    cLocalParams& p = params();
    QelVec3 destination = p.mHomePos;
    if (!L.useRay) {
      // Two draws always reach a slot other than the current one; the
      // bound only guards a boss placed where every slot is near.
      for (int32_t tries = 0; tries < 64; ++tries) {
        // Adding 1 or 2 modulo 3 never gives the same slot: from slot 2 it is 0 or 1. Slots 0, 1
        // and 2 lie 128 left of home, at home and 128 right of it.
        p.mMoveSlot = (p.mMoveSlot + 1 + static_cast<int32_t>(getRandom() & 1u)) % 3;
        destination = p.mHomePos + QelVec3(static_cast<float>(p.mMoveSlot - 1) * kSlotStep, 0.0f, 0.0f);
        clampToArena(destination, 0.0f, &destination);
        if ((destination - mObjController.mPosition).length() > kSlotMinDistance) break;
      }
    }
    setFlag(kSwerveToPlayer);
    startBossMove(180.0f, kMoveSpeed, destination);
  }
  while (flag(kMoving)) QEL_CO_YIELD();
  requestTrack(kSetStay);
  changeAction(L.useRay ? kActRay : kActStay);
  QEL_CO_END();
}

// ---- hits ----

void cMBsWorkD02::makeHitResult(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) {
  // The base result comes first so that the counter reaction below replaces whatever it chose.
  cBsWork::makeHitResult(contact, fresh, result);
  if (!hasOpponentRow(contact)) return;
  const uint32_t kind = opponentKind(contact);
  if ((kind == kKind33 && flag(kCounterWindow33)) || (kind == kKind34 && flag(kCounterWindow34)) ||
      (kind == kKind35 && flag(kCounterWindow35)))
    result.mReaction = kCounterReaction;
  // Being hit by kind 35 during the ray action clears the flag coActMove tests, so it goes back to
  // slots and stays even at low health.
  if (kind == kKind35 && mParams->mAction == kActRay) clearFlag(kRayEnabled);
}

void cMBsWorkD02::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cBsWork::filterTakenDamage(contact, result);
  if (flag(kRayActive) && hasOpponentRow(contact) && opponentKind(contact) == kKind35)
    result.mDamage = kRayCounterDamage;
}

void cMBsWorkD02::scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) {
  cBsWork::scaleTakenDamage(contact, fresh, result);
  // The counter reaction doubles damage; a kind-35 hit during the ray still
  // deals its fixed amount.
  if (flag(kRayActive) && hasOpponentRow(contact) && opponentKind(contact) == kKind35)
    result.mDamage = kRayCounterDamage;
}

// ---- interruptions and death ----

void cMBsWorkD02::onDamageBlowStart() {
  stopActions();
  // With no current action, changeAction can't refuse the next one as a repeat.
  mParams->mAction = kActNone;
}

void cMBsWorkD02::onDamageBlowEnd() {
  // A move that is already under way is left to finish and not restarted.
  if (flag(kDying) || isHpEmpty() || mParams->mAction == kActMove) return;
  startActionCoroutine(kActMove);
}

void cMBsWorkD02::endStop() {
  // After a ray the boss stays, else it moves; a boss that can do neither
  // dies.
  const bool afterRay = flag(kRayActive);
  // Cleared after being read above, so the fixed ray damage ends together with the stop.
  clearFlag(kRayActive);
  if (!changeAction(afterRay ? kActStay : kActMove)) {
    stopCoroutines(kActionPriority);
    stopCoroutines(kSecondActionPriority);
    mActionHash = hashName("coActionDieCommon");
    startCoroutine(&cMBsWorkD02::coActionDieCommon, nullptr, kActionPriority);
  }
  holdForStop(false);
  setPriorityPaused(kMovePriority, false);
}

bool cMBsWorkD02::coStop(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cQelObjSeqMatControl::SPtr shake; float timer = 0.0f; bool sign = false; bool holding = false;);
  // If the stop is cancelled while it holds the boss, the hold and the paused priority must still
  // be undone. holding is false before the hold is set up and after it has been handed to endStop,
  // and then there is nothing to undo.
  if (coFrame->resume == -1) {
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr && l->holding) {
      l->shake = nullptr;
      if (mSeqMatControl) mSeqMatControl->updateMatrix(mParams->mSeqCtrl.seq());
      endStop();
    }
    mStopActive = 0;
  }
  QEL_CO_BEGIN();
  stopActions();
  mParams->mAction = kActNone;
  L.shake = new cQelObjSeqMatControl;
  if (mSeqMatControl) mSeqMatControl->linkLast(L.shake.get());
  L.sign = false;
  L.timer = 0.0f;
  holdForStop(true);
  setPriorityPaused(kMovePriority, true);
  L.holding = true;
  for (;;) {
    {
      cHitControlChara* c = charaHitControl();
      if (isHpEmpty() || c == nullptr || !(c->mStun.mTime > 0.0f || c->mFreeze.mTime > 0.0f)) break;
      float blink = 0.0f;
      // A stun shakes the body throughout, a freeze just for its last 60 frames as a sign that it
      // is about to end: a freeze of 100 is still for 40 and then shakes. The sign flips every 6
      // frames, the first time at once because the timer starts at 0.
      if (c->mStun.mTime > 0.0f || (c->mFreeze.mTime > 0.0f && c->mFreeze.mTime <= 60.0f)) {
        L.timer -= getDeltaTime();
        if (L.timer <= 0.0f) {
          L.timer = 6.0f;
          L.sign = !L.sign;
        }
        blink = L.sign ? 1.0f : -1.0f;
      }
      setStopTarget(L.shake.get(), blink);
      if (mSeqMatControl) mSeqMatControl->updateMatrix(mParams->mSeqCtrl.seq());
    }
    QEL_CO_YIELD();
  }
  mStopActive = 0;
  L.shake = nullptr;
  if (mSeqMatControl) mSeqMatControl->updateMatrix(mParams->mSeqCtrl.seq());
  requestTrack(kSetStay);
  // Cleared before endStop, which stops and starts coroutines, so that a cancel from there doesn't
  // run endStop a second time.
  L.holding = false;
  endStop();
  QEL_CO_END();
}

bool cMBsWorkD02::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopActions();
  mCounterTime = 0.0f;
  // From here on changeAction refuses everything and onDamageBlowEnd starts no move.
  setFlag(kDying);
  playOneShot(kDieStartSound);
  // Must follow stopActions, which has just turned hits back on.
  mHitFlags &= ~kHitEnable;
  notifyBossDefeated();
  cEmWork::stopMove();
  requestTrack(kTrackDie);
  playOneShot(kDieTrackSound);
  QEL_CO_YIELD();
  while (mParams->mSeqCtrl.isBusy()) QEL_CO_YIELD();
  notifyBossDeathEnd();
  mWorkFlags |= kWorkFlagDead;
  // Never finishes, so the boss starts nothing further from here after being marked dead.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cMBsWorkD02::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  switch (command) {
    case kMidBossCmdShow: {
      // Just the low byte of the argument counts: 0x100 reads as 0 and hides the boss.
      const uint8_t v = static_cast<uint8_t>(a & 0xff);
      mParams->mSeqCtrl.setVisible(v != 0);
      setShadowSeqFlag(v);
      setHitEnable(v != 0);
      setSuspended(v != 0);
      break;
    }
    case 7:
      // Acts on an argument of 0 alone, setting the controller up again in the stay set; other
      // values are ignored.
      if (a == 0) mParams->mSeqCtrl.setup(kPackage, this, 18, true, kSetStay);
      break;
    case 9:
      mParams->mFacing = static_cast<float>(static_cast<int32_t>(a));
      // The argument is read as signed, so 0xFFFFFFFF means -1 degree and not a huge angle.
      break;
    default:
      cBsWork::onEventCommand(command, a, b);
      break;
  }
}
