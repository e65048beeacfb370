#pragma once
// The warp state, second of the exclusive states: it carries out every warp
// the warp table's request bits ask for (doors to the other view, paired
// doors inside a map, side and dimension doors with a scripted walk, base
// entries, the parked vehicle, the planet map) and the walk from one room
// into the next while the camera scrolls over. While idle it looks up the
// doors nearest to the player each poll and shows the door prompt on
// side-view maps; on one map it keeps the dimension-door effects alive.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cPlWork.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cPauseStates.h"

class cHudButton;
class cEffWorkDimensionWarp;
class cWarpInfo;

class cEventWarpState : public cEventBaseState {
  QEL_DECLARE_DTI(cEventWarpState)
 public:
  using SPtr = QelTSharedPointer<cEventWarpState>;
  enum Step : int32_t {
    kIdle = 0, kDoor = 1, kInner = 2, kSide = 3, kRoom = 4, kDimension = 5, kVehicle = 6, kPlanetMap = 7, kBase = 8
  };
  enum Direction : int32_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
  static constexpr float kFadeFrames = 36.0f;
  static constexpr uint32_t kWarpSound = 0x0b6d5e09, kWarpSoundGroup = 0x8001;
  // The map whose dimension doors show their effects.
  static constexpr uint32_t kDimensionMap = 0x7010028;
  // Planets 0 to 8 have their two views in the destination table.
  static constexpr int32_t kPlanetCount = 9;

  // Makes the wormhole gimmick at the parked vehicle when the player is
  // taken there; the gimmick family installs it, and without one none shows.
  using WormholeMaker = void (*)(const QelVec3& position, float size);
  static WormholeMaker sWormholeMaker;

  explicit cEventWarpState(EvCmdSeq::cDemo* owner = nullptr);
  ~cEventWarpState() override;
  static cEventWarpState* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool update() override;
  // The other view of the planet's area: the destination table's entry,
  // or 0 when the planet number is outside 0 to 8.
  static uint32_t doorDestination(uint32_t areaCode, bool marked);
  // The door paired with door n: n + 1 for even n, n - 1 for odd n.
  static int32_t partner(int32_t n) { return (n & 1) == 0 ? n + 1 : n - 1; }

  void placePlayerAtEntry();
  void placeCameraAtEntry();
  void updateDimensionEffects();

  cPauseControl<cPauseWarpState> mWarpPause;
  cPauseControl<cPauseAreaMoveState> mAreaMovePause;
  cPauseControl<cPauseAreaMoveAfterState> mAreaMoveAfterPause;
  int32_t mStep = kIdle;
  int32_t mSubStep = 0;
  QelTWeakPointer<cHudButton> mPrompt;
  // The door the prompt was last placed over (none: has no value).
  bool mHasPromptedDoor = false;
  QelVec3 mPromptedDoor;
  // The walk handed to the player: target, direction words, the step that
  // asked and the direction index.
  cPlEventData mRequest;
  float mRequestDirection[2] = {0.0f, 0.0f};
  int32_t mRequestStep = 0;
  int32_t mRequestDirectionIndex = 0;
  std::vector<QelTWeakPointer<cEffWorkDimensionWarp>> mDimensionEffects;

 private:
  bool updateIdle();
  bool stepDoor(cWarpInfo& warp);
  bool stepInner(cWarpInfo& warp);
  bool stepSide(cWarpInfo& warp);
  bool stepRoom();
  bool stepDimension(cWarpInfo& warp);
  bool stepVehicle(cWarpInfo& warp);
  bool stepPlanetMap();
  bool stepBase(cWarpInfo& warp);
  void goTo(int32_t step) {
    mStep = step;
    mSubStep = 0;
  }
  // Sets the entry (this map, the kind, the index) and the return slots;
  // false, with the request cleared, when the list has no such entry.
  bool setEntryInMap(cWarpInfo& warp, int32_t kind, int32_t index, uint32_t request);
  void recordEntryRoom();
  void handToPlayer();
  void endPause(cPauseBaseState* state) { state->mActive = false; }
  void playWarpSound();
};
