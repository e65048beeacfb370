// Driving the game's scenes from a benchmark: the top scene's name, frames
// until a scene is on top, and a tap of a logical key. `frame` runs one
// frame of the benchmark's own loop.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/input/QelSInputEng.h"
#include "game/flow/cApplication.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "port/input/QelPortKeys.h"
#include "port/window/QelPortWindow.h"

inline std::string benchTopScene() {
  cApplication* app = getCurrentApplication();
  cScene* top = app != nullptr && app->getSceneManager() != nullptr ? app->getSceneManager()->topScene() : nullptr;
  return top != nullptr ? top->getDTI()->getName() : "";
}

inline bool benchRunUntil(const std::string& scene, int maxFrames, bool (*frame)()) {
  for (int i = 0; i < maxFrames; ++i) {
    if (benchTopScene() == scene) return true;
    if (!frame()) return false;
  }
  return benchTopScene() == scene;
}

inline void benchTap(int32_t key, bool (*frame)()) {
  cApplication* app = getCurrentApplication();
  const int vk = keyboardSlotVirtualKey(app->mKeyConfig.mKeyboard.mCodes[key][0]);
  qelPortSetScriptedKey(vk, true);
  qelPortPostKeyDown(vk);
  frame();
  qelPortSetScriptedKey(vk, false);
}
