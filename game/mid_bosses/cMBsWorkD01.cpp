/*
 * Drives a flying mid-boss as a chain of coroutines that hand over to one another with switchTo. A
 * shuffled order supplies the next action; chooseNextAction sends it to coActionBehindMove, which
 * circles behind the scene, flies the action's approach path and calls startAction, and the attack
 * leads back to chooseNextAction, in some cases by way of coActionExit. Flights are measured
 * against a box that updateMoveBox derives from the creation integers, and mSide carries the side
 * of entry between steps. Hit callbacks steer running coroutines through mStateFlags and
 * mShieldCount, which those coroutines poll.
 */
#include "game/mid_bosses/cMBsWorkD01.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/cEffBossDead.h"
#include "game/effects/cEffWork01.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemies_side/cEmWorkMBsMinions.h"
#include "game/enemy_shots/cEshWorkMBsD01.h"
#include "game/events/cEventBossTable.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsDemoLink.h"

QEL_DEFINE_DTI(cMBsWorkD01, cMBsWork)

namespace {

constexpr const char* kPackage = "Mbsd01_01.osb";
constexpr int kLinear = 0, kEaseIn = 1, kEaseOut = 2, kLinearForever = 4;
constexpr int kX = QelObjController::kPosX, kY = QelObjController::kPosY;
constexpr float kForever = QelObjController::kForever;
constexpr int32_t kDisplayRect[4] = {0, 0, 32, 24};
constexpr int32_t kDeathEffectKind = 23;
constexpr float kDeathShake = 16.0f, kDeathShakeFrames = 10.0f;
constexpr float kBlowHeight = 80.0f, kBlowFrames = 40.0f;
// A body slowing evenly from 7 to 0 pixels a frame over 30 frames covers 7 * 30 / 2 = 105 pixels,
// so approach speed, brake distance and brake frames belong together: change one and the others
// have to follow.
constexpr float kStrikerApproach = 7.0f, kBrakeDistance = 105.0f;
constexpr float kBrakeFrames = 30.0f, kBrakeWait = 28.714285f, kDriftWait = 30.0f;
constexpr float kVolleyInterval = 30.0f, kBackEdge = 48.0f;
// The curtain starts 40 + 416 = 456 pixels above the box's bottom. Seven beams with a gap of 4
// frames after each take 28 frames.
constexpr float kCurtainEdge = 48.0f, kCurtainHeight = 40.0f + 416.0f, kCurtainGap = 4.0f;
constexpr int32_t kCurtainBeams = 7;

// Own rectangles by the index byte of their attribute word: 0 the body, 1
// the shield (kind 1), 2 the plasma charge's guard (kind 2, code 10).
constexpr HitAttackData kShipRects[3] = {
    {HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0},
    {1, HitAttackData::kNone, 2.0f, 0, 0, 0},
    {HitAttackData::kTrigger, HitAttackData::kNone, 0.0f, 0, cMBsWorkD01::kBreakCode, 0},
};
constexpr uint32_t kShipDefence[3] = {0, 0, 0};

// Action decks by variant, and the rematch's re-draw deck.
constexpr int32_t kDecks[3][cMBsWorkD01::kDeckSize] = {
    {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3},
    {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 3},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// The number of copies of an action sets how early it tends to be drawn. Here 2 holds 7 of the 16
// entries and 3 a single one; actions that are already in the kept part of the order are passed
// over.
constexpr int32_t kRedrawDeck[cMBsWorkD01::kDeckSize] = {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3};

using Step = cMBsWorkD01::Step;
// Paths are relative legs written for mSide 0; coMovement negates x when mSide is 1. The striker's
// legs go 80 up, 160 down and 80 up again, so it ends 536 pixels along at the height it started
// from.
constexpr Step kLaserPath[] = {{528, 0}};
constexpr Step kShieldPath[] = {{256, 0}, {256, 192}};
constexpr Step kStrikerPath[] = {{104, 0}, {48, 80}, {96, 0}, {64, -160}, {112, 0}, {48, 80}, {64, 0}};
constexpr Step kTacklePath[] = {{528, 0}};
// The legs add up to 252 pixels across and 80 down, so this path does not close on its starting
// point.
constexpr Step kCircle[] = {{-60, 48}, {-80, -80}, {112, -128}, {32, 80}, {168, 24}, {80, -24}};

float length2d(const QelVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The unit vector along v in x and y, or zero for a zero vector.
QelVec3 unit2d(const QelVec3& v) {
  const float l = length2d(v);
  return l > 0.0f ? QelVec3(v.x / l, v.y / l, 0.0f) : QelVec3();
}

bool contains(const int32_t* list, int32_t n, int32_t value) { return std::find(list, list + n, value) != list + n; }

// Appends the deck's actions not yet among the first n of the order.
int32_t appendDistinct(int32_t* order, int32_t n, const int32_t* deck) {
  // Scanning a shuffled deck and keeping first appearances turns the copies into weights: a deck
  // beginning 2, 2, 0, 2, 1 yields the order 2, 0, 1. It stops early when the order is full, and
  // returns the new length so that the caller can fill what is left.
  for (int32_t i = 0; i < cMBsWorkD01::kDeckSize && n < cMBsWorkD01::kOrderSize; ++i)
    if (!contains(order, n, deck[i])) order[n++] = deck[i];
  return n;
}

bool hasPlayer() {
  cGameManager* game = getGameManager();
  return game != nullptr && game->getPlayer() != nullptr;
}

}  // namespace

cMBsWorkD01::cMBsWorkD01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cMBsWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setHitEnable(false);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Move");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsd01_01.osp"));
  desc.mRectAttrs = kShipRects;
  desc.mRectAttrCount = 3;
  desc.mRectKinds = kShipDefence;
  desc.mRectKindCount = 3;
  desc.mHitParamLabel = "MBS_D01";
  desc.mFacePlayer = 0;
  setupResource(desc);
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(false);
  setLinkFlipScale(true);
  // The shield is a second sequence with hit rectangles of its own. It is hidden at once and stays
  // so until coShield shows it; canBeHitBy and canHitTarget refuse its rectangles while it is
  // hidden.
  mShieldSeq.loadWithHitParams(kPackage, this, kShieldLayer, true);
  showShield(false);
  if (::getCurrentScene() != nullptr) setDispSortRect(this, mSeq.get(), kDisplayRect);
  // The order has to exist before the first chooseNextAction reads it. This relies on the creation
  // integers, which the base constructor has already received.
  buildActionOrder();
  startCoroutine(&cMBsWorkD01::coRegisterDemoName, nullptr, kDemoRegisterPriority);
}

cMBsWorkD01::~cMBsWorkD01() = default;

QelWorkBase* cMBsWorkD01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                        int32_t c, uint32_t setName) {
  // The set's param byte becomes the first creation integer, the variant; a and b hold the box's
  // size and offset, and c the side of that offset.
  cMBsWorkD01* work = new cMBsWorkD01(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  // The box is computed from the position, so this must follow setPosition.
  work->updateMoveBox();
  return work;
}

int32_t cMBsWorkD01::variant() const {
  const int32_t v = mCreateArgs[0];
  // Any other value falls back to 0 at the end, which keeps the index into kDecks in range. The
  // static flag is shared by every instance, so the message is printed once per run of the
  // program.
  if (v >= 0 && v <= 2) return v;
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "mid-boss D01: variant %d is outside 0 to 2; it fights as variant 0\n", v);
  }
  return 0;
}

bool cMBsWorkD01::isBootLaserEnabled() const { return isRematch() && checkGameFlag(kBootLaserFlag); }

// ---- geometry ----

QelVec3 cMBsWorkD01::getAnchorOffset() const {
  // The upper 16 bits hold the offset and the lower 16 the box's size: 0x00400200 means an offset
  // of 64 and a width of 512. The cast to unsigned comes before the shift so that a set top bit is
  // not smeared into the result.
  const float dx = static_cast<float>((static_cast<uint32_t>(mCreateArgs[1]) >> 16) & 0xffffu);
  const float dy = static_cast<float>((static_cast<uint32_t>(mCreateArgs[2]) >> 16) & 0xffffu);
  // The offset is stored without a sign. A low nibble of 1 in the fourth integer puts the anchor
  // to the right, any other value to the left; vertically it is subtracted, so the anchor is level
  // with the body or below it.
  const bool right = (mCreateArgs[3] & 0xf) == 1;
  return QelVec3(right ? dx : -dx, -dy, 0.0f);
}

void cMBsWorkD01::updateMoveBox() {
  // The anchor is taken from where the body stands at the moment of the call, and the box is
  // centred on it. A call after the body has moved therefore shifts the whole arena, together with
  // the entry points and edge tests that are built on it.
  mAnchor = mObjController.mPosition + getAnchorOffset();
  const float w = static_cast<float>(static_cast<uint32_t>(mCreateArgs[1]) & 0xffffu);
  const float h = static_cast<float>(static_cast<uint32_t>(mCreateArgs[2]) & 0xffffu);
  mBoxLeft = mAnchor.x - w / 2.0f;
  mBoxRight = mAnchor.x + w / 2.0f;
  mBoxBottom = mAnchor.y - h / 2.0f;
  mBoxTop = mAnchor.y + h / 2.0f;
}

QelVec3 cMBsWorkD01::getEntryPos(int32_t action) const {
  const float x = entryX(mSide);
  switch (action) {
    case kLaser: return QelVec3(x, mBoxBottom + 216.0f, 0.0f);
    case kForceShield: return QelVec3(x, mBoxBottom + 48.0f, 0.0f);
    case kStriker: return QelVec3(x, mBoxBottom + 128.0f, 0.0f);
    case kTackle: return QelVec3(x, mBoxBottom + 48.0f, 0.0f);
    case kGoHome: return mAnchor + QelVec3(0.0f, 32.0f, 0.0f);
    default: return QelVec3(x, 0.0f, 0.0f);
  }
}

const cMBsWorkD01::Step* cMBsWorkD01::getActionPath(int32_t action, int32_t& count) {
  // The counts are written by hand and must match the array lengths, because coMovement indexes
  // the steps up to the count. An unknown action gets no steps, which makes the approach end at
  // once.
  switch (action) {
    case kLaser: count = 1; return kLaserPath;
    case kForceShield: count = 2; return kShieldPath;
    case kStriker: count = 7; return kStrikerPath;
    case kTackle: count = 1; return kTacklePath;
    default: count = 0; return nullptr;
  }
}

cMBsWorkD01::QelCoArgsMovement* cMBsWorkD01::approachArgs(int32_t action) const {
  int32_t count = 0;
  const Step* path = getActionPath(action, count);
  // Emitters are dropped during the approach as well when the laser is the action and the boot
  // laser is enabled; other approaches drop nothing.
  return new QelCoArgsMovement(path, count, action == kLaser && isBootLaserEnabled());
}

const cMBsWorkD01::Step* cMBsWorkD01::backgroundCircle(int32_t& count) {
  // coCommonBehindMove passes the same array with its own literal 6, so a change to the number of
  // steps has to be made in both places.
  count = 6;
  return kCircle;
}

bool cMBsWorkD01::isInGrownBox() const {
  const QelVec3& p = mObjController.mPosition;
  // Tests the box widened by kBoxGrowth on all four sides, edges included. Most flights run until
  // this turns false, so a body must be placed within that margin beforehand or its loop ends on
  // the first test.
  return mBoxLeft <= p.x + kBoxGrowth && mBoxRight >= p.x - kBoxGrowth && mBoxBottom <= p.y + kBoxGrowth &&
         mBoxTop >= p.y - kBoxGrowth;
}

bool cMBsWorkD01::isInShrunkBox() const {
  const QelVec3& p = mObjController.mPosition;
  // The opposite test: the body must be at least kBoxGrowth inside all four edges. The striker's
  // rise uses it to stop before it reaches a border.
  return mBoxLeft <= p.x - kBoxGrowth && mBoxRight >= p.x + kBoxGrowth && mBoxBottom <= p.y - kBoxGrowth &&
         mBoxTop >= p.y + kBoxGrowth;
}

QelVec3 cMBsWorkD01::getSideEdgePos(bool left) {
  // The height is drawn between 64 and 144 pixels above the box's bottom; x lies kEdgeMargin
  // outside the chosen edge.
  const float r = randFloat();
  return QelVec3(left ? mBoxLeft - kEdgeMargin : mBoxRight + kEdgeMargin, mBoxBottom + 64.0f + r * 80.0f, 0.0f);
}

QelVec3 cMBsWorkD01::getTopEdgePos(int32_t a) {
  const float r = randFloat();
  // The inset runs from 112 to 192 pixels, measured from the left edge when a is 1 and from the
  // right edge otherwise. A draw of 0.5 gives 152.
  const float inset = 112.0f + r * 80.0f;
  return QelVec3(a == 1 ? mBoxLeft + inset : mBoxRight - inset, mBoxTop + kEdgeMargin, 0.0f);
}

QelVec3 cMBsWorkD01::getRootNodeOffset() {
  QelVec3 o = mSeq.getNodeOffset(hashName("Root"));
  // The node offset is mirrored by hand for a left-facing body, so that the shield placed with it
  // stays on the hull.
  if (isFacingLeft()) o.x = -o.x;
  return o;
}

QelVec3 cMBsWorkD01::getStrikerDiveVelocity() {
  QelVec3 player;
  getTargetPlayerPos(player, true);
  // Aims kStrikerReach to one side of the player, chosen by the facing, and at a height counted
  // from the box's floor and not from the player.
  const QelVec3 target(player.x + facingTerm() * kStrikerReach, mBoxBottom + kStrikerDiveHeight + 32.0f, 0.0f);
  const QelVec3 d = target - mObjController.mPosition;
  // On the target point itself: straight down.
  if (length2d(d) <= 0.0f) return QelVec3(0.0f, -7.0f, 0.0f);
  // The speed is 7 in any direction: a target 30 across and 40 down is 50 away and gives (4.2,
  // -5.6).
  return unit2d(d) * 7.0f;
}

// ---- the action order ----

void cMBsWorkD01::shuffleActionDeck(int32_t* deck, int32_t size) {
  // A Fisher-Yates shuffle: entry n - 1 is swapped with a random one among the first n, itself
  // included, and is then final. It stops at 2 because a single remaining entry has nowhere to go.
  for (int32_t n = size; n >= 2; --n) {
    const int32_t r = static_cast<int32_t>(getRandom() % static_cast<uint32_t>(n));
    std::swap(deck[r], deck[n - 1]);
  }
}

void cMBsWorkD01::buildActionOrder() {
  // The index restarts together with the order, so a caller that still needs the old entry has to
  // read it before this call.
  mActionIndex = 0;
  int32_t deck[kDeckSize];
  std::copy(kDecks[variant()], kDecks[variant()] + kDeckSize, deck);
  shuffleActionDeck(deck, kDeckSize);
  const int32_t n = appendDistinct(mActionOrder, 0, deck);
  // A deck of one action (variant 2) fills the rest with the laser.
  std::fill(mActionOrder + n, mActionOrder + kOrderSize, static_cast<int32_t>(kLaser));
  // The adjustment needs the complete order, as it looks for where two of the actions stand in it.
  if (isRematch()) adjustActionOrder();
}

void cMBsWorkD01::adjustActionOrder() {
  int32_t keep = -1;
  // Finds whichever of the striker and the force shield comes first. With the striker ahead, or
  // the shield in place 2, the order stands. Otherwise everything after the shield is drawn again:
  // shield, tackle, striker, laser keeps just the shield and gets a new tail.
  for (int32_t p = 0; p < kOrderSize; ++p) {
    if (mActionOrder[p] == kStriker) return;
    if (mActionOrder[p] == kForceShield) {
      if (p == 2) return;
      keep = p + 1;
      break;
    }
  }
  if (keep < 0) return;
  int32_t deck[kDeckSize];
  std::copy(kRedrawDeck, kRedrawDeck + kDeckSize, deck);
  shuffleActionDeck(deck, kDeckSize);
  // Starting at keep makes appendDistinct compare with the kept front alone, so the old tail is
  // simply overwritten and its actions can be drawn again.
  appendDistinct(mActionOrder, keep, deck);
}

void cMBsWorkD01::chooseNextAction() {
  // The action is copied out first, because buildActionOrder below rewrites the array and resets
  // the index once the last entry has been handed out.
  const int32_t action = mActionOrder[std::clamp(mActionIndex, 0, kOrderSize - 1)];
  ++mActionIndex;
  if (mActionIndex >= kOrderSize) buildActionOrder();
  switchTo(&cMBsWorkD01::coActionBehindMove, "coActionBehindMove", new QelCoArgsAction(action));
}

void cMBsWorkD01::startAction(int32_t action) {
  switch (action) {
    case kLaser:
      switchTo(&cMBsWorkD01::coActionLaser, "coActionLaser");
      break;
    case kForceShield:
      switchTo(&cMBsWorkD01::coActionFShield, "coActionFShield");
      break;
    case kStriker:
      switchTo(&cMBsWorkD01::coActionStrikerShot, "coActionStrikerShot");
      break;
    case kTackle:
      // Being blown away sets kBlownFlag, a game flag. From then on a rematch answers the tackle
      // slot with the plasma spark, which cannot be blown away.
      if (isRematch() && checkGameFlag(kBlownFlag))
        switchTo(&cMBsWorkD01::coActionPlasmaSpark, "coActionPlasmaSpark");
      else
        switchTo(&cMBsWorkD01::coActionTackle, "coActionTackle");
      break;
    default:
      break;
  }
}

// ---- shots, minions, shield, jets ----

void cMBsWorkD01::fireStrikerVolley() {
  // The three shots share one position and direction; the index i is what tells them apart.
  for (int32_t i = 0; i < 3; ++i) {
    playSe(kStrikerSound);
    cEshWorkMBsD01* shot = new cEshWorkMBsD01(cEshWorkMBsD01::kStrikerShot, variant(), i, 0);
    const QelVec3& p = mObjController.mPosition;
    shot->setPosition(p.x, p.y, p.z);
    shot->setDirection(mDirection);
    QelVec3& s = shot->mObjController.mScale;
    // Taking the absolute value first makes the sign depend on the facing alone, whatever sign the
    // scale had before.
    s.x = isFacingLeft() ? -std::fabs(s.x) : std::fabs(s.x);
    shot->attachToLayer(kShotGroup, nullptr);
  }
}

void cMBsWorkD01::dropLaserEmitter() {
  if (cEshWorkMBsD01* shot =
          cEshWorkMBsD01::create(mObjController.mPosition, cEshWorkMBsD01::kLaserEmit, mDirection, 0, 0))
    shot->attachToLayer(kShotGroup, nullptr);
}

void cMBsWorkD01::spawnShieldMinion() {
  playSe(kMinionSound);
  cEmWorkMBsD01* minion = createMBsD01Shield(mObjController.mPosition, variant(), mDirection, this);
  if (minion == nullptr) return;
  // Links are kept so that releaseShieldMinions can start the whole group later. coActionFShield
  // clears the list when a new attack begins.
  mShieldMinions.emplace_back(minion);
  minion->attachToLayer(kMinionGroup, nullptr);
}

void cMBsWorkD01::releaseShieldMinions() {
  // A link may have gone empty or its minion may already be marked for removal; both are passed
  // over.
  for (const auto& link : mShieldMinions)
    if (cEmWorkMBsD01* m = link.get())
      if (!m->isKill()) m->mStartRequest = 1;
}

void cMBsWorkD01::startShield() {
  // coShield raises the flag itself and drops it in its cleanup branch, so a shield that is still
  // up is neither restarted nor refilled to 3.
  if ((mStateFlags & kShieldRunning) == 0) startCoroutine(&cMBsWorkD01::coShield, nullptr, kShieldPriority);
}

void cMBsWorkD01::startJetEffect(const QelVec3& offset) {
  mJetSeq.load(kPackage, this, kJetLayer);
  mJetSeq.play(hashName(isFacingLeft() ? "Orbit_L_Flip" : "Orbit_L"));
  mJetSeq.setPos(offset + QelVec3(10.0f, 0.0f, 0.0f));
}

void cMBsWorkD01::setDriftVelocity(const QelVec3& direction) {
  // Only the direction of the argument counts, since it is brought to unit length; a zero vector
  // sets both velocities to zero.
  const QelVec3 u = unit2d(direction);
  setTweenVelocity(kX, u.x * kDriftSpeed, kForever);
  setTweenVelocity(kY, u.y * kDriftSpeed, kForever);
}

void cMBsWorkD01::setFacing(int32_t facing) { emside::faceTo(*this, facing == kDirLeft ? kDirLeft : kDirRight); }

bool cMBsWorkD01::isShieldShown() const {
  const QelObjSeq* s = mShieldSeq.get();
  return s != nullptr && s->mParams.mVisible != 0;
}

void cMBsWorkD01::showShield(bool shown) {
  if (QelObjSeq* s = mShieldSeq.get()) s->mParams.mVisible = shown ? 1 : 0;
}

void cMBsWorkD01::playSeq(const char* track) {
  const uint32_t hash = hashName(track);
  // Asking for the track that is already playing leaves it running instead of starting it over.
  if (getCurrentTrack() != hash) mSeq.play(hash);
}

void cMBsWorkD01::playSe(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

// ---- hits ----

bool cMBsWorkD01::isShieldRect(const QelHitContact& contact, bool own) const {
  // The kind is looked up through the rectangle's attribute word, in this body's own hit
  // parameters whichever side is asked about. A missing rectangle, missing parameters or an
  // attribute without a record count as no shield.
  const QelHitContactSide& side = own ? contact.mOwn : contact.mOther;
  if (side.mRect == nullptr) return false;
  const cHitParams* p = mHitParams.get();
  const uint32_t attr = side.mRect->mAttr;
  return p != nullptr && p->hasAttackRecord(attr) && p->attackRecord(attr).mKind == 1;
}

bool cMBsWorkD01::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  // The rectangle exists while the shield is hidden, so it has to be turned away here or an
  // invisible shield would take hits.
  if (isShieldRect(contact, true) && !isShieldShown()) return false;
  return cMBsWork::canBeHitBy(attacker, contact);
}

bool cMBsWorkD01::canHitTarget(cHitWork* target, const QelHitContact& contact) {
  if ((mHitFlags & kHitEnable) == 0 || mVisible == 0) return false;
  if (isShieldRect(contact, true) && !isShieldShown()) return false;
  return cMBsWork::canHitTarget(target, contact);
}

void cMBsWorkD01::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cMBsWork::filterTakenDamage(contact, result);
  // Runs after the base class so that the factor applies to its result. While the body is being
  // blown away, attack type 11 does half as much again, with the fraction cut off: 5 becomes 7.
  if ((mStateFlags & kBlownAway) != 0 && result.mAttack.mAttackType == 11)
    result.mDamage = static_cast<int16_t>(std::trunc(static_cast<float>(result.mDamage) * 1.5f));
}

bool cMBsWorkD01::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  const cHitParams* p = mHitParams.get();
  const QelHitRect* own = contact.mOwn.mRect;
  if (p != nullptr && own != nullptr && p->hasAttackRecord(own->mAttr)) {
    const HitAttackData& r = p->attackRecord(own->mAttr);
    // The callback merely records the hit on the plasma charge's guard. coTackle polls the flag
    // and breaks off the charge at its next step.
    if (r.mKind == HitAttackData::kTrigger && r.mAttackType == kBreakCode) mStateFlags |= kBreakHit;
  }
  if (isShieldRect(contact, true)) {
    // The contact's attribute decides how much of the shield is used up. From the starting count
    // of 3, one hit of the first group ends it, two of the second or three of the rest. The count
    // can drop below zero, so readers test for greater than zero.
    switch (getContactRectAttr(contact)) {
      case 5: case 6: case 15: mShieldCount -= 3; break;
      case 10: case 11: case 13: case 14: mShieldCount -= 2; break;
      default: mShieldCount -= 1; break;
    }
  }
  return cMBsWork::onGuarded(contact, fresh);
}

// ---- commands and lifecycle ----

void cMBsWorkD01::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command == kMidBossCmdShow) {
    applyMidBossCommand5(*this, static_cast<uint8_t>(a & 0xff));
  } else if (command == kCmdGoHome && a == 0) {
    // The box is measured again from the present position before the go-home move uses its anchor.
    // A nonzero a leaves this command to the base class.
    updateMoveBox();
    setHitEnable(false);
    mSide = isFacingLeft() ? 0 : 1;
    switchTo(&cMBsWorkD01::coActionBehindMove, "coActionBehindMove", new QelCoArgsAction(kGoHome));
  } else {
    cMBsWork::onEventCommand(command, a, b);
  }
}

bool cMBsWorkD01::coRegisterDemoName(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!registerMidBossDemoName(*this, kDemoName)) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkD01::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Compares the raw integer, so variant 2 fights even when its boss is already recorded as
  // beaten. For the others a beaten boss goes straight to endAsDefeated.
  if (isBossAlive(getBossId()) || mCreateArgs[0] == 2) {
    startBattleTasks();
    setHitEnable(false);
    QEL_CO_CALL_ARGS(coEventAppearanceMain, new QelCoArgscoEventAppearanceMain);
    setHitEnable(true);
    QEL_CO_RETURN();
  }
  endAsDefeated();
  QEL_CO_END();
}

bool cMBsWorkD01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  updateMoveBox();
  for (;;) {
    // Keeps the linked effect, which coActionDieDef creates, on the body and matches its
    // visibility. It is removed as soon as the running boss event is no longer this boss's.
    if (cWork* effect = mLinkedEffect.get(); effect != nullptr && !effect->isKill()) {
      effect->setControllerPosition(mObjController.mPosition);
      if (effect->QelObjParams::mVisible != mVisible) effect->QelObjParams::mVisible = mVisible;
      if (getBossEventCode() != getBossId()) effect->setKill(true);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkD01::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  updateMoveBox();
  setHitEnable(false);
  mSide = isFacingLeft() ? 0 : 1;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(90.0f));
  switchTo(&cMBsWorkD01::coActionBehindMove, "coActionBehindMove", new QelCoArgsAction(kGoHome));
  while ((mStateFlags & kFlyInDone) == 0) QEL_CO_YIELD();
  notifyBossAppearanceStart();
  QEL_CO_END();
}

void cMBsWorkD01::onDamageBlowStart() {
  mStateFlags |= kBlownAway;
  setGameFlag(kBlownFlag, true);
}

void cMBsWorkD01::onDamageBlowEnd() {
  mStateFlags &= ~kBlownAway;
  // Whatever attack was running is dropped: the ship waits 50 frames, flies out and takes the next
  // action of the order.
  switchTo(&cMBsWorkD01::coActionExit, "coActionExit", new QelCoArgsFrames(50.0f));
}

bool cMBsWorkD01::coDamageBlowMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A control saved earlier is kept. If the coroutine is started again before it has restored the
  // first one, the control in force at that time must not replace it.
  if (!mBlowSavedMoveControl) mBlowSavedMoveControl = mMoveControl;
  releaseMoveControl();
  stopAllTweens();
  playSe(kBlowSound);
  mObjController.tween(kY, kEaseOut, false, kBlowHeight, kBlowFrames);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBlowFrames));
  releaseMoveControl();
  setMoveControl(mBlowSavedMoveControl.get());
  mBlowSavedMoveControl = nullptr;
  QEL_CO_END();
}

bool cMBsWorkD01::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr bomb;);
  QEL_CO_BEGIN();
  playSeq("Move");
  showShield(false);
  playSe(kDefeatSound);
  shakeCamera(kDeathShake, kDeathShakeFrames);
  // An effect that is already linked is kept, so there is never a second one for coMain to carry
  // along.
  if (!mLinkedEffect) {
    mLinkedEffect = cEffWork01::createBattleEffect(this, kDeathEffectKind, 0.0f, mObjController.mPosition,
                                                   cEffWork01::kDefaultLayer, true);
  }
  notifyBossDefeated();
  stopMove();
  // The arguments object is held in the frame's locals because its end flag is polled across
  // yields to learn when the explosion is over.
  L.bomb = new QelCoArgscoSubActionDieBomb;
  startCoroutine(&cMBsWorkD01::coSubActionDieBomb, L.bomb.get(), kActionPriority, true);
  while (!L.bomb->isEnd()) QEL_CO_YIELD();
  notifyBossDeathEnd();
  endAsDefeated();
  QEL_CO_END();
}

bool cMBsWorkD01::coSubActionDieBomb(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffBossDead> effect;);
  QEL_CO_BEGIN();
  {
    cEffBossDead::cCreateInfo info;
    info.owner = this;
    info.position = mObjController.mPosition + getCenterOffset();
    info.width = info.height = kDieBombSize;
    getCenterPos(info.focus);
    // The effect is held weakly: it removes itself in its own time, and the empty link is the
    // signal that it is gone.
    L.effect = info.create();
  }
  QEL_CO_YIELD();
  // A missing effect counts as ended.
  while (L.effect && L.effect->mExploding) QEL_CO_YIELD();
  // The blinking stops once the explosion phase is over, while the effect itself may still be
  // fading; the last loop waits for it to vanish.
  playPaletteAnime(mPaletteLabels[kBlinkNone]);
  while (L.effect) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- the behind move, the path mover, the fly-in and the exit ----

bool cMBsWorkD01::coActionBehindMove(QEL_CO_PARAMS) {
  // However the move ends, the body comes back to the front with hits on.
  if (coFrame->resume == -1) {
    if (QelObjSeq* s = mSeq.get()) s->setLayer(kFrontLayer);
    setHitEnable(true);
    mSilhouetteSeq.end();
  }
  QEL_CO_BEGIN_ARGS(QelCoArgsAction);
  mStatusFlags |= kStatusUntargetable;
  // Going home keeps the side set by the caller from the facing; an attack picks its side at
  // random.
  if (A.action != kGoHome) mSide = static_cast<int32_t>(getRandom() & 1u);
  setFacing(mSide);
  QEL_CO_CALL(coCommonBehindMove);
  if (A.action == kGoHome) {
    mStatusFlags &= ~kStatusUntargetable;
    switchTo(&cMBsWorkD01::coActionAppear, "coActionAppear");
    QEL_CO_RETURN();
  }
  placeAt(getEntryPos(A.action));
  // The entry point is read with the old side. Flipping afterwards makes the facing, and the
  // mirroring in coMovement, match a flight across from that point.
  mSide ^= 1;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  setFacing(mSide);
  QEL_CO_CALL_ARGS(coMovement, approachArgs(A.action));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  // The ship cannot be targeted from the dive until here, so the flag must be cleared before
  // control passes to the attack.
  mStatusFlags &= ~kStatusUntargetable;
  startAction(A.action);
  QEL_CO_END();
}

bool cMBsWorkD01::coCommonBehindMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playSe(kDiveSound);
  placeAt(mAnchor + QelVec3(0.0f, 32.0f, 0.0f));
  setHitEnable(true);
  if (QelObjSeq* s = mSeq.get()) s->setLayer(kBehindLayer);
  playSeq("Enter");
  showShield(false);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  placeAt(mObjController.mPosition + QelVec3(facingSign() * 20.0f, -8.0f, 0.0f));
  playSe(kSinkSound);
  setHitEnable(false);
  playSeq("Move");
  // The shield was hidden for the dive without touching its count, so one that still has hits left
  // comes back.
  if (mShieldCount > 0) showShield(true);
  mSilhouetteSeq.load(kPackage, this, kSilhouetteLayer);
  mSilhouetteSeq.play(hashName("Orbit_S"));
  QEL_CO_CALL_ARGS(coMovement, new QelCoArgsMovement(kCircle, 6, false));
  QEL_CO_END();
}

bool cMBsWorkD01::coMovement(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t step = 0; float interval = 0.0f; float countdown = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsMovement);
  setHitEnable(false);
  // Emitters are spaced by distance, not by time: a box 512 wide gives one about every 57 pixels.
  // The countdown lives outside the step loop and so carries over from one leg to the next.
  L.interval = (mBoxRight - mBoxLeft) / 9.0f;
  L.countdown = L.interval;
  for (L.step = 0; L.step < A.count; ++L.step) {
    if (L.step > 0) playSe(kStepSound);
    {
      const float x = mSide == 1 ? -A.steps[L.step].x : A.steps[L.step].x;
      const float y = A.steps[L.step].y;
      const float frames = std::sqrt(x * x + y * y) / kPathSpeed;
      // A leg of no length starts no tween; the wait below then sees zero velocities and goes on
      // to the next step in the same frame.
      if (frames > 0.0f) {
        mObjController.tween(kX, kLinear, false, x, frames);
        mObjController.tween(kY, kLinear, false, y, frames);
      }
    }
    for (;;) {
      if (A.drop) {
        if (L.countdown <= 0.0f) {
          dropLaserEmitter();
          L.countdown = L.interval;
        } else {
          // Just the horizontal speed is counted, so climbing or sinking straight up or down does
          // not use up the spacing.
          L.countdown -= std::fabs(getTweenVelocity(kX));
        }
      }
      // Both channels must be at rest before the next leg starts, because the legs are relative
      // and would otherwise start from a point short of the corner.
      if (getTweenVelocity(kX) == 0.0f && getTweenVelocity(kY) == 0.0f) break;
      QEL_CO_YIELD();
    }
  }
  setHitEnable(true);
  QEL_CO_END();
}

bool cMBsWorkD01::coActionAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playSeq("Move");
  placeAt(QelVec3(entryX(mSide), mPlacedPos.y, mObjController.mPosition.z));
  mObjController.stopTween(kX);
  setFacing(1 - mSide);
  playSe(kFlyInSound);
  // With true the value is a position to reach; the tweens given distances pass false.
  mObjController.tween(kX, kEaseOut, true, mPlacedPos.x, 60.0f);
  while (hasTweenChannel(kX)) QEL_CO_YIELD();
  mStateFlags |= kFlyInDone;
  while (!isBossBattleStarted()) QEL_CO_YIELD();
  switchTo(&cMBsWorkD01::coActionExit, "coActionExit", new QelCoArgsFrames(0.0f));
  QEL_CO_END();
}

bool cMBsWorkD01::coActionExit(QEL_CO_PARAMS) {
  // Cleanup for any way of ending: the shield goes back to its rest offset and the jet stops, even
  // if the exit is cut short by another action.
  if (coFrame->resume == -1) {
    mShieldSeq.setPos(QelVec3());
    mJetSeq.end();
  }
  QEL_CO_LOCALS(QelVec3 jet; float speed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsFrames);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  L.jet = QelVec3(0.0f, 7.0f, 0.0f);
  // At or above the anchor the ship leaves with the sinking track and the jet 7 below its centre;
  // lower down it floats out with the jet 7 above.
  if (mObjController.mPosition.y >= mAnchor.y) {
    L.jet.y = -L.jet.y;
    playSeq("Out_Sink");
  } else {
    playSeq("Out_Float");
  }
  while (!trackPlayedOut()) {
    // The shield is a separate sequence, so it is moved to the animated root node on every frame
    // of the track and once more after the last one.
    mShieldSeq.setPos(getRootNodeOffset());
    QEL_CO_YIELD();
  }
  mShieldSeq.setPos(getRootNodeOffset());
  startJetEffect(L.jet);
  L.speed = isFacingLeft() ? -kExitSpeed : kExitSpeed;
  playSe(kJetSound);
  // The acceleration is the final speed divided by the frames, so the ship arrives at L.speed just
  // as the constant velocity below takes over.
  setTweenVelocityAccel(kX, 0.0f, L.speed / kExitAccelFrames, kExitAccelFrames);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kExitAccelFrames));
  setTweenVelocity(kX, L.speed, kForever);
  while (isInGrownBox()) QEL_CO_YIELD();
  stopAllTweens();
  setHitEnable(false);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  chooseNextAction();
  QEL_CO_END();
}

// ---- the laser ----

bool cMBsWorkD01::coActionLaser(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float interval = 0.0f; float countdown = 0.0f;);
  QEL_CO_BEGIN();
  // An extra curtain falls during the crossing. It runs on its own priority, beside this
  // coroutine, while the one after the crossing is called and waited for.
  if (isBootLaserEnabled())
    startCoroutine(&cMBsWorkD01::coBootLaser, new QelCoArgsAction(mDirection), kSecondActionPriority);
  L.interval = (mBoxRight - mBoxLeft) / 9.0f;
  L.countdown = L.interval;
  playSeq("Move");
  placeAt(QelVec3(entryX(mSide), mBoxBottom + 208.0f, 0.0f));
  mSide ^= 1;
  setFacing(mSide);
  startJetEffect(QelVec3());
  setTweenVelocity(kX, -facingTerm() * kExitSpeed, kForever);
  while (isInGrownBox()) {
    // The frame that drops an emitter does not count down.
    if (L.countdown <= 0.0f) {
      dropLaserEmitter();
      L.countdown = L.interval;
    } else {
      // The flight has a constant speed, so taking it off each frame measures pixels flown.
      L.countdown -= kExitSpeed;
    }
    QEL_CO_YIELD();
  }
  stopAllTweens();
  mJetSeq.end();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  // Called from outside the box after the crossing. It is followed by 30 + 60 + 60 = 150 frames of
  // rest before the next action.
  QEL_CO_CALL_ARGS(coBootLaser, new QelCoArgsAction(mDirection));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  chooseNextAction();
  QEL_CO_END();
}

bool cMBsWorkD01::coBootLaser(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 at; int32_t direction = 0; int32_t beam = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgsAction);
  {
    QelVec3 player;
    getTargetPlayerPos(player, true);
    // The player's x is read once, so the beams stay where the curtain was set even if the player
    // moves on.
    L.at = QelVec3(player.x, mBoxBottom + kCurtainHeight, player.z);
    L.direction = A.action;
    // Within 48 pixels of a side edge the direction given by the caller is replaced by one fixed
    // for that edge. In a box so narrow that both tests hold, the second one wins.
    if (std::fabs(player.x - mBoxRight) <= kCurtainEdge) L.direction = 1;
    if (std::fabs(player.x - mBoxLeft) <= kCurtainEdge) L.direction = 0;
  }
  for (L.beam = 0; L.beam < kCurtainBeams; ++L.beam) {
    if (cEshWorkMBsD01* shot = cEshWorkMBsD01::create(L.at, cEshWorkMBsD01::kLaser, L.direction, L.beam, 0))
      shot->attachToLayer(kShotGroup, nullptr);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCurtainGap));
  }
  QEL_CO_END();
}

// ---- the force shield ----

bool cMBsWorkD01::coActionFShield(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t c = 0; int32_t b = 0;);
  QEL_CO_BEGIN();
  mShieldMinions.clear();
  {
    QelVec3 player;
    getTargetPlayerPos(player, true);
    // With c at 1 the pass runs from left to right, with 0 from right to left, so the first pass
    // starts on the player's half. With b at 1 it climbs from the side to the top, with 0 it
    // descends from the top to the side.
    L.c = player.x < mAnchor.x ? 1 : 0;
  }
  L.b = 1 - static_cast<int32_t>(getRandom() & 1u);
  setFacing(1 - L.c);
  QEL_CO_CALL_ARGS(coFShieldMove, new QelCoArgsFShieldMove(L.c, L.b));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  // The second pass changes exactly one thing: either the direction across, along with the facing,
  // or climbing against descending.
  if ((getRandom() & 1u) != 0) {
    setFacing(L.c);
    L.c = 1 - L.c;
  } else {
    L.b = 1 - L.b;
  }
  QEL_CO_CALL_ARGS(coFShieldMove, new QelCoArgsFShieldMove(L.c, L.b));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  QEL_CO_CALL(coFShieldFinalMove);
  // The minions spawned over the three flights are started together here, once the last flight is
  // over.
  releaseShieldMinions();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  chooseNextAction();
  QEL_CO_END();
}

bool cMBsWorkD01::coFShieldMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float frames = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsFShieldMove);
  {
    QelVec3 start, end;
    if (A.b != 0) {
      start = getSideEdgePos(A.c != 0);
      end = getTopEdgePos(1 - A.c);
    } else {
      start = getTopEdgePos(A.c);
      end = getSideEdgePos(A.c == 0);
    }
    placeAt(start);
    const QelVec3 d = end - start;
    // The duration comes from the length, so the flight has the same speed for every drawn pair of
    // points. It is kept in the locals because the minion timer needs it after this block.
    L.frames = length2d(d) / kShieldMoveSpeed;
    if (L.frames > 0.0f) {
      mObjController.tween(kX, kLinear, false, d.x, L.frames);
      mObjController.tween(kY, kLinear, false, d.y, L.frames);
    }
  }
  QEL_CO_CALL_ARGS(coFShieldWaitMove, new QelCoArgsMinionTimer(L.frames, 2));
  stopAllTweens();
  QEL_CO_END();
}

bool cMBsWorkD01::coFShieldWaitMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f; float timer = 0.0f; int32_t count = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgsMinionTimer);
  L.count = A.count;
  L.timer = A.paced ? A.start : 0.0f;
  // A paced timer can span two legs, with A.start being the time already flown. If that exceeds
  // the leg's own share, the earlier leg is taken to have spawned its minion, and the count drops
  // by one.
  if (A.paced && A.start > A.duration / static_cast<float>(A.count + 1)) {
    L.timer -= A.interval;
    --L.count;
  }
  while (L.elapsed < A.duration) {
    if (A.paced) {
      if (L.count > 0 && L.timer > A.interval) {
        spawnShieldMinion();
        --L.count;
        L.timer = 0.0f;
      }
    } else if (L.count > 0 && L.timer > A.duration / static_cast<float>(L.count + 1)) {
      spawnShieldMinion();
      L.timer = 0.0f;
    }
    {
      const float dt = getDeltaTime();
      L.timer += dt;
      L.elapsed += dt;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkD01::coFShieldFinalMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 end;);
  QEL_CO_BEGIN();
  setFacing(static_cast<int32_t>(getRandom() & 1u));
  {
    const int32_t f = mDirection;
    const bool fromSide = (getRandom() & 1u) == 0;
    QelVec3 start;
    if (fromSide) {
      start = getSideEdgePos(f == 0);
      // The end point is drawn now and kept for coFShieldFinalAccelMove, which runs after the stop
      // in the middle.
      L.end = getTopEdgePos(f);
    } else {
      start = getTopEdgePos(f == 0 ? 1 : 0);
      L.end = getSideEdgePos(f != 0);
    }
    placeAt(start);
  }
  QEL_CO_CALL(coFShieldFinalDecelMove);
  // coShield runs on its own priority, so the shield builds up while the ship drifts for 40 frames
  // and flies on.
  if (isRematch()) startShield();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(40.0f));
  QEL_CO_CALL_ARGS(coFShieldFinalAccelMove, new QelCoArgsPoint(L.end));
  stopAllTweens();
  QEL_CO_END();
}

bool cMBsWorkD01::coFShieldFinalDecelMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 u; float near = 0.0f; float linear = 0.0f;);
  QEL_CO_BEGIN();
  {
    const QelVec3 target(mAnchor.x, mBoxBottom + 80.0f, mObjController.mPosition.z);
    const QelVec3 d = target - mObjController.mPosition;
    const float l = length2d(d);
    // Starting on the target: no direction, so no move.
    L.u = unit2d(d);
    // The last kShieldNear pixels are left to the ease-out. A start closer than that gives a value
    // of zero or less, and the steady leg is skipped.
    L.linear = (l - kShieldNear) / kShieldMoveSpeed;
    if (L.linear > 0.0f) {
      mObjController.tween(kX, kLinear, false, L.u.x * (l - kShieldNear), L.linear);
      mObjController.tween(kY, kLinear, false, L.u.y * (l - kShieldNear), L.linear);
    }
  }
  if (L.linear > 0.0f) {
    // The interval is half the time of both legs together: with 60 steady frames it is (60 + 30) /
    // 2 = 45, so the minion appears during this leg. The next call then starts at 60, finds its
    // count used up and spawns none.
    QEL_CO_CALL_ARGS(coFShieldWaitMove,
                     new QelCoArgsMinionTimer(L.linear, 1, true, (L.linear + 30.0f) / 2.0f, 0.0f));
  }
  mObjController.tween(kX, kEaseOut, false, L.u.x * kShieldNear, 30.0f);
  mObjController.tween(kY, kEaseOut, false, L.u.y * kShieldNear, 30.0f);
  // The wait is set slightly under the tween's 30 frames; the drift velocity then takes over both
  // channels and keeps the ship moving slowly the same way.
  QEL_CO_CALL_ARGS(coFShieldWaitMove, new QelCoArgsMinionTimer(29.1f, 1, true, (L.linear + 30.0f) / 2.0f, L.linear));
  setDriftVelocity(L.u);
  QEL_CO_END();
}

bool cMBsWorkD01::coFShieldFinalAccelMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float far = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsPoint);
  {
    // Measured from the present position, because the ship has drifted since the end point was
    // chosen.
    const QelVec3 d = A.point - mObjController.mPosition;
    const QelVec3 u = unit2d(d);
    L.far = (length2d(d) - kShieldNear) / kShieldMoveSpeed;
    mObjController.tween(kX, kEaseIn, false, u.x * kShieldNear, 30.0f);
    mObjController.tween(kY, kEaseIn, false, u.y * kShieldNear, 30.0f);
  }
  QEL_CO_CALL_ARGS(coFShieldWaitMove, new QelCoArgsMinionTimer(30.0f, 1, true, (L.far + 30.0f) / 2.0f, 0.0f));
  // An end point within 150 pixels has been reached by the ease-in.
  if (L.far > 0.0f) {
    {
      // The remaining distance is measured again after the ease-in, so the steady leg leads to the
      // point itself and no error builds up.
      const QelVec3 d = A.point - mObjController.mPosition;
      mObjController.tween(kX, kLinearForever, false, d.x, L.far);
      mObjController.tween(kY, kLinearForever, false, d.y, L.far);
    }
    // The pacing goes on from the 30 frames already flown. With L.far at 90 the interval is 60, so
    // the minion appears about 30 frames into this leg.
    QEL_CO_CALL_ARGS(coFShieldWaitMove, new QelCoArgsMinionTimer(L.far, 1, true, (L.far + 30.0f) / 2.0f, 30.0f));
  }
  QEL_CO_END();
}

bool cMBsWorkD01::coShield(QEL_CO_PARAMS) {
  // Clearing the flag in the cleanup branch lets startShield work again even when the coroutine is
  // stopped halfway.
  if (coFrame->resume == -1) mStateFlags &= ~kShieldRunning;
  QEL_CO_BEGIN();
  mStateFlags |= kShieldRunning;
  mShieldCount = 3;
  showShield(true);
  playSe(kShieldSound);
  mShieldSeq.play(hashName("Shield_Start"));
  while (!mShieldSeq.hasPlayedOut()) QEL_CO_YIELD();
  mShieldSeq.play(hashName("Shield_Wait"));
  while (mShieldCount > 0 && !isHpEmpty()) QEL_CO_YIELD();
  mShieldSeq.play(hashName("Shield_End"));
  while (!mShieldSeq.hasPlayedOut()) QEL_CO_YIELD();
  showShield(false);
  QEL_CO_END();
}

// ---- the striker shots ----

bool cMBsWorkD01::coActionStrikerShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    QelVec3 player;
    getTargetPlayerPos(player, true);
    // The player's half of the box decides both the entry side and the facing; mSide is left alone
    // by this attack.
    const int32_t s = player.x >= mAnchor.x ? 1 : 0;
    setFacing(1 - s);
    placeAt(QelVec3(entryX(s), mBoxBottom + 192.0f, 0.0f));
  }
  setTweenVelocity(kX, -facingTerm() * kStrikerApproach, kForever);
  for (;;) {
    // Without a player, or flown out of the box, it leaves.
    if (!hasPlayer() || !isInGrownBox()) {
      stopAllTweens();
      switchTo(&cMBsWorkD01::coActionExit, "coActionExit", new QelCoArgsFrames(0.0f));
      QEL_CO_RETURN();
    }
    {
      QelVec3 player;
      getTargetPlayerPos(player, true);
      // The choice between diving and flying level is put off until the player is near, so that it
      // rests on the heights at that moment.
      if (std::fabs(player.x - mObjController.mPosition.x) <= 2.0f * kStrikerReach) break;
    }
    QEL_CO_YIELD();
  }
  stopAllTweens();
  {
    QelVec3 player;
    getTargetPlayerPos(player, true);
    if (player.y >= mObjController.mPosition.y)
      switchTo(&cMBsWorkD01::coActionStrikerShotHorizontal, "coActionStrikerShotHorizontal");
    else
      switchTo(&cMBsWorkD01::coActionStrikerShotDown, "coActionStrikerShotDown");
  }
  QEL_CO_END();
}

cMBsWorkD01::QelCoArgsStrikerBrake* cMBsWorkD01::brakeArgs(bool dive) {
  if (dive) {
    // The brake follows the dive's own direction, so the ship slows down along the line it was
    // flying.
    const QelVec3 v = getStrikerDiveVelocity();
    return new QelCoArgsStrikerBrake(v, unit2d(v) * kBrakeDistance, true);
  }
  const QelVec3 v(-facingTerm() * kStrikerApproach, 0.0f, 0.0f);
  return new QelCoArgsStrikerBrake(v, QelVec3(-facingTerm() * kBrakeDistance, 0.0f, 0.0f), false);
}

bool cMBsWorkD01::coActionStrikerShotDown(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coStrikerBrake, brakeArgs(true));
  QEL_CO_END();
}

bool cMBsWorkD01::coActionStrikerShotHorizontal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coStrikerBrake, brakeArgs(false));
  QEL_CO_END();
}

// Both approaches: fly at the velocity until the player is within the
// brake's reach, brake over 30 frames, drift, then fire.
bool cMBsWorkD01::coStrikerBrake(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsStrikerBrake);
  setTweenVelocity(kX, A.velocity.x, kForever);
  setTweenVelocity(kY, A.velocity.y, kForever);
  for (;;) {
    if (!hasPlayer() || !isInGrownBox()) {
      stopAllTweens();
      switchTo(&cMBsWorkD01::coActionExit, "coActionExit", new QelCoArgsFrames(0.0f));
      QEL_CO_RETURN();
    }
    {
      QelVec3 player;
      getTargetPlayerPos(player, true);
      // Braking starts early by the distance it will cover: after a level brake of 105 pixels the
      // ship is about kStrikerReach from where the player was.
      if (std::fabs(mObjController.mPosition.x - player.x) <= std::fabs(A.brake.x) + kStrikerReach) break;
    }
    QEL_CO_YIELD();
  }
  mObjController.tween(kX, kEaseOut, false, A.brake.x, kBrakeFrames);
  if (A.dive) mObjController.tween(kY, kEaseOut, false, A.brake.y, kBrakeFrames);
  else mObjController.stopTween(kY);
  // This wait is a little shorter than the brake tween, so the drift takes over before its 30
  // frames are up.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBrakeWait));
  setDriftVelocity(A.brake);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kDriftWait));
  if (A.dive) switchTo(&cMBsWorkD01::coActionStrikerShotRise, "coActionStrikerShotRise");
  else switchTo(&cMBsWorkD01::coActionStrikerShotBack, "coActionStrikerShotBack");
  QEL_CO_END();
}

bool cMBsWorkD01::coActionStrikerShotRise(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coStrikerVolleys, new QelCoArgsVolleys(true));
  QEL_CO_END();
}

bool cMBsWorkD01::coActionStrikerShotBack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coStrikerVolleys, new QelCoArgsVolleys(false));
  QEL_CO_END();
}

// The rise climbs under the ceiling inside the shrunk box; the back-off
// moves toward the edge ahead until 48 pixels from it. Both fire a volley on
// their first frame and every 30 frames, then leave.
bool cMBsWorkD01::coStrikerVolleys(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsVolleys);
  setTweenVelocity(kX, facingTerm() * 3.0f, kForever);
  if (A.rising) setTweenVelocityAccel(kY, 0.0f, 0.05f, kForever);
  for (;;) {
    {
      const QelVec3& p = mObjController.mPosition;
      // The edge is the right one for a left-facing ship and the left one otherwise, which is the
      // way the velocity above carries it.
      const float edge = isFacingLeft() ? mBoxRight : mBoxLeft;
      const bool going = A.rising ? p.y < mBoxBottom + 192.0f && isInShrunkBox()
                                  : std::fabs(p.x - edge) > kBackEdge && isInGrownBox();
      if (!going) break;
    }
    if (L.timer <= 0.0f) {
      fireStrikerVolley();
      // A timer that starts at zero fires at once, and then again after 30 frames of elapsed time.
      // A ship that fails the test above on its first frame fires nothing.
      L.timer = kVolleyInterval;
    }
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  stopAllTweens();
  if (isRematch()) startShield();
  switchTo(&cMBsWorkD01::coActionExit, "coActionExit", new QelCoArgsFrames(0.0f));
  QEL_CO_END();
}

// ---- the tackle and the plasma spark ----

bool cMBsWorkD01::coActionTackle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coTacklePasses, new QelCoArgsTackle(false, 60.0f));
  QEL_CO_END();
}

bool cMBsWorkD01::coActionPlasmaSpark(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coTacklePasses, new QelCoArgsTackle(true, 10.0f));
  QEL_CO_END();
}

// Two passes across the box: at the bottom, then at the player's height.
// The end wait given is the first pass's; the second waits 60.
bool cMBsWorkD01::coTacklePasses(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsTackle);
  playSeq(A.plasma ? "Energy" : "Move");
  placeAt(QelVec3(entryX(mSide), mBoxBottom + kTackleHeight, 0.0f));
  mSide ^= 1;
  setFacing(mSide);
  QEL_CO_CALL_ARGS(coTackle, new QelCoArgsTackle(A.plasma, A.endWait));
  // coTackleEnd has switched back to the plain track after the first pass, so the charge is put on
  // again.
  if (A.plasma) playSeq("Energy");
  {
    QelVec3 player;
    getTargetPlayerPos(player, true);
    // The height follows the player but never goes below that of the first pass.
    placeAt(QelVec3(entryX(mSide), std::max(player.y, mBoxBottom + kTackleHeight), 0.0f));
  }
  // This second flip brings mSide back to its value at the start, so the two passes cross in
  // opposite directions.
  mSide ^= 1;
  setFacing(mSide);
  QEL_CO_CALL_ARGS(coTackle, new QelCoArgsTackle(A.plasma, 60.0f));
  if (A.plasma && mShieldCount > 0) showShield(true);
  chooseNextAction();
  QEL_CO_END();
}

bool cMBsWorkD01::coTackle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; float speed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsTackle);
  setHitEnable(true);
  // The ship can be blown away during a plain tackle alone; coTackleEnd takes the permission back.
  if (A.plasma) mStateFlags &= ~kBlowable;
  else mStateFlags |= kBlowable;
  // The timer counts pixels: the first blast comes after 48 and later ones after 64 more. A plain
  // tackle counts as well but fires nothing.
  L.timer = 48.0f;
  startJetEffect(QelVec3());
  L.speed = (2.0f * static_cast<float>(mSide) - 1.0f) * -kTackleSpeed;
  playSe(A.plasma ? kPlasmaSound : kJetSound);
  setTweenVelocity(kX, L.speed, kForever);
  // A hit left over from an earlier charge must not break this one in its first frame.
  mStateFlags &= ~kBreakHit;
  while (isInGrownBox()) {
    if (A.plasma) {
      if ((mStateFlags & kBreakHit) != 0) break;
      if (L.timer <= 0.0f) {
        playSe(kBlastSound);
        if (cEshWorkMBsD01* blast =
                cEshWorkMBsD01::create(mObjController.mPosition, cEshWorkMBsD01::kExplosion, mDirection, 0, 0))
          blast->attachToLayer(kShotGroup, nullptr);
        L.timer = 64.0f;
      }
    }
    L.timer -= std::fabs(L.speed);
    QEL_CO_YIELD();
  }
  QEL_CO_CALL_ARGS(coTackleEnd, new QelCoArgsFrames(A.endWait));
  QEL_CO_END();
}

bool cMBsWorkD01::coTackleEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsFrames);
  mStateFlags &= ~kBlowable;
  // The loop in coTackle has two ways out, leaving the box or a broken charge, so still being
  // inside means the charge was broken.
  if (isInGrownBox()) {
    // A broken plasma charge: recoil, then finish as a plain tackle.
    QEL_CO_CALL(coPlasmaSparkBreak);
    // The new tackle is a plain one, which does not break off, so the nesting goes no deeper. It
    // calls this coroutine again outside the box with a wait of 0, and the wait given to the
    // broken charge is not used.
    QEL_CO_CALL_ARGS(coTackle, new QelCoArgsTackle(false, 0.0f));
    QEL_CO_RETURN();
  }
  stopAllTweens();
  mJetSeq.end();
  playSeq("Move");
  setHitEnable(false);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  QEL_CO_END();
}

bool cMBsWorkD01::coPlasmaSparkBreak(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopAllTweens();
  if (mShieldCount > 0) showShield(true);
  playSeq("Energy_End");
  // The recoil takes 15 frames beside the track; both are waited for, and 30 frames more, before
  // the tackle resumes.
  mObjController.tween(kX, kEaseOut, false, facingTerm() * kRecoil, 15.0f);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  playSeq("Move");
  while (hasTweenChannel(kX)) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  QEL_CO_END();
}
