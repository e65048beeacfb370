#pragma once
// Top-view enemy T02: a hovering enemy that chases the nearest player until
// it is close, circles the player on an ellipse, stops, fires one aimed
// shell and chases again; after its third attack, or a chase of 180 frames,
// it vanishes. Its picture faces the player in four directions through the
// direction sequence control. The first creation value picks the variant:
// 1 is the strong one (faster, unhittable while moving, an after-image while
// circling, a move sound), 0 the plain one (slowed on map-code kind 27), and
// any other value moves like the plain one but reports the strong one's id.
// A second value of 1 lets it pass through walls until it is in the open.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cWorkSoundControl;

class cEmWorkT02 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT02)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT02>;

  static constexpr uint32_t kWorkDef = 0x102;
  enum SeqMode : int16_t { kModeWait = 0, kModeAttack = 1, kModeVanish = 2 };
  static constexpr float kChaseLimit = 180.0f;
  static constexpr int32_t kAttacksBeforeVanish = 3;
  static constexpr float kStrongSpeed = 6.0f;
  static constexpr float kSpeed = 4.5f;
  // A plain T02 that touched a kind-27 tile chases at half speed for good.
  static constexpr float kSlowSpeed = 2.25f;
  // The ellipse around the player: half-axes 128 across and 60 up and down.
  static constexpr float kEllipseX = 128.0f;
  static constexpr float kEllipseY = 60.0f;
  static constexpr float kEllipseLift = 68.0f;
  static constexpr uint32_t kShotSound = 0x81D89638u;
  static constexpr uint32_t kVanishSound = 0x05D7CB11u;
  static constexpr uint32_t kMoveSound = 0x5D60BF31u;
  static constexpr uint32_t kSoundGroup = 0x8001;
  static constexpr int32_t kSoundPriority = 128;
  static constexpr int32_t kShellLayerFront = 21;
  static constexpr int32_t kShellLayer = 23;

  cEmWorkT02() : cEmWorkT02(0, 0, 0, 0, 0) {}
  // Public: the endless spawner gimmick constructs T02s directly.
  cEmWorkT02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT02() override;

  static cEmWorkT02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override;
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  uint32_t getDirSeqHash() override;
  bool checkTopSeqSwitch(uint32_t current, uint32_t next) override;

  bool coActionMove(QEL_CO_PARAMS);
  bool coActionMoveEllipse(QEL_CO_PARAMS);
  bool coSubMoveEllipseTarget(QEL_CO_PARAMS);
  bool coSubAttackCheck(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coActionDisAppear(QEL_CO_PARAMS);
  bool coAdjustStateChange(QEL_CO_PARAMS);
  bool coStrongMoveSePlay(QEL_CO_PARAMS);
  bool coSubAfterImage(QEL_CO_PARAMS);

  // Whether the nearest player is within the ellipse the enemy circles on.
  bool isInEllipseRange();
  void fireShell();

  bool isStrong() const { return mCreateArgs[0] == 1; }
  bool isPlain() const { return mCreateArgs[0] == 0; }
  float speed() const { return isStrong() ? kStrongSpeed : kSpeed; }

  cObjSeq mSeq2;
  int16_t mDirIndex = 0;
  int16_t mSeqMode = kModeWait;
  int16_t mPrevSeqMode = kModeWait;
  QelVec3 mEllipseTarget;
  uint8_t mIsAttackReq = 0;
  uint8_t mAttackCount = 0;
  // 0 no circling yet in this phase, 1 the last ran with +1, 2 with -1.
  uint8_t mEllipseDir = 0;

 private:
  QelVec3 nearestPlayer();
  bool onKind27();
  // The test point of the ellipse range and the circling's start angle.
  QelVec3 ellipseTestPoint(const QelVec3& player, float& lift);
  float mBobPhase = 0.0f;
  QelTask::QelCoArgs::SPtr mEllipseArgs;
  // Kept with the enemy so the move sound is not cut off when its coroutine returns.
  QelTSharedPointer<cWorkSoundControl> mMoveSe;
};
