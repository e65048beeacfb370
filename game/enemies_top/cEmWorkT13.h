#pragma once
// Top-view enemy T13: an ambusher guarding a stretch of corridor. Hidden at
// its post, it shows itself when the player crosses the trip line 56 pixels
// in front of it, chases the player and strikes when the player comes
// within 48 pixels. While it chases it cannot be locked on and only the
// attack types 17, 18 and 19 reach it; during its strike everything does.
// A wall in its way makes it sink and tunnel toward the player until its
// body is clear of walls; a player who crosses one of its area lines (up
// to four, from the set layer's markers) sends it back to its post.
//
// Creation values: first the side of the trip line (0 above, 1 below,
// 2 left, 3 right; others none); second the area number of the markers
// "EMH13V<area><i>" and "EMH13H<area><i>"; third the sprite variant (0
// "Emh13_01.osb", others "Emh13_02.osb").
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cWallSpan.h"
#include "game/actor/cWorkSoundControl.h"

class cEmWorkT13 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT13)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT13>;

  static constexpr uint32_t kWorkDef = 0x113;
  static constexpr int32_t kAreaLineCount = 4;
  static constexpr float kTripDistance = 56.0f;
  static constexpr float kLineHeight = 8.0f;
  static constexpr float kStrikeRange = 48.0f;
  static constexpr float kChaseSpeed = 2.5f;
  static constexpr float kTunnelSpeed = 2.0f;
  static constexpr float kApproachSpeed = 5.0f;
  static constexpr float kHurtStop = 60.0f;
  static constexpr float kSignWait = 12.0f;
  static constexpr float kCounterWindow = 50.0f;
  static constexpr float kStrikeWait = 8.0f;
  static constexpr float kAfterStrike = 20.0f;
  static constexpr float kAfterAttackEnd = 30.0f;
  static constexpr float kShakeAmplitude = 4.0f;
  static constexpr float kShakeFrames = 10.0f;
  static constexpr float kAttackHalf = 31.0f;
  static constexpr uint32_t kAppearSound = 0x9725649bu;
  static constexpr uint32_t kMoveSound = 0xc6d9875eu;
  static constexpr uint32_t kSignSound = 0x97269764u;
  static constexpr uint32_t kAttackEndSound = 0x6f6e99b4u;
  static constexpr uint32_t kSinkSound = 0xe3529886u;

  // A cue: the sound (none for 0) and the track, then the track's end.
  struct QelCoArgsCue : QelTask::QelCoArgs {
    QelCoArgsCue(uint32_t sound = 0, const char* track = "") : sound(sound), track(track) {}
    uint32_t sound;
    const char* track;
  };

  cEmWorkT13() : cEmWorkT13(0, 0, 0, 0, 0) {}
  cEmWorkT13(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT13() override;

  static cEmWorkT13* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMH13_01"; }
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool isTargetableEx() override;

  void loadAreaLines();
  void buildOwnLine();
  bool isLineCrossed(const cWallLine& line);
  void setChaseVelocity(const QelVec3& vector, float speed);
  QelVec3 getVecToTarget();
  bool isMoveBlocked();
  bool isBodyClear();
  QelVec3 getAttackPoint();
  void updateMoveSound();

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionAttackSign(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coActionAttackEnd(QEL_CO_PARAMS);
  bool coActionHideMove(QEL_CO_PARAMS);
  bool coActionLeave(QEL_CO_PARAMS);
  bool coCue(QEL_CO_PARAMS);

  cWorkSoundControl mMoveSound;
  QelVec3 mPrevTargetPos;
  cWallLine mOwnLine;
  cWallLine mAreaLines[kAreaLineCount];
  uint8_t mAreaLineValid[kAreaLineCount] = {};
  uint8_t mGuarded = 1;
  uint8_t mOwnLineCrossed = 0;
  uint8_t mAreaLineCrossed = 0;
  float mStopTimer = 0.0f;

 private:
  // Its own hit-active flag and its character-state effect's.
  void setHitActive(bool active);
  // Plays the track unless it is the current one.
  void playTrack(const char* name);
  // The sound (none for 0), then the track.
  void playCue(uint32_t sound, const char* track);
  void setGuarded(bool guarded);
  // The vertical fit of the attack point; false when both probes hit.
  bool fitAttackPointY(QelVec3& point);
  void fitAttackPointX(QelVec3& point);
};
