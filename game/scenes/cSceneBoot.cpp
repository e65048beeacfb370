#include "game/scenes/cSceneBoot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneAppCalls.h"
#include "game/scenes/cSceneMenuFrame.h"

QEL_DEFINE_SCENE_DTI(cSceneBoot, cScene)

namespace {
void replaceAll(std::string& text, const std::string& tag, const std::string& value) {
  for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
    text.replace(at, tag.size(), value);
}

// ASCII characters a line of the notice's popup holds.
constexpr size_t kNoticeLineLength = 34;

uint8_t setting(const cDataManager* data, uint32_t at, uint8_t fallback) {
  return data ? data->setting(at, fallback) : fallback;
}
}  // namespace

bool cSceneBoot::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(sceneSaveLoad);
  if (cApplication* app = getApplication()) {
    cSceneAppCalls::setLanguage(app, setting(app->getDataManager(), cDataManager::kSetLanguage, 0));
    if (cGameManager* game = app->getGameManager()) cSceneAppCalls::requestWindowed(app, game->readWindowSizeIndex());
  }
  QEL_CO_YIELD();
  QEL_CO_CALL(coSaveNotice);
  {
    cApplication* app = getApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    const cDataManager* data = app ? app->getDataManager() : nullptr;
    if (game && setting(data, cDataManager::kSetWindowed, 1) != 1 && qelDisplayMode().windowed)
      cSceneAppCalls::requestFullScreen(app);
    const bool calibrate = game && setting(data, cDataManager::kSetCalibrated, 1) == 0;
    if (mOwner) mOwner->pushScene(calibrate ? "cSceneCalibration" : "cSceneLogo", nullptr, true, false);
  }
  QEL_CO_END();
}

bool cSceneBoot::sceneSaveLoad(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cTaskBackupRun run; uint32_t status = cTaskBackup::kPending;);
  QEL_CO_BEGIN();
  mNotice = kNoticeNone;
  {
    cApplication* app = getApplication();
    L.run.start(new cTaskBackupSystemLoad(app ? app->getDataManager() : nullptr));
  }
  while (!L.run.done()) QEL_CO_YIELD();
  L.status = L.run.takeStatus();
  if (L.status == cTaskBackup::kOk) {
    cApplication* app = getApplication();
    if (app && app->getGameManager() && app->getDataManager())
      app->getGameManager()->loadSystemData(*app->getDataManager(), -1);
    QEL_CO_RETURN();
  }
  if (L.status != cTaskBackup::kNoFile) {
    // The file that failed to load is kept: moved out of the way, or, when
    // that fails, protected from every save of this run. The run then goes
    // on as a first start, with a new file where the kept one was.
    cApplication* app = getApplication();
    cDataManager* data = app ? app->getDataManager() : nullptr;
    const bool kept = data && cTaskBackup::keepUnloadableFile(*data, &mKeptNumber);
    mNotice = kept && mKeptNumber > 0 ? kNoticeKept : kNoticeStays;
  }
  QEL_CO_CALL(sceneSaveCreate);
  if (!mCreated && mNotice != kNoticeStays) mNotice |= kNoticeUnwritable;
  QEL_CO_END();
}

bool cSceneBoot::sceneSaveCreate(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cTaskBackupRun run;);
  QEL_CO_BEGIN();
  {
    cApplication* app = getApplication();
    cSceneAppCalls::allowSoftReset(app, false);
    L.run.start(new cTaskBackupCreate(app ? app->getDataManager() : nullptr, 1));
  }
  while (!L.run.done()) QEL_CO_YIELD();
  mCreated = L.run.takeStatus() == cTaskBackup::kOk;
  {
    // The first start's system data and language go into the image whether
    // the file could be written or not: the run goes on with them. A run
    // told it cannot save already runs on them, with what it has set since
    // (a calibration), when the boot comes again.
    cApplication* app = getApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    cDataManager* data = app ? app->getDataManager() : nullptr;
    const bool firstStart = mCreated || (data && (data->mToldNotice & (kNoticeStays | kNoticeUnwritable)) == 0);
    if (game && data && firstStart) {
      game->initSystemData(app);
      game->storeSaveData(*data, -1);
      const cSaveBlock settings = data->systemBlock(cDataManager::kSettings);
      if (settings.size > cDataManager::kSetLanguage)
        settings.data[cDataManager::kSetLanguage] = static_cast<uint8_t>(cSceneAppCalls::storeLanguage(app));
    }
    if (mCreated) L.run.start(new cTaskBackupAutoSave(data, cTaskBackup::kCurrentSlot));
  }
  while (!L.run.done()) QEL_CO_YIELD();
  if (mCreated) mCreated = L.run.takeStatus() == cTaskBackup::kOk;
  {
    cApplication* app = getApplication();
    if (app && app->getGameManager() && app->getDataManager())
      app->getGameManager()->loadSystemData(*app->getDataManager(), -1);
  }
  cSceneAppCalls::allowSoftReset(getApplication(), true);
  QEL_CO_END();
}

std::vector<const char*> cSceneBoot::noticePages(int32_t notice) {
  std::vector<const char*> pages;
  auto add = [&pages](const char* what, const char* where) {
    pages.push_back(what);
    pages.push_back(where);
  };
  if (notice & kNoticeKept) add("SAVE_DAMAGED_KEPT", "SAVE_KEPT_WHERE");
  if (notice & kNoticeStays) add("SAVE_DAMAGED_STAYS", "SAVE_STAYS_WHERE");
  if (notice & kNoticeUnwritable) add("SAVE_FOLDER_LOCKED", "SAVE_FOLDER_WHERE");
  return pages;
}

std::string cSceneBoot::shownFolder(const std::string& folder, const std::string& home, size_t lineLength) {
  std::string shown = folder;
  if (!home.empty() && home != "/" && shown.compare(0, home.size(), home) == 0 &&
      (shown.size() == home.size() || shown[home.size()] == '/')) {
    shown.erase(0, home.size());
    shown.insert(shown.begin(), '~');
  }
  if (shown.size() > 2 * lineLength) {
    // The end from a '/', when one leaves it short enough.
    const size_t keep = 2 * lineLength - 3;
    const size_t from = shown.find('/', shown.size() - keep);
    shown.erase(0, from != std::string::npos ? from : shown.size() - keep);
    shown.insert(0, "...");
  }
  if (shown.size() > lineLength) {
    // Broken after the last '/' that leaves both lines short enough, else
    // where the first line is full.
    size_t cut = lineLength;
    for (size_t at = shown.find('/'); at != std::string::npos; at = shown.find('/', at + 1))
      if (at + 1 <= lineLength && shown.size() - (at + 1) <= lineLength) cut = at + 1;
    shown.insert(cut, 1, '\n');
  }
  // The popup's text reads '<' as the start of a tag.
  std::string safe;
  for (char c : shown) {
    if (c == '<') safe.append("<code/0x3c>");
    else safe.push_back(c);
  }
  return safe;
}

bool cSceneBoot::coSaveNotice(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(std::vector<const char*> pages; size_t page = 0; QelTSharedPointer<cHudPopupWindow> popup;
                int32_t choice = 0; std::string file; std::string folder;);
  QEL_CO_BEGIN();
  {
    cApplication* app = getApplication();
    cDataManager* data = app ? app->getDataManager() : nullptr;
    // That the run cannot save is told once, however often the boot comes
    // again (after the calibration, or a soft reset); each kept file is told.
    if (data) {
      mNotice &= ~(data->mToldNotice & (kNoticeStays | kNoticeUnwritable));
      data->mToldNotice |= static_cast<uint8_t>(mNotice);
    }
    L.pages = noticePages(mNotice);
    const std::filesystem::path path(cTaskBackup::filePath());
    const char* home = std::getenv("HOME");
    L.folder = shownFolder(path.parent_path().string(), home ? home : "", kNoticeLineLength);
    L.file = shownFolder(std::filesystem::path(cTaskBackup::keptFilePath(mKeptNumber)).filename().string(), "",
                         kNoticeLineLength);
  }
  if (L.pages.empty()) QEL_CO_RETURN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({"Popup.osb|Cursor.osb|black.osb"}));
  QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs({cMenuScene::kPopupTable}));
  // The run starts behind the black cover; the popups stand in front of it
  // cleared, and the cover is back for the next scene's own fade-in.
  if (mOwner) mOwner->startFadeIn(1.0f);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  for (L.page = 0; L.page < L.pages.size(); ++L.page) {
    L.popup = cMenuScene::makePopup(*this, cHudPopupWindow::kTypeMessage, L.pages[L.page], 0);
    if (cHudTextBase* message = L.popup ? L.popup->message() : nullptr) {
      if (cTextSprite* text = message->textSprite()) {
        // The names go into the page as it stands, so that its text is what
        // the player reads.
        std::string page = text->getTextByLabel(L.pages[L.page], 0).c_str();
        replaceAll(page, "<var/FILE>", L.file);
        replaceAll(page, "<var/FOLDER>", L.folder);
        text->setText(message->mAlignH, message->mAlignV, page.c_str());
      }
      // A page runs to three lines, which the message's place above the
      // choices cannot hold; a message popup has no choices, so the page
      // stands in the window's middle.
      message->setControllerPosition(QelVec3(message->mObjController.mPosition.x, 0.0f, 0.0f));
    }
    while (L.popup && L.popup->isAction("coOpen")) QEL_CO_YIELD();
    while (L.popup && !L.popup->updateSelect(getApplication(), L.choice)) QEL_CO_YIELD();
    if (L.popup) L.popup->close();
    while (L.popup && L.popup->isAction("coClose")) QEL_CO_YIELD();
    cMenuScene::killPopup(L.popup);
  }
  if (mOwner) mOwner->startFadeOut(1.0f);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  QEL_CO_END();
}
