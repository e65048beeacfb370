#pragma once
// The list panels of the guest's sub-screen pages: a frame with a title
// icon, up to ten rows of an item text and an item icon, a cursor, a
// highlight and an equipped mark. A list reads no keys, plays no sounds and
// writes no game state: its host opens it (mState 1), closes it (mState 2),
// gives it the focus, moves its cursor and asks what its rows hold. The list
// ends itself (mState 3) when its out-track has played.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

// One item of a list's constant table.
struct SubListItemRecord {
  uint32_t textTrack;  // in the panel package
  uint32_t iconTrack;  // in "Item_Pl03.osb"; 0 = no icon
  int32_t flag;        // 0 = always listed, else only while the game flag is set
  const char* label;   // help line key; null where none
};
// Where the k-th row stands.
struct SubListNodeRecord {
  uint32_t textNode;    // in the frame sequence
  uint32_t iconNode;    // in the frame sequence
  uint32_t cursorNode;  // in the layout sequence; 0 where the list has no cursor
};

constexpr const char* kSubListItemPackage = "Item_Pl03.osb";

class cHudWorkSubListBase : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkSubListBase)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubListBase>;
  static constexpr int32_t kMaxRows = 10;
  enum State : uint8_t { kWaiting = 0, kOpen = 1, kClose = 2, kEnded = 3 };
  // Track kinds of getTrackHash.
  enum TrackKind : int32_t {
    kTrackSelect = 0, kTrackCursor = 1, kTrackLayout = 2, kTrackFrame = 3, kTrackTitleIcon = 4,
    kTrackTitleNode = 5, kTrackFrameIn = 6, kTrackFrameOut = 7,
  };

  // One row: a text, an icon with its frame and the equipped mark.
  class cHudWorkSubListItemBase : public cHudWork {
    QEL_DECLARE_DTI(cHudWorkSubListItemBase)
   public:
    cHudWorkSubListItemBase() : cHudWorkSubListItemBase(0, 0, 0, 0) {}
    cHudWorkSubListItemBase(int32_t a, int32_t b, int32_t c, int32_t d);
    ~cHudWorkSubListItemBase() override;

    virtual void setupRow(const char* package, QelObjSeq* frame, const SubListItemRecord& item,
                          const SubListNodeRecord& nodes, int32_t layer);
    // Only the equipped mark shows anything: it is visible exactly when
    // equipped.
    virtual void setMarks(bool lit, bool equipped);
    virtual void attachToFrame(QelObjSeq* textOwner, QelObjSeq* iconOwner);

    void setTextColor(const float (&color)[4]);

    QelObjSeq::SPtr mTextSeq;
    QelObjSeq::SPtr mIconSeq;
    QelObjSeq::SPtr mIconFrameSeq;
    QelObjSeq::SPtr mEquipMarkSeq;
    uint32_t mTextNode = 0;
    uint32_t mIconNode = 0;
    uint8_t mShowIconFrame = 1;
  };
  using RowMaker = cHudWorkSubListItemBase* (*)();
  template <class R>
  static cHudWorkSubListItemBase* makeRow() {
    return new R;
  }

  cHudWorkSubListBase() : cHudWorkSubListBase(0, 0, 0, 0) {}
  // a is the panel set: the column of the sub-screen's package table.
  cHudWorkSubListBase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubListBase() override;

  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coActionWait(QEL_CO_PARAMS);
  virtual bool coActionMain(QEL_CO_PARAMS);
  virtual bool coActionEnd(QEL_CO_PARAMS);
  // The five sequences; the lists extend it with their rows.
  virtual void createSequences();
  // The package of the sub-screen's table for the language and the column;
  // row 0 and column 0 for values outside it.
  virtual const char* getPanelOsbName(int32_t language, int32_t set);
  virtual uint32_t getTrackHash(int32_t kind, int32_t language, int32_t set);
  // Clamped to the rows; -1 without rows.
  virtual void setCursor(int32_t row);
  // Wraps inside the rows.
  virtual void moveCursor(int8_t step);
  virtual void updateCursor(bool refreshRows);
  virtual void setActive(bool on);
  // Rows outside the list answer (0, 0, 0), no item and the empty label.
  virtual void getCursorPos(int32_t row, QelVec3& out);
  virtual void getRowItem(int32_t row, uint32_t& iconTrack, int32_t& id);
  virtual uint32_t findIconById(int32_t id);
  virtual const char* getRowTextLabel(int32_t row);

  void attachRows();
  void equipCursorRow();
  // The package of this list: the application's language, the panel set.
  const char* panelPackage();
  bool hasRow(int32_t row) const { return row >= 0 && row < mRowCount && row < kMaxRows; }

  QelObjSeq::SPtr mSelectSeq;
  QelObjSeq::SPtr mIconSeq;
  QelObjSeq::SPtr mCursorSeq;
  QelObjSeq::SPtr mLayoutSeq;
  QelObjSeq::SPtr mFrameSeq;
  QelTSharedPointer<cHudWorkSubListItemBase> mRows[kMaxRows];
  int32_t mRowItem[kMaxRows] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  float mEquippedColor[4] = {189 / 255.0f, 190 / 255.0f, 189 / 255.0f, 1.0f};
  float mCursorColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float mNormalColor[4] = {115 / 255.0f, 117 / 255.0f, 115 / 255.0f, 1.0f};
  int32_t mCursor = 0;
  int32_t mRowCount = 0;
  int32_t mEquipped = -1;
  uint8_t mState = kWaiting;
  uint8_t mActive = 0;

 protected:
  // A sequence of the package on the layer, playing the track (none for 0)
  // with its nodes reset.
  QelObjSeq* makeListSeq(const char* package, int32_t layer, uint32_t track, bool visible);
};
using cHudWorkSubListItemBase = cHudWorkSubListBase::cHudWorkSubListItemBase;

// The common base of the guest's lists: rows from an item table filtered by
// game flags, and node places of the layout.
class cHudWorkSubListSkarleBase : public cHudWorkSubListBase {
  QEL_DECLARE_DTI(cHudWorkSubListSkarleBase)
 public:
  cHudWorkSubListSkarleBase() : cHudWorkSubListSkarleBase(0, 0, 0, 0) {}
  cHudWorkSubListSkarleBase(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubListBase(a, b, c, d) {}
  ~cHudWorkSubListSkarleBase() override;

  // Rows of the listed items in table order, the k-th made on node record
  // k; the slots after them emptied. Answers the rows made.
  int32_t buildRows(const SubListItemRecord* items, const SubListNodeRecord* nodes, int32_t count, RowMaker row);
  // The node's local place in the layout; (0, 0, 0) when it has none.
  QelVec3 getNodePos(uint32_t node);

 protected:
  // A row of the list: under the list, set up on the record.
  cHudWorkSubListItemBase* addRow(int32_t slot, RowMaker maker, int32_t item, const SubListItemRecord& record,
                                  const SubListNodeRecord& nodes);
  void clearRowsFrom(int32_t slot);
};

// A new list of class L with creation values (set, 0, 0, 0) under the host.
template <class L>
L* createSubList(cHudWork* host, int32_t set) {
  L* list = new L(set, 0, 0, 0);
  list->setContextWord(host->getContextWord());
  list->mLayerIndex = host->mLayerIndex;
  host->addChild(list);
  list->QelObjParams::mParent = host;
  return list;
}
