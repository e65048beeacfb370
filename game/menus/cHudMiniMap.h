#pragma once
// The map screen of an area: a framed window over the planet background
// with the rooms of one map, an area-name plate with the two shoulder-key
// marks, the player's position and the map icons. Mode 0 is the map page of
// the pilots' pause menus (scroll with the direction keys, step through the
// area's maps and floors with the shoulder keys); mode 1 the warp
// selection (left and right pick a visited warp room).
#include <cstdint>
#include <vector>

#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

class cHudMiniMapBg;
class cHudMiniMapFrame;
class cHudMiniMapView;
class cMiniMapManager;
class cResUpdaterLoadMap;

class cHudMiniMap : public cHudWork {
  QEL_DECLARE_DTI(cHudMiniMap)
 public:
  using SPtr = QelTSharedPointer<cHudMiniMap>;
  class cHudMiniMapArea;

  enum Mode : int32_t { kPause = 0, kWarp = 1 };
  struct MapEntry {
    uint32_t map, floor;
    bool operator==(const MapEntry&) const = default;
  };
  static constexpr uint32_t kGroupCount = 9, kGroupMaps = 6, kMapCount = 45;
  static constexpr uint32_t kNoMap = 0xFFFFFFFFu;
  static constexpr uint32_t kChangeSound = 0xa4611583u, kWarpSound = 0x7381c107u, kMenuSoundGroup = 0x8002;
  static constexpr float kScrollStep = 16.0f, kSwitchFrames = 15.0f;
  static constexpr int32_t kKeyPrevious = 18, kKeyNext = 19, kKeyLeft = 22, kKeyRight = 23, kKeyUp = 24,
                           kKeyDown = 25;

  cHudMiniMap();
  // The mode and the pilot set.
  cHudMiniMap(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudMiniMap() override;

  // The screens of the pause menus and of the warp scene, set up on the
  // game's current map; null without a game manager.
  static SPtr createForPause();
  static SPtr createForWarp();
  // The packages the stage loads for the screen of the character's set.
  static QelString getResourceList(int32_t character);

  // The six maps of an area group (kNoMap for none); null past the groups.
  static const uint32_t* groupMaps(uint32_t group);
  // The game flag of owning the map of that number; -1 past the table.
  static int32_t ownedFlag(uint32_t mapNumber);
  static bool isMiddleMap(uint32_t map);
  // Whether the identifier names a map of the tables (group 0 to 8,
  // number below 45).
  static bool isKnownMap(uint32_t map);
  // The visited-room record of a map number (42 and 43 read 12 and 13).
  static uint32_t* visitedRecord(uint32_t mapNumber);

  void setup(cMiniMapManager* gameMaps, uint32_t* visited, uint32_t map, bool owned, int32_t baseLayer);
  // True when the list holds two entries or more.
  bool buildMapList(uint32_t map, uint32_t floor);
  bool isFloorAvailable(uint32_t map, uint32_t floor) const;
  void changeMap(cMiniMapManager* manager, uint32_t map, bool owned, int32_t baseLayer);
  void refreshIcons();
  void followPlayer();
  void placeArea();

  bool coMain(QEL_CO_PARAMS) override;
  bool coInput(QEL_CO_PARAMS);
  bool coChangeStage(QEL_CO_PARAMS);

  // The owner's bytes.
  uint8_t mCloseRequest = 0;
  uint8_t mInputActive = 1;
  // The input switch as the view last followed it.
  uint8_t mViewInput = 0;
  uint8_t mClosed = 0;
  uint8_t mFloorFilter = 0;
  uint8_t mLoadBeforeSwitch = 0;

  int32_t mode() const { return mCreateArgs[0]; }
  int32_t pilotSet() const { return mCreateArgs[1]; }
  const QelString& package() const { return mPackage; }
  uint32_t currentMap() const { return mMap; }
  uint32_t initialMap() const { return mInitialMap; }
  uint32_t floor() const { return mFloor; }
  bool owned() const { return mOwned != 0; }
  int32_t baseLayer() const { return mBaseLayer; }
  const std::vector<MapEntry>& mapList() const { return mMapList; }
  cHudMiniMapView* view() const;
  cHudMiniMapBg* background() const;
  cHudMiniMapFrame* frame() const;
  cHudMiniMapArea* area() const;
  cMiniMapManager* ownMaps() const;
  QelObjSeq* areaSeq() const { return mAreaSeq.get(); }

 private:
  static SPtr create(int32_t mode, int32_t baseLayer);
  void attachChild(cHudWork* child);
  // True when a map change was started.
  bool browse();
  void selectWarp();
  void startChange(const MapEntry& to);
  void updateRooms();

  QelString mPackage;
  int32_t mBaseLayer = 28;
  uint32_t mMap = 0;
  uint32_t mInitialMap = 0;
  uint32_t mView = 0, mGroup = 0;
  uint8_t mOwned = 0;
  uint32_t mFloor = 1;
  std::vector<MapEntry> mMapList;
  MapEntry mTarget{0, 1};
  QelTSharedPointer<cHudMiniMapBg> mBackground;
  QelTSharedPointer<cHudMiniMapView> mViewWork;
  QelTSharedPointer<cHudMiniMapArea> mArea;
  QelTSharedPointer<cHudMiniMapFrame> mFrame;
  QelTWeakPointer<cMiniMapManager> mGameMaps;
  QelTSharedPointer<cMiniMapManager> mOwnMaps;
  QelObjSeq::SPtr mAreaSeq;
  QelTSharedPointer<cResUpdaterLoadMap> mLoader;
};

// The plate that names the map shown and carries the shoulder-key marks.
class cHudMiniMap::cHudMiniMapArea : public cHudWork {
  QEL_DECLARE_DTI(cHudMiniMapArea)
 public:
  using SPtr = QelTSharedPointer<cHudMiniMapArea>;
  // The group letters, by area group.
  static constexpr uint32_t kLetters[cHudMiniMap::kGroupCount] = {0x684ec5ae, 0x684ec5ae, 0x684ec63b,
                                                                  0x684ec6c8, 0x684ec755, 0x684ec7e2,
                                                                  0x684ec86f, 0x684ec8fc, 0x684ec8fc};
  static constexpr uint32_t kNamePartTrack = 0x684ec5ae;

  cHudMiniMapArea() : cHudMiniMapArea(0, 0, 0, 0) {}
  cHudMiniMapArea(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}
  ~cHudMiniMapArea() override;

  void setMap(uint32_t map, int32_t layer);
  void setAreaName(uint32_t map, uint32_t floor);
  bool coMain(QEL_CO_PARAMS) override;

  QelObjSeq* plate() const { return mPlate.get(); }
  QelObjSeq* markZL() const { return mZL.get(); }
  QelObjSeq* markZR() const { return mZR.get(); }
  QelObjSeq* name() const { return mName.get(); }
  uint32_t map() const { return mMap; }

 private:
  void attachParts();
  QelObjSeq::SPtr mPlate;
  QelObjSeq::SPtr mZL, mZR, mName;
  uint32_t mMap = 0;
};
