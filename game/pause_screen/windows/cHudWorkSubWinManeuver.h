#pragma once
// The vehicles' maneuver windows. The pilot-set-1 tank lists Terrun-Sys and
// Dive always and Hover and R-Jump once their game flags are set, closed up
// in index order; every maneuver but the first has an on/off switch kept in
// the record's ability word, read when the rows are built and written on
// every decide. The pilot-set-2 vehicle shows its two maneuvers, always on,
// with no switch to turn.
#include <cstdint>
#include <map>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

// A maneuver row: the equipment row and its switch.
class cHudWorkSubWinManeuvertItem : public cHudWorkSubWinEquipmentItem {
 public:
  cHudWorkSubWinManeuvertItem() = default;
  cHudWorkSubWinManeuvertItem(const cHudWorkSubWinManeuvertItem&) = default;
  cHudWorkSubWinManeuvertItem& operator=(const cHudWorkSubWinManeuvertItem&) = default;
  ~cHudWorkSubWinManeuvertItem() override;

  void setSequences(QelObjSeq::SPtr icon, QelObjSeq::SPtr back, QelObjSeq::SPtr label, QelObjSeq::SPtr mark,
                    QelObjSeq::SPtr onOff);

  QelObjSeq::SPtr mSwitchSeq;
};

class cHudWorkSubWinMaManeuver : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubWinMaManeuver)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinMaManeuver>;
  static constexpr int32_t kMaxRows = 4;
  struct Maneuver {
    const char* name;
    const char* icon;
    const char* text;
    int32_t flag;   // 0: always listed
    uint32_t mask;  // bits of the ability word; 0 cannot be switched
  };
  struct Look {
    int32_t column;
    int32_t count;
    Maneuver maneuvers[kMaxRows];
    const char* switchNodes[kMaxRows];  // by display row
    SubColor outColor;
  };
  static const Look kMaLook, kOmlLook;

  cHudWorkSubWinMaManeuver() : cHudWorkSubWinMaManeuver(0, 0, 0, 0) {}
  cHudWorkSubWinMaManeuver(int32_t a, int32_t b, int32_t c, int32_t d)
      : cHudWorkSubWinMaManeuver(a, b, c, d, kMaLook) {}
  ~cHudWorkSubWinMaManeuver() override;
  static cHudWorkSubWinMaManeuver* create(cHudWork* host);

  void updateCursor() override;
  // Turns the cursor row's maneuver on or off; the first row has no switch.
  void decide() override;
  void onFocusOut() override;
  void onFocusIn() override;
  void getCursorPos(QelVec3& out) override;
  float enterAtPos(QelVec3 position) override;
  QelString getInfoText() override;
  void buildRows() override;

  // The maneuver on the cursor row; 0 past the rows.
  int32_t cursorManeuver() const;

  std::map<int32_t, cHudWorkSubWinManeuvertItem> mRows;
  uint8_t mRowManeuver[kMaxRows] = {};
  uint8_t mManeuverOn[kMaxRows] = {};

 protected:
  cHudWorkSubWinMaManeuver(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look);
  void onStarted() override;
  void onClosing() override;
  uint32_t anchorOf(int32_t row) const;
  cHudWorkSubWinManeuvertItem* row(int32_t maneuver);
  // The row of a maneuver with its five sequences, on the display row's
  // nodes (the switch too when hangSwitch).
  cHudWorkSubWinManeuvertItem makeRow(int32_t maneuver, int32_t displayRow, uint32_t switchTrack, bool hangSwitch);
  void hangRow(cHudWorkSubWinManeuvertItem& item, int32_t displayRow);
  // Shows each switchable row's mark and colour by its state.
  void paintByState(int32_t except);
  const Look& mLook;
};

class cHudWorkSubWinOmlManeuver : public cHudWorkSubWinMaManeuver {
  QEL_DECLARE_DTI(cHudWorkSubWinOmlManeuver)
 public:
  cHudWorkSubWinOmlManeuver() : cHudWorkSubWinOmlManeuver(0, 0, 0, 0) {}
  cHudWorkSubWinOmlManeuver(int32_t a, int32_t b, int32_t c, int32_t d)
      : cHudWorkSubWinMaManeuver(a, b, c, d, kOmlLook) {}
  static cHudWorkSubWinOmlManeuver* create(cHudWork* host);

  void updateCursor() override;
  void decide() override {}
  void onFocusOut() override;
  void buildRows() override;
};
