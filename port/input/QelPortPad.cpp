/*
 * Reads game controllers through SDL into a fixed joystick record, and can attach virtual pads
 * that SDL then lists beside real ones. A caller starts the layer, enumerates, opens a pad by its
 * device index, and then alternates poll and getState; getState does not update SDL itself.
 * Scripted pads are kept in one shared list whose positions are the pad numbers, so a detached pad
 * leaves an empty entry until the whole list is cleared.
 */
#include "port/input/QelPortPad.h"

#include <SDL.h>

#include <cstring>

namespace {
struct ControllerCloser {
  void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

// Stick and trigger values of -32768..32767 scaled to the record's -127..127.
int32_t toRange(int v) {
  // Widened to 64 bits before the product and cut towards zero by the division: 16384 gives 63,
  // and values within 258 of the centre give 0.
  int32_t r = static_cast<int32_t>((static_cast<int64_t>(v) * 127) / 32767);
  if (r < -127) r = -127;
  if (r > 127) r = 127;
  return r;
}

// Button order of the record: face buttons, shoulders, menu buttons, stick
// clicks, then the extras. The direction pad is the hat, not buttons.
constexpr SDL_GameControllerButton kButtonOrder[] = {
    SDL_CONTROLLER_BUTTON_A,        SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,        SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,     SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,   SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,  SDL_CONTROLLER_BUTTON_PADDLE2,   SDL_CONTROLLER_BUTTON_PADDLE3,
    SDL_CONTROLLER_BUTTON_PADDLE4,  SDL_CONTROLLER_BUTTON_TOUCHPAD,
};
}  // namespace

struct QelPortPadState {
  std::unique_ptr<SDL_GameController, ControllerCloser> controller;
};

bool qelPortPadInit() {
  // A layer that already runs is taken as it is, without a further reference on SDL's count.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return true;
  return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void qelPortPadQuit() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<QelPadInfo> qelPortPadEnumerate() {
  std::vector<QelPadInfo> list;
  int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    // Plain joysticks are passed over, but the stored index stays SDL's device index, which open
    // expects. It can differ from the position in this list.
    if (!SDL_IsGameController(i)) continue;
    const char* name = SDL_GameControllerNameForIndex(i);
    list.push_back(QelPadInfo{i, name ? name : ""});
  }
  return list;
}

QelPortPad::QelPortPad() : mState(std::make_unique<QelPortPadState>()) {}
QelPortPad::~QelPortPad() = default;

std::unique_ptr<QelPortPad> QelPortPad::open(int index) {
  SDL_GameController* c = SDL_GameControllerOpen(index);
  if (c == nullptr) return nullptr;
  // The constructor is private, so make_unique cannot be used here. The wrapper owns the handle
  // from the next line on and closes it when destroyed.
  std::unique_ptr<QelPortPad> pad(new QelPortPad());
  pad->mState->controller.reset(c);
  return pad;
}

void QelPortPad::poll() { SDL_GameControllerUpdate(); }

bool QelPortPad::acquire() {
  return mState->controller && SDL_GameControllerGetAttached(mState->controller.get());
}

bool QelPortPad::getState(QelJoyState& out) {
  // Clears the record first, so buttons past the mapped ones read as up. When this returns false
  // the hats are 0, which means up and not centred; go by the return value.
  std::memset(&out, 0, sizeof(out));
  SDL_GameController* c = mState->controller.get();
  if (c == nullptr || !SDL_GameControllerGetAttached(c)) return false;
  out.x = toRange(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  out.y = toRange(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  // Both triggers share Z: left pushes it up, right pushes it down.
  int lt = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  int rt = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  // Limits the difference to what toRange scales. Both triggers held equally cancel out to 0, the
  // same as neither.
  out.z = toRange(lt - rt < -32767 ? -32767 : (lt - rt > 32767 ? 32767 : lt - rt));
  out.rx = toRange(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
  out.ry = toRange(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  out.rz = 0;
  for (int i = 0; i < 4; ++i) out.pov[i] = kQelPovCentred;
  bool up = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
  bool down = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  bool left = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  bool right = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  // Opposite directions cancel before the lookup, so left with right and up leaves plain up.
  if (up && down) up = down = false;
  if (left && right) left = right = false;
  int dx = right ? 1 : (left ? -1 : 0);
  int dy = up ? 1 : (down ? -1 : 0);
  static constexpr uint32_t kPov[3][3] = {
      // dy = -1 (down), 0, 1 (up); columns dx = -1, 0, 1
      {22500, 18000, 13500},
      {27000, kQelPovCentred, 9000},
      {31500, 0, 4500},
  };
  // Up and right give dy = 1 and dx = 1, so row 2, column 2: 4500, or 45 degrees.
  out.pov[0] = kPov[dy + 1][dx + 1];
  int b = 0;
  for (SDL_GameControllerButton button : kButtonOrder) {
    out.buttons[b++] = SDL_GameControllerGetButton(c, button) ? 0x80 : 0;
  }
  return true;
}

namespace {
struct ScriptedPad {
  int deviceIndex = -1;
  SDL_Joystick* joystick = nullptr;
};
std::vector<ScriptedPad>& scriptedPads() {
  static std::vector<ScriptedPad> pads;
  return pads;
}
SDL_Joystick* scriptedJoystick(int pad) {
  // Answers null for unknown numbers and for detached pads, which lets the setters below ignore
  // both.
  std::vector<ScriptedPad>& pads = scriptedPads();
  return pad >= 0 && pad < static_cast<int>(pads.size()) ? pads[static_cast<size_t>(pad)].joystick : nullptr;
}
}  // namespace

int qelPortAttachScriptedPad() {
  // The scripted pads hold the controller layer of their own until the last one goes.
  if (scriptedPads().empty() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return -1;
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, qelpad::kAxisCount, qelpad::kButtonCount, 1);
  if (index < 0) return -1;
  // Opened here so that its state can be set; the layer's own handle opens it again.
  SDL_Joystick* j = SDL_JoystickOpen(index);
  scriptedPads().push_back(ScriptedPad{index, j});
  return static_cast<int>(scriptedPads().size()) - 1;
}

void qelPortDetachScriptedPad(int pad) {
  std::vector<ScriptedPad>& pads = scriptedPads();
  if (pad < 0 || pad >= static_cast<int>(pads.size()) || pads[static_cast<size_t>(pad)].joystick == nullptr) return;
  ScriptedPad& p = pads[static_cast<size_t>(pad)];
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
    // The layer was shut down under the pad, which took the pad with it.
    p.joystick = nullptr;
    return;
  }
  // The instance id stays with the device, unlike its index, and has to be read while the handle
  // is still open.
  SDL_JoystickID id = SDL_JoystickInstanceID(p.joystick);
  SDL_JoystickClose(p.joystick);
  p.joystick = nullptr;
  // Device indices shift when one goes: find this one's current index.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  qelPortPadRefresh();
}

void qelPortDetachAllScriptedPads() {
  if (scriptedPads().empty()) return;
  // Entries already detached are skipped inside the call; the list is emptied afterwards, so
  // numbering starts at 0 again.
  for (int i = static_cast<int>(scriptedPads().size()) - 1; i >= 0; --i) qelPortDetachScriptedPad(i);
  scriptedPads().clear();
  // Gives back the reference taken when the first scripted pad was attached.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Button numbers follow the qelpad codes, not the record's order: kBack is 4 there, while the back
// button fills buttons[6].
void qelPortSetScriptedPadButton(int pad, int button, bool down) {
  if (SDL_Joystick* j = scriptedJoystick(pad)) SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
}

void qelPortSetScriptedPadAxis(int pad, int axis, int value) {
  // Clamped before the cast to Sint16, where 40000 would otherwise turn negative.
  if (value < -32768) value = -32768;
  if (value > 32767) value = 32767;
  if (SDL_Joystick* j = scriptedJoystick(pad)) SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(value));
}

void qelPortPadRefresh() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_GameControllerUpdate();
}
