#pragma once
// The demo controller: the one task through which a map's events run. The
// game manager creates it on first use under the current scene context. It
// owns the demo flags that scripts, states and actors hand control over
// with, the works event commands address by name, and the event demo's
// pause, which stops the stage's enemies but spares the demo's own works.
#include <cstdint>
#include <map>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/flow/cPauseStates.h"

class QelWorkBase;
class cScene;

namespace EvCmdSeq {

class cDemo : public QelTask, public QelObjParams {
 public:
  using SPtr = QelTSharedPointer<cDemo>;

  // Demo flag bits with a fixed meaning for the game's own code.
  static constexpr uint32_t kFlagDemoRunning = 1u << 6;
  static constexpr uint32_t kFlagItemMayBeTaken = 1u << 10;
  static constexpr uint32_t kFlagItemTaken = 1u << 13;
  static constexpr uint32_t kFlagStopAtOnce = 1u << 14;

  cDemo();
  ~cDemo() override;

  // A new controller on layer 1 of the current scene context, its transform
  // hanging from layer 0's; unattached without a current context.
  static SPtr create();

  // The scene the controller serves; the event-demo pause reads its works.
  void setScene(cScene* scene);
  cScene* getScene() const;
  // The event command sequence, or null while there is none.
  cEventSequence* getEventSequence() const;

  // Keeps a weak link to the work under the name hash, replacing an earlier
  // one; these are the demo's participants.
  void registWork(uint32_t nameHash, QelWorkBase* work);
  QelWorkBase* findWork(uint32_t nameHash) const;
  bool isParticipant(const QelWorkBase* work) const;
  // Delivers an event command to the acting work registered under the name
  // (its onEventCommand with the value and 0); nothing when none is.
  void sendWorkMessage(uint32_t nameHash, int32_t command, uint32_t value);

  bool checkFlag(uint32_t mask) const { return (mDemoFlags & mask) != 0; }

  uint32_t mDemoFlags = 0;
  // A receiver talk is running; the event states wait meanwhile.
  uint8_t mRecvTalk = 0;
  cPauseEvDemoControl mPause;

 private:
  QelTWeakPointer<QelObject> mScene;
  QelTWeakPointer<cEventSequence> mSequence;
  std::map<uint32_t, QelTWeakPointer<QelWorkBase>> mWorks;
};

}  // namespace EvCmdSeq
