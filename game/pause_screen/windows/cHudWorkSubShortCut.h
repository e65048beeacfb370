#pragma once
// The shortcut panels: the two shoulder buttons, ZL and ZR, with the icon of
// the equipment bound to each. The host says every frame whether a binding
// is possible (focus request 2) or not (1) and passes the equipment code of
// the row under the cursor on the binding keys; the panel binds, moves or
// clears the entry and writes both bytes of its pair to the game record.
// The pilot-set-1 pilot's panel is told in full; the tanks' and the
// pilot-set-2 pilot's differ only in their look and their pair.
#include <cstdint>

#include "game/pause_screen/windows/cHudWorkSubWinBase.h"

class cHudWorkSubShortCut : public cHudWorkSubWinBase {
  QEL_DECLARE_DTI(cHudWorkSubShortCut)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubShortCut>;
  struct Look {
    int32_t column;
    uint32_t recordByte;  // the ZL byte of the pair in the game record; ZR follows
    int32_t layer;        // text layer, buttons and icons
    const char* layoutTrack;
    const char* labelTrack;
    bool closingNode;     // the label hangs on "Shortcut1" while closing
    int32_t iconCount;
    const char* const* icons;  // by equipment code; 0 is the empty slot
  };
  static const Look kDorranLook, kVantorLook, kLismeLook, kOmelleLook;

  cHudWorkSubShortCut() : cHudWorkSubShortCut(0, 0, 0, 0) {}
  cHudWorkSubShortCut(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubShortCut(a, b, c, d, kDorranLook) {}
  ~cHudWorkSubShortCut() override;
  static cHudWorkSubShortCut* create(cHudWork* host);

  bool coActionWait(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS) override;
  void onFocusIn() override {}
  void buildRows() override {}

  // Button 0 ZL, 1 ZR. The code already on the button clears it, the code
  // on the other button moves over, any other code binds; both bytes are
  // written after. A code outside the icon table or a button other than 0
  // and 1 is ignored (false).
  bool assignShortcut(int32_t button, int32_t code);
  // Blinks the empty buttons in step while a binding is possible.
  void updateButtons();
  // The icon track of a code; the empty slot's for a code outside the table.
  uint32_t iconOf(int32_t code) const;

  QelObjSeq::SPtr mButtonZLSeq;
  QelObjSeq::SPtr mButtonZRSeq;
  QelObjSeq::SPtr mIconZLSeq;
  QelObjSeq::SPtr mIconZRSeq;
  int32_t mEntries[2] = {0, 0};

 protected:
  cHudWorkSubShortCut(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look);
  void onClosing() override;
  void hangButtons();
  const Look& mLook;
};

class cHudWorkSubMaShortCut : public cHudWorkSubShortCut {
  QEL_DECLARE_DTI(cHudWorkSubMaShortCut)
 public:
  cHudWorkSubMaShortCut() : cHudWorkSubMaShortCut(0, 0, 0, 0) {}
  cHudWorkSubMaShortCut(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubShortCut(a, b, c, d, kVantorLook) {}
  static cHudWorkSubMaShortCut* create(cHudWork* host);
};

class cHudWorkSubLismeShortCut : public cHudWorkSubShortCut {
  QEL_DECLARE_DTI(cHudWorkSubLismeShortCut)
 public:
  cHudWorkSubLismeShortCut() : cHudWorkSubLismeShortCut(0, 0, 0, 0) {}
  cHudWorkSubLismeShortCut(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubShortCut(a, b, c, d, kLismeLook) {}
  static cHudWorkSubLismeShortCut* create(cHudWork* host);
};

class cHudWorkSubOmlShortCut : public cHudWorkSubShortCut {
  QEL_DECLARE_DTI(cHudWorkSubOmlShortCut)
 public:
  cHudWorkSubOmlShortCut() : cHudWorkSubOmlShortCut(0, 0, 0, 0) {}
  cHudWorkSubOmlShortCut(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubShortCut(a, b, c, d, kOmelleLook) {}
  static cHudWorkSubOmlShortCut* create(cHudWork* host);
};
