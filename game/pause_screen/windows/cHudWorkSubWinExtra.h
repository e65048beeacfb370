#pragma once
// The extra-item window: coins (counted from eight flags) and five single
// items, one icon row each, in a vertical list beside the key items; shared
// by the pilot sub-screens of pilot sets 1 (first creation value 0) and 2
// (value 1), which picks the package and the frame colour. It only shows.
#include <cstdint>
#include <map>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

class cHudWorkSubWinExtra : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubWinExtra)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinExtra>;
  // The packages hold three rows of nodes.
  static constexpr int32_t kRowSlots = 3;
  static constexpr int32_t kFirstCoinFlag = 286, kCoinFlags = 8;
  enum class Shows { kIcon, kIconAndBase, kCoins };
  struct Item {
    int32_t flag;  // 0: the coins
    const char* icon;
    const char* text;
    Shows shows;
  };
  static constexpr int32_t kItems = 6;
  static const Item kItemTable[kItems];
  static const uint32_t kItemNodes[kRowSlots];
  static const uint32_t kAnchors[kRowSlots];

  cHudWorkSubWinExtra() : cHudWorkSubWinExtra(0, 0, 0, 0) {}
  cHudWorkSubWinExtra(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubWinExtra() override;
  // Creation values (set, 0, 0, 0): 0 for pilot set 1, 1 for pilot set 2.
  static cHudWorkSubWinExtra* create(cHudWork* host, int32_t set);

  // Wraps over the three row slots.
  void moveCursor(int8_t step) override;
  void updateCursor() override;
  void onFocusOut() override {}
  void onFocusIn() override {}
  void getCursorPos(QelVec3& out) override;
  float enterAtPos(QelVec3 position) override;
  QelString getInfoText() override;
  virtual void createSequences();
  void buildRows() override;

  // The hosts' vertical move over the listed rows; true when it wrapped.
  bool stepCursor(int8_t step);
  // Side 3 the last row, any other the first; answers its anchor's y.
  float enterFromSide(QelVec3 position, int32_t side);

  std::map<uint32_t, cHudWorkSubWinKeyItem> mRows;
  uint8_t mIsEmpty = 0;

 protected:
  void onClosing() override;

 private:
  void addItemRows();
  uint32_t anchorOf(int32_t row) const;
};
