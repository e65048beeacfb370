#pragma once
// The game's side of a hit-parameter set: what each attacking rectangle
// means (its attack record, found by the low byte of the rectangle's
// attribute word) and what each defence rectangle is (its defence kind).
#include <cstdint>
#include <vector>

#include "engine/maps/hit/QelHitParams.h"

// The meaning of one attacking rectangle.
struct HitAttackData {
  enum Kind : uint32_t { kAttack = 0, kTrigger = 2, kHealPickup = 3, kPickup = 4 };
  enum Element : uint32_t { kNone = 0, kFlame = 1, kElectrical = 2, kFreeze = 3 };
  static constexpr uint32_t kOptionBreaksGuard = 0x2;

  uint32_t mKind = kAttack;
  uint32_t mElement = kNone;
  float mPower = 0.0f;
  uint32_t mEffect = 0;
  uint32_t mAttackType = 0;
  uint32_t mOptions = 0;
};

// The game's bits of a hit rectangle's attribute word; the engine reads
// only the result key in the top four bits.
namespace HitRectAttr {
constexpr uint32_t kIndexMask = 0xff;
constexpr uint32_t kDirectionalGuard = 1u << 20;
constexpr uint32_t kGuard = 1u << 26;
constexpr uint32_t kUnguardable = 1u << 27;
inline uint32_t index(uint32_t attr) { return attr & kIndexMask; }
}  // namespace HitRectAttr

class cHitParams : public QelHitParams {
 public:
  using SPtr = QelTSharedPointer<cHitParams>;
  // The defence kind of a rectangle that only senses.
  static constexpr uint32_t kSensor = 1;

  explicit cHitParams(QelWorkBase* owner = nullptr) : QelHitParams(owner) {}

  // The record of an attack rectangle's attribute word. The index byte comes
  // from sprite data, so one without a record reads as the all-zero record
  // (an ordinary attack of power 0) rather than past the table.
  const HitAttackData& attackRecord(uint32_t attr) const;
  // True when the index byte has a record of its own.
  bool hasAttackRecord(uint32_t attr) const {
    return mAttackData != nullptr && HitRectAttr::index(attr) < mAttackDataCount;
  }
  // The defence kind of a defence rectangle's attribute word; 0 without one.
  uint32_t defenceKind(uint32_t attr) const;

  // Not owned: the actor kinds point them at tables of their own.
  const HitAttackData* mAttackData = nullptr;
  const uint32_t* mDefenceKinds = nullptr;
  uint32_t mAttackDataCount = 0;
  uint32_t mDefenceKindCount = 0;
  const char* mLabel = "";
  // Non-zero: the owner's hits may land on shots whose shapes come from
  // their animation.
  uint32_t mShapeFlags = 0;
  // How the owner's hit shapes are made; kShapeFromAnimation: from the
  // sprite's animation.
  static constexpr uint32_t kShapeFromAnimation = 2;
  uint32_t mShapeMode = 0;
  // Copies of rectangles that sets of this frame point at (a moved inner
  // array keeps its storage). Emptied together with the sets.
  std::vector<std::vector<QelHitRect>> mRectCopies;

  void clearRectSets() {
    mAttackRects.clear();
    mDefenceRects.clear();
    mRectCopies.clear();
  }
};
