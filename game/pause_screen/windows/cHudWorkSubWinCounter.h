#pragma once
// The counter-weapon windows: the pilot-set-1 pilot's owned counters (at
// most three), equipped on decide and written to the game record; and the
// pilot-set-2 pilot's window of its one special move, which writes nothing.
#include <cstdint>
#include <map>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

class cHudWorkSubWinCounter : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubWinCounter)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinCounter>;
  static constexpr int32_t kCounters = 3;
  struct Counter {
    const char* name;
    const char* icon;
    const char* text;
    int32_t flag;  // listed while set; 0 always
  };
  static const Counter kCounterTable[kCounters];
  static const uint32_t kAnchors[kCounters];

  cHudWorkSubWinCounter() : cHudWorkSubWinCounter(0, 0, 0, 0) {}
  cHudWorkSubWinCounter(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubWinCounter() override;
  static cHudWorkSubWinCounter* create(cHudWork* host);

  void updateCursor() override;
  void decide() override;
  void onFocusOut() override;
  void onFocusIn() override;
  void getCursorPos(QelVec3& out) override;
  float enterAtPos(QelVec3 position) override;
  QelString getInfoText() override;
  void buildRows() override;

  // Keyed by counter id, not by display position.
  std::map<uint32_t, cHudWorkSubWinEquipmentItem> mRows;
  uint8_t mEquipped = 0;
  uint8_t mRowIds[kCounters] = {};

 protected:
  // The window's sequences from the package column.
  cHudWorkSubWinCounter(int32_t a, int32_t b, int32_t c, int32_t d, int32_t column);
  void onClosing() override;
  // The counter id under the cursor.
  uint8_t cursorId() const;
};

// The pilot-set-2 pilot's window: one row, "Unchained.D.D.F", at "c_text01"
// / "c_icon01" on anchor "s_01".
class cHudWorkSubWinLismeCounter : public cHudWorkSubWinCounter {
  QEL_DECLARE_DTI(cHudWorkSubWinLismeCounter)
 public:
  cHudWorkSubWinLismeCounter() : cHudWorkSubWinLismeCounter(0, 0, 0, 0) {}
  cHudWorkSubWinLismeCounter(int32_t a, int32_t b, int32_t c, int32_t d);
  static cHudWorkSubWinLismeCounter* create(cHudWork* host);

  void updateCursor() override;
  void decide() override;
  void onFocusIn() override;
  void getCursorPos(QelVec3& out) override;
  float enterAtPos(QelVec3 position) override;
  void buildRows() override;
  // The host's vertical move: wraps inside the one row, reporting a wrap.
  bool stepCursor(int8_t step);

 protected:
  void onStarted() override;
};
