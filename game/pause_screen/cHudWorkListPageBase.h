#pragma once
// The body of the pilot-set-3 pause menu's pages built of lists (the
// guest's tank and the guest on foot): the monitor's background, the
// monitor, the background, the menu, the frame and the texts; the opening,
// which loads the page's copy of what it edits and opens the lists; and the
// close, which closes them, plays the out tracks and writes the copy back
// once the menu's out track has ended.
//
// `Monitor` is the page's monitor class and `Panels` the number of its
// panel links. A page derives from its instance, creates its lists and
// links between the menu and the texts, and fills the hooks. The member
// definitions live in cHudWorkListPageBaseImpl.h, included by each page's
// own file, which instantiates its form there.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/pause_screen/cHudWorkPoseMenuBase.h"

class QelObjSeq;
class cHudWorkSubListBase;

template <class Monitor, int32_t Panels>
class cHudWorkListPageBase : public cHudWorkPoseMenuBase {
 public:
  static constexpr int32_t kPanels = Panels;

  // What a page draws: its column of the sub-screen package, the track of
  // its monitor's background and the menu's opening track.
  struct Look {
    int32_t column;
    uint32_t monitorBg;
    uint32_t menuIn;
  };
  // Makes the monitor's background, the monitor (asked for the first
  // panel's item), the background and the menu; the page makes its lists
  // next and then calls makeTexts().
  cHudWorkListPageBase(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look);
  ~cHudWorkListPageBase() override;

  bool coActionIn(QEL_CO_PARAMS) override;
  virtual bool coActionMain(QEL_CO_PARAMS) = 0;
  bool coActionEnd(QEL_CO_PARAMS);

  // The label of the row under the cursor of the focused panel.
  QelString getInfoText();
  cHudWorkSubListBase* list(int32_t panel) const;

  QelTSharedPointer<QelObjSeq> mBgSeq;
  QelTSharedPointer<QelObjSeq> mMonitorBgSeq;
  QelTSharedPointer<QelObjSeq> mMenuSeq;
  QelTSharedPointer<QelObjSeq> mFrameSeq;
  QelTSharedPointer<QelObjSeq> mTopSeq;
  QelTSharedPointer<QelObjSeq> mNameSeq;
  QelTSharedPointer<QelObjSeq> mTextSeq;
  QelTSharedPointer<Monitor> mMonitor;
  QelTWeakPointer<cHudWorkSubListBase> mPanelLinks[kPanels];
  // Panel 0 is the main weapons' list on both pages.
  int32_t mFocusPanel = 0;
  uint8_t mEndRequest = 0;

 protected:
  // The frame, the text, the top frame and the name plate (`name`, hung
  // from the text's node `nameNull`), after the lists.
  void makeTexts(uint32_t name, uint32_t nameNull);
  // Loads the page's copy and shows it in the lists, as the opening starts.
  virtual void loadCopy() = 0;
  // The menu's opening track has ended.
  virtual void onMenuOpened() {}
  // Writes the copy back, once the closing has ended.
  virtual void writeBack() = 0;

 private:
  const char* mPackage;
  uint32_t mMenuIn;
};
