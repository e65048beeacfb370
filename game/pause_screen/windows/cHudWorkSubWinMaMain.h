#pragma once
// The vehicles' main-weapon windows. The pilot-set-1 tank lists its first
// weapon and each later one whose game flag is set, closed up in weapon
// order; rows are keyed by weapon id, nodes taken by the row. Deciding
// equips the cursor row's weapon and writes it to the record. The
// pilot-set-2 vehicle always lists its two weapons, opens with the first
// equipped and writes nothing: its host reads the weapon number itself.
#include <cstdint>
#include <map>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

class cHudWorkSubWinMaMain : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubWinMaMain)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinMaMain>;
  static constexpr int32_t kMaxRows = 3;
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
    bool usesRecord;  // equipped from and written to the record
    SubColor outColor;
  };
  static const Look kMaLook, kOmlLook;

  cHudWorkSubWinMaMain() : cHudWorkSubWinMaMain(0, 0, 0, 0) {}
  cHudWorkSubWinMaMain(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubWinMaMain(a, b, c, d, kMaLook) {}
  ~cHudWorkSubWinMaMain() override;
  static cHudWorkSubWinMaMain* create(cHudWork* host);

  void updateCursor() override;
  void decide() override;
  void onFocusOut() override;
  void onFocusIn() override;
  void getCursorPos(QelVec3& out) override;
  float enterAtPos(QelVec3 position) override;
  QelString getInfoText() override;
  void buildRows() override;

  // The cursor row's weapon id + 1: the weapon's shortcut code.
  int32_t getCursorWeaponNumber() const;
  // The weapon on the cursor row; 0 past the rows.
  int32_t cursorWeapon() const;

  std::map<int32_t, cHudWorkSubWinEquipmentItem> mRows;
  uint8_t mEquipped = 0;
  uint8_t mRowWeapon[kMaxRows] = {};

 protected:
  cHudWorkSubWinMaMain(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look);
  void onStarted() override;
  void onClosing() override;
  uint32_t anchorOf(int32_t row) const;
  const Look& mLook;
};

class cHudWorkSubWinOmlMain : public cHudWorkSubWinMaMain {
  QEL_DECLARE_DTI(cHudWorkSubWinOmlMain)
 public:
  cHudWorkSubWinOmlMain() : cHudWorkSubWinOmlMain(0, 0, 0, 0) {}
  cHudWorkSubWinOmlMain(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubWinMaMain(a, b, c, d, kOmlLook) {}
  static cHudWorkSubWinOmlMain* create(cHudWork* host);
};
