/*
 * Drives a unit made of a body and a set of bits around the player. setup builds the parts and two
 * standing controllers, one for the body and a default one for the bits; a weapon controller can
 * take the bits over until it finishes. The controllers work on one shared cWarUrnInfo and write
 * positions, which the parts turn into matrices and trails. Bit formations are read from the nodes
 * of invisible skeleton sequences. The control also runs the Cantra mode: its gauge, its aura and
 * its song, with hooks that hold other music back meanwhile.
 */
#include "game/guest/cEffSkarle_WarUrn_Base_Control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cLineObjSeq.h"
#include "game/actor/cOwnerLink.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/guest/cEffSkarleFollowers.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/hud/cHudCantraGauge.h"

using Control = cEffSkarle_WarUrn_Base_Control;

QEL_DEFINE_DTI_ABSTRACT(cEffSkarle_WarUrn_Base_Control, QelObject)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Base_Control::cWarUrnInfo, QelObject)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Base_Control::cPibBoData, QelObject)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Base_Control::cBitData, QelObject)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Base_Control::cMoveControllerBase, QelObject)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo, cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Base_Control::cMoveController_Default, cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)

namespace {

// Warp-information flag bits and demo-controller flag bits that suspend
// the unit's music.
constexpr uint32_t kSuspendWarpFlags = 1u << 8 | 1u << 2 | 1u << 3;
constexpr int32_t kSuspendDemoBits[] = {0, 1};

// A null pointer or a work that is not a player counts as alive, so the destructor can ask
// isWarUrnSuspended without a player.
bool isDead(cWork* player) {
  cPlWork* p = cPlWork::dtiCast(player);
  return p != nullptr && p->isHpEmpty();
}

QelVec3 translationOf(const QelMatrix& m) { return QelVec3(m[12], m[13], m[14]); }

// The node's matrix with its keys brought up to date; null when the node is
// missing or the current track does not use it.
const QelMatrix* nodeMatrix(QelObjSeq* seq, const std::string& name) {
  QelObjSeq::QelNode* node = seq->findNode(hashName(name.c_str()), true);
  return node != nullptr ? &node->mParams.mLocalMatrix : nullptr;
}

}  // namespace

// ---- The control ----

Control::cEffSkarle_WarUrn_Base_Control(QelObject* lockOn, QelObject* weapon) : mInfo(new cWarUrnInfo) {
  // The info block exists from construction until the destructor, which is why the other methods
  // use mInfo without testing it.
  mInfo->mLockOn = lockOn;
  mInfo->mWeaponControl = weapon;
}

Control::~cEffSkarle_WarUrn_Base_Control() {
  // The song ends with the unit: the music hooks must not hold the saved
  // music back while it is put back.
  mSongPlaying = 0;
  cScene* scene = getCurrentScene();
  // The saved music is put back only if nothing else has taken charge of it: the song was not
  // marked as kept, no warp or demo suspends the unit, and there is something saved.
  if (scene != nullptr && !mSongKept && !isWarUrnSuspended(nullptr) && !mSavedBgm.isNone()) {
    scene->playBGM(0.0f, mSavedBgm.id, mSavedBgm.subId);
    mSavedBgm = {};
  }
  mModeEffect.reset();
  mWeapon.reset();
  mDefault.reset();
  mPibBo.reset();
  // The info block goes last, since the controllers released above are handed pointers to it.
  mInfo.reset();
}

// setup calls this for each bit slot with the index and the player; this version ignores both. An
// empty result is allowed, as the users of mBits test each entry.
Control::cBitData::SPtr Control::createBit(int32_t, cWork*) { return cBitData::SPtr(new cBitData); }

Control::cMoveController_Default::SPtr Control::createDefaultController(cWork*) {
  return cMoveController_Default::SPtr(new cMoveController_Default);
}

void Control::playSwitchSound(cWork* player) { playUnitSound(player, kSwitchSound); }

void Control::playUnitSound(cWork* player, uint32_t sound) {
  if (player == nullptr) return;
  cWork::SoundSPtr handle;
  player->playSound(handle, sound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

QelVec3 Control::centreOf(cWork& work) {
  QelVec3 c;
  work.getCenterPos(c);
  return c;
}

// The lock-on object is held under a general type, so it is cast on each request and null stands
// for an object of another type.
cPsh_Skarle_LockOnWork_Control* Control::lockOnOf(cWarUrnInfo* info) {
  return info != nullptr ? cPsh_Skarle_LockOnWork_Control::castFrom(info->mLockOn.get()) : nullptr;
}

// Pays the mode's cost once and reports whether there was anything left to pay from.
// updateModeCantra switches the mode off when this returns false.
bool Control::drainModeCantraGauge(cWork*) {
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  if (info == nullptr) return false;
  if (!(info->gauge(cPlSkarleInformation::kCantraGauge) > 0.0f)) return false;
  info->payWeaponCost(cPlSkarleInformation::kCantraGauge);
  return true;
}

// The two views keep separate selections, and view type 1 reads the top one. Without the
// information object the index is 0.
int32_t Control::getWeaponIndex() {
  const cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  if (info == nullptr) return 0;
  return getViewType() == 1 ? info->mTopWeapon : info->mSideWeapon;
}

// Gives a controller its way back to this control, which sweepBits and placeBits need. It is
// called before init so that init can already use them.
void Control::adopt(cMoveControllerBase* controller) {
  if (controller != nullptr) controller->mOwner = this;
}

// The order matters. The body comes first because the bits take over its texture set, and the bits
// come before the controllers because the default controller's start message places them.
void Control::setup(cWork* player) {
  if (player == nullptr) return;
  cWarUrnInfo& info = *mInfo;
  info.mParams.mParent = player->QelObjParams::mParent;
  info.mPibBo = new cPibBoData;
  info.mPibBo->mSeq.load(kFile, player, kLayer);
  if (QelObjSeq* body = info.mPibBo->mSeq.get()) {
    body->mParams.mParent = player->QelObjParams::mParent;
    body->clonePalette();
    body->playPaletteAnime(hashName("Pl_Skarle_WarUrn.osp"), hashName("Pot_FlintNova"));
  }
  QelSGraEng::QelTextureSet* palette = info.mPibBo->mSeq.get() ? info.mPibBo->mSeq.get()->textureSet() : nullptr;
  for (int32_t i = 0; i < kBitCount; ++i) {
    info.mBits[i] = createBit(i, player);
    if (info.mBits[i]) info.mBits[i]->setup(player, &info.mParams, kFile, palette);
  }
  mPibBo = createPibBoController(player);
  adopt(mPibBo.get());
  if (mPibBo) {
    mPibBo->init(player, &info);
    mPibBo->onMessage(player, &info, kMsgStart);
  }
  mDefault = createDefaultController(player);
  adopt(mDefault.get());
  if (mDefault) {
    mDefault->init(player, &info);
    mDefault->onMessage(player, &info, kMsgStart);
  }
  // Both indices start equal, so the first update does not see a weapon change and does not flash.
  info.mWeaponIndex = info.mPrevWeaponIndex = getWeaponIndex();
}

// The controllers run before the bits, so the bits draw the positions set in this frame. The
// previous weapon index is stored last, because updateSwitchFlash still compares against it.
void Control::update(cWork* player) {
  cWarUrnInfo& info = *mInfo;
  info.mWeaponIndex = getWeaponIndex();
  updateModeCantra(player);
  if (mPibBo) mPibBo->update(player, &info);
  updateWeaponController(player);
  for (cBitData::SPtr& bit : info.mBits)
    if (bit) bit->update();
  updateSwitchFlash(player);
  info.mPrevWeaponIndex = info.mWeaponIndex;
}

QelVec3 Control::getBitPos(int32_t index) const {
  const cBitData* bit = index >= 0 && index < kBitCount ? mInfo->mBits[index].get() : nullptr;
  return bit != nullptr ? bit->getPos() : QelVec3();
}

QelVec3 Control::getPibBoPos() const { return mInfo->mPibBo ? mInfo->mPibBo->mPosition : QelVec3(); }

// The mode flag lives in the body controller; without that controller the mode counts as off.
bool Control::isModeOn() const { return mPibBo && mPibBo->mMode; }

void Control::updateWeaponController(cWork* player) {
  cWarUrnInfo* info = mInfo.get();
  if (mWeapon && !mWeapon->isFinished()) {
    mWeapon->update(player, info);
    // The default controller goes on following the player without placing the bits, so its base
    // point is near the player when it takes over again.
    if (mDefault) mDefault->followPlayer(player);
    return;
  }
  if (mWeapon) {
    mWeapon.reset();
    // The return message lets the default controller sweep the trails towards its own formation
    // before its update below moves the bits there in the same frame.
    if (mDefault) mDefault->onMessage(player, info, kMsgReturn);
  }
  if (mDefault) mDefault->update(player, info);
}

// Asking for a type that the present weapon controller already satisfies returns that controller,
// without a new init and without the switch sound. Otherwise a new one is made and replaces the
// old one at once, and the default controller gets no return message for the change.
Control::cMoveControllerBase::SPtr Control::requestController(cWork* player, const QelDTI* type) {
  if (type == nullptr) return {};
  if (mWeapon && type->isBaseOf(mWeapon->getDTI())) return mWeapon;
  QelObjectBase* object = type->create();
  cMoveControllerBase::SPtr made(cMoveControllerBase::castFrom(object));
  if (!made) {
    // Made with no reference yet: nothing else holds it.
    delete object;
    return {};
  }
  mWeapon = made;
  adopt(made.get());
  made->init(player, mInfo.get());
  playSwitchSound(player);
  return made;
}

// Unlike requestController, this needs a type that is not null whenever an unfinished weapon
// controller exists. A finished controller that has not been dropped yet is not reported.
Control::cMoveControllerBase* Control::running(const QelDTI* type) const {
  cMoveControllerBase* weapon = mWeapon.get();
  return weapon != nullptr && !weapon->isFinished() && type->isBaseOf(weapon->getDTI()) ? weapon : nullptr;
}

// The message is also sent when requestController hands back the controller that was already
// there, so a repeated request still reaches it.
void Control::requestWithMessage(cWork* player, const QelDTI* type, int32_t code) {
  if (cMoveControllerBase::SPtr made = requestController(player, type)) made->onMessage(player, mInfo.get(), code);
}

// A message for a type that is not running is dropped; nothing is created for it.
void Control::message(cWork* player, const QelDTI* type, int32_t code) {
  if (cMoveControllerBase* weapon = running(type)) weapon->onMessage(player, mInfo.get(), code);
}

void Control::updateSwitchFlash(cWork* player) {
  cWarUrnInfo& info = *mInfo;
  // On the frame of the change the flash is only set, and the countdown starts with the next
  // update. Another change during the flash starts it again at full length.
  if (info.mWeaponIndex != info.mPrevWeaponIndex) {
    info.mSwitchFlash = kSwitchFlashTime;
  } else if (info.mSwitchFlash > 0.0f) {
    info.mSwitchFlash -= player != nullptr ? player->getDeltaTime() : 1.0f;
    if (info.mSwitchFlash < 0.0f) info.mSwitchFlash = 0.0f;
  }
  // With 2 left on the timer, 0.5 is added to red, green and blue. The colour is written on every
  // update, so it returns to zero once the timer has run out.
  const float t = info.mSwitchFlash * 0.25f;
  auto flash = [](QelObjSeq* seq, float v) {
    if (seq == nullptr) return;
    seq->mParams.mLocalAddColor[0] = seq->mParams.mLocalAddColor[1] = seq->mParams.mLocalAddColor[2] = v;
    seq->mParams.mLocalAddColor[3] = 0.0f;
  };
  for (cBitData::SPtr& bit : info.mBits)
    if (bit) flash(bit->mSeq.get(), t);
  // While the mode is on, the body gets zero instead of the flash; the bits still flash.
  if (info.mPibBo) flash(info.mPibBo->mSeq.get(), isModeOn() ? 0.0f : t);
}

// The aura keeps an owner link of its own and ends when that reads empty, so it must be pointed at
// the new owner along with the task link.
void Control::relinkModeCantraEffect(cWork* owner) {
  cEffSkarleModeCantra* aura = mModeEffect.get();
  if (aura == nullptr) return;
  linkToOwner(aura, owner);
  aura->mOwner = owner;
}

// The start hook runs first, on the frame the mode turns on, and then the gauge is charged. If
// that fails the mode goes off here, and the same call still ends the aura and updates the song.
void Control::updateModeCantra(cWork* player) {
  const bool dead = isDead(player);
  if (isModeOn() && !mPrevMode) onModeCantraStart(player);
  // During an event the gauge is not charged and the mode holds. mPibBo needs no test, because
  // isModeOn is true only when it exists.
  if (isModeOn() && !isEventBusy() && !drainModeCantraGauge(player)) mPibBo->mMode = 0;
  // Death ends the aura but leaves the mode flag as it is.
  if (!isModeOn() || dead) {
    if (cEffSkarleModeCantra* aura = mModeEffect.get()) aura->mFinish = 1;
    mModeEffect.reset();
  } else if (mModeEffect.get() == nullptr && player != nullptr) {
    mModeEffect = cEffSkarleModeCantra::create(player, getViewType() == 1);
  }
  updateModeCantraSong(player);
  mPrevMode = isModeOn();
}

void Control::updateModeCantraSong(cWork* player) {
  // Once a warp, a demo or the player's death takes over, the music remembered before is out of
  // date, so it is dropped and not put back.
  if (!mSongKept && isWarUrnSuspended(player)) {
    mSongKept = 1;
    mSavedBgm = {};
  }
  if (isDead(player)) return;
  cScene* scene = getCurrentScene();
  if (!isModeOn()) {
    if (mSongPlaying) mSongPlaying = 0;
    if (mSongKept || scene == nullptr) return;
    if (!mSavedBgm.isNone()) {
      const cPlayerInformationBase::BgmPair saved = mSavedBgm;
      mSavedBgm = {};
      scene->playBGM(0.0f, saved.id, saved.subId);
    } else {
      scene->stopBGM(kSongFade);
    }
    return;
  }
  // The song is started once; while mSongPlaying is set, later updates stop here.
  if (mSongPlaying || scene == nullptr) return;
  const cScene::BGMPair current = scene->getBGM();
  mSavedBgm = {current.first, current.second};
  scene->playBGM(0.0f, kSongCue, kSongId);
  // Set only after playBGM, because onPlayBGM refuses requests, the song's own included, once this
  // flag is up.
  mSongPlaying = 1;
  mSongKept = 0;
}

// A null player skips only the death test; the warp and demo tests still apply.
bool Control::isWarUrnSuspended(cWork* player) {
  if (isDead(player)) return true;
  cGameManager* game = getGameManager();
  if (game == nullptr) return false;
  if (game->mWarp && (game->mWarp->mFlags & kSuspendWarpFlags) != 0) return true;
  const EvCmdSeq::cDemo* demo = game->peekDemo();
  if (demo == nullptr) return false;
  for (int32_t bit : kSuspendDemoBits)
    if (demo->checkFlagBit(bit)) return true;
  return false;
}

// Returns true to let a request through. While the song plays, a request is refused but
// remembered, so if several arrive the last one is what gets restored.
bool Control::onPlayBGM(int32_t cue, int32_t packedId) {
  if (!isModeOn() || !mSongPlaying) return true;
  // The song itself is refused too (it plays already), but never saved.
  if (!(cue == kSongCue && packedId == kSongId)) mSavedBgm = {cue, packedId};
  return false;
}

// Returns true to let the stop through. A stop during a suspension also marks the song as kept,
// after which later stops pass without further tests.
bool Control::onStopBGM(cWork* player) {
  if (mSongKept) return true;
  if (isWarUrnSuspended(player)) {
    mSongKept = 1;
    return true;
  }
  return !isModeOn();
}

// ---- Formation ----

bool Control::getBitNodePos(QelObjSeq* seq, int32_t index, QelVec3& out) {
  if (seq == nullptr) return false;
  QelMatrix s;
  s.assign(seq->mParams.mLocalMatrix);
  QelMatrix r;
  if (const QelMatrix* root = nodeMatrix(seq, "Root")) r.assign(*root);
  const std::string bit = "Bit" + std::to_string(index);
  const std::string rot = bit + "_Rot";
  QelMatrix q;
  bool anyRotation = false;
  if (const QelMatrix* m = nodeMatrix(seq, rot)) {
    q.assign(*m);
    anyRotation = true;
  }
  // Numbered rotation nodes: never more of them than the track has nodes.
  const int32_t nodes = static_cast<int32_t>(seq->usedNodes().size());
  for (int32_t h = 0; h < nodes; ++h) {
    const QelMatrix* m = nodeMatrix(seq, rot + std::to_string(h));
    if (m == nullptr) break;
    // Each further rotation is multiplied in front of those gathered so far, so Rot, Rot0 and Rot1
    // combine as Rot1 * Rot0 * Rot. Changing the order would change the formation.
    q = m->multiply(q);
    anyRotation = true;
  }
  if (!anyRotation) return false;
  const QelMatrix* node = nodeMatrix(seq, bit);
  if (node == nullptr) return false;
  const QelMatrix m = node->multiply(q).multiply(r).multiply(s);
  out = translationOf(m);
  return true;
}

// With a base of (100, 50, 0), a node at (10, 0, 0) and a scale of 2, the bit goes to (120, 50,
// 0). A bit whose nodes are missing from the track keeps its last position.
void Control::placeBitsOnNodes(QelObjSeq* seq, const QelVec3& base, float scale) {
  for (int32_t i = 0; i < kBitCount; ++i) {
    cBitData* bit = mInfo->mBits[i].get();
    QelVec3 node;
    if (bit == nullptr || !getBitNodePos(seq, i, node)) continue;
    const QelVec3 target = base + node * scale;
    const QelVec3 moved = bit->mPosition - bit->mPrevPosition;
    const float len = moved.length();
    // The direction is renewed only after at least one unit of travel, which avoids dividing by a
    // tiny length. Shorter moves add up, because mPrevPosition stays put until then.
    if (len >= 1.0f) {
      bit->mPrevPosition = bit->mPosition;
      bit->mDirection = moved * (1.0f / len);
    }
    bit->mPosition = target;
  }
}

// Lays each trail along a curve from the bit's present position to its new place without moving
// the bit itself; placeBitsOnNodes does that. The curve bows in the direction of the last travel:
// from (0, 0) to (40, 0) with direction (0, 1) and a bow of 10, the control point is (20, 10).
void Control::sweepBitsToFormation(QelObjSeq* seq, const QelVec3& base, float scale, float bow) {
  for (int32_t i = 0; i < kBitCount; ++i) {
    cBitData* bit = mInfo->mBits[i].get();
    QelVec3 node;
    if (bit == nullptr || !getBitNodePos(seq, i, node) || !bit->mTrail) continue;
    const QelVec3 target = base + node * scale;
    const QelVec3 p = bit->mPosition;
    const QelVec3 control = (p + target) * 0.5f + bit->mDirection * bow;
    bit->mTrail->setCurve(target, control, p);
  }
}

// ---- Shared pieces of the controllers ----

void Control::cWarUrnInfo::setTrailRetract(uint8_t retract) {
  for (cBitData::SPtr& bit : mBits)
    if (bit) bit->mTrailRetract = retract;
}

void Control::cMoveControllerBase::sweepBits(QelObjSeq* seq, const QelVec3& base, float scale, float bow) {
  if (Control* owner = mOwner.get()) owner->sweepBitsToFormation(seq, base, scale, bow);
}

void Control::cMoveControllerBase::placeBits(QelObjSeq* seq, const QelVec3& base, float scale) {
  if (Control* owner = mOwner.get()) owner->placeBitsOnNodes(seq, base, scale);
}

// Returns true when the controller has just been marked as finished, which tells the caller to do
// no more work for a weapon that is no longer selected.
bool Control::cMoveControllerBase::finishUnlessSelected(const cWarUrnInfo& info, int32_t weapon) {
  if (info.mWeaponIndex == weapon) return false;
  mFinished = 1;
  return true;
}

// The first call pays without asking whether the gauge can bear it; later payments need refire and
// canPayWeaponCost. With an interval of 10 and a delta of 1, ten calls renew fireWindow. The
// eleventh only moves to stage 2 and, if allowed, pays in the same call, so firing resumes with
// the twelfth.
void cWarUrnCostCycle::update(int32_t gauge, float interval, float hold, float dt, bool refire, float& fireWindow) {
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  auto pay = [&] {
    if (info != nullptr) info->payWeaponCost(gauge);
    mTimer = interval;
    mStage = 1;
  };
  if (mStage == 0) pay();
  if (mStage == 1) {
    if (mTimer > 0.0f) {
      fireWindow = hold;
      mTimer -= dt;
    } else {
      mStage = 2;
    }
  }
  if (mStage == 2 && refire && info != nullptr && info->canPayWeaponCost(gauge)) pay();
}

// Gives a controller the sequence whose nodes getBitNodePos reads.
void loadWarUrnSkeleton(cObjSeq& seq, cWork* player, Control::cWarUrnInfo* info, const char* track) {
  if (player == nullptr) return;
  seq.load(Control::kFile, player, Control::kLayer);
  if (QelObjSeq* s = seq.get()) {
    // The skeleton only carries the formation; it is never drawn.
    player->removeSortSprite(s);
    s->mParams.mVisible = 0;
    if (info != nullptr) s->mParams.mParent = &info->mParams;
  }
  seq.play(hashName(track));
}

// Can be called again, since both lists are emptied first. A line and its pair share one index in
// the two lists, so they must be added together.
void cWarUrnTrailSet::setup(cWork* player, Control::cWarUrnInfo* info, const std::vector<Pair>& white,
                            const std::vector<Pair>& coloured, const float colour[3]) {
  mPairs.clear();
  mLines.clear();
  if (player == nullptr || info == nullptr) return;
  auto add = [&](const Pair& pair, const float rgba[4]) {
    QelTSharedPointer<cLineObjSeq> line(new cLineObjSeq);
    line->setup(player, &info->mParams, Control::kFile, hashName("Line01"), hashName("Root"), Control::kLayer,
                nullptr);
    if (line->mNode != nullptr) line->mNode->mTrail.resize(2);
    std::copy(rgba, rgba + 4, line->mColor);
    mPairs.push_back(pair);
    mLines.push_back(line);
  };
  // White lines are half transparent, coloured ones opaque.
  const float plain[4] = {1.0f, 1.0f, 1.0f, 0.5f};
  for (const Pair& p : white) add(p, plain);
  const float tinted[4] = {colour[0], colour[1], colour[2], 1.0f};
  for (const Pair& p : coloured) add(p, tinted);
}

void cWarUrnTrailSet::update(Control::cWarUrnInfo* info) {
  if (info == nullptr) return;
  // Bit positions are relative to the unit, so the unit's translation is added to both ends.
  const QelVec3 offset = translationOf(info->mParams.mLocalMatrix);
  for (size_t i = 0; i < mLines.size(); ++i) {
    // The pair's indices are used as they are, so they must lie within the bit slots.
    const Control::cBitData* a = info->mBits[mPairs[i].a].get();
    const Control::cBitData* b = info->mBits[mPairs[i].b].get();
    if (a == nullptr || b == nullptr) continue;
    mLines[i]->setLine(a->getPos() + offset, b->getPos() + offset);
    mLines[i]->update();
  }
}

// ---- Body ----

void Control::cPibBoData::applyMatrix() {
  if (QelObjSeq* seq = mSeq.get()) {
    seq->mParams.mLocalMatrix.setScaling(mScale);
    seq->mParams.mLocalMatrix.translate(mPosition);
  }
}

// ---- Bits ----

Control::cBitData::cBitData() : mTrail(new cLineObjSeq) {}

Control::cBitData::~cBitData() = default;

// The parent parameters are kept as a plain pointer and read in each update, so they must outlive
// the bit. The trail is set up before start, which sizes the trail on its node.
void Control::cBitData::setup(cWork* owner, QelObjParams* parentParams, const char* osbName,
                              QelSGraEng::QelTextureSet* palette) {
  mOwner = owner;
  mParentParams = parentParams;
  if (owner == nullptr) return;
  mSeq.load(osbName, owner, kLayer);
  if (QelObjSeq* seq = mSeq.get()) {
    seq->mParams.mParent = parentParams;
    if (palette != nullptr) seq->setPaletteResource(palette);
  }
  mTrail->setup(owner, parentParams, osbName, hashName("Line03"), hashName("Root"), kLayer, palette);
  start(owner);
}

void Control::cBitData::start(cWork*) {
  if (mTrail->mNode != nullptr) {
    mTrail->mNode->mTrail.resize(kTrailPoints);
    mTrail->mNode->mTrailWidth = 2.0f;
  }
  // Keeps the trail on the same layer as the bit it belongs to.
  if (mTrail->mSeq && mSeq.get()) mTrail->mSeq->setLayer(mSeq.get()->layer());
  mTrail->mColor[3] = 0.5f;
  mSeq.play(hashName("Bit_Side"));
}

void Control::cBitData::update() {
  if (QelObjSeq* seq = mSeq.get()) {
    seq->mParams.mLocalMatrix.setIdentity();
    seq->mParams.mLocalMatrix.translate(mPosition);
  }
  // The bit's sequence gets the unit's movement through its parent, but the trail's points do not,
  // so the translation is added by hand.
  const QelVec3 unit = mParentParams != nullptr ? translationOf(mParentParams->mLocalMatrix) : QelVec3();
  mTrail->pushPoint(mPosition + unit, mTrailRetract != 0);
  mTrail->update();
}

// ---- Controllers ----

void Control::cMoveControllerBase::onMessage(cWork*, cWarUrnInfo*, int32_t code) {
  if (code == kMsgFinish) mFinished = 1;
}

// The rate is 0.025 up to a lag of 4 and then climbs evenly to 0.1 at a lag of 4 + span. With a
// span of 20 and a lag of 14 it is 0.025 + 0.5 * 0.075 = 0.0625. The span must be greater than
// zero.
float Control::cMoveController_Base_PibBo::followRate(float lag, float span) {
  const float v = lag - 4.0f;
  return v <= 0.0f ? 0.025f : 0.025f + std::min(1.0f, v / span) * 0.075f;
}

void Control::cMoveController_Base_PibBo::startGauge(cWork* player, const QelVec3& anchor) {
  // The old gauge is asked to end before its link is overwritten, since it could not be reached
  // afterwards.
  if (cHudCantraGauge* old = mGauge.get()) old->mEndRequest = 1;
  cHudCantraGauge::BootParam param;
  param.owner = player;
  param.anchor = anchor;
  mGauge = cHudCantraGauge::create(param).get();
}

void Control::cMoveController_Base_PibBo::endGauge() {
  if (cHudCantraGauge* gauge = mGauge.get()) gauge->mEndRequest = 1;
  mGauge.reset();
}

// The three angles advance at different rates and so return to their start after 360, 1440 and 720
// units of time. Wrapping keeps them from growing without limit.
void Control::cMoveController_Base_PibBo::advanceWobble(float dt) {
  static constexpr float kRates[3] = {1.0f, 0.25f, 0.5f};
  for (int i = 0; i < 3; ++i) mWobble[i] = wrap360(mWobble[i] + kRates[i] * dt);
}

// Moves the gauge's anchor along with the body and then applies the matrix, as a new mPosition has
// no effect on the sequence before that.
void Control::cMoveController_Base_PibBo::placeBody(cPibBoData& body, const QelVec3& at) {
  body.mPosition = at;
  if (cHudCantraGauge* gauge = mGauge.get()) gauge->mAnchor = body.mPosition;
  body.applyMatrix();
}

void Control::cMoveController_Default::init(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr) return;
  loadWarUrnSkeleton(mSeq, player, info, "Move_Bit_Side_Default");
  mBase = centreOf(*player);
}

void Control::cMoveController_Default::onMessage(cWork* player, cWarUrnInfo* info, int32_t code) {
  switch (code) {
    case kMsgStart:
      if (player != nullptr) mBase = centreOf(*player);
      if (info == nullptr) return;
      info->setTrailRetract(0);
      for (int32_t i = 0; i < kBitCount; ++i) {
        cBitData* bit = info->mBits[i].get();
        QelVec3 node;
        if (bit == nullptr || !getBitNodePos(mSeq.get(), i, node)) continue;
        // Both positions are set alike so that the jump to the formation is not taken for travel,
        // and the trail is gathered on the same point so that it does not streak across the
        // screen.
        bit->mPosition = bit->mPrevPosition = mBase + node;
        bit->mTrail->setAllPoints(bit->mPosition);
      }
      return;
    case kMsgReturn:
      if (info != nullptr) info->setTrailRetract(0);
      sweepBits(mSeq.get(), mBase, 1.0f, kBow);
      return;
    default:
      cMoveControllerBase::onMessage(player, info, code);
  }
}

// The base closes a fifth of the gap on each call, and the skeleton's animation speeds up with the
// distance. A player 8 units away moves the base by 1.6 and sets a target speed of 3, approached
// by 0.1 per unit of time without overshooting.
void Control::cMoveController_Default::followPlayer(cWork* player) {
  if (player == nullptr) return;
  const QelVec3 d = centreOf(*player) - mBase;
  mBase = mBase + d * 0.2f;
  const float target = d.length() * 0.25f + 1.0f;
  const float step = player->getDeltaTime() * 0.1f;
  if (mSpeed < target) {
    mSpeed = std::fmin(mSpeed + step, target);
  } else {
    mSpeed = std::fmax(mSpeed - step, target);
  }
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = mSpeed;
}

void Control::cMoveController_Default::update(cWork* player, cWarUrnInfo*) {
  followPlayer(player);
  QelObjSeq* seq = mSeq.get();
  if (seq != nullptr) {
    const float s = getFormationScale();
    // The matrix is reset first, or the scale would build up from frame to frame. The scale
    // reaches the nodes through this matrix, so placeBits is given 1.0 to avoid applying it twice.
    seq->mParams.mLocalMatrix.setIdentity();
    seq->mParams.mLocalMatrix.scale(QelVec3(s, s, s));
  }
  placeBits(seq, mBase, 1.0f);
}
