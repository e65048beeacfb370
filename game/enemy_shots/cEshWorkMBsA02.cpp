/*
 * Builds and drives three kinds of shot from one class: the first creation value picks the record
 * in kKinds for the constructor and the track and action for coMain. Beside the action, coMain
 * stays alive to serve damage flashes and coCheckMaster watches the master's hit points. Hit
 * callbacks do not start the flash themselves; they set a bit in mShotFlags that coMain consumes.
 * An egg's action calls create to make the bee children and passes its own master on to them, so
 * they burst with that master as well.
 */
#include "game/enemy_shots/cEshWorkMBsA02.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEshWorkMBsA02, cEshWork)

namespace {

constexpr const char* kPackage = "Mbsa02_01.osb";
const HitAttackData kAttack[1] = {{HitAttackData::kAttack, 0, 1.0f, 1, 0, 0}};
const uint32_t kDefence[1] = {0};
constexpr const char* kTracks[8] = {"Egg_Falling", "Egg_Wait", "Egg_Hatch", "BeeChild_Wait",
                                    "Missile",     "Wait",     "Damage",    "Critical"};
enum TrackIndex : int32_t { kEggFalling, kEggWait, kEggHatch, kBeeWait, kMissileTrack, kPalWait, kPalDamage };
constexpr float kPi = 3.14159265358979f;
constexpr float kDamageFlash = 30.0f;
constexpr float kMoveLimit = 16.0f;
constexpr uint32_t kBoxFlags = 0x810000u;
constexpr int32_t kBurstEffect = 4, kHitEffect = 23;
// The drop table whose weights are 2, 5, 2 and 5 for items 0 to 3 and 2 for none.
constexpr uint32_t kDropTable = 2;
constexpr uint32_t kFloorContact = 0x44u;

// The per-kind setup, indexed by the first creation value. The two hp entries are for a second
// creation value of zero and of anything else; box is handed to setTerrainHitBox in its own
// argument order.
struct KindRecord {
  int32_t hp[2];
  int32_t layer;
  int32_t state;
  int32_t box[4];
  float centreY;
};
constexpr KindRecord kKinds[3] = {
    {{2, 6}, 9, QelAdjustControl::kFall, {0, 4, 8, 8}, 5.0f},
    {{30, 60}, 8, QelAdjustControl::kFall, {0, 0, 8, 8}, 0.0f},
    {{1, 1}, 21, QelAdjustControl::kFree, {0, 0, 8, 8}, 0.0f},
};

// An unknown kind falls back to the egg's record, matching the default case in coMain, which also
// runs the egg.
const KindRecord& kindRecord(int32_t kind) { return kKinds[kind >= 0 && kind <= 2 ? kind : 0]; }

// Brings an angle into one positive turn. std::fmod keeps the sign of its input, so -90 stays -90
// there and needs the added 360 to become 270; 450 becomes 90.
float wrapDeg(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

cEshWorkMBsA02::cEshWorkMBsA02(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d) {
  const KindRecord& k = kindRecord(a);
  setWorkDef(kWorkDef);
  mSeq.loadWithHitParams(kPackage, this, k.layer, true);
  if (QelObjSeq* seq = mSeq.get()) seq->clonePalette();
  mPaletteSeq.load(kPackage, this, k.layer);
  // A second, invisible sequence carries the palette animations and is pointed at the texture set
  // of mSeq. That lets the damage flash start and stop without disturbing the track that mSeq is
  // playing.
  if (QelObjSeq* pal = mPaletteSeq.get()) {
    pal->mParams.mVisible = 0;
    if (QelObjSeq* seq = mSeq.get()) pal->setPaletteResource(seq->textureSet());
    pal->playPaletteAnime(hashName("Mbsa02_01.osp"), hashName(kTracks[kPalWait]));
  }
  // A bee child, for example, starts with 30 hit points when b is 0 and 60 otherwise; the missile
  // has 1 either way.
  mHp = mHpMax = k.hp[b != 0 ? 1 : 0];
  useNoHitControl();
  mHitFlags |= kHitEnable | kAutoHp;
  mHitParams->mAttackData = kAttack;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kDefence;
  mHitParams->mDefenceKindCount = 1;
  setTerrainHitBox(k.box[0], k.box[1], k.box[2], k.box[3], static_cast<int32_t>(kBoxFlags));
  mCenterOffset = QelVec3(0.0f, k.centreY, 0.0f);
  setTerrainMode(k.state);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
}

cEshWorkMBsA02::~cEshWorkMBsA02() {
  mPaletteSeq.end();
  mSeq.end();
  mMasterLink.linkToMaster(nullptr);
}

cEshWorkMBsA02* cEshWorkMBsA02::create(cWork* master, int32_t kind, int32_t b, const QelVec3& position, float angle,
                                       int32_t facing) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes != nullptr ? scenes->current() : nullptr;
  // Both the scene and its layer must exist before the shot is allocated, so callers have to
  // expect null but no unattached shot is left over.
  if (current == nullptr || current->layerTask(kSceneLayer) == nullptr) return nullptr;
  cEshWorkMBsA02* shot = new cEshWorkMBsA02(kind, b, 0, 0);
  shot->mMasterLink.linkToMaster(master);
  shot->setPosition(position.x, position.y, position.z);
  shot->mAngle = angle;
  shot->setLinkFlipScale(true);
  shot->faceTo(facing);
  shot->attachToLayer(kSceneLayer, nullptr);
  return shot;
}

void cEshWorkMBsA02::faceTo(int32_t facing) {
  if (facing != mDirection) setDirection(facing);
}

void cEshWorkMBsA02::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

void cEshWorkMBsA02::playTrackByIndex(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(std::size(kTracks))) return;
  mSeq.play(hashName(kTracks[index]));
}

int32_t cEshWorkMBsA02::addHp(int32_t amount) {
  // Clamping at both ends means a shot with 2 hit points that takes -5 ends at 0, which isHpEmpty
  // reports as empty, and healing stops at mHpMax.
  mHp = std::clamp(mHp + amount, 0, mHpMax);
  return mHp;
}

void cEshWorkMBsA02::filterTakenDamage(const QelHitContact&, cHitResultData& result) {
  // The missile's damage is set to 1, the same as its whole hit points in kKinds, however strong
  // the attack was.
  if (kind() == kMissile) result.mDamage = 1;
  mShotFlags |= kFlashRequested;
}

void cEshWorkMBsA02::onKilled(cHitLastHit&) { burst(true); }

bool cEshWorkMBsA02::checkDestroyOnHit(cHitWork*, uint8_t) {
  // Only a missile is spent by striking something. It shows its own hit effect and skips burst, so
  // no item is dropped; eggs and bee children carry on after a hit.
  if (kind() == kMissile) {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kHitEffect, 0.0f);
    setKill(true);
  }
  return false;
}

void cEshWorkMBsA02::burst(bool drop) {
  QelVec3 centre;
  getCenterPos(centre);
  actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kBurstEffect, 0.0f);
  if (drop) {
    // The table can answer with no item, so the drop stays a matter of chance even when drop is
    // true.
    const uint32_t item = pickDropItem(kDropTable, getRandom());
    if (item != kNoDropItem) spawnItemAt(centre, item, true);
  }
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
}

bool cEshWorkMBsA02::isWallAhead() {
  const float sign = mDirection == kDirRight ? 1.0f : -1.0f;
  const QelAdjustHitBox& box = mAdjustControl->mHitBox;
  // The probe lies 8 pixels beyond the front edge of the box. With offset 0, width 8 and scale 1
  // that is 4 + 8 = 12 pixels ahead of the position. The absolute scale is needed because the flip
  // makes it negative when facing left, and sign already holds the direction.
  const float x = static_cast<float>(box.mOffsetX) + mObjController.mPosition.x +
                  sign * (std::fabs(mObjController.mScale.x) * static_cast<float>(box.mWidth) / 2.0f + 8.0f);
  const uint32_t code = getMapCodeAt(QelVec3(x, mObjController.mPosition.y + 8.0f, 0.0f));
  // A wall is a map code whose low byte is 16 with both bits of the mask clear; other codes let
  // the bee child go on.
  return (code & 0xffu) == 16u && (code & 0x80010000u) == 0;
}

bool cEshWorkMBsA02::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Started before the action, so the master is watched through every stage of the shot's life.
  startCoroutine(&cEshWorkMBsA02::coCheckMaster, nullptr, 512);
  switch (kind()) {
    case kBeeChild:
      playTrackByIndex(kBeeWait);
      changeAction(&cEshWorkMBsA02::coActionBounding, "coActionBounding");
      break;
    case kMissile:
      playTrackByIndex(kMissileTrack);
      changeAction(&cEshWorkMBsA02::coActionMissile, "coActionMissile");
      break;
    default:
      playTrackByIndex(kEggFalling);
      changeAction(&cEshWorkMBsA02::coActionPutEgg, "coActionPutEgg");
      break;
  }
  for (;;) {
    if (mShotFlags & kFlashRequested) {
      mShotFlags &= ~kFlashRequested;
      // Clearing this priority first drops a flash still in progress. A second hit therefore
      // restarts the full 30 frames instead of leaving two flashes to fight over the palette.
      stopCoroutines(1281);
      startCoroutine(&cEshWorkMBsA02::coActionDamage, nullptr, 1281);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshWorkMBsA02::coActionDamage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  if (QelObjSeq* pal = mPaletteSeq.get()) {
    pal->clearPaletteAnimes();
    pal->playPaletteAnime(hashName("Mbsa02_01.osp"), hashName(kTracks[kPalDamage]));
  }
  for (;;) {
    L.elapsed += getDeltaTime();
    if (L.elapsed >= kDamageFlash) break;
    QEL_CO_YIELD();
  }
  if (QelObjSeq* pal = mPaletteSeq.get()) {
    pal->clearPaletteAnimes();
    pal->playPaletteAnime(hashName("Mbsa02_01.osp"), hashName(kTracks[kPalWait]));
  }
  QEL_CO_END();
}

bool cEshWorkMBsA02::coCheckMaster(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // A null link, or a master that is not a cHitWork, just leaves the coroutine waiting; it is
    // empty hit points that cause the burst, not the master's absence.
    if (cHitWork* master = cHitWork::dtiCast(mMasterLink.master())) {
      if (master->isHpEmpty()) {
        burst(true);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshWorkMBsA02::coActionPutEgg(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float hatch = 0.0f;);
  QEL_CO_BEGIN();
  // The heavy egg rests 180 frames after landing, the ordinary one 120.
  L.hatch = heavy() ? 180.0f : 120.0f;
  mObjController.tween(QelObjController::kPosY, 5, false, -0.1f, 1.0f);
  while (!isGrounded()) QEL_CO_YIELD();
  mObjController.stopTween(QelObjController::kPosY);
  playTrackByIndex(kEggWait);
  playOneShot(kLandSound);
  QEL_CO_WAIT(L.hatch);
  playTrackByIndex(kEggHatch);
  playOneShot(kHatchSound);
  // From here isTargetable answers false, while the empty shell is still playing out its hatching
  // track.
  mShotFlags |= kHatched;
  // With no master left the egg still hatches and ends, but makes no children.
  if (cWork* master = mMasterLink.master()) {
    const QelVec3 at = mObjController.mPosition;
    // An ordinary egg releases one child that sets off towards the player: an egg at x 100 with
    // the player at 60 sends it left. A heavy egg sends one each way and passes on its second
    // creation value, so the children are heavy too.
    if (!heavy()) {
      QelVec3 player;
      getTargetPlayerPos(player, true);
      create(master, kBeeChild, 0, at, 0.0f, at.x > player.x ? kDirLeft : kDirRight);
    } else {
      create(master, kBeeChild, mCreateArgs[1], at, 0.0f, kDirRight);
      create(master, kBeeChild, mCreateArgs[1], at, 0.0f, kDirLeft);
    }
  }
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// The duration is half the height, so a hop of 58 is given 29 frames and one of 70 is given 35,
// which keeps the average speed the same.
void cEshWorkMBsA02::startHop(float height) {
  mObjController.tween(QelObjController::kPosY, 2, false, height, height / 2.0f);
}

bool cEshWorkMBsA02::coActionBounding(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float speed = 1.0f; float height = 58.0f;);
  QEL_CO_BEGIN();
  if (heavy()) {
    L.speed = 0.8f;
    L.height = 70.0f;
  }
  // The factor turns direction 0 (right) into +1 and 1 (left) into -1. The tween holds a signed
  // value, so it has to be issued again after each turn below.
  mObjController.tween(QelObjController::kPosX, 4, false, (1.0f - 2.0f * static_cast<float>(mDirection)) * L.speed,
                       1.0f);
  startHop(L.height);
  QEL_CO_YIELD();
  // The rise and the fall are split: startHop sets the upward tween here, and coActionFall takes
  // over the same y channel once that tween has ended.
  startCoroutine(&cEshWorkMBsA02::coActionFall, new QelCoArgscoActionFall(L.height), 256);
  for (;;) {
    if (!isNearScreen()) {
      setKill(true);
      QEL_CO_RETURN();
    }
    // Touching the floor starts the next hop at once, so the child bounces without a pause.
    if ((mAdjustControl->mResult.flags & kFloorContact) != 0) {
      playOneShot(kHopSound);
      startHop(L.height);
    }
    if (isWallAhead()) {
      setDirection(mDirection == kDirRight ? kDirLeft : kDirRight);
      mObjController.tween(QelObjController::kPosX, 4, false,
                           (1.0f - 2.0f * static_cast<float>(mDirection)) * L.speed, 1.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshWorkMBsA02::coActionFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionFall);
  for (;;) {
    // Being off the ground is not enough, since a rising hop is too; the y channel must also be
    // free. The drop then uses the hop's figures with the sign turned, -58 over 29 frames for the
    // ordinary child.
    if (!isGrounded() && !hasTweenChannel(QelObjController::kPosY)) {
      mObjController.tween(QelObjController::kPosY, 5, false, -A.height, A.height / 2.0f);
      QEL_CO_YIELD();
      while (!isGrounded()) QEL_CO_YIELD();
      // Landing cuts the drop short, which matters when the floor is higher than the place the hop
      // began.
      mObjController.stopTween(QelObjController::kPosY);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshWorkMBsA02::coActionMissile(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f; QelVec3 velocity;);
  QEL_CO_BEGIN();
  // Sine goes to x and cosine to y because the angle starts at +y: 0 flies straight up and pi / 2
  // flies right. The vector has length 1, so the missile covers one pixel per unit of delta time.
  L.velocity = QelVec3(std::sin(mAngle), std::cos(mAngle), 0.0f);
  // The sprite's rotation is measured from another axis: a missile flying right, at pi / 2, gets a
  // rotation of 0.
  mObjController.mRotation.z = kPi / 2.0f - mAngle;
  while (L.elapsed < kMissileStraight) {
    setControllerPosition(mObjController.mPosition + L.velocity * getDeltaTime());
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  L.elapsed = 0.0f;
  // While homing the sprite is no longer rotated; faceTo turns it left or right with the sign of
  // the velocity.
  mObjController.mRotation.z = 0.0f;
  while (L.elapsed < kMissileHoming) {
    {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      // Aims 8 pixels above the reported player position.
      target.y += 8.0f;
      const QelVec3 d = target - mObjController.mPosition;
      const float current = wrapDeg(mAngle * 180.0f / kPi);
      // A target on the missile itself gives no direction: it keeps its own.
      const float desired = d.x == 0.0f && d.y == 0.0f ? current : wrapDeg(std::atan2(d.x, d.y) * 180.0f / kPi);
      // These are the two ways round to the target, each wrapped to a positive turn, and the
      // shorter one wins. From 350 to 10 degrees cw is 20 and ccw is 340, so the missile turns by
      // 6 to 356 rather than going back through 180. When less than 6 remains it takes the desired
      // angle exactly, which prevents swinging about it.
      const float cw = wrapDeg(desired - current), ccw = wrapDeg(current - desired);
      float next = current;
      if (cw > ccw) next = ccw < kMissileTurn ? desired : current - kMissileTurn;
      else if (cw < ccw) next = cw < kMissileTurn ? desired : current + kMissileTurn;
      // The stored angle may pass 360 here, as 358 + 6 does; wrapDeg brings it back when the next
      // frame reads it.
      mAngle = next * kPi / 180.0f;
      L.velocity = QelVec3(std::sin(mAngle), std::cos(mAngle), 0.0f);
      faceTo(L.velocity.x < 0.0f ? kDirLeft : kDirRight);
      setControllerPosition(mObjController.mPosition + L.velocity * getDeltaTime());
    }
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  // The homing stage has no screen test, so a missile may leave the view and return. After it, the
  // last velocity is kept until the missile is off screen.
  while (isNearScreen()) {
    setControllerPosition(mObjController.mPosition + L.velocity * getDeltaTime());
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
