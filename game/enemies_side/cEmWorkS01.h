#pragma once
// Side-view enemy S01: a small crawler that clings to terrain and crawls
// along floors, ceilings and walls, round inner and outer corners. When
// the player stands in line with it on its open side it launches itself
// off its surface and clings to what it hits; the kicking variant throws
// itself at the player when it loses its footing or after a long launch.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkS01 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS01)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS01>;

  static constexpr uint32_t kWorkDef = 1;
  static constexpr uint32_t kBlowSound = 0xD41917C9u;
  static constexpr uint32_t kKickSound = 0xF3045A55u;
  static constexpr uint32_t kKickLandSound = 0x4C3C0EB7u;
  static constexpr float kCrawlSpeed = 1.0f, kBlowSpeed = 5.0f, kKickSpeed = 7.0f;
  static constexpr float kSignFrames = 30.0f;
  static constexpr float kKickFlight = 64.0f, kKickDistance = 112.0f;
  static constexpr int32_t kDustKind = 23;
  enum Surface : int32_t { kFloor = 0, kCeiling = 1, kWallPlusX = 2, kWallMinusX = 3 };
  enum MoveDir : int32_t { kUp = 0, kDown = 1, kRight = 2, kLeft = 3 };
  enum NextAction : int32_t { kNone = 0, kBodyBlow = 1, kKick = 2, kFall = 3 };
  enum Footing : int32_t { kSupported = 0, kTurned = 1, kLostKick = 2, kLostFall = 3 };

  struct QelCoArgsMoveEnd : QelTask::QelCoArgs {
    explicit QelCoArgsMoveEnd(float rate = 0.0f) : rate(rate) {}
    float rate;
  };

  cEmWorkS01() : cEmWorkS01(0, 0, 0, 0, 0) {}
  cEmWorkS01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS01() override;

  static cEmWorkS01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // The travel angle of a direction and the angle away from a surface.
  static float travelAngle(int32_t dir);
  static float awayAngle(int32_t surface);

  void getOffsetPos(QelVec3& out) override;
  const char* getHitParamLabel() override { return "EMV01_01"; }
  bool coMain(QEL_CO_PARAMS) override;
  bool canBeBlownAway() override;
  void onDamageBlowStart() override;
  void onDamageBlowEnd() override;

  bool isKicker() const { return mCreateArgs[1] == 1; }
  void setupSurface();
  int32_t checkFooting();
  bool checkWallAhead();
  bool checkBodyBlowChance();
  bool checkKickChance();
  void getFootPos(QelVec3& out);
  void getFrontPos(QelVec3& out);
  void aimKick();
  bool checkBlowLanding();
  bool checkKickLanding();
  void resetMoveAngle();
  void landOnFloor();
  float getWallSpriteRotation() const;
  float snapToWallLeft(const QelVec3& point, bool* moved = nullptr);
  float snapToWallRight(const QelVec3& point, bool* moved = nullptr);
  float snapToCeiling(const QelVec3& point, bool* moved = nullptr);
  float snapToFloor(const QelVec3& point, bool* moved = nullptr);

  bool coActionMove(QEL_CO_PARAMS);
  bool coActionBodyBlow(QEL_CO_PARAMS);
  bool coActionKick(QEL_CO_PARAMS);
  bool coActionFall(QEL_CO_PARAMS);
  bool coMoveUpdate(QEL_CO_PARAMS);
  bool coMoveEnd(QEL_CO_PARAMS);

  float mMoveSpeed = 0.0f;
  float mMoveAngle = 0.0f;
  float mSpriteRotation = 0.0f;
  int32_t mSurface = kFloor;
  int32_t mMoveDir = kRight;
  QelVec3 mBlowStartPos;
  int32_t mNextAction = kNone;
  uint8_t mHoldX = 0;
  uint8_t mHoldY = 0;
  float mDustTimer = 0.0f;
  uint8_t mInKillZone = 0;
  // Set once a placement surface outside 0 to 3 was reported.
  uint8_t mBadSurfaceReported = 0;

 private:
  uint32_t attrAt(const QelVec3& point);
  // Snaps across the surface the crawler now clings to, from the point.
  void snapAcross(const QelVec3& point);
  void applySurfaceRotation();
  void faceDirection(int32_t direction);
  bool isWall() const { return mSurface == kWallPlusX || mSurface == kWallMinusX; }
};
