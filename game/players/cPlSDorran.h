#pragma once
// The first main character on foot in side-view stages: the body and its
// 22 tracks, a gun that fires one on-foot gun shot per press of the attack
// key (three alive at most) with a 20-frame attack pose, a muzzle flash
// through the damage blink's palette, and double damage taken.
#include <cstdint>

#include "game/actor/cObjSeq.h"
#include "game/players/cPlSHumanBase.h"
#include "game/players/cPlSHumanTracks.h"

class cPlSDorran : public cPlSHumanBase {
  QEL_DECLARE_DTI(cPlSDorran)
 public:
  using SPtr = QelTSharedPointer<cPlSDorran>;

  static constexpr int32_t kPlayerKind = 1;
  static constexpr const char* kBodyFile = "Pl_Dorran_02.osb";
  static constexpr const char* kPaletteFile = "Pl_Dorran_02.osp";
  static const char* const kTrackNames[cPlSHumanTrackRequest::kCount];
  // The attack pose's tracks are the plain ones plus this.
  static constexpr int32_t kAttackPoseOffset = 8;
  static constexpr uint8_t kMaxShots = 3;
  static constexpr float kPoseTime = 20.0f;
  static constexpr float kFlashTime = 6.0f;
  static constexpr int32_t kShotLayer = 5;

  cPlSDorran() : cPlSDorran(0, 0, 0, 0) {}
  cPlSDorran(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlSDorran() override;

  static cPlSDorran* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The gun's muzzle offset (forward, up) for a track index.
  static void muzzleOffset(int32_t track, float& forward, float& up);

  // ---- Overrides ----
  void scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void updateAttackInput() override;
  bool co_updateSeq(QEL_CO_PARAMS) override;
  void onSeqUpdate() override;
  bool canAttack() override;
  uint8_t getMaxShots() override { return kMaxShots; }
  void onShotRemoved() override;
  void requestTrack(int32_t index, bool restart, float startTime, bool hold) override;
  uint32_t getTrackHash() override { return mTracks.currentHash(); }
  int32_t getTrackIndex() override { return mTracks.mCurrentTrack; }
  float getTrackTime() override { return bodyTrackTime(mBody); }
  bool isTrackEnded() override { return isBodyTrackEnded(mBody); }
  void applyTrackRequest() override;
  const char* getBodyFileName() override { return kBodyFile; }
  void hideBody() override { hideBodySeq(mBody); }
  float getTrackTime2() override { return bodyTrackTime(mBody); }
  int32_t trackStand() override { return pose(0); }
  int32_t trackWalk() override { return pose(1); }
  int32_t trackCrouch() override { return pose(2); }
  int32_t trackCrawl() override { return pose(3); }
  int32_t trackJump() override { return pose(4); }
  int32_t trackFall() override { return pose(5); }
  int32_t trackLanding() override { return pose(6); }
  int32_t trackSwim() override { return pose(7); }
  bool isGetOffTrack() override { return mTracks.mCurrentTrack == 18 || mTracks.mCurrentTrack == 19; }
  int32_t trackGetOff() override { return mPoseTimer != 0.0f ? 12 : 18; }
  int32_t trackGetOffLanding() override { return 19; }
  int32_t trackClimb() override { return 20; }
  int32_t trackDamage() override { return 16; }
  int32_t trackDeath() override { return 17; }
  int32_t trackGateEnter() override { return 21; }
  void getDeathSound(uint32_t& label, uint32_t& group) override {
    label = 0xb11ea291u;
    group = kSoundGroup;
  }

  // ---- New ----
  bool coConstructorInit(QEL_CO_PARAMS);
  virtual uint32_t getPaletteName();
  virtual int32_t getAuxTrack() { return 15; }
  bool co_MainAttack(QEL_CO_PARAMS);

  int32_t pose(int32_t plain) const { return mPoseTimer != 0.0f ? plain + kAttackPoseOffset : plain; }

  cPlSHumanTrackRequest mTracks;
  cObjSeq mBody;
};
