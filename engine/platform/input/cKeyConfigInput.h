#pragma once
// Key assignment for the calibration and option screens. Those screens
// reassign the very keys the game steers by, so they poll a few fixed
// keyboard keys themselves, straight from the platform, in a navigation
// table of their own. Key ids are the input engine's keyboard slots 0 to 82
// (keyboardSlotVirtualKey gives their virtual keys; 33 and 34 both name
// Delete). Both assignment forms wait 14 frame units after each start or
// assignment before they accept a key.
#include <cstdint>
#include <initializer_list>
#include <map>

struct QelInputDevice;

// The keyboard-configuration list of the option screen: order[0..count) are
// slots, bindings are indexed by slot.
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
  using KeyList = cKeyOrderList;

  // Results of waitAssignKey.
  enum : int32_t {
    kWaiting = 0, kFinished = 1, kCancelled = 2, kAssigned = 3, kSkipped = 4, kBack = 5, kNothingToSkip = 6,
  };
  // Results of stepKeyOrder.
  enum : int32_t { kListWaiting = 0, kListFinished = 1, kListAssigned = 2 };

  // The step form: Right, Left and Escape in the table, order 0 to 23,
  // bindings 0, last slot -1.
  cKeyConfigInput();
  // A navigation table of the keys alone.
  explicit cKeyConfigInput(std::initializer_list<int32_t> keys);

  // Adds the key with both state bits clear, so a key already held counts
  // as pressed at the next poll. An entry already there is kept.
  void insertKey(int32_t id);
  // Bit 1 down at the latest poll, bit 0 down at the one before; the other
  // six bits are kept as they are.
  void pollKeys();
  // Down at the latest poll and not at the one before; false for a key not
  // in the table.
  bool isPressed(int32_t id) const;

  void start(int32_t deviceId);
  // The first newly pressed raw key of the record's device, or -1 (also for
  // a device the input engine does not have).
  int32_t findPressedSlot() const;
  int32_t waitAssignKey();
  void nextPosition();
  void previousPosition();

  static void setKeyOrder(cKeyOrderList& list, const int32_t* source);
  static void copyBindings(cKeyOrderList& list, const int32_t* source);
  static void copyTable24(int32_t* destination, const int32_t* source);
  static int32_t findPressedSlotExceptNavigation(const QelInputDevice& device);
  static int32_t stepKeyOrder(cKeyOrderList& list);

  std::map<int32_t, uint8_t> navKeys;
  int32_t order[24];
  int32_t bindings[24] = {};
  int32_t position = 0;
  int32_t lastKey = 0;
  int32_t lastSlot = -1;
  float timer = 0.0f;
  int32_t device = 0;
};

constexpr float kQelKeyAssignDelay = 14.0f;
