#pragma once
// The framed message box menus and events lay over the screen: one message
// and, for the confirmation type, the choices "CANCEL" and "OK" with the
// menu cursor on the selected one. It opens and closes with the tracks of
// "Popup.osb", can change its message while open, and reports what its user
// chose. Users drive it step by step: open, poll mActionHash (the hash of
// "coOpen", "coWait", "coNextText" or "coClose"), feed it the keys with
// updateSelect each frame, close. While it opens, stands or closes the game
// manager holds the flag "cHudPopupWindow".
//
// A shared system popup (one at a time) serves screens that want no window
// of their own: openSystemPopup ... destroySystemPopup.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

class cApplication;
class cHudCursor;
class cHudTextBase;

class cHudPopupWindow : public cHudWork {
  QEL_DECLARE_DTI(cHudPopupWindow)
 public:
  using SPtr = QelTSharedPointer<cHudPopupWindow>;
  using WPtr = QelTWeakPointer<cHudPopupWindow>;

  // The popup types, by the first spawn int.
  enum Type : int32_t { kTypeConfirm = 0, kTypeMessage = 1, kTypeCount = 2 };
  static constexpr const char* kFlagName = "cHudPopupWindow";
  static constexpr const char* kPackage = "Popup.osb";
  static constexpr const char* kSystemTable = "sys_popup_msg.tb2";
  static constexpr uint32_t kSoundGroup = 0x8002;
  static constexpr uint32_t kDecideSound = 0xc9433d69, kCancelSound = 0x90ecad97, kMoveSound = 0x7381c107;
  // Logical keys.
  static constexpr int32_t kKeyLeft = 22, kKeyRight = 23, kKeyDecide = 36, kKeyCancel = 37;

  struct QelCoArgscoNextText : QelTask::QelCoArgs {
    QelCoArgscoNextText(const char* label, bool animate, int32_t choice)
        : label(label), animate(animate), choice(choice) {}
    QelString label;
    bool animate;
    int32_t choice;
  };

  cHudPopupWindow();
  cHudPopupWindow(int32_t a, int32_t b, int32_t c, int32_t d);
  // Takes back "cHudPopupWindow" when the window still holds it (its scene
  // ended while it was open).
  ~cHudPopupWindow() override;

  // A popup of the type with its parts made from the table's label on draw
  // layers layer + 1 and + 2; the caller attaches and opens it.
  static SPtr create(int32_t type, const char* tableName, const char* label, int32_t layer);
  void setup(const char* tableName, const char* label, int32_t layer);
  // Each stops the running action and starts its own.
  void open(int32_t choice);
  void close();
  void nextText(const char* label);
  // The frame's input: decide (which wins) gives the choice, cancel -1, both
  // with true; left and right move the choice without wrapping. Null keys
  // read as none.
  bool updateSelect(const cApplication* keys, int32_t& result);

  bool coMain(QEL_CO_PARAMS) override;
  bool coOpen(QEL_CO_PARAMS);
  bool coOpenLocal(QEL_CO_PARAMS);
  bool coWait(QEL_CO_PARAMS);
  bool coClose(QEL_CO_PARAMS);
  bool coCloseLocal(QEL_CO_PARAMS);
  bool coNextText(QEL_CO_PARAMS);

  bool isAction(const char* name) const;
  // The type the window runs as: its first spawn int, or 1 when that is
  // outside the table.
  int32_t type() const;
  QelObjSeq* frame() const { return mSeq.get(); }
  cHudTextBase* message() const;
  cHudTextBase* choiceText(int32_t j) const;
  cHudCursor* cursor() const;

  QelVec3 mCursorPos[2];
  int32_t mChoice = 0;
  int32_t mMaxChoice = -1;
  bool mChoiceChanged = false;

 private:
  // Ends the action: coWait from here.
  void startWait();
  void setFlag(bool on);
  void placeCursorOnChoice();

  QelObjSeq::SPtr mSeq;
  QelTSharedPointer<QelObjSeq::QelPlayer> mAnimePlayer;
  QelTSharedPointer<cHudTextBase> mMessage;
  QelTSharedPointer<cHudTextBase> mChoices[2];
  QelTSharedPointer<cHudCursor> mCursor;
  bool mHoldsFlag = false;
  bool mLoggedType = false;
};

// The shared system popup. Opening ends the one before at once; false only
// when no window can be made.
bool openSystemPopup(int32_t type, const char* label);
bool closeSystemPopup();
bool isSystemPopupOpening();
bool isSystemPopupClosing();
// updateSelect with the application's keys; false without a popup or an
// application.
bool updateSystemPopup(int32_t& result);
void destroySystemPopup();
cHudPopupWindow* systemPopup();
