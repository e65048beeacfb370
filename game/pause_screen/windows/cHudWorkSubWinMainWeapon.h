#pragma once
// The main-weapon windows: the pilot-set-1 pilot's weapons that the gun
// level allows, one row each, equipped on decide and written to the game
// record; and the pilot-set-2 pilot's window of one fixed row that writes
// nothing.
#include <cstdint>
#include <map>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

class cHudWorkSubWinMainWeaponVer2 : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubWinMainWeaponVer2)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinMainWeaponVer2>;
  struct Row {
    const char* name;
    const char* icon;
    const char* text;
  };
  static constexpr int32_t kMaxLevel = 7;
  static const Row kRows[kRowNodeCount];

  cHudWorkSubWinMainWeaponVer2() : cHudWorkSubWinMainWeaponVer2(0, 0, 0, 0) {}
  cHudWorkSubWinMainWeaponVer2(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubWinMainWeaponVer2() override;
  static cHudWorkSubWinMainWeaponVer2* create(cHudWork* host);

  void updateCursor() override;
  void decide() override;
  void onFocusOut() override;
  void onFocusIn() override;
  void getCursorPos(QelVec3& out) override;
  float enterAtPos(QelVec3 position) override;
  QelString getInfoText() override;
  // Rows from the gun level (clamped to 7) and the selection; a selection
  // past the rows marks none.
  void buildRows() override;

  std::map<int32_t, cHudWorkSubWinEquipmentItem> mRows;
  QelObjSeq::SPtr mEnFrameSeq;
  uint8_t mEquipped = 0;

 protected:
  // For the variant, which makes its sequences itself.
  enum class Sequences { kOwn };
  cHudWorkSubWinMainWeaponVer2(int32_t a, int32_t b, int32_t c, int32_t d, Sequences);
  void onStarted() override;
  void onClosing() override;
  // The anchor of a row.
  virtual uint32_t anchorOf(int32_t row) const;
};

// The pilot-set-2 pilot's window: one row at "m_text01" / "m_icon01" on
// anchor "g_01", equipped in the window only.
class cHudWorkSubWinLismeMain : public cHudWorkSubWinMainWeaponVer2 {
  QEL_DECLARE_DTI(cHudWorkSubWinLismeMain)
 public:
  cHudWorkSubWinLismeMain() : cHudWorkSubWinLismeMain(0, 0, 0, 0) {}
  cHudWorkSubWinLismeMain(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubWinLismeMain* create(cHudWork* host);

  void decide() override;
  float enterAtPos(QelVec3 position) override;
  void buildRows() override;

 protected:
  void onStarted() override {}
  void onClosing() override;
  uint32_t anchorOf(int32_t) const override;
};
