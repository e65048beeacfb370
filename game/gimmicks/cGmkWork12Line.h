#pragma once
// The trigger lines of gimmick 12: invisible strips across a room that
// holds the third boss's body. While the player touches one, it orders the
// body of its key to run one attack pattern in one lane. A vertical line
// spans the room from floor to ceiling, a horizontal one from wall to wall.
//
// Creation values: the pattern (0 to 2), the strip's thickness (at least
// 16), the lane coordinate (unsigned), the body's key.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cHitRectList.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWork12Line : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork12Line)
 public:
  using SPtr = QelTSharedPointer<cGmkWork12Line>;
  enum Orientation : int32_t { kVertical = 0, kHorizontal = 1 };
  static constexpr uint32_t kWorkDef = 25;
  static constexpr float kMinThickness = 16.0f;
  static constexpr uint32_t kFloorTiles = 30;
  static constexpr float kWallReach = 480.0f;

  cGmkWork12Line() : cGmkWork12Line(0, 0, 0, 0, 0) {}
  cGmkWork12Line(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cGmkWork12Line* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool allowsHitOn(cHitWork* target, const cHitContactGroup& group) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coRegistHitRect(QEL_CO_PARAMS);

  IntRect getRect();
  // Whether the pattern from set data is one the body knows.
  bool hasKnownPattern() const { return pattern() >= 0 && pattern() < 3; }
  int32_t pattern() const { return mCreateArgs[0]; }
  float lane() const { return static_cast<float>(static_cast<uint32_t>(mCreateArgs[2])); }
  int32_t key() const { return mCreateArgs[3]; }

  uint8_t mTouched = 0;
  int32_t mOrientation = kVertical;
  cHitRectList mRectList;
};

class cGmkWork12LineTate : public cGmkWork12Line {
  QEL_DECLARE_DTI(cGmkWork12LineTate)
 public:
  cGmkWork12LineTate() : cGmkWork12LineTate(0, 0, 0, 0, 0) {}
  cGmkWork12LineTate(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
};

class cGmkWork12LineYoko : public cGmkWork12Line {
  QEL_DECLARE_DTI(cGmkWork12LineYoko)
 public:
  static constexpr uint32_t kWorkDef = 40;
  cGmkWork12LineYoko() : cGmkWork12LineYoko(0, 0, 0, 0, 0) {}
  cGmkWork12LineYoko(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
};
