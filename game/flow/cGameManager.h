#pragma once
// The state of the game in progress and its bridge to the save data: the
// work groups through which actors find each other, the current player and
// the vehicle parked on the map, the game record (status and loadout of the
// player characters), the game and system flags, the resume point, the map
// records of the areas, the start position of the next map, objects shared
// beyond one scene, and the demo controller. The application owns it; game
// code reaches it through getGameManager.
#include <cstdint>
#include <map>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "game/flow/cMiniMapManager.h"
#include "game/flow/cMultilayerFlag.h"
#include "game/flow/cWorkGroup.h"

class QelDTI;
class QelWorkBase;
class cApplication;
class cDataManager;
class cMapRoomMgr;
class cPlSkarleInformation;
class cWarpInfo;
class cWork;
struct QelSetMarker;
namespace EvCmdSeq {
class cDemo;
class cEventSequence;
}  // namespace EvCmdSeq

// It answers the mini-map's icon rules itself.
class cGameManager : public QelObject, public cMiniMapIconQuery {
  QEL_DECLARE_DTI(cGameManager)
 public:
  using SPtr = QelTSharedPointer<cGameManager>;

  // What shared objects that must outlive a scene derive from.
  class cGameShareInfo : public QelObject {
    QEL_DECLARE_DTI(cGameShareInfo)
   public:
    using SPtr = QelTSharedPointer<cGameShareInfo>;
  };

  static constexpr int32_t kGameFlagCount = 857;
  static constexpr int32_t kSystemFlagCount = 150;
  // Game flags 683 and 684 live only in memory; the slot's flag block skips them.
  static constexpr int32_t kFirstUnsavedFlag = 683, kUnsavedFlagCount = 2;
  // Setting a flag of 307 to 344 sets its twin 38 higher too: the pick-ups
  // set the low one, the cockpit's lists read the high one.
  static constexpr int32_t kLinkedFlagFirst = 307, kLinkedFlagLast = 344, kLinkedFlagOffset = 38;
  // The twin of a flag, or -1 for a flag without one.
  static constexpr int32_t linkedFlagOf(int32_t flag) {
    return flag >= kLinkedFlagFirst && flag <= kLinkedFlagLast ? flag + kLinkedFlagOffset : -1;
  }
  static constexpr int32_t kPlayerKindCount = 9;
  static constexpr uint32_t kAreaRecordCount = 48, kAreaRecordSize = 136;
  // The mini-map's grid words follow the 32 words of visited-room bits.
  static constexpr uint32_t kAreaRecordGridWord = 32;
  static constexpr uint32_t kFirstArea = 0x1000002;
  // The shared object of the boss fight that spans maps.
  static constexpr int32_t kBsWork02ShareKey = 1;

  // The game record: 80 bytes, saved as the first 80 of the resume record.
  static constexpr uint32_t kRecordSize = 80;
  enum RecordOffset : uint32_t {
    kRecMode = 0,          // the 37-flag achievement only while 0 or 1
    kRecPlayerKind = 1,    // character x 3 + form
    kRecParkArea = 8,      // u32 area code of the parked vehicle
    kRecParkPos = 12,      // f32 x 3
    kRecParkLeft = 24,     // parked vehicle faces left when non-zero
    kRecVehicleHp = 25,
    kRecGauge = 26,        // SP gauge, shared by every kind
    kRecVehicleMainWeapon = 27,  // side view, pilot set 1: 0 to 2
    kRecVehicleSubWeapon = 28,   // side view, pilot set 1: 0 to 6
    kRecPilotHp = 29,
    kRecPilotGunLevel = 30,      // top view: 0 to 7
    kRecCounterGauge = 31,       // top view: 0 to 100, full after a reset and a restore
    kRecPilotSubWeaponAmmo = 32, // eight bytes, one per top-view sub weapon
    kRecPilotMainWeapon = 40,    // top view: gun 0 to 7
    kRecPilotSubWeapon = 41,     // top view: 0 to 7
    kRecPilotCounter = 42,       // top view: counter weapon 0 to 2
    kRecVehicle2SubWeapon = 43,  // side view, pilot set 2: 0 to 2
    kRecVehicleMainWeapon2Ammo = 44,  // side main weapon 2's stock: 0 to 9
    kRecVehicle2Ammo = 45,       // pilot set 2's stock: 0 to 99
    kRecAbility = 48,      // u32 ability flags
    kRecShortcuts = 56,    // four two-entry tables
    kRecPosition = 64,     // f32 x 3
  };
  // The resume record: the game record, then the resume point's fields.
  static constexpr uint32_t kResumeSize = 120;
  enum ResumeOffset : uint32_t {
    kResArea = 80,
    kResMapId = 84,
    kResPos = 88,
    kResValue = 100,
    kResStageValue = 104,
    kResStagePos = 108,
  };

  cGameManager();
  ~cGameManager() override;

  // Construction and reset.
  void initSystemData(cApplication* app);
  void resetGameRecord();
  void startNewGame();
  void initMap();
  void clearGameFlags();
  // The flags that live for one visit of a planet: 685 to 856.
  void clearTemporaryFlags();

  // The work group of that index (cWorkGroup::Index), null outside 0 to 6.
  cWorkGroup* getWorkGroup(int32_t index);

  // Action works by the id each keeps; an action work removes its entry
  // when it is destroyed.
  void registerActWork(uint32_t id, QelWorkBase* work);
  void unregisterActWork(uint32_t id);
  QelWorkBase* findActWork(uint32_t id) const;
  // Calls f(work) for every live registered work in id order.
  template <class F>
  void forEachActWork(F&& f) {
    for (auto& [id, link] : mActWorks)
      if (QelWorkBase* work = link.get()) f(work);
  }

  // Players and vehicles.
  void setPlayer(cWork* work);
  cWork* getPlayer() const;
  void setParkedVehicleWork(cWork* work);
  cWork* getParkedVehicle() const;
  // Requests the end of the parked work and clears the link.
  void endParkedVehicle();
  void setParkedVehicle(float x, float y, float z, uint8_t facesLeft, uint32_t areaCode);
  void getParkedVehiclePos(QelVec3& out) const;
  uint32_t getParkedVehicleArea() const;
  // Areas 0x600000c and 0x600002a count as one.
  bool isParkedVehicleArea(uint32_t areaCode) const;
  // Kinds 0 to 8; others are ignored.
  void setPlayerKind(int32_t kind);
  int32_t playerKind() const override { return mGameRecord[kRecPlayerKind]; }
  void setGuestInfo(int32_t kind);
  // The current pilot becomes the pilot index (0 to 8; others are ignored).
  void switchPilot(int32_t pilotIndex);
  // A pilot byte of the guest's set makes the guest's information object,
  // any other drops it.
  void setPilotMode(int32_t pilotByte) { setGuestInfo(pilotByte); }
  // The pilot set chosen when the game was started (0 and 1 the two main
  // sets, 2 the guest's): the game record's first byte.
  uint8_t& pilotSet() { return mGameRecord[kRecMode]; }
  void setGuestInfoPlayer(QelWorkBase* work);
  cPlSkarleInformation* getGuestInfo() const;
  // Puts an information object of a guest class in place (null drops it).
  void installGuestInfo(cPlSkarleInformation* info);

  // Flags: an index outside the flag range reads false and changes nothing.
  void setGameFlag(int32_t flag, bool on);
  bool isGameFlag(int32_t flag) const override;
  bool isSystemFlag(int32_t flag) const;

  // Positions and the resume point.
  void setStartPosition(int32_t kind);
  bool getStartPos(QelVec3& pos, float& facing) const;
  void getStartPosOrDefault(QelVec3& out) const;
  void setResumePoint(uint32_t areaCode, float x, float y, float z, uint32_t value);
  void setStageSelectPoint(uint32_t value, float x, float y, float z);
  void clearResumePoint();
  void resetWarpAndResume();
  void getResumePos(QelVec3& out) const;
  void getStageSelectPos(QelVec3& out) const;
  // Back to the resume point; with reload, the game flags and area records
  // come back from the current slot's last save (a new game's when no save
  // has stored the slot yet), the resume record and play time staying.
  void restoreResumePoint(bool reload);
  // The area's 136-byte record (areas 42 and 43 share those of 12 and 13);
  // null for an area number above 47.
  uint8_t* getAreaMapData(uint32_t areaNumber) const;
  uint32_t getAreaCode() const { return mAreaCode; }

  // Rooms and the mini-map of the current area.
  // Hands the map and the area's record to the mini-map; the record keeps
  // the grid's width and height in its words 32 and 33.
  void bindAreaMap(uint32_t mapNameHash, uint32_t areaNumber);
  // The cell under the current player becomes visited.
  void updateMiniMapPlayer();
  void updatePlayerRoom(const QelVec3& position);
  void getRoomPos(QelVec3& out) const;
  // 255 outside the 64 by 64 room grid.
  uint8_t getRoomId(const QelVec3& position) const;
  cMiniMapManager* getMiniMap() const { return mMiniMap.get(); }
  cMapRoomMgr* getRoomMgr() const { return mRoomMgr.get(); }

  // Save data. A slot outside 0 to 35 stores and loads nothing; a negative
  // one stands for the system part alone.
  void storeSaveData(cDataManager& data, int32_t slot);
  void loadSystemData(cDataManager& data, int32_t slot);
  void loadSlotData(cDataManager& data, int32_t slot);
  // Settings byte 9: 0, 1 or 3 as stored, anything else 2.
  int32_t readWindowSizeIndex() const;

  // Key configuration, on the current application and its image.
  void applyAssignment(const uint8_t* assignment);
  void applyKeyConfig();
  void setAssignment(int32_t action, int32_t value);
  void resetAssignment();
  void storePadCodes(const int32_t* codes);
  void storeKeyboardCodes(const int32_t* codes);
  uint8_t storeWindowMode();
  int32_t findPadSlot(int32_t value) const;
  static int32_t actionKey(int32_t action);

  // Shared objects and demos.
  EvCmdSeq::cDemo* getDemo();
  // The demo controller when one exists; never makes one.
  EvCmdSeq::cDemo* peekDemo() const { return mDemo.get(); }
  // Ends the demo: its task runs nothing from its next update on.
  void dropDemo();
  EvCmdSeq::cEventSequence* getEventSequence() const;
  // Bit 6 of the demo flags in bit 0, bit 14 in bit 8; 0 without a demo.
  uint32_t getDemoFlags() const;
  void beginRecvTalk();
  void endRecvTalk();
  // The receiver's hint positions: side lists 1 and 2, top lists 1 to 3.
  // Each picks the next hint of its list; a new game starts them at 0.
  enum RecvHint : uint32_t { kHintSide1, kHintSide2, kHintTop1, kHintTop2, kHintTop3, kHintCount };
  uint8_t mRecvHintIndex[kHintCount] = {};
  // The shared object under the key, created from the type record when
  // missing (null when the record creates no cGameShareInfo).
  cGameShareInfo* getShareInfo(int32_t key, const QelDTI* type);
  size_t eraseShareInfo(int32_t key);

  uint8_t recordByte(uint32_t offset) const { return offset < kRecordSize ? mGameRecord[offset] : 0; }

  // The player status in the game record, by name: the cockpits show these
  // bytes and their menus write the selections; the vehicles and weapons
  // keep them up to date. The ranges are what the writers keep; a byte from
  // a save may hold anything, so readers that index a table check it.
  static constexpr int32_t kPilotSubWeaponCount = 8;
  uint8_t& vehicleHp() { return mGameRecord[kRecVehicleHp]; }
  uint8_t& energyGauge() { return mGameRecord[kRecGauge]; }
  uint8_t& vehicleMainWeapon() { return mGameRecord[kRecVehicleMainWeapon]; }
  uint8_t& vehicleSubWeapon() { return mGameRecord[kRecVehicleSubWeapon]; }
  uint8_t& pilotHp() { return mGameRecord[kRecPilotHp]; }
  uint8_t& pilotGunLevel() { return mGameRecord[kRecPilotGunLevel]; }
  uint8_t& counterGauge() { return mGameRecord[kRecCounterGauge]; }
  // The stock of top-view sub weapon `weapon`, which must be below
  // kPilotSubWeaponCount.
  uint8_t& pilotSubWeaponAmmo(int32_t weapon) { return mGameRecord[kRecPilotSubWeaponAmmo + weapon]; }
  uint8_t& pilotMainWeapon() { return mGameRecord[kRecPilotMainWeapon]; }
  uint8_t& pilotSubWeapon() { return mGameRecord[kRecPilotSubWeapon]; }
  uint8_t& pilotCounter() { return mGameRecord[kRecPilotCounter]; }
  uint8_t& vehicle2SubWeapon() { return mGameRecord[kRecVehicle2SubWeapon]; }
  uint8_t& vehicleMainWeapon2Ammo() { return mGameRecord[kRecVehicleMainWeapon2Ammo]; }
  uint8_t& vehicle2Ammo() { return mGameRecord[kRecVehicle2Ammo]; }

  cApplication* mApp = nullptr;
  uint8_t mGameRecord[kRecordSize] = {};
  uint8_t mAssignment[9] = {};
  uint8_t mDefaultAssignment[9] = {};
  uint32_t mAreaCode = 0;
  float mStartPos[3] = {};
  float mStartFacing = 1.0f;
  QelTSharedPointer<cWarpInfo> mWarp;
  uint8_t mResume[kResumeSize] = {};
  uint32_t mSystemFlags[5] = {};
  uint32_t mGameFlags[27] = {};
  QelSharedBuffer::SPtr mAreaMaps;
  // Word 0 bits 8 to 15: the difficulty (2 takes the hard hit parameters);
  // word 1: the play time.
  uint32_t mSlotSummary[2] = {};
  uint32_t mSlot = 0;
  // Set while an auto-save runs.
  uint8_t mSaving = 0;
  // Set by whoever wants the running stage to save (a door warp).
  uint8_t mAutoSaveRequest = 0;
  // Set while the second map of planet 6 is the current one.
  uint8_t mPlanet6Map = 0;
  // The zone of the planet map the ship flies in, kept by the map scene:
  // 1 to 7 the regions, 33 the part of region 6 around the second planet F.
  int32_t mCosmosZone = 0;
  // The region (cosmos id 1 to 7) of the planet map the ship flies in.
  int32_t mCosmosId = 0;
  // Where the ship is put back on the map after a landing or the ambush.
  float mMapReturnPos[3] = {0.0f, 0.0f, 0.0f};
  // The special move's gauge (0 to 100) and its seconds left, for the HUD.
  uint8_t mSpecialGauge = 0;
  uint8_t mSpecialSeconds = 0;
  // The switch names set on the map.
  cMultilayerFlag mMultilayerFlag;
  // Set by a summon pad of area group 0x06 from its second creation value
  // when it becomes the resume point.
  uint8_t mPadOption = 0;
  // Set whenever a summon pad records a new resume point.
  uint8_t mResumePointUpdate = 0;

 private:
  void rebuildRooms();
  void clearMultilayerFlags();
  void loadAreaRecords(const uint8_t* block, uint32_t size);

  cWorkGroup mGroups[cWorkGroup::kCount];
  std::map<uint32_t, QelTWeakPointer<QelWorkBase>> mActWorks;
  QelTWeakPointer<QelWorkBase> mPlayer;
  QelTWeakPointer<QelWorkBase> mParkedVehicle;
  QelTSharedPointer<EvCmdSeq::cDemo> mDemo;
  std::map<int32_t, cGameShareInfo::SPtr> mShareInfo;
  QelTSharedPointer<cPlSkarleInformation> mGuestInfo;
  QelTSharedPointer<cMiniMapManager> mMiniMap;
  QelTSharedPointer<cMapRoomMgr> mRoomMgr;
};

// The game manager of the current scene's application, or of the current
// application outside scenes; null without either.
cGameManager* getGameManager();

// The named marker of the current set layer (the set engine's current set
// data, else the current scene context's); false without one.
bool findCurrentSetMarker(const char* name, QelSetMarker& out);
