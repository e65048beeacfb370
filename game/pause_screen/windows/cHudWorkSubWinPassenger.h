#pragma once
// The vehicles' passenger windows: a horizontal row of portraits. The first
// passenger talks with the pilot; the second calls the wormhole, which
// carries the parked vehicle to the pilot where it may be used. The
// pilot-set-1 tank always carries both; the pilot-set-2 vehicle carries the
// second once game flag 164 is set.
#include <cstdint>
#include <map>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

class cHudWorkSubWinPassenger : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubWinPassenger)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubWinPassenger>;
  static constexpr int32_t kMaxRows = 2;
  // What choosing a passenger asks of the host.
  enum Choice : uint8_t { kTalk = 0, kWormholeRefused = 1, kWormholeRequested = 2 };
  struct Look {
    int32_t column;
    const char* texts[kMaxRows];
    int32_t secondFlag;  // 0: the second passenger always rides
    SubColor outColor;
  };
  static const Look kMaLook, kOmlLook;

  cHudWorkSubWinPassenger() : cHudWorkSubWinPassenger(0, 0, 0, 0) {}
  cHudWorkSubWinPassenger(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubWinPassenger(a, b, c, d, kMaLook) {}
  ~cHudWorkSubWinPassenger() override;
  static cHudWorkSubWinPassenger* create(cHudWork* host);

  void updateCursor() override;
  void onFocusIn() override;
  void getCursorPos(QelVec3& out) override;
  float enterAtPos(QelVec3 position) override;
  QelString getInfoText() override;
  void buildRows() override;

  // Row 1 asks the wormhole state for the trip (kWormholeRequested) or is
  // refused where the wormhole cannot be used; any other row, and a demo
  // controller without its event states, is a talk.
  uint8_t choosePassenger();

  std::map<int32_t, cHudWorkSubWinEquipmentItem> mRows;

 protected:
  cHudWorkSubWinPassenger(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look);
  void onStarted() override;
  void onClosing() override;
  uint32_t anchorOf(int32_t row) const;
  uint32_t iconNodeOf(int32_t row) const;
  const Look& mLook;
};

class cHudWorkSubWinOmlPassenger : public cHudWorkSubWinPassenger {
  QEL_DECLARE_DTI(cHudWorkSubWinOmlPassenger)
 public:
  cHudWorkSubWinOmlPassenger() : cHudWorkSubWinOmlPassenger(0, 0, 0, 0) {}
  cHudWorkSubWinOmlPassenger(int32_t a, int32_t b, int32_t c, int32_t d)
      : cHudWorkSubWinPassenger(a, b, c, d, kOmlLook) {}
  static cHudWorkSubWinOmlPassenger* create(cHudWork* host);

  void onFocusIn() override;
  void decide() override;
};
