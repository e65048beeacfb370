/*
 * Runs a message window as a chain of actions: open, close and nextText each replace the running
 * coroutine, and each of those ends by starting coWait. setup makes the parts hidden and places
 * them from the frame's marker nodes; the opening coroutine reveals them once the frame's track is
 * done. updateSelect only changes the selection and raises mChoiceChanged, which coWait turns into
 * a cursor move. The functions at the end drive one shared window through the same methods.
 */
#include "game/menus/cHudPopupWindow.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/menus/cHudCursor.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cMenuSeq.h"

QEL_DEFINE_DTI(cHudPopupWindow, cHudWork)

namespace {

struct PopupType {
  int32_t choices;
  const char* table;
  const char* labels[2];
};
// The label order gives a decided result its meaning: for type 0, 0 is "CANCEL" and 1 is "OK",
// while -1 reports the cancel key.
constexpr PopupType kTypes[cHudPopupWindow::kTypeCount] = {
    {2, cHudPopupWindow::kSystemTable, {"CANCEL", "OK"}},
    {0, cHudPopupWindow::kSystemTable, {nullptr, nullptr}},
};
// The message uses the first node and choice j uses node j + 1, so "OK" stands at "Text_Null03".
constexpr const char* kTextNodes[3] = {"Text_Null01", "Text_Null02", "Text_Null03"};

// A part of the window: hidden, of the window's task group and layer, under
// its task and transform.
void adopt(cHudPopupWindow& window, cHudWork& part) {
  part.QelObjParams::mVisible = 0;
  part.setContextWord(window.getContextWord());
  part.mLayerIndex = window.mLayerIndex;
  window.addChild(&part);
  part.QelObjParams::mParent = &window;
}

void setShown(cHudWork* part, bool shown) {
  if (part) part->QelObjParams::mVisible = shown ? 1 : 0;
}

QelVec3 workPos(cWork* work) { return work ? work->mObjController.mPosition : QelVec3(); }

// Weak, so it does not keep the window alive.
cHudPopupWindow::WPtr gSystemPopup;

}  // namespace

cHudPopupWindow::cHudPopupWindow() : cHudPopupWindow(0, 0, 0, 0) {}
cHudPopupWindow::cHudPopupWindow(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

cHudPopupWindow::~cHudPopupWindow() {
  if (mHoldsFlag) setFlag(false);
}

cHudTextBase* cHudPopupWindow::message() const { return mMessage.get(); }
cHudTextBase* cHudPopupWindow::choiceText(int32_t j) const { return j == 0 || j == 1 ? mChoices[j].get() : nullptr; }
cHudCursor* cHudPopupWindow::cursor() const { return mCursor.get(); }

int32_t cHudPopupWindow::type() const {
  const int32_t t = mCreateArgs[0];
  return t >= 0 && t < kTypeCount ? t : kTypeMessage;
}

bool cHudPopupWindow::isAction(const char* name) const { return mActionHash == hashName(name); }

cHudPopupWindow::SPtr cHudPopupWindow::create(int32_t type, const char* tableName, const char* label, int32_t layer) {
  SPtr window(new cHudPopupWindow(type, 0, 0, 0));
  window->setup(tableName, label, layer);
  return window;
}

// May run again on the same window: the old frame is asked to end and the old parts are killed
// before new ones replace them. It has to come before open, close or nextText, because their
// coroutines use mSeq without a null test.
void cHudPopupWindow::setup(const char* tableName, const char* label, int32_t layer) {
  if (type() != mCreateArgs[0] && !mLoggedType) {
    std::fprintf(stderr, "Popup: type %d is not 0 or 1; the window runs as type 1\n", mCreateArgs[0]);
    mLoggedType = true;
  }
  const PopupType& kind = kTypes[type()];
  if (mSeq) mSeq->requestEnd();
  mSeq = createObjSeq(kPackage, nullptr, false);
  mSeq->playTrack(hashName("Popup01"), mTrackName.c_str(), false);
  mSeq->setLayer(layer + 1);

  if (mCursor) mCursor->setKill(true);
  mCursor = new cHudCursor(0, 1, 1, 0);
  mCursor->setup(1, 1, layer + 2, 60.0f, 0.0f);
  adopt(*this, *mCursor);

  if (mMessage) mMessage->setKill(true);
  mMessage = new cHudTextBase;
  mMessage->createTextSprite(tableName, layer + 2, 0, 1);
  mMessage->setControllerPosition(QelVec3());
  adopt(*this, *mMessage);
  mMessage->setText(label);

  for (int32_t j = 0; j < 2; ++j) {
    // Both places are emptied before the number of choices is looked at, so a window without
    // choices holds two nulls.
    if (mChoices[j]) mChoices[j]->setKill(true);
    mChoices[j].reset();
    if (j >= kind.choices) continue;
    mChoices[j] = new cHudTextBase;
    mChoices[j]->createTextSprite(kind.table, layer + 2, 1, 1);
    mChoices[j]->setText(kind.labels[j]);
    adopt(*this, *mChoices[j]);
  }
  mCursor->setWidth(68.0f);
  // 1 for the confirmation type and -1 for the message type. A negative value switches off left
  // and right, the clamp in open and the cursor.
  mMaxChoice = kind.choices - 1;

  // The parts stand where the frame's marker nodes do on "Popup01".
  QelVec3 pos;
  // Reads the nodes of the track started above, so that track has to be playing by now. If the
  // node is not found, the message stays at the origin.
  if (getNodeLocalPos(mSeq.get(), hashName(kTextNodes[0]), pos)) mMessage->setControllerPosition(pos);
  for (int32_t j = 0; j < kind.choices; ++j) {
    mCursorPos[j] = QelVec3();
    if (!getNodeLocalPos(mSeq.get(), hashName(kTextNodes[j + 1]), pos)) continue;
    mChoices[j]->setControllerPosition(pos);
    // The cursor's place is 1 unit below the text: a node at y -20 gives -21.
    mCursorPos[j] = QelVec3(pos.x, pos.y - 1.0f, pos.z);
  }
}

// On a confirmation window open(5) selects 1 and open(-3) selects 0; on a message window open(7)
// keeps 7, and decide later returns it.
void cHudPopupWindow::open(int32_t choice) {
  // The cursor goes to a choice text only; a type without choices hands the
  // value back on decide as it was given.
  if (mMaxChoice >= 0) choice = choice < 0 ? 0 : (choice > mMaxChoice ? mMaxChoice : choice);
  mChoice = choice;
  changeAction(&cHudPopupWindow::coOpen, hashName("coOpen"));
}

void cHudPopupWindow::close() { changeAction(&cHudPopupWindow::coClose, hashName("coClose")); }

// The steps are written out because coNextText takes an argument block: both action priorities are
// stopped, the hash that isAction compares is set, then the coroutine starts. The change is always
// animated and the selection returns to 0.
void cHudPopupWindow::nextText(const char* label) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName("coNextText");
  startCoroutine(&cHudPopupWindow::coNextText, new QelCoArgscoNextText(label, true, 0), kActionPriority);
}

// result is written only when true is returned. The running action is not looked at, so a caller
// that wants keys only while the window waits tests isAction first.
bool cHudPopupWindow::updateSelect(const cApplication* keys, int32_t& result) {
  if (!keys) return false;
  SoundSPtr sound;
  if (keys->isKeyTrigger(kKeyDecide)) {
    result = mChoice;
    playSound(sound, kDecideSound, kSoundGroup, 0.0f, kSoundPriority);
    return true;
  }
  if (keys->isKeyTrigger(kKeyCancel)) {
    result = -1;
    playSound(sound, kCancelSound, kSoundGroup, 0.0f, kSoundPriority);
    return true;
  }
  if (mMaxChoice < 0) return false;
  if (keys->isKeyTrigger(kKeyLeft)) {
    // At either end of the row a press changes nothing and makes no sound.
    if (mChoice > 0) {
      --mChoice;
      mChoiceChanged = true;
      playSound(sound, kMoveSound, kSoundGroup, 0.0f, kSoundPriority);
    }
  } else if (keys->isKeyTrigger(kKeyRight)) {
    if (mChoice < mMaxChoice) {
      ++mChoice;
      mChoiceChanged = true;
      playSound(sound, kMoveSound, kSoundGroup, 0.0f, kSoundPriority);
    }
  }
  return false;
}

void cHudPopupWindow::setFlag(bool on) {
  // Recorded before the game manager is looked up; the destructor goes by this value to decide
  // whether the flag must be given back.
  mHoldsFlag = on;
  cGameManager* game = getGameManager();
  if (!game) return;
  if (on) game->mMultilayerFlag.setFlag(kFlagName);
  else game->mMultilayerFlag.clearFlag(kFlagName);
}

void cHudPopupWindow::startWait() { changeAction(&cHudPopupWindow::coWait, hashName("coWait")); }

void cHudPopupWindow::placeCursorOnChoice() {
  if (mMaxChoice < 0 || !mCursor) return;
  if (cHudTextBase* text = choiceText(mChoice)) mCursor->setControllerPosition(workPos(text));
}

bool cHudPopupWindow::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudPopupWindow::coOpen(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The window has to be visible before its opening track runs. Message, choices and cursor follow
  // when that track has ended.
  QelObjParams::mVisible = 1;
  setFlag(true);
  QEL_CO_CALL(coOpenLocal);
  startWait();
  QEL_CO_END();
}

bool cHudPopupWindow::coOpenLocal(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mAnimePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN();
  mAnimePlayer = mSeq->playTrack(hashName("Popup01_In"), mTrackName.c_str(), false);
  while (!isTrackDone(mAnimePlayer.get())) QEL_CO_YIELD();
  setShown(mMessage.get(), true);
  mSeq->playTrack(hashName("Popup01"), mTrackName.c_str(), false);
  for (QelTSharedPointer<cHudTextBase>& choice : mChoices) setShown(choice.get(), true);
  if (mMaxChoice >= 0) {
    setShown(mCursor.get(), true);
    placeCursorOnChoice();
  }
  QEL_CO_END();
}

bool cHudPopupWindow::coWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mAnimePlayer.reset();
  for (;;) {
    if (mChoiceChanged) {
      // Without choices mChoice can hold any number given to open, while mCursorPos has two
      // places, hence the test.
      if (mCursor && (mChoice == 0 || mChoice == 1)) mCursor->setControllerPosition(mCursorPos[mChoice]);
      mChoiceChanged = false;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudPopupWindow::coClose(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coCloseLocal);
  // Hiding the window and clearing the flag wait for the closing track, so the flag covers the
  // whole animation. A closed window then rests in coWait, the same action as an open one.
  QelObjParams::mVisible = 0;
  setFlag(false);
  startWait();
  QEL_CO_END();
}

bool cHudPopupWindow::coCloseLocal(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mAnimePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN();
  setShown(mMessage.get(), false);
  setShown(mCursor.get(), false);
  for (QelTSharedPointer<cHudTextBase>& choice : mChoices) setShown(choice.get(), false);
  mAnimePlayer = mSeq->playTrack(hashName("Popup01_Out"), mTrackName.c_str(), false);
  while (!isTrackDone(mAnimePlayer.get())) QEL_CO_YIELD();
  QEL_CO_END();
}

// Calls the local halves of closing and opening, so the window stays visible and keeps its flag
// while the text is exchanged between the two tracks.
bool cHudPopupWindow::coNextText(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoNextText);
  if (A.animate) QEL_CO_CALL(coCloseLocal);
  mChoice = A.choice;
  placeCursorOnChoice();
  if (mMessage) mMessage->setText(A.label.c_str());
  QEL_CO_YIELD();
  if (A.animate) QEL_CO_CALL(coOpenLocal);
  startWait();
  QEL_CO_END();
}

// The shared system popup.

cHudPopupWindow* systemPopup() { return gSystemPopup.get(); }

// The frame goes on draw layer 32 and the texts and cursor on 33. The selection starts at 0, which
// is "CANCEL" on a confirmation window.
bool openSystemPopup(int32_t type, const char* label) {
  destroySystemPopup();
  cHudPopupWindow::SPtr window(new cHudPopupWindow(type, 0, 0, 0));
  window->setup(cHudPopupWindow::kSystemTable, label, 31);
  // Comes before the local pointer goes out of scope, since the global one is weak.
  window->QelWorkBase::attachToLayer(18, nullptr);
  gSystemPopup = window;
  window->open(0);
  return true;
}

// True means that closing has begun, not that it is finished; isSystemPopupClosing tells when the
// action has moved on.
bool closeSystemPopup() {
  cHudPopupWindow* popup = systemPopup();
  if (!popup) return false;
  popup->close();
  return true;
}

bool isSystemPopupOpening() {
  const cHudPopupWindow* popup = systemPopup();
  return popup && popup->isAction("coOpen");
}

bool isSystemPopupClosing() {
  const cHudPopupWindow* popup = systemPopup();
  return popup && popup->isAction("coClose");
}

bool updateSystemPopup(int32_t& result) {
  cHudPopupWindow* popup = systemPopup();
  const cApplication* app = getCurrentApplication();
  return popup && app && popup->updateSelect(app, result);
}

// Ends the window without playing the closing track.
void destroySystemPopup() {
  if (cHudPopupWindow* popup = systemPopup()) popup->setKill(true);
  gSystemPopup.reset();
}
