/*
 * Moves and draws an urn that trails a pilot, and the bits that take up a formation for the
 * selected weapon. The control's request methods start a controller by its type record, and weapon
 * messages become flags that the controller's next update() acts on and clears. A weapon formation
 * poses a skeleton sequence around the pilot or a lock-on target, places the bits by it and then
 * updates the trails. A separate controller follows the pilot with the urn and switches it to the
 * robot or the light and back. The controllers share the cWarUrnInfo they are handed: bits, urn
 * body and weapon index.
 */
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cLineObjSeq.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"
#include "game/guest/cPshModeCantraStunHit.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/hud/cHudCantraGauge.h"
#include "game/players/cPlTHumanBase.h"

using Top = cEffSkarle_WarUrn_Top_Control;

// The second argument names the parent type. FlintNova is the one weapon formation declared on
// cMoveController_Default; the other three sit directly on cMoveControllerBase. The request
// methods and castFrom() calls below pick controllers by these types.
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Top_Control, cEffSkarle_WarUrn_Base_Control)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Top_Control::cBitData_Top, cEffSkarle_WarUrn_Base_Control::cBitData)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Top_Control::cMoveController_Default_Top,
               cEffSkarle_WarUrn_Base_Control::cMoveController_Default)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Top_Control::cMoveController_Top_PibBo,
               cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Top_Control::cMoveController_LightPibBo_Top,
               cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Top_Control::cMoveController_RingBlade_Top,
               cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Top_Control::cMoveController_FlintNova_Top,
               cEffSkarle_WarUrn_Base_Control::cMoveController_Default)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Top_Control::cMoveController_SilkPike_Top,
               cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Top_Control::cMoveController_KissOfCantra_Top,
               cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)

namespace {

// Angles are kept in degrees throughout; the matrix rotations take radians, so they are multiplied
// by this at the call. The helpers ending in Deg take degrees as they are.
constexpr float kDegToRad = kQelPi / 180.0f;

// Drawn directions of the eight: 0 LeftDown, 1 Down, 3 Left, 5 LeftUp, 6 Up;
// 2, 4 and 7 mirror 0, 3 and 5.
constexpr const char* kDrawnSuffix[8] = {"LeftDown", "Down", "LeftDown", "Left", "Left", "LeftUp", "Up", "LeftUp"};
constexpr uint8_t kMirrored[8] = {0, 0, 1, 0, 1, 0, 0, 1};
// Weapons 0 and 1 share the FlintNova tracks and differ in their palette alone, so a change
// between them shows only because the palette is replayed too.
constexpr const char* kWeaponSet[Top::kWeaponCount] = {"FlintNova", "FlintNova", "RingBlade", "SilkPike",
                                                       "KissOfCantra"};
constexpr const char* kWeaponPalette[Top::kWeaponCount] = {"Pot_FlintNova", "Pot_CantraTrigger", "Pot_RingBlade",
                                                           "Pot_SilkPike", "Pot_KissOfCantra"};
// The robot's eight directions, spelled as its package spells them.
constexpr const char* kRobotSuffix[3][8] = {
    {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"},
    {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"},
    {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "UP", "RightUP"},
};
constexpr const char* kRobotFamily[3] = {"PibBo_Transform_", "PibBo_Return_", "PibBo_Move_"};

// An index outside the tables becomes 0 rather than the nearest valid one: both -1 and 9 give
// weapon 0.
int32_t clampWeapon(int32_t weapon) { return weapon >= 0 && weapon < Top::kWeaponCount ? weapon : 0; }

// A work that is not a human pilot, or a null one if the cast yields null, counts as facing 270
// degrees.
float facingAngleOf(cWork* player) {
  cPlTHumanBase* pilot = cPlTHumanBase::dtiCast(player);
  return pilot != nullptr ? pilot->getFacingAngle() : 270.0f;
}

// 0 stands for "no track", so a caller comparing hashes sees a missing sequence or player as a
// mismatch.
uint32_t trackOf(QelObjSeq* seq) { return seq != nullptr && seq->player() != nullptr ? seq->trackHash() : 0; }

float timeOf(QelObjSeq* seq) { return seq != nullptr && seq->player() != nullptr ? seq->player()->mTime : 0.0f; }

bool isPlaying(QelObjSeq* seq) { return seq != nullptr && !QelObjSeq::QelPlayer::isEnded(seq->player()); }

// Plays the track keeping the time the body had.
void switchKeepingTime(cObjSeq& seq, uint32_t track) {
  // The time has to be read before play(), because afterwards the player belongs to the new track.
  // It lets a turn in mid-animation swap the direction without restarting the motion.
  const float t = timeOf(seq.get());
  if (QelObjSeq::QelPlayer* p = seq.play(track)) p->setTime(t);
}

// From the base toward the lock-on's second target; `angle` as it is
// without one.
float aimAtLockTarget(Top::cWarUrnInfo* info, const QelVec3& from, float angle) {
  cPsh_Skarle_LockOnWork_Control* lockOn = Top::lockOnOf(info);
  if (lockOn == nullptr || lockOn->getTarget(1) == nullptr) return angle;
  const QelVec3 d = lockOn->getTargetPos(1) - from;
  const float a = std::atan2(d.y, d.x) / kDegToRad;
  // atan2 of two zeros is 0, which would snap the aim to the right when the target sits exactly on
  // the base. That case, and a result that is not finite, keep the caller's angle.
  return std::isfinite(a) && (d.x != 0.0f || d.y != 0.0f) ? a : angle;
}

// A shot formation's cycle: play its track, wait until it has played out,
// then play it again on a fire message or end once it has lingered.
// True when the formation is over.
bool stepShotCycle(cObjSeq& seq, uint32_t track, uint8_t& state, float& timer, bool fire, float dt,
                   float linger) {
  // State 0 plays at once, without a fire flag. State 1 does not look at the flag, and the callers
  // clear it after each step, so a fire message that comes while the track is running does not
  // queue a second shot.
  switch (state) {
    case 0:
      seq.play(track);
      state = 1;
      break;
    case 1:
      if (seq.hasPlayedOut()) {
        timer = 0.0f;
        state = 2;
      }
      break;
    default:
      if (fire) {
        seq.play(track);
        state = 1;
      } else {
        // The timer starts from 0 when the track has played out, so the linger is measured from
        // the end of the last shot. Firing again goes back to state 1, which resets it the next
        // time the track ends.
        timer += dt;
        if (timer >= linger) return true;
      }
      break;
  }
  return false;
}

}  // namespace

// ---- Tables ----

int32_t Top::safeDir(int32_t dir) { return dir >= 0 && dir < 8 ? dir : 0; }

// Must be used together with the drawn tracks: direction 4 plays the "Left" drawing, and only the
// negative x scale turns it into right.
bool Top::isMirrored(int32_t dir) { return kMirrored[safeDir(dir)] != 0; }

// Weapon 2 with direction 7 gives "Pot_RingBlade_LeftUp", which the caller then has to mirror.
// Both inputs are brought into range first, so the table lookups cannot run past their ends.
uint32_t Top::urnTrack(int32_t weapon, int32_t dir) {
  const std::string name = std::string("Pot_") + kWeaponSet[clampWeapon(weapon)] + "_" + kDrawnSuffix[safeDir(dir)];
  return hashName(name.c_str());
}

uint32_t Top::bitTrack(int32_t dir) { return hashName((std::string("Bit_") + kDrawnSuffix[safeDir(dir)]).c_str()); }

// Kind 0 is the transformation, 1 the return and 2 the movement. The robot has its own right-hand
// tracks, so no mirroring goes with these. Direction 6 gives "PibBo_Transform_Up" for kind 0 but
// "PibBo_Move_UP" for kind 2, which is why each kind has its own row.
uint32_t Top::robotTrack(int32_t kind, int32_t dir) {
  const int32_t k = kind >= 0 && kind < 3 ? kind : 0;
  return hashName((std::string(kRobotFamily[k]) + kRobotSuffix[k][safeDir(dir)]).c_str());
}

uint32_t Top::urnPalette(int32_t weapon) { return hashName(kWeaponPalette[clampWeapon(weapon)]); }

// ---- The control ----

Top::cBitData::SPtr Top::createBit(int32_t, cWork*) { return cBitData::SPtr(new cBitData_Top); }

Top::cMoveController_Base_PibBo::SPtr Top::createPibBoController(cWork*) {
  return cMoveController_Base_PibBo::SPtr(new cMoveController_Top_PibBo);
}

Top::cMoveController_Default::SPtr Top::createDefaultController(cWork*) {
  return cMoveController_Default::SPtr(new cMoveController_Default_Top);
}

void Top::onModeCantraStart(cWork*) { cPshModeCantraStunHit::spawn(); }

Top::cMoveController_Top_PibBo* Top::asTopPibBo() const {
  return mPibBo ? cMoveController_Top_PibBo::castFrom(mPibBo.get()) : nullptr;
}

// The message code ends up as mFire in the controller's onMessage(), so a repeated request can
// fire the formation again instead of only keeping it alive.
void Top::requestRingBlade(cWork* player) {
  requestWithMessage(player, &cMoveController_RingBlade_Top::sDTI, cMoveController_RingBlade_Top::kMsgFire);
}

// Asks only whether a RingBlade controller is running. FlintNova below also asks its controller
// whether the moment is right.
bool Top::isRingBladeFiring(cWork*) const { return running(&cMoveController_RingBlade_Top::sDTI) != nullptr; }

QelVec3 Top::getRingBladePos() const {
  const cMoveController_RingBlade_Top* ring =
      mWeapon ? cMoveController_RingBlade_Top::castFrom(mWeapon.get()) : nullptr;
  // With another weapon's controller, or none, the result is a default vector, which cannot be
  // told apart from a real position of that value.
  return ring != nullptr ? ring->mBase : QelVec3();
}

void Top::requestFlintNova(cWork* player) {
  requestWithMessage(player, &cMoveController_FlintNova_Top::sDTI, cMoveController_FlintNova_Top::kMsgFire);
}

bool Top::isFlintNovaFiring(cWork* player) const {
  cMoveControllerBase* weapon = running(&cMoveController_FlintNova_Top::sDTI);
  return weapon != nullptr && weapon->isFireTiming(player, mInfo.get());
}

void Top::requestSilkPike(cWork* player, int32_t code) {
  requestWithMessage(player, &cMoveController_SilkPike_Top::sDTI, code);
}

Top::cMoveController_SilkPike_Top* Top::asSilkPike() const {
  return mWeapon ? cMoveController_SilkPike_Top::castFrom(mWeapon.get()) : nullptr;
}

// Starts the controller without a message. Charging and attacking are separate codes handled in
// its onMessage().
void Top::requestKissOfCantra(cWork* player) { requestController(player, &cMoveController_KissOfCantra_Top::sDTI); }

Top::cMoveController_KissOfCantra_Top* Top::asKissOfCantra() const {
  return mWeapon ? cMoveController_KissOfCantra_Top::castFrom(mWeapon.get()) : nullptr;
}

void Top::startLightPibBo(cWork* player) {
  // Two controllers take part: the flag makes the urn's update() play the light transformation,
  // while the requested controller sends the bits outward.
  if (cMoveController_Top_PibBo* pibbo = asTopPibBo()) pibbo->mLight = 1;
  requestController(player, &cMoveController_LightPibBo_Top::sDTI);
}

void Top::endLightPibBo(cWork* player) {
  // Clearing the flag sends the urn's update() into its return branch, unless the Cantra mode is
  // on and takes it straight to the robot.
  if (cMoveController_Top_PibBo* pibbo = asTopPibBo()) pibbo->mLight = 0;
  message(player, &cMoveController_LightPibBo_Top::sDTI, kMsgFinish);
}

// ---- Bits ----

void Top::cBitData_Top::setup(cWork* owner, QelObjParams* parentParams, const char* osbName,
                              QelSGraEng::QelTextureSet* palette) {
  // The base setup comes first. The lines below use mTrail unchecked, so it has to exist by the
  // time that call returns.
  cBitData::setup(owner, parentParams, osbName, palette);
  if (mTrail->mSeq) mTrail->mSeq->setLayer(kTrailLayer);
  cScene* scene = ::getCurrentScene();
  cDispSortManager* sort = scene != nullptr ? scene->getDispSortManager() : nullptr;
  if (sort != nullptr && mSeq.get() != nullptr) sort->registObjSeqYSort(owner, mSeq.get(), 0.0f, kSortLayer);
}

void Top::cBitData_Top::start(cWork* owner) {
  cBitData::start(owner);
  mTrail->mColor[3] = 0.5f;
  mSeq.play(hashName("Bit_Down"));
  // Index 1 is "Down", matching the track just played, so update() does not start the same track a
  // second time.
  mShownDir = 1;
  mStarted = 1;
}

void Top::cBitData_Top::update() {
  const int32_t dir = getNearest8DirFromAngle(mHeading);
  if (QelObjSeq* seq = mSeq.get()) {
    // The sequence is drawn from the shared left-hand art, so the flip is set anew on each update
    // from the current direction.
    seq->mParams.mLocalMatrix.setScaling(QelVec3(isMirrored(dir) ? -1.0f : 1.0f, 1.0f, 1.0f));
    seq->mParams.mLocalMatrix.translate(mPosition);
  }
  // Played on a change of direction only; playing it on each update would hold the animation at
  // its start.
  if (dir != mShownDir) mSeq.play(bitTrack(dir));
  // Elements 12 to 14 are the parent matrix's translation. The bit's position is relative to that
  // parent, so the trail adds it; without a parent the offset is zero.
  const QelVec3 unit = mParentParams != nullptr
                           ? QelVec3(mParentParams->mLocalMatrix[12], mParentParams->mLocalMatrix[13],
                                     mParentParams->mLocalMatrix[14])
                           : QelVec3();
  mTrail->pushPoint(mPosition + unit, mTrailRetract != 0);
  mTrail->update();
  mShownDir = dir;
}

// ---- Default formation ----

void Top::cMoveController_Default_Top::init(cWork* player, cWarUrnInfo* info) {
  cMoveController_Default::init(player, info);
  mSeq.play(hashName("Move_Bit_Top_Default"));
}

void Top::cMoveController_Default_Top::update(cWork* player, cWarUrnInfo* info) {
  cMoveController_Default::update(player, info);
  if (info == nullptr) return;
  const float facing = facingAngleOf(player);
  // The heading is only stored here. The bit's own update() turns it into one of eight directions
  // and picks the track. Empty slots and bits of another type are passed over.
  for (cBitData::SPtr& bit : info->mBits)
    if (cBitData_Top* top = bit ? cBitData_Top::castFrom(bit.get()) : nullptr) top->mHeading = facing;
}

// ---- The urn ----

QelVec3 Top::cMoveController_Top_PibBo::leadTarget(cWork* player) {
  if (player == nullptr) return QelVec3();
  // The spot lies 36 units behind the pilot and 10 up. Facing 0 degrees gives centre + (-36, 10),
  // facing 180 gives centre + (36, 10); the 10 is added after the rotation, so it does not turn
  // with the pilot.
  return centreOf(*player) + rotateVectorZDeg(QelVec3(-36.0f, 0.0f, 0.0f), facingAngleOf(player)) +
         QelVec3(0.0f, 10.0f, 0.0f);
}

void Top::cMoveController_Top_PibBo::init(cWork* player, cWarUrnInfo* info) {
  cPibBoData* body = info != nullptr ? info->mPibBo.get() : nullptr;
  if (body == nullptr) return;
  cScene* scene = ::getCurrentScene();
  cDispSortManager* sort = scene != nullptr ? scene->getDispSortManager() : nullptr;
  if (sort != nullptr && body->mSeq.get() != nullptr) sort->registObjSeqYSort(player, body->mSeq.get(), 0.0f, kSortLayer);
  body->mSeq.play(hashName("Pot_FlintNova_Down"));
  // Direction 1 matches the "Down" track above, while the heading starts at the real facing. The
  // first update() therefore changes the track if the pilot faces elsewhere.
  mShownDir = 1;
  mHeading = facingAngleOf(player);
}

void Top::cMoveController_Top_PibBo::onMessage(cWork* player, cWarUrnInfo* info, int32_t code) {
  if (code == kMsgStart || code == kMsgReturn) {
    // Both points jump to the target, so the urn appears in place instead of gliding in from where
    // it was last. These two codes stop here and do not reach the base handler.
    mBody = mLead = leadTarget(player);
    return;
  }
  cMoveController_Base_PibBo::onMessage(player, info, code);
}

void Top::cMoveController_Top_PibBo::update(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr || info == nullptr || !info->mPibBo) return;
  cPibBoData& pib = *info->mPibBo;
  cObjSeq& body = pib.mSeq;
  const float dt = player->getDeltaTime();
  const float facing = facingAngleOf(player);
  // 1. The heading turns toward the facing by at most 6 degrees an update.
  {
    const QelVec3 want = makeAngleVectorDeg(facing);
    // The clamp is per update and does not scale with the delta time. A pilot turning from 0 to 90
    // degrees is matched after 15 updates.
    const float turn = std::clamp(getAngleBetweenDeg(want, makeAngleVectorDeg(mHeading)), -kMaxTurn, kMaxTurn);
    if (std::isfinite(turn)) mHeading = wrap360(mHeading + turn);
    // Keeps the heading in 0 up to but not including 360, and replaces a value that is not finite,
    // which would otherwise stay in the field for good.
    if (!std::isfinite(mHeading) || mHeading >= 360.0f) mHeading = 0.0f;
  }
  const int32_t d = getNearest8DirFromAngle(mHeading);
  const int32_t weapon = clampWeapon(info->mWeaponIndex);
  // 2. The urn's track of the weapon and direction.
  if (!mTransformed && (weapon != mShownWeapon || d != mShownDir)) {
    body.play(urnTrack(weapon, d));
    if (weapon != mShownWeapon)
      if (QelObjSeq* seq = body.get()) seq->playPaletteAnime(hashName("Pl_Skarle_WarUrn.osp"), urnPalette(weapon));
    mShownWeapon = weapon;
  }
  // 3. The lead point follows the spot behind the pilot, the body the lead.
  const QelVec3 target = leadTarget(player);
  {
    const QelVec3 toTarget = target - mLead;
    const float dist = toTarget.length();
    // Beyond kLeadStep the lead moves kLeadStep * dt; nearer, it moves dist * dt, which at a delta
    // time of 1 lands exactly on the target. The zero check guards the division.
    if (dist > 0.0f && std::isfinite(dist)) mLead = mLead + toTarget * (std::min(dist, kLeadStep) * dt / dist);
  }
  const QelVec3 e = mLead - mBody;
  const float elen = e.length();
  // The body closes a share of the gap that depends on its length. elen keeps the gap from before
  // this move, and the robot below counts as moving when it exceeds 6 units.
  if (std::isfinite(elen)) mBody = mBody + e * followRate(elen, 128.0f);
  bool mirror = isMirrored(d);
  // The light is tested before the Cantra mode, so it wins if both flags are set. Ending the gauge
  // here closes one that the robot may have left open.
  if (mLight) {
    // 4. The light mode.
    endGauge();
    if (mLightState == 0) {
      body.play(hashName("LightPibBo_Transform"));
      mLightState = 1;
      // Clearing the other branches' states lets the robot or the return start from their first
      // step, even if the light interrupted them halfway.
      mModeState = mReturnStep = 0;
      mTransformed = 1;
    } else if (mLightState == 1) {
      // State 2 lasts one update: the body is still drawn when the transformation's time is up,
      // and the next update moves on to state 3, which hides it.
      if (QelObjSeq::QelPlayer::isTimeUp(body.get() ? body.get()->player() : nullptr)) mLightState = 2;
    } else if (mLightState == 2) {
      mLightState = 3;
    }
    mLift = kLift;
  } else if (mMode) {
    // 5. The Cantra mode: the robot, never mirrored.
    mLift = kLift;
    mirror = false;
    switch (mModeState) {
      case 0:
        playUnitSound(player, kSoundTransform);
        body.play(robotTrack(0, d));
        // Zeroing mLightState also makes the body visible again when the robot takes over from the
        // light, because drawing hides it from state 3 on.
        mReturnStep = mLightState = 0;
        mTransformed = 1;
        startGauge(player, mLead);
        mModeState = 1;
        break;
      case 1:
        // Once the track's time reaches 20 the second sound plays; moving to state 2 ensures it
        // plays once per transformation.
        if (timeOf(body.get()) >= 20.0f) {
          playUnitSound(player, kSoundTransformed);
          mModeState = 2;
        }
        // Turning has to work before and after the sound, so state 1 runs the direction check of
        // state 2 as well.
        [[fallthrough]];
      case 2:
        // mShownDir still holds the last update's direction, as it is written at the very end. The
        // transformation goes on from the same time in the new direction.
        if (d != mShownDir) switchKeepingTime(body, robotTrack(0, d));
        if (mModeState == 2 && !isPlaying(body.get())) {
          mModeState = 3;
          mMoving = elen > 6.0f ? 1 : 0;
        }
        break;
      default: {
        const bool moving = elen > 6.0f;
        // The playing track is compared instead of the direction, because on entering this state
        // the transformation is still loaded and must be replaced even without a turn. A moving
        // robot starts the track afresh, a standing one keeps the time.
        if (trackOf(body.get()) != robotTrack(2, d)) {
          if (moving) body.play(robotTrack(2, d));
          else switchKeepingTime(body, robotTrack(2, d));
        }
        mMoving = moving ? 1 : 0;
        break;
      }
    }
  } else if (mTransformed) {
    // 6. Back from the robot or the light.
    if (mReturnStep == 0) {
      // Resetting the light state shows the body for the return, and both modes will begin at
      // their first step next time.
      mModeState = mLightState = 0;
      playUnitSound(player, kSoundReturn);
      body.play(robotTrack(1, d));
      // The gauge is asked to end as the return begins; endGauge() follows when the return track
      // has played out.
      if (cHudCantraGauge* gauge = mGauge.get()) gauge->mEndRequest = 1;
      mReturnStep = 1;
    } else {
      if (d != mShownDir) switchKeepingTime(body, robotTrack(1, d));
      if (!isPlaying(body.get())) {
        endGauge();
        mReturnStep = 0;
        mTransformed = 0;
        mLift = 0.0f;
        // Step 2 was already skipped in this update, and it will not play the urn track next time
        // if weapon and direction are unchanged. It has to be played here, or the ended return
        // track would stay on.
        body.play(urnTrack(weapon, d));
        mShownWeapon = weapon;
      }
    }
  }
  // 7. The wobble.
  advanceWobble(dt);
  // Rotating a fixed vector keeps its length, so the urn drifts on a sphere of radius 16 around
  // mBody; with zero angles the offset is (16, 0, 0).
  mWobbleOffset = rotateVectorX(rotateVectorY(rotateVectorZ(QelVec3(16.0f, 0.0f, 0.0f), mWobble[2] * kDegToRad),
                                              mWobble[1] * kDegToRad),
                                mWobble[0] * kDegToRad);
  // 8. Drawing.
  if (QelObjSeq* seq = body.get()) seq->mParams.mVisible = mLightState >= 3 ? 0 : 1;
  pib.mScale = QelVec3(mirror ? -1.0f : 1.0f, 1.0f, 1.0f);
  // Wobble and lift are added for drawing only. Writing them into mBody would feed them back into
  // the following in step 3.
  placeBody(pib, mBody + mWobbleOffset + QelVec3(0.0f, mLift, 0.0f));
  // Must stay last: the checks above compare the new direction with the one shown in the previous
  // update.
  mShownDir = d;
}

// ---- The light mode's bits ----

void Top::cMoveController_LightPibBo_Top::init(cWork* player, cWarUrnInfo* info) {
  mSpeed = 0.0f;
  if (player == nullptr || info == nullptr) return;
  const QelVec3 c = centreOf(*player);
  for (int32_t i = 0; i < kBitCount; ++i) {
    cBitData* bit = info->mBits[i].get();
    if (bit == nullptr) continue;
    bit->mTrailRetract = 0;
    const QelVec3 away = bit->mPosition - c;
    const float len = away.length();
    // The directions are fixed once, when the light begins. A bit lying exactly on the pilot's
    // centre has no direction of its own and goes right.
    mDirections[i] = len > 0.0f && std::isfinite(len) ? away * (1.0f / len) : QelVec3(1.0f, 0.0f, 0.0f);
  }
}

void Top::cMoveController_LightPibBo_Top::update(cWork* player, cWarUrnInfo* info) {
  if (cPlTHumanBase::dtiCast(player) == nullptr || info == nullptr) return;
  const float dt = player->getDeltaTime();
  // The speed grows before it is used. With a delta time of 1 a bit covers kAccel, then twice and
  // three times that, or 6 * kAccel after three updates.
  mSpeed += kAccel * dt;
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  for (int32_t i = 0; i < kBitCount; ++i) {
    cBitData* bit = info->mBits[i].get();
    if (bit == nullptr) continue;
    const float out = scenes != nullptr ? scenes->getOffScreenDistance(bit->mPosition) : 0.0f;
    // A bit that is kReach or more off screen stays where it is. Written as a negated comparison,
    // the test also stops a bit whose distance is not a number.
    if (!(out < kReach)) continue;
    const QelVec3 next = bit->mPosition + mDirections[i] * (mSpeed * dt);
    const QelVec3 moved = bit->mPosition - bit->mPrevPosition;
    const float len = moved.length();
    // The previous position advances only after at least one unit of travel, so slow steps add up
    // until they give a usable direction. The distance is taken before this update's step is
    // stored.
    if (len >= 1.0f) {
      bit->mPrevPosition = bit->mPosition;
      bit->mDirection = moved * (1.0f / len);
    }
    bit->mPosition = next;
  }
}

// ---- RingBlade ----

QelVec3 Top::cMoveController_RingBlade_Top::reachToward(const QelVec3& centre, const QelVec3* target) {
  if (target == nullptr) return centre;
  const QelVec3 d = *target - centre;
  const float len = d.length();
  // The negated test also catches a length that is not a number, which falls back to the centre,
  // as does an infinite one. A target within reach is returned unchanged; one at twice kReach
  // gives the point halfway to it.
  if (!(len > kReach) || !std::isfinite(len)) return std::isfinite(len) ? *target : centre;
  return centre + d * (kReach / len);
}

void Top::cMoveController_RingBlade_Top::init(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr) return;
  loadWarUrnSkeleton(mSeq, player, info, "Move_Bit_Top_RingBlade_Shot");
  cPsh_Skarle_LockOnWork_Control* lockOn = lockOnOf(info);
  const QelVec3 c = centreOf(*player);
  if (lockOn != nullptr && lockOn->getTarget(0) != nullptr) {
    const QelVec3 t = lockOn->getTargetPos(0);
    // Set directly, so the formation opens at the target. update() later moves the base in limited
    // steps.
    mBase = reachToward(c, &t);
  } else {
    mBase = c;
  }
  if (info != nullptr) info->setTrailRetract(1);
  sweepBits(mSeq.get(), mBase, 1.0f, 0.0f);
  static const float kGreen[3] = {0.0f, 146.0f / 255.0f, 57.0f / 255.0f};
  std::vector<cWarUrnTrailSet::Pair> pairs;
  // Joins bits 0 to 5 to both 6 and 7, twelve pairs in all.
  for (int32_t bit = 0; bit < 6; ++bit) {
    pairs.push_back({bit, 6});
    pairs.push_back({bit, 7});
  }
  mTrails.setup(player, info, {}, pairs, kGreen);
}

void Top::cMoveController_RingBlade_Top::onMessage(cWork* player, cWarUrnInfo* info, int32_t code) {
  if (code == kMsgFire) {
    mFire = 1;
    return;
  }
  cMoveControllerBase::onMessage(player, info, code);
}

void Top::cMoveController_RingBlade_Top::update(cWork* player, cWarUrnInfo* info) {
  cPlTHumanBase* pilot = cPlTHumanBase::dtiCast(player);
  if (pilot == nullptr || info == nullptr) return;
  if (finishUnlessSelected(*info, kRingBlade)) return;
  const float dt = player->getDeltaTime();
  const int32_t dir = safeDir(pilot->mFacingDir);
  // Both tables are indexed by the direction order used above: left (3) is yaw 180 with tilt 0,
  // right (4) is 0 and 0, up (6) is 0 and 90.
  static constexpr float kYaw[8] = {180.0f, 180.0f, 0.0f, 180.0f, 0.0f, 180.0f, 0.0f, 0.0f};
  static constexpr float kTilt[8] = {45.0f, 90.0f, 135.0f, 0.0f, 0.0f, 135.0f, 90.0f, 45.0f};
  const QelVec3 c = centreOf(*player);
  QelVec3 wanted = c;
  cPsh_Skarle_LockOnWork_Control* lockOn = lockOnOf(info);
  if (lockOn != nullptr && lockOn->getTarget(0) != nullptr) {
    // The charge climbs while there is a target and drains at the same rate without one, staying
    // between 0 and kFullCharge. Losing a target therefore relaxes the shape gradually.
    mCharge = std::min(mCharge + dt, kFullCharge);
    const QelVec3 t = lockOn->getTargetPos(0);
    wanted = reachToward(c, &t);
  } else {
    mCharge = std::max(mCharge - dt, 0.0f);
  }
  if (stepShotCycle(mSeq, hashName("Move_Bit_Top_RingBlade_Shot"), mState, mTimer, mFire != 0, dt, kLinger))
    mFinished = 1;
  {
    const QelVec3 d = wanted - mBase;
    const float len = d.length();
    const float step = kStep * dt;
    // Moves at most kStep * dt and lands on the wanted point when it is nearer than that, so the
    // base does not swing past it.
    if (std::isfinite(len)) mBase = len > step && len > 0.0f ? mBase + d * (step / len) : wanted;
  }
  if (QelObjSeq* seq = mSeq.get()) {
    const float t = mCharge / kFullCharge;
    QelMatrix& m = seq->mParams.mLocalMatrix;
    // The charge narrows the ring and stretches it along z: uncharged gives (1, 1, 1), half (0.7,
    // 0.7, 5.5) and full (0.4, 0.4, 10).
    m.setScaling(QelVec3(1.0f - 0.6f * t, 1.0f - 0.6f * t, 1.0f + 9.0f * t));
    m.rotateY(kYaw[dir] * kDegToRad);
    m.rotateZ(kTilt[dir] * kDegToRad);
    m.rotateX(8.0f * kDegToRad);
  }
  placeBits(mSeq.get(), mBase, 1.0f);
  mTrails.update(info);
  mFire = 0;
}

// ---- FlintNova ----

float Top::cMoveController_FlintNova_Top::angleGap(float facing, float angle) {
  // Gives the short way round, signed: facing 350 and angle 10 leave 340, which becomes -20. fmod
  // keeps the sign of its input, hence the correction on both sides.
  float d = std::fmod(facing - angle, 360.0f);
  if (!std::isfinite(d)) return 0.0f;
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

void Top::cMoveController_FlintNova_Top::init(cWork* player, cWarUrnInfo* info) {
  if (cPlTHumanBase::dtiCast(player) == nullptr) return;
  static const float kColour[3] = {1.0f, 0.5f, 0.5f};
  mTrails.setup(player, info, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}, {{0, 4}, {1, 5}, {2, 6}, {3, 7}},
                kColour);
  loadWarUrnSkeleton(mSeq, player, info, "Move_Bit_Top_FlintNova");
  loadWarUrnSkeleton(mLockSeq, player, info, "Move_Bit_Top_FlintNova_Lock");
  mBase = centreOf(*player);
  mAngle = facingAngleOf(player);
  mSpeed = 0.0f;
  if (info != nullptr) info->setTrailRetract(1);
  sweepBits(mSeq.get(), mBase, 1.0f, cMoveController_Default::kBow);
  // Runs the first step at once, so the ring is posed and the bits placed before init() returns.
  // The sequences, trails and base must be ready by this point.
  update(player, info);
}

void Top::cMoveController_FlintNova_Top::onMessage(cWork* player, cWarUrnInfo* info, int32_t code) {
  if (code == kMsgFire) {
    mRefire = 1;
    return;
  }
  cMoveControllerBase::onMessage(player, info, code);
}

bool Top::cMoveController_FlintNova_Top::isFireTiming(cWork* player, cWarUrnInfo*) {
  // Firing waits until the turning ring is nearly in line with the pilot. A finished formation has
  // stage 10 and is refused here.
  if (mShotStage > 3 || std::fabs(angleGap(facingAngleOf(player), mAngle)) > kAlignLimit) return false;
  return mFireWindow > kFireWindowOpen;
}

void Top::cMoveController_FlintNova_Top::update(cWork* player, cWarUrnInfo* info) {
  if (cPlTHumanBase::dtiCast(player) == nullptr || info == nullptr) return;
  if (finishUnlessSelected(*info, kFlintNova)) return;
  const float dt = player->getDeltaTime();
  mCost.update(cPlSkarleInformation::topGaugeOf(kFlintNova), kCostInterval, kFireWindowHold, dt, mRefire != 0,
               mFireWindow);
  const float gap = angleGap(facingAngleOf(player), mAngle);
  // mAngle is not wrapped and may leave 0 to 360 after many turns; angleGap() reduces the
  // difference, so the comparison still holds.
  mAngle += std::clamp(gap, -kTurnRate * dt, kTurnRate * dt);
  const float goal = mFireWindow / kFireWindowHold;
  // The speed follows the share of the fire window that is left, changing by 0.1 per unit of time.
  // From rest to full speed takes 10 units, and the value becomes the sequence's time scale.
  mSpeed = mSpeed < goal ? std::min(mSpeed + dt * 0.1f, goal) : std::max(mSpeed - dt * 0.1f, goal);
  mBase = centreOf(*player);
  if (QelObjSeq* s = mSeq.get()) {
    s->mParams.mLocalTimeScale = mSpeed;
    QelMatrix& m = s->mParams.mLocalMatrix;
    m.setScaling(QelVec3(kRingScale, kRingScale, kRingScale));
    m.translate(QelVec3(kRingBack, 0.0f, 0.0f));
    m.rotateY(kRingTilt * kDegToRad);
    m.rotateZ(mAngle * kDegToRad);
  }
  placeBits(mSeq.get(), mBase, 1.0f);
  mTrails.update(info);
  if (mFireWindow > 0.0f) mFireWindow -= dt;
  // The window closed and the ring run down: the formation is over.
  if (mCost.isSpent() && mFireWindow <= 0.0f && mSpeed <= 0.01f) {
    mShotStage = 10;
    mFinished = 1;
  }
  mRefire = 0;
}

// ---- SilkPike ----

void Top::cMoveController_SilkPike_Top::init(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr) return;
  mTrack = hashName("Move_Bit_Top_SilkPike_Shot_00");
  loadWarUrnSkeleton(mSeq, player, info, "Move_Bit_Top_SilkPike_Shot_00");
  cPsh_Skarle_LockOnWork_Control* lockOn = lockOnOf(info);
  // This base serves the opening sweep. update() works out its own from the pilot, so the bits
  // gather at the target first and then fall in behind the pilot.
  mBase = lockOn != nullptr && lockOn->getTarget(1) != nullptr ? lockOn->getTargetPos(1) : centreOf(*player);
  mAngle = facingAngleOf(player);
  if (info != nullptr) info->setTrailRetract(1);
  sweepBits(mSeq.get(), mBase, 1.0f, cMoveController_Default::kBow);
  static const float kColour[3] = {231.0f / 255.0f, 1.0f, 165.0f / 255.0f};
  mTrails.setup(player, info, {{0, 4}, {1, 5}, {2, 6}, {2, 7}, {3, 6}, {3, 7}}, {{6, 7}}, kColour);
}

void Top::cMoveController_SilkPike_Top::onMessage(cWork* player, cWarUrnInfo* info, int32_t code) {
  const char* track = code == kMsgShot01   ? "Move_Bit_Top_SilkPike_Shot_01"
                      : code == kMsgShot00 ? "Move_Bit_Top_SilkPike_Shot_00"
                      : code == kMsgLockShot ? "Move_Bit_Top_SilkPike_Lock_Shot"
                                             : nullptr;
  // Codes other than the three shots belong to the base handler and leave the track and the fire
  // flag alone.
  if (track == nullptr) {
    cMoveControllerBase::onMessage(player, info, code);
    return;
  }
  // The track is only noted here. It starts when stepShotCycle() next plays, so a message before
  // the first update decides the opening shot, and one during a shot does not cut it short.
  mTrack = hashName(track);
  mFire = 1;
}

void Top::cMoveController_SilkPike_Top::update(cWork* player, cWarUrnInfo* info) {
  if (cPlTHumanBase::dtiCast(player) == nullptr || info == nullptr) return;
  if (finishUnlessSelected(*info, kSilkPike)) return;
  const float dt = player->getDeltaTime();
  mAngle = facingAngleOf(player);
  mBase = centreOf(*player) + rotateVectorZDeg(QelVec3(kBack, 0.0f, 0.0f), mAngle);
  // Aiming comes after the base is placed: the offset follows the pilot's facing and the aim is
  // then measured from that spot. The other way round, the formation would swing about the pilot
  // with the target.
  mAngle = aimAtLockTarget(info, mBase, mAngle);
  if (stepShotCycle(mSeq, mTrack, mState, mTimer, mFire != 0, dt, kLinger)) mFinished = 1;
  if (QelObjSeq* seq = mSeq.get()) {
    QelMatrix& m = seq->mParams.mLocalMatrix;
    m.setScaling(QelVec3(1.0f, 0.75f, 1.0f));
    m.rotateZ(mAngle * kDegToRad);
  }
  placeBits(mSeq.get(), mBase, 1.0f);
  mTrails.update(info);
  mFire = 0;
}

// ---- KissOfCantra ----

void Top::cMoveController_KissOfCantra_Top::init(cWork* player, cWarUrnInfo* info) {
  cPlTHumanBase* pilot = cPlTHumanBase::dtiCast(player);
  if (pilot == nullptr) return;
  loadWarUrnSkeleton(mBaseSeq, player, info, "Move_Bit_Top_KissOfCantra_Base");
  loadWarUrnSkeleton(mShotSeq, player, info, "Move_Bit_Top_KissOfCantra_Shot");
  // A time scale of 0 stops the sequence from advancing by itself. place() writes its time from
  // mAttackBlend, which lets the shot run forward, hold and run back.
  if (QelObjSeq* shot = mShotSeq.get()) shot->mParams.mLocalTimeScale = 0.0f;
  mAngle = get8DirAngle(safeDir(pilot->mFacingDir));
  mBase = centreOf(*player) + rotateVectorZDeg(QelVec3(kBack, 0.0f, 0.0f), mAngle);
  place(player);
  sweepBits(mBaseSeq.get(), mBase, 1.0f, cMoveController_Default::kBow);
  sweepBits(mShotSeq.get(), mBase, 1.0f, cMoveController_Default::kBow);
  static const float kColour[3] = {173.0f / 255.0f, 0.0f, 16.0f / 255.0f};
  mTrails.setup(player, info, {{1, 5}, {1, 6}, {1, 7}}, {{0, 1}, {2, 5}, {3, 6}, {4, 7}}, kColour);
}

void Top::cMoveController_KissOfCantra_Top::onMessage(cWork* player, cWarUrnInfo* info, int32_t code) {
  switch (code) {
    case kMsgAttack:
      mAttackRequest = 1;
      break;
    case kMsgChargedAttack:
      // A charged attack raises the plain request too, because the state machine starts on that
      // one and reads the charged flag only to set the size.
      mAttackRequest = 1;
      mChargedAttackRequest = 1;
      break;
    case kMsgCharging:
      mChargingRequest = 1;
      break;
    default:
      cMoveControllerBase::onMessage(player, info, code);
      break;
  }
}

void Top::cMoveController_KissOfCantra_Top::place(cWork*) {
  if (QelObjSeq* s = mBaseSeq.get()) {
    QelMatrix& m = s->mParams.mLocalMatrix;
    m.setScaling(QelVec3(0.5f, 0.5f, 0.5f));
    m.rotateY(10.0f * kDegToRad);
    m.rotateZ(mAngle * kDegToRad);
  }
  if (QelObjSeq* s = mShotSeq.get()) {
    // The shot grows from half size without charge to full size at blend 1; a half charge gives
    // 0.75.
    const float k = 0.5f + 0.5f * mChargeBlend;
    QelMatrix& m = s->mParams.mLocalMatrix;
    m.setScaling(QelVec3(k, k, k));
    m.rotateX(mSpin * kDegToRad);
    m.rotateY(10.0f * kDegToRad);
    m.rotateZ(mAngle * kDegToRad);
    // The blend of 0 to 1 covers times 0 to 10 of the shot track, so 0.5 shows time 5.
    if (QelObjSeq::QelPlayer* player = s->player()) player->mTime = mAttackBlend * 10.0f;
  }
}

void Top::cMoveController_KissOfCantra_Top::update(cWork* player, cWarUrnInfo* info) {
  cPlTHumanBase* pilot = cPlTHumanBase::dtiCast(player);
  if (pilot == nullptr || info == nullptr) return;
  if (finishUnlessSelected(*info, kKissOfCantra)) return;
  const float dt = player->getDeltaTime();
  mAngle = get8DirAngle(safeDir(pilot->mFacingDir));
  mBase = centreOf(*player) + rotateVectorZDeg(QelVec3(kBack, 0.0f, 0.0f), mAngle);
  mAngle = aimAtLockTarget(info, mBase, mAngle);
  // The states run: 0 reset, 1 charge or wait, 2 shot opens, 3 hold, 4 shot closes, 5 idle until
  // the formation ends.
  switch (mState) {
    case 0:
      mChargeTimer = 0.0f;
      mCharged = 0;
      mState = 1;
      break;
    case 1:
      if (mChargingRequest) {
        mChargeTimer = std::min(mChargeTimer + dt, kFullCharge);
        mChargeBlend = mChargeTimer / kFullCharge;
      }
      if (mAttackRequest) {
        mCharged = mChargedAttackRequest;
        // The size at release comes from the kind of attack, not from the time spent charging: a
        // plain attack drops a partial charge to 0, a charged one jumps to 1.
        mChargeBlend = mCharged ? 1.0f : 0.0f;
        mTimer = 0.0f;
        mState = 2;
      }
      break;
    case 2:
      mTimer += dt;
      mAttackBlend = mTimer / 10.0f;
      if (mTimer >= 10.0f) {
        mAttackBlend = 1.0f;
        mTimer = 0.0f;
        mState = 3;
      }
      break;
    case 3:
      // Repeated attacks restart the 20 units of hold, keeping the shot open without replaying its
      // opening.
      if (mAttackRequest) mTimer = 0.0f;
      mTimer += dt;
      if (mTimer >= 20.0f) {
        mTimer = 0.0f;
        mState = 4;
      }
      break;
    case 4:
      if (mAttackRequest) {
        // Turns the blend back into opening time, so the shot reopens from where it had closed to.
        // At blend 0.4 the timer becomes 4 and 6 more units open it fully; starting from 0 would
        // make it jump shut.
        mTimer = mAttackBlend * 10.0f;
        mState = 2;
        break;
      }
      mTimer += dt;
      mAttackBlend = std::max(0.0f, 1.0f - mTimer / 20.0f);
      // Only a charged shot shrinks as it closes; a plain one already has a charge blend of 0.
      if (mCharged) mChargeBlend = mAttackBlend;
      if (mTimer >= 20.0f) {
        mAttackBlend = mChargeBlend = 0.0f;
        mTimer = 0.0f;
        mState = 5;
      }
      break;
    default:
      // From idle an attack opens the shot directly, while charging goes back through the reset so
      // that the charge timer starts from 0. With neither, the formation ends after 20 units.
      if (mAttackRequest) {
        mTimer = 0.0f;
        mState = 2;
      } else if (mChargingRequest) {
        mState = 0;
      } else {
        mTimer += dt;
        if (mTimer >= 20.0f) mFinished = 1;
      }
      break;
  }
  // Spins 4 degrees per unit of time, a full turn in 90, and wraps so that the value does not keep
  // growing.
  mSpin = std::fmod(mSpin + 4.0f * dt, 360.0f);
  place(player);
  placeBits(mBaseSeq.get(), mBase, 1.0f);
  placeBits(mShotSeq.get(), mBase, 1.0f);
  mTrails.update(info);
  // Requests last for one update, so the charge grows only while the charging message keeps
  // arriving.
  mChargingRequest = mAttackRequest = mChargedAttackRequest = 0;
}
