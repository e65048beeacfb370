#pragma once
// The caption at the start of a stage, for the guest pilot's character
// group: the stage's start demo makes it with the group, hides the cockpit
// meanwhile and waits until it has ended. Only group 2 has a caption; it
// ends itself when the caption's track has played. For the other groups it
// loads nothing and stays until its owner ends it.
#include <cstdint>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cObjSeq.h"

class cHudStartDemo : public cHudWork {
  QEL_DECLARE_DTI(cHudStartDemo)
 public:
  using SPtr = QelTSharedPointer<cHudStartDemo>;
  static constexpr int32_t kDrawLayer = 31;
  static constexpr int32_t kSceneLayer = 18;
  // The only character group with a caption of its own.
  static constexpr int32_t kCaptionGroup = 2;
  // The caption's second cue sounds once its track has run this long.
  static constexpr float kSecondCueTime = 67.0f;
  static constexpr uint32_t kFirstCue = 0xb5e6f590u;
  static constexpr uint32_t kSecondCue = 0xb5e6f61du;
  static constexpr const char* kPackage = "Start.osb";

  // Made through the type registry: the kind is the first spawn value,
  // read when the caption starts, and the package is loaded for any kind.
  cHudStartDemo() : cHudStartDemo(0, 0, 0, 0) {}
  cHudStartDemo(int32_t a, int32_t b, int32_t c, int32_t d);
  // Made by the stage's start demo for a character group: only group 2
  // loads the caption.
  explicit cHudStartDemo(int32_t kind);

  // Appends the caption's package for group 2 (nothing for the others).
  static void addResources(std::vector<QelString>& list, int32_t kind);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActStartDemo(QEL_CO_PARAMS);
  bool coActStartDemoSkarle(QEL_CO_PARAMS);

  cObjSeq mSeq;
  int32_t mKind = 0;

 private:
  // The caption's track, where the handle holds a sequence.
  void playCaption();
  bool hasPlayer() const;
  bool mKindFromSpawnValues = false;
};
