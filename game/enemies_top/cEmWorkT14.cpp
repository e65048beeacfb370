/*
 * Runs a top-view enemy that wakes near the player, chases, is knocked back by certain hits and
 * grows with the damage it takes. Damage only raises mTargetSize; coMain then brings mSize up to
 * it and enlarges the collision box once there is room, so mTargetSize, mSize and mBoxSize can
 * differ for a while. State flags carry hits, touches and squeezing from the callbacks to the
 * actions. Minions made by createThrown and createFalling arrive in the air, grow to full size and
 * vanish with their parent. An enemy that is big enough bursts into shots when killed.
 */
#include "game/enemies_top/cEmWorkT14.h"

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
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/enemy_shots/cEshWorkT14.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork13.h"

QEL_DEFINE_DTI(cEmWorkT14, cEmWork)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The rectangle at scale 1. applySize repeats the 12 and 16 as literals and scales them, so change
// both places together.
constexpr int32_t kSortRect[4] = {0, 12, 16, 16};
constexpr float kSortKey = 4.0f;
constexpr int32_t kSortLayer = 18;
constexpr int32_t kShadowTable = 2;
constexpr int32_t kEnemyGroup = 6, kShotGroup = 7;
// Equal to 0x80000, the constructor's box flags, combined with 0x10000, which isPinched passes for
// minions.
constexpr uint32_t kMinionBoxBits = 0x90000;
const HitAttackData kBodyAttack[1] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}};
const uint32_t kBodyDefence[1] = {0};

// The eye nodes by direction index, and the angle each looks along.
const char* const kEyeNodes[8] = {"Eye_Up",      "Eye_Down",      "Eye_Left",       "Eye_Right",
                                  "Eye_Up Left", "Eye_Up Right", "Eye_Down Left", "Eye_Down Right"};
// In the order of kEyeNodes and within the range of atan2. Left is stored as pi only, so
// getEyeDirToPlayer tests -pi as well.
constexpr float kEyeAngles[8] = {kPi / 2, -kPi / 2, kPi, 0.0f, 3 * kPi / 4, kPi / 4, -3 * kPi / 4, -kPi / 4};
// The knock-back directions a hit snaps to.
const QelVec3 kEightDirs[8] = {{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {-1, 0, 0},
                               {1, 0, 0},   {-1, 1, 0}, {0, 1, 0},  {1, 1, 0}};

// The three sprite bands of the size scale: small, middle, large.
int32_t band(float s) { return s >= 2.0f ? 2 : s >= 1.5f ? 1 : 0; }

bool isBoss05(const cWork* w) { return w != nullptr && w->getType() == kWorkKindBoss && w->mWorkDef == cEmWorkT14::kBossDef; }

// Of these, 17, 18, 19 and 48 push away from the attacker; 22, 30 and 36 take their direction from
// getTargetAimPos.
bool isKnockBackType(uint32_t t) { return t == 17 || t == 18 || t == 19 || t == 22 || t == 30 || t == 36 || t == 48; }

}  // namespace

cEmWorkT14::cEmWorkT14(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = "Emh14_01.osb";
  desc.mMainTrack = hashName("Wait_Move");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh14_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 5;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0x80000;
  desc.mRectAttrs = kBodyAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "EMH14_01";
  desc.mCenterOffset = QelVec3(0.0f, 12.0f, 0.0f);
  setupResource(desc);
  mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
  mAdjustControl->mNextState = QelAdjustControl::kGround;
  addBodyYSort(kSortRect, kSortKey);
  // Zero even for a placed large one: its box starts small and updateBox enlarges it when the
  // surroundings allow.
  mBoxSize = 0;
  mSize = mTargetSize = a == kLarge ? kMaxSize : 0;
  // Minions get no shadow here, because coActionThrow and coActionFall create it themselves.
  if (isMinion()) mHitParams->mAttackGroup = 2;
  else createShadow(kShadowTable);
}

cEmWorkT14::~cEmWorkT14() { mParent = nullptr; }

QelWorkBase* cEmWorkT14::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT14* work = new cEmWorkT14(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

cEmWorkT14* cEmWorkT14::createMinion(int32_t v, const QelVec3& start, const QelVec3& landing, cWork* parent) {
  // A minion no scene group would run is never made.
  if (!hasSceneTaskGroup(kEnemyGroup)) return nullptr;
  cEmWorkT14* work = new cEmWorkT14(v, 0, 0, 0, 0);
  placeAt(work, start, 0);
  // The landing point and the parent are set before the minion joins its group, because its
  // actions read them. Without a parent, isParentGone would be true and it would vanish at once.
  work->mTargetPos = landing;
  work->mParent = parent;
  work->attachToLayer(kEnemyGroup, nullptr);
  return work;
}

cEmWorkT14* cEmWorkT14::createThrown(const QelVec3& start, const QelVec3& landing, cWork* parent) {
  return createMinion(kThrown, start, landing, parent);
}

cEmWorkT14* cEmWorkT14::createFalling(const QelVec3& start, const QelVec3& landing, cWork* parent) {
  return createMinion(kDropped, start, landing, parent);
}

// ---- sizes ----

float cEmWorkT14::getSizeScale(uint32_t level) {
  if (level >= kMaxSize) return 2.0f;
  // Returned as exactly 1.5, so the comparison in band does not rest on rounding. Lower levels add
  // 0.1 each: level 3 gives 1.3.
  if (level == 5) return 1.5f;
  return 1.0f + static_cast<float>(level) * 0.1f;
}

// The bigger it is, the slower: 0.8 at kMaxSize and 0.22 more for each level below, so 1.24 two
// levels down.
float cEmWorkT14::getChaseSpeed() const { return static_cast<float>(kMaxSize - mSize) * 0.22f + 0.8f; }

int32_t cEmWorkT14::getSpriteSizeClass() { return getSizeScale(mSize) >= 2.0f ? 2 : cEmWork::getSpriteSizeClass(); }

void cEmWorkT14::updateSizeSprite() {
  static const char* const kTracks[3] = {"Wait_Move", "M_Wait_Move", "L_Wait_Move"};
  static const char* const kShadows[3] = {nullptr, "Shadow_M", "Shadow_L"};
  const float s = getSizeScale(mSize);
  const int32_t b = band(s);
  const uint32_t track = hashName(kTracks[b]);
  if (getCurrentTrack() != track) mSeq.play(track);
  // The middle and large tracks already show their size, so only the rest is scaled. Scale 1.3
  // stretches the small sprite by 1.3, while 1.5 and 2.0 change the track and draw it at 1.0.
  const float k = b == 0 ? s : b == 1 ? s / 1.5f : 1.0f;
  cWork::SPtr shadow = mShadow.lock();
  QelObjSeq* shadowSeq = shadow ? emWorkHooks().shadowSeq(shadow.get()) : nullptr;
  // The small band has no shadow name of its own and must not reach the shadow call. For the
  // others the eye is set again at once, since its track depends on the band.
  if (b != 0) {
    setEyeDir(mEyeDir);
    if (shadowSeq != nullptr) shadowSeq->playTrack(hashName(kShadows[b]), kShadows[b], true);
  }
  if (QelObjSeq* seq = mSeq.get()) {
    // Scaling works on the matrix as it stands, so it is reset first; otherwise each growth would
    // multiply the one before.
    seq->mParams.mLocalMatrix = QelMatrix();
    seq->mParams.mLocalMatrix.scale(QelVec3(k, k, 1.0f));
  }
  if (shadowSeq != nullptr) {
    shadowSeq->mParams.mLocalMatrix = QelMatrix();
    shadowSeq->mParams.mLocalMatrix.scale(QelVec3(k, k, 1.0f));
  }
}

void cEmWorkT14::applySize() {
  const float s = getSizeScale(mSize);
  mCenterOffset = QelVec3(0.0f, 12.0f * s, 0.0f);
  updateSizeSprite();
  // The fractions are cut off: scale 1.3 gives an offset of 15 and sides of 20.
  const int32_t rect[4] = {0, static_cast<int32_t>(12.0f * s), static_cast<int32_t>(16.0f * s),
                           static_cast<int32_t>(16.0f * s)};
  setDispSortRect(this, mSeq.get(), rect);
  addDispSortObjSeqLayer(this, mSeq.get(), kSortKey * s, kSortLayer);
}

void cEmWorkT14::updateGrowth() {
  // While it is stunned or frozen, hits keep adding to mTargetSize. Afterwards the size jumps by
  // all of them in one go, with a single sound.
  if (isStunnedOrFrozen()) return;
  if (mTargetSize == mSize) return;
  mSize = mTargetSize;
  applySize();
  SoundSPtr out;
  playSound(out, kGrowSound, kSoundGroup, 0.0f, kSoundPriority);
}

bool cEmWorkT14::hasRoomForSize() {
  const float s = getSizeScale(mSize);
  const QelVec3& at = mObjController.mPosition;
  const QelVec3 p(at.x, at.y + 5.0f * s, at.z);
  // The height in whole 16-pixel tiles, rounded up: scale 1.0 needs 1, and scale 1.3 needs 20.8 /
  // 16 and so 2.
  const int32_t tiles = static_cast<int32_t>(std::ceil(16.0f * s * 0.0625f));
  QelAdjustControl* control = mAdjustControl.get();
  QelAdjustControlGetDataResult span, ray, left, right;
  QelAdjustControl::getDataSpanY(control, p, 0, tiles, true, 0, span);
  if (span.mHit) return false;
  QelAdjustControl::getDataRayY(control, p, tiles, 0, true, 0, ray);
  if (ray.mHit) return false;
  // Half the width at this scale, probed to both sides over the full height of the box. A hit in
  // any of the four probes means no room.
  const int32_t reach = static_cast<int32_t>(8.0f * s);
  QelAdjustControl::getDataSpanX(control, p.x, -1.0f, reach, p.y, p.y + 16.0f * s, 0, left);
  if (left.mHit) return false;
  QelAdjustControl::getDataSpanX(control, p.x, 1.0f, reach, p.y, p.y + 16.0f * s, 0, right);
  return !right.mHit;
}

void cEmWorkT14::updateBox() {
  // Until there is room the old box stays in use, although the sprite has grown. A box that grew
  // regardless would reach into walls.
  if (!hasRoomForSize() || mBoxSize == mSize) return;
  const float s = getSizeScale(mSize);
  QelAdjustHitBox& box = mAdjustControl->mHitBox;
  const int32_t side = static_cast<int32_t>(16.0f * s);
  box.mOffsetX = static_cast<int32_t>(0.0f * s);
  // The offset is the box's middle: its lower edge at 5 times the scale, plus half the side. Scale
  // 1.3 gives a side of 20 and an offset of 6 + 10 = 16.
  box.mOffsetY = static_cast<int32_t>(5.0f * s) + side / 2;
  box.mWidth = box.mHeight = side;
  mBoxSize = mSize;
}

// ---- the eye ----

int32_t cEmWorkT14::getEyeDirToPlayer() {
  const QelVec3 v = getVecToPlayer();
  const float a = std::atan2(v.y, v.x);
  int32_t answer = 0;
  float best = std::fabs(a - kPi / 2);
  for (int32_t i = 0; i < 8; ++i) {
    const float d = std::fabs(a - kEyeAngles[i]);
    if (d < best) best = d, answer = i;
    // Left lies where atan2 jumps from pi to -pi. An angle of -3.1 is 6.24 away from pi but only
    // 0.04 from -pi, and without this test it would count as down left.
    if (i == 2 && std::fabs(a + kPi) < best) best = std::fabs(a + kPi), answer = i;
  }
  return answer;
}

void cEmWorkT14::setEyeDir(int32_t index) {
  static const char* const kEyeTracks[3] = {"Eye", "M_Eye", "L_Eye"};
  QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) return;
  // The eye track follows the size band, so a change of band makes the comparison below fail and
  // attaches the right eye.
  const uint32_t eyeTrack = hashName(kEyeTracks[band(getSizeScale(mSize))]);
  // An index outside the table selects the centre eye.
  const uint32_t chosen = hashName(index >= 0 && index < 8 ? kEyeNodes[index] : "Eye_Center");
  // Runs for all nine nodes, so showing one hides the other eight. Nodes the current track lacks
  // are skipped.
  const auto each = [&](const char* name) {
    QelObjSeq::QelNode* node = seq->findNode(hashName(name));
    if (node == nullptr) return;
    const bool shown = hashName(name) == chosen;
    node->mParams.mVisible = shown ? 1 : 0;
    // The eye is attached anew only when the node lacks that track, so a
    // look that stays put keeps its sequence.
    if (shown && !(node->mSubSequence && node->mSubSequence->trackHash() == eyeTrack))
      seq->attachToNode(chosen, hashName(mOsbName), eyeTrack, kEyeTracks[band(getSizeScale(mSize))], 1.0f);
  };
  each("Eye_Center");
  for (const char* name : kEyeNodes) each(name);
}

void cEmWorkT14::updateEye() {
  if (isStunnedOrFrozen()) {
    // The look is frozen but still applied, because the nodes must match whatever track is
    // playing.
    setEyeDir(mEyeDir);
    return;
  }
  // While waiting or in the air the eye keeps its direction. The strings have to match the names
  // given to changeAction.
  if (mActionHash != hashName("coActionStay") && mActionHash != hashName("coActionThrow") &&
      mActionHash != hashName("coActionFall"))
    mEyeDir = getEyeDirToPlayer();
  setEyeDir(mEyeDir);
}

// ---- queries ----

QelVec3 cEmWorkT14::getVecToPlayer() {
  QelVec3 p, c;
  getTargetPlayerPos(p, true);
  getCenterPos(c);
  return p - c;
}

bool cEmWorkT14::isMovingIntoWall() {
  const float vx = getTweenVelocity(QelObjController::kPosX), vy = getTweenVelocity(QelObjController::kPosY);
  const uint32_t f = mAdjustControl->mResult.flags;
  const bool xHit = (vx > 0.0f && (f & 0x11) != 0) || (vx < 0.0f && (f & 0x22) != 0);
  const bool yHit = (vy > 0.0f && (f & 0x88) != 0) || (vy < 0.0f && (f & 0x44) != 0);
  // Only the faster axis counts, so a wall brushed sideways does not end the movement: at velocity
  // (3, 1), contact on the +y side is ignored. With equal speeds either axis will do, and at rest
  // the answer is false.
  if (std::fabs(vx) > std::fabs(vy)) return xHit;
  if (std::fabs(vx) < std::fabs(vy)) return yHit;
  return xHit || yHit;
}

QelVec3 cEmWorkT14::snapTo8Dir(const QelVec3& v) {
  const QelVec3 n = v.normalized();
  int32_t best = 0;
  float bestAngle = FLT_MAX;
  for (int32_t i = 0; i < 8; ++i) {
    const QelVec3 e = kEightDirs[i].normalized();
    // The cross and dot products give the angle between the two vectors without any wrap at pi.
    // For (10, 3) it is 16.7 degrees to (1, 0) and 28.3 to (1, 1), so the first wins. The result
    // is not of unit length on diagonals; coActionHitBack normalizes it.
    const float angle = std::fabs(std::atan2(n.x * e.y - n.y * e.x, n.x * e.x + n.y * e.y)) * 180.0f / kPi;
    if (i == 0 || angle < bestAngle) bestAngle = angle, best = i;
  }
  return kEightDirs[best];
}

QelVec3 cEmWorkT14::getDominantAxis(const QelVec3& d) {
  // A tie goes to the x axis.
  return std::fabs(d.x) >= std::fabs(d.y) ? QelVec3(d.x, 0, 0) : QelVec3(0, d.y, 0);
}

cWork* cEmWorkT14::findNearestBlock(const QelVec3& point) {
  cWorkGroup* group = getWorkGroup(cWorkGroup::kGimmicks);
  if (group == nullptr) return nullptr;
  cWork* best = nullptr;
  float bestDistance = FLT_MAX;
  group->forEach([&](QelWorkBase* w) {
    GmkWork13::cBlock* block = GmkWork13::cBlock::dtiCast(w);
    // Blocks already marked for removal do not count. With no live block the result is null, which
    // getEscapeDir accepts.
    if (block == nullptr || block->isKill()) return;
    QelVec3 c;
    block->getCenterPos(c);
    const QelVec3 d = c - point;
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (best == nullptr || distance < bestDistance) best = block, bestDistance = distance;
  });
  return best;
}

QelVec3 cEmWorkT14::getEscapeDir(const QelVec3& d, cWork* block) {
  const QelVec3 r = getDominantAxis(d);
  cHitWork* b = cHitWork::dtiCast(block);
  if (b == nullptr) return r;
  QelAdjustControlGetDataResult below, above, right, left;
  const float wide[2] = {50.0f, 47.9921875f}, square[2] = {48.0f, 48.0f};
  b->checkRectMapContacts(b->mObjController.mPosition, wide, 0, &below, &above, &right, &left);
  // The second call overwrites below and above with the result of the square probe; left and right
  // remain from the wide one.
  b->checkRectMapContacts(b->mObjController.mPosition, square, 0, &below, &above, nullptr, nullptr);
  const bool blocked = (r.y < 0 && below.mHit) || (r.y > 0 && above.mHit) || (r.x > 0 && right.mHit) ||
                       (r.x < 0 && left.mHit);
  // The main axis is kept when that side of the block is free, or when the block gave no contact
  // there.
  if (!blocked) return r;
  const QelVec3 n = d.normalized();
  const struct {
    QelVec3 dir;
    bool hit;
  } sides[4] = {{{0, -1, 0}, below.mHit}, {{0, 1, 0}, above.mHit}, {{1, 0, 0}, right.mHit}, {{-1, 0, 0}, left.mHit}};
  QelVec3 answer;
  float bestDistance = FLT_MAX;
  for (const auto& side : sides) {
    if (side.hit) continue;
    // Among the free sides, the one closest to the wanted direction on its own axis wins. For
    // (0.6, 0.8) up differs by 0.2 and right by 0.4, so right is taken only if up is blocked.
    const float distance = side.dir.x != 0 ? std::fabs(side.dir.x - n.x) : std::fabs(side.dir.y - n.y);
    if (distance < bestDistance) bestDistance = distance, answer = side.dir;
  }
  return answer;
}

bool cEmWorkT14::isPinched(QelVec3& body) {
  // With hits off, as during a throw or fall, nothing can squeeze it.
  if ((mHitFlags & kHitEnable) == 0) return false;
  const float s = getSizeScale(mSize);
  const QelAdjustHitBox& box = mAdjustControl->mHitBox;
  // The probe is smaller than the box by the scale. Together with the lowered centre below, this
  // keeps the bottom edge in place, pulls each side in by half the scale and lowers the top by the
  // whole of it.
  const float size[2] = {static_cast<float>(box.mWidth) - s, static_cast<float>(box.mHeight) - s};
  const QelVec3& at = mObjController.mPosition;
  const QelVec3 point(at.x, at.y + static_cast<float>(box.mOffsetY) - s / 2.0f, at.z);
  QelAdjustControlGetDataResult results[4];  // -y, +y, +x, -x
  if (!checkRectMapContacts(point, size, isMinion() ? 0x10000 : 0, &results[0], &results[1], &results[2], &results[3]))
    return false;
  bool marked[4] = {};
  for (int32_t i = 0; i < 4; ++i) {
    QelTSharedPointer<QelObjAdjust> hit = results[i].mHit ? results[i].mBody.lock() : nullptr;
    // Only contacts with a body that has an owner count; plain map walls do not. When several do,
    // body holds the centre of the last one in the order of results.
    if (!hit || hit->mOwner == nullptr) continue;
    body = QelVec3((hit->mMinX + hit->mMaxX) / 2.0f, (hit->mMinY + hit->mMaxY) / 2.0f, at.z);
    marked[i] = true;
  }
  // Contact on one axis alone is a push, not a pinch: it takes one vertical and one horizontal
  // side.
  return (marked[0] || marked[1]) && (marked[2] || marked[3]);
}

void cEmWorkT14::checkPinch() {
  QelVec3 b;
  if (!isPinched(b)) return;
  // A hit-back under way is not restarted, and in free mode it is already getting out.
  if (mActionHash == hashName("coActionHitBack") || mAdjustControl->mState == QelAdjustControl::kFree) return;
  cWork* block = findNearestBlock(b);
  QelVec3 d = mObjController.mPosition - b;
  // With both centres on the same spot there is no direction to flee in, so it goes up. Minions do
  // so in every case.
  if ((d.x == 0.0f && d.y == 0.0f) || isMinion()) d = QelVec3(0, 1, 0);
  // Tells coActionHitBack to stay in free mode for the first part of its flight, so it can slip
  // out from between the bodies.
  mStateFlags |= kSqueezing;
  setTerrainMode(QelAdjustControl::kFree);
  if (isHpEmpty()) return;
  changeAction(&cEmWorkT14::coActionHitBack, "coActionHitBack", new QelCoArgscoActionHitBack(getEscapeDir(d, block)));
}

bool cEmWorkT14::isParentGone() {
  cWork::SPtr parent = mParent.lock();
  if (!parent || parent->isKill()) return true;
  cHitWork* hit = cHitWork::dtiCast(parent.get());
  return hit != nullptr && hit->isHpEmpty();
}

void cEmWorkT14::landOnGround() { setTerrainMode(QelAdjustControl::kGround); }

// ---- hits ----

bool cEmWorkT14::allowsHitOn(cHitWork* target, const cHitContactGroup&) {
  if (!isMinion()) return true;
  if (target == nullptr || !target->mHitParams) return false;
  // Limits what a minion may hit. Defence group 1 can be hit only on the boss with kBossDef, and
  // group 2 excludes enemies of this same kind, so minions do not hurt one another.
  switch (target->mHitParams->mDefenceGroup) {
    case 0: return true;
    case 1: return isBoss05(target);
    case 2: return !(target->getType() == kWorkKindEnemy && target->mWorkDef == kWorkDef);
    default: return true;
  }
}

bool cEmWorkT14::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData&) {
  cHitWork* opponent = getContactOpponentWork(contact);
  if (isMinion() && opponent != nullptr && opponent->getType() == kWorkKindEnemyShot &&
      opponent->mWorkDef == kLaserDef && opponent->mCreateArgs[0] == kLaserKind) {
    // kVanish marks a removal without burst or drop.
    mStateFlags |= kVanish;
    return true;
  }
  // Each damage that gets this far adds a level, up to kMaxSize, whether or not it knocks back.
  // updateGrowth makes it visible later.
  if (mTargetSize < kMaxSize) ++mTargetSize;
  const uint32_t type = getContactRectAttr(contact);
  if (isKnockBackType(type)) {
    QelVec3 d;
    getTargetAimPos(d);
    if ((type == 17 || type == 18 || type == 19 || type == 48) && opponent != nullptr) {
      QelVec3 v;
      getVecTo(opponent, v);
      // The vector to the attacker is turned round, so the push leads away from it, and then
      // snapped to one of eight directions.
      d = snapTo8Dir(QelVec3(-v.x, -v.y, -v.z));
    }
    // This hit-back is no escape from a squeeze, so it must not begin with the free-mode wait.
    mStateFlags &= ~kSqueezing;
    if (!isHpEmpty()) changeAction(&cEmWorkT14::coActionHitBack, "coActionHitBack", new QelCoArgscoActionHitBack(d));
  }
  // Wakes coActionStay, and ends the chase in coActionMove with the short rest.
  mStateFlags |= kHitSeen;
  return false;
}

void cEmWorkT14::onKilled(cHitLastHit& lastHit) {
  QelWorkBase::SPtr killer = lastHit.mOpponent.lock();
  const bool forced = cHitForceDamage::dtiCast(killer.get()) != nullptr;
  // The test uses the size already applied, so growth still waiting in mTargetSize does not help
  // to reach kBurstLevel. Forced damage and vanishing never burst.
  if ((mStateFlags & kVanish) == 0 && !forced && mSize >= kBurstLevel) {
    SoundSPtr out;
    playSound(out, kBurstSound, kSoundGroup, 0.0f, kSoundPriority);
    const float r = getSizeScale(mSize) * 8.0f;
    QelVec3 c;
    getCenterPos(c);
    for (int32_t i = 0; i < kBurstShots; ++i) {
      // The angle grows by a twelfth of a full turn, 30 degrees, per shot. The radius is half the
      // body's width, 16 at the largest scale.
      cEshWorkT14::SPtr shot(cEshWorkT14::create(c, r, static_cast<float>(i) * 0.5235988f));
      // Without that group the shot is not attached, and the local pointer lets go of it at the
      // end of the pass.
      if (hasSceneTaskGroup(kShotGroup)) shot->attachToLayer(kShotGroup, nullptr);
    }
  }
  if (charaHitControl() != nullptr) setHp(0);
}

bool cEmWorkT14::checkDestroyOnHit(cHitWork* target, uint8_t) {
  // Ends the current chase in coActionMove, which then takes its long rest.
  mStateFlags |= kTouched;
  if (!isBoss05(target)) return false;
  mStateFlags |= kVanish;
  return true;
}

bool cEmWorkT14::onAttackGuarded(const QelHitContact& contact, uint8_t) {
  return isBoss05(getContactOpponentWork(contact));
}

void cEmWorkT14::onStrikeDestroy() {
  if (charaHitControl() != nullptr) setHp(0);
  changeAction(static_cast<Coroutine>(&cEmWorkT14::coActionDieCommon), "coActionDieCommon");
}

bool cEmWorkT14::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  {
    QelVec3 c;
    getCenterPos(c);
    actEffects().createBattleEffect(c, cActEffects::kBattleLayer, 1, this, kBattleEffectDeath, 0.0f);
  }
  if ((mStateFlags & kVanish) == 0 && (mStatusFlags & kStatusNoDrop) == 0) spawnDropItem(getRandom(), this);
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}

// ---- behaviour ----

bool cEmWorkT14::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A placed large one shows its size from the start.
  if (mSize != 0) applySize();
  if (variant() == kThrown) changeAction(&cEmWorkT14::coActionThrow, "coActionThrow");
  else if (variant() == kDropped) changeAction(&cEmWorkT14::coActionFall, "coActionFall");
  else changeAction(&cEmWorkT14::coActionStay, "coActionStay");
  for (;;) {
    // The name test lets this happen once; without it the death action would be started again on
    // every pass.
    if (isMinion() && isParentGone() && mActionHash != hashName("coActionDieCommon")) {
      // Set before the death starts, because both the burst and the item drop look at it.
      mStateFlags |= kVanish;
      onStrikeDestroy();
    }
    // The order matters: the box and the eye use the size applied here, and the pinch test uses
    // the box just updated.
    updateGrowth();
    updateBox();
    updateEye();
    checkPinch();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT14::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      QelVec3 p, c;
      getTargetPlayerPos(p, true);
      getCenterPos(c);
      // The range is a square around the centre, tested on each axis by itself. A hit from farther
      // away wakes it as well.
      if ((std::fabs(p.x - c.x) <= kWakeRange && std::fabs(p.y - c.y) <= kWakeRange) ||
          (mStateFlags & kHitSeen) != 0) {
        mStateFlags &= ~kHitSeen;
        if (!isHpEmpty()) changeAction(&cEmWorkT14::coActionMove, "coActionMove");
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT14::coActionMove(QEL_CO_PARAMS) {
  // The ramp values must outlast the yields, which ordinary locals would not.
  QEL_CO_LOCALS(float t = 0.0f; float a = 0.0f;);
  QEL_CO_BEGIN();
  {
    SoundSPtr out;
    playSound(out, kChaseSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // Speed gained per frame, so that the velocity rises evenly from 0 to the chase speed over
  // kRampFrames.
  L.a = getChaseSpeed() / kRampFrames;
  L.t = 0.0f;
  // Only hits and touches from now on may end this chase; older ones would stop it before it
  // moved.
  mStateFlags &= ~(kHitSeen | kTouched);
  while (L.t < kRampFrames && (mStateFlags & (kHitSeen | kTouched)) == 0) {
    {
      const QelVec3 u = getVecToPlayer().normalized();
      setTweenVelocity(QelObjController::kPosX, L.a * L.t * u.x, QelObjController::kForever);
      setTweenVelocity(QelObjController::kPosY, L.a * L.t * u.y, QelObjController::kForever);
      L.t += getDeltaTime();
    }
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  // A hit or touch during the ramp skips the full-speed part and goes straight to the rest.
  if ((mStateFlags & (kHitSeen | kTouched)) == 0) {
    mStateFlags &= ~(kHitSeen | kTouched);
    while ((mStateFlags & (kHitSeen | kTouched)) == 0) {
      {
        const QelVec3 u = getVecToPlayer().normalized();
        // Asked for on each pass, because growing during the chase makes it slower.
        const float v = getChaseSpeed();
        setTweenVelocity(QelObjController::kPosX, v * u.x, QelObjController::kForever);
        setTweenVelocity(QelObjController::kPosY, v * u.y, QelObjController::kForever);
      }
      QEL_CO_YIELD();
    }
    mObjController.stopMoveTweens();
  }
  // It rests for 5 after a hit but 50 after touching its target. Then the action starts itself
  // anew, with a fresh ramp. Knock-back hits usually switch to coActionHitBack instead.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc((mStateFlags & kHitSeen) != 0 ? 5.0f : 50.0f));
  changeAction(&cEmWorkT14::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmWorkT14::coActionHitBack(QEL_CO_PARAMS) {
  // Called with this value the coroutine runs none of its steps; it only restores ground mode, so
  // a hit-back cut short during its free part does not leave the enemy without terrain.
  if (coFrame->resume == -1) {
    setTerrainMode(QelAdjustControl::kGround);
    return true;
  }
  QEL_CO_LOCALS(float T = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionHitBack);
  if (isMinion()) mAdjustControl->mHitBox.mIgnoreBits = static_cast<int32_t>(kMinionBoxBits);
  {
    // Distance and time grow at the same rate, so the average speed is the same at all sizes: 80
    // in 30 frames at level 0, and 104 in 39 at level 3.
    const float distance = static_cast<float>(mSize) * 8.0f + 80.0f;
    L.T = static_cast<float>(mSize) * 3.0f + 30.0f;
    const QelVec3 n = A.dir.normalized();
    mObjController.tween(QelObjController::kPosX, 2, false, n.x * distance, L.T);
    mObjController.tween(QelObjController::kPosY, 2, false, n.y * distance, L.T);
  }
  if ((mStateFlags & kSqueezing) != 0) {
    // The free part lasts a tenth of the flight, or half of it for a minion: 3 or 15 frames at
    // level 0. After that terrain counts again.
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.T * (isMinion() ? 0.5f : 0.1f)));
    landOnGround();
  }
  mStateFlags &= ~kSqueezing;
  for (;;) {
    // Ends at a wall or when both tweens have run out, then pauses for 5 before the chase resumes.
    if (isMovingIntoWall() || (getTweenVelocity(QelObjController::kPosX) == 0.0f &&
                               getTweenVelocity(QelObjController::kPosY) == 0.0f)) {
      mObjController.stopMoveTweens();
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(5.0f));
      if (!isHpEmpty()) changeAction(&cEmWorkT14::coActionMove, "coActionMove");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT14::coActionThrow(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 o; float D = 0.0f; float t = 0.0f;);
  QEL_CO_BEGIN();
  // updateGrowth applies this on its next pass, so the minion is already large in the air.
  mTargetSize = kMaxSize;
  setHitEnable(false);
  createShadow(kShadowTable);
  L.o = mTargetPos - mObjController.mPosition;
  // The flight time is half the distance in frames, an average of 2 pixels per frame: 120 pixels
  // take 60.
  L.D = L.o.length() * 0.5f;
  setShadowOffset(QelVec3(0.0f, -L.D / 2.0f, 0.0f));
  // A throw onto its own start lands at once: no tween lasts 0 frames.
  if (L.D > 0.0f) {
    mObjController.tween(QelObjController::kPosX, 2, false, L.o.x, L.D);
    mObjController.tween(QelObjController::kPosY, 1, false, L.o.y, L.D);
  }
  L.t = 0.0f;
  while (L.t < L.D) {
    // The shadow stays at its lowest for the first half and then closes in on the body. With 60
    // frames the offset is -30 until frame 30, -15 at frame 45 and 0 on landing.
    if (L.t > L.D / 2.0f) setShadowOffset(QelVec3(0.0f, L.t - L.D, 0.0f));
    L.t += getDeltaTime();
    QEL_CO_YIELD();
  }
  setHitEnable(true);
  landOnGround();
  setShadowOffset(QelVec3());
  changeAction(&cEmWorkT14::coActionStay, "coActionStay");
  QEL_CO_END();
}

bool cEmWorkT14::coActionFall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 o; float D = 0.0f; float t = 0.0f;);
  QEL_CO_BEGIN();
  mTargetSize = kMaxSize;
  setHitEnable(false);
  createShadow(kShadowTable);
  // Only the sprite is hidden during the delay; the shadow is set up already.
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  {
    cWork::SPtr parent = mParent.lock();
    // t first serves as the delay, and is set to 0 again before it counts the fall. A live parent
    // whose first creation value is 0 gives 40, anything else 30.
    L.t = parent && !parent->isKill() && parent->mCreateArgs[0] == 0 ? 40.0f : 30.0f;
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.t));
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 1;
  L.o = mTargetPos - mObjController.mPosition;
  setShadowOffset(QelVec3(0.0f, L.o.y, 0.0f));
  // A fall at 3 pixels per frame. A zero distance starts no tween and skips the loop, so the
  // minion lands at once.
  L.D = L.o.length() / 3.0f;
  if (L.D > 0.0f) {
    mObjController.tween(QelObjController::kPosX, 0, false, L.o.x, L.D);
    mObjController.tween(QelObjController::kPosY, 0, false, L.o.y, L.D);
  }
  L.t = 0.0f;
  while (L.t < L.D) {
    // The offset shrinks as the body comes down, so the shadow rests on the landing height. For a
    // drop of 90 in 30 frames, at frame 10 the body is 30 down and the shadow another 60 below it.
    setShadowOffset(QelVec3(0.0f, (1.0f - L.t / L.D) * L.o.y, 0.0f));
    L.t += getDeltaTime();
    QEL_CO_YIELD();
  }
  setShadowOffset(QelVec3());
  mObjController.stopMoveTweens();
  // Hits return only on arrival, before Stay takes over and waits for the player like a placed
  // enemy.
  setHitEnable(true);
  landOnGround();
  changeAction(&cEmWorkT14::coActionStay, "coActionStay");
  QEL_CO_END();
}
