#pragma once
// The boss's life gauge: a frame with the boss's name plate, a life bar and
// a damage trail behind it. It slides in from beyond one screen edge, fills
// up to the boss's life with a looping sound, then follows the boss's hit
// points: the life bar at one pixel a frame, the trail after holding the
// lost part for 60 frames. A critical hit shakes the frame; sprites under
// the gauge make it half transparent. Asked to leave, it slides out and
// ends.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/hud/cHudBossBase.h"

class QelObjSeq;
class cHitWork;

class cHudBossCockpit : public cHudBossBase {
  QEL_DECLARE_DTI(cHudBossCockpit)
 public:
  using SPtr = QelTSharedPointer<cHudBossCockpit>;

  enum Seq : int32_t { kFrame = 0, kDamageBar = 1, kLifeBar = 2, kPlate = 3, kSeqCount = 4 };
  enum Flags : uint32_t { kFlagAppeared = 1, kFlagLeaveRequest = 2, kFlagLeft = 4 };
  static constexpr int32_t kNameCount = 26;
  // Name index 1 sits at the other screen edge.
  static constexpr int32_t kTopEdgeName = 1;
  static constexpr int32_t kSceneLayer = 20;
  static constexpr int32_t kDrawLayer = 28;
  static constexpr float kFullWidth = 160.0f;
  static constexpr float kSlideFrames = 12.0f;
  static constexpr float kFillStep = 2.0f;
  static constexpr float kFollowStep = 1.0f;
  static constexpr float kTrailHold = 60.0f;
  // The direct fill starts the trail this much of the full life above the life.
  static constexpr float kDirectTrailExtra = 0.2f;
  static constexpr float kCriticalShake = 32.0f;
  // The reaction of a hit that doubles damage and stuns hard.
  static constexpr uint8_t kCriticalReaction = 5;
  static constexpr uint32_t kFillSound = 0x2D6CB02Au;
  static constexpr uint32_t kOverlapPriority = 512;
  static constexpr float kPositionX = 202.0f;

  cHudBossCockpit() : cHudBossCockpit(0, 0, 0, 0) {}
  // The first spawn value is the name index.
  cHudBossCockpit(int32_t a, int32_t b, int32_t c, int32_t d);

  // A new gauge of the name index on HUD layer 20 of the current scene,
  // made the current cockpit.
  static SPtr create(int32_t nameIndex);
  // The class-wide current cockpit; empty when none or it has ended.
  static void setCurrent(cHudBossCockpit* cockpit);
  static SPtr getCurrent();
  // Asks the current cockpit, if any, to leave.
  static void requestDisappear();

  // The boss whose hit points the gauge shows (null: none).
  void setBoss(cHitWork* boss);
  cHitWork* boss() const;

  int32_t nameIndex() const { return mCreateArgs[0]; }
  QelObjSeq* seq(int32_t which) const { return which >= 0 && which < kSeqCount ? mSeqs[which].get() : nullptr; }
  // The y the gauge slides in from and the one it shows at.
  float hiddenY() const;
  float shownY() const;

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionAppear(QEL_CO_PARAMS);
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionDisAppear(QEL_CO_PARAMS);
  bool coOverlap(QEL_CO_PARAMS);
  bool coSubGaugeLife(QEL_CO_PARAMS);
  bool coSubGaugeDamage(QEL_CO_PARAMS);
  bool coSubFrame(QEL_CO_PARAMS);
  bool coSubFrameSetCriticalTime(QEL_CO_PARAMS);

  QelTWeakPointer<cHitWork> mBoss;
  QelTWeakPointer<QelObjSeq> mSeqs[kSeqCount];
  uint32_t mFlags = 0;
  float mShakeTime = 0.0f;

 private:
  // The boss's hit-point rate; 0 without a boss.
  float bossRate() const;
};

// The boss gauge fills at once from the warp table while a fight spanning
// several side-view maps goes on.
bool isBossGaugeDirectFill();
// The width the damage trail does not fall below under the direct fill: it
// shrinks with the maps of the fight, 0 on the fifth.
float bossTrailFloor();
