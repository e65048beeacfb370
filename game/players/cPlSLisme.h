#pragma once
// The second main character on foot in side-view stages: the body and its
// 22 tracks, the I_HIX shot fired from a short standing action, her special
// attack (a 26-frame pause of the game, then a 600-frame background that
// costs 20 of her special gauge, during which enemies and hazard tiles do
// not hurt her), and the event actions that make her fall down, get up and
// walk to named markers.
#include <cstdint>

#include "game/actor/cObjSeq.h"
#include "game/players/cPlSHumanBase.h"
#include "game/players/cPlSHumanTracks.h"

class cEffLismeUnchainDDFControl;

class cPlSLisme : public cPlSHumanBase {
  QEL_DECLARE_DTI(cPlSLisme)
 public:
  using SPtr = QelTSharedPointer<cPlSLisme>;
  // Fires the I_HIX shot at the point with the facing (the shot belongs to
  // the player shots; the default maker plays its sound only).
  using ShotMaker = void (*)(cPlSLisme& shooter, const QelVec3& at, int32_t facing);

  static constexpr int32_t kPlayerKind = 4;
  static constexpr const char* kBodyFile = "Pl_Lisme_02.osb";
  static constexpr const char* kPaletteFile = "Pl_Lisme_02.osp";
  static const char* const kTrackNames[cPlSHumanTrackRequest::kCount];
  static constexpr int32_t kTrackSpecial = 9;
  static constexpr int32_t kTrackFallDown = 20, kTrackGetUp = 21;
  static constexpr uint8_t kMaxShots = 3;
  // The game flag from which she may attack.
  static constexpr int32_t kFlagAttack = 38;
  static constexpr float kSpecialCost = 20.0f;
  static constexpr float kGaugeMax = 100.0f;
  static constexpr float kAttackPose = 20.0f, kSpecialPose = 6.0f;
  static constexpr float kPauseTime = 26.0f, kAfterPauseTime = 20.0f;
  static constexpr float kStandUpTime = 8.0f;
  // Where the shot starts: ahead along the facing, and up.
  static constexpr float kShotForward = 8.0f, kShotUp = 11.0f;
  // The shortcut slots of the pilots on foot in the game record.
  static constexpr uint32_t kShortcutTable = 58;

  cPlSLisme() : cPlSLisme(0, 0, 0, 0) {}
  cPlSLisme(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlSLisme() override;

  static cPlSLisme* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Installs the shot maker; null puts the default back.
  static void setShotMaker(ShotMaker maker);

  // ---- Overrides ----
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool isKey24Input() override;
  void applyRecovery(uint32_t kind) override;
  bool isMainActive() override;
  void updateEventControl() override;
  void updateAttackInput() override;
  bool co_updateSeq(QEL_CO_PARAMS) override;
  bool isDamageAccepted() override { return !isSpecialRunning(); }
  bool isHazardCode(uint32_t code) override;
  bool canAttack() override;
  uint8_t getMaxShots() override { return kMaxShots; }
  void requestTrack(int32_t index, bool restart, float startTime, bool hold) override;
  uint32_t getTrackHash() override { return mTracks.currentHash(); }
  int32_t getTrackIndex() override { return mTracks.mCurrentTrack; }
  float getTrackTime() override { return bodyTrackTime(mBody); }
  bool isTrackEnded() override { return isBodyTrackEnded(mBody); }
  void applyTrackRequest() override;
  const char* getBodyFileName() override { return kBodyFile; }
  void hideBody() override { hideBodySeq(mBody); }
  float getTrackTime2() override { return bodyTrackTime(mBody); }
  int32_t trackStand() override { return inPose() ? 8 : 0; }
  int32_t trackWalk() override { return inPose() ? 8 : 1; }
  int32_t trackCrouch() override { return 2; }
  int32_t trackCrawl() override { return 3; }
  int32_t trackJump() override { return inPose() ? 10 : 4; }
  int32_t trackFall() override { return inPose() ? 11 : 5; }
  int32_t trackLanding() override { return inPose() ? 12 : 6; }
  int32_t trackSwim() override { return 7; }
  bool isGetOffTrack() override { return mTracks.mCurrentTrack == 15 || mTracks.mCurrentTrack == 16; }
  int32_t trackGetOff() override { return 15; }
  int32_t trackGetOffLanding() override { return 16; }
  int32_t trackClimb() override { return 17; }
  int32_t trackDamage() override { return 13; }
  int32_t trackDeath() override { return 14; }
  int32_t trackGateEnter() override { return 18; }
  void getDeathSound(uint32_t& label, uint32_t& group) override {
    label = 0x4947204au;
    group = kSoundGroup;
  }

  // ---- New ----
  virtual bool isSpecialKeyPressed();
  bool coActionI_HIX(QEL_CO_PARAMS);
  bool coActionUnchainDDF(QEL_CO_PARAMS);
  bool coActionDowned(QEL_CO_PARAMS);
  bool coActionStandUp(QEL_CO_PARAMS);

  bool isSpecialRunning() const { return mTracks.mRequestedTrack == kTrackSpecial; }
  bool inPose() const { return mPoseTimer != 0.0f; }
  float specialGauge() const;
  // The shortcut assignment of slot 0 or 1 pressed this frame, else 0.
  uint8_t pressedShortcut();

  cPlSHumanTrackRequest mTracks;
  cObjSeq mBody;
  QelTSharedPointer<cEffLismeUnchainDDFControl> mUnchainControl;
};
