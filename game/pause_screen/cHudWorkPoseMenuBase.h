#pragma once
// The base of the sub-screen hosts: the page of a pause menu that belongs to
// one character. The pause menu writes mIsActive while the host is the page
// on screen and waits for mIsOpened before reading keys; a host creates its
// panels in its constructor, opens them from coActionIn, hands them the keys
// from coActionMain and closes them from coActionEnd.
#include <cstdint>

#include "game/actor/cHudWork.h"

class cHudWorkPoseMenuBase : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkPoseMenuBase)
 public:
  using SPtr = QelTSharedPointer<cHudWorkPoseMenuBase>;
  cHudWorkPoseMenuBase() : cHudWorkPoseMenuBase(0, 0, 0, 0) {}
  cHudWorkPoseMenuBase(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d, 0) {}
  ~cHudWorkPoseMenuBase() override;

  // The work when its class or an ancestor is registered under this class's
  // name; null otherwise and for null.
  static cHudWorkPoseMenuBase* dtiCast(QelObjectBase* object);

  // Puts the focus back on the first panel with the cursor on its first
  // row, takes it from the others and turns the monitor to its first page.
  virtual void resetFocus() {}
  // True while the host must keep the screen (no paging, no closing).
  virtual bool isBusy() { return false; }

  // Starts coActionIn, then idles.
  bool coMain(QEL_CO_PARAMS) override;
  // The opening; the base has none.
  virtual bool coActionIn(QEL_CO_PARAMS);

  uint8_t mIsActive = 0;
  uint8_t mIsOpened = 0;

 protected:
  // True on a repeat of the key, which plays the cursor sound.
  bool keyRepeat(int32_t key);
};
