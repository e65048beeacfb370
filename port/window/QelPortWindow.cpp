#include "port/window/QelPortWindow.h"

#include <dlfcn.h>
#include <link.h>

#include <SDL.h>
#include <SDL_syswm.h>

#if QEL_PORT_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "port/input/QelPortKeys.h"
#include "port/window/QelPortWindowSdl.h"

namespace {

struct WindowDestroyer {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct CursorFree {
  void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};

struct QueueState {
  bool quit = false;
  QelPortWindow* main = nullptr;
};

QueueState& queue() {
  static QueueState q;
  return q;
}

// UTF-16 length of one UTF-8 sequence's code point, and the sequence length.
size_t utf8Step(const std::string& s, size_t i, int& utf16Units) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (i + n > s.size()) n = s.size() - i;
  utf16Units = n == 4 ? 2 : 1;
  return n;
}

// One attribute per UTF-16 unit: the selected run (code points start..start+length) is the target.
std::vector<uint8_t> compositionAttributes(const std::string& text, int start, int length) {
  std::vector<uint8_t> attrs;
  int cp = 0;
  for (size_t i = 0; i < text.size(); ++cp) {
    int units = 1;
    i += utf8Step(text, i, units);
    uint8_t a = (length > 0 && cp >= start && cp < start + length) ? 1 : 0;
    for (int u = 0; u < units; ++u) attrs.push_back(a);
  }
  return attrs;
}

// True when a window manager runs on the window's X display. It frames the
// window and says how large the frame is (the frame extents) only a moment
// after the window is shown or leaves full screen.
bool windowManagerRuns(SDL_Window* window) {
#if QEL_PORT_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success && data != nullptr) {
    found = type == XA_WINDOW && count == 1;
    XFree(data);
  }
  return found;
#else
  (void)window;
  return false;
#endif
}

bool isPlainAscii(const char* text) {
  for (const char* p = text; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  return true;
}

}  // namespace

struct QelPortWindowState {
  std::unique_ptr<SDL_Window, WindowDestroyer> window;
  QelWndProc proc = nullptr;
  void* user = nullptr;
  QelRect normal;
  bool fullScreen = false;
  bool composing = false;
  bool dropping = false;
  bool closeSeen = false;
  bool destroyed = false;
  // The pointer's last client position while it is over the window.
  bool pointerOver = false;
  int32_t pointerX = 0, pointerY = 0;
  // A window manager frames the window (see settleFrame).
  bool managed = false;
  std::vector<std::string> dropFiles;
  std::array<std::unique_ptr<SDL_Cursor, CursorFree>, 8> cursors;

  void rememberNormal(const QelPortWindow& w) {
    if (!window || fullScreen) return;
    Uint32 f = SDL_GetWindowFlags(window.get());
    if (f & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    normal = w.outerRect();
  }

  bool framed() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) == 0 &&
           (top | left | bottom | right) != 0;
  }

  // Takes in what the window manager did after the window was shown or left
  // full screen. Until its frame extents arrive the frame reads as none, and
  // an outer rectangle applied then would grow the window by its frame.
  void settleFrame() {
    SDL_PumpEvents();
    if (!managed) return;
    // A manager that frames nothing never sends them: wait a little only.
    constexpr Uint32 kLongestWaitMs = 500;
    const Uint32 start = SDL_GetTicks();
    while (!framed() && SDL_GetTicks() - start < kLongestWaitMs) {
      SDL_Delay(2);
      SDL_PumpEvents();
    }
  }
};

bool qelPortVideoInit(std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  // Without a display the platform falls back to a driver nobody sees: a
  // program that nobody can see or close would run for ever. Only a caller
  // that asked for such a driver (tests, replays) gets one.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (qelPortVideoHeadless() && (asked == nullptr || asked[0] == '\0')) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (error) {
      *error = "No display was found (neither DISPLAY nor WAYLAND_DISPLAY leads to one). "
               "Set SDL_VIDEODRIVER=offscreen to run without one.";
    }
    return false;
  }
  return true;
}

bool qelPortVideoHeadless() {
  // Before the video system starts, the driver it will take is the one asked
  // for (the hint, or SDL_VIDEODRIVER behind it).
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

namespace {
// The OpenGL driver, Mesa here, leaks a few small buffers whenever it is
// unloaded: its DRI driver (swrast_dri.so; the other *_dri.so names link to
// the same file) when the last OpenGL window goes, and its EGL and GLX
// loaders when SDL finds no driver and lets them go again. LeakSanitizer
// reports them at exit from a module that is gone, which no suppression can
// name. So the loaders SDL opens (libEGL.so.1, libGL.so.1) are opened first
// never to be unloaded, and so is the DRI driver once a window loaded it.
void keepGlLoadersLoaded() {
  for (const char* loader : {"libEGL.so.1", "libGL.so.1"}) dlopen(loader, RTLD_LAZY | RTLD_NODELETE);
}

void keepDriDriverLoaded() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* user) {
        const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.ends_with("_dri.so")) static_cast<std::vector<std::string>*>(user)->emplace_back(name);
        return 0;
      },
      &drivers);
  // Not from inside the iteration, which holds the loader's lock.
  for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
}  // namespace

SDL_Window* qelPortCreateGlWindow(const char* title, int x, int y, int width, int height, uint32_t flags) {
  keepGlLoadersLoaded();
  // Colour only: the OpenGL device never tests depth or stencil in the
  // window (such draws take the back buffer's texture and its own depth
  // surface), so a full-screen depth buffer there would only take memory.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
  if (window != nullptr) keepDriDriverLoaded();
  return window;
}

void qelPortVideoQuit() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

QelPortWindow::QelPortWindow() : mState(std::make_unique<QelPortWindowState>()) {}

QelPortWindow::~QelPortWindow() {
  if (queue().main == this) queue().main = nullptr;
}

std::unique_ptr<QelPortWindow> QelPortWindow::create(const char* title, const QelRect& outer, bool resizable,
                                                     QelWndProc proc, void* user, std::string& error) {
  if (!qelPortVideoInit(&error)) return nullptr;
  Uint32 flags = SDL_WINDOW_HIDDEN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
  int w = outer.width() > 0 ? outer.width() : 1;
  int h = outer.height() > 0 ? outer.height() : 1;
  // Made for OpenGL where it can be, so the OpenGL device can draw in it;
  // headless runs present nothing and need none.
  SDL_Window* raw = nullptr;
  if (!qelPortVideoHeadless()) raw = qelPortCreateGlWindow(title, outer.left, outer.top, w, h, flags);
  if (raw == nullptr) raw = SDL_CreateWindow(title, outer.left, outer.top, w, h, flags);
  if (raw == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<QelPortWindow> win(new QelPortWindow());
  QelPortWindowState& s = *win->mState;
  s.window.reset(raw);
  s.proc = proc;
  s.user = user;
  queue().main = win.get();
  static constexpr SDL_SystemCursor kShapes[8] = {
      SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENESW,
      SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_HAND,   SDL_SYSTEM_CURSOR_NO,
  };
  for (int i = 0; i < 8; ++i) s.cursors[i].reset(SDL_CreateSystemCursor(kShapes[i]));
  QelWinMsg create;
  create.kind = QelWinMsgKind::Create;
  win->dispatch(create);
  // The stored rectangle is the outer one. Window managers report the frame
  // only once the window is shown, so the rectangle is applied again then:
  // otherwise every session would grow the window by its frame.
  s.managed = windowManagerRuns(raw);
  win->setOuterRect(outer);
  SDL_ShowWindow(raw);
  s.settleFrame();
  win->setOuterRect(outer);
  s.normal = win->outerRect();
  return win;
}

bool QelPortWindow::alive() const { return mState->window != nullptr && !mState->destroyed; }

struct QelPortWindowNative {
  static SDL_Window* get(const QelPortWindow& w) { return w.mState->window.get(); }
};

SDL_Window* qelPortSdlWindow(const QelPortWindow& window) { return QelPortWindowNative::get(window); }

void QelPortWindow::destroy() {
  if (!mState->window || mState->destroyed) return;
  mState->destroyed = true;
  QelWinMsg m;
  m.kind = QelWinMsgKind::Destroy;
  dispatch(m);
  // The platform window itself stays (hidden) until this object goes: what
  // presents into it may still hold it until the graphics engine is gone.
  SDL_HideWindow(mState->window.get());
}

void QelPortWindow::dispatch(const QelWinMsg& msg) {
  bool handled = mState->proc != nullptr && mState->proc(mState->user, msg);
  if (handled) return;
  // Default handling: only the close request does something.
  if (msg.kind == QelWinMsgKind::Close) destroy();
}

QelRect QelPortWindow::frameExtents() const {
  QelRect r;
  if (!mState->window) return r;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(mState->window.get(), &top, &left, &bottom, &right) == 0) {
    r = QelRect{-left, -top, right, bottom};
  }
  return r;
}

QelRect QelPortWindow::outerRect() const {
  if (!mState->window) return {};
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(mState->window.get(), &x, &y);
  SDL_GetWindowSize(mState->window.get(), &w, &h);
  QelRect f = frameExtents();
  return QelRect{x + f.left, y + f.top, x + w + f.right, y + h + f.bottom};
}

QelRect QelPortWindow::normalRect() const { return mState->normal; }

void QelPortWindow::setOuterRect(const QelRect& outer) {
  if (!mState->window) return;
  QelRect f = frameExtents();
  int w = outer.width() - (f.right - f.left);
  int h = outer.height() - (f.bottom - f.top);
  SDL_SetWindowSize(mState->window.get(), w > 0 ? w : 1, h > 0 ? h : 1);
  SDL_SetWindowPosition(mState->window.get(), outer.left - f.left, outer.top - f.top);
  mState->rememberNormal(*this);
}

void QelPortWindow::clientSize(int32_t& width, int32_t& height) const {
  int w = 0, h = 0;
  if (mState->window) SDL_GetWindowSize(mState->window.get(), &w, &h);
  width = w;
  height = h;
}

QelRect QelPortWindow::workArea() const {
  SDL_Rect r{0, 0, 1024, 768};
  int display = mState->window ? SDL_GetWindowDisplayIndex(mState->window.get()) : 0;
  if (display < 0) display = 0;
  if (SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display, &r);
  return QelRect{r.x, r.y, r.x + r.w, r.y + r.h};
}

void QelPortWindow::screenToClient(int32_t& x, int32_t& y) const {
  if (!mState->window) return;
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(mState->window.get(), &wx, &wy);
  x -= wx;
  y -= wy;
}

void QelPortWindow::setFullScreen(bool fullScreen) {
  if (!mState->window) return;
  mState->fullScreen = fullScreen;
  SDL_SetWindowFullscreen(mState->window.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullScreen) mState->settleFrame();
}

bool QelPortWindow::isMaximised() const {
  return mState->window && (SDL_GetWindowFlags(mState->window.get()) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool QelPortWindow::isMinimised() const {
  return mState->window && (SDL_GetWindowFlags(mState->window.get()) & SDL_WINDOW_MINIMIZED) != 0;
}

void QelPortWindow::maximise() {
  if (mState->window) SDL_MaximizeWindow(mState->window.get());
}

void QelPortWindow::setCapture(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

bool QelPortWindow::pointerPosition(int32_t& x, int32_t& y) const {
  if (!mState->pointerOver) return false;
  x = mState->pointerX;
  y = mState->pointerY;
  return true;
}

void QelPortWindow::showCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void QelPortWindow::setSystemCursor(int32_t shape) {
  if (shape < 0 || shape >= 8 || !mState->cursors[shape]) return;
  SDL_SetCursor(mState->cursors[shape].get());
}

bool QelPortWindow::isResizable() const {
  return mState->window && (SDL_GetWindowFlags(mState->window.get()) & SDL_WINDOW_RESIZABLE) != 0;
}

void qelPortPostQuitMessage() { queue().quit = true; }
void qelPortResetQuit() { queue().quit = false; }

namespace {

void sendPointer(QelPortWindow& w, QelWinMsgKind kind, int x, int y) {
  QelWinMsg m;
  m.kind = kind;
  m.x = x;
  m.y = y;
  w.dispatch(m);
}

void screenPointer(QelPortWindow& w, int& sx, int& sy) {
  int cx = 0, cy = 0;
  SDL_GetMouseState(&cx, &cy);
  int wx = 0, wy = 0;
  if (SDL_Window* sw = qelPortSdlWindow(w)) SDL_GetWindowPosition(sw, &wx, &wy);
  sx = cx + wx;
  sy = cy + wy;
}

}  // namespace

// Turns one platform event into the window messages it stands for.
static void translate(QelPortWindow& w, QelPortWindowState& s, const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      QelWinMsg m;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          s.rememberNormal(w);
          m.kind = QelWinMsgKind::Size;
          m.width = e.window.data1;
          m.height = e.window.data2;
          w.dispatch(m);
          break;
        case SDL_WINDOWEVENT_MOVED:
          s.rememberNormal(w);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          s.pointerOver = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          m.kind = QelWinMsgKind::Activate;
          m.active = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          w.dispatch(m);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          s.closeSeen = true;
          m.kind = QelWinMsgKind::Close;
          w.dispatch(m);
          break;
        default:
          break;
      }
      break;
    }
    case SDL_QUIT:
      // The platform also reports the last window's close this way; only a
      // quit request of its own (a terminal interrupt) becomes a close.
      if (!s.closeSeen) {
        QelWinMsg m;
        m.kind = QelWinMsgKind::Close;
        w.dispatch(m);
      }
      break;
    case SDL_KEYDOWN: {
      QelWinMsg m;
      m.virtualKey = qelPortVirtualKeyFromScancode(e.key.keysym.scancode);
      if (e.key.repeat == 0) qelPortNoteKeyPressed(m.virtualKey);
      m.kind = (e.key.keysym.mod & KMOD_ALT) ? QelWinMsgKind::SysKeyDown : QelWinMsgKind::KeyDown;
      w.dispatch(m);
      // Tab yields a character message too; other characters come as text.
      if (m.virtualKey == qelvk::kTab && s.window) {
        QelWinMsg c;
        c.kind = QelWinMsgKind::Char;
        c.charCode = 9;
        w.dispatch(c);
      }
      break;
    }
    case SDL_TEXTEDITING: {
      std::string text = e.edit.text;
      if (text.empty()) {
        if (s.composing) {
          s.composing = false;
          QelWinMsg m;
          m.kind = QelWinMsgKind::ImeEndComposition;
          w.dispatch(m);
        }
        break;
      }
      if (!s.composing) {
        s.composing = true;
        QelWinMsg start;
        start.kind = QelWinMsgKind::ImeStartComposition;
        w.dispatch(start);
      }
      QelWinMsg m;
      m.kind = QelWinMsgKind::ImeComposition;
      m.imeFlags = kQelImeCompString | kQelImeCompAttr | kQelImeCompClause;
      m.compositionText = text;
      m.compositionAttributes = compositionAttributes(text, e.edit.start, e.edit.length);
      w.dispatch(m);
      break;
    }
    case SDL_TEXTINPUT: {
      const char* text = e.text.text;
      if (!s.composing && isPlainAscii(text)) {
        for (const char* p = text; *p; ++p) {
          QelWinMsg m;
          m.kind = QelWinMsgKind::Char;
          m.charCode = static_cast<unsigned char>(*p);
          w.dispatch(m);
        }
        break;
      }
      // Text beyond plain ASCII arrives as a finished composition.
      QelWinMsg m;
      m.kind = QelWinMsgKind::ImeComposition;
      m.imeFlags = kQelImeResultString;
      m.resultText = text;
      w.dispatch(m);
      if (s.composing) {
        s.composing = false;
        QelWinMsg end;
        end.kind = QelWinMsgKind::ImeEndComposition;
        w.dispatch(end);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      s.pointerOver = true;
      s.pointerX = e.motion.x;
      s.pointerY = e.motion.y;
      QelWinMsg cursor;
      cursor.kind = QelWinMsgKind::SetCursor;
      cursor.hitTest = 1;
      w.dispatch(cursor);
      sendPointer(w, QelWinMsgKind::MouseMove, e.motion.x, e.motion.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      QelWinMsgKind kind;
      if (e.button.button == SDL_BUTTON_LEFT) kind = down ? QelWinMsgKind::LButtonDown : QelWinMsgKind::LButtonUp;
      else if (e.button.button == SDL_BUTTON_MIDDLE) kind = down ? QelWinMsgKind::MButtonDown : QelWinMsgKind::MButtonUp;
      else if (e.button.button == SDL_BUTTON_RIGHT) kind = down ? QelWinMsgKind::RButtonDown : QelWinMsgKind::RButtonUp;
      else break;
      sendPointer(w, kind, e.button.x, e.button.y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      QelWinMsg m;
      m.kind = QelWinMsgKind::MouseWheel;
      int wx = 0, wy = 0;
      if (s.window) SDL_GetWindowPosition(s.window.get(), &wx, &wy);
      m.x = e.wheel.mouseX + wx;
      m.y = e.wheel.mouseY + wy;
      int amount = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
      m.wheel = amount * 120;
      w.dispatch(m);
      break;
    }
    case SDL_DROPBEGIN:
      s.dropping = true;
      s.dropFiles.clear();
      break;
    case SDL_DROPFILE: {
      if (e.drop.file != nullptr) {
        s.dropFiles.emplace_back(e.drop.file);
        SDL_free(e.drop.file);
      }
      if (!s.dropping) {
        // A platform that sends files without a begin/complete frame: one drop per file.
        SDL_Event done{};
        done.type = SDL_DROPCOMPLETE;
        translate(w, s, done);
      }
      break;
    }
    case SDL_DROPTEXT:
      if (e.drop.file != nullptr) SDL_free(e.drop.file);
      break;
    case SDL_DROPCOMPLETE: {
      // The platform reports the names only as they are dropped, so the
      // enter and the drop arrive together, both with every name.
      s.dropping = false;
      QelWinMsg m;
      screenPointer(w, m.x, m.y);
      m.files = std::move(s.dropFiles);
      s.dropFiles.clear();
      m.kind = QelWinMsgKind::DragEnter;
      w.dispatch(m);
      m.kind = QelWinMsgKind::Drop;
      w.dispatch(m);
      break;
    }
    default:
      break;
  }
}

bool qelPortPumpMessages() {
  QueueState& q = queue();
  if (q.quit) return false;
  if (q.main != nullptr) q.main->mState->closeSeen = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    QelPortWindow* w = q.main;
    if (w != nullptr && w->alive()) translate(*w, *w->mState, e);
    else if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
    if (q.quit) return false;
  }
  return true;
}

namespace {

Uint32 mainWindowId() {
  QelPortWindow* w = queue().main;
  return w != nullptr && qelPortSdlWindow(*w) != nullptr ? SDL_GetWindowID(qelPortSdlWindow(*w)) : 0;
}

void postWindowEvent(Uint8 event, int32_t data1 = 0, int32_t data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = mainWindowId();
  e.window.data1 = data1;
  e.window.data2 = data2;
  SDL_PushEvent(&e);
}

// The scancode the platform reports for a virtual key.
SDL_Scancode scancodeOfVirtualKey(int virtualKey) {
  for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
    if (qelPortVirtualKeyFromScancode(sc) == virtualKey) return static_cast<SDL_Scancode>(sc);
  }
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

void qelPortPostPointerLeave() { postWindowEvent(SDL_WINDOWEVENT_LEAVE); }
void qelPortPostCloseRequest() { postWindowEvent(SDL_WINDOWEVENT_CLOSE); }
void qelPortPostSizeChanged(int32_t width, int32_t height) { postWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height); }
void qelPortPostFocus(bool gained) { postWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST); }

void qelPortPostKeyDown(int virtualKey, bool alt) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = mainWindowId();
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = scancodeOfVirtualKey(virtualKey);
  e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
  SDL_PushEvent(&e);
}

void qelPortPostTextInput(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = mainWindowId();
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  SDL_PushEvent(&e);
}

void qelPortPostMouseMove(int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = mainWindowId();
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void qelPortPostMouseButton(int button, bool down, int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = mainWindowId();
  e.button.button = static_cast<Uint8>(button == 2 ? SDL_BUTTON_MIDDLE : button == 3 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void qelPortPostDrop(const std::vector<std::string>& files) {
  const Uint32 id = mainWindowId();
  SDL_Event e{};
  e.type = SDL_DROPBEGIN;
  e.drop.windowID = id;
  SDL_PushEvent(&e);
  for (const std::string& name : files) {
    SDL_Event f{};
    f.type = SDL_DROPFILE;
    f.drop.windowID = id;
    f.drop.file = SDL_strdup(name.c_str());
    SDL_PushEvent(&f);
  }
  SDL_Event done{};
  done.type = SDL_DROPCOMPLETE;
  done.drop.windowID = id;
  SDL_PushEvent(&done);
}

void qelPortFlushMessages() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
  }
}

bool qelPortCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

QelRect qelPortDisplayBounds(int display) {
  SDL_Rect r;
  if (SDL_GetDisplayBounds(display, &r) != 0) return {};
  return QelRect{r.x, r.y, r.x + r.w, r.y + r.h};
}

bool qelPortRectOnAnyDisplay(const QelRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return false;
  int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect d;
    if (SDL_GetDisplayBounds(i, &d) != 0) continue;
    bool overlap = r.left < d.x + d.w && r.right > d.x && r.top < d.y + d.h && r.bottom > d.y;
    if (overlap) return true;
  }
  return false;
}

QelRect qelPortDisplaysBounds() {
  QelRect all;
  bool any = false;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect d;
    if (SDL_GetDisplayBounds(i, &d) != 0) continue;
    const QelRect r{d.x, d.y, d.x + d.w, d.y + d.h};
    if (!any) all = r;
    all = QelRect{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                  std::max(all.bottom, r.bottom)};
    any = true;
  }
  return all;
}

void qelPortMessageBox(const char* caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption, text.c_str());
  // A headless run would still find an X display for the box, which nobody
  // would see or answer.
  if (qelPortVideoHeadless()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text.c_str(), nullptr);
}
