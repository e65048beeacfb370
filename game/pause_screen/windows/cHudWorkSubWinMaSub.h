#pragma once
// The vehicles' sub-weapon windows: one column of rows (icon, frame, name,
// equipped mark, no ammunition). The pilot-set-1 tank lists its first
// sub-weapon and each later one whose game flag is set, in id order
// (mList holds the id of each row); the pilot-set-2 vehicle always lists
// its three. Deciding writes the cursor row's id to the vehicle's selection
// in the record. The cursor starts on row 0 whatever the selection.
#include <cstdint>
#include <map>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

class cGameManager;

class cHudWorkSubWinMaSub : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubWinMaSub)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinMaSub>;
  static constexpr int32_t kMaxRows = 7;
  static constexpr uint8_t kNoRow = 100;
  struct Weapon {
    const char* name;
    const char* icon;
    const char* text;
    int32_t flag;  // 0: always listed
  };
  struct Look {
    int32_t column;
    int32_t count;
    Weapon weapons[kMaxRows];
    uint8_t& (cGameManager::*selection)();
    SubColor outColor;
  };
  static const Look kMaLook, kOmlLook;

  cHudWorkSubWinMaSub() : cHudWorkSubWinMaSub(0, 0, 0, 0) {}
  cHudWorkSubWinMaSub(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubWinMaSub(a, b, c, d, kMaLook) {}
  ~cHudWorkSubWinMaSub() override;
  static cHudWorkSubWinMaSub* create(cHudWork* host);

  void updateCursor() override;
  void decide() override;
  void onFocusOut() override;
  void onFocusIn() override;
  void getCursorPos(QelVec3& out) override;
  float enterAtPos(QelVec3 position) override;
  QelString getInfoText() override;
  void buildRows() override;

  // moveCursor's step, wrapping inside the rows; true when it wrapped.
  bool stepCursor(int8_t step);
  // Sides 0 and 1 the row nearest to the position, 2 the first, 3 the last.
  void enterFromSide(QelVec3 position, int32_t side);
  // The cursor row's sub-weapon id + 4.
  int32_t getShortcutCode() const;
  // The id on the cursor row; 0 past the rows.
  int32_t cursorId() const;

  std::map<int32_t, cHudWorkSubWinEquipmentItem> mRows;
  uint8_t mEquipped = 0;
  uint8_t mList[kMaxRows];
  uint8_t mIsAxelLine = 0;
  uint8_t mAxelPage = 0;

 protected:
  cHudWorkSubWinMaSub(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look);
  void onClosing() override;
  int32_t selection() const;
  uint32_t anchorOf(int32_t row) const;
  const Look& mLook;
};

class cHudWorkSubWinOmlSub : public cHudWorkSubWinMaSub {
  QEL_DECLARE_DTI(cHudWorkSubWinOmlSub)
 public:
  cHudWorkSubWinOmlSub() : cHudWorkSubWinOmlSub(0, 0, 0, 0) {}
  cHudWorkSubWinOmlSub(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubWinMaSub(a, b, c, d, kOmlLook) {}
  static cHudWorkSubWinOmlSub* create(cHudWork* host);
};
