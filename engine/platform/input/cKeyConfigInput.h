#pragma once
// Key assignment for the calibration and option screens. Both records wait 14
// frame units after each start or assignment before they accept a key.
#include <cstdint>
#include <map>

struct QelInputDevice;

// The keyboard-configuration list of the option screen.
struct cKeyOrderList {
  int32_t order[24] = {};
  int32_t bindings[24] = {};
  int32_t device = 0;
  int32_t position = 0;
  float timer = 0.0f;
  int32_t count = 0;
};

class cKeyConfigInput {
 public:
  struct NavKey {
    int32_t virtualKey = 0;
    // Bit 1 down now, bit 0 down at the previous poll.
    uint8_t state = 0;
  };

  // Results of waitAssignKey.
  enum : int32_t {
    kWaiting = 0, kFinished = 1, kCancelled = 2, kAssigned = 3, kSkipped = 4, kBack = 5, kNothingToSkip = 6,
  };

  cKeyConfigInput();

  void start(int32_t deviceId);
  void pollKeys();
  int32_t findPressedSlot() const;
  int32_t waitAssignKey();
  void nextPosition();
  void previousPosition();

  static void setKeyOrder(cKeyOrderList& list, const int32_t* source);
  static void copyBindings(cKeyOrderList& list, const int32_t* source);
  static void copyTable24(int32_t* destination, const int32_t* source);
  static int32_t findPressedSlotExceptNavigation(const QelInputDevice& device);
  static int32_t stepKeyOrder(cKeyOrderList& list);

  std::map<int32_t, NavKey> navKeys;
  int32_t order[24];
  int32_t bindings[24] = {};
  int32_t position = 0;
  int32_t lastKey = 0;
  int32_t lastSlot = -1;
  float timer = 0.0f;
  int32_t device = 0;
};

constexpr float kQelKeyAssignDelay = 14.0f;
