/*
 * Connects the engine's start-up and frame loop to the game through function pointers.
 * installGameHooks fills the table with the configuration step, the bootstrap, the close request
 * and the two functions around a frame's update. The bootstrap sets up sound, text defaults and
 * the links between game classes before it creates the application, whose constructor can thus
 * rely on them. The idle cursor's state sits in one file-level record, which the bootstrap resets
 * and postFrameHook advances.
 */
#include "game/setup/cGameHooks.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/object/QelSAchievement.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/app/QelSPlatformUtility.h"
#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/bosses/boss06/cBsWork06.h"
#include "game/effects/cEffSpawners.h"
#include "game/flow/cAppCloseConfirm.h"
#include "game/flow/cApplication.h"
#include "game/gimmicks/cGnrtResData.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPlTSkarle.h"
#include "game/mid_bosses/cMBsWorkD02.h"
#include "game/pause_screen/cHudWorkPauseMenuDorran.h"
#include "game/pause_screen/cHudWorkPauseMenuLisme.h"
#include "game/pause_screen/cHudWorkPauseMenuSkarle.h"
#include "game/setup/cGameSetKinds.h"

namespace {

struct IdleCursor {
  float countdown = 0.0f;
  // No realistic pointer position equals this, so the first one read counts as a move and starts
  // the countdown.
  int32_t lastX = INT32_MIN, lastY = INT32_MIN;
};
IdleCursor sCursor;

// The toolkit's icon parts: plain framed squares, one shade each.
struct IconPart {
  const char* name;
  uint32_t size;
  uint8_t shade;
};
constexpr IconPart kIconParts[] = {
    {"PartsIconResetPos", 36, 0x60}, {"PartsIconHit", 34, 0x70},   {"PartsIconReset", 34, 0x80},
    {"PartsIconPause", 34, 0x90},    {"PartsIconPlay", 34, 0xA0},  {"PartsIconSpeaker", 34, 0xB0},
    {"PartsIconSize", 34, 0xC0},
};

std::vector<uint8_t> iconPixels(const IconPart& part) {
  // Four bytes a pixel, row after row: a part of size 34 takes 34 x 34 x 4 = 4624 bytes.
  std::vector<uint8_t> rgba(size_t{part.size} * part.size * 4);
  for (uint32_t y = 0; y < part.size; ++y) {
    for (uint32_t x = 0; x < part.size; ++x) {
      const bool edge = x == 0 || y == 0 || x + 1 == part.size || y + 1 == part.size;
      uint8_t* p = &rgba[(size_t{y} * part.size + x) * 4];
      p[0] = p[1] = p[2] = edge ? 0xFF : part.shade;
      p[3] = 0xFF;
    }
  }
  return rgba;
}

// Wraps the bootstrap for the hook table and drops the application pointer it returns.
void bootApp() { bootstrapGame(); }

}  // namespace

void installGameHooks() {
  QelGameHooks& hooks = qelGameHooks();
  hooks.initAppStartConfig = &initAppStartConfig;
  hooks.bootApp = &bootApp;
  hooks.preUpdateApp = &preFrameHook;
  hooks.postUpdateApp = &postFrameHook;
  hooks.openAppCloseConfirm = &openAppCloseConfirm;
}

void initAppStartConfig(QelStartConfig& config) {
  // One character assigned, not a literal copied: the release build's compiler
  // warns of an overlap in the literal's copy that cannot happen.
  config.listSeparator.assign(1, '|');
  config.achievementTable = qelAchievementApiNames();
  // Created only when absent, so a second call keeps the instance in place.
  if (!QelSAchievement::getInstance()) QelSAchievement::create();
}

cApplication* bootstrapGame() {
  // Without a sound engine the bootstrap still goes on; the window engine below is treated the
  // same way.
  if (QelSSoundEng* sound = QelSSoundEng::getInstance()) {
    sound->createXAudio2();
    sound->setMasterVolume(1.5f);
  }
  if (QelSWndEng* wnd = QelSWndEng::getInstance()) {
    for (const IconPart& part : kIconParts) {
      const std::vector<uint8_t> rgba = iconPixels(part);
      wnd->registerIconPart(part.name, rgba.data(), part.size, part.size);
    }
  }
  // The function returns a reference, so this assignment changes the shared default.
  qelDefaultTextSize() = 12.0f;
  qelDefaultLineSpacing() = 4.0f;
  setupMapCodeTable(false);
  installEffectSpawners();
  cHudWorkPauseMenuDorran::install();
  cHudWorkPauseMenuLisme::install();
  cHudWorkPauseMenuSkarle::install();
  resetIdleCursor();
  installGameSetKinds();
  cBsWork06::sCombatModeCantra = &cPlSSkarle::updateBossCombatModeCantra;
  cMBsWorkD02::sCombatModeCantra = &cPlTSkarle::updateBossCombatModeCantra;
  // A work of another class is ignored, since the cast then gives null.
  cPlTSkarle::sSpawnBossHit = [](cWork* boss) {
    if (cMBsWorkD02* d02 = cMBsWorkD02::dtiCast(boss)) d02->spawnModeDiveDamageHit();
  };
  // The generator tables a run before this one in the same process read
  // are read again from this run's data, and its first rush waits for the
  // read as that run's did.
  GmkWorkGnrt::clearTableRegistry();
  return new cApplication;
}

void preFrameHook() {
  cApplication* app = getCurrentApplication();
  if (app && app->softResetRequested()) app->startBoot();
}

void resetIdleCursor() { sCursor = IdleCursor(); }

void postFrameHook() {
  QelSFrameWindow* frameWindow = QelSFrameWindow::getInstance();
  QelPortWindow* window = frameWindow ? frameWindow->window() : nullptr;
  const QelDisplayMode& mode = qelDisplayMode();
  // When one of these conditions fails, the cursor is left as it is and the countdown stands
  // still.
  if (!window || !window->alive() || !mode.windowed || !mode.windowActive || mode.overlayActive) return;
  if (!QelSPlatformUtility::getInstance()) return;
  int32_t x = 0, y = 0;
  if (!window->pointerPosition(x, y)) return;
  int32_t width = 0, height = 0;
  window->clientSize(width, height);
  // The extents are used as border widths outside the client area: with a left border of 8, x may
  // go down to -8 before the cursor counts as outside.
  const QelRect frame = window->frameExtents();
  // Beyond the window's outer rectangle the cursor is not the game's.
  if (x < -frame.left || y < -frame.top || x > width + frame.right || y > height + frame.bottom) return;
  bool visible = true;
  // Over the border or title bar the cursor is shown; only the inside of the client area runs the
  // countdown.
  if (x > 0 && x < width && y > 0 && y < height) {
    const QelSApplication* engine = QelSApplication::getInstance();
    const float step = engine ? engine->frameStep() : 1.0f;
    if (cAppCloseConfirm::isOpen() || x != sCursor.lastX || y != sCursor.lastY) {
      // The frame of the move is counted too: at step 1 this leaves 29, and the cursor goes on the
      // 29th still frame after it.
      sCursor.countdown = kCursorIdleFrames - step;
    } else if (sCursor.countdown > 0.0f) {
      sCursor.countdown -= step;
    }
    sCursor.lastX = x;
    sCursor.lastY = y;
    visible = sCursor.countdown > 0.0f;
  }
  if (visible != qelPortCursorShown()) window->showCursor(visible);
}
