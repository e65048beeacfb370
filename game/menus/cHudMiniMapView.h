#pragma once
// One map of the mini-map screen: a sprite group per room of the map's grid
// (16 by 16 units a room, rows drawn downwards), the player marker, the warp
// cursor of the warp selection and the map icons. Rooms are coloured and
// hidden by their visited state, the map's ownership and the floor shown;
// the view keeps some of its rooms inside the window when scrolled and
// fades out and in when the screen changes maps.
#include <cstdint>
#include <map>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

class cMiniMapManager;
class cHudMiniMapIcon;

class cHudMiniMapView : public cHudWork {
  QEL_DECLARE_DTI(cHudMiniMapView)
 public:
  using SPtr = QelTSharedPointer<cHudMiniMapView>;
  static constexpr float kRoomSize = 16.0f;
  static constexpr uint32_t kMaxWarps = 8;
  static constexpr uint32_t kIconSlots = 4;
  static constexpr uint32_t kNoRoom = 0xFFFFFFFFu;
  // The window the scrolled content stays in.
  static constexpr float kLeft = -176.0f, kRight = 176.0f, kBottom = -64.0f, kTop = 88.0f;
  static constexpr float kFadeStep = 0.25f;

  struct Room {
    uint32_t column = 0, row = 0;
    uint32_t kind = 0;
    uint32_t floor = 0;
    QelObjSeq::SPtr base;
    // 0 to 3 the closed-side lines, 4 to 7 the typed lines, by side.
    QelObjSeq::SPtr lines[8];
    QelTSharedPointer<cHudMiniMapIcon> next;
    QelTSharedPointer<cHudMiniMapIcon> icons[kIconSlots];
  };

  cHudMiniMapView() : cHudMiniMapView(0, 0, 0, 0) {}
  // a the pilot set, which chooses the packages.
  cHudMiniMapView(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudMiniMapView() override;

  static const char* chipPackage(int32_t pilotSet);
  static const char* mapPackage(int32_t pilotSet);
  // The room track of a room kind, and the line track of a side type on a
  // side; null for a side type above 3.
  static const char* roomTrack(uint32_t kind);
  static const char* lineTrack(uint32_t sideType, uint32_t side);

  // Rebuilds the rooms of the map from the manager.
  void setup(uint32_t map, cMiniMapManager* manager, int32_t, int32_t, int32_t layer, bool markerShown);
  void computeExtents(const cMiniMapManager* manager, uint32_t floor);
  void centerOnRooms();
  void keepInView(const QelVec3& point);
  void clampScroll();
  // Rooms scrolled out of the window are hidden with their lines and icons,
  // so none is drawn over the frame round it.
  void refreshRooms(const cMiniMapManager* manager, bool owned, bool floorFilter, uint32_t floor, bool markerEnabled);
  bool inWindow(const Room& room) const;
  void addIcon(const cMiniMapManager* manager, int32_t column, int32_t row, uint32_t kind, uint32_t value,
               uint32_t value2, uint32_t flags);
  // Ends every room's slot icons; the next-point icons stay.
  void removeSlotIcons();
  void selectWarp(uint32_t index);
  QelVec3 getWarpCursorPos() const;
  // The map position of the room holding the world position.
  static QelVec3 worldToMapPos(const cMiniMapManager* manager, const QelVec3& world);
  void startSwitchMapOut();
  void startSwitchMapIn();

  bool coMain(QEL_CO_PARAMS) override;
  bool coSwitchMapOut(QEL_CO_PARAMS);
  bool coSwitchMapIn(QEL_CO_PARAMS);

  void setPlayerPos(const QelVec3& pos) { mPlayerPos = pos; }
  const QelVec3& position() const { return mObjController.mPosition; }
  void setPosition(const QelVec3& pos) { setControllerPosition(pos); }
  const std::map<uint32_t, Room>& rooms() const { return mRooms; }
  const Room* room(uint32_t cellIndex) const;
  uint32_t map() const { return mMap; }
  int32_t layer() const { return mLayer; }
  uint32_t highestFloor() const { return mHighestFloor; }
  uint32_t minColumn() const { return mMinColumn; }
  uint32_t maxColumn() const { return mMaxColumn; }
  uint32_t minRow() const { return mMinRow; }
  uint32_t maxRow() const { return mMaxRow; }
  uint32_t warpCount() const { return mWarpCount; }
  uint32_t warpNumber(uint32_t i) const { return i < kMaxWarps ? mWarpNumbers[i] : 0; }
  uint32_t selectedWarp() const { return mSelectedWarp; }
  QelObjSeq* marker() const { return mMarker.get(); }
  QelObjSeq* warpCursor() const { return mWarpCursor.get(); }
  bool arrowsShown() const;
  float opacity() const { return mOpacity; }

 private:
  void clearRooms();
  void makeRoom(Room& room, const cMiniMapManager& manager);
  void updateLook(Room& room, const cMiniMapManager& manager, bool owned, uint32_t playerCell, bool& playerShown);
  void applyOpacity();
  QelObjSeq* makeSeq(const char* package, const char* track, int32_t layer, const QelVec3& at);
  void copyColour(QelObjSeq* to, const QelObjSeq* source, bool own);

  int32_t mPilotSet = 0;
  int32_t mLayer = 28;
  QelVec3 mPlayerPos;
  uint32_t mMap = 0;
  std::map<uint32_t, Room> mRooms;
  QelObjSeq::SPtr mMarker;
  QelObjSeq::SPtr mWarpCursor;
  QelObjSeq::SPtr mWarpCursorBase;
  QelTSharedPointer<QelObjSeq::QelNode> mArrowLeft, mArrowRight;
  QelObjSeq::SPtr mDisabledColour;
  QelObjSeq::SPtr mPlayerColour;
  uint32_t mMinColumn = 255, mMinRow = 255, mMaxColumn = 0, mMaxRow = 0;
  uint32_t mHighestFloor = 0;
  uint32_t mWarpRooms[kMaxWarps] = {};
  uint32_t mWarpNumbers[kMaxWarps] = {};
  uint32_t mWarpCount = 0;
  uint32_t mWarpIconCounter = 0;
  uint32_t mSelectedWarp = 0;
  float mOpacity = 1.0f;
};

// One icon of the map: the kind's picture, shown while the game's icon rule
// for it holds, with the symbol overlay of the dungeon kinds.
class cHudMiniMapIcon : public cHudWork {
  QEL_DECLARE_DTI(cHudMiniMapIcon)
 public:
  using SPtr = QelTSharedPointer<cHudMiniMapIcon>;
  static constexpr uint32_t kKindCount = 17;
  static constexpr uint32_t kNextPoint = 16, kWarp = 4, kParkedVehicle = 12;

  cHudMiniMapIcon() : cHudMiniMapIcon(0, 0, 0, 0) {}
  // The kind, value, second value and layer.
  cHudMiniMapIcon(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudMiniMapIcon() override;

  // The kind's track (null past the table) and the kind its overlay shows
  // (0 for none).
  static const char* track(uint32_t kind);
  static uint32_t overlayKind(uint32_t kind);
  // Makes the sequences from the pilot set's packages.
  void setup(int32_t pilotSet);
  // The sprites' offset inside the room for slot `slot` of `count` icons.
  void layOut(uint32_t slot, uint32_t count);
  static QelVec3 layoutOffset(uint32_t slot, uint32_t count);

  bool coMain(QEL_CO_PARAMS) override;

  uint32_t kind() const { return static_cast<uint32_t>(mCreateArgs[0]); }
  QelObjSeq* sprite() const { return mSprite.get(); }
  QelObjSeq* overlay() const { return mOverlay.get(); }

 private:
  bool condition(uint32_t kind) const;
  QelObjSeq::SPtr mSprite;
  QelObjSeq::SPtr mOverlay;
  int32_t mPilotSet = 0;
};
