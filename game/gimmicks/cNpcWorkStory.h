#pragma once
// The story characters object sets place in stage maps: the second pilot
// lying hurt, getting up and standing (Lisme), a figure standing or
// collapsed (Hobb), one facing one of four ways or a hovering dragonfly with
// its shadow (Pukka) and one standing with a gesture scripts start and end
// (Ostrel). Event scripts set their actions with command 7.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/effects/cEffWork02.h"
#include "game/gimmicks/cNpcWork.h"

class QelWorkBase;

// Every story NPC's set kind creates it the same way.
template <class Npc>
QelWorkBase* createStoryNpcFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                   uint32_t setName) {
  return cNpcWork::placeFromSet(new Npc(param, a, b, c, static_cast<int32_t>(setName)), pos);
}

class cNpcWorkLisme : public cNpcWork {
  QEL_DECLARE_DTI(cNpcWorkLisme)
 public:
  using SPtr = QelTSharedPointer<cNpcWorkLisme>;
  static constexpr uint32_t kWorkDef = 1;
  static constexpr const char* kPackage = "Demo_Lisme.osb";
  static constexpr const char* kDemoName = "NPC Lisme";
  static constexpr float kChangeFrames = 8.0f;
  enum Action : int32_t { kStay = 0, kFallDown = 1, kDowned = 2, kStandUp = 3 };

  cNpcWorkLisme() : cNpcWorkLisme(0, 0, 0, 0, 0) {}
  cNpcWorkLisme(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);

  void setAction(int32_t action) override;
  void setupResource() override;

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionFallDown(QEL_CO_PARAMS);
  bool coActionDowned(QEL_CO_PARAMS);
  bool coActionStandUp(QEL_CO_PARAMS);
};

class cNpcWorkHobb : public cNpcWork {
  QEL_DECLARE_DTI(cNpcWorkHobb)
 public:
  using SPtr = QelTSharedPointer<cNpcWorkHobb>;
  static constexpr uint32_t kWorkDef = 2;
  static constexpr const char* kPackage = "Demo_Hobb.osb";
  static constexpr const char* kDemoName = "NPC Hobb";
  // Set once the story has moved Hobb on: placed Hobbs are then hidden.
  static constexpr int32_t kHiddenFlag = 164;
  enum Action : int32_t { kStay = 0, kDowned = 1 };

  cNpcWorkHobb() : cNpcWorkHobb(0, 0, 0, 0, 0) {}
  cNpcWorkHobb(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);

  void setAction(int32_t action) override;
  void setupResource() override;

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionDowned(QEL_CO_PARAMS);
};

// The first creation value: 0 the character, any other the dragonfly, which
// hovers when it is 1.
class cNpcWorkPukka : public cNpcWork {
  QEL_DECLARE_DTI(cNpcWorkPukka)
 public:
  using SPtr = QelTSharedPointer<cNpcWorkPukka>;
  static constexpr uint32_t kWorkDef = 3;
  static constexpr const char* kPackage = "Demo_Pukka.osb";
  static constexpr int32_t kSortLayer = 18;
  static constexpr float kDragonflySortKey = -24.0f;
  // The hover: periods of the sway across and up and down, its reach, the
  // height it floats at and the shadow's reach.
  static constexpr float kSwayPeriodX = 480.0f, kSwayPeriodY = 240.0f, kSway = 4.0f, kHoverHeight = 24.0f,
                         kShadowSway = 3.9f;
  enum Direction : int32_t { kDown = 0, kLeft = 1, kUp = 2, kRight = 3 };

  cNpcWorkPukka() : cNpcWorkPukka(0, 0, 0, 0, 0) {}
  cNpcWorkPukka(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cNpcWork(a, b, c, d, userWord) {
    setWorkDef(kWorkDef);
  }

  bool isDragonfly() const { return mCreateArgs[0] != 0; }
  bool isHovering() const { return mCreateArgs[0] == 1; }

  // 0 to 3 face down, left, up or right and restart the stay.
  void setAction(int32_t action) override;
  void setupResource() override;
  void updateIdleMotion() override;

  bool coActionStay(QEL_CO_PARAMS);

  int32_t mPukkaDirection = kDown;
  float mHoverTime = 0.0f;
  QelTWeakPointer<cEffWork02> mShadow;
};

// The first creation value picks when it shows: 0 unless game flags 148 and
// 151 are both set, 1 only when they are; either way it then faces left.
// Any other value: always, facing as placed.
class cNpcWorkOstrel : public cNpcWork {
  QEL_DECLARE_DTI(cNpcWorkOstrel)
 public:
  using SPtr = QelTSharedPointer<cNpcWorkOstrel>;
  static constexpr uint32_t kWorkDef = 4;
  static constexpr const char* kPackage = "Demo_Ostrel.osb";
  static constexpr int32_t kFlagA = 151, kFlagB = 148;
  static constexpr float kEmoteEndFrames = 9.0f;
  enum Action : int32_t { kStay = 0, kEmote = 1, kEmoteEnd = 2 };

  cNpcWorkOstrel() : cNpcWorkOstrel(0, 0, 0, 0, 0) {}
  cNpcWorkOstrel(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cNpcWork(a, b, c, d, userWord) {
    setWorkDef(kWorkDef);
  }

  void setAction(int32_t action) override;
  void setupResource() override;

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionEmote(QEL_CO_PARAMS);
  bool coActionEmoteEnd(QEL_CO_PARAMS);
};
