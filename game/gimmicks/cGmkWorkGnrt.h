#pragma once
// The enemy-rush generator: an invisible gimmick at the centre of a room.
// When the player enters the room it seals it (walks the player to a mark,
// closes the map's boss doors, swaps in the rush music, shows the rush
// warning, raises solid walls), creates the enemies of its table's group one
// at a time through gates at the set layer's marks, and opens the room
// again. The area rooms configure the base; the boss-06 rush and the common
// spawner run without doors and can start again.
//
// Creation values: the room variant (area rooms) or the group selector
// (common spawner); the room size, width in tiles in the high 16 bits and
// height in the low 16 (0 means 416 by 240 pixels); the common spawner's
// live limit and spawn interval.
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cGmkWork.h"
#include "game/gimmicks/record/GnrtTable.h"

class QelObjParams;
class QelObjSeq;
class cHudBossWarning;

namespace GmkWorkGnrt {

// A solid body of a room's wall or extra block. Its type record is the
// gimmick base's; only the generators make it.
class cGmkWorkObjAdjust : public cGmkWork {
 public:
  static constexpr uint32_t kCategory = 0x1010010, kCategoryFlagged = 0x10010;

  // Centred on (x, y, 0), enabled at once, put last on scene-context layer 2.
  cGmkWorkObjAdjust(float x, float y, float width, float height, bool categoryFlag, QelObjParams* parent);
  ~cGmkWorkObjAdjust() override;
};

class cGmkWorkGnrtBase : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkGnrtBase)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkGnrtBase>;
  using WorkLink = QelTWeakPointer<QelWorkBase>;
  using BGMPair = std::pair<int32_t, int32_t>;

  static constexpr uint32_t kGatePriority = 384;
  static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
  static constexpr uint32_t kRushBgm = 0xc8dbd406u, kRushBgmSub = 0x8000;
  static constexpr uint32_t kDoorSound = 0x8b59df25u, kGateSound = 0x74e51c43u;
  static constexpr const char* kSwitchName = "Gnrt work";
  static constexpr const char* kGatePackage = "Set28_01.osb";
  static constexpr int32_t kWarningIndex = 26;
  static constexpr int32_t kGateLayer = 16;
  static constexpr int32_t kWallLayer = 2;
  static constexpr float kPhaseWait = 15.0f, kBgmFade = 30.0f, kDoorSoundFade = 6.0f;
  static constexpr float kDefaultWidth = 416.0f, kDefaultHeight = 240.0f, kWallThickness = 16.0f;
  enum GateSize : int32_t { kGateSmall = 0, kGateMedium = 1, kGateLarge = 2 };
  enum Wall : int32_t { kWallLeft = 0, kWallLower = 1, kWallRight = 2, kWallUpper = 3, kWallCount = 4 };

  struct Rect {
    float x, y, width, height;
  };
  // The argument of one gate: a copy of its row.
  struct GateArgs : QelCoArgs {
    explicit GateArgs(const cGnrtRow& row) : row(row) {}
    cGnrtRow row;
  };

  cGmkWorkGnrtBase() : cGmkWorkGnrtBase(0, 0, 0, 0) {}
  cGmkWorkGnrtBase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWorkGnrtBase() override;

  static cGmkWorkGnrtBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // What the set registry's creators do: the placement position becomes
  // the work's position and the set kind its definition word.
  void placeFromSet(const QelVec3& pos, uint32_t kind);

  // The operations the rooms configure, with the base behaviour.
  virtual const char* getTableName() { return nullptr; }
  virtual int32_t getGroupId() { return 0; }
  virtual bool isCleared() { return false; }
  // The player's position (zero without one) strictly inside the room.
  virtual bool isTriggered();
  virtual uint32_t getMaxAlive() { return kNoLimit; }
  virtual bool hasFixedInterval() { return false; }
  virtual void createRoomBlocks() {}
  virtual bool sealsRoom() { return true; }
  virtual void registerMarkers() {}
  // Appends the rows of the table's group to the pending rows.
  virtual void loadRows();
  virtual void onRushFinished() {}

  // Only while no spawned enemy lives and the generator waits for its
  // trigger: one that seals, generates or opens keeps the keys, the music
  // and the doors in its hands.
  bool canDespawn() override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionCheck(QEL_CO_PARAMS);
  bool coActionCloseDoor(QEL_CO_PARAMS);
  bool coActionGenerate(QEL_CO_PARAMS);
  bool coActionOpenDoor(QEL_CO_PARAMS);
  bool coMovePlayer(QEL_CO_PARAMS);
  bool coAlert(QEL_CO_PARAMS);
  bool coCreateEnemy(QEL_CO_PARAMS);

  // Drops the remaining rows and makes every live spawned enemy vanish
  // without a drop.
  void stopRush();
  static int32_t getGateSize(int32_t enemy, int32_t int0, int32_t int1);
  Rect getRoomRect() const;
  void createWalls();
  void removeWalls();
  void addBlock(float x, float y, float width, float height, bool categoryFlag);
  void removeBlocks();
  // The set layer's mark of that name, (0, 0, 0) when it has none.
  void addEnemyMarker(const char* name);
  void addPlayerMarker(const char* name);
  void startDoorSound();
  void stopDoorSound();
  void lockWarp();
  void unlockWarp();
  // The live spawned enemies.
  size_t liveCount() const { return mSpawned.size(); }
  bool isWaitingForTrigger() const { return !mBusy; }

  bool mStopRequest = false;
  bool mRearm = false;
  std::list<WorkLink> mSpawned;
  std::list<cGnrtRow> mRows;
  uint32_t mCreating = 0;
  std::vector<QelVec3> mEnemyMarkers;
  std::vector<QelVec3> mPlayerMarkers;
  WorkLink mWalls[kWallCount];
  std::vector<WorkLink> mBlocks;
  BGMPair mSavedBgm{0, 0};
  SoundSPtr mDoorSound;

 private:
  void changePhase(bool (cGmkWorkGnrtBase::*action)(QEL_CO_PARAMS), const char* name);
  // The player keys and the "Gnrt work" switch together, as this
  // generator holds them.
  void holdKeys(bool on);
  bool isDoorSequenceRunning(uint32_t hash) const;
  void startDoorSequence(uint32_t hash);
  void pruneSpawned();
  bool isWaveGone() const { return mCreating == 0 && mSpawned.empty(); }

  bool mBusy = false;
  bool mKeysHeld = false;
  bool mWarpHeld = false;
};

// The rush boss 06 orders during its fight: no doors, the rows of the
// ordered group at the boss's 14 marks, again at each order.
class cGmkWorkGnrtBs06 : public cGmkWorkGnrtBase {
  QEL_DECLARE_DTI(cGmkWorkGnrtBs06)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkGnrtBs06>;
  static constexpr const char* kTableName = "gnrt_tbl_BS06.gtb";
  static constexpr int32_t kMarkCount = 14;

  cGmkWorkGnrtBs06() : cGmkWorkGnrtBs06(0, 0, 0, 0) {}
  cGmkWorkGnrtBs06(int32_t a, int32_t b, int32_t c, int32_t d);

  static cGmkWorkGnrtBs06* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The boss's creator: a generator at the position with zero spawn
  // values; the boss puts it in its scene's task group.
  static SPtr create(const QelVec3& pos);

  const char* getTableName() override { return kTableName; }
  int32_t getGroupId() override { return mRushGroup; }
  bool isTriggered() override { return mRushRequest; }
  bool sealsRoom() override { return false; }
  void registerMarkers() override;
  void loadRows() override;
  void onRushFinished() override;

  // Boss 06 orders a rush by writing the group and setting the request and
  // the running flag together; the running flag clears when the rows are
  // used up or the rush is stopped.
  int32_t mRushGroup = 0;
  bool mRushRequest = false;
  bool mRushActive = false;
};

// A spawner without doors: when the player is inside it creates its
// group's rows at its own position, at most `int 2` alive (8 for 0), one
// every `int 3` frames (0xFFFFFFFF: after each death), and starts over.
class cGmkWorkGnrtCommon : public cGmkWorkGnrtBase {
  QEL_DECLARE_DTI(cGmkWorkGnrtCommon)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkGnrtCommon>;
  static constexpr uint32_t kSetKind = 0x600E9;
  static constexpr const char* kTableName = "gnrt_tbl_Common.gtb";

  cGmkWorkGnrtCommon() : cGmkWorkGnrtCommon(0, 0, 0, 0) {}
  cGmkWorkGnrtCommon(int32_t a, int32_t b, int32_t c, int32_t d);

  static cGmkWorkGnrtCommon* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getTableName() override { return kTableName; }
  // Int 0 below 21, else int 0 + 29: groups 0 to 20, then 50 up.
  int32_t getGroupId() override;
  uint32_t getMaxAlive() override;
  bool hasFixedInterval() override { return true; }
  bool sealsRoom() override { return false; }
  void registerMarkers() override;
  void loadRows() override { cGmkWorkGnrtBase::loadRows(); }
  void onRushFinished() override { mRearm = true; }

  bool mMarkerAdded = false;
};

}  // namespace GmkWorkGnrt
