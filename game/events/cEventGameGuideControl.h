#pragma once
// The game guides: tutorial button prompts in the first area until game
// flag 1 is set. The control, third of the always-run states, makes the
// guides the current map needs and runs them: the prompt to call the
// vehicle through the wormhole on the first side-view map, and a counter
// prompt over every enemy that can be countered on the first top-view map.
#include <cstdint>
#include <vector>

#include "game/events/cEventStateControl.h"

class cEmWork;
class cHudButton;

class cEventGuideBase : public cEventBaseState {
  QEL_DECLARE_DTI(cEventGuideBase)
 public:
  using SPtr = QelTSharedPointer<cEventGuideBase>;
  explicit cEventGuideBase(EvCmdSeq::cDemo* owner = nullptr) : cEventBaseState(owner) {}
  // Whether the guide's prompt should start.
  virtual bool isNeeded() { return false; }
};

class cEventWormholeToMAGuide : public cEventGuideBase {
  QEL_DECLARE_DTI(cEventWormholeToMAGuide)
 public:
  static constexpr float kTrigger[4] = {2650.0f, 280.0f, 2900.0f, 408.0f};
  static constexpr int32_t kPromptKind = 12;

  explicit cEventWormholeToMAGuide(EvCmdSeq::cDemo* owner = nullptr);
  ~cEventWormholeToMAGuide() override;
  bool isNeeded() override;
  // One frame of the prompt; false once it is hidden.
  bool update() override;

  QelTWeakPointer<cHudButton> mPrompt;
  // Shown wherever the pilot is: set when the last warp came back through
  // door 1 of the first map.
  uint8_t mAlways = 0;
};

class cCounterGuideWorkInfo : public QelObject {
  QEL_DECLARE_DTI(cCounterGuideWorkInfo)
 public:
  using SPtr = QelTSharedPointer<cCounterGuideWorkInfo>;
  static constexpr float kYOffset = 16.0f;

  explicit cCounterGuideWorkInfo(cEmWork* enemy = nullptr, int32_t kind = 6);
  ~cCounterGuideWorkInfo() override;
  // Keeps the prompt over the enemy; false once its counter window is over
  // or the enemy is gone.
  bool update();

  float mYOffset = kYOffset;
  QelTWeakPointer<cEmWork> mEnemy;
  QelTWeakPointer<cHudButton> mPrompt;
};

class cEventCounterGuide : public cEventGuideBase {
  QEL_DECLARE_DTI(cEventCounterGuide)
 public:
  explicit cEventCounterGuide(EvCmdSeq::cDemo* owner = nullptr) : cEventGuideBase(owner) {}
  bool isNeeded() override;
  // Prompts new counter windows and drops closed ones; always false.
  bool update() override;
  // The button the counter action is assigned to, as a prompt kind.
  static int32_t promptKind();

  std::vector<cCounterGuideWorkInfo::SPtr> mInfos;
};

class cEventGameGuideControl : public cEventBaseState {
  QEL_DECLARE_DTI(cEventGameGuideControl)
 public:
  enum Step : int32_t { kSetUp = 0, kWaiting = 1, kRunning = 2, kDone = 3 };
  static constexpr uint32_t kSideMap = 0x1000002, kTopMap = 0x1010003;
  static constexpr int32_t kLearntFlag = 1;

  explicit cEventGameGuideControl(EvCmdSeq::cDemo* owner = nullptr) : cEventBaseState(owner) {}
  static cEventGameGuideControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // One frame; always false.
  bool update() override;

  int32_t mStep = kSetUp;
  std::vector<cEventGuideBase::SPtr> mGuides;
  cEventGuideBase::SPtr mCurrent;
  cEventGuideBase::SPtr mResident;
};
