#pragma once
// The receiver call's task: it picks one receiver talk (75 to 149) from the
// game's progress, the area and view, the boss fight in progress and, in
// two places, where the player stands; asks the map's scripts to start it,
// waits until it has run and ends. It ends in its first frame when nothing
// starts.
#include <cstdint>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"

class cGameManager;

namespace EvCmdSeq {

class cRecvTalk : public QelTask, public QelObjParams {
 public:
  using SPtr = QelTSharedPointer<cRecvTalk>;
  static constexpr int32_t kNone = 159;

  explicit cRecvTalk(cGameManager* owner = nullptr) : mOwner(owner) {}

  // A new task on layer 1 of the current scene context, its transform
  // hanging from layer 0's node; it runs from the next tree update.
  static SPtr create(cGameManager* owner);

  bool main(QEL_CO_PARAMS) override;
  // The talk chosen now and asked for; false when none started.
  bool requestTalk();
  int32_t selectEventNo();

  cGameManager* mOwner;

 private:
  int32_t selectByGroup(uint32_t group, uint32_t view, uint32_t number);
  int32_t sideDefault();
  int32_t topDefault();
  // The hint list's entry at its index when its flag is clear, else kNone.
  int32_t hint(int32_t list);
  bool flag(int32_t n) const;
  bool bit(int32_t n) const;
};

}  // namespace EvCmdSeq
