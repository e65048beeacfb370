#pragma once
// What every work of mid-boss D02 shares: the scope of its sequence
// controller, which resolves a requested track id to one track, a set of
// four by facing or a set of eight, plays it when the resolved track
// changes and rebuilds the sequence's local matrix from its own offset,
// rotation and scale. A change of facing alone keeps the animation's phase.
// Facing angles count from +y toward +x; 0 selects the back views.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cObjSeq.h"

class cWork;

class cMBsWorkD02Base {
 public:
  // The track ids of "Mbsd02_01.osb".
  enum TrackId : int32_t {
    kTrackDescent = 0, kTrackLanding = 1, kTrackRising = 2, kTrackDie = 3, kTrackWhipLight = 4,
    kTrackShield = 5, kTrackReflectorAttack = 6, kTrackShieldFlickFront = 7, kTrackRayPose = 8,
    kTrackWhipIn = 9, kTrackWhipLoop = 10, kTrackWhipOut = 11, kTrackHalo = 12, kTrackSilhouette = 13,
    kTrackRay = 14, kTrackReflection = 15, kTrackExplosion = 16, kTrackCircle = 17, kTrackCircleEnd = 18,
    kTrackMarker = 19, kTrackBurnt = 20,
    kSetStay = 24, kSetTeleport = 25, kSetWhipOmen = 26, kSetWhipAttack = 27, kSetFlickOmen = 28,
    kSetFlick = 29, kSetMove = 30, kSetDashSmoke = 31, kNoTrack = 32
  };
  static constexpr const char* kPackage = "Mbsd02_01.osb";

  // Whether a linked work still lives: a work told to end counts as gone,
  // though a holder may keep it a while.
  template <class T>
  static bool lives(const QelTWeakPointer<T>& link) {
    const T* w = link.get();
    return w != nullptr && !w->isKill();
  }

  class cMbsD02SeqCtrl {
   public:
    cMbsD02SeqCtrl() = default;
    virtual ~cMbsD02SeqCtrl() = default;
    cMbsD02SeqCtrl(const cMbsD02SeqCtrl&) = delete;
    cMbsD02SeqCtrl& operator=(const cMbsD02SeqCtrl&) = delete;

    // Loads the package once under the owner and enters the sequence in the
    // display sort: Y-sorted for a first track of the stay set, else by
    // layer for layer word 21.
    void setup(const char* package, cWork* owner, int32_t layer, bool hitParams, int32_t firstTrack);
    void request(int32_t id) {
      mReqId = id;
      mForce = 0;
      mStartTime = 0.0f;
    }
    bool isBusy() const;
    void update(float facing);
    void setVisible(bool visible);
    QelObjSeq* seq() const { return mSeq.get(); }
    // The hash of the track of the id for the facing; 0 for an id out of the table.
    static uint32_t getTrackHash(int32_t id, float facing);

    uint8_t mLoaded = 0;
    cWork* mOwner = nullptr;
    cObjSeq mSeq;
    QelTWeakPointer<QelObjSeq::QelPlayer> mPlayer;
    int32_t mReqId = kNoTrack;
    int32_t mCurId = kNoTrack;
    uint32_t mCurHash = 0;
    float mStartTime = 0.0f;
    uint8_t mForce = 0;
    float mOffset[2] = {0.0f, 0.0f};
    float mRotation = 0.0f;
    QelVec3 mScale{1.0f, 1.0f, 1.0f};
    uint8_t mRelative = 0;
  };
};
