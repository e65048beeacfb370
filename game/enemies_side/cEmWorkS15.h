#pragma once
// Side-view enemy S15, a small flier. Creation values 0 to 2 make one
// creature that wanders around its home point facing the player, dives past
// a player within reach and climbs back (1 and 2 in their variant colours, 2
// also stealing a seed gimmick in view and carrying it off the screen);
// value 3 makes a group of six creatures (a leader and five members drawn by
// one work) that flies to its food, eats it in a ring and scatters. As the
// group's hit points fall, member pairs scatter; a loss while eating pushes
// it back from the attacker.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"

class cEmWorkS15 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS15)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS15>;
  class cEffWorkEmS15;

  static constexpr int32_t kGroupForm = 3;
  static constexpr int32_t kSeedThiefForm = 2;
  static constexpr int32_t kMembers = 5;
  static constexpr int32_t kLeader = -1;
  static constexpr uint32_t kWorkDef = 21;
  static constexpr int32_t kEffectGroup = 8;
  static constexpr const char* kPackage = "Emv15_01.osb";

  static constexpr uint32_t kSingleLoopSound = 0xAA86DA1Eu;
  static constexpr uint32_t kGroupLoopSound = 0x6EA13F7Fu;
  static constexpr uint32_t kScatterSound = 0xD6115904u;
  static constexpr uint32_t kGrabSound = 0xD3ACF7E7u;

  static constexpr float kTriggerHalfWidth = 80.0f, kTriggerHalfHeight = 72.0f;
  static constexpr float kCooldown = 60.0f;
  static constexpr float kLongestLife = 1200.0f;
  static constexpr float kRingFrames = 30.0f;
  static constexpr float kPushDistance = 80.0f, kPushFrames = 40.0f, kPushRest = 90.0f;
  static constexpr float kReach = 16.0f;
  // The member offsets in the group's local space.
  static const QelVec3 kFormation[kMembers];
  static const QelVec3 kRing[kMembers];
  static const bool kMirroredWhileEating[kMembers];

  cEmWorkS15() : cEmWorkS15(0, 0, 0, 0, 0) {}
  cEmWorkS15(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  // Stops the loop, and ends a carried seed through a live link.
  ~cEmWorkS15() override;

  static cEmWorkS15* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  int32_t form() const { return mCreateArgs[0]; }
  bool isGroup() const { return form() == kGroupForm; }

  const char* getHitParamLabel() override { return isGroup() ? "EMV15_02" : "EMV15_01"; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;

  // The damage scale of a form against an attack type.
  static float damageScale(int32_t form, uint32_t attackType);
  // Whether the point lies within the view grown by n tiles; false without
  // a scene.
  static bool isInCameraRange(int32_t n, const QelVec3& point);
  // Keeps the loop of the label going for the owner while `audible`, else
  // stops it at once.
  static void keepLoopSound(cWorkSoundControl& sound, cWork* owner, uint32_t label, bool audible);
  void updateLoopSound(uint32_t label);
  // Whether the work is the seed form of gimmick 24 in the camera's view.
  static bool isSeedInView(cWork* work);
  bool findSeed();
  bool isAttackTriggered();
  QelVec3 getSeedPos();
  QelVec3 getAttackTarget();
  float chooseWanderAngle();
  void startWanderMove();
  void startWanderBrake();
  float startAttackDive();
  void startAttackRecover(float baseY);
  bool isAtViewEdgeX();
  void updateGroupMembers();
  void spawnMemberBurst(int32_t member);
  void startGroupApproach(const QelVec3& point);
  // Whether member k still has a shown sequence.
  bool isMemberPresent(int32_t k) const;

  bool coActionSingleStay(QEL_CO_PARAMS);
  bool coActionSingleAttack(QEL_CO_PARAMS);
  bool coActionSingleGetSeed(QEL_CO_PARAMS);
  bool coWaitMove(QEL_CO_PARAMS);
  bool coActionGroupStay(QEL_CO_PARAMS);
  bool coActionGroupEatFormCircle(QEL_CO_PARAMS);
  bool coActionGroupEat(QEL_CO_PARAMS);
  bool coActionGroupEatEnd(QEL_CO_PARAMS);
  bool coActionGroupEscape(QEL_CO_PARAMS);

  float mWanderAngles[16] = {};
  cWorkSoundControl mSoundControl;
  cObjSeq mMemberSeqs[kMembers];
  QelTWeakPointer<cWork> mFood;
  QelVec3 mHome;
  float mAttackCooldown = 0.0f;
  float mLifeTime = 0.0f;
  float mEatTime = 150.0f;
  float mFlinchTime = 0.0f;
  uint8_t mMemberLost = 0;
  uint8_t mCarrying = 0;
  int32_t mHitFromLeft = 0;

 private:
  void setupSingle();
  void setupGroup();
  void faceToward(float x);
  void playFormTrack(const char* plain, const char* variant);
  void placeMember(int32_t k, const QelVec3& offset);
  QelVec3 memberOffset(int32_t k) const;
  void mirrorEatingMembers();
  bool hasLiveFood() const;
  bool hasAcceleratedMotion() const;
};

// A creature of a scattering group: it flies off upward at 2 pixels a
// frame in a random direction between 30 and 150 degrees and goes once it
// leaves the screen.
class cEmWorkS15::cEffWorkEmS15 : public cEffWork {
  QEL_DECLARE_DTI(cEffWorkEmS15)
 public:
  using SPtr = QelTSharedPointer<cEffWorkEmS15>;

  cEffWorkEmS15() : cEffWorkEmS15(0, 0, 0, 0) {}
  cEffWorkEmS15(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffWorkEmS15() override;

  static cEffWorkEmS15* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Not yet in any group: the caller attaches it.
  static cEffWorkEmS15* createAt(const QelVec3& pos);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);

  cWorkSoundControl mSound;
  cObjSeq mSeq;
};
