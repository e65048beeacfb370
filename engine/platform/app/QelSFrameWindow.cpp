/*
 * Connects the platform window with the engine. Window messages enter through a static callback
 * and wndProc, which turns them into input events, device resets or requests in the shared display
 * mode. Mode switches and size requests are only flagged there and are carried out by update, once
 * per loop pass. A reset asked for while a buffer executes is put off to update as well. The
 * placement is read when the window is created and written when it is asked to close.
 */
#include "engine/platform/app/QelSFrameWindow.h"

#include <cstdio>
#include <filesystem>

#include "engine/platform/app/QelDropTarget.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/input/QelPortKeys.h"
#include "port/window/QelSettingsFile.h"

namespace {
constexpr const char* kTitle = "Tarvane";
constexpr const char* kMaker = "Varsk";

// The user pointer is the `this` that create hands to the port window, so the window must not
// outlive this object.
bool frameWindowProc(void* user, const QelWinMsg& msg) {
  return static_cast<QelSFrameWindow*>(user)->wndProc(msg);
}

// Only bit 15 counts; other bits of the returned state are ignored.
bool down(int vk) { return (qelPortGetAsyncKeyState(vk) & 0x8000) != 0; }

// Unlike pointerModifier this combines the keys: Shift and Control held together give both bits.
int32_t keyModifierBits() {
  return (down(qelvk::kShift) ? kQelModShift : 0) | (down(qelvk::kControl) ? kQelModControl : 0) |
         (down(qelvk::kMenu) ? kQelModAlt : 0);
}

// Pointer events carry one value: Alt wins over Control over Shift.
int32_t pointerModifier() {
  if (down(qelvk::kMenu)) return kQelModAlt;
  if (down(qelvk::kControl)) return kQelModControl;
  if (down(qelvk::kShift)) return kQelModShift;
  return 0;
}

// Without an input engine the text is dropped, not queued.
void pushText(int32_t kind, std::string text = {}, int32_t start = 0, int32_t length = 0) {
  if (QelSInputEng* input = QelSInputEng::getInstance()) input->pushTextEvent(QelTextEvent{kind, QelString(text), start, length});
}

// Counts UTF-16 units without converting: continuation bytes add nothing, a four-byte lead
// (11110xxx) adds 2 for its surrogate pair, and other bytes add 1. The bytes 61, C3 A9, F0 9F 98
// 80 give 1 + 1 + 2 = 4.
int32_t utf16Length(const std::string& utf8) {
  int32_t n = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) n += (c >> 3) == 30 ? 2 : 1;
  }
  return n;
}
}  // namespace

QelDisplayMode& qelDisplayMode() {
  static QelDisplayMode mode;
  return mode;
}

namespace {
QelPortWindow* sMainWindow = nullptr;
}
QelPortWindow* qelMainWindow() { return sMainWindow; }

std::string qelExecutableName() {
  std::error_code ec;
  // The error-code overload does not throw when the link cannot be read; the fixed name below then
  // stands in, and the settings and save folders are built from it.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "qelgame";
  return exe.stem().string();
}

std::string qelWritableDataFolder() { return qelWritableDataFolderOf(qelExecutableName()); }

std::string qelWritableDataFolderOf(const std::string& program) {
  return QelSettingsFile::dataFolderFor(kMaker, program);
}

QelSFrameWindow::QelImpl::QelImpl() = default;
QelSFrameWindow::QelImpl::~QelImpl() = default;

QelSFrameWindow::QelSFrameWindow()
    : mImpl(std::make_unique<QelImpl>()), mSettingsFolder(QelSettingsFile::folderFor(kMaker, qelExecutableName())) {}

QelSFrameWindow::~QelSFrameWindow() {
  if (mImpl->window && mImpl->window->alive()) mImpl->window->destroy();
  // Cleared before the window is freed, so that qelMainWindow does not return a dangling pointer.
  if (sMainWindow == mImpl->window.get()) sMainWindow = nullptr;
  mImpl->presenter.reset();
  mImpl->window.reset();
}

// Only builds the string; the placement itself is kept through QelSettingsFile in mSettingsFolder.
std::string QelSFrameWindow::getRegistryKeyPath() const { return std::string("Software\\") + kMaker + "\\" + qelExecutableName(); }

// Starts from the defaults, which stand when the settings cannot be loaded. Stored values are then
// taken or refused as a whole: one bad size or an off-screen position brings back the full default
// rectangle, not a mixture.
QelRect QelSFrameWindow::loadPlacement() const {
  int32_t x = kQelDefaultPlacement.left, y = kQelDefaultPlacement.top;
  int32_t w = kQelDefaultPlacement.width(), h = kQelDefaultPlacement.height();
  QelSettingsFile settings(mSettingsFolder);
  if (settings.load()) {
    settings.getInt("WinPosX", x);
    settings.getInt("WinPosY", y);
    settings.getInt("WinWidth", w);
    settings.getInt("WinHeight", h);
  }
  // A placement from another monitor set-up or a damaged file must not hide
  // the window, make it too small to show the game, or ask for a back buffer
  // larger than any screen.
  if (w < kQelSmallestClientWidth || h < kQelSmallestClientHeight) return kQelDefaultPlacement;
  const QelRect screens = qelPortDisplaysBounds();
  if (w > screens.width() || h > screens.height()) return kQelDefaultPlacement;
  // The sums are made in 64 bits, because a damaged position could overflow 32: x = 2147483000
  // with w = 1024 passes INT32_MAX, so the right edge becomes INT32_MAX. No lower limit is needed,
  // since w and h are positive by now.
  QelRect r{x, y, static_cast<int32_t>(static_cast<int64_t>(x) + w > INT32_MAX ? INT32_MAX : x + w),
            static_cast<int32_t>(static_cast<int64_t>(y) + h > INT32_MAX ? INT32_MAX : y + h)};
  if (!qelPortRectOnAnyDisplay(r)) return kQelDefaultPlacement;
  return r;
}

namespace {
// The box says the system's own words under the caption "Error"; the
// platform's reason, what a user can act on, goes to the log first, alone
// on its line.
void failureBox(const char* words, const std::string& reason) {
  if (!reason.empty()) std::fprintf(stderr, "%s\n", reason.c_str());
  qelPortMessageBox("Error", words);
}
}  // namespace

// Returns false, after telling the user, when the video system or the window cannot be started. A
// stored placement gets one more try with the defaults before that.
bool QelSFrameWindow::create(bool storeActive) {
  std::string reason;
  if (!qelPortVideoInit(&reason)) {
    failureBox("Register class error.", reason);
    return false;
  }
  const QelRect placement = loadPlacement();
  std::string error;
  // mImpl->window stays empty until this call returns, so a message delivered during creation
  // finds it null; the message code has to keep its null checks.
  mImpl->window = QelPortWindow::create(kTitle, placement, !storeActive, &frameWindowProc, this, error);
  // A stored placement that cannot be created is a damaged one: the
  // defaults start the program, and the next close stores them.
  if (!mImpl->window && !(placement == kQelDefaultPlacement)) {
    mImpl->window = QelPortWindow::create(kTitle, kQelDefaultPlacement, !storeActive, &frameWindowProc, this, error);
  }
  if (!mImpl->window) {
    failureBox("Create window error", error);
    return false;
  }
  // Published only once creation has succeeded; until then qelMainWindow returns null.
  sMainWindow = mImpl->window.get();
  int32_t cw = 0, ch = 0;
  mImpl->window->clientSize(cw, ch);
  // Only the frame tells how much of the stored outer size is left inside.
  if (cw < kQelSmallestClientWidth || ch < kQelSmallestClientHeight) mImpl->window->setOuterRect(kQelDefaultPlacement);
  return true;
}

// Writes position and size, not corners, to match what loadPlacement reads: {100, 50, 1124, 818}
// is stored as 100, 50, 1024, 768. The result of load is ignored, so the four values are set even
// if nothing could be read.
void QelSFrameWindow::savePlacement() {
  if (!mImpl->window) return;
  QelRect r = mImpl->window->normalRect();
  QelSettingsFile settings(mSettingsFolder);
  settings.load();
  settings.setInt("WinPosX", r.left);
  settings.setInt("WinPosY", r.top);
  settings.setInt("WinWidth", r.right - r.left);
  settings.setInt("WinHeight", r.bottom - r.top);
  settings.save();  // errors while saving are ignored
}

// Runs the reset at once in a buffer of its own. A deferred reset does not remember its size;
// update works it out again from the state at that time.
void QelSFrameWindow::resetDevice(int32_t width, int32_t height, bool windowed) {
  QelFrameGraphics& g = qelFrameGraphics();
  if (g.executing()) {
    // The running buffer sets render-done only when it ends: waiting here
    // would never return. The reset is redone at the next loop pass.
    mImpl->resetDeferred = 1;
    return;
  }
  g.beginBuffer();
  g.recordReset(width, height, windowed);
  g.submit();
  g.execute();
}

// Leaves mImpl->cursorShape alone, so a sizing shape shown over the frame gives way to the stored
// shape at a later SetCursor message.
void QelSFrameWindow::setCursorShape(int32_t index) {
  if (mImpl->window) mImpl->window->setSystemCursor(index);
}

// Handles a deferred reset first, then a mode switch, then a size request. The last two are
// dropped if the window is gone, while a deferred reset stays pending until there is a living
// window.
void QelSFrameWindow::update() {
  QelDisplayMode& mode = qelDisplayMode();
  QelPortWindow* w = mImpl->window.get();
  if (mImpl->resetDeferred && w && w->alive()) {
    // Cleared before the call, because resetDevice may set it again if a buffer is still
    // executing.
    mImpl->resetDeferred = 0;
    int32_t cw = 0, ch = 0;
    if (mode.windowed) w->clientSize(cw, ch);
    else {
      // In full-screen mode the back buffer keeps the size of the saved window rectangle, not that
      // of the screen.
      cw = mode.savedWindowRect.width();
      ch = mode.savedWindowRect.height();
    }
    resetDevice(cw, ch, mode.windowed != 0);
  }
  if (mode.switchPending) {
    if (mode.requestedWindowed != mode.windowed && w && w->alive()) {
      // Flipped before the window changes, so that a Size message caused by the calls below resets
      // the device in the new mode.
      mode.windowed = mode.windowed ? 0 : 1;
      if (!mode.windowed) {
        // Has to be read before setFullScreen changes the window. It gives the full-screen back
        // buffer its size now and the window its place on the way back.
        mode.savedWindowRect = w->outerRect();
        resetDevice(mode.savedWindowRect.width(), mode.savedWindowRect.height(), false);
        w->setFullScreen(true);
        w->showCursor((qelStartConfig().flags & kQelStartCursorInFullScreen) != 0);
      } else {
        w->setFullScreen(false);
        // No reset is recorded on this path; the Size case of wndProc is what fits the back buffer
        // to the windowed client area.
        w->setOuterRect(mode.savedWindowRect);
        w->showCursor(true);
      }
    }
    mode.switchPending = 0;
  }
  if (mode.sizeRequestPending) {
    if (w && w->alive()) {
      QelRect work = w->workArea();
      // 16-bit arithmetic on the work area's size; its origin is not added.
      int16_t x = static_cast<int16_t>((static_cast<int16_t>(work.width()) >> 1) - (mode.requestedWidth >> 1));
      int16_t y = static_cast<int16_t>((static_cast<int16_t>(work.height()) >> 1) - (mode.requestedHeight >> 1));
      QelRect f = w->frameExtents();
      // The extents are added as signed offsets around the client area. With {-8, -31, 8, 8} the
      // outer size is 1040x807 and the corner moves from (448, 156) to (440, 125), which leaves
      // the client area centred.
      QelRect grown{f.left, f.top, mode.requestedWidth + f.right, mode.requestedHeight + f.bottom};
      int32_t px = x + grown.left, py = y + grown.top;
      // A window larger than the work area would start off-screen. Moving the corner to 0 keeps
      // its size, as the right and bottom edges are worked out from px and py.
      if (px < 0) px = 0;
      if (py < 0) py = 0;
      w->setOuterRect(QelRect{px, py, px + grown.width(), py + grown.height()});
    }
    mode.sizeRequestPending = 0;
  }
}

void QelSFrameWindow::pointerEvent(int32_t kind, const QelWinMsg& msg) {
  // The cast keeps the low 16 bits with their sign, so 65535 becomes -1, a point just left of or
  // above the client area. Wheel messages carry screen coordinates instead, which are taken whole
  // and converted.
  int32_t cx = static_cast<int16_t>(msg.x), cy = static_cast<int16_t>(msg.y);
  if (kind == kQelEvWheel && mImpl->window) {
    cx = msg.x;
    cy = msg.y;
    mImpl->window->screenToClient(cx, cy);
  }
  int32_t bw = 0, bh = 0;
  qelFrameGraphics().backBufferSize(bw, bh);
  QelWindowEvent e;
  e.kind = kind;
  e.modifiers = pointerModifier();
  // Moves the origin to the centre of the back buffer and turns y upwards. With 1024x768 the
  // client point (0, 0) becomes (-512, 384) and (512, 384) becomes (0, 0).
  e.x = static_cast<float>(cx - bw / 2);
  e.y = static_cast<float>((bh - bh / 2) - cy);
  const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
  const bool buttonDown = kind == kQelEvLeftDown || kind == kQelEvMiddleDown || kind == kQelEvRightDown;
  const bool buttonUp = kind == kQelEvLeftUp || kind == kQelEvMiddleUp || kind == kQelEvRightUp;
  if (kind == kQelEvWheel) {
    e.deltaX = 0.0f;
    e.deltaY = static_cast<float>(msg.wheel);
  } else if (buttonDown) {
    // Capture keeps moves and the release coming while the pointer is outside the window during a
    // drag.
    if (mImpl->window) mImpl->window->setCapture(true);
    mImpl->lastX = fx;
    mImpl->lastY = fy;
    mImpl->dragging = 1;
  } else {
    // While dragging, the last point stays where the button went down, so the delta is the whole
    // way since the press: a press at (100, 100) and moves to (110, 100) and (130, 90) give (10,
    // 0) and (30, 10). Without a drag the point follows, and each move gives only its own step.
    e.deltaX = fx - mImpl->lastX;
    e.deltaY = -(fy - mImpl->lastY);
    if (buttonUp) {
      mImpl->dragging = 0;
      if (mImpl->window) mImpl->window->setCapture(false);
    } else if (!mImpl->dragging) {
      mImpl->lastX = fx;
      mImpl->lastY = fy;
    }
  }
  if (QelSInputEng* input = QelSInputEng::getInstance()) input->pushWindowEvent(e);
}

// The input engine may not exist, so each use of it here is guarded. Message kinds without a case
// fall through to false and get the default handling.
bool QelSFrameWindow::wndProc(const QelWinMsg& msg) {
  QelDisplayMode& mode = qelDisplayMode();
  QelSInputEng* input = QelSInputEng::getInstance();
  switch (msg.kind) {
    case QelWinMsgKind::Create:
      mImpl->dropTarget = std::make_unique<QelDropTarget>();
      return false;
    case QelWinMsgKind::Destroy:
      mImpl->dropTarget.reset();
      // The pointer is cleared here though mImpl still owns the window object, so later callers of
      // qelMainWindow no longer get a destroyed window.
      if (sMainWindow == mImpl->window.get()) sMainWindow = nullptr;
      qelPortPostQuitMessage();
      return true;
    case QelWinMsgKind::Size: {
      int32_t w = msg.width, h = msg.height;
      // The window's own client size replaces the message's size whenever the window object is
      // already stored.
      if (mImpl->window) mImpl->window->clientSize(w, h);
      resetDevice(w, h, mode.windowed != 0);
      return false;
    }
    case QelWinMsgKind::Activate:
      if (msg.active) {
        if (input) input->active = 1;
        mode.windowActive = 1;
        // Coming back to a full-screen window resets the device at the saved size; a windowed one
        // needs no reset here.
        if (!mode.windowed) resetDevice(mode.savedWindowRect.width(), mode.savedWindowRect.height(), false);
      } else {
        if (input) input->active = 0;
        mode.windowActive = 0;
      }
      return false;
    case QelWinMsgKind::Close:
      // Saved before the game is asked, so the placement is stored even if the close does not go
      // ahead. When the hook returns true the message goes on to default handling; when it returns
      // false it stops here.
      savePlacement();
      return !qelGameHooks().openAppCloseConfirm();
    case QelWinMsgKind::SetCursor: {
      // Hit-test codes 10 to 17 index the table from 0, so 13 takes kSizing[3], shape 5. The range
      // check keeps the index inside its eight entries.
      if (msg.hitTest >= 10 && msg.hitTest <= 17) {
        static constexpr int32_t kSizing[8] = {2, 2, 4, 5, 3, 4, 3, 5};
        setCursorShape(kSizing[msg.hitTest - 10]);
        return false;
      }
      setCursorShape(mImpl->cursorShape);
      return true;
    }
    case QelWinMsgKind::KeyDown:
    case QelWinMsgKind::SysKeyDown: {
      const int vk = msg.virtualKey;
      // The modifier keys send no key event of their own; they travel as bits with the other keys.
      // Codes from 128 up are left out too.
      if (vk < 128 && vk != qelvk::kShift && vk != qelvk::kControl && vk != qelvk::kMenu && input) {
        input->pushKeyEvent(QelKeyEvent{0, messageKeySlot(vk), keyModifierBits()});
      }
      // Backspace and Delete need text events from here, because the Char case drops their control
      // codes 8 and 127.
      if (vk == qelvk::kBack) pushText(kQelTextBackspace);
      if (vk == qelvk::kDelete) pushText(kQelTextDelete);
      if (vk == qelvk::kF11) {
        mode.switchPending = 1;
        // Taken from the current mode, not from the last request: two presses before the next
        // update ask for the same switch and cause one, instead of cancelling out.
        mode.requestedWindowed = mode.windowed ? 0 : 1;
      }
      return false;
    }
    case QelWinMsgKind::Char:
      // Lets through tab and printable ASCII; Enter (13) and other control codes add no text.
      // Composed text arrives through the input-method result below.
      if (msg.charCode == 9 || (msg.charCode >= 32 && msg.charCode <= 126)) {
        pushText(kQelTextEntered, std::string(1, static_cast<char>(msg.charCode)));
      }
      return false;
    case QelWinMsgKind::ImeStartComposition:
      return true;
    case QelWinMsgKind::ImeComposition: {
      const uint32_t all = kQelImeCompString | kQelImeCompAttr | kQelImeCompClause;
      if ((msg.imeFlags & all) == all) {
        // Without a marked run the caret sits at the end of the text with length 0. Otherwise the
        // first run of attributes 1 or 3 gives the range: {2, 1, 1, 0} yields start 1 and length
        // 2.
        int32_t start = utf16Length(msg.compositionText), length = 0;
        const auto& a = msg.compositionAttributes;
        for (size_t i = 0; i < a.size(); ++i) {
          if (a[i] == 1 || a[i] == 3) {
            start = static_cast<int32_t>(i);
            size_t j = i;
            while (j < a.size() && (a[j] == 1 || a[j] == 3)) ++j;
            length = static_cast<int32_t>(j - i);
            break;
          }
        }
        pushText(kQelTextComposing, msg.compositionText, start, length);
      }
      // Not an else: one message may carry both a composition and a result, and the composing
      // event is then queued first.
      if (msg.imeFlags & kQelImeResultString) pushText(kQelTextEntered, msg.resultText);
      return true;
    }
    case QelWinMsgKind::ImeEndComposition:
      pushText(kQelTextCompositionEnded);
      return true;
    case QelWinMsgKind::ImeSetContext:
      return false;
    case QelWinMsgKind::MouseMove: pointerEvent(kQelEvMove, msg); return false;
    case QelWinMsgKind::LButtonDown: pointerEvent(kQelEvLeftDown, msg); return false;
    case QelWinMsgKind::LButtonUp: pointerEvent(kQelEvLeftUp, msg); return false;
    case QelWinMsgKind::MButtonDown: pointerEvent(kQelEvMiddleDown, msg); return false;
    case QelWinMsgKind::MButtonUp: pointerEvent(kQelEvMiddleUp, msg); return false;
    case QelWinMsgKind::RButtonDown: pointerEvent(kQelEvRightDown, msg); return false;
    case QelWinMsgKind::RButtonUp: pointerEvent(kQelEvRightUp, msg); return false;
    case QelWinMsgKind::MouseWheel: pointerEvent(kQelEvWheel, msg); return false;
    // The drop target lives from Create to Destroy; drag messages outside that time are taken as
    // handled and have no effect.
    case QelWinMsgKind::DragEnter:
      if (mImpl->dropTarget) mImpl->dropTarget->dragEnter(&msg.files, msg.x, msg.y);
      return true;
    case QelWinMsgKind::DragOver:
      if (mImpl->dropTarget) mImpl->dropTarget->dragOver(msg.x, msg.y);
      return true;
    case QelWinMsgKind::DragLeave:
      if (mImpl->dropTarget) mImpl->dropTarget->dragLeave();
      return true;
    case QelWinMsgKind::Drop:
      if (mImpl->dropTarget) mImpl->dropTarget->drop(&msg.files, msg.x, msg.y);
      return true;
  }
  return false;
}
