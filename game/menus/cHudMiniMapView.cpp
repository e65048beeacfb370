/*
 * Draws the rooms of one map as a grid of chips, with side lines, icons, the player's marker and
 * the warp cursor, and scrolls and fades them. setup builds the rooms from the map manager's grid,
 * addIcon then fills them, and refreshRooms sets colours and visibility from the current visited
 * state, floor and scroll position. computeExtents has to run after setup and before centring or
 * clamping, which read its bounds. Rooms are keyed by row times grid width plus column, and the
 * warp lists hold the same keys. Each icon is a child work that tests its own condition every
 * frame.
 */
#include "game/menus/cHudMiniMapView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cMiniMapManager.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudMiniMapView, cHudWork)
QEL_DEFINE_DTI(cHudMiniMapIcon, cHudWork)

namespace {

constexpr const char* kChipPackages[] = {"Sub_MapChip.osb", "Sub_MapChip_Pl02.osb", "Sub_MapChip_Pl03.osb"};
constexpr const char* kMapPackages[] = {"Sub_Map.osb", "Sub_Map_Pl02.osb", "Sub_Map_Pl03.osb"};
constexpr const char* kRoomTracks[] = {"base_0", "base_1", "base_2", "base_3", "base_4", "base_5",
                                       "base_6", "base_7", "base_8", "base_9", "base_10"};
// Side s draws the track with suffix kSideSuffix[s].
constexpr const char* kLineTracks[3][4] = {{"Line_c_0", "Line_c_2", "Line_c_3", "Line_c_1"},
                                           {"Line_a_0", "Line_a_2", "Line_a_3", "Line_a_1"},
                                           {"Line_b_0", "Line_b_2", "Line_b_3", "Line_b_1"}};
constexpr const char* kIconTracks[cHudMiniMapIcon::kKindCount] = {
    "icon_door",   "icon_dungeon_side", "icon_dungeon_side", "icon_dungeon_top",  "icon_warp",
    "icon_retrypoint", "icon_boss",     "icon_extend",       "icon_extend_omega", "icon_item",
    "icon_quest",  "icon_Swirl",        "icon_ma",           "icon_dungeon_side", "icon_dungeon_side",
    "icon_dungeon_side", "NextPoint"};
constexpr uint32_t kOverlayNode = 0x684ebcde;
constexpr uint32_t kHiddenOverlayNode = 0x684ebc51;
// Icon offsets inside a room by the count of icons, then the slot.
constexpr float kLayout[4][4][2] = {{{4, 4}},
                                    {{0, 4}, {8, 4}},
                                    {{0, 0}, {8, 0}, {4, 8}},
                                    {{0, 0}, {8, 0}, {0, 8}, {8, 8}}};

int32_t setIndex(int32_t pilotSet) { return pilotSet >= 0 && pilotSet < 3 ? pilotSet : 0; }

// The flag belongs to the caller, normally a static next to the message, so each place reports its
// first case and stays silent afterwards.
void reportOnce(bool& reported, const std::string& what) {
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "mini map: %s\n", what.c_str());
}

void setShown(QelObjParams* p, bool shown) {
  if (p) p->mVisible = shown ? 1 : 0;
}

void endSeq(QelObjSeq::SPtr& seq) {
  if (!seq) return;
  // Hidden before the end request, so the sequence is out of sight whenever the request is carried
  // out.
  seq->mParams.mVisible = 0;
  seq->requestEnd();
  seq.reset();
}

template <class W>
void endWork(QelTSharedPointer<W>& work) {
  if (!work) return;
  work->mVisible = 0;
  // The view's child works are asked to die here; dropping the pointer alone would not make that
  // request.
  work->setKill(true);
  work.reset();
}

// The cell's floor and visited byte; a cell outside the grid has neither.
uint32_t floorOf(const cMiniMapManager& m, uint32_t column, uint32_t row) {
  return m.getRoomCell(int32_t(column), int32_t(row)).mMark;
}
bool visitedAt(const cMiniMapManager& m, uint32_t column, uint32_t row) {
  const cMiniMapCell* c = m.cell(int32_t(column), int32_t(row));
  return c && c->mVisited;
}

}  // namespace

// ---- The view ----

cHudMiniMapView::cHudMiniMapView(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWork(a, b, c, d), mPilotSet(setIndex(a)) {}

cHudMiniMapView::~cHudMiniMapView() { clearRooms(); }

const char* cHudMiniMapView::chipPackage(int32_t pilotSet) { return kChipPackages[setIndex(pilotSet)]; }
const char* cHudMiniMapView::mapPackage(int32_t pilotSet) { return kMapPackages[setIndex(pilotSet)]; }

// Kinds above 10 have no track of their own and are drawn as base_0.
const char* cHudMiniMapView::roomTrack(uint32_t kind) { return kRoomTracks[kind <= 10 ? kind : 0]; }

const char* cHudMiniMapView::lineTrack(uint32_t sideType, uint32_t side) {
  if (sideType > 3 || side > 3) return nullptr;
  // Side types 2 and 3 share the last row of the table: type 3 on side 1 gives Line_b_2, as type 2
  // does. A type or side above 3 gives null, which callers have to test.
  return kLineTracks[sideType == 0 ? 0 : sideType == 1 ? 1 : 2][side];
}

const cHudMiniMapView::Room* cHudMiniMapView::room(uint32_t cellIndex) const {
  auto it = mRooms.find(cellIndex);
  return it == mRooms.end() ? nullptr : &it->second;
}

QelObjSeq* cHudMiniMapView::makeSeq(const char* package, const char* track, int32_t layer, const QelVec3& at) {
  QelObjSeq* seq = createObjSeq(package, nullptr, false);
  seq->playTrack(hashName(track), mTrackName.c_str(), true);
  seq->setLayer(layer);
  seq->mParams.mLocalMatrix.setTranslation(at);
  return seq;
}

// Used both by setup, before it fills the map again, and by the destructor. The icons and lines of
// a room are ended before its base, and the map is emptied last, once nothing in it is needed.
void cHudMiniMapView::clearRooms() {
  for (auto& [index, r] : mRooms) {
    endWork(r.next);
    for (auto& icon : r.icons) endWork(icon);
    for (auto& line : r.lines) endSeq(line);
    endSeq(r.base);
  }
  mRooms.clear();
}

void cHudMiniMapView::setup(uint32_t map, cMiniMapManager* manager, int32_t, int32_t, int32_t layer,
                            bool markerShown) {
  // Minimum above maximum marks empty bounds, so the first room that computeExtents accepts
  // replaces all four. setup itself leaves them empty.
  mMinColumn = mMinRow = 255;
  mMaxColumn = mMaxRow = 0;
  mSelectedWarp = mWarpCount = mWarpIconCounter = 0;
  std::fill(std::begin(mWarpRooms), std::end(mWarpRooms), 0u);
  std::fill(std::begin(mWarpNumbers), std::end(mWarpNumbers), 0u);
  clearRooms();
  mLayer = layer;
  mMap = map;
  mHighestFloor = 0;
  // Without a manager the view has no rooms, but the marker, the cursor and the colour sources
  // below are still created.
  if (manager) {
    const uint32_t width = manager->gridWidth(), height = manager->gridHeight();
    // The unsigned counters are tested before they are decremented, so the walk runs from the last
    // cell down to 0 and a grid of size 0 is skipped.
    for (uint32_t row = height; row-- > 0;) {
      for (uint32_t column = width; column-- > 0;) {
        const cMiniMapManager::RoomCell cell = manager->getRoomCell(int32_t(column), int32_t(row));
        if (cell.mValue == kNoRoom) continue;
        Room& r = mRooms[row * width + column];
        r.column = column;
        r.row = row;
        r.kind = cell.mValue;
        r.floor = cell.mMark;
        makeRoom(r, *manager);
        mHighestFloor = std::max<uint32_t>(mHighestFloor, cell.mMark);
      }
    }
  }
  const char* mapPkg = mapPackage(mPilotSet);
  // The marker and the cursor do not belong to a room. They survive clearRooms and are reused when
  // another map is set up.
  if (!mMarker) mMarker = makeSeq(mapPkg, "Eff_PL", mLayer + 1, QelVec3());
  setHudSeqVisible(mMarker.get(), markerShown);
  if (!mWarpCursor) {
    mWarpCursor = makeSeq(mapPkg, "WarpPoint", mLayer + 2, QelVec3());
    mWarpCursorBase = createObjSeq(mapPkg, &mWarpCursor->mParams, false);
    mWarpCursorBase->playTrack(hashName("WarpPoint_Base"), mTrackName.c_str(), true);
    mWarpCursorBase->setLayer(mLayer);
    mArrowLeft = mWarpCursor->findNode(hashName("Arrow_L"));
    mArrowRight = mWarpCursor->findNode(hashName("Arrow_R"));
  }
  // A new map starts with no warp listed; addIcon shows the arrows again when a second visited
  // warp joins the list.
  if (mArrowLeft) setShown(&mArrowLeft->mParams, false);
  if (mArrowRight) setShown(&mArrowRight->mParams, false);
  setHudSeqVisible(mWarpCursor.get(), false);
  if (!mDisabledColour) {
    // These two sequences are kept hidden. They serve as colour sources: copyColour reads the
    // colours of their Root nodes.
    mDisabledColour = makeSeq(chipPackage(mPilotSet), "map_disabled", mLayer, QelVec3());
    setHudSeqVisible(mDisabledColour.get(), false);
    mPlayerColour = makeSeq(chipPackage(mPilotSet), "map_pl", mLayer, QelVec3());
    setHudSeqVisible(mPlayerColour.get(), false);
  }
}

void cHudMiniMapView::makeRoom(Room& r, const cMiniMapManager& manager) {
  // Columns run to the right and rows downwards, so y is negated: column 3, row 2 lies at 3 room
  // sizes in x and minus 2 in y.
  const QelVec3 at(kRoomSize * float(r.column), -kRoomSize * float(r.row), 0.0f);
  const char* chips = chipPackage(mPilotSet);
  r.base = makeSeq(chips, roomTrack(r.kind), mLayer, at);
  r.base->mParams.mVisible = 1;
  // Kinds other than 0 are drawn by their base track alone and get no side lines.
  if (r.kind != 0) return;
  const cMiniMapManager::RoomCell cell = manager.getRoomCell(int32_t(r.column), int32_t(r.row));
  for (uint32_t s = 0; s < 4; ++s) {
    const uint32_t type = cell.mSide[s];
    if (type == 0) {
      // Line slots 0 to 3 hold the plain lines of type 0, drawn for sides 0 and 2 only; slots 4 to
      // 7 hold those of the other types. updateLook relies on this split.
      if (s == 0 || s == 2) r.lines[s] = makeSeq(chips, lineTrack(0, s), mLayer, at);
    } else if (const char* track = lineTrack(type, s)) {
      r.lines[4 + s] = makeSeq(chips, track, mLayer, at);
    } else {
      static bool reported = false;
      reportOnce(reported, "side type " + std::to_string(type) + " draws no line");
    }
  }
}

// Floor 0 takes in every room. With a manager the floor is read afresh from the grid, otherwise
// the one stored by setup is used. If no room matches, the bounds stay at 255 and 0.
void cHudMiniMapView::computeExtents(const cMiniMapManager* manager, uint32_t floor) {
  mMinColumn = mMinRow = 255;
  mMaxColumn = mMaxRow = 0;
  for (const auto& [index, r] : mRooms) {
    const uint32_t f = manager ? floorOf(*manager, r.column, r.row) : r.floor;
    if (floor != 0 && f != floor) continue;
    mMinColumn = std::min(mMinColumn, r.column);
    mMaxColumn = std::max(mMaxColumn, r.column);
    mMinRow = std::min(mMinRow, r.row);
    mMaxRow = std::max(mMaxRow, r.row);
  }
}

void cHudMiniMapView::centerOnRooms() {
  // Rooms in columns 2 to 5 have their middle at 3.5 room sizes, so the view moves left by that
  // much; y moves up instead, since rows run downwards. Needs bounds with at least one room: empty
  // ones would give the middle 127.5.
  const float cx = float(mMinColumn + mMaxColumn) / 2.0f * kRoomSize;
  const float cy = float(mMinRow + mMaxRow) / 2.0f * kRoomSize;
  setPosition(QelVec3(-cx, cy, 0.0f));
}

// The point is relative to the view. The view moves just far enough to bring it to the nearest
// window edge, and stays put on an axis where the point is already inside.
void cHudMiniMapView::keepInView(const QelVec3& point) {
  QelVec3 at = position();
  if (at.x + point.x < kLeft) at.x = kLeft - point.x;
  else if (at.x + point.x > kRight) at.x = kRight - point.x;
  if (at.y + point.y < kBottom) at.y = kBottom - point.y;
  else if (at.y + point.y > kTop) at.y = kTop - point.y;
  setPosition(at);
}

void cHudMiniMapView::clampScroll() {
  QelVec3 at = position();
  // The last column may not pass the left edge, nor the first column the right edge, and the rows
  // are held the same way. Scrolling thus stops while the outermost column and row are still on
  // the border of the window.
  if (at.x + kRoomSize * float(mMaxColumn) < kLeft) at.x = kLeft - kRoomSize * float(mMaxColumn);
  else if (at.x + kRoomSize * float(mMinColumn) > kRight) at.x = kRight - kRoomSize * float(mMinColumn);
  if (at.y - kRoomSize * float(mMinRow) < kBottom) at.y = kBottom + kRoomSize * float(mMinRow);
  else if (at.y - kRoomSize * float(mMaxRow) > kTop) at.y = kTop + kRoomSize * float(mMaxRow);
  setPosition(at);
}

QelVec3 cHudMiniMapView::worldToMapPos(const cMiniMapManager* manager, const QelVec3& world) {
  if (!manager) return QelVec3();
  int32_t column = 0, row = 0;
  manager->posToCell(world, column, row);
  // The result is the corner of the cell that holds the position, not the exact spot inside the
  // room.
  return QelVec3(kRoomSize * float(column), -kRoomSize * float(row), 0.0f);
}

void cHudMiniMapView::copyColour(QelObjSeq* to, const QelObjSeq* source, bool own) {
  if (!to) return;
  // White with nothing added leaves the target in its own colours. That is used when own is set,
  // when there is no source, or when the source has no Root node.
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float add[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (!own && source) {
    if (QelObjSeq::QelNode* root = const_cast<QelObjSeq*>(source)->findNode(hashName("Root"), true)) {
      std::copy(root->mParams.mLocalColor, root->mParams.mLocalColor + 4, colour);
      std::copy(root->mParams.mLocalAddColor, root->mParams.mLocalAddColor + 4, add);
    }
  }
  // The map-change fade owns the opacity.
  colour[3] *= mOpacity;
  std::copy(colour, colour + 4, to->mParams.mLocalColor);
  std::copy(add, add + 4, to->mParams.mLocalAddColor);
}

void cHudMiniMapView::updateLook(Room& r, const cMiniMapManager& manager, bool owned, uint32_t playerCell,
                                 bool& playerShown) {
  const cMiniMapManager::RoomCell cell = manager.getRoomCell(int32_t(r.column), int32_t(r.row));
  const QelVec3 at(kRoomSize * float(r.column), -kRoomSize * float(r.row), 0.0f);
  for (uint32_t s = 0; s < 4; ++s) {
    // Only typed lines that already exist are followed here. A change from type 1 to 2 on side 0
    // swaps Line_a_0 for Line_b_0, while 2 to 3 keeps the sequence because both use the same
    // track.
    QelObjSeq::SPtr& line = r.lines[4 + s];
    if (!line) continue;
    const char* track = lineTrack(cell.mSide[s], s);
    if (!track || cell.mSide[s] == 0 || line->trackHash() == hashName(track)) continue;
    line->requestEnd();
    line = makeSeq(chipPackage(mPilotSet), track, mLayer, at);
  }
  const bool visited = visitedAt(manager, r.column, r.row);
  const uint32_t index = r.row * manager.gridWidth() + r.column;
  bool shown;
  // An unvisited room that shows because the map is owned takes the disabled colour; a visited one
  // keeps its own.
  const QelObjSeq* source = visited ? nullptr : mDisabledColour.get();
  if (index == playerCell) {
    copyColour(r.base.get(), mPlayerColour.get(), false);
    shown = visited || owned;
    // Tells refreshRooms whether the marker may be drawn. It stays false if the player's room is
    // filtered out, outside the window or hidden.
    playerShown = shown;
  } else {
    copyColour(r.base.get(), source, visited);
    shown = visited || owned;
  }
  setHudSeqVisible(r.base.get(), shown);
  for (auto& line : r.lines) {
    copyColour(line.get(), source, visited);
    setHudSeqVisible(line.get(), shown);
  }
  // The next point is shown even when the room is neither visited nor owned; the other icons
  // follow the visibility of the base.
  if (r.next) setShown(r.next.get(), true);
}

void cHudMiniMapView::refreshRooms(const cMiniMapManager* manager, bool owned, bool floorFilter, uint32_t floor,
                                   bool markerEnabled) {
  if (!manager) return;
  const uint32_t playerCell = manager->posToRoomIndex(mPlayerPos);
  const uint32_t width = manager->gridWidth();
  // The width is tested first because an empty grid would mean a division by zero.
  const uint32_t playerFloor =
      width ? floorOf(*manager, playerCell % width, playerCell / width) : 0;
  // A floor given by the caller wins over the player's floor. The filter below works only while
  // floorFilter is set: floor 3 without it still shows the rooms of all floors.
  const uint32_t target = floor != 0 ? floor : floorFilter ? playerFloor : 0;
  bool playerShown = false;
  for (auto& [index, r] : mRooms) {
    if ((floorFilter && target != 0 && target != floorOf(*manager, r.column, r.row)) || !inWindow(r)) {
      setHudSeqVisible(r.base.get(), false);
      for (auto& line : r.lines) setHudSeqVisible(line.get(), false);
      if (r.next) setShown(r.next.get(), false);
    } else {
      updateLook(r, *manager, owned, playerCell, playerShown);
    }
    // Read after the branch above, so the icons follow the state the base was given in this pass.
    const bool baseShown = r.base && r.base->mParams.mVisible;
    for (auto& icon : r.icons)
      if (icon) setShown(icon.get(), baseShown);
  }
  if (mMarker) {
    const QelVec3 at = worldToMapPos(manager, mPlayerPos);
    // Moves the marker 8 units right and down from the corner of the player's cell.
    mMarker->mParams.mLocalMatrix.setTranslation(QelVec3(at.x + 8.0f, at.y - 8.0f, 0.0f));
    setHudSeqVisible(mMarker.get(), markerEnabled && playerShown);
  }
}

bool cHudMiniMapView::inWindow(const Room& r) const {
  // Tests the room's corner point, not its whole area, and a point exactly on an edge counts as
  // inside. The result depends on the scroll position, so visibility has to be refreshed after the
  // view moves.
  const float x = position().x + kRoomSize * float(r.column), y = position().y - kRoomSize * float(r.row);
  return x >= kLeft && x <= kRight && y >= kBottom && y <= kTop;
}

// Next points, the warp lists and the warp counter are left as they are; setup is what resets
// them.
void cHudMiniMapView::removeSlotIcons() {
  for (auto& [index, r] : mRooms)
    for (auto& icon : r.icons) endWork(icon);
}

void cHudMiniMapView::addIcon(const cMiniMapManager* manager, int32_t column, int32_t row, uint32_t kind,
                              uint32_t value, uint32_t value2, uint32_t flags) {
  if (!manager) return;
  if (kind >= cHudMiniMapIcon::kKindCount) {
    static bool reported = false;
    reportOnce(reported, "icon kind " + std::to_string(kind) + " is not drawn");
    return;
  }
  // Counted before the checks below, so that the number of a warp is its place among all warp
  // icons passed in. If the first of three is unvisited, the other two are listed with the numbers
  // 1 and 2.
  if (kind == cHudMiniMapIcon::kWarp) ++mWarpIconCounter;
  // A cell outside the grid would alias a cell of another row.
  if (column < 0 || row < 0 || uint32_t(column) >= manager->gridWidth() || uint32_t(row) >= manager->gridHeight()) {
    static bool reported = false;
    reportOnce(reported, "an icon at (" + std::to_string(column) + ", " + std::to_string(row) +
                             ") lies outside the grid");
    return;
  }
  const uint32_t index = uint32_t(row) * manager->gridWidth() + uint32_t(column);
  auto it = mRooms.find(index);
  if (it == mRooms.end()) return;
  cGameManager* game = getGameManager();
  // An icon whose condition fails now is not created at all. One that is created tests the
  // condition again every frame and can disappear later.
  if (!cMiniMapManager::checkIconCondition(game, kind, value, value2)) return;
  Room& r = it->second;
  uint32_t slot = kIconSlots;
  if (kind != cHudMiniMapIcon::kNextPoint) {
    // Takes the first free slot. Slots are filled in order and emptied all together, so the used
    // ones stay without gaps, which the layout loop below depends on. A next point takes no slot.
    for (slot = 0; slot < kIconSlots && r.icons[slot]; ++slot) {
    }
    if (slot == kIconSlots) {
      static bool reported = false;
      reportOnce(reported, "a fifth icon in one room is left out");
      return;
    }
  }
  const int32_t layer = mLayer + (kind == cHudMiniMapIcon::kNextPoint ? 1 : 0);
  // The icon reads these arguments back: the kind and the two values for its condition, and the
  // layer in its setup.
  cHudMiniMapIcon::SPtr icon(new cHudMiniMapIcon(int32_t(kind), int32_t(value), int32_t(value2), layer));
  icon->setContextWord(getContextWord());
  icon->mLayerIndex = mLayerIndex;
  addChild(icon.get());
  icon->QelObjParams::mParent = this;
  icon->setup(mPilotSet);
  QelVec3 at(kRoomSize * float(column), -kRoomSize * float(row), 0.0f);
  // Bit 0 of the flags moves the icon 8 units right and bit 1 moves it 8 units down; 3 does both.
  if (flags & 1) at.x += 8.0f;
  if (flags & 2) at.y -= 8.0f;
  icon->setControllerPosition(at);
  if (kind == cHudMiniMapIcon::kNextPoint) {
    // A room has one next point, so a second one replaces the first.
    endWork(r.next);
    r.next = icon;
  } else {
    r.icons[slot] = icon;
    // Each new icon changes the arrangement of the whole room: the third one gives slots 0 to 2
    // the layout for three, moving the two already there.
    for (uint32_t i = 0; i <= slot; ++i) r.icons[i]->layOut(i, slot + 1);
  }
  // Only visited rooms can be chosen as warp targets. When the list is full, the icon stays on the
  // map but can't be selected.
  if (kind == cHudMiniMapIcon::kWarp && visitedAt(*manager, uint32_t(column), uint32_t(row))) {
    if (mWarpCount >= kMaxWarps) {
      static bool reported = false;
      reportOnce(reported, "a ninth warp point is left out");
      return;
    }
    mWarpRooms[mWarpCount] = index;
    mWarpNumbers[mWarpCount] = mWarpIconCounter - 1;
    ++mWarpCount;
    if (mWarpCount > 1) {
      if (mArrowLeft) setShown(&mArrowLeft->mParams, true);
      if (mArrowRight) setShown(&mArrowRight->mParams, true);
    }
  }
}

bool cHudMiniMapView::arrowsShown() const {
  return mArrowLeft && mArrowRight && mArrowLeft->mParams.mVisible && mArrowRight->mParams.mVisible;
}

void cHudMiniMapView::selectWarp(uint32_t index) {
  mSelectedWarp = index;
  // With no warp listed, even index 0 ends here and hides the cursor. The index is stored in
  // either case.
  if (index >= mWarpCount) {
    setHudSeqVisible(mWarpCursor.get(), false);
    return;
  }
  const Room* r = room(mWarpRooms[index]);
  if (!mWarpCursor || !r || !r->base) return;
  // Elements 12 to 14 are the translation that makeSeq gave the base, so the cursor lands on the
  // room's corner.
  const QelMatrix& m = r->base->mParams.mLocalMatrix;
  mWarpCursor->mParams.mLocalMatrix.setTranslation(QelVec3(m[12], m[13], m[14]));
  setHudSeqVisible(mWarpCursor.get(), true);
}

QelVec3 cHudMiniMapView::getWarpCursorPos() const {
  if (!mWarpCursor) return QelVec3();
  const QelMatrix& m = mWarpCursor->mParams.mLocalMatrix;
  return QelVec3(m[12], m[13], m[14]);
}

void cHudMiniMapView::applyOpacity() {
  // A work's colour is its controller's, written to the node every frame.
  mObjController.mColor[3] = mOpacity;
  mLocalColor[3] = mOpacity;
  // The bases are written here directly; the side lines get the opacity from copyColour at the
  // next refresh.
  for (auto& [index, r] : mRooms)
    if (r.base) r.base->mParams.mLocalColor[3] = mOpacity;
}

void cHudMiniMapView::startSwitchMapOut() { startCoroutine(&cHudMiniMapView::coSwitchMapOut, nullptr, kSecondActionPriority); }
void cHudMiniMapView::startSwitchMapIn() { startCoroutine(&cHudMiniMapView::coSwitchMapIn, nullptr, kSecondActionPriority); }

bool cHudMiniMapView::coSwitchMapOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mOpacity = 1.0f;
  for (;;) {
    mOpacity -= kFadeStep * getDeltaTime();
    // Tested before the value is applied, so a long frame can't put a negative opacity into the
    // colours. The exact 0 is written after the loop, and only then is the view hidden.
    if (mOpacity <= 0.0f) break;
    applyOpacity();
    QEL_CO_YIELD();
  }
  mOpacity = 0.0f;
  applyOpacity();
  mVisible = 0;
  QEL_CO_END();
}

bool cHudMiniMapView::coSwitchMapIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The fade out leaves the view hidden, so it has to be made visible again before the opacity
  // rises.
  mVisible = 1;
  mOpacity = 0.0f;
  for (;;) {
    mOpacity += kFadeStep * getDeltaTime();
    if (mOpacity >= 1.0f) break;
    applyOpacity();
    QEL_CO_YIELD();
  }
  mOpacity = 1.0f;
  applyOpacity();
  QEL_CO_END();
}

bool cHudMiniMapView::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- Icons ----

cHudMiniMapIcon::cHudMiniMapIcon(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}
cHudMiniMapIcon::~cHudMiniMapIcon() = default;

const char* cHudMiniMapIcon::track(uint32_t kind) { return kind < kKindCount ? kIconTracks[kind] : nullptr; }

// These kinds carry a second icon over the dungeon mark: kind 13 draws the track of kind 9,
// icon_item. The result 0 means no overlay, so kind 0 itself can't serve as one.
uint32_t cHudMiniMapIcon::overlayKind(uint32_t kind) {
  switch (kind) {
    case 2: return 6;
    case 13: return 9;
    case 14: return 7;
    case 15: return 8;
    default: return 0;
  }
}

QelVec3 cHudMiniMapIcon::layoutOffset(uint32_t slot, uint32_t count) {
  if (count < 1 || count > 4 || slot >= count) return QelVec3();
  // Slot 1 of 2 has the table entry 8, 4 and lands at x 9, y -5: one unit of margin is added, and
  // y is negated because it runs upwards. An invalid slot or count gives no offset.
  return QelVec3(kLayout[count - 1][slot][0] + 1.0f, -1.0f - kLayout[count - 1][slot][1], 0.0f);
}

void cHudMiniMapIcon::setup(int32_t pilotSet) {
  mPilotSet = setIndex(pilotSet);
  const uint32_t k = kind();
  const char* t = track(k);
  if (!t) return;
  const int32_t layer = mCreateArgs[3];
  // The track of the next point is taken from the map package, those of the other kinds from the
  // chip package.
  const char* package = k == kNextPoint ? cHudMiniMapView::mapPackage(mPilotSet) : cHudMiniMapView::chipPackage(mPilotSet);
  mSprite = createObjSeq(package, nullptr, false);
  mSprite->playTrack(hashName(t), mTrackName.c_str(), true);
  mSprite->setLayer(layer);
  if (const uint32_t over = overlayKind(k)) {
    const char* chips = cHudMiniMapView::chipPackage(mPilotSet);
    mOverlay = createObjSeq(chips, nullptr, false);
    mOverlay->playTrack(hashName("icon_dungeon_other"), mTrackName.c_str(), true);
    mOverlay->setLayer(layer);
    if (QelObjSeq* sub = mOverlay->attachToNode(kOverlayNode, hashName(chips), hashName(track(over)), "", 1.0f))
      sub->setLayer(layer);
    if (QelObjSeq::QelNode* hidden = mOverlay->findNode(kHiddenOverlayNode)) hidden->mParams.mVisible = 0;
  }
}

void cHudMiniMapIcon::layOut(uint32_t slot, uint32_t count) {
  const QelVec3 at = layoutOffset(slot, count);
  if (mSprite) mSprite->mParams.mLocalMatrix.setTranslation(at);
  // The overlay is a sequence of its own, so it has to be moved together with the sprite.
  if (mOverlay) mOverlay->mParams.mLocalMatrix.setTranslation(at);
}

// The kind is a parameter so that the overlay can be tested under its own kind with the values of
// this icon.
bool cHudMiniMapIcon::condition(uint32_t k) const {
  return cMiniMapManager::checkIconCondition(getGameManager(), k, uint32_t(mCreateArgs[1]), uint32_t(mCreateArgs[2]));
}

bool cHudMiniMapIcon::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The overlay is decided once, when the coroutine starts, while the sprite below follows its
  // condition every frame.
  if (mOverlay) setHudSeqVisible(mOverlay.get(), condition(overlayKind(kind())));
  for (;;) {
    setHudSeqVisible(mSprite.get(), condition(kind()));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
