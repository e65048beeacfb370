#pragma once
// Opens every game controller attached at start-up and, once per frame, turns
// each one's joystick state into a device record of the input engine: 32
// buttons, 16 direction slots from the axes and the hat, and four stick axes.
#include <memory>
#include <vector>

#include "engine/core/object/QelSingleton.h"

class QelSInputEng;
class QelPortPad;
struct QelJoyState;
struct QelInputDevice;

class QelSDirectInput : public QelTSingleton<QelSDirectInput> {
 public:
  QelSDirectInput();
  ~QelSDirectInput() override;

  void setInputEngine(QelSInputEng* engine) { mInputEngine = engine; }
  // Starts the controller layer; false when it is unavailable (no pads then).
  bool createDevice();
  // Opens the attached controllers; the n-th opened gets device id 16 + n.
  void enumerateDevices();
  void update();

  bool created() const { return mCreated; }
  size_t deviceCount() const { return mDevices.size(); }

 private:
  bool mCreated = false;
  std::vector<std::unique_ptr<QelPortPad>> mDevices;
  QelSInputEng* mInputEngine = nullptr;
};

// Writes one controller's state into its record (previous <- current first).
void applyJoyState(QelInputDevice& device, const QelJoyState& state);
// A failed read: every slot released and the axes cleared.
void releaseJoyDevice(QelInputDevice& device);
