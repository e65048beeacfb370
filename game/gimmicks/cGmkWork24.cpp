/*
 * Runs a planting puzzle out of pieces that share one class and differ by kind: a tube drops a
 * seed, the seed comes to rest in a pot, falling water turns the sown pot into a tree, and the
 * tree bears a fruit to pick. coMain starts the first action of the piece's kind, and from there
 * the actions hand over to one another through changeAction. The pieces keep in step through a
 * 32-bit word shared by the scene. For number 1, bit 0 means a seed is out, bit 2 that pot 1 is
 * sown, bit 4 that a fruit hangs, and bit 6 that it was picked; number 2 uses the next bit up in
 * each case.
 */
#include "game/gimmicks/cGmkWork24.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork01.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI(cGmkWork24, cGmkWork)
QEL_DEFINE_DTI(cGmkWork24::cGmkWork24ShareParams, cSceneShareParams)

namespace {

constexpr const char* kPackage = "Set24_01.osb";
constexpr int32_t kLayer = 15, kLowLayer = 14, kPotLayer = 8;
constexpr int32_t kSceneLayer = 2;
// The explosion of a seed: the battle effect's "Death_M".
constexpr int32_t kExplosionKind = 4, kExplosionLayer = 23;

// Every piece touches the player through one trigger rectangle and is hit
// through one ordinary defence rectangle; the rectangles come from the cells.
const HitAttackData kTouch[1] = {{HitAttackData::kTrigger, HitAttackData::kNone, 0.0f, 0, 0, 0}};
// The hit parameters keep a pointer to this value and to kTouch, so both must have static storage
// and outlive every piece.
constexpr uint32_t kOrdinaryKind = 0;

// The Track enum below indexes this table by position, so both lists must keep the same order.
// playTrack repeats the length 20 as its upper limit.
const char* const kTracks[20] = {
    "Tube01_Wait",  "Tube01_Evacuation", "Tube01_AfterWait", "Tube02_Wait",  "Tube02_Evacuation",
    "Tube02_AfterWait", "Seed01_Wait",   "Seed02_Wait",      "Fruit01_In",   "Fruit01_Wait",
    "Fruit02_In",   "Fruit02_Wait",      "Fruit03_Wait",     "WateringHead", "Tree01_In",
    "Tree01_Wait",  "Tree01_Out",        "Tree02_In",        "Tree02_Wait",  "Tree02_Out",
};
enum Track : int32_t {
  kTube1Wait = 0, kTube1Evacuation, kTube1AfterWait, kTube2Wait, kTube2Evacuation, kTube2AfterWait,
  kSeed1Wait, kSeed2Wait, kFruit1In, kFruit1Wait, kFruit2In, kFruit2Wait, kFruit3Wait, kWateringHead,
  kTree1In, kTree1Wait, kTree1Out, kTree2In, kTree2Wait, kTree2Out,
};

// The codes a seed answers: 1 the small knock-back, 3 to 7 the big one, 13
// the jump.
constexpr uint32_t kSmallKnock = 1, kJump = 13;
bool isSeedCode(uint32_t code) { return code == kSmallKnock || (code >= 3 && code <= 7) || code == kJump; }

// The caller owns the flag, so each call site prints its first bad value and then stays silent.
// Without it a test made every frame, such as the tree's, would flood the log.
void reportOnce(bool& reported, const char* what, int32_t value) {
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "Gimmick 24: %s %d\n", what, value);
}

// Looks the word up without passing a type, unlike get(), so that the destructor can ask for it
// while the scene is going away.
cGmkWork24::cGmkWork24ShareParams* findShare() {
  cScene* scene = ::getCurrentScene();
  return scene != nullptr ? cGmkWork24::cGmkWork24ShareParams::dtiCast(
                                scene->getShareParams(nullptr, cGmkWork24::cGmkWork24ShareParams::kShareKey))
                          : nullptr;
}

// Shifting a 32-bit value by a negative count or by 32 or more is undefined in C++, so every
// computed bit number passes through here first. A seed numbered 0 gives bit -1, which is reported
// once and refused.
bool bitInWord(int32_t bit) {
  static bool reported = false;
  if (bit >= 0 && bit < 32) return true;
  reportOnce(reported, "chain bit outside the shared word:", bit);
  return false;
}

// The flight of a seed, its hop and second flight: what the knock-back,
// the jump and the drop from the tube share.
enum class Flight { kDrop, kKnock, kJump };
// toLeft, distance and frames are read by the kKnock flight alone; the drop and the jump pass
// zeros for them.
struct QelCoArgscoSeedFlight : QelCoResultArgs<bool> {
  QelCoArgscoSeedFlight(Flight f, float bh, float bf, uint32_t left, float d, float fr)
      : flight(f), bounceHeight(bh), bounceFrames(bf), toLeft(left), distance(d), frames(fr) {}
  Flight flight;
  float bounceHeight, bounceFrames;
  uint32_t toLeft;
  float distance, frames;
};

}  // namespace

cGmkWork24::cGmkWork24ShareParams* cGmkWork24::cGmkWork24ShareParams::get() {
  cScene* scene = ::getCurrentScene();
  return scene != nullptr ? dtiCast(scene->getShareParams(&sDTI, kShareKey)) : nullptr;
}

// With no scene, no word or a bit out of range the answer is false, so callers take the chain step
// as not reached.
bool cGmkWork24::testShareBit(int32_t bit) {
  const cGmkWork24ShareParams* share = cGmkWork24ShareParams::get();
  return share != nullptr && bitInWord(bit) && (share->mBits >> bit & 1u) != 0;
}

// Without a word, or with a bit out of range, the write is dropped silently apart from the single
// report in bitInWord.
void cGmkWork24::writeShareBit(int32_t bit, bool on) {
  cGmkWork24ShareParams* share = cGmkWork24ShareParams::get();
  if (share == nullptr || !bitInWord(bit)) return;
  if (on) share->mBits |= 1u << bit;
  else share->mBits &= ~(1u << bit);
}

cGmkWork24::cGmkWork24(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  // Hits move the piece; it has no hit points to lose.
  mHitFlags &= ~kAutoHp;
  // The hit parameters are filled in before setupWork, which loads the sequence together with
  // them.
  mHitParams->mAttackData = kTouch;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = &kOrdinaryKind;
  mHitParams->mDefenceKindCount = 1;
  setupWork();
}

cGmkWork24::~cGmkWork24() {
  // Only an existing word is touched: a scene that is going makes none.
  if (cGmkWork24ShareParams* share = findShare()) {
    // A piece that disappears by any route gives up its own bit, so the chain does not wait for
    // something that is gone. Seed 2 clears bit 1 and fruit 2 clears bit 5; the other kinds yield
    // -1 and leave the word alone. The sown and picked bits are kept, as they must outlast the
    // seed and the fruit.
    const int32_t bit = kind() == kSeed ? number() - 1 : kind() == kFruit ? number() + 3 : -1;
    if (bit >= 0 && bit < 32) share->mBits &= ~(1u << bit);
  }
  mSound.stop(0.0f);
  mSeq.end();
}

// The set's param becomes the kind, a the number and c the facing word that setupWork reads.
QelWorkBase* cGmkWork24::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t) {
  cGmkWork24* work = new cGmkWork24(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Used for pieces spawned by other pieces. The facing word is 0, so they start out turned by the
// player's position unless the caller sets a direction afterwards.
cGmkWork24* cGmkWork24::create(const QelVec3& pos, int32_t kind, int32_t n) {
  cGmkWork24* work = new cGmkWork24(kind, n, 0, 0);
  placeAt(work, pos, 0);
  work->attachToLayer(kSceneLayer, nullptr);
  return work;
}

void cGmkWork24::setBox(const std::array<int32_t, 5>& box) { setAdjustBox(box.data()); }

void cGmkWork24::setupWork() {
  mSeq.loadWithHitParams(kPackage, this, kind() == kWater ? kLowLayer : kLayer, true);
  if (kind() == kTube && mSeq.get() != nullptr) mSeq.get()->setLayer(kLowLayer);
  switch (kind()) {
    case kTube:
      playTrack(pairTrack(kTube1Wait, kTube2Wait));
      break;
    case kPlacedFruit:
      playTrack(kFruit3Wait);
      setBox({0, -8, 16, 16, 0});
      break;
    case kSeed:
      playTrack(pairTrack(kSeed1Wait, kSeed2Wait));
      setBox({0, -6, 12, 12, 0});
      break;
    // Trees and water start hidden; their own actions show them once growth or the flow begins.
    case kTree:
      setVisible(false);
      break;
    case kFruit:
      playTrack(pairTrack(kFruit1In, kFruit2In));
      setBox({0, -8, 16, 16, 0});
      break;
    case kWater:
    case kBossWater:
      playTrack(kWateringHead);
      setVisible(false);
      setBox({0, 0, 16, 8, 0});
      break;
    default:
      break;
  }
  setLinkFlipScale(true);
  // The low four bits choose the facing: 1 is right, 2 is left, and any other value turns the
  // piece by where the player stands.
  const int32_t facing = mCreateArgs[3] & 0xF;
  if (facing == 1) setDirection(kDirRight);
  else if (facing == 2) setDirection(kDirLeft);
  else setDirection(isTargetLeft(getGameManager() != nullptr ? getGameManager()->getPlayer() : nullptr));
}

void cGmkWork24::playTrack(int32_t index) {
  QelObjSeq* s = mSeq.get();
  if (s == nullptr || index < 0 || index >= 20) return;
  const uint32_t hash = hashName(kTracks[index]);
  // A track that is already playing is left to run on, so asking for it again, as the tree's
  // actions do with its wait track, does not restart it. mTrackMissing changes only when a play is
  // really tried.
  if (s->trackHash() != hash || s->player() == nullptr) mTrackMissing = mSeq.play(hash) == nullptr;
}

bool cGmkWork24::trackEnded() const {
  // A track the package lacks leaves the last one playing, which may loop:
  // a wait for the missing one's end ends at once.
  const QelObjSeq* s = mSeq.get();
  return mTrackMissing || QelObjSeq::QelPlayer::isEnded(s != nullptr ? s->player() : nullptr);
}

void cGmkWork24::setVisible(bool on) {
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = on ? 1 : 0;
}

// Replaces the vertical motion, so it also serves to cut a rise short when a jumping seed meets
// the ceiling.
void cGmkWork24::fallFromRest() { mObjController.tween(QelObjController::kPosY, 5, false, -100.0f, 30.0f); }

void cGmkWork24::playOnce(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

// The shared bit goes up at the request and not when the seed appears, so the seed already counts
// as out while the tube is still playing its opening track.
void cGmkWork24::requestSeed() {
  mState |= kSeedRequest;
  writeShareBit(number() - 1, true);
}

// Once the carried state is set, coActionSeedStay skips its pot and fall tests; the damage floor
// is still tested.
void cGmkWork24::setCarried() {
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(false);
  mState |= kCarried;
}

// The pot's area comes from two set markers, PotL1 and PotR1 for pot 1. If either is absent the
// seed cannot be in that pot.
bool cGmkWork24::isInPot(int32_t pot) {
  QelVec3 l, r;
  bool facesLeft = false;
  const std::string i = std::to_string(pot);
  if (!findSetMarker(l, facesLeft, ("PotL" + i).c_str()) || !findSetMarker(r, facesLeft, ("PotR" + i).c_str()))
    return false;
  const QelVec3& p = mObjController.mPosition;
  // The height is measured from the left marker alone: the seed must be at or below it, by no more
  // than kPotDepth. All the limits are inclusive.
  return l.x <= p.x && p.x <= r.x && l.y - kPotDepth <= p.y && p.y <= l.y;
}

bool cGmkWork24::isOnDamageFloor() {
  const QelScroll* scroll = gmkStageScroll();
  const QelMapCodeManager* table = QelMapCodeManager::getInstance();
  if (scroll == nullptr || table == nullptr) return false;
  const QelVec3& p = mObjController.mPosition;
  // The extra 1/256 moves the sample just past the lower edge. A piece at height 70 samples
  // 63.996, so if a map cell ends at 64 the cell beneath is read and not the one the piece rests
  // in.
  return table->matchKind(kDamageFloorKind, scroll->getMapCode(QelVec3(p.x, p.y - 6.0f - 1.0f / 256.0f, 0.0f)));
}

bool cGmkWork24::acceptsHit(cHitWork*, const cHitContactGroup& group) {
  if (!group.mFresh) return false;
  // An ordinary contact decides alone: if its code is not a seed code the hit is refused, even
  // when a guard contact is present too.
  if (!group.mOrdinary.empty()) {
    // An opponent that is gone, or an index past its attack table, gives no
    // code to compare.
    const HitAttackData* rect = getContactOpponentRect(group.mOrdinary.front());
    return rect != nullptr && isSeedCode(rect->mAttackType);
  }
  return !group.mGuard.empty() && isSeedCode(getContactRectAttr(group.mGuard.front()));
}

bool cGmkWork24::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData& result) {
  const cActWork* attacker = cActWork::dtiCast(getContactOpponentWork(contact));
  // The seed flies the way the attacker faces, not away from the attacker's position. A hit
  // without a cActWork behind it sends the seed right.
  const float d = attacker != nullptr && attacker->isFacingLeft() ? -1.0f : 1.0f;
  const uint32_t code = result.mAttack.mAttackType;
  if (code == kSmallKnock) {
    changeAction(&cGmkWork24::coActionSeedHitBack, "coActionSeedHitBack",
                 new QelCoArgscoActionSeedHitBack(d < 0 ? 1 : 0, 16, 8, 10, 3, 5));
  } else if (code == kJump) {
    // The sideways speed is set here because coActionSeedJump gets no arguments. 64/60 per frame
    // carries the seed 64 across during the 60 frames of the jump's vertical tween.
    setTweenVelocity(QelObjController::kPosX, d * 64.0f / 60.0f, QelObjController::kForever);
    changeAction(&cGmkWork24::coActionSeedJump, "coActionSeedJump");
  } else {
    changeAction(&cGmkWork24::coActionSeedHitBack, "coActionSeedHitBack",
                 new QelCoArgscoActionSeedHitBack(d < 0 ? 1 : 0, 40, 16, 20, 4, 9));
  }
  return false;
}

bool cGmkWork24::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switch (kind()) {
    case kTube:
      changeAction(&cGmkWork24::coActionTubeStay, "coActionTubeStay", new QelCoArgscoActionTubeStay(true));
      break;
    case kPlacedFruit:
      changeAction(&cGmkWork24::coActionFruitSetStay, "coActionFruitSetStay");
      break;
    case kSeed:
      changeAction(&cGmkWork24::coActionSeedEvacuate, "coActionSeedEvacuate");
      break;
    case kTree:
      changeAction(&cGmkWork24::coActionTreeGrow, "coActionTreeGrow");
      break;
    case kFruit:
      changeAction(&cGmkWork24::coActionFruitIn, "coActionFruitIn");
      break;
    case kWater:
      changeAction(&cGmkWork24::coActionWaterFall, "coActionWaterFall");
      break;
    case kBossWater:
      changeAction(&cGmkWork24::coActionBossWaterStay, "coActionBossWaterStay");
      break;
    default:
      break;
  }
  // The kind's action does the work from here on; coMain merely idles.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- tube ----

bool cGmkWork24::coActionTubeStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionTubeStay);
  // False after a seed has dropped, so the tube keeps showing its after-wait track until it is
  // opened again.
  if (A.playWait) playTrack(pairTrack(kTube1Wait, kTube2Wait));
  while ((mState & kOpenRequest) == 0) QEL_CO_YIELD();
  // Each request is a bit that stays set until it is used. A seed request that arrives during the
  // opening track is therefore kept and answered as soon as the track ends.
  mState &= ~kOpenRequest;
  playTrack(pairTrack(kTube1Evacuation, kTube2Evacuation));
  while (!trackEnded()) QEL_CO_YIELD();
  while ((mState & kSeedRequest) == 0) QEL_CO_YIELD();
  changeAction(&cGmkWork24::coActionTubeEvacuateSeed, "coActionTubeEvacuateSeed");
  QEL_CO_END();
}

bool cGmkWork24::coActionTubeEvacuateSeed(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack(pairTrack(kTube1AfterWait, kTube2AfterWait));
  {
    QelVec3 at = mObjController.mPosition;
    at.y -= 8.0f;
    cGmkWork24* seed = create(at, kSeed, number());
    // Overrides the facing chosen in the seed's setup. The seed's first action reads it to decide
    // which way to drift.
    seed->setDirection(mDirection);
  }
  // Cleared before going back to the stay action, so one request yields one seed.
  mState &= ~kSeedRequest;
  changeAction(&cGmkWork24::coActionTubeStay, "coActionTubeStay", new QelCoArgscoActionTubeStay(false));
  QEL_CO_END();
}

// ---- seed ----

bool cGmkWork24::wallBounce() {
  // Reverses the sideways motion when the last terrain result shows a wall. The motion is looked
  // up with find because the piece may have none, in which case nothing turns but the contact is
  // still returned.
  if (!mAdjustControl || (mAdjustControl->mResult.flags & kWallBits) == 0) return false;
  auto m = mObjController.mMotions.find(QelObjController::kPosX);
  if (m != mObjController.mMotions.end()) m->second.velocity = -m->second.velocity;
  return true;
}

// Flies until the first landing, hops once and flies until the second. The result is true only if
// the first landing is on a damage floor; finishFlight turns it into an explosion or a rest.
bool cGmkWork24::coSeedFlight(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint32_t toLeft = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoSeedFlight);
  L.toLeft = A.toLeft;
  // The caller has just started the motion and the seed may still be standing on the floor.
  // Without this frame the grounded test could end the flight before it began.
  QEL_CO_YIELD();
  while (!isGrounded()) {
    if (A.flight == Flight::kKnock) {
      if (mAdjustControl && (mAdjustControl->mResult.flags & kWallBits) != 0) {
        L.toLeft = L.toLeft != 0 ? 0 : 1;
        // A knocked seed starts a new tween away from the wall with the full distance and time,
        // whatever part was already covered. With toLeft 1 and distance 40, the contact sets
        // toLeft to 0 and sends the seed 40 to the right.
        mObjController.tween(QelObjController::kPosX, 4, false, L.toLeft != 0 ? -A.distance : A.distance, A.frames);
      }
    } else {
      wallBounce();
    }
    if (A.flight == Flight::kJump && mAdjustControl && (mAdjustControl->mResult.flags & kCeilingBits) != 0)
      fallFromRest();
    QEL_CO_YIELD();
  }
  if (isOnDamageFloor()) QEL_CO_RETURN_RESULT(true);
  playOnce(kLandSound);
  mObjController.tween(QelObjController::kPosY, 7, false, A.bounceHeight, A.bounceFrames);
  // As at the start of the flight, the hop needs a frame to lift the seed before the floor is
  // tested.
  QEL_CO_YIELD();
  while (!isGrounded()) {
    wallBounce();
    if (A.flight == Flight::kJump && mAdjustControl && (mAdjustControl->mResult.flags & kCeilingBits) != 0)
      fallFromRest();
    QEL_CO_YIELD();
  }
  // The drift of a drop or a jump was started with kForever, so it would go on after the landing
  // if it were not stopped here.
  mObjController.stopMoveTweens();
  // A second landing on a damage floor makes no sound and still returns false; coActionSeedStay
  // finds the floor on its first pass and explodes the seed there.
  if (!isOnDamageFloor()) playOnce(kLandSound);
  QEL_CO_RETURN_RESULT(false);
  QEL_CO_END();
}

bool cGmkWork24::coActionSeedEvacuate(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool exploded = false;);
  QEL_CO_BEGIN();
  playOnce(kDropSound);
  setTerrainMode(QelAdjustControl::kFall);
  fallFromRest();
  setTweenVelocity(QelObjController::kPosX, isFacingLeft() ? -0.5f : 0.5f, QelObjController::kForever);
  QEL_CO_CALL_RESULT(coSeedFlight, QelCoArgscoSeedFlight, L.exploded, Flight::kDrop, 8.0f, 20.0f, 0u, 0.0f, 0.0f);
  finishFlight(L.exploded);
  QEL_CO_END();
}

bool cGmkWork24::coActionSeedHitBack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool exploded = false;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionSeedHitBack);
  playOnce(kHitSound);
  mObjController.tween(QelObjController::kPosX, 4, false, A.toLeft == 1 ? -A.distance : A.distance, A.frames);
  // The rise takes half of the sideways time, leaving the other half for the way down.
  mObjController.tween(QelObjController::kPosY, 6, false, A.height, A.frames / 2.0f);
  QEL_CO_CALL_RESULT(coSeedFlight, QelCoArgscoSeedFlight, L.exploded, Flight::kKnock, A.bounceHeight,
                     A.bounceFrames, A.toLeft, A.distance, A.frames);
  finishFlight(L.exploded);
  QEL_CO_END();
}

bool cGmkWork24::coActionSeedJump(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool exploded = false;);
  QEL_CO_BEGIN();
  playOnce(kHitSound);
  setTerrainMode(QelAdjustControl::kFall);
  mObjController.tween(QelObjController::kPosY, 7, false, 128.0f, 60.0f);
  QEL_CO_CALL_RESULT(coSeedFlight, QelCoArgscoSeedFlight, L.exploded, Flight::kJump, 16.0f, 20.0f, 0u, 0.0f, 0.0f);
  finishFlight(L.exploded);
  QEL_CO_END();
}

void cGmkWork24::finishFlight(bool exploded) {
  if (exploded) changeAction(&cGmkWork24::coActionSeedExplode, "coActionSeedExplode");
  else changeAction(&cGmkWork24::coActionSeedStay, "coActionSeedStay");
}

// The order of the tests matters: a pot wins over a damage floor, and a damage floor over a fall.
// Every way out goes through changeAction followed by a return, so no later test can replace the
// chosen action.
bool cGmkWork24::coActionSeedStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setTerrainMode(QelAdjustControl::kGround);
  for (;;) {
    if (!isCarried()) {
      for (int32_t pot = 1; pot <= 2; ++pot) {
        if (!isInPot(pot)) continue;
        // The seed stops counting as out and its pot becomes sown in the same step, with no yield
        // between. Seed 2 in pot 1 clears bit 1 and sets bit 2: the pot's number counts from here
        // on, not the seed's.
        writeShareBit(number() - 1, false);
        writeShareBit(pot + 1, true);
        changeAction(&cGmkWork24::coActionSeedEnterPot, "coActionSeedEnterPot");
        QEL_CO_RETURN();
      }
    }
    if (isOnDamageFloor()) {
      changeAction(&cGmkWork24::coActionSeedExplode, "coActionSeedExplode");
      QEL_CO_RETURN();
    }
    if (!isCarried() && !isGrounded()) {
      changeAction(&cGmkWork24::coActionSeedFall, "coActionSeedFall");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork24::coActionSeedFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  fallFromRest();
  for (;;) {
    // Yields before testing, so the fall has moved the seed before its ground contact is judged.
    QEL_CO_YIELD();
    if (isGrounded() || isCarried()) break;
  }
  mObjController.stopMoveTweens();
  changeAction(&cGmkWork24::coActionSeedStay, "coActionSeedStay");
  QEL_CO_END();
}

bool cGmkWork24::coActionSeedEnterPot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float fromY = 0;);
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  // With terrain off, the pot's floor cannot hold the seed up and it sinks at a steady speed until
  // it is kSinkDepth lower, then is removed.
  setTerrainMode(QelAdjustControl::kFree);
  L.fromY = mObjController.mPosition.y;
  if (QelObjSeq* s = mSeq.get()) s->setLayer(kPotLayer);
  playOnce(kPotSound);
  setTweenVelocity(QelObjController::kPosY, -1.0f, QelObjController::kForever);
  for (;;) {
    if (L.fromY - mObjController.mPosition.y >= kSinkDepth) break;
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cGmkWork24::coActionSeedExplode(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  writeShareBit(number() - 1, false);
  cEffWork01::createBattleEffect(this, kExplosionKind, 0.0f, mObjController.mPosition, kExplosionLayer, true);
  setKill(true);
  QEL_CO_END();
}

// ---- fruit ----

void cGmkWork24::onTriggerTouched(const QelHitContact&, uint8_t) {
  // A piece already marked for removal must not be collected a second time.
  if (isKill()) return;
  if (kind() == kPlacedFruit) {
    setGameFlag(kPlacedFruitFlag, true);
    playOnce(kPickSound);
    mWorkFlags |= kWorkFlagDead;
    setKill(true);
    return;
  }
  // kRipe is set when the fruit leaves the tree, so a hanging fruit cannot be taken. Kinds that
  // never ripen ignore the touch here as well.
  if ((mState & kRipe) == 0) return;
  writeShareBit(number() + 3, false);
  // Set before setKill, because the tree checks this bit as soon as it sees its fruit gone. For
  // fruit 1, bit 4 falls and bit 6 rises.
  writeShareBit(number() + 5, true);
  setGameFlag(kFruitFlagBase + number(), true);
  playOnce(kPickSound);
  setKill(true);
}

bool cGmkWork24::coActionFruitSetStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A fruit collected earlier removes itself when the room places it again.
  if (checkGameFlag(kPlacedFruitFlag)) setKill(true);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork24::coActionFruitIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!trackEnded()) QEL_CO_YIELD();
  changeAction(&cGmkWork24::coActionFruitStay, "coActionFruitStay");
  QEL_CO_END();
}

bool cGmkWork24::coActionFruitStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack(pairTrack(kFruit1Wait, kFruit2Wait));
  // The fruit hangs for 60 frames, then becomes ripe, rolls off to the right and falls with one
  // small hop.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  playOnce(kHitSound);
  mState |= kRipe;
  setTerrainMode(QelAdjustControl::kFall);
  setTweenVelocity(QelObjController::kPosX, 2.0f, QelObjController::kForever);
  fallFromRest();
  while (!isGrounded()) QEL_CO_YIELD();
  playOnce(kLandSound);
  mObjController.tween(QelObjController::kPosY, 7, false, 6.0f, 10.0f);
  // Lets the hop leave the floor first; otherwise the loop below could end at once.
  QEL_CO_YIELD();
  while (!isGrounded()) {
    wallBounce();
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  QEL_CO_END();
}

// ---- tree ----

bool cGmkWork24::coActionTreeGrow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // If this number's fruit was already picked, the tree stands at once and bears no new fruit.
  if (checkGameFlag(kFruitFlagBase + number())) {
    changeAction(&cGmkWork24::coActionTreeStay, "coActionTreeStay");
    QEL_CO_RETURN();
  }
  playOnce(kTreeSound);
  setVisible(true);
  playTrack(pairTrack(kTree1In, kTree2In));
  while (!trackEnded()) QEL_CO_YIELD();
  changeAction(&cGmkWork24::coActionTreeAfterGrowStay, "coActionTreeAfterGrowStay");
  QEL_CO_END();
}

bool cGmkWork24::coActionTreeAfterGrowStay(QEL_CO_PARAMS) {
  // A weak pointer lets the tree notice that the fruit is gone without keeping it alive.
  QEL_CO_LOCALS(QelTWeakPointer<cGmkWork24> fruit;);
  QEL_CO_BEGIN();
  setVisible(true);
  playTrack(pairTrack(kTree1Wait, kTree2Wait));
  {
    QelVec3 at = mObjController.mPosition;
    at.y += 80.0f;
    L.fruit = create(at, kFruit, number());
  }
  for (;;) {
    {
      const cGmkWork24* fruit = L.fruit.get();
      if (fruit == nullptr || fruit->isKill()) {
        // A fruit that vanished unpicked makes the tree leave. With the picked bit set the tree
        // stays in this loop for as long as the bit stands.
        if (!testShareBit(number() + 5)) break;
      }
    }
    QEL_CO_YIELD();
  }
  changeAction(&cGmkWork24::coActionTreeEscape, "coActionTreeEscape");
  QEL_CO_END();
}

bool cGmkWork24::coActionTreeEscape(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrack(pairTrack(kTree1Wait, kTree2Wait));
  // The tree rises out of view and is removed once it is no longer near the screen.
  setTweenVelocity(QelObjController::kPosY, 5.0f, QelObjController::kForever);
  while (isNearScreen()) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  setVisible(false);
  setControllerPosition(mPlacedPos);
  setKill(true);
  QEL_CO_END();
}

bool cGmkWork24::coActionTreeStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setVisible(true);
  playTrack(pairTrack(kTree1Wait, kTree2Wait));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cGmkWork24::growTree() {
  const int32_t n = number();
  // Pots are numbered 1 and 2, so water with a higher number grows nothing. Water 1 needs bit 2,
  // then clears it and sets bit 4, so the same sowing cannot grow a second tree.
  if (n > 2 || !testShareBit(n + 1)) return;
  create(mObjController.mPosition, kTree, n);
  writeShareBit(n + 1, false);
  writeShareBit(n + 3, true);
}

// ---- falling water ----

void cGmkWork24::waterAnimation(const char* suffix, bool start) {
  QelScroll* scroll = gmkStageScroll();
  if (scroll == nullptr) return;
  QelString m;
  // Boss water uses animation set 4 whatever its number; other water uses its own number, so water
  // 2 starting with "_In" plays "Watering02_In".
  m.setInt64(kind() == kBossWater ? 4 : number());
  QelString name = QelString("Watering0") + m + QelString(suffix);
  const uint32_t hash = name.getHash();
  // A number without a matching animation in the map starts nothing.
  if (start) scroll->startSequence(hash);
  else scroll->stopSequence(hash);
}

void cGmkWork24::playLoopSound() {
  if (!isNearScreen()) {
    mSound.stop(0.0f);
    return;
  }
  // Called every frame while the water runs, so the sound is set up again only when label or group
  // differ. Off screen it is stopped, and it resumes when the water comes back into view.
  if (mSound.mLabel != kWaterSound || mSound.mGroup != kSoundGroup) mSound.setup(this, kWaterSound, kSoundGroup);
  mSound.play();
}

void cGmkWork24::makeWaterColumn() {
  // Water 3 alone gets a terrain box, made when the stream reaches the floor and switched off at
  // the end of coActionWaterLoop.
  if (number() != 3 || !mAdjustControl) return;
  mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0, 80, 32, 160}, kColumnCategory, mObjController.mPosition);
}

bool cGmkWork24::coActionWaterFall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float duration = 0; float elapsed = 0;);
  QEL_CO_BEGIN();
  // The action lasts a fixed time for each number. Touching the floor stops the movement but does
  // not shorten the wait; an unlisted number has no wait and goes on to the loop after one frame.
  L.duration = number() == 1 ? 52.0f : number() == 2 ? 60.0f : number() == 3 ? 48.0f : 0.0f;
  waterAnimation("_In", true);
  QEL_CO_YIELD();
  setVisible(true);
  setTweenVelocity(QelObjController::kPosY, -4.0f, QelObjController::kForever);
  while (L.elapsed < L.duration) {
    playLoopSound();
    if (mAdjustControl && (mAdjustControl->mResult.flags & kFloorBits) != 0) {
      makeWaterColumn();
      mObjController.stopMoveTweens();
    }
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  changeAction(&cGmkWork24::coActionWaterLoop, "coActionWaterLoop");
  QEL_CO_END();
}

bool cGmkWork24::coActionWaterLoop(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float duration = 0; float elapsed = 0; float step = 0; int32_t phase = 0;);
  QEL_CO_BEGIN();
  waterAnimation("_In", false);
  waterAnimation("_Loop", true);
  QEL_CO_YIELD();
  L.duration = number() <= 2 ? 60.0f : 300.0f;
  for (;;) {
    // The loop ends only in the last of three phases of 4 frames, so a full cycle is 12. At one
    // frame per pass, phase 2 is still current when 60 is reached and the loop ends there; a
    // duration of 61 would run on to 69. Keep durations multiples of 12.
    if (L.elapsed >= L.duration && L.phase == 2) break;
    playLoopSound();
    if (L.step >= 4.0f) {
      L.step = 0.0f;
      L.phase = (L.phase + 1) % 3;
    }
    L.elapsed += getDeltaTime();
    L.step += getDeltaTime();
    QEL_CO_YIELD();
  }
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  changeAction(&cGmkWork24::coActionWaterEnd, "coActionWaterEnd");
  QEL_CO_END();
}

bool cGmkWork24::coActionWaterEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float duration = 0; float elapsed = 0;);
  QEL_CO_BEGIN();
  L.duration = number() == 1 ? 40.0f : (number() == 2 || number() == 3) ? 44.0f : 0.0f;
  waterAnimation("_Loop", false);
  waterAnimation("_Out", true);
  while (L.elapsed < L.duration) {
    playLoopSound();
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  mSound.stop(0.0f);
  // The tree is created after the closing animation's wait, just before the water removes itself.
  growTree();
  setKill(true);
  QEL_CO_END();
}

// ---- boss water ----

bool cGmkWork24::coActionBossWaterStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while ((mState & kFlowRequest) == 0) QEL_CO_YIELD();
  // One request starts the flow and the next ends it. Each is cleared when used, so a single
  // request cannot do both.
  mState &= ~kFlowRequest;
  changeAction(&cGmkWork24::coActionBossWaterFall, "coActionBossWaterFall");
  QEL_CO_END();
}

bool cGmkWork24::coActionBossWaterFall(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0; float step = 0;);
  QEL_CO_BEGIN();
  // The pieces of the boss water share one map animation, so number 0 alone starts and stops it.
  if (number() == 0) waterAnimation("_In", true);
  QEL_CO_YIELD();
  for (;;) {
    if (L.elapsed >= 116.0f) break;
    // At one frame per pass the head drops 16 at frames 4, 8 and so on to 56: 14 steps, 224 in
    // all. From 60 it is hidden, and at 116 the action ends.
    if (L.elapsed >= 60.0f) {
      setVisible(false);
    } else if (L.step >= 4.0f) {
      QelVec3 at = mObjController.mPosition;
      at.y -= 16.0f;
      setControllerPosition(at);
      setVisible(true);
      L.step = 0.0f;
    }
    L.elapsed += getDeltaTime();
    L.step += getDeltaTime();
    QEL_CO_YIELD();
  }
  // Sets an exact height 128 below the placed position, from which coActionBossWaterOut will
  // climb, whatever the stepped fall added up to.
  setControllerPosition(mPlacedPos + QelVec3(0.0f, -128.0f, 0.0f));
  changeAction(&cGmkWork24::coActionBossWaterLoop, "coActionBossWaterLoop");
  QEL_CO_END();
}

bool cGmkWork24::coActionBossWaterLoop(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float step = 0; int32_t phase = 0;);
  QEL_CO_BEGIN();
  if (number() == 0) {
    waterAnimation("_In", false);
    waterAnimation("_Loop", true);
  }
  QEL_CO_YIELD();
  for (;;) {
    // A request to stop waits for phase 2 and stays pending until then. One that arrived during
    // the fall is still set here and ends the loop at the first phase 2.
    if ((mState & kFlowRequest) != 0 && L.phase == 2) break;
    if (L.step >= 4.0f) {
      L.step = 0.0f;
      L.phase = (L.phase + 1) % 3;
    }
    L.step += getDeltaTime();
    QEL_CO_YIELD();
  }
  mState &= ~kFlowRequest;
  changeAction(&cGmkWork24::coActionBossWaterOut, "coActionBossWaterOut");
  QEL_CO_END();
}

bool cGmkWork24::coActionBossWaterOut(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0; float step = 0;);
  QEL_CO_BEGIN();
  if (number() == 0) {
    waterAnimation("_Loop", false);
    waterAnimation("_Out", true);
  }
  // Turns the picture upside down for the way up; the same scale after the climb turns it back for
  // the next flow.
  if (QelObjSeq* s = mSeq.get()) s->mParams.mLocalMatrix.scale(QelVec3(1.0f, -1.0f, 1.0f));
  QEL_CO_YIELD();
  setVisible(true);
  // At one frame per pass this makes 18 steps of 16, from 128 below the placed position to 160
  // above it. The position is then put back so the next flow starts from the same place.
  while (L.elapsed < 76.0f) {
    if (L.step >= 4.0f) {
      QelVec3 at = mObjController.mPosition;
      at.y += 16.0f;
      setControllerPosition(at);
      setVisible(true);
      L.step = 0.0f;
    }
    L.elapsed += getDeltaTime();
    L.step += getDeltaTime();
    QEL_CO_YIELD();
  }
  setControllerPosition(mPlacedPos);
  if (QelObjSeq* s = mSeq.get()) s->mParams.mLocalMatrix.scale(QelVec3(1.0f, -1.0f, 1.0f));
  setVisible(false);
  changeAction(&cGmkWork24::coActionBossWaterStay, "coActionBossWaterStay");
  QEL_CO_END();
}
