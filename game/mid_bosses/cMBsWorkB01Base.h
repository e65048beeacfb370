#pragma once
// What every work of mid-boss B01 shares: the scope of its sequence
// controller, which resolves a requested track id to one track, to one of
// four by facing or to one of eight, plays it when the resolved track
// changes and rebuilds the sequence's local matrix from its own offset,
// rotation and scale. A change of facing alone keeps the animation's phase.
// Facing angles count from +y toward +x; 0 selects the "Up" views.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cObjSeq.h"

class cWork;

class cMBsWorkB01Base {
 public:
  // The track ids of "Mbsb01_01.osb" (20 and 21: "MapEff_B.osb").
  enum TrackId : int32_t {
    kTrackSpear = 0, kTrackDeath = 1, kTrackBomb = 2, kTrackBombStart = 3, kTrackBombEnd = 4, kTrackSickle = 5,
    kTrackLeafS = 6, kTrackLeafM = 7,
    kSetWait = 8, kSetMove = 9, kSetMoveBamboo = 10, kSetHitBack = 11, kSetLanding = 12, kSetThrowStart = 13,
    kSetThrowStartSickle = 14, kSetThrowEnd = 15,
    kSetRush = 16, kSetRushEnd = 17, kSetCounterCheck = 18, kSetStrike = 19, kSetBush = 20, kSetBushShake = 21,
    kNoTrack = 22
  };
  static constexpr const char* kPackage = "Mbsb01_01.osb";
  static constexpr const char* kBushPackage = "MapEff_B.osb";

  // Whether a linked work still lives: a work told to end counts as gone.
  template <class T>
  static bool lives(const QelTWeakPointer<T>& link) {
    const T* w = link.get();
    return w != nullptr && !w->isKill();
  }

  class cMbsB01SeqCtrl {
   public:
    cMbsB01SeqCtrl() = default;
    virtual ~cMbsB01SeqCtrl();
    cMbsB01SeqCtrl(const cMbsB01SeqCtrl&) = delete;
    cMbsB01SeqCtrl& operator=(const cMbsB01SeqCtrl&) = delete;

    // Loads the package once under the owner and enters the sequence in
    // the display sort, sorted by y on layer 18 with a depth key chosen by
    // the layer word (21, 23, 26 lie behind by 16, 48, 96).
    void setup(const char* package, cWork* owner, int32_t layer, bool hitParams, int32_t firstId);
    void request(int32_t id) {
      mRequestId = id;
      mStartTime = 0.0f;
      mForceRestart = false;
    }
    bool isPending() const { return mRequestId != kNoTrack && (mRequestId != mCurrentId || mForceRestart); }
    bool isBusy() const;
    void update(float facing);
    void setVisible(bool visible);
    QelObjSeq* seq() const { return mObjSeq.get(); }
    // The hash of the track of the id for the facing; 0 for an id without one.
    static uint32_t getTrackHash(int32_t id, float facing);

    bool mLoaded = false;
    cWork* mOwner = nullptr;
    cObjSeq mObjSeq;
    QelTWeakPointer<QelObjSeq::QelPlayer> mPlayer;
    int32_t mRequestId = kNoTrack;
    int32_t mCurrentId = kNoTrack;
    uint32_t mCurrentHash = 0;
    float mStartTime = 0.0f;
    bool mForceRestart = false;
    float mOffset[2] = {0.0f, 0.0f};
    float mRotation = 0.0f;
    QelVec3 mScale{1.0f, 1.0f, 1.0f};
    bool mOffsetFromOwner = false;
  };
};
