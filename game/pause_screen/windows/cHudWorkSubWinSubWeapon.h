#pragma once
// The pilot-set-1 pilot's sub-weapon window: the owned sub-weapons on up to
// five lines of two columns. Three pairs share a line and show one member at
// a time; deciding the line of the selected member switches the pair. Each
// entry shows its ammunition as count and maximum, two digits each.
#include <cstdint>
#include <map>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

// A sub-weapon entry: the equipment row with five ammunition digits (count
// tens, count ones, separator, maximum tens, maximum ones), coloured with the
// name.
class cHudWorkSubWinEquipmentSub : public cHudWorkSubWinEquipmentItem {
 public:
  static constexpr int32_t kDigits = 5;
  cHudWorkSubWinEquipmentSub() = default;
  cHudWorkSubWinEquipmentSub(const cHudWorkSubWinEquipmentSub&) = default;
  cHudWorkSubWinEquipmentSub& operator=(const cHudWorkSubWinEquipmentSub&) = default;
  ~cHudWorkSubWinEquipmentSub() override;

  void setSequences(QelObjSeq::SPtr icon, QelObjSeq::SPtr back, QelObjSeq::SPtr label, QelObjSeq::SPtr mark);
  void setColor(const SubColor& color) override;
  // Five digits of the pilot's package as children of the work, on layer 28:
  // "0" four times and "Slash".
  void createCountSeqs(cWork& work);
  // Two digits each; values past 99 show 99.
  void setCount(uint8_t count, uint8_t maximum);
  // Digit k (1 to 5) on node "0L_0k" of the text layer, L the line + 1.
  void attachCountSeqs(QelObjSeq* text, int32_t line);
  // Shows or hides all nine sequences.
  void setShown(uint8_t shown);

  QelObjSeq::SPtr mCountSeqs[kDigits];
  uint8_t mIsShown = 0;
};

class cHudWorkSubWinSubWeapon : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubWinSubWeapon)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinSubWeapon>;
  static constexpr int32_t kLines = 5, kColumns = 2, kEntries = 8;
  static constexpr uint8_t kEmptyCell = 100;
  static constexpr uint8_t kAxel = 7;
  struct Entry {
    const char* name;
    const char* icon;
    const char* text;
    int32_t column;
    uint8_t maximum;
  };
  static const Entry SubWeaponEntryTable[kEntries];

  cHudWorkSubWinSubWeapon() : cHudWorkSubWinSubWeapon(0, 0, 0, 0) {}
  cHudWorkSubWinSubWeapon(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubWinSubWeapon() override;
  static cHudWorkSubWinSubWeapon* create(cHudWork* host);

  // mRowCount is the last line here: the cursor wraps past it.
  void moveCursor(int8_t step) override;
  void updateCursor() override;
  void decide() override;
  void onFocusOut() override;
  void onFocusIn() override;
  void getCursorPos(QelVec3& out) override;
  float enterAtPos(QelVec3 position) override;
  QelString getInfoText() override;

  // moveCursor's step; true when the cursor wrapped.
  bool stepCursor(int8_t step);
  // Sides 0 and 1 the line nearest to the position, 2 the first, 3 the last.
  void enterFromSide(QelVec3 position, int32_t side);
  // The shown entry of the cursor line + 9.
  int32_t getShortcutCode();

  std::map<int32_t, cHudWorkSubWinEquipmentSub> mRows;
  uint8_t mEquipped = 0;
  uint8_t mGrid[kLines][kColumns];
  uint8_t mCellLine[kLines][kColumns] = {};
  int32_t mPairLine[kLines] = {};
  uint8_t mIsAxelLine = 0;
  uint8_t mAxelPage = 0;

 protected:
  void buildRows() override;
  void onClosing() override;

 private:
  void buildEntry(int32_t id, int32_t line, int32_t column, bool shown);
  void syncWithGameManager();
  void updateCursorLook();
  void updateAxelLine();
  // The id of the shown entry of the cursor line; 0 for none.
  int32_t shownId();
  cHudWorkSubWinEquipmentSub* row(int32_t id);
  int32_t selection() const;
  bool isSelected(int32_t id) const { return id == selection(); }
  int32_t cursorLine() const;
};
