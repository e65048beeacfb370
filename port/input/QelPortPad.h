#pragma once
// Game controllers through the platform's game-controller API, presented as
// the classic joystick device record: six axes in -127..127, four hat values
// and 32 buttons. Every pad known to the mapping database has the same layout.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The standard 80-byte joystick state.
struct QelJoyState {
  int32_t x, y, z;
  int32_t rx, ry, rz;
  int32_t sliders[2];
  // Hundredths of a degree clockwise from up; 0xFFFFFFFF centred.
  uint32_t pov[4];
  // Down when the top bit is set.
  uint8_t buttons[32];
};
static_assert(sizeof(QelJoyState) == 80, "joystick state record is 80 bytes");

constexpr uint32_t kQelPovCentred = 0xFFFFFFFFu;

struct QelPadInfo {
  int index = 0;  // platform device index
  std::string name;
};

// Starts the controller subsystem; false when it is unavailable.
bool qelPortPadInit();
void qelPortPadQuit();
// Attached game controllers, in platform order.
std::vector<QelPadInfo> qelPortPadEnumerate();

// Scripted pads (tests, replays): a pad the platform's controller layer
// reports as attached, enumerated and read like a real one. Buttons and axes
// go by the pad codes below.
namespace qelpad {
enum Button : int {
  kA, kB, kX, kY, kBack, kGuide, kStart, kLeftStick, kRightStick, kLeftShoulder, kRightShoulder,
  kDpadUp, kDpadDown, kDpadLeft, kDpadRight, kButtonCount
};
enum Axis : int { kLeftX, kLeftY, kRightX, kRightY, kTriggerLeft, kTriggerRight, kAxisCount };
}  // namespace qelpad

// Attaches a scripted pad and answers its number, or -1 when the platform
// refused. Numbers count from 0 in attachment order.
int qelPortAttachScriptedPad();
// Unplugs a scripted pad; the others keep their numbers.
void qelPortDetachScriptedPad(int pad);
void qelPortDetachAllScriptedPads();
void qelPortSetScriptedPadButton(int pad, int button, bool down);
// Axis values in -32768..32767, as the platform reports them.
void qelPortSetScriptedPadAxis(int pad, int axis, int value);
// Lets the controller layer take in what changed (attachments, states).
void qelPortPadRefresh();

struct QelPortPadState;

class QelPortPad {
 public:
  // Opens the controller; null when it cannot be opened.
  static std::unique_ptr<QelPortPad> open(int index);
  ~QelPortPad();
  QelPortPad(const QelPortPad&) = delete;
  QelPortPad& operator=(const QelPortPad&) = delete;

  void poll();
  // False when the device is gone (unplugged).
  bool getState(QelJoyState& out);
  bool acquire();

 private:
  QelPortPad();
  std::unique_ptr<QelPortPadState> mState;
};
