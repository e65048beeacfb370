#pragma once
// The main window and its message queue. Platform events become the window
// messages the engine's frame-window procedure handles; a message the
// procedure does not handle gets the default handling (a close request then
// destroys the window, whose destruction message posts the quit message).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class QelWinMsgKind : int32_t {
  Create, Destroy, Size, Activate, Close, SetCursor,
  KeyDown, SysKeyDown, Char,
  ImeStartComposition, ImeComposition, ImeEndComposition, ImeSetContext,
  MouseMove, LButtonDown, LButtonUp, MButtonDown, MButtonUp, RButtonDown, RButtonUp, MouseWheel,
  DragEnter, DragOver, DragLeave, Drop,
};

// Composition change flags of an ImeComposition message.
enum : uint32_t {
  kQelImeCompString = 0x08, kQelImeCompAttr = 0x10, kQelImeCompClause = 0x20, kQelImeResultString = 0x800,
};

struct QelWinMsg {
  QelWinMsgKind kind = QelWinMsgKind::Create;
  int32_t virtualKey = 0;  // key messages
  uint32_t charCode = 0;   // Char
  int32_t x = 0, y = 0;    // client position; screen position for the wheel and drops
  int32_t wheel = 0;       // multiples of 120
  int32_t width = 0, height = 0;  // Size: client size
  bool active = false;            // Activate
  int32_t hitTest = 1;            // SetCursor: 1 client, 10-17 the sizing borders
  uint32_t imeFlags = 0;          // ImeComposition
  std::string compositionText;    // UTF-8
  std::vector<uint8_t> compositionAttributes;  // one per UTF-16 unit: 1 target, 3 target converted
  std::string resultText;         // UTF-8
  std::vector<std::string> files;  // DragEnter and Drop
};

struct QelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool operator==(const QelRect&) const = default;
};

// Answers true when it handled the message (no default handling).
using QelWndProc = bool (*)(void* user, const QelWinMsg& msg);

struct QelPortWindowState;

class QelPortWindow {
 public:
  // Creates and shows a window of the given outer rectangle. Null on failure,
  // with the platform's text in `error`.
  static std::unique_ptr<QelPortWindow> create(const char* title, const QelRect& outer, bool resizable,
                                               QelWndProc proc, void* user, std::string& error);
  ~QelPortWindow();
  QelPortWindow(const QelPortWindow&) = delete;
  QelPortWindow& operator=(const QelPortWindow&) = delete;

  bool alive() const;
  // Sends the destruction message; the window is gone for the user at once.
  void destroy();
  // Hands one message to the procedure and applies the default handling.
  void dispatch(const QelWinMsg& msg);

  QelRect outerRect() const;
  // The windowed, unmaximised rectangle the window had last (what a restore gives).
  QelRect normalRect() const;
  void setOuterRect(const QelRect& outer);
  void clientSize(int32_t& width, int32_t& height) const;
  // Frame extents of the current style: how far the outer rectangle reaches
  // past the client area on each side.
  QelRect frameExtents() const;
  QelRect workArea() const;
  void screenToClient(int32_t& x, int32_t& y) const;
  // Leaving full screen returns once a window manager has framed the window
  // again, so that the next outer rectangle is measured with its frame.
  void setFullScreen(bool fullScreen);
  bool isMaximised() const;
  bool isMinimised() const;
  void maximise();
  void setCapture(bool capture);
  // The pointer's last position over the window in client pixels (negative
  // or past the client size over the frame); false while it is elsewhere.
  bool pointerPosition(int32_t& x, int32_t& y) const;
  void showCursor(bool show);
  // 0 arrow, 1 I-beam, 2 west-east, 3 north-east/south-west, 4 north-south,
  // 5 north-west/south-east, 6 hand, 7 unavailable; other values do nothing.
  void setSystemCursor(int32_t shape);

  bool isResizable() const;

  QelPortWindow();

 private:
  friend bool qelPortPumpMessages();
  friend struct QelPortWindowNative;
  std::unique_ptr<QelPortWindowState> mState;
};

// Drains the platform's queue into window messages. Returns false once the
// quit message has been posted (the loop then ends), true while it goes on.
bool qelPortPumpMessages();
void qelPortPostQuitMessage();
// Clears a posted quit message (a new main loop in the same process).
void qelPortResetQuit();
// Starts the video system. Fails, with the reason in `error`, when it cannot
// start or when there is no display and the caller did not ask for a
// headless driver (SDL_VIDEODRIVER=offscreen).
bool qelPortVideoInit(std::string* error = nullptr);
// True on the headless video drivers (offscreen, dummy): nobody sees the window.
bool qelPortVideoHeadless();
void qelPortVideoQuit();

// Scripted platform input (tests, replays): each call queues the event the
// platform would deliver for the main window, so it reaches the procedure at
// the next pump through the same translation as a player's action.
void qelPortPostCloseRequest();
void qelPortPostSizeChanged(int32_t width, int32_t height);
void qelPortPostFocus(bool gained);
void qelPortPostKeyDown(int virtualKey, bool alt = false);
void qelPortPostTextInput(const char* utf8);
void qelPortPostMouseMove(int32_t x, int32_t y);
void qelPortPostPointerLeave();
// Button 1 left, 2 middle, 3 right, at a client position.
void qelPortPostMouseButton(int button, bool down, int32_t x, int32_t y);
void qelPortPostDrop(const std::vector<std::string>& files);
// Drops every queued platform event unseen.
void qelPortFlushMessages();
// Whether the mouse cursor is shown.
bool qelPortCursorShown();
// The bounds of one display; empty when there is none of that number.
QelRect qelPortDisplayBounds(int display);

// True when the rectangle overlaps at least one display.
bool qelPortRectOnAnyDisplay(const QelRect& r);
// The smallest rectangle that holds every display.
QelRect qelPortDisplaysBounds();
// An error box the player must close, its text also on standard error (only
// there in a headless run).
void qelPortMessageBox(const char* caption, const std::string& text);
