#pragma once
// The shell gimmick 06 lobs for the player at boss 02 or its minions. It
// flies a fixed arc, 200 pixels high at its middle, from where it was made
// to its target point over its flight time, shrinking as it goes, while the
// point follows a body part of the boss or a minion; on arrival it can hit,
// bursts and ends, and a minion it was sent at is told to break. It is on
// the player's side of the hit groups.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

class cEshWorkGmk06 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkGmk06)
 public:
  using SPtr = QelTSharedPointer<cEshWorkGmk06>;

  // What the target point follows.
  enum Kind : int32_t { kFixed = 0, kRightLeg = 1, kLeftLeg = 2, kBody = 3, kMinion = 4 };
  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;
  static constexpr uint32_t kWorkDef = 21;
  static constexpr const char* kPackage = "Set06_01.osb";
  static constexpr uint32_t kBoxAttribute = 0x80010000u;
  static constexpr float kMoveLimit = 16.0f;
  // Four times the arc's height at the middle of the flight.
  static constexpr float kArc = 800.0f;
  static constexpr float kStartScale = 1.5f;
  static constexpr float kBodyOffsetX = 16.0f;
  // Flight times: a target at or below the gimmick, and one this far above or more.
  static constexpr float kLowFlight = 60.0f, kHighFlight = 20.0f, kHighRise = 480.0f;

  cEshWorkGmk06() : cEshWorkGmk06(0, 0, 0, 0) {}
  cEshWorkGmk06(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEshWorkGmk06() override;

  static cEshWorkGmk06* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A shell of the kind from the position toward the target, linked to the
  // gimmick (none for null), in scene task group 7; null when no scene has
  // that group. The creator sets the flight time (flightTimeFor) and, for a
  // minion, the target link.
  static cEshWorkGmk06* create(cWork* master, int32_t kind, const QelVec3& position, const QelVec3& target,
                               int32_t group);
  // The flight time toward a target `rise` pixels above the gimmick.
  static float flightTimeFor(float rise);
  // The shell follows the work (a boss-02 minion) while it lives.
  void setTargetWork(cWork* work) { mTargetLink.linkToMaster(work); }

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool coSubTargetMove(QEL_CO_PARAMS);

  cEshMasterLink mMasterLink;
  QelVec3 mTargetPos;
  cEshMasterLink mTargetLink;
  // A creator that forgets to set it gets the low flight; 0 or less lands at once.
  float mFlightTime = kLowFlight;
  cObjSeq mSeq;

 private:
  bool isMasterAlive() const;
  // The boss-02 minion in the target link while it lives and is not dying.
  cWork* liveMinion() const;
};
