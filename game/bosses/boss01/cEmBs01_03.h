#pragma once
// The first boss's horde shell and its satellites.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class QelObjSeq;
class cQelObjSeqMatControl;
class cTargetTrackingMoveControl;
class cWork;

class cEmBs01_03;

// One of the six satellite sprites of a horde shell: it wobbles on its own
// figure-eight path within 10 pixels of the body, and its animation's hit
// rectangles are the shell's.
class cZakoSpiderData : public QelObject {
  QEL_DECLARE_DTI(cZakoSpiderData)
 public:
  using SPtr = QelTSharedPointer<cZakoSpiderData>;
  static constexpr float kRadius = 10.0f;

  cZakoSpiderData();
  ~cZakoSpiderData() override;

  static cZakoSpiderData* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void attach(cEmBs01_03* shell);
  void update(cEmBs01_03* shell);

  QelTSharedPointer<QelObjSeq> mSprite;
  std::string mTrackName = "main";
  QelTSharedPointer<cQelObjSeqMatControl> mMatControl;
  float mAngleA = 0.0f;
  float mAngleB = 0.0f;
  uint8_t mDirA = 0;
  uint8_t mDirB = 0;
};

// The first boss's horde shell: a slow homing body with six wobbling
// satellites. The boss fires eight in a fan; one fired by the boss is drawn
// above the scenery for its first 120 frames and removes itself once the
// boss is defeated, one placed from set data starts aimed at its target.
class cEmBs01_03 : public cEmWork {
  QEL_DECLARE_DTI(cEmBs01_03)
 public:
  using SPtr = QelTSharedPointer<cEmBs01_03>;
  static constexpr uint32_t kWorkDef = 513;
  static constexpr int32_t kLayer = 7;
  static constexpr int32_t kSatelliteCount = 6;
  static constexpr const char* kPackage = "Bs01_03.osb";
  static constexpr float kSpeed = 1.0f, kTurnRate = 1.6f, kRaisedFrames = 120.0f;
  static constexpr int32_t kRaisedDrawLayer = 23;

  struct cCreateInfo {
    cWork* owner = nullptr;
    QelVec3 position;
    float angle = 0.0f;  // degrees
    int32_t nameValue = 0;
  };

  struct QelCoArgscoActionMove : QelTask::QelCoArgs {};

  cEmBs01_03() : cEmBs01_03(0, 0, 0, 0, 0) {}
  cEmBs01_03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmBs01_03() override;

  static cEmBs01_03* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A shell at the block's position flying along its angle, under the
  // current scene's layer 7; null when there is no current scene.
  static cEmBs01_03* create(const cCreateInfo& info);
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return mCreateArgs[0] == 1 ? "BS01_04" : "BS01_03"; }
  int32_t getViewType() override { return mCreateArgs[0] == 1 ? kViewSide : kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);

  // The shell's homing control (null once replaced).
  cTargetTrackingMoveControl* trackingControl() const;

  QelTWeakPointer<cWork> mOwner;
  std::vector<cZakoSpiderData::SPtr> mSatellites;
};
