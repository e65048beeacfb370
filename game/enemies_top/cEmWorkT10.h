#pragma once
// Top-view enemy T10: a chain of identical segments. The leader lies
// dormant (not hittable) until the player comes within 128 pixels, then
// crawls toward the player in a weaving path, choosing 45-degree turns and
// changing its speed in phases; every other segment is dragged along its
// predecessor's trail 24 pixels behind it. The work made by class name is
// the head: on its first frame it makes the other segments and ends up as
// the chain's last.
//
// Creation values of the head: first the chain length (0 or 2 give 7
// further segments, 1 gives 4, any other value takes it from the second);
// second, then, the further segments: clamp(value, 1, 30) - 1, the value
// read unsigned. Third and fourth go to the enemy base only. There is no
// set kind.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmSeqCtrl.h"
#include "game/enemies_top/cEmSeqWork.h"

class cEmWorkT10Base {
 public:
  struct cEmT10Tracks {
    static constexpr int32_t kStates = 1;
    static constexpr int32_t kTypes = 1;
    static const char* const kNames[kStates * kTypes];
    static int32_t index(int32_t state, int32_t) { return state; }
  };
  using cEmT10SeqCtrl = cEmSeqCtrl<cEmT10Tracks>;
};

class cEmWorkT10 : public cEmSeqWork, public cEmWorkT10Base {
  QEL_DECLARE_DTI(cEmWorkT10)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT10>;
  static constexpr uint32_t kWorkDef = 0x110;
  static constexpr const char* kPackage = "Mbsd02_01.osb";
  static constexpr int32_t kTrailLength = 30;
  static constexpr float kSpacing = 24.0f;
  static constexpr float kWakeDistance = 128.0f;
  static constexpr float kWakePause = 30.0f;
  // Bits of mFlags[0].
  static constexpr uint8_t kLeader = 0x01, kAwake = 0x20;

  struct cTrailPoint {
    float x = 0.0f, y = 0.0f, angle = 0.0f;
  };

  struct cLocalParams {
    explicit cLocalParams(cEmWorkT10* owner);
    virtual ~cLocalParams();
    cEmWorkT10* mOwner;
    QelTWeakPointer<cEmWorkT10> mLeaderLink;
    QelTWeakPointer<cEmWorkT10> mNextLink;
    cEmT10SeqCtrl mSeqCtrl;
    int32_t mChildCount = 0;
    std::vector<uint8_t> mFlags;
    std::array<cTrailPoint, kTrailLength> mTrail;
    float mDeltaTime = 0.0f;
    float mAngle = 0.0f;
    QelVec3 mMove;
  };

  cEmWorkT10() : cEmWorkT10(0, 0, 0, 0, 0) {}
  cEmWorkT10(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0, bool isLast = false,
             bool isHead = true);
  ~cEmWorkT10() override;

  static cEmWorkT10* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The further segments a head with these creation values makes.
  static int32_t chainSegments(int32_t a, int32_t b);

  const char* getHitParamLabel() override { return "EMH10_01"; }
  bool isNearScreen() override { return true; }
  cEmSeqCtrlCore& seqCtrl() override { return mLocalParams->mSeqCtrl; }
  QelVec3* moveVector() override { return &mLocalParams->mMove; }

  void createChain();
  float pickTurnAngle();
  // Puts `follower` on `leader`'s trail 24 pixels behind it, then pulls the
  // follower's own follower; a chain is walked through live links only.
  static void pullSegment(cEmWorkT10& follower, cEmWorkT10& leader);
  uint8_t& flags() const { return mLocalParams->mFlags[0]; }

  bool em_T10_co_preProc(QEL_CO_PARAMS);
  bool em_T10_co_postProc(QEL_CO_PARAMS);
  bool em_T10_co_actApp(QEL_CO_PARAMS);
  bool em_T10_co_actMove(QEL_CO_PARAMS);
  bool em_T10_co_actChild(QEL_CO_PARAMS);

  std::unique_ptr<cLocalParams> mLocalParams;

 private:
  void pushTrail();
};
