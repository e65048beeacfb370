#pragma once
// The key-item windows: the pilot-set-1 pilot's owned key items as icons in
// a grid of two columns and up to three rows, whose cursor can leave at every
// edge; and the pilot-set-2 pilot's list of at most one item. They only show.
#include <cstdint>
#include <map>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

class cHudWorkSubWinKey : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubWinKey)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinKey>;
  static constexpr int32_t kItems = 6, kFirstFlag = 248;
  struct Item {
    const char* picture;
    const char* text;
  };
  static const Item kItemTable[kItems];
  static const uint32_t kItemNodes[kItems];
  static const uint32_t kAnchors[kItems];

  cHudWorkSubWinKey() : cHudWorkSubWinKey(0, 0, 0, 0) {}
  cHudWorkSubWinKey(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubWinKey() override;
  static cHudWorkSubWinKey* create(cHudWork* host);

  // Wraps over the grid rows; without items the cursor stays 0.
  void moveCursor(int8_t step) override;
  void updateCursor() override;
  void onFocusOut() override {}
  void onFocusIn() override {}
  void getCursorPos(QelVec3& out) override;
  QelString getInfoText() override;
  void buildRows() override;

  // Up and down; true when the cursor left the grid.
  bool stepRow(int8_t step);
  // Left and right; true when the cursor left the grid or stepped onto the
  // empty cell of a short last row.
  bool stepColumn(int8_t step);
  // Places the cursor for a focus coming from a side (0 left, 1 right, 2 top,
  // 3 bottom); answers the distance to the chosen anchor.
  virtual float enterFromSide(QelVec3 position, int32_t side);

  // Keyed by grid position 2 x row + column.
  std::map<uint32_t, cHudWorkSubWinKeyItem> mRows;
  int8_t mColumn = 0;
  int8_t mItemCount = 0;
  int8_t mGridRows = 0;
  int8_t mGridColumns = 0;
  uint8_t mLastRowSingle = 0;
  uint8_t mIsEmpty = 0;

 protected:
  cHudWorkSubWinKey(int32_t a, int32_t b, int32_t c, int32_t d, int32_t column);
  int32_t cellOf(int32_t row, int32_t column) const;
  bool hasCell(int32_t row, int32_t column) const { return mRows.count(cellOf(row, column)) != 0; }
  void noteEmpty();
};

// The pilot-set-2 pilot's key window: item 0 while game flag 306 is set.
class cHudWorkSubWinLismeKey : public cHudWorkSubWinKey {
  QEL_DECLARE_DTI(cHudWorkSubWinLismeKey)
 public:
  cHudWorkSubWinLismeKey() : cHudWorkSubWinLismeKey(0, 0, 0, 0) {}
  cHudWorkSubWinLismeKey(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubWinLismeKey* create(cHudWork* host);

  void moveCursor(int8_t step) override;
  void updateCursor() override;
  void getCursorPos(QelVec3& out) override;
  QelString getInfoText() override;
  void buildRows() override;
  // Wraps over the items, reporting a wrap.
  bool stepCursor(int8_t step);
  float enterFromSide(QelVec3 position, int32_t side) override;
};
