#pragma once
// The first scene of every run: loads the save file into the save-data image
// (or writes a new one on a first run), applies the saved language, window
// mode and size, and goes on to the controller calibration while the pad was
// never calibrated, else to the logos. A file that cannot be loaded is kept
// and the run goes on as a first start; what happened to it, or that the
// save folder takes no file, is told in popups before the calibration.
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/cScene.h"

class cSceneBoot : public cScene {
  QEL_DECLARE_SCENE_DTI(cSceneBoot)
 public:
  cSceneBoot(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cScene(owner, window, params, previous), mSceneParams(params) {}

  bool sceneMain(QEL_CO_PARAMS) override;
  bool sceneSaveLoad(QEL_CO_PARAMS);
  bool sceneSaveCreate(QEL_CO_PARAMS);
  // The notice's pages, one popup each, each dismissed by the player.
  bool coSaveNotice(QEL_CO_PARAMS);

  // What the load found for the player to be told, as bits.
  enum Notice : int32_t {
    kNoticeNone = 0,
    kNoticeKept = 1,        // a damaged file kept aside, a new one started
    kNoticeStays = 2,       // a damaged file that could not be moved: no save replaces it
    kNoticeUnwritable = 4,  // no file could be written in the save folder
  };
  // The popup table's labels of a notice's pages, in their order.
  static std::vector<const char*> noticePages(int32_t notice);
  // A folder as the notice shows it: the home folder as "~"; past two lines
  // of `lineLength` characters only its end, after "..."; past one line on
  // two, broken after a '/' where one serves.
  static std::string shownFolder(const std::string& folder, const std::string& home, size_t lineLength);

  // Kept as given; the boot takes no parameters.
  cSceneParams* mSceneParams;
  int32_t mNotice = kNoticeNone;
  // The kept file's number (cTaskBackup::keptFilePath).
  uint32_t mKeptNumber = 0;
  // Whether the first start's file was written.
  bool mCreated = false;
};
