/*
 * Runs a top-view enemy that paces back and forth around its placed position until the player
 * enters a box ahead of it or it takes damage, then chases, halts and fires fans of three shells.
 * One action coroutine at a time steers it, while helper coroutines watch for the player, watch
 * the map zone and treat the ground. The zone under its centre selects a burning or a super cold
 * mode, which decides speed, palette, shell type and whether it leaves fires or freezes tiles.
 * Movement is done by velocity tweens on the position axes, so an action brakes through coStopMove
 * and waits for the tweens to end before it turns, attacks or changes mode.
 */
#include "game/enemies_top/cEmWorkT15.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWarpController.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_top/cEmWorkT15Shots.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEmWorkT15, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 13, 16, 24};
constexpr int32_t kShadowTable = 3;
constexpr uint32_t kSubActionPriority = 128;
// Contact flags of the side ahead, by facing.
constexpr uint32_t kAheadContact[4] = {0x44, 0x11, 0x22, 0x88};
// The boxes for facing Back (forward +y): x1, y1, x2, y2.
constexpr float kBoxes[2][4] = {{-56, 0, 56, 112}, {-40, 0, 40, 96}};
// Offsets from the position, indexed by facing in the order front, right, left, back, the same
// order as the track name table.
const QelVec3 kMuzzles[4] = {{0, 16, 0}, {16, 16, 0}, {-16, 16, 0}, {0, 32, 0}};
// The entry counts of this table and of kBodyDefence are written by hand in the constructor, so
// change both places together.
const HitAttackData kBodyAttacks[3] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0},
                                       {HitAttackData::kAttack, 0, 1.0f, 1, 0, 0},
                                       {HitAttackData::kAttack, 0, 1.0f, 1, 0, 0}};
const uint32_t kBodyDefence[1] = {0};

// Map rectangle compared with the enemy's centre, edges included. Each needs x1 <= x2 and y1 <= y2
// or it matches nothing. Neighbouring rectangles in a set overlap slightly, so crossing a seam
// doesn't flip the mode.
struct Zone {
  float x1, y1, x2, y2;
};
const Zone kZones2[] = {{1800, 4672, 2000, 4816}, {1664, 4800, 3344, 5240}, {1986, 4560, 3344, 4800}};
const Zone kZones3[] = {{800, 2368, 1824, 3400}, {1808, 2608, 2112, 3264}};
const Zone kZones4[] = {{800, 1152, 1248, 1472},  {1072, 688, 1168, 936},   {1440, 616, 1904, 1096},
                        {1888, 616, 2336, 992},   {2320, 768, 2912, 992},   {2608, 976, 2912, 1200},
                        {2768, 624, 2912, 784},   {2624, 480, 2912, 640},   {2368, 1168, 2624, 1472}};

// Ranges of freezable codes, both ends included.
constexpr uint16_t kFreezable[][2] = {{0x60, 0x67}, {0x70, 0x77}, {0x80, 0x87}, {0x90, 0x94}, {0x96, 0x97},
                                      {0xA0, 0xA3}, {0xA7, 0xA7}, {0xB0, 0xB0}, {0xB3, 0xB7}, {0xC0, 0xC7},
                                      {0xD0, 0xD7}, {0xE0, 0xE7}, {0xF0, 0xF6}, {0x100, 0x106}, {0x110, 0x116},
                                      {0x120, 0x123}};

// The unsigned cast sends negative values to 3 as well: -1 becomes 3, 7 becomes 3, and 0 to 3 stay
// as they are.
int32_t clampFirst(int32_t a) { return static_cast<uint32_t>(a) > 3u ? 3 : a; }

// floor is needed because a plain cast rounds toward zero: -8 gives cell -1 here, where truncation
// would give 0 and hit the map's first cell.
int32_t floorCell(float v) { return static_cast<int32_t>(std::floor(v / 16.0f)); }

// The sign tests come before the unsigned casts, since a negative index would otherwise turn into
// a huge one. An absent layer counts as outside.
bool insideLayer(const QelScroll& scroll, uint32_t layer, int32_t column, int32_t row) {
  const QelScroll::QelLayer* l = scroll.layer(layer);
  return l != nullptr && column >= 0 && row >= 0 && static_cast<uint32_t>(column) < l->columns() &&
         static_cast<uint32_t>(row) < l->rows();
}

}  // namespace

cEmWorkT15::cEmWorkT15(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(clampFirst(a), b, c, d, userWord) {
  setWorkDef(kWorkDef);
  mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
  mAdjustControl->mNextState = QelAdjustControl::kFly;
  // Must be set before the descriptor is filled, because getDirTrackHash picks its row from mDir.
  mDir = clampFirst(a);
  readMapInfo();
  cResourceDesc desc;
  desc.mOsbName = "Emh15_01.osb";
  desc.mMainTrack = getDirTrackHash(kWait);
  desc.mDamageTrack = static_cast<int32_t>(getDirTrackHash(kWait));
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh15_01.osp"));
  // Copies the wait, damage and critical labels. The fourth label, for the change animation, is
  // looked up when coActionChangeMode plays it.
  for (int32_t i = 0; i < 3; ++i) desc.mPaletteLabels[i] = getModeLabelHash(mMode, i);
  desc.mBox[0] = 0;
  desc.mBox[1] = 8;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFromBottom = 0;
  desc.mBoxFlags = 0;
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 3;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "EMH15_01";
  desc.mCenterOffset = QelVec3(0.0f, 8.0f, 0.0f);
  setupResource(desc);
  addBodyYSort(kSortRect, 0.0f);
  createShadow(kShadowTable);
}

cEmWorkT15::~cEmWorkT15() = default;

// The set's parameter byte becomes the first creation value and so the starting facing; values
// above 3 end up as 3. The set name travels as the last constructor argument.
QelWorkBase* cEmWorkT15::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT15* work = new cEmWorkT15(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// With no application or game manager the fields keep the values they had. Terrain can be frozen
// in just the two listed areas; the zone set number picks a rectangle table in getZoneMode.
void cEmWorkT15::readMapInfo() {
  cGameManager* gm = getApplication() != nullptr ? getGameManager() : nullptr;
  if (gm == nullptr) return;
  const uint32_t area = gm->getAreaCode();
  mTerrainRule = area == kFreezeMaps[0] || area == kFreezeMaps[1] ? kRuleFreeze : kRuleNone;
  mZoneSet = getWarpSlot4();
}

bool cEmWorkT15::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData&) {
  // Latched rather than acted on here: coSubActionSearchPlayerForActive reads it at its next check
  // and wakes the enemy even if the player is outside the search box.
  mDamaged = true;
  return false;
}

const QelDTI* cEmWorkT15::getShellType(int32_t mode) const {
  return mode == kSuperCold ? EmWorkT15::cShellIce::staticDTI() : EmWorkT15::cShellFire::staticDTI();
}

// ---- parameters and tables ----

float cEmWorkT15::getStartSpeed() const { return 0.0f; }
// Patrol reaches its 0.7 top speed after 21 units of tween time without the burning factor. The
// factor scales speed and acceleration alike, so that time is the same in both modes.
float cEmWorkT15::getAccel() const { return (1.0f / 30.0f) * (mMode == kBurning ? kBurningFactor : 1.0f); }
float cEmWorkT15::getDecel() const { return 0.1f * (mMode == kBurning ? kBurningFactor : 1.0f); }
float cEmWorkT15::getTopSpeed() const {
  return (mActive ? 1.85f : 0.7f) * (mMode == kBurning ? kBurningFactor : 1.0f);
}

// Four kinds per facing: facing 1 with kind 3 gives index 1 * 4 + 3 = 7, Right_Attack. The masks
// keep the index inside the 16 entries. Names are hashed once, on the first call.
uint32_t cEmWorkT15::getDirTrackHash(int32_t kind) const {
  static const auto table = [] {
    static const char* const names[16] = {"Front_Wait", "Front_Move1", "Front_Move2", "Front_Attack",
                                          "Right_Wait", "Right_Move1", "Right_Move2", "Right_Attack",
                                          "Left_Wait",  "Left_Move1",  "Left_Move2",  "Left_Attack",
                                          "Back_Wait",  "Back_Move1",  "Back_Move2",  "Back_Attack"};
    std::array<uint32_t, 16> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = hashName(names[i]);
    return out;
  }();
  return table[static_cast<size_t>((mDir & 3) * 4 + (kind & 3))];
}

// Without force a track that is already current is left running, so repeated calls from a loop
// don't restart the animation. The attack forces it, because it waits for the track to run to its
// end.
void cEmWorkT15::playDirTrack(int32_t kind, bool force) {
  const uint32_t track = getDirTrackHash(kind);
  if (!force && getCurrentTrack() == track) return;
  mSeq.play(track);
}

// Super cold uses the A labels and any other mode the B labels, four per mode in the order wait,
// damage, critical, change.
uint32_t cEmWorkT15::getModeLabelHash(int32_t mode, int32_t kind) {
  static const auto table = [] {
    static const char* const names[8] = {"A_Wait", "A_Damage", "A_Critical", "A_Change",
                                         "B_Wait", "B_Damage", "B_Critical", "B_Change"};
    std::array<uint32_t, 8> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = hashName(names[i]);
    return out;
  }();
  return table[static_cast<size_t>((mode == kSuperCold ? 0 : 4) + (kind & 3))];
}

// A linear search with inclusive ends; gaps between ranges matter, for example 0x94 and 0x96 match
// but 0x95 does not.
bool cEmWorkT15::isFreezableCode(uint16_t code) {
  for (const auto& r : kFreezable)
    if (code >= r[0] && code <= r[1]) return true;
  return false;
}

// ---- queries ----

void cEmWorkT15::getFacingRect(int32_t box, float out[4]) {
  // The table is written for facing back, and the other facings rotate it. Negating an edge swaps
  // low and high, which is why -b[3] comes before -b[1]; inRect relies on that order. With a
  // centre offset of 8, the search box facing front spans y -104 to 8 and x -56 to 56 around the
  // position. The offset is added for the vertical facings alone.
  const float* b = kBoxes[box == kAttackBox ? 1 : 0];
  const float co = getCenterOffset().y;
  switch (mDir) {
    case kFront: out[0] = b[0], out[1] = -b[3] + co, out[2] = b[2], out[3] = -b[1] + co; break;
    case kRight: out[0] = b[1], out[1] = -b[2], out[2] = b[3], out[3] = -b[0]; break;
    case kLeft: out[0] = -b[3], out[1] = b[0], out[2] = -b[1], out[3] = b[2]; break;
    default: out[0] = b[0], out[1] = b[1] + co, out[2] = b[2], out[3] = b[3] + co; break;
  }
  const QelVec3& p = mObjController.mPosition;
  out[0] += p.x, out[2] += p.x, out[1] += p.y, out[3] += p.y;
}

namespace {
bool inRect(const float r[4], const QelVec3& p) { return p.x >= r[0] && p.x <= r[2] && p.y >= r[1] && p.y <= r[3]; }
}  // namespace

bool cEmWorkT15::isPlayerInSearchBox() {
  float r[4];
  getFacingRect(kSearchBox, r);
  QelVec3 p;
  getTargetPlayerPos(p, true);
  return inRect(r, p);
}

bool cEmWorkT15::isPlayerInAttackBox() {
  float r[4];
  getFacingRect(kAttackBox, r);
  QelVec3 p;
  getTargetPlayerPos(p, true);
  return inRect(r, p);
}

// Tests for a tween on either axis, not for speed, so a tween that is still at zero velocity
// counts as moving.
bool cEmWorkT15::isMoving() const {
  return hasTweenChannel(QelObjController::kPosX) || hasTweenChannel(QelObjController::kPosY);
}

int32_t cEmWorkT15::reverseDir(int32_t dir) {
  switch (dir) {
    case kFront: return kBack;
    case kRight: return kLeft;
    case kLeft: return kRight;
    default: return kFront;
  }
}

// The larger axis wins and a tie goes to the vertical one: a difference of (10, -10) gives front.
// A player at the same spot also gives front.
int32_t cEmWorkT15::getPlayerDir() {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  const QelVec3 d = p - mObjController.mPosition;
  if (std::fabs(d.x) > std::fabs(d.y)) return d.x >= 0.0f ? kRight : kLeft;
  return d.y > 0.0f ? kBack : kFront;
}

int32_t cEmWorkT15::getZoneMode() {
  // Outside the freeze areas the answer is burning regardless of position. In a freeze area a zone
  // set other than 2, 3 or 4 leaves the count at zero, so the loop is skipped and the result is
  // again burning.
  if (mTerrainRule != kRuleFreeze) return kBurning;
  const Zone* zones = nullptr;
  size_t count = 0;
  switch (mZoneSet) {
    case 2: zones = kZones2, count = std::size(kZones2); break;
    case 3: zones = kZones3, count = std::size(kZones3); break;
    case 4: zones = kZones4, count = std::size(kZones4); break;
    default: break;
  }
  QelVec3 c;
  getCenterPos(c);
  for (size_t i = 0; i < count; ++i)
    if (c.x >= zones[i].x1 && c.x <= zones[i].x2 && c.y >= zones[i].y1 && c.y <= zones[i].y2) return kSuperCold;
  return kBurning;
}

void cEmWorkT15::setMode(int32_t mode) {
  // Returning early keeps the running palette animation from restarting when the mode is
  // unchanged.
  if (mode == mMode) return;
  mMode = mode;
  for (int32_t i = 0; i < 3; ++i) mPaletteLabels[i] = getModeLabelHash(mMode, i);
  if (QelObjSeq* sub = mSubSeq.get()) {
    sub->clearPaletteAnimes();
    sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[kLabelWait]);
  }
}

// Tells whether braking now would carry the enemy to the patrol limit. Distance counts from the
// placed position along the facing, so after a turn the test stays false until the enemy has
// crossed that position again; the patrol thus reaches out on both sides.
bool cEmWorkT15::mustStopPatrol() {
  const bool horizontal = isHorizontalDir();
  const QelVec3& p = mObjController.mPosition;
  const float delta = horizontal ? p.x - mPlacedPos.x : p.y - mPlacedPos.y;
  if (!(dirSign() * delta > 0.0f)) return false;
  const int32_t channel = horizontal ? QelObjController::kPosX : QelObjController::kPosY;
  // The tween accelerates without end while the move limit holds the real speed, so its velocity
  // has to be capped before it is used for the braking distance.
  const float v = std::min(std::fabs(getTweenVelocity(channel)), getTopSpeed());
  const float d = getDecel();
  const float t = v / d;
  // Distance so far plus stopping distance. At speed 0.7 and deceleration 0.1, t is 7 and the stop
  // takes 4.9 - 2.45 = 2.45 pixels.
  return std::fabs(delta) + v * t - t * t * (d / 2.0f) >= kPatrolReach;
}

// ---- actions ----

bool cEmWorkT15::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Settled before the first action, otherwise the zone check started by the patrol could launch a
  // mode change right at the start.
  setMode(getZoneMode());
  changeAction(&cEmWorkT15::coActionPatrol, "coActionPatrol");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Chosen once per action start. That is enough because a mode change is an action of its own, and
// the patrol or chase that follows calls this again.
void cEmWorkT15::startTerrainControl() {
  if (mMode == kBurning) startCoroutine(&cEmWorkT15::coSubActionControlTerrainBurning, nullptr, kSubActionPriority);
  else startCoroutine(&cEmWorkT15::coSubActionControlTerrainSuperCold, nullptr, kSubActionPriority);
}

bool cEmWorkT15::coActionPatrol(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkT15::coSubActionCheckChangeMode, nullptr, kSubActionPriority);
  startCoroutine(&cEmWorkT15::coSubActionSearchPlayerForActive, nullptr, kSubActionPriority);
  startTerrainControl();
  // These limits are what hold the speed down, as the tween below accelerates forever.
  setMoveLimitX(getTopSpeed());
  setMoveLimitY(getTopSpeed());
  for (;;) {
    playDirTrack(kMove1, false);
    {
      const float s = dirSign();
      const int32_t channel = isHorizontalDir() ? QelObjController::kPosX : QelObjController::kPosY;
      setTweenVelocityAccel(channel, getStartSpeed() * s, getAccel() * s, QelObjController::kForever);
    }
    while (!mustStopPatrol() && (mAdjustControl->mResult.flags & kAheadContact[mDir & 3]) == 0) QEL_CO_YIELD();
    // Reached at the patrol limit or on contact with something ahead. The stop must finish first,
    // since the turn flips mDir, which decides the axis and sign of the next tween.
    QEL_CO_CALL(coStopMove);
    QEL_CO_CALL_ARGS(coTurn, new QelCoArgscoTurn(false));
  }
  QEL_CO_END();
}

bool cEmWorkT15::coStopMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playDirTrack(mActive ? kMove2 : kMove1, false);
  {
    // Reads back the limit that is in force: separate values per axis, one value for both when the
    // length is clamped, or none.
    const cQelAdjustMoveLimit* m = mAdjustControl->mOwnMoveLimit.get();
    const int32_t mode = m != nullptr ? m->mMode : cQelAdjustMoveLimit::kNoLimit;
    const float limitX = mode == cQelAdjustMoveLimit::kClampAxes || mode == cQelAdjustMoveLimit::kClampLength
                             ? m->mLimitA
                             : FLT_MAX;
    const float limitY = mode == cQelAdjustMoveLimit::kClampAxes     ? m->mLimitB
                         : mode == cQelAdjustMoveLimit::kClampLength ? m->mLimitA
                                                                     : FLT_MAX;
    const float d = getDecel();
    // Replaces a running tween with one that slows to zero. The duration v / d ends it exactly at
    // rest: 0.7 / 0.1 gives 7. Capping the velocity first avoids a long slide from a tween whose
    // stored velocity has outgrown the real speed. An axis without a tween is left alone.
    const auto brake = [&](int32_t channel, float limit) {
      if (!hasTweenChannel(channel)) return;
      const float velocity = getTweenVelocity(channel);
      const float v = std::min(std::fabs(velocity), limit);
      const float s = velocity >= 0.0f ? 1.0f : -1.0f;
      setTweenVelocityAccel(channel, s * v, -s * d, v / d);
    };
    brake(QelObjController::kPosX, limitX);
    brake(QelObjController::kPosY, limitY);
  }
  while (isMoving()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkT15::coTurn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoTurn);
  playDirTrack(kWait, false);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kTurnWait));
  // Chosen after the wait, so a turn toward the player uses the position at that moment. The wait
  // track is then requested again because its hash depends on mDir.
  mDir = A.towardPlayer ? getPlayerDir() : reverseDir(mDir);
  playDirTrack(kWait, false);
  QEL_CO_END();
}

bool cEmWorkT15::coSubActionSearchPlayerForActive(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mActive) QEL_CO_RETURN();
  for (;;) {
    if (mDamaged || isPlayerInSearchBox()) {
      mActive = true;
      // A mode change in progress is not interrupted; it reads mActive at its end and goes on to
      // the chase itself.
      if (mActionHash != hashName("coActionChangeMode")) changeAction(&cEmWorkT15::coActionHoming, "coActionHoming");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT15::coSubActionCheckChangeMode(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Compared on each pass. The coroutine ends once it has requested the change, and the next
    // patrol or chase starts a new one.
    if (getZoneMode() != mMode) {
      changeAction(&cEmWorkT15::coActionChangeMode, "coActionChangeMode");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT15::coActionChangeMode(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float remaining = 0.0f; QelTWeakPointer<QelPaletteAnimePlayer> anime;);
  QEL_CO_BEGIN();
  // Minimum length of the change, counted from the start of the palette animation; time spent
  // braking is not deducted.
  L.remaining = kChangeTime;
  startCoroutine(&cEmWorkT15::coSubActionSearchPlayerForActive, nullptr, kSubActionPriority);
  if (isMoving()) QEL_CO_CALL(coStopMove);
  playDirTrack(kWait, false);
  if (QelObjSeq* sub = mSubSeq.get()) {
    sub->clearPaletteAnimes();
    // Plays the change label of the old mode, as mMode switches further down. Without a sub
    // sequence the weak pointer stays null, the loop below is skipped and the full time is waited
    // out.
    L.anime = sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), getModeLabelHash(mMode, kLabelChange));
  }
  {
    SoundSPtr out;
    playSound(out, kChangeSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  while (L.anime.get() != nullptr) {
    QEL_CO_YIELD();
    L.remaining -= getDeltaTime();
  }
  // Switches to the other mode without asking for the zone again. If the two disagree, the check
  // started by the next action catches it.
  setMode(mMode == kSuperCold ? kBurning : kSuperCold);
  if (L.remaining > 0.0f) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.remaining));
  if (mActive) changeAction(&cEmWorkT15::coActionHoming, "coActionHoming");
  else changeAction(&cEmWorkT15::coActionPatrol, "coActionPatrol");
  QEL_CO_END();
}

bool cEmWorkT15::coActionHoming(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkT15::coSubActionCheckChangeMode, nullptr, kSubActionPriority);
  startTerrainControl();
  for (;;) {
    // Facing comes first: the attack box is built from mDir, so attacking is considered only when
    // the enemy already faces the player.
    if (getPlayerDir() != mDir) {
      if (isMoving()) QEL_CO_CALL(coStopMove);
      QEL_CO_CALL_ARGS(coTurn, new QelCoArgscoTurn(true));
    } else if (mAttackWait <= 0.0f && isPlayerInAttackBox()) {
      changeAction(&cEmWorkT15::coActionAttack, "coActionAttack");
      QEL_CO_RETURN();
    } else if (!isMoving()) {
      // A run is aimed once and then keeps its straight line until a stop for a turn or an attack
      // ends it. Starting it only when no tween is left keeps the sound and the acceleration from
      // restarting on each pass.
      SoundSPtr out;
      playSound(out, kRunSound, kSoundGroup, 0.0f, kSoundPriority);
      playDirTrack(kMove2, false);
      startHomingRun();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Splits the top speed over both axes so that a diagonal run is no faster than a straight one:
// 1.85 along (0.6, 0.8) gives limits of 1.11 and 1.48. The acceleration equals the top speed, so
// from rest both axes reach their limit together after one unit of time.
void cEmWorkT15::startHomingRun() {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  const QelVec3 u = (p - mObjController.mPosition).normalized();
  const float top = getTopSpeed(), start = getStartSpeed();
  setMoveLimitX(std::fabs(u.x * top));
  setMoveLimitY(std::fabs(u.y * top));
  setTweenVelocityAccel(QelObjController::kPosX, u.x * start, u.x * top, QelObjController::kForever);
  setTweenVelocityAccel(QelObjController::kPosY, u.y * start, u.y * top, QelObjController::kForever);
}

bool cEmWorkT15::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isMoving()) QEL_CO_CALL(coStopMove);
  mCounterTime = kAttackWindup;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAttackWindup));
  // Aims after the windup, at where the player is now, while the muzzle follows the facing held
  // since the attack began.
  fireShells();
  playDirTrack(kAttack, true);
  while (!QelObjSeq::QelPlayer::isTimeUp(mSeq.get() != nullptr ? mSeq.get()->player() : nullptr)) QEL_CO_YIELD();
  // Ends an earlier cooldown timer first, since two of them would count mAttackWait down twice as
  // fast. The value must be set before the new timer starts, because its loop ends at once at zero
  // or below.
  stopCoroutines(kTimerPriority);
  mAttackWait = kAttackCoolDown;
  startCoroutine(&cEmWorkT15::coUpdateTimer, nullptr, kTimerPriority);
  changeAction(&cEmWorkT15::coActionHoming, "coActionHoming");
  QEL_CO_END();
}

bool cEmWorkT15::coUpdateTimer(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mAttackWait > 0.0f) {
    // The last step can pass below zero, which is why the chase tests for <= 0.
    mAttackWait -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- shots, drops and the terrain ----

void cEmWorkT15::fireShells() {
  const QelDTI* type = getShellType(mMode);
  QelVec3 p;
  getTargetPlayerPos(p, true);
  const QelVec3 u = (p - mObjController.mPosition).normalized();
  const QelVec3 at = mObjController.mPosition + kMuzzles[mDir & 3];
  for (int32_t i = 0; i < 3; ++i) {
    // Gives steps 0, +1 and -1 for i = 0, 1 and 2: one shell straight at the player and one turned
    // by kShellFan degrees to either side.
    const float steps = std::ceil(static_cast<float>(i) * 0.5f) * ((i & 1) != 0 ? 1.0f : -1.0f);
    const float a = steps * kShellFan * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    // Plane rotation of the aim by the angle a.
    const QelVec3 dir = QelVec3(u.x * c - u.y * s, u.y * c + u.x * s, 0.0f).normalized();
    QelObjectBase* raw = type != nullptr ? type->create() : nullptr;
    cWork::SPtr made(cWork::castFrom(raw));
    // No shared pointer took hold of an object that failed the cast, so it has to be freed here.
    if (!made) delete raw;
    EmWorkT15::cEshWork_Emh15_01* shell = EmWorkT15::cEshWork_Emh15_01::dtiCast(made.get());
    // A record that makes nothing, or no shell, skips this one.
    if (shell == nullptr) continue;
    // Direction and owner are filled in before the launch, so the shell already has them when it
    // starts.
    shell->mMoveDir = dir;
    shell->mOwner = this;
    shell->launchFrom(*this, at);
  }
  SoundSPtr out;
  playSound(out, mMode == kSuperCold ? kIceSound : kFireSound, kSoundGroup, 0.0f, kSoundPriority);
}

void cEmWorkT15::dropFires(const QelVec3& from) {
  const QelVec3 v = mObjController.mPosition - from;
  const QelVec3 u = v.normalized();
  // Rounds to the nearest count: 2.6 spacings give 3 fires and 1.4 give 1. The caller waits for at
  // least one full spacing, so there is at least one.
  const uint32_t n = static_cast<uint32_t>(v.length() / kDropSpacing + 0.5f);
  // Starts at 1 because the starting point closes the previous stretch. After rounding up, the
  // last fire lies slightly ahead of the enemy.
  for (uint32_t k = 1; k <= n; ++k) {
    EmWorkT15::cDropFire::SPtr drop(new EmWorkT15::cDropFire(0, 0, 0, 0));
    drop->launchFrom(*this, from + u * (static_cast<float>(k) * kDropSpacing));
  }
  SoundSPtr out;
  playSound(out, kDropSound, kSoundGroup, 0.0f, kSoundPriority);
}

bool cEmWorkT15::coSubActionControlTerrainBurning(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 last;);
  QEL_CO_BEGIN();
  L.last = mObjController.mPosition;
  for (;;) {
    // Measures the straight line from the last mark, not the path walked, so pacing within one
    // spacing drops nothing. A fast step over several spacings is filled in by dropFires.
    if ((mObjController.mPosition - L.last).length() >= kDropSpacing) {
      dropFires(L.last);
      L.last = mObjController.mPosition;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT15::coSubActionControlTerrainSuperCold(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mTerrainRule == kRuleNone) QEL_CO_RETURN();
  for (;;) {
    freezeTerrain();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Returns true only if it rewrote a tile. Layer A swaps one exact code for another, while layer B
// shifts a listed code by a fixed step. The bounds test must come before the tile is read.
bool cEmWorkT15::freezeCell(QelScroll& scroll, uint32_t layer, int32_t column, int32_t row, bool layerA) {
  if (!insideLayer(scroll, layer, column, row)) return false;
  const uint16_t code = scroll.getTile(layer, column, row);
  if (layerA) {
    if (code != kThawedCode) return false;
    scroll.setTile(layer, column, row, kFrozenCode);
    return true;
  }
  if (!isFreezableCode(code)) return false;
  scroll.setTile(layer, column, row, static_cast<uint16_t>(code + kFreezeStep));
  return true;
}

void cEmWorkT15::freezeTerrain() {
  if (mTerrainRule == kRuleNone) return;
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  QelScroll* scroll = scrolls != nullptr ? scrolls->stageScroll() : nullptr;
  if (scroll == nullptr) return;
  QelVec3 c;
  getCenterPos(c);
  // Covers three columns: a centre x of 100 gives cells 5 to 7. Facing sideways, the row 8 pixels
  // lower is added if it is another cell: a centre y of 100 gives rows 5 and 6, 108 gives just 6.
  const int32_t k1 = floorCell(c.x - 16.0f), k2 = floorCell(c.x + 16.0f);
  const int32_t r1 = floorCell(isHorizontalDir() ? c.y - 8.0f : c.y), r2 = floorCell(c.y);
  bool changed = false;
  for (int32_t r = r1; r <= r2; ++r) {
    for (int32_t k = k1; k <= k2; ++k) {
      // The call stands left of the || on purpose: with changed first, short-circuiting would skip
      // the remaining tiles after the first success.
      changed = freezeCell(*scroll, scroll->getLayerIndex(kLayerA), k, r, true) || changed;
      changed = freezeCell(*scroll, scroll->getLayerIndex(kLayerB), k, r, false) || changed;
    }
  }
  // One sound per pass however many tiles changed, and none over ground that had nothing to
  // freeze.
  if (changed) {
    SoundSPtr out;
    playSound(out, kFreezeSound, kSoundGroup, 0.0f, kSoundPriority);
  }
}
