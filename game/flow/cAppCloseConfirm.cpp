/*
 * Runs the quit confirmation as a coroutine task whose steps share one file-level flag.
 * openAppCloseConfirm only queues the task; main builds the box, hooks one handler to its buttons,
 * starts the pause and yields until the flag drops. The handler drops it on a button press, which
 * ends the wait and the pause.
 */
#include "game/flow/cAppCloseConfirm.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/wnd/QelMessageBox.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "game/flow/cApplication.h"
#include "game/flow/cPauseBaseState.h"
#include "game/flow/cPauseStates.h"

namespace {
// One flag for the whole process, so a second task sees that a box is already up and ends at once.
bool sOpen = false;

struct Texts {
  const char* yes;
  const char* no;
  const char* title;
  const char* message;
};
constexpr Texts kEnglish = {"YES", "NO", "Tarvane - QUIT GAME",
                            "The game will end and all unsaved data will be erased.\nIs this OK ?\n"};
constexpr Texts kJapanese = {
    "\xe3\x81\xaf\xe3\x81\x84", "\xe3\x81\x84\xe3\x81\x84\xe3\x81\x88",
    "\xe3\x82\xbf\xe3\x83\xab\xe3\x83\xb4\xe3\x82\xa7\xe3\x82\xa4\xe3\x83\xb3 - "
    "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0\xe3\x82\x92\xe7\xb5\x82\xe4\xba\x86",
    "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0\xe3\x82\x92\xe7\xb5\x82\xe4\xba\x86\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99"
    "\xe3\x80\x82\n"
    "\xe4\xbf\x9d\xe5\xad\x98\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xaa\xe3\x81\x84\xe3\x83\x87"
    "\xe3\x83\xbc\xe3\x82\xbf\xe3\x81\xaf\xe7\xa0\xb4\xe6\xa3\x84\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xbe\xe3\x81\x99"
    "\xe3\x80\x82\n"
    "\xe3\x82\x88\xe3\x82\x8d\xe3\x81\x97\xe3\x81\x84\xe3\x81\xa7\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f\n"};

// On every button of the box: "Yes" destroys the game window; any button
// closes the box.
class cAppSaveConfirmHandler : public QelWnd::QelHandler {
 public:
  void onCommand(QelWnd* w, int32_t) override {
    // Compares the button's name, not its caption, so the test holds in both languages.
    if (std::string(w->mName.c_str()) == "Yes") {
      if (QelPortWindow* window = qelMainWindow()) window->destroy();
    }
    sOpen = false;
  }
};

bool toolkitShowsWindows() {
  QelSWndEng* wnd = QelSWndEng::getInstance();
  return wnd && wnd->rootView();
}
}  // namespace

bool cAppCloseConfirm::isOpen() { return sOpen; }

bool cAppCloseConfirm::main(QEL_CO_PARAMS) {
  // The scene stands still while the player decides: a box over a game
  // that ran on behind it let the player be hurt and die unseen.
  QEL_CO_LOCALS(cPauseControl<cPauseMenuState> pause;);
  QEL_CO_BEGIN();
  if (sOpen) QEL_CO_RETURN();
  {
    // Language 2, for example, gets the English texts, as only 0 selects the Japanese ones.
    const Texts& t = mLanguage == 0 ? kJapanese : kEnglish;
    QelMessageBox::setYesCaption(t.yes);
    QelMessageBox::setNoCaption(t.no);
    sOpen = true;
    // Box and handler pointer are block locals that end before the first yield; what must last
    // across yields lives in L.
    QelMessageBox box{QelString(t.title), QelString(t.message)};
    QelTSharedPointer<cAppSaveConfirmHandler> handler(new cAppSaveConfirmHandler);
    for (QelWnd* button : box.viewHandler()->mButtons) button->addHandler(handler.get());
    // A box that could not be shown has no buttons to close it.
    if (box.viewHandler()->mButtons.empty()) sOpen = false;
  }
  // Ends before the pause starts, so a box without buttons cannot leave the game standing still.
  if (!sOpen) QEL_CO_RETURN();
  L.pause.start();
  while (sOpen) QEL_CO_YIELD();
  L.pause.state()->mActive = false;
  QEL_CO_END();
}

bool openAppCloseConfirm() {
  // True lets the window close at once, since nobody could answer a box.
  if (!toolkitShowsWindows()) return true;
  cApplication* app = getCurrentApplication();
  const uint32_t language = app ? static_cast<uint32_t>(app->getLanguage()) : 1u;
  if (QelSApplication* engine = QelSApplication::getInstance()) engine->rootTask()->addChild(new cAppCloseConfirm(language));
  return false;
}
