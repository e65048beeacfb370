#pragma once
// What a save left, read as a player and as the file: the file select's
// panel and the popups on the screen, each checked for its text inside its
// window and the screen; the save file as it stands on disk, and which of
// its blocks two images hold differently; a full disk for a save that must
// fail.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class cDataManager;

// The file select's panel once the screen stands still for the player: the
// slot under the cursor, whether it shows "no data", and its area and play
// time texts as laid out. Failures name `what`.
struct FileSelectPanel {
  int32_t slot = -1;
  bool empty = true;
  std::string area, time;
};
// Null unless the file select is choosing, its cursor on a slot's row, with
// its screen faded in. The
// panel's texts are checked to lie inside its data box and the screen,
// and the row's marker to agree with the panel.
std::optional<FileSelectPanel> fileSelectPanelStands(const std::string& what);

// The popup standing open on the current scene (done opening, not yet
// closing): its message as laid out, checked to lie inside the window's
// frame and the screen. Null without one.
std::optional<std::string> popupStands(const std::string& what);

// Follows a run's screens frame by frame and keeps each panel and popup the
// player had in front of him, once per change.
struct SaveScreens {
  void look(uint32_t frame);
  std::vector<FileSelectPanel> panels;
  std::vector<std::string> popups;

 private:
  std::string mLastPanel, mLastPopup;
};

// The save file on disk as an image; false when there is none or it does
// not load.
bool readSaveFileImage(cDataManager& out);
// The file's bytes as they stand (empty without a file).
std::vector<uint8_t> saveFileBytes();
// The blocks two images hold differently, by name: "settings",
// "assignment", "system flags", "last slot", and "slot N resume", "slot N
// flags", "slot N maps", "slot N summary".
std::vector<std::string> imageDifferences(const cDataManager& before, const cDataManager& after);

// While one lives, no file can grow past a few kilobytes: a save written
// then fails as on a full disk. The old limit comes back with its end.
class FullDisk {
 public:
  FullDisk();
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  struct State;
  State* mState;
};
