#pragma once
// The camera-limit state: every poll it picks the rectangle that limits the
// scene camera from the player's centre. An override (set by event scripts
// and the boss fight) comes first, then the areas the area scripts register,
// the first whose trigger rectangle holds the player. It never takes the
// exclusive slot. Rectangles are four floats: left, lower edge, right, upper
// edge in world units (y grows upward), the order of the camera's limits;
// four -1.0 values mean no limit.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/events/cEventStateControl.h"

class cEventCamLimitState : public cEventBaseState {
  QEL_DECLARE_DTI(cEventCamLimitState)
 public:
  using SPtr = QelTSharedPointer<cEventCamLimitState>;
  enum Flags : uint32_t { kRequested = 1, kApplied = 2 };
  struct Rect {
    float v[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  };
  struct Area {
    Rect limit, trigger;
  };

  explicit cEventCamLimitState(EvCmdSeq::cDemo* owner = nullptr) : cEventBaseState(owner) {}
  static cEventCamLimitState* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // One poll; always false.
  bool update() override;
  void addArea(const Rect& limit, const Rect& trigger) { mAreas.push_back({limit, trigger}); }
  // The override of the event scripts: the first request is kept.
  void setOverride(const Rect& limit, const Rect& trigger);
  // Drops an override that was applied and is no longer requested.
  void resetOverride();
  // Places the scene camera at the position under the limit that belongs
  // to it (override first, then the areas).
  void placeCamera(const QelVec3& position, bool skipUpdate);

  // The point lies inside (bounds included).
  static bool contains(const Rect& r, float x, float y) {
    return r.v[0] <= x && x <= r.v[2] && r.v[1] <= y && y <= r.v[3];
  }

  uint32_t mFlags = 0;
  Rect mLimit, mTrigger;
  std::vector<Area> mAreas;

 private:
  // True when the override decides the camera's limit.
  bool applyOverride(cTaskCamera& camera, float x, float y);
  void applyAreas(cTaskCamera& camera, float x, float y);
};

// Writes the rectangle into the camera's four limits.
void setCameraLimitRect(cTaskCamera& camera, const cEventCamLimitState::Rect& rect);
