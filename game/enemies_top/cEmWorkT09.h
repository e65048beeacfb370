#pragma once
// Top-view enemy T09: a crawler that moves in curved hops, each carrying it
// forward and sideways along a quarter ellipse while it turns by 90
// degrees; a wall it bumps into turns it away, and the tenth hop of a cycle
// at the latest is aimed at the player. Large and small. Placed in a wall it
// can lie in ambush until the player passes in front of it or enters a
// trigger area of its group; touching an intact gimmick 15 puts it into a
// faster super mode with its own colours for good.
//
// Creation values: first the mode (& 3): 0 roams, 1 ambush shown by the
// player passing in front, 2 ambush released by a trigger area, 3 trigger
// area; second the size (& 1: 0 large, 1 small) or, for a trigger area, its
// width in pixels; third the facing (& 3, times 90 degrees) or the area's
// height; fourth the group that pairs ambushers with trigger areas.
// Angles count from +y toward +x (angleToVector).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmSeqCtrl.h"
#include "game/actor/cEshWork.h"
#include "game/enemies_top/cEmSeqWork.h"

class cEmWorkT09Base {
 public:
  struct cEmT09Tracks {
    static constexpr int32_t kStates = 3;
    static constexpr int32_t kTypes = 2;
    static const char* const kNames[kStates * kTypes];
    static int32_t index(int32_t state, int32_t type) { return state + kStates * (type & 1); }
  };
  using cEmT09SeqCtrl = cEmSeqCtrl<cEmT09Tracks>;
};

class cEmWorkT09 : public cEmSeqWork, public cEmWorkT09Base {
  QEL_DECLARE_DTI(cEmWorkT09)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT09>;
  static constexpr uint32_t kWorkDef = 0x109;
  static constexpr const char* kPackage = "Emh09_01.osb";
  enum Mode : int32_t { kRoam = 0, kAmbushFront = 1, kAmbushGroup = 2, kTriggerArea = 3 };
  enum Size : int32_t { kLarge = 0, kSmall = 1 };
  enum Track : int32_t { kWait = 0, kHop = 1, kStruggle = 2 };
  // Bits of mFlags[0].
  static constexpr uint8_t kSuper = 0x01, kAppearing = 0x02, kReleased = 0x04, kAimedDone = 0x08;
  static constexpr uint8_t kBumpUp = 0x10, kBumpDown = 0x20, kBumpRight = 0x40, kBumpLeft = 0x80;
  static constexpr uint8_t kBumpBits = 0xF0;
  static constexpr uint32_t kHopSound = 0x1cc9e62cu;
  static constexpr uint32_t kSuperSound = 0x5fcb9e12u;
  static constexpr uint32_t kStrugglePriority = 129;
  static constexpr float kCrushFrames = 15.0f;
  static constexpr uint32_t kCycleHops = 10;

  struct cLocalParams {
    cLocalParams(cEmWorkT09* owner, int32_t mode);
    virtual ~cLocalParams();
    cEmWorkT09* mOwner;
    int32_t mMode;
    int32_t mSize = kLarge;
    int32_t mDir = 0;
    int32_t mGroup = 0;
    cEmT09SeqCtrl mSeqCtrl;
    uint32_t mBlinkTracks[3];
    std::vector<uint8_t> mFlags;
    float mDeltaTime = 0.0f;
    float mAngle = 0.0f;
    float mAreaHalfWidth = 0.0f;
    float mAreaHalfHeight = 0.0f;
    QelVec3 mMove;
    uint32_t mHopCount = 0;
    float mCrushTime = 0.0f;
    float mWallClearTimer = 10.0f;
  };

  struct QelCoArgsTurn : QelTask::QelCoArgs {
    explicit QelCoArgsTurn(float delay = 0.0f) : delay(delay) {}
    float delay;
  };

  cEmWorkT09() : cEmWorkT09(0, 0, 0, 0, 0) {}
  cEmWorkT09(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT09() override;

  static cEmWorkT09* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  int32_t getSpriteSizeClass() override;
  bool acceptsAreaEffect() override { return (flags() & kAppearing) == 0; }
  cEmSeqCtrlCore& seqCtrl() override { return mLocalParams->mSeqCtrl; }
  QelVec3* moveVector() override { return &mLocalParams->mMove; }
  bool stopPausesAdjust() override { return (flags() & kAppearing) == 0; }

  // From the dummy body: super mode, unless on already or out of hit points.
  void startSuperMode();
  void createDummyBody();
  QelVec3 facing() const;
  uint8_t& flags() const { return mLocalParams->mFlags[0]; }

  bool em_T09_co_preProc(QEL_CO_PARAMS);
  bool em_T09_co_postProc(QEL_CO_PARAMS);
  bool em_T09_co_actApp(QEL_CO_PARAMS);
  bool em_T09_co_actMove(QEL_CO_PARAMS);
  bool em_T09_co_actTurn(QEL_CO_PARAMS);
  bool em_T09_co_actStay(QEL_CO_PARAMS);
  bool em_T09_co_actStruggle(QEL_CO_PARAMS);
  bool em_T09_co_actStartSuperMode(QEL_CO_PARAMS);
  bool em_T09_co_actTriggerArea(QEL_CO_PARAMS);

  std::unique_ptr<cLocalParams> mLocalParams;

 private:
  void requestTrack(int32_t index);
  // The wall-clear countdown of a work passing through walls: once its
  // box (grown by a pixel) is clear for 10 frames it takes the ground again.
  void checkWallClear();
  void checkCrush();
  void switchToTurn(float delay);
};

// The T09's companion: a shot-side work that follows its owner with the
// owner's animated rectangles as trigger rectangles, so that gimmick 15's
// touch reaches the enemy.
class cEshEmWorkT09DummyBody : public cEshWork, public cEmWorkT09Base {
  QEL_DECLARE_DTI(cEshEmWorkT09DummyBody)
 public:
  cEshEmWorkT09DummyBody() : cEshEmWorkT09DummyBody(nullptr) {}
  explicit cEshEmWorkT09DummyBody(cEmWorkT09* owner);
  ~cEshEmWorkT09DummyBody() override;

  static cEshEmWorkT09DummyBody* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  bool co_updateEsh(QEL_CO_PARAMS);

  // Whether the work is gimmick 15 (work kind 1, definition word 0x500).
  static bool isGimmick15(cWork* work);

  QelTWeakPointer<cEmWorkT09> mOwnerLink;
  cEmT09SeqCtrl mSeqCtrl;
};
