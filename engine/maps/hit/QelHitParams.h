#pragma once
// What an actor hands the hit engine each frame: its rectangles grouped by
// the node they follow, its group numbers and the callback that receives its
// contacts. The engine knows nothing of what a contact means.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/object/QelSharedInstance.h"

class QelObjParams;
class QelWorkBase;
class QelHitParams;

// A rectangle in its node's space. Only the top four bits of the attribute
// word mean something to the engine (they key the results); the game owns
// the rest.
struct QelHitRect {
  int32_t mX = 0;  // centre
  int32_t mY = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  uint32_t mAttr = 0;
};

// Rectangles that follow one transform node. The rectangles are not owned:
// they stay where the owner keeps them until the frame's pass has run.
struct QelHitRectSet {
  QelHitRectSet() = default;
  QelHitRectSet(QelObjParams* node, uint32_t count, QelHitRect* rects)
      : mNode(node), mCount(count), mRects(rects) {}

  QelObjParams* mNode = nullptr;
  uint32_t mCount = 0;
  QelHitRect* mRects = nullptr;
  // Valid for this pass once mComputed is set; the owner refills its sets
  // every frame, so each pass transforms a set at most once.
  QelMatrix mWorldMatrix;
  float mScaleX = 0.0f;
  float mScaleY = 0.0f;
  uint8_t mComputed = 0;
};

// One side of a contact, in world units.
struct QelHitContactSide {
  QelTWeakPointer<QelHitParams> mParams;
  QelHitRectSet* mRectSet = nullptr;
  QelHitRect* mRect = nullptr;
  float mX = 0.0f;  // centre
  float mY = 0.0f;
  float mWidth = 0.0f;
  float mHeight = 0.0f;
};

struct QelHitContact {
  enum Flags : uint32_t {
    kFirstAttack = 0x1,   // first contact, attacker's record
    kFirstDefence = 0x2,  // first contact, defender's record
    kAttack = 0x4,        // the own side attacked
    kDefence = 0x8,       // the own side was hit
  };
  uint32_t mFlags = 0;
  QelHitContactSide mOwn;
  QelHitContactSide mOther;
};

// Always lives behind shared handles: the engine holds one more while the
// set's callback runs, so a callback may drop the owner's.
class QelHitParams : public QelTSharedInstance<QelHitParams> {
 public:
  using SPtr = QelTSharedPointer<QelHitParams>;
  using WPtr = QelTWeakPointer<QelHitParams>;
  // Keyed by the other side's attribute word under the context's mask.
  using Results = std::map<uint32_t, std::vector<QelHitContact>>;
  using Callback = void (*)(QelHitParams* params, Results& results);

  struct Partner {
    uint8_t mSeen = 0;
  };

  explicit QelHitParams(QelWorkBase* owner = nullptr);
  virtual ~QelHitParams();
  QelHitParams(const QelHitParams&) = delete;
  QelHitParams& operator=(const QelHitParams&) = delete;

  // Null when the set has no owner or the owner is gone.
  QelWorkBase* getOwner() const { return mOwner.get(); }
  // Taken from one process-wide counter at construction; never reused.
  uint64_t serial() const { return mSerial; }

  QelTWeakPointer<QelWorkBase> mOwner;
  uint32_t mAttackGroup = 0;
  uint32_t mDefenceGroup = 0;
  std::vector<QelHitRectSet> mAttackRects;
  std::vector<QelHitRectSet> mDefenceRects;
  // The defenders this set, attacking, touched in the last pass and still
  // touches, keyed by their creation serial: ordering by address would let
  // a replay depend on the allocator and let a new set take over the entry
  // of a dead one that lived at the same address.
  std::map<uint64_t, Partner> mPartners;
  uint32_t mMinCount = 0;
  uint32_t mNewPartnerCount = 0;
  Results mResults;
  Callback mCallback = nullptr;
  uint8_t mNoTracking = 0;
  uint8_t mDefendable = 1;
  uint8_t mAttacking = 1;

 private:
  uint64_t mSerial;
};
