#pragma once
// The singleton that owns the game's one top-level window: it creates it at
// the remembered placement, runs its window procedure (pointer, key and
// input-method messages become input events), keeps the back buffer in step
// through reset commands, switches between windowed and full-screen mode, and
// remembers the placement when the window is asked to close.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object/QelSingleton.h"
#include "port/window/QelPortWindow.h"

class QelDropTarget;
class QelGpuPresenter;

// Display-mode globals shared with the option and title scenes.
struct QelDisplayMode {
  uint8_t windowed = 1;
  uint8_t requestedWindowed = 1;
  uint8_t switchPending = 0;
  uint8_t windowActive = 1;
  uint8_t sizeRequestPending = 0;
  uint16_t requestedWidth = 0;
  uint16_t requestedHeight = 0;
  QelRect savedWindowRect;
  uint8_t overlayActive = 0;
};
QelDisplayMode& qelDisplayMode();

// The placement used when nothing usable is stored.
constexpr QelRect kQelDefaultPlacement{0, 0, 1024, 768};
// The game's smallest view: a window whose client area is smaller is taken
// for a damaged placement.
constexpr int32_t kQelSmallestClientWidth = 416;
constexpr int32_t kQelSmallestClientHeight = 240;

class QelSFrameWindow : public QelTSingleton<QelSFrameWindow> {
 public:
  struct QelImpl {
    std::unique_ptr<QelPortWindow> window;
    int32_t cursorShape = 0;
    float lastX = 0.0f, lastY = 0.0f;
    uint8_t dragging = 0;
    std::unique_ptr<QelDropTarget> dropTarget;
    // A reset that arrived while a buffer was executing, run at the next pass.
    uint8_t resetDeferred = 0;
    // What the device presents through; it goes before the window does.
    std::unique_ptr<QelGpuPresenter> presenter;

    QelImpl();
    ~QelImpl();
  };

  QelSFrameWindow();
  ~QelSFrameWindow() override;

  // Creates the window; with the store client present it cannot be resized.
  bool create(bool storeActive);
  void update();
  void setCursorShape(int32_t index);
  // The window procedure; true when the message was handled (no default handling).
  bool wndProc(const QelWinMsg& msg);
  void savePlacement();
  std::string getRegistryKeyPath() const;

  // Where the placement is kept; tests and the program may point it elsewhere.
  void setSettingsFolder(const std::string& folder) { mSettingsFolder = folder; }
  const std::string& settingsFolder() const { return mSettingsFolder; }
  // The stored placement, or the defaults when it is absent, is smaller than
  // the smallest view, larger than all displays together, or lies off every
  // display.
  QelRect loadPlacement() const;

  QelPortWindow* window() const { return mImpl->window.get(); }
  QelImpl& impl() { return *mImpl; }
  void onOverlayActivated(bool active) { qelDisplayMode().overlayActive = active ? 1 : 0; }

 private:
  void resetDevice(int32_t width, int32_t height, bool windowed);
  void pointerEvent(int32_t kind, const QelWinMsg& msg);
  std::unique_ptr<QelImpl> mImpl;
  std::string mSettingsFolder;
};

// The main window, or null before creation and after destruction.
QelPortWindow* qelMainWindow();
// The executable's file name without folder and extension.
std::string qelExecutableName();
// The folder the game writes its saves into, under the same maker and program
// names as the window placement.
std::string qelWritableDataFolder();
// The same folder of a program by its executable's name (a tool that writes
// the game's files names the game).
std::string qelWritableDataFolderOf(const std::string& program);
