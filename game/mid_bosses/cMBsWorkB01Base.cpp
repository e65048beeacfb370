/*
 * Turns a track id and a facing into the hash of one animation track and keeps the sequence
 * playing it. The hashes are built from name tables once, on first use. A work calls setup to load
 * its package, request to ask for a track, and update to apply it; update also looks the current
 * track up again, so a turn alone switches the view. Each update then rebuilds the local matrix
 * from offset, rotation and scale.
 */
#include "game/mid_bosses/cMBsWorkB01Base.h"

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
constexpr int32_t kSortLayer = 18;

constexpr const char* kSingles[8] = {"TakeyariMode", "Death",        "Bon_Shell",    "Bon_BomStart",
                                     "Bon_BomEnd",   "Sickle",       "BambooLeaf_S", "BambooLeaf_M"};
// The order follows the track ids from kSetWait on, since the id minus kSetWait is the index here.
constexpr const char* kFourKinds[8] = {"Wait",  "Move",       "MoveBamboo",         "HitBack",
                                       "Landing", "ThrowStart", "ThrowStart_Sickle", "ThrowEnd"};
constexpr const char* kFourDirs[4] = {"Up", "Right", "Down", "Left"};
constexpr const char* kEightKinds[4] = {"Rush", "RushEnd", "CounterCheck", "SAttack"};
constexpr const char* kEightDirs[8] = {"Up",   "RightUp",  "Right", "RightDown",
                                       "Down", "LeftDown", "Left",  "LeftUp"};
// Ordered by facing sector, not by bush number: sector 1 is bush06.
constexpr const char* kBushes[8] = {"bush01", "bush06", "bush02", "bush04", "bush00", "bush05", "bush03", "bush07"};

// The six sets of eight are the four action kinds, then the resting bushes and the shaking ones,
// matching the ids from kSetRush to kSetBushShake.
struct Table {
  std::array<uint32_t, 8> singles{};
  std::array<std::array<uint32_t, 4>, 8> fours{};
  std::array<std::array<uint32_t, 8>, 6> eights{};
};

const Table& table() {
  static const Table t = [] {
    Table r;
    for (size_t i = 0; i < 8; ++i) r.singles[i] = hashName(kSingles[i]);
    for (size_t s = 0; s < 8; ++s)
      for (size_t i = 0; i < 4; ++i)
        r.fours[s][i] = hashName((std::string(kFourDirs[i]) + "_" + kFourKinds[s]).c_str());
    for (size_t s = 0; s < 4; ++s)
      for (size_t i = 0; i < 8; ++i)
        r.eights[s][i] = hashName((std::string(kEightDirs[i]) + "_" + kEightKinds[s]).c_str());
    for (size_t i = 0; i < 8; ++i) {
      r.eights[4][i] = hashName(kBushes[i]);
      r.eights[5][i] = hashName((std::string(kBushes[i]) + "_shake").c_str());
    }
    return r;
  }();
  return t;
}

}  // namespace

cMBsWorkB01Base::cMbsB01SeqCtrl::~cMbsB01SeqCtrl() {
  mPlayer = nullptr;
  mObjSeq.end();
}

// The id range picks the table and the facing picks the entry. Id 17 at facing 90 is set 17 - 16 =
// 1, sector 2, which is "Right_RushEnd". Ids outside 0 to 21 give 0.
uint32_t cMBsWorkB01Base::cMbsB01SeqCtrl::getTrackHash(int32_t id, float facing) {
  const Table& t = table();
  if (id < 0 || id >= kNoTrack) return 0;
  if (id >= kSetRush) {
    const size_t sector = angleSector(facing, 8);
    return t.eights.at(static_cast<size_t>(id - kSetRush)).at(sector);
  }
  if (id >= kSetWait) {
    const size_t sector = angleSector(facing, 4);
    return t.fours.at(static_cast<size_t>(id - kSetWait)).at(sector);
  }
  return t.singles.at(static_cast<size_t>(id));
}

void cMBsWorkB01Base::cMbsB01SeqCtrl::setup(const char* package, cWork* owner, int32_t layer, bool hitParams,
                                             int32_t firstId) {
  // Only the first call counts; a later one with another package or layer changes nothing.
  if (mLoaded) return;
  mObjSeq.loadWithHitParams(package, owner, layer, hitParams);
  mOwner = owner;
  // The first id is written straight into the request, so the track starts with the next update.
  if (firstId != kNoTrack) mRequestId = firstId;
  mLoaded = true;
  QelObjSeq* s = mObjSeq.get();
  cScene* scene = ::getCurrentScene();
  cDispSortManager* sort = scene != nullptr ? scene->getDispSortManager() : nullptr;
  if (s == nullptr || sort == nullptr) return;
  const float key = layer == 21 ? -16.0f : layer == 23 ? -48.0f : layer == 26 ? -96.0f : 0.0f;
  sort->registObjSeqYSort(owner, s, key, kSortLayer);
}

// A request not yet taken up counts as busy, so a caller asking right after request does not see
// the old track's end. A player that no longer exists counts as finished.
bool cMBsWorkB01Base::cMbsB01SeqCtrl::isBusy() const {
  if (isPending()) return true;
  const QelObjSeq::QelPlayer* p = mPlayer.get();
  return p != nullptr && !QelObjSeq::QelPlayer::isEnded(p);
}

void cMBsWorkB01Base::cMbsB01SeqCtrl::setVisible(bool visible) {
  if (QelObjSeq* s = mObjSeq.get()) s->mParams.mVisible = visible ? 1 : 0;
}

void cMBsWorkB01Base::cMbsB01SeqCtrl::update(float facing) {
  QelObjSeq* s = mObjSeq.get();
  const bool pending = isPending();
  // Without a request the current id is resolved again, which is how a change of facing reaches
  // the track.
  const int32_t id = pending ? mRequestId : mCurrentId;
  if (s != nullptr && id != kNoTrack) {
    const uint32_t hash = getTrackHash(id, facing);
    // A hash of 0 plays nothing and leaves the request standing.
    if (hash != 0 && (hash != mCurrentHash || mForceRestart)) {
      float t = mStartTime;
      // Only the facing changed the track: carry the phase over.
      if (!pending && mPlayer) t = mPlayer->mTime;
      QelObjSeq::QelPlayer* p = s->playTrack(hash, mObjSeq.mTrackName.c_str(), true, 0.0f);
      mPlayer = p;
      mCurrentHash = hash;
      if (pending) {
        mCurrentId = mRequestId;
        mRequestId = kNoTrack;
      }
      mForceRestart = false;
      if (t > 0.0f && p != nullptr) p->setTime(t);
    } else if (pending && hash != 0) {
      // The request resolves to the track already playing: taken as is.
      mCurrentId = mRequestId;
      mRequestId = kNoTrack;
    }
  }
  if (s == nullptr) return;
  // Rebuilt from the identity each time, so offset, rotation and scale are absolute values and do
  // not add up over frames.
  QelMatrix& m = s->mParams.mLocalMatrix;
  m.setIdentity();
  m.scale(mScale);
  m.rotateZ(2.0f * kPi - mRotation);
  QelVec3 t(mOffset[0], mOffset[1], 0.0f);
  // Here mOffset is a world position and is made relative to the owner: an offset of (130, 50)
  // with the owner at (100, 50) gives (30, 0), so the sequence stays in place while the owner
  // moves.
  if (mOffsetFromOwner && mOwner != nullptr) {
    t.x -= mOwner->mObjController.mPosition.x;
    t.y -= mOwner->mObjController.mPosition.y;
  }
  m.translate(t);
}
