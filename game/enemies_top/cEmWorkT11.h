#pragma once
// Top-view enemy T11: an ambusher that travels hidden. Once within the
// camera's view it repeats one cycle: it sinks into its hidden form (not
// hittable), glides through walls to a free spot near the player, surfaces
// and fires a fan of three shells. A hit while surfaced makes it flee: it
// sinks again and glides round the corners of the view for 200 to 250
// frames before the cycle resumes. Its track changes drive much of its
// state. The creation values are not read.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/actor/cEmSeqCtrl.h"
#include "game/enemies_top/cEmSeqWork.h"

class cEmWorkT11Base {
 public:
  struct cEmT11Tracks {
    static constexpr int32_t kStates = 7;
    static constexpr int32_t kTypes = 1;
    static const char* const kNames[kStates * kTypes];
    static int32_t index(int32_t state, int32_t) { return state; }
  };
  // Its track changes are polled through isBusy.
  class cEmT11SeqCtrl : public cEmSeqCtrl<cEmT11Tracks> {
   public:
    bool isBusy() const { return isPlaying(); }
  };
};

class cEmWorkT11 : public cEmSeqWork, public cEmWorkT11Base {
  QEL_DECLARE_DTI(cEmWorkT11)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT11>;
  static constexpr uint32_t kWorkDef = 0x111;
  static constexpr const char* kPackage = "Emh11_01.osb";
  enum Track : int32_t {
    kWait = 0,
    kTransform = 1,
    kMoveStart = 2,
    kMove = 3,
    kMoveEnd = 4,
    kTransformBack = 5,
    kAttack = 6,
    kNoTrack = 7
  };
  // Bits of mFlags[0].
  static constexpr uint8_t kHidden = 0x02, kFleeing = 0x04;
  static constexpr uint32_t kLoopSound = 0xed06bb04u;
  static constexpr float kViewHalfWidth = 208.0f;
  static constexpr float kViewHalfHeight = 120.0f;
  static constexpr float kShellSpeed = 10.0f / 3.0f;
  static constexpr float kMinSpotDistance = 48.0f;

  struct cLocalParams {
    explicit cLocalParams(cEmWorkT11* owner);
    virtual ~cLocalParams();
    // Stops the loop sound at once, unless it is already ending, and
    // forgets it.
    void stopLoopSound();
    cEmT11SeqCtrl mSeqCtrl;
    std::vector<uint8_t> mFlags;
    float mDeltaTime = 0.0f;
    QelVec3 mDest;
    float mFleeTime = 0.0f;
    QelTWeakPointer<QelSSoundEng::QelPlayer> mLoopSound;
  };

  cEmWorkT11() : cEmWorkT11(0, 0, 0, 0, 0) {}
  cEmWorkT11(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT11() override;

  static cEmWorkT11* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMH11_01"; }
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void freezeSeq() override;
  void unfreezeSeq() override;
  bool isTargetable() override;
  cEmSeqCtrlCore& seqCtrl() override { return mLocalParams->mSeqCtrl; }

  bool isInView();
  bool isSpotFree(const QelVec3& point);
  void pickAttackSpot(QelVec3& out);
  void fireShells();
  uint8_t& flags() const { return mLocalParams->mFlags[0]; }

  bool em_T11_co_preProc(QEL_CO_PARAMS);
  bool em_T11_co_postProc(QEL_CO_PARAMS);
  bool em_T11_co_actStay(QEL_CO_PARAMS);
  bool em_T11_co_actMoveAndAttack(QEL_CO_PARAMS);
  bool em_T11_co_actEscape(QEL_CO_PARAMS);
  // Sub-coroutines: sinking into the hidden form (nothing when hidden
  // already), and one eased glide from the position to mDest over the
  // frames given.
  bool em_T11_co_subHide(QEL_CO_PARAMS);
  bool em_T11_co_subGlide(QEL_CO_PARAMS);

  std::unique_ptr<cLocalParams> mLocalParams;

 private:
  void request(int32_t index) { mLocalParams->mSeqCtrl.requestState(index); }
  // Hidden: neither hittable nor showing a shadow; shown: both.
  void setExposed(bool exposed);
  // Faces the side the destination lies on; unchanged straight above or below.
  void faceToward(const QelVec3& from, const QelVec3& to);
  // Frames for the distance at the speed in pixels per second, at least 1.
  static float glideFrames(const QelVec3& from, const QelVec3& to, float pixelsPerSecond);
};
