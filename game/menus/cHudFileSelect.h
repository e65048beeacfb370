#pragma once
// The file-select screen: the window, one page of nine slot rows, the page
// arrows, the copy and delete buttons, the selection cursor, the frame with
// its title and the panel with the selected slot's contents. The
// file-select scene reads the keys and drives it; colours change through
// the packages' palette animations.
#include <cstdint>
#include <vector>

#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"

class cHudFileSelect : public cHudWork {
  QEL_DECLARE_DTI(cHudFileSelect)
 public:
  using SPtr = QelTSharedPointer<cHudFileSelect>;
  class cHudFileSelectData;
  class cHudFileSelectSlot;
  class cHudFileSelectFrame;

  static constexpr uint32_t kRowCount = 9;
  static constexpr uint32_t kSlotCount = 18;
  // Rows 0 to 8, then the two buttons.
  static constexpr uint32_t kCopyButton = 9, kDeleteButton = 10;
  enum CursorKind : int32_t { kSelect = 0, kDelete = 1, kCopy = 2, kCopyPaste = 3, kCursorKindCount = 4 };

  cHudFileSelect() : cHudFileSelect(0, 0, 0, 0) {}
  cHudFileSelect(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudFileSelect() override;

  // The screen's packages, in the order a scene loads them.
  static void addResources(std::vector<QelString>& names);

  void setCursor(uint32_t row);
  void placeCursor(uint32_t row);
  void setMode(int32_t kind);
  void setDeleteTarget(int32_t flag);
  // 0 normal, 1 dimmed while a popup or the start of play covers the screen.
  void setPalette(int32_t scheme);
  void updateSlots();
  // Marks the slot's row when the slot is on the page shown.
  void markCopySource(uint32_t slot);
  void changePage(int32_t direction, uint8_t showLeft, uint8_t showRight);

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;
  struct QelCoArgscoChangePage : QelTask::QelCoArgs {
    explicit QelCoArgscoChangePage(int32_t direction = 0) : direction(direction) {}
    int32_t direction;
  };
  bool coChangePage(QEL_CO_PARAMS);

  cHudFileSelectData* data() const { return mData.get(); }
  cHudFileSelectSlot* row(uint32_t i) const { return i < kRowCount ? mRows[i].get() : nullptr; }
  cHudFileSelectFrame* frame() const { return mFrame.get(); }
  QelObjSeq* window() const { return mWindow.get(); }
  QelObjSeq* cursor() const { return mCursor.get(); }
  QelObjSeq* leftArrow() const { return mLeft.get(); }
  QelObjSeq* rightArrow() const { return mRight.get(); }
  QelObjSeq* cover() const { return mCover.get(); }
  QelObjSeq* button(uint32_t i) const { return i < mButtons.size() ? mButtons[i].get() : nullptr; }

  // Written by the scene.
  uint32_t mFirstSlot = 0;
  uint32_t mSelectedRow = 0;
  int32_t mCursorKind = kSelect;
  int32_t mDeleteTarget = 0;
  int32_t mCopySource = -1;
  uint8_t mShowLeft = 0, mShowRight = 0;

 private:
  struct QelCoArgscoFadeScreen : QelTask::QelCoArgs {
    explicit QelCoArgscoFadeScreen(bool in = true) : in(in) {}
    bool in;
  };
  bool coFadeScreen(QEL_CO_PARAMS);
  void attachChild(cHudWork* child);
  // The window and the panel's status title take the delete animation
  // while the delete target is set.
  void playStatusAnime(uint32_t anime);

  QelTSharedPointer<cHudFileSelectData> mData;
  QelTSharedPointer<cHudFileSelectSlot> mRows[kRowCount];
  QelTSharedPointer<cHudFileSelectFrame> mFrame;
  QelTSharedPointer<QelObjSeq> mWindow, mCursor, mLeft, mRight, mCover;
  std::vector<QelTSharedPointer<QelObjSeq>> mButtons;
};

// One slot row: its marker (no data, or copy source) and its label.
class cHudFileSelect::cHudFileSelectSlot : public cHudWork {
  QEL_DECLARE_DTI(cHudFileSelectSlot)
 public:
  using SPtr = QelTSharedPointer<cHudFileSelectSlot>;
  // The second spawn integer is the row, the fourth the draw layer.
  cHudFileSelectSlot() : cHudFileSelectSlot(0, 0, 0, 0) {}
  cHudFileSelectSlot(int32_t a, int32_t row, int32_t c, int32_t layer);
  ~cHudFileSelectSlot() override;

  void showSlot(uint32_t slot);
  void markCopySource();

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;

  QelObjSeq* marker() const { return mMarker.get(); }
  QelObjSeq* label() const { return mLabel.get(); }

 private:
  struct QelCoArgscoFadeRow : QelTask::QelCoArgs {
    explicit QelCoArgscoFadeRow(uint32_t anime = 0) : anime(anime) {}
    uint32_t anime;
  };
  bool coFadeRow(QEL_CO_PARAMS);

  QelTSharedPointer<QelObjSeq> mMarker, mLabel;
};

// The screen's frame and its title.
class cHudFileSelect::cHudFileSelectFrame : public cHudWork {
  QEL_DECLARE_DTI(cHudFileSelectFrame)
 public:
  using SPtr = QelTSharedPointer<cHudFileSelectFrame>;
  cHudFileSelectFrame() : cHudFileSelectFrame(0, 0, 0, 0) {}
  cHudFileSelectFrame(int32_t a, int32_t b, int32_t c, int32_t layer);
  ~cHudFileSelectFrame() override;

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;

  QelObjSeq* frameSeq() const { return mFrame.get(); }
  QelObjSeq* title() const { return mTitle.get(); }

 private:
  struct QelCoArgscoFadeFrame : QelTask::QelCoArgs {
    explicit QelCoArgscoFadeFrame(uint32_t anime = 0) : anime(anime) {}
    uint32_t anime;
  };
  bool coFadeFrame(QEL_CO_PARAMS);

  QelTSharedPointer<QelObjSeq> mFrame, mTitle;
};
