#pragma once
// The Sorrim ship that ambushes the player on the planet map: it comes in
// at the right edge of the fourth region's view, level with the player's
// ship, flies left at 3.6 pixels a frame with three speed lines behind it,
// and once within 16 pixels of the player's ship reports the contact to
// the tackle state every frame. With game flag 33 set it removes itself.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWorkSorrim : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkSorrim)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkSorrim>;
  static constexpr const char* kPackage = "Planet_Select.osb";
  static constexpr int32_t kBodyLayer = 20, kLineLayer = 19;
  static constexpr uint32_t kEngineSound = 0x8492ad81, kContactSound = 0xa125cbd3, kSoundWord = 0x8001;
  static constexpr float kStartX = 1680.0f, kContactDistance = 16.0f, kMoveLimit = 16.0f;
  static constexpr int32_t kGoneFlag = 33;
  // The speed lines' places under the body.
  static constexpr float kLineOffsets[3] = {-6.0f, -1.0f, 4.0f};

  cGmkWorkSorrim() : cGmkWorkSorrim(0, 0, 0, 0) {}
  cGmkWorkSorrim(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWorkSorrim() override;

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t);

  virtual bool queryFlag() { return false; }
  virtual bool checkQueryFlag() { return queryFlag(); }
  virtual bool coActionWait(QEL_CO_PARAMS);
  virtual bool coActionNormal(QEL_CO_PARAMS);
  virtual bool coActionEnd(QEL_CO_PARAMS);
  virtual float getMoveSpeed() { return 1.8f; }
  virtual void moveInDirection(float speed, const QelVec3& direction);
  virtual void moveStep() { moveInDirection(getMoveSpeed(), QelVec3(-1.0f, 0.0f, 0.0f)); }

  bool main(QEL_CO_PARAMS) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  bool isTriggerContact(const QelHitContact&) override { return true; }

  cObjSeq mMainSeq;
  cObjSeq mLineSeqs[3];
  cWorkSoundControl mSoundControl;
  bool mDashing = false;
  int32_t mTouchedValue = 0;

 private:
  // At the start x, level with the player (the origin's height without one).
  void placeAtStart();
};
