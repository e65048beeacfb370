#pragma once
// The second-floor manager of mid-boss O01: the works of its room's upper
// floor. It lists the appearing platforms (gimmick 97) of the stage and
// makes those its markers name, brings in one group of them per floor
// cycle, tops the layout with set-18 blocks and pick-up items once every
// platform is accounted for, sends the platforms and items below a
// platform the player first lands on away, and changes the layout after
// 3600 frames or when the player has climbed up and come back down.
//
// Marker names: a prefix naming the fight ("FIRST_MATCH" or "REMATCH"),
// then "P", the group, "_" and the index, e.g.
// "MBS_O01_2ND_FLOOR_REMATCH_5_P2_0". Coroutine keys: 128 the cycle, 129
// the layout fill.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cHitWork.h"

class cGmkWork18;
class cGmkWork97;

namespace MBsWorkO01 {

class c2ndFloorManager : public cHitWork {
  QEL_DECLARE_DTI(c2ndFloorManager)
 public:
  using SPtr = QelTSharedPointer<c2ndFloorManager>;
  static constexpr int32_t kPlatformLayer = 2;
  static constexpr int32_t kGroupCount = 3;
  // A platform of every layout.
  static constexpr int32_t kEveryGroup = -1;
  static constexpr uint32_t kNoItem = 255;
  static constexpr float kCycleFrames = 3600.0f, kRestartFrames = 30.0f;
  static constexpr float kBelowMargin = 8.0f;
  static constexpr uint32_t kFloorProbeTiles = 1;
  static constexpr uint32_t kPlatformWorkDef = 28;
  // The group draw gives up after this many and takes the lowest group
  // that breaks the run.
  static constexpr int32_t kMaxDraws = 64;

  struct Set18Marker {
    float x, y, z;
    int32_t group;
  };
  struct ItemMarker {
    float x, y, z;
    int32_t itemType;
    int32_t group;
  };
  struct QelCoArgscoControlSet18 : QelTask::QelCoArgs {
    explicit QelCoArgscoControlSet18(int32_t group = 0) : group(group) {}
    int32_t group;
  };

  c2ndFloorManager() : c2ndFloorManager(0, 0, 0, 0) {}
  c2ndFloorManager(int32_t a, int32_t b, int32_t c, int32_t d);
  ~c2ndFloorManager() override;

  static c2ndFloorManager* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A hidden platform of the size type owned by this manager, at the point
  // and facing, on the gimmicks' layer and in mPlatforms. `second` is the
  // platform's second creation value, its group.
  cGmkWork97* createPlatform(uint32_t sizeType, int32_t second, const QelVec3& position, bool facingLeft);
  // A platform of this manager has come in; each is kept once.
  void addPlatform(cGmkWork97* platform);
  bool hasArrived(const cGmkWork97* platform) const;
  // A player has landed on the platform. The first landing since the
  // platform came in sends the lower platforms and items away.
  virtual void onPlatformLanded(cGmkWork97* platform);
  void onPieceRidden(cGmkWork97* platform);

  bool main(QEL_CO_PARAMS) override;
  void startActionActive();
  void startActionAfterDead();
  void setupFloor();
  void activateGroup(int32_t group);
  void resetFloor();
  static uint32_t itemTypeFromDirection(float direction);
  static std::string makeMarkerName(const std::string& prefix, int32_t group, int32_t index);
  // The marker prefixes of the variant.
  std::string piecePrefix(int32_t kind) const;
  std::string set18Prefix() const;
  std::string itemPrefix() const;
  // Whether every listed platform is in place or out of play. A platform
  // that was shown and came in before it had this owner never reports, and
  // one that ended never will: both count.
  bool isLayoutComplete() const;
  // The group of the next cycle: never the same three times running.
  static int32_t drawGroup(const int32_t last[2], uint32_t (*next)());

  bool coActionActive(QEL_CO_PARAMS);
  bool coActionAfterDead(QEL_CO_PARAMS);
  bool coControlSet18(QEL_CO_PARAMS);

  // The platforms, lowest first once set up.
  std::vector<QelTSharedPointer<cGmkWork97>> mPlatforms;
  // The platforms in place or out of the current layout.
  std::vector<QelTWeakPointer<cGmkWork97>> mArrivedPlatforms;
  // The platforms a player has landed on since they last came in.
  std::vector<QelTWeakPointer<cGmkWork97>> mRiddenPlatforms;
  std::vector<QelTWeakPointer<cGmkWork18>> mSet18Works;
  std::vector<QelTWeakPointer<cWork>> mFloorItems;
  std::vector<Set18Marker> mSet18Markers;
  std::vector<ItemMarker> mItemMarkers;
  QelTSharedPointer<cGmkWork97> mLowestPiece;
  float mFloorLineY = 0.0f;
  float mWaterLineY = 0.0f;
  uint8_t mReady = 0;

 private:
  static bool contains(const std::vector<QelTWeakPointer<cGmkWork97>>& list, const cGmkWork97* platform);
  // Stops the action keys and starts the action under its name unless it
  // already runs; false when it did.
  bool startAction(bool (c2ndFloorManager::*action)(QEL_CO_PARAMS), const char* name);
  // Whether a player stands at or below the floor line.
  bool isPlayerOnGround() const;
};

}  // namespace MBsWorkO01
