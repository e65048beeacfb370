#pragma once
// Gimmick 01: a floor switch a pilot on foot presses and a ladder that
// extends once its switch was pressed. They share only a game flag (switch
// group g uses flag 686 + g), so a pressed switch stays pressed and its
// ladder stays extended when the stage is entered again. The pilot finds
// the switch it stands at through the scene's share parameters (key 2).
//
// Creation values: 0 a switch or 1 a ladder, the group (low two bits), the
// ladder's last segment index, one not read.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/flow/cScene.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWork01 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork01)
 public:
  using SPtr = QelTSharedPointer<cGmkWork01>;
  static constexpr uint32_t kWorkDef = 31;
  static constexpr int32_t kFirstFlag = 686;
  static constexpr int32_t kSpriteLayer = 15;

  cGmkWork01() : cGmkWork01(0, 0, 0, 0) {}
  cGmkWork01(int32_t a, int32_t b, int32_t c, int32_t d);

  static cGmkWork01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The set kind's create function: a switch or a ladder by the first value.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coMain(QEL_CO_PARAMS) override;
  // The base applies the facing to the sprite.
  virtual void setup(const QelVec3& position, uint32_t kind);

  // The group's game flag, 686 to 689.
  int32_t flagNumber() const { return kFirstFlag + (mCreateArgs[1] & 3); }
  bool isFlagSet() const;

  cObjSeq mSeq;

 protected:
  void applyFacing();
  template <class C>
  void changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name) {
    changeActionTo(static_cast<Coroutine>(action), name);
  }
  void changeActionTo(Coroutine action, const char* name);
};

class cGmkWork01_Sw : public cGmkWork01 {
  QEL_DECLARE_DTI(cGmkWork01_Sw)
 public:
  static constexpr uint32_t kPressSound = 0x9d5870ec;
  // The player registers a switch closer than this on both axes.
  static constexpr float kReach = 16.0f;

  cGmkWork01_Sw() : cGmkWork01_Sw(0, 0, 0, 0) {}
  cGmkWork01_Sw(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork01(a, b, c, d) {}
  static cGmkWork01_Sw* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void setup(const QelVec3& position, uint32_t kind) override;
  bool coActOffIdle(QEL_CO_PARAMS);
  bool coActChange(QEL_CO_PARAMS);
  bool coActOnIdle(QEL_CO_PARAMS);

  bool mPressed = false;

 private:
  // Registers this switch at the player, or withdraws it.
  void updateShareParams();
};

class cGmkWork01_Ladder : public cGmkWork01 {
  QEL_DECLARE_DTI(cGmkWork01_Ladder)
 public:
  static constexpr uint32_t kSegmentSound = 0xa11c7f43;
  static constexpr float kSegmentTime = 6.0f;
  // The map codes of the ladder cells.
  static constexpr uint16_t kCodeBottomOnFloor = 68, kCodeSecond = 69, kCodeMiddle = 70, kCodeTop = 71;

  cGmkWork01_Ladder() : cGmkWork01_Ladder(0, 0, 0, 0) {}
  cGmkWork01_Ladder(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork01(a, b, c, d), mLength(c) {}
  ~cGmkWork01_Ladder() override;
  static cGmkWork01_Ladder* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void setup(const QelVec3& position, uint32_t kind) override;
  bool coActOffIdle(QEL_CO_PARAMS);
  bool coActChange(QEL_CO_PARAMS);
  bool coActOnIdle(QEL_CO_PARAMS);
  // Writes segment k into the stage's first scroll.
  void writeSegment(int32_t k);

  // The index of the last segment: the ladder has mLength + 1 cells.
  int32_t mLength = 0;
};

// The switch the player stands at, for the pilots on foot.
class cGmkWork01_ShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cGmkWork01_ShareParams)
 public:
  using SPtr = QelTSharedPointer<cGmkWork01_ShareParams>;
  static constexpr int32_t kShareKey = 2;

  static cGmkWork01_ShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The current scene's, made on first use; null without a scene.
  static cGmkWork01_ShareParams* current();

  // Presses the registered switch, when there is one.
  void pressSwitch();

  QelTWeakPointer<cGmkWork01_Sw> mSwitch;
};
