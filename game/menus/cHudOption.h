#pragma once
// The option screen: a window with its heading, frame and title line, up to
// twelve entries on the fixed rows of the package's anchor nodes, a cursor
// and the highlight of the chosen entry. The option and extra scenes hand
// it one table of entries after another and move its cursor; it keeps its
// own copy of each table. The extra page is the same screen with its own
// heading.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"

class cHudCursor;
class cHudTextBase;

class cHudOption : public cHudWork {
  QEL_DECLARE_DTI(cHudOption)
 public:
  using SPtr = QelTSharedPointer<cHudOption>;
  class cHudOptionMenu;

  enum Kind : int32_t { kPlain = 0, kBack = 1, kReset = 2, kValue = 3, kKindCount = 4 };
  // One entry of a caller's table: a label of "sys_option.tb2" and a kind.
  struct Item {
    const char* label;
    int32_t kind;
  };
  static constexpr uint32_t kMaxItems = 12;
  static constexpr int32_t kWindowLayer = 28;
  static constexpr int32_t kTextLayer = 29;
  static constexpr int32_t kCursorLayer = 30;
  static constexpr float kCursorWidth = 263.0f;
  static constexpr const char* kTextTable = "sys_option.tb2";

  cHudOption() : cHudOption(0, 0, 0, 0) {}
  cHudOption(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudOption() override;

  // Loads and places the fixed parts; once, before the first setItems.
  virtual void buildLayout();
  // Replaces every entry by those of the table, copied. A count above
  // twelve uses twelve and a kind outside 0 to 3 counts as plain, each
  // named once in the log.
  void setItems(const Item* table, uint32_t count);
  void setItemLabel(uint32_t index, const char* label);
  // The value text of an entry with a value; others have none.
  void setItemText(uint32_t index, const char* text);
  // An index at or past the count is ignored (named once in the log).
  void moveCursor(uint32_t index);
  void setSelected(uint32_t index);

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;

  cHudOptionMenu* entry(uint32_t index) const;
  uint32_t count() const { return mCount; }
  const QelVec3& slotPosition(uint32_t index) const { return mSlotPos[index]; }
  cHudTextBase* title() const { return mTitle.get(); }
  cHudCursor* cursor() const { return mCursor.get(); }
  QelObjSeq* window() const { return mWindow.get(); }
  QelObjSeq* heading() const { return mHeading.get(); }
  QelObjSeq* frame() const { return mFrame.get(); }
  float backWidth() const { return mBackWidth; }
  // The row an entry of the kind at the index stands on (0 to 11).
  static uint32_t rowOf(int32_t kind, uint32_t index);

 protected:
  QelTSharedPointer<QelObjSeq> mHeading;

 private:
  struct Entry {
    std::string label;
    int32_t kind;
  };
  struct QelCoArgscoFadeScreen : QelTask::QelCoArgs {
    explicit QelCoArgscoFadeScreen(uint32_t anime = 0) : anime(anime) {}
    uint32_t anime;
  };
  bool coFadeScreen(QEL_CO_PARAMS);
  void showParts(bool shown);
  void attachChild(cHudWork* child);
  QelVec3 anchor(QelObjSeq* seq, uint32_t nodeHash, bool* found = nullptr) const;

  QelTSharedPointer<cHudOptionMenu> mEntries[kMaxItems];
  QelVec3 mSlotPos[kMaxItems];
  std::vector<Entry> mTable;
  uint32_t mCount = 0;
  QelTSharedPointer<cHudTextBase> mTitle;
  QelTSharedPointer<QelObjSeq> mWindow;
  QelTSharedPointer<QelObjSeq> mTextAnchors;
  QelTSharedPointer<QelObjSeq> mCursorAnchors;
  QelTSharedPointer<QelObjSeq> mFrame;
  QelTSharedPointer<cHudCursor> mCursor;
  float mBackWidth = 48.0f;
};

// One entry: its label, the value text of an entry with a value, and the
// highlight shown while it is the selected one.
class cHudOption::cHudOptionMenu : public cHudWork {
  QEL_DECLARE_DTI(cHudOptionMenu)
 public:
  using SPtr = QelTSharedPointer<cHudOptionMenu>;

  cHudOptionMenu() : cHudOptionMenu(0, 0, 0, 0) {}
  cHudOptionMenu(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudOptionMenu() override;

  void setup(int32_t kind, const char* label, const QelVec3& labelOffset, const QelVec3& valueOffset);
  void setHighlight(bool shown);

  bool coMain(QEL_CO_PARAMS) override;

  cHudTextBase* label() const { return mLabel.get(); }
  cHudTextBase* value() const { return mValue.get(); }
  QelObjSeq* highlight() const { return mHighlight.get(); }
  int32_t kind() const { return mKind; }
  // The laid-out width of the label; 0 without its text sprite.
  float labelWidth() const;

 private:
  QelTSharedPointer<cHudTextBase> mLabel;
  QelTSharedPointer<cHudTextBase> mValue;
  QelTSharedPointer<QelObjSeq> mHighlight;
  int32_t mKind = kPlain;
};
