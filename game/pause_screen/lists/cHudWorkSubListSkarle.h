#pragma once
// The guest pilot's lists: the main weapon, the sub-weapons of both views in
// a two-column grid, the counter, the extra items, the keys and the four
// shortcut buttons (side view ZL and ZR, top view ZL and ZR). The host keeps
// what is chosen and assigned; the lists show it.
#include <cstddef>
#include <cstdint>

#include "game/pause_screen/lists/cHudWorkSubListBase.h"

// The track names of a list, by kind.
struct SubListTracks {
  const char* select;     // 0: none
  const char* cursor;     // 0: none
  const char* titleIcon;
  const char* titleNode;
  const char* layout;
  const char* frame;      // at rest
  const char* frameIn;
  const char* frameOut;
};
uint32_t subListTrack(const SubListTracks& tracks, int32_t kind);

// An item of a guest list with its id for icons and shortcuts.
struct SubListEntry {
  SubListItemRecord item;
  SubListNodeRecord nodes;
  int32_t id;
};

// A guest list of a constant table of plain rows.
class cHudWorkSubListSkarleTable : public cHudWorkSubListSkarleBase {
  QEL_DECLARE_DTI(cHudWorkSubListSkarleTable)
 public:
  cHudWorkSubListSkarleTable() : cHudWorkSubListSkarleTable(0, 0, 0, 0) {}
  cHudWorkSubListSkarleTable(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubListSkarleBase(a, b, c, d) {}

  void createSequences() override;
  uint32_t getTrackHash(int32_t kind, int32_t language, int32_t set) override;
  void getCursorPos(int32_t row, QelVec3& out) override;
  void getRowItem(int32_t row, uint32_t& iconTrack, int32_t& id) override;
  uint32_t findIconById(int32_t id) override;
  const char* getRowTextLabel(int32_t row) override;

  // Takes its tracks and the rows of `entries`; the ids are answered only
  // with `ids`.
  template <size_t N>
  void useTable(const SubListTracks& tracks, const SubListEntry (&entries)[N], bool ids) {
    mTracks = &tracks;
    mEntries = entries;
    mEntryCount = int32_t(N);
    mHasIds = ids;
  }

  // The list's table; the ids are answered only where mHasIds.
  const SubListTracks* mTracks = nullptr;
  const SubListEntry* mEntries = nullptr;
  int32_t mEntryCount = 0;
  bool mHasIds = false;
  RowMaker mRowMaker = &cHudWorkSubListBase::makeRow<cHudWorkSubListItemBase>;

 protected:
  const SubListEntry* entryOfRow(int32_t row) const;
};

class cHudWorkSubListSkarleWeaponMain : public cHudWorkSubListSkarleTable {
  QEL_DECLARE_DTI(cHudWorkSubListSkarleWeaponMain)
 public:
  cHudWorkSubListSkarleWeaponMain() : cHudWorkSubListSkarleWeaponMain(0, 0, 0, 0) {}
  cHudWorkSubListSkarleWeaponMain(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListSkarleWeaponMain* create(cHudWork* host);
};

class cHudWorkSubListSkarleWeaponCounter : public cHudWorkSubListSkarleTable {
  QEL_DECLARE_DTI(cHudWorkSubListSkarleWeaponCounter)
 public:
  cHudWorkSubListSkarleWeaponCounter() : cHudWorkSubListSkarleWeaponCounter(0, 0, 0, 0) {}
  cHudWorkSubListSkarleWeaponCounter(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListSkarleWeaponCounter* create(cHudWork* host);
};

class cHudWorkSubListSkarleMisc : public cHudWorkSubListSkarleTable {
  QEL_DECLARE_DTI(cHudWorkSubListSkarleMisc)
 public:
  cHudWorkSubListSkarleMisc() : cHudWorkSubListSkarleMisc(0, 0, 0, 0) {}
  cHudWorkSubListSkarleMisc(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListSkarleMisc* create(cHudWork* host);
};

// Key rows: the number over the key icon, both of the item package, no
// icon frame; the list never recolours them.
class cHudWorkSubListSkarleKey : public cHudWorkSubListSkarleTable {
  QEL_DECLARE_DTI(cHudWorkSubListSkarleKey)
 public:
  class cHudWorkSubListItemKey : public cHudWorkSubListItemBase {
    QEL_DECLARE_DTI(cHudWorkSubListItemKey)
   public:
    cHudWorkSubListItemKey() : cHudWorkSubListItemKey(0, 0, 0, 0) {}
    cHudWorkSubListItemKey(int32_t a, int32_t b, int32_t c, int32_t d);
    void setupRow(const char* package, QelObjSeq* frame, const SubListItemRecord& item,
                  const SubListNodeRecord& nodes, int32_t layer) override;
  };

  cHudWorkSubListSkarleKey() : cHudWorkSubListSkarleKey(0, 0, 0, 0) {}
  cHudWorkSubListSkarleKey(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListSkarleKey* create(cHudWork* host);
  void updateCursor(bool refreshRows) override;
};

// A shortcut button row: the button, an empty slot, and the icon of what is
// put on it.
class cHudWorkSubListItemShortcut : public cHudWorkSubListItemBase {
  QEL_DECLARE_DTI(cHudWorkSubListItemShortcut)
 public:
  cHudWorkSubListItemShortcut() : cHudWorkSubListItemShortcut(0, 0, 0, 0) {}
  cHudWorkSubListItemShortcut(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubListItemBase(a, b, c, d) {}
  ~cHudWorkSubListItemShortcut() override;
  void setupRow(const char* package, QelObjSeq* frame, const SubListItemRecord& item,
                const SubListNodeRecord& nodes, int32_t layer) override;
  // 0 shows the empty slot.
  void setIcon(uint32_t iconTrack);
  // The icon shown; 0 for the empty slot.
  uint32_t shownIcon() const;

  QelObjSeq::SPtr mEmptySeq;
};

// What a shortcut button takes or gives: the icon and the item id.
struct SubListShortcutItem {
  uint32_t iconTrack = 0;
  int32_t id = 0;
};

// Rows 0 and 1 the side view's ZL and ZR, 2 and 3 the top view's; the row
// items hold the ids put on the buttons.
class cHudWorkSubListSkarleShortcut : public cHudWorkSubListSkarleTable {
  QEL_DECLARE_DTI(cHudWorkSubListSkarleShortcut)
 public:
  cHudWorkSubListSkarleShortcut() : cHudWorkSubListSkarleShortcut(0, 0, 0, 0) {}
  cHudWorkSubListSkarleShortcut(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListSkarleShortcut* create(cHudWork* host);
  void createSequences() override;
  void getCursorPos(int32_t, QelVec3& out) override { out = QelVec3(); }
  void getRowItem(int32_t, uint32_t&, int32_t&) override {}
  uint32_t findIconById(int32_t) override { return 0; }
  const char* getRowTextLabel(int32_t) override { return ""; }

  // The buttons of the view (0 side, 1 top) blink while on.
  void setPressed(bool on, int32_t view);
  // Row b takes row a's icon and id, row a the new item.
  void moveAssignment(int32_t a, int32_t b, const SubListShortcutItem& item);
  // The row's icon and id; nothing for a row the list lacks.
  void putOnRow(int32_t row, uint32_t iconTrack, int32_t id);
  cHudWorkSubListItemShortcut* shortcutRow(int32_t row) const;

  uint8_t mPressed = 0;
};

// The sub-weapons of both views: line 0 the two weapons both views use,
// lines 1 to 4 the side view's on the left and the top view's on the right.
class cHudWorkSubListSkarleWeaponSub : public cHudWorkSubListSkarleBase {
  QEL_DECLARE_DTI(cHudWorkSubListSkarleWeaponSub)
 public:
  static constexpr int32_t kItems = 9, kLines = 5, kColumns = 2;
  enum View : uint8_t { kBoth = 0, kSide = 1, kTop = 2 };
  struct Weapon {
    SubListItemRecord item;
    SubListNodeRecord nodes;
    View view;
    int32_t number;  // in its view's weapon set
    int32_t id;      // for icons and shortcuts
    int8_t line, column;
  };
  static const Weapon kWeapons[kItems];
  // Item index by cell; -1 for the empty cell (4, 1).
  static const int32_t kStaticGrid[kLines][kColumns];

  cHudWorkSubListSkarleWeaponSub() : cHudWorkSubListSkarleWeaponSub(0, 0, 0, 0) {}
  cHudWorkSubListSkarleWeaponSub(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubListSkarleWeaponSub* create(cHudWork* host);

  void createSequences() override;
  uint32_t getTrackHash(int32_t kind, int32_t language, int32_t set) override;
  // By item index: the place of that item's node record.
  void getCursorPos(int32_t item, QelVec3& out) override;
  void getRowItem(int32_t row, uint32_t& iconTrack, int32_t& id) override;
  const char* getRowTextLabel(int32_t row) override;
  void setCursor(int32_t row) override;
  void updateCursor(bool refreshRows) override;

  int32_t buildGroup(int32_t group, int32_t first, const Weapon* weapons, int32_t count);
  // The rows of the weapon numbers of each view; -1 marks none.
  void setAssigned(int32_t sideNumber, int32_t topNumber);
  // The icon of the first weapon of the id that the button's view uses.
  uint32_t findIconForShortcut(int32_t id, int32_t shortcutRow) const;
  int32_t setGridCursor(int32_t line, int32_t column);
  int32_t moveGridCursor(int32_t lineStep, int32_t columnStep);
  void getLastRowGridPos(int32_t& line, int32_t& column) const;
  // The weapon of the row; null for an empty slot.
  const Weapon* weaponOfRow(int32_t row) const;

  int8_t mGridLine = 0;
  int8_t mGridColumn = 0;
  int32_t mSideAssigned = -1;
  int32_t mTopAssigned = -1;
  int32_t mGrid[kLines][kColumns] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};

 private:
  int32_t cell(int32_t line, int32_t column) const;
};
