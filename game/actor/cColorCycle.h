#pragma once
// Periodic colour and alpha changes of one transform node (a blink-out, a
// flash): up to eight channels, the node's colour factors (0-3) and its add
// colour (4-7), each following a wave between a low and a high value.
#include <cstdint>
#include <map>

class QelObjController;
class QelObjParams;

class cColorCycle {
 public:
  struct Cycle {
    float speed = 0.0f;  // radians of phase per frame
    float low = 0.0f;
    float high = 1.0f;
    float duration = -1.0f;  // frames; negative runs until the owner ends
    float phase = 0.0f;
    float elapsed = 0.0f;
    bool square = false;  // switches between low and high instead of a wave
  };
  static constexpr int kChannels = 8;

  explicit cColorCycle(QelObjParams* target);
  virtual ~cColorCycle() = default;
  cColorCycle(const cColorCycle&) = delete;
  cColorCycle& operator=(const cColorCycle&) = delete;

  // Alpha starts at `high` and is back there every `period` frames.
  void startAlphaBlink(float period, float duration, float low, float high);
  // Advances every cycle by the node's time step.
  void update();
  // Writes the cycled channels over the node's colours; run after the
  // object controller wrote its own, so a running cycle wins.
  void apply(QelObjController& controller);

  bool isRunning(int channel) const { return mCycles.count(channel) != 0; }
  float value(int channel) const { return mValues[channel]; }

  QelObjParams* mTarget;
  std::map<int32_t, Cycle> mCycles;
  float mValues[kChannels] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};
