#pragma once
// The in-game menu's screen: heading, frame, dark backing, a column of six
// entries, a cursor and the running game's play time. The in-game menu
// scene builds the entries, moves the cursor, fades the screen and decides
// what each entry does. Beside it, two accessors of the game record that the
// top-view cockpits read.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cHudWork.h"

class QelObjSeq;
class cHudCursor;
class cHudTextBase;

class cHudPauseMenu : public cHudWork {
  QEL_DECLARE_DTI(cHudPauseMenu)
 public:
  using SPtr = QelTSharedPointer<cHudPauseMenu>;
  class cHudPauseMenuMenu;

  // One entry of the menu table: a label of "sys_game_menu.tb2" and a kind.
  struct Item {
    const char* label;
    int32_t kind;
  };
  static constexpr uint32_t kMaxItems = 8;
  static constexpr uint32_t kItemCount = 6;
  static constexpr int32_t kBackingLayer = 28, kTextLayer = 29, kFrameLayer = 30, kHeadingLayer = 31;
  static constexpr const char* kMenuTable = "sys_game_menu.tb2";
  static constexpr const char* kSaveTable = "sys_save.tb2";
  static const Item kItems[kItemCount];

  cHudPauseMenu();
  // Builds the fixed parts at once; the entries come with createMenuItems.
  cHudPauseMenu(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudPauseMenu() override;

  // Ends the current entries and makes the six of the menu table.
  void createMenuItems();
  // The cursor goes to the entry's slot; nothing before createMenuItems or
  // for an index past the entries.
  void moveCursor(uint32_t index);

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;

  cHudPauseMenuMenu* entry(uint32_t index) const { return index < kMaxItems ? mEntries[index].get() : nullptr; }
  uint32_t count() const { return mCount; }
  const QelVec3& slotPosition(uint32_t index) const { return mSlotPos[index]; }
  QelObjSeq* heading() const { return mHeading.get(); }
  QelObjSeq* frame() const { return mFrame.get(); }
  QelObjSeq* backing() const { return mBacking.get(); }
  cHudCursor* cursor() const { return mCursor.get(); }
  cHudTextBase* timeCaption() const { return mTimeCaption.get(); }
  cHudTextBase* timeValue() const { return mTimeValue.get(); }

 private:
  void attachChild(cHudWork* child);
  void updatePlayTime();
  void showParts(bool shown);
  void setLabelColour(float level);

  QelTSharedPointer<cHudPauseMenuMenu> mEntries[kMaxItems];
  QelVec3 mSlotPos[kMaxItems];
  const Item* mTable = nullptr;
  uint32_t mCount = 0;
  QelTSharedPointer<QelObjSeq> mHeading;
  QelTSharedPointer<QelObjSeq> mFrame;
  QelTSharedPointer<QelObjSeq> mBacking;
  QelTSharedPointer<cHudCursor> mCursor;
  QelTSharedPointer<cHudTextBase> mTimeCaption;
  QelTSharedPointer<cHudTextBase> mTimeValue;
};

// One entry of the menu: its label.
class cHudPauseMenu::cHudPauseMenuMenu : public cHudWork {
  QEL_DECLARE_DTI(cHudPauseMenuMenu)
 public:
  using SPtr = QelTSharedPointer<cHudPauseMenuMenu>;
  cHudPauseMenuMenu();
  cHudPauseMenuMenu(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudPauseMenuMenu() override;

  bool coMain(QEL_CO_PARAMS) override;

  cHudTextBase* label() const { return mLabel.get(); }
  QelTSharedPointer<cHudTextBase> mLabel;
};

// The game record's top-view gun level and counter-weapon gauge; 0 without
// an application or game manager.
uint8_t getTopGunLevel();
uint8_t getTopCounterGauge();
