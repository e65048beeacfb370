#pragma once
// The sequence controller of the enemies that animate through small state
// machines rather than their own body sequence: one object sequence, a
// requested and a current animation state, and a table from (state, enemy
// type) to a track. `update` starts the requested state's track once and
// places the sequence every frame; an enemy asks for animations only through
// `requestState` and polls `isPlaying` after one-shot states.
//
// The enemies differ only in their state count and track table:
// cEmSeqCtrl<Tracks> takes a record with kStates (also the "none" state),
// kTypes, kNames (kStates x kTypes track names, type-major; null for no
// track) and index(state, type) -> entry, or -1 for none.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cObjSeq.h"

class cActWork;
class cWork;

class cEmSeqCtrlCore {
 public:
  cEmSeqCtrlCore(const cEmSeqCtrlCore&) = delete;
  cEmSeqCtrlCore& operator=(const cEmSeqCtrlCore&) = delete;
  virtual ~cEmSeqCtrlCore();

  // Loads the sequence (draw-layer word 18) once; with hitRects the
  // animation's hit rectangles drive the owner's hit shapes.
  void setupSeq(const char* fileName, cWork* owner, int32_t firstState, bool hitRects);
  void requestState(int32_t state);
  // The state's track restarts even when it is the one playing, from
  // mStartTime.
  void requestReplay(int32_t state, float startTime = 0.0f);
  // Starts the track of the requested state when needed, then places the
  // sequence.
  void update(int32_t type);
  // A change is pending, or the current track still plays.
  bool isPlaying() const;
  // The current player's time over its track's length, at most 1; 0 without
  // a player or length.
  float getProgress() const;
  uint32_t getTrackHash(int32_t state, int32_t type) const;
  int32_t noneState() const { return mStateCount; }
  QelObjSeq* seq() const { return mSeq.get(); }
  QelObjSeq::QelPlayer* player() const { return mPlayer.get(); }

  uint8_t mIsSetup = 0;
  cActWork* mOwner = nullptr;
  cObjSeq mSeq;
  QelTWeakPointer<QelObjSeq::QelPlayer> mPlayer;
  int32_t mRequestState;
  int32_t mState;
  uint32_t mTrackHash = 0;
  float mStartTime = 0.0f;
  uint8_t mForceReplay = 0;
  float mPosX = 0.0f;
  float mPosY = 0.0f;
  // Radians.
  float mAngle = 0.0f;
  QelVec3 mScale{1.0f, 1.0f, 1.0f};
  // With an owner, mPosX and mPosY are world coordinates.
  uint8_t mAbsolutePos = 0;

 protected:
  using Lookup = uint32_t (*)(int32_t state, int32_t type);
  cEmSeqCtrlCore(int32_t stateCount, Lookup lookup);

 private:
  void place();

  int32_t mStateCount;
  Lookup mLookup;
  // What the sequence's matrix was last set to, and its change counter then.
  struct Placed {
    bool valid = false;
    uint32_t stamp = 0;
    QelVec3 at;
    QelVec3 scale;
    float angle = 0.0f;
  } mPlaced;
};

template <class Tracks>
class cEmSeqCtrl : public cEmSeqCtrlCore {
 public:
  static constexpr int32_t kNone = Tracks::kStates;
  cEmSeqCtrl() : cEmSeqCtrlCore(Tracks::kStates, &lookup) {}

 private:
  static uint32_t lookup(int32_t state, int32_t type) {
    static const HashTable table;
    const int32_t i = Tracks::index(state, type);
    return i >= 0 && i < kEntries ? table.hashes[i] : 0u;
  }
  static constexpr int32_t kEntries = Tracks::kStates * Tracks::kTypes;
  struct HashTable {
    HashTable() {
      for (int32_t i = 0; i < kEntries; ++i) hashes[i] = Tracks::kNames[i] ? hashName(Tracks::kNames[i]) : 0u;
    }
    uint32_t hashes[kEntries];
  };
};

// The freeze hooks of these enemies: the work's own (hidden) body sequence
// and the controller's sequence stop; unfreezing restarts only the
// controller's.
void freezeSeqCtrl(QelObjSeq* body, cEmSeqCtrlCore& ctrl, bool frozen);
