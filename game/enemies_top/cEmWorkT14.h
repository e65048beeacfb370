#pragma once
// Top-view enemy T14, the grower. It waits until the player comes within
// 120 pixels on both axes, then chases, speeding up over 30 frames to a
// speed that falls as it grows. Every hit knocks it back or halts it and
// adds a size level, up to 10; sprite, box, shadow and display rectangle
// follow the size, and an eye looks toward the player in eight directions.
// Killed at level 5 or more it bursts into twelve shots. Pressed by solid
// bodies on two perpendicular sides it escapes away from the nearest block.
//
// First creation value: 1 starts at level 10; 2 is a thrown minion and 3 a
// dropped one (made by createThrown and createFalling for a boss); any
// other value the ordinary enemy at level 0. Minions arrive at full size,
// attack in group 2, spare some targets and vanish without a burst or a
// drop when their parent is gone or out of hit points.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cWork;

class cEmWorkT14 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT14)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT14>;

  static constexpr uint32_t kWorkDef = 0x114;
  static constexpr uint32_t kMaxSize = 10;
  enum Variant : int32_t { kLarge = 1, kThrown = 2, kDropped = 3 };
  // Bits of mStateFlags.
  static constexpr uint32_t kHitSeen = 0x1, kTouched = 0x2, kSqueezing = 0x4, kVanish = 0x8;
  // The eye's centre; 0 to 7 index the eight directions.
  static constexpr int32_t kEyeCentre = 9;
  static constexpr float kWakeRange = 120.0f;
  static constexpr float kRampFrames = 30.0f;
  static constexpr float kBurstLevel = 5;
  static constexpr int32_t kBurstShots = 12;
  // The boss that owns minions, and its laser shot.
  static constexpr uint32_t kBossDef = 5, kLaserDef = 0x1a;
  static constexpr int32_t kLaserKind = 2;
  static constexpr uint32_t kChaseSound = 0xf24cb074u;
  static constexpr uint32_t kGrowSound = 0x8c79bb0u;
  static constexpr uint32_t kBurstSound = 0x4b1cc922u;

  struct QelCoArgscoActionHitBack : QelTask::QelCoArgs {
    explicit QelCoArgscoActionHitBack(const QelVec3& dir = QelVec3()) : dir(dir) {}
    QelVec3 dir;
  };

  cEmWorkT14() : cEmWorkT14(0, 0, 0, 0, 0) {}
  cEmWorkT14(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT14() override;

  static cEmWorkT14* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // A minion at `start` flying (thrown) or falling (dropped) to `landing`,
  // held by a weak link to `parent`, in scene task group 6. The caller may
  // use it but does not own it.
  static cEmWorkT14* createThrown(const QelVec3& start, const QelVec3& landing, cWork* parent);
  static cEmWorkT14* createFalling(const QelVec3& start, const QelVec3& landing, cWork* parent);

  const char* getHitParamLabel() override { return "EMH14_01"; }
  bool allowsHitOn(cHitWork* target, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void onKilled(cHitLastHit& lastHit) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  void onStrikeDestroy() override;
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  int32_t getSpriteSizeClass() override;
  bool coActionDieDef(QEL_CO_PARAMS) override;

  int32_t variant() const { return mCreateArgs[0]; }
  bool isMinion() const { return variant() == kThrown || variant() == kDropped; }
  // 2.0 at level 10, exactly 1.5 at level 5, otherwise 1 + level / 10.
  static float getSizeScale(uint32_t level);
  float getBodyWidth() const { return 16.0f * getSizeScale(mSize); }
  float getBodyHeight() const { return 16.0f * getSizeScale(mSize); }
  // The chase speed at the current size.
  float getChaseSpeed() const;
  QelVec3 getVecToPlayer();
  bool isMovingIntoWall();
  // The nearest block gimmick's centre to the point, or null.
  cWork* findNearestBlock(const QelVec3& point);
  static QelVec3 snapTo8Dir(const QelVec3& v);
  static QelVec3 getDominantAxis(const QelVec3& d);
  QelVec3 getEscapeDir(const QelVec3& d, cWork* block);
  // Bodies touching on two perpendicular sides; `body` gets one's centre.
  bool isPinched(QelVec3& body);
  bool hasRoomForSize();
  int32_t getEyeDirToPlayer();
  void setEyeDir(int32_t index);

  void updateGrowth();
  void updateBox();
  void updateEye();
  void checkPinch();

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionHitBack(QEL_CO_PARAMS);
  bool coActionThrow(QEL_CO_PARAMS);
  bool coActionFall(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mParent;
  uint32_t mStateFlags = 0;
  int32_t mEyeDir = kEyeCentre;
  uint32_t mSize = 0;
  uint32_t mBoxSize = 0;
  uint32_t mTargetSize = 0;
  QelVec3 mTargetPos;

 private:
  static cEmWorkT14* createMinion(int32_t variant, const QelVec3& start, const QelVec3& landing, cWork* parent);
  // The sprite, centre offset and display rectangle of the current size.
  void applySize();
  void updateSizeSprite();
  // Back to the Ground state of the top view.
  void landOnGround();
  bool isParentGone();
};
