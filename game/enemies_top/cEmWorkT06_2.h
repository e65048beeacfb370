#pragma once
// Top-view enemy T06_2: a ball that flies straight at 3 pixels a frame and
// leaves every wall it meets at 35 degrees from the wall's normal. The
// whip and the two other batting attacks send it the way the player faces.
// Placed from set data it may carry an item, left where it dies; T06 spits
// one out after eating.
//
// Creation values: first 1 carries an item (else the ordinary drop);
// second the start direction in degrees (0 up, 90 right); third the kind
// of the carried item.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkT06_2 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT06_2)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT06_2>;

  static constexpr uint32_t kWorkDef = 0x301;
  static constexpr int32_t kTaskGroup = 7;
  static constexpr float kSpeed = 3.0f;
  static constexpr float kBounce = 35.0f;
  static constexpr float kBatCounterWindow = 30.0f;
  static constexpr int32_t kCarriedItemType = 11;
  // The contact words of the adjust control's last step, by side.
  static constexpr uint32_t kContactBelow = 0x44, kContactLeft = 0x22, kContactAbove = 0x88, kContactRight = 0x11;
  // Batting directions (degrees) by the player's forward key.
  static constexpr float kBatDirections[8] = {225, 180, 135, 270, 90, 315, 0, 45};

  cEmWorkT06_2() : cEmWorkT06_2(0, 0, 0, 0, 0) {}
  cEmWorkT06_2(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT06_2() override;

  static cEmWorkT06_2* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // A ball with the creation values 2, 0, 0, 0 (an ordinary drop) at the
  // point, flying along the angle (radians, direction (sin a, cos a)), in
  // scene task group 7; null without that group.
  static cEmWorkT06_2* create(const QelVec3& pos, float angle);

  const char* getHitParamLabel() override { return "EMH06_02"; }
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  int32_t getSpriteSizeClass() override { return 1; }

  // The new direction is base + offset for a positive component, else
  // base - offset (degrees); the velocity follows at 3 pixels a frame.
  void setBounceAngle(float component, float base, float offset);
  // The batting direction for a forward key; a key outside 0 to 7 reads 0.
  static float batDirection(int32_t forwardKey);

  bool coReflect(QEL_CO_PARAMS);

  QelVec3 mVelocity;
  float mFlightAngle = 0.0f;

 private:
  void setFlightAngle(float angle);
};
