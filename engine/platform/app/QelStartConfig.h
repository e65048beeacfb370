#pragma once
// The start-up configuration: filled by engineMain, completed by the game's
// start-up hook, read by path resolution, set layers, input and the frame step.
#include <cstdint>
#include <string>

struct QelStartConfig {
  // Bit 0: wait once more for the render-done event after a frame's commands
  // ran. Bit 1: keep the mouse cursor visible in full-screen mode. Bit 2: poll
  // the game controllers even while the window is inactive.
  uint32_t flags = 5;
  std::string dataFolderName = "Data";
  std::string listSeparator = "/";
  std::string platformFolderName = "Win";
  // When set, resource names beginning "Patch:" resolve under "Patch/".
  uint8_t patchSwitch = 1;
  // The achievement API names, null-terminated; set by the game's hook.
  const char* const* achievementTable = nullptr;

  void setDefaults() { *this = QelStartConfig(); }
};

enum : uint32_t {
  kQelStartWaitRenderDoneAgain = 1u << 0,
  kQelStartCursorInFullScreen = 1u << 1,
  kQelStartPollPadsInactive = 1u << 2,
};

QelStartConfig& qelStartConfig();
