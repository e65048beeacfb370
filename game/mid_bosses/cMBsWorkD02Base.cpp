/*
 * Turns a track id and a facing into a track-name hash and plays that track on one loaded
 * sequence. setup comes first, because update and setVisible have nothing to act on without a
 * sequence. A request then waits in mReqId until update starts its track and moves the id to
 * mCurId. Since update looks the hash up again on each call, a turn alone can switch the track.
 * The hash table behind the lookup is built once and shared.
 */
#include "game/mid_bosses/cMBsWorkD02Base.h"

#include <array>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSortKey = -16.0f;
constexpr int32_t kSortLayer = 18, kYSortLayerWord = 21;

// The position is the track id that getTrackHash receives, so reordering entries would change what
// an id plays.
constexpr const char* kSingles[24] = {
    "Appearance_Descent", "Appearance_Landing", "Appearance_Rising", "Die", "TeleportAttack_Whip_eff",
    "VectorReflector_Shield", "VectorReflector_Attack", "ShieldFlick_Front", "Ray_Pose", "Effect_Whip_in",
    "Effect_Whip_loop", "Effect_Whip_out", "Effect_Superion", "Sorrim", "RemoteRay", "Reflection_eff",
    "Explosion", "Counter_Circle", "Counter_Circle_End", "marker", "Bburnt01", "Bburnt02", "Bburnt03",
    "Bburnt04"};
// One row per id from kSetStay on; the column is the facing's sector, in the order up, right,
// front, left.
constexpr const char* kFours[6][4] = {
    {"Move_U", "Move_R", "Stay", "Move_L"},
    {"TeleportAttack_Back", "TeleportAttack_Right", "TeleportAttack_Front", "TeleportAttack_Left"},
    {"TeleportAttack_Whip_omen_Back", "TeleportAttack_Whip_omen_Right", "TeleportAttack_Whip_omen_Front",
     "TeleportAttack_Whip_omen_Left"},
    {"TeleportAttack_Whip_Attack_Back", "TeleportAttack_Whip_Attack_Right", "TeleportAttack_Whip_Attack_Front",
     "TeleportAttack_Whip_Attack_Left"},
    {"ShieldFlick_omen_Back", "ShieldFlick_omen_Right", "ShieldFlick_omen_Front", "ShieldFlick_omen_Left"},
    {"ShieldFlick_Back", "ShieldFlick_Right", "ShieldFlick_Front", "ShieldFlick_Left"}};
// The same layout with eight directions, rows counted from kSetMove. The smoke has no left-hand
// names: sectors 5, 6 and 7 repeat those of 3, 2 and 1.
constexpr const char* kEights[2][8] = {
    {"Move_U", "Move_RU", "Move_R", "Move_RF", "Move_F", "Move_LF", "Move_L", "Move_LU"},
    {"Dash_Smoke_Up", "Dash_Smoke_RightUp", "Dash_Smoke_Right", "Dash_Smoke_RightDown", "Dash_Smoke_Down",
     "Dash_Smoke_RightDown", "Dash_Smoke_Right", "Dash_Smoke_RightUp"}};

struct Table {
  std::array<uint32_t, 24> singles{};
  std::array<std::array<uint32_t, 4>, 6> fours{};
  std::array<std::array<uint32_t, 8>, 2> eights{};
};

const Table& table() {
  static const Table t = [] {
    Table r;
    for (size_t i = 0; i < 24; ++i) r.singles[i] = hashName(kSingles[i]);
    // Only the hash of the death track is kept.
    r.singles[3] = 0x8E163A0Fu;
    for (size_t s = 0; s < 6; ++s)
      for (size_t i = 0; i < 4; ++i) r.fours[s][i] = hashName(kFours[s][i]);
    for (size_t s = 0; s < 2; ++s)
      for (size_t i = 0; i < 8; ++i) r.eights[s][i] = hashName(kEights[s][i]);
    return r;
  }();
  return t;
}

}  // namespace

// The id ranges are tested from the top down: eight-way sets, four-way sets, single tracks. Id
// kSetStay + 1 with sector 1 gives TeleportAttack_Right. An id out of range gives 0, which update
// takes as nothing to play.
uint32_t cMBsWorkD02Base::cMbsD02SeqCtrl::getTrackHash(int32_t id, float facing) {
  const Table& t = table();
  if (id < 0 || id >= kNoTrack) return 0;
  if (id >= kSetMove) {
    const size_t sector = angleSector(facing, 8);
    return t.eights.at(static_cast<size_t>(id - kSetMove)).at(sector);
  }
  if (id >= kSetStay) {
    const size_t sector = angleSector(facing, 4);
    return t.fours.at(static_cast<size_t>(id - kSetStay)).at(sector);
  }
  return t.singles.at(static_cast<size_t>(id));
}

void cMBsWorkD02Base::cMbsD02SeqCtrl::setup(const char* package, cWork* owner, int32_t layer, bool hitParams,
                                             int32_t firstTrack) {
  // mLoaded is set even when the load yields no sequence, so later calls return here without
  // trying again.
  if (mLoaded) return;
  mSeq.loadWithHitParams(package, owner, layer, hitParams);
  mOwner = owner;
  if (firstTrack != kNoTrack) mReqId = firstTrack;
  mLoaded = 1;
  QelObjSeq* s = mSeq.get();
  if (s == nullptr) return;
  // A first track of kSetStay takes precedence over the layer: it is sorted by y through the
  // scene, while the layer case below uses a fixed key.
  if (firstTrack == kSetStay) {
    cScene* scene = ::getCurrentScene();
    if (cDispSortManager* sort = scene != nullptr ? scene->getDispSortManager() : nullptr)
      sort->registObjSeqYSort(owner, s, 0.0f, kSortLayer);
  } else if (layer == kYSortLayerWord) {
    addDispSortObjSeqLayer(owner, s, kSortKey, kSortLayer);
  }
}

// A different or forced request not yet picked up counts as busy; otherwise a caller asking right
// after its request would be told that the old, finished track is the answer.
bool cMBsWorkD02Base::cMbsD02SeqCtrl::isBusy() const {
  if (mReqId != kNoTrack && (mReqId != mCurId || mForce)) return true;
  const QelObjSeq::QelPlayer* p = mPlayer.get();
  return p != nullptr && !QelObjSeq::QelPlayer::isEnded(p);
}

void cMBsWorkD02Base::cMbsD02SeqCtrl::setVisible(bool visible) {
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = visible ? 1 : 0;
}

void cMBsWorkD02Base::cMbsD02SeqCtrl::update(float facing) {
  QelObjSeq* s = mSeq.get();
  const int32_t id = mReqId != kNoTrack ? mReqId : mCurId;
  if (s != nullptr && id != kNoTrack) {
    const uint32_t hash = getTrackHash(id, facing);
    if (hash != 0 && (hash != mCurHash || mForce)) {
      float t = mStartTime;
      // Only the facing changed the track: carry the phase over. A request
      // of the id already playing, still pending, changes nothing else.
      const bool facingOnly = mReqId == kNoTrack || (mReqId == mCurId && !mForce);
      if (facingOnly && mPlayer) t = mPlayer->mTime;
      QelObjSeq::QelPlayer* p = s->playTrack(hash, mSeq.mTrackName.c_str(), true, 0.0f);
      mPlayer = p;
      mCurHash = hash;
      if (mReqId != kNoTrack) {
        mCurId = mReqId;
        mReqId = kNoTrack;
      }
      mForce = 0;
      if (t > 0.0f && p != nullptr) p->setTime(t);
    }
  }
  if (s == nullptr) return;
  QelMatrix& m = s->mParams.mLocalMatrix;
  // Rebuilt from identity on each call, or scale and rotation would pile up from frame to frame.
  m.setIdentity();
  m.scale(mScale);
  // Reverses the sense of the rotation: an mRotation of pi/2 is applied as 3 pi/2.
  m.rotateZ(2.0f * kPi - mRotation);
  QelVec3 t(mOffset[0], mOffset[1], 0.0f);
  // Turns an offset given as a position into the distance from the owner: x 100 with the owner at
  // 60 leaves 40.
  if (mRelative && mOwner != nullptr) {
    t.x -= mOwner->mObjController.mPosition.x;
    t.y -= mOwner->mObjController.mPosition.y;
  }
  m.translate(t);
}
