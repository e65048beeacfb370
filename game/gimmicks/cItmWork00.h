#pragma once
// The pick-up item as the players see it: a work of node type 7 carrying an
// item type, which it yields once when collected.
#include <cstdint>
#include <optional>

#include "game/actor/cActWork.h"

class cItmWork00 : public cActWork {
  QEL_DECLARE_DTI(cItmWork00)
 public:
  using SPtr = QelTSharedPointer<cItmWork00>;

  explicit cItmWork00(uint32_t itemType = 0);

  static cItmWork00* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The item type on the first call; nothing once the item is collected.
  std::optional<uint32_t> collect();
  bool isCollected() const { return mCollected; }

  uint32_t mItemType = 0;
  // How the item was dropped; 16 or more marks a boss's drop.
  uint8_t mDrop = 0;

 private:
  bool mCollected = false;
};
