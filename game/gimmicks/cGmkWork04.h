#pragma once
// Gimmick 04: a switch the player presses by touching it and gates (solid
// barriers) that rise near the player or stand from the start, linked by
// game flags. Each attaches itself to its nearest surface and turns its
// sprite and body to it.
//
// Creation values: the variant (0 switch, 1 green gate that falls once its
// switch is pressed, 2 blue gate, 3 tall blue gate, 4 red gate), the link
// index n (switch flag 712 + n, blue-gate flag 722 + n), two not read.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWork04 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork04)
 public:
  using SPtr = QelTSharedPointer<cGmkWork04>;
  static constexpr uint32_t kWorkDef = 9;
  enum Variant : int32_t { kSwitch = 0, kGreen = 1, kBlue = 2, kTallBlue = 3, kRed = 4 };
  enum Mount : int32_t { kCeiling = 0, kFloor = 1, kLeftWall = 2, kRightWall = 3 };
  static constexpr int32_t kSwitchFlag = 712, kBlueFlag = 722;
  // The red gates fall with this game flag.
  static constexpr int32_t kRedFlag = 5;
  static constexpr uint32_t kRiseSound = 0x94d363e9, kFallSound = 0x972bbe76;

  cGmkWork04() : cGmkWork04(0, 0, 0, 0) {}
  cGmkWork04(int32_t a, int32_t b, int32_t c, int32_t d);

  static cGmkWork04* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
  bool allowsHitOn(cHitWork* target, const cHitContactGroup& group) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionBeforeWait(QEL_CO_PARAMS);
  bool coActionAfterWait(QEL_CO_PARAMS);

  int32_t variant() const { return mCreateArgs[0]; }
  // The switch's or the blue gate's flag; -1 when the link index puts it
  // outside the game flags.
  int32_t switchFlag() const;
  int32_t blueFlag() const;
  // Picks the nearest surface.
  void findMount();
  void setup();
  // Whether the opponent's terrain result lets this mount touch it.
  bool passesMountTest(cHitWork* opponent);
  bool isBodyEnabled() const;

  cObjSeq mSeq;
  int32_t mMount = kFloor;
  bool mActive = false;

 private:
  bool flag(int32_t number) const;
  void createBody();
  void changeAction(bool (cGmkWork04::*action)(QEL_CO_PARAMS), const char* name);
  // The mount's track of a column: 0 idle inactive, 1 idle active, 2 rising
  // or pressing, 3 falling; null when the variant has none for the mount.
  const char* track(int32_t column) const;
  bool mBadLink = false;
};
