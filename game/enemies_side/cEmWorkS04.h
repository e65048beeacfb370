#pragma once
// Side-view enemy S04 in three types (creation int 1): 0 ground, which
// stands and fires a ring of five orbiting shells; 1 air, which sinks
// slowly, hops up now and then and fires bursts of ten aimed shells; 2
// flower, which only idles. Any other value leaves the type at 3: no action
// runs, the tracks are the ground type's and the hit label the air type's.
// Its sprite is the sequence controller's; the work's own sequence stays
// hidden and only carries the damage palette.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmSeqCtrl.h"
#include "game/actor/cEmWork.h"

namespace cEmWorkS04Base {
struct cEmS04Tracks {
  static constexpr int32_t kStates = 6;
  static constexpr int32_t kTypes = 3;
  static const char* const kNames[kStates * kTypes];
  static int32_t index(int32_t state, int32_t type) { return state % kStates + kStates * (type % kTypes); }
};
using cEmS04SeqCtrl = cEmSeqCtrl<cEmS04Tracks>;
}  // namespace cEmWorkS04Base

class cEshWorkEmS04ShellManager;

class cEmWorkS04 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS04)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS04>;
  using cEmS04SeqCtrl = cEmWorkS04Base::cEmS04SeqCtrl;

  static constexpr uint32_t kWorkDef = 4;
  static constexpr const char* kPackage = "Emv04_01.osb";
  enum Type : int32_t { kGround = 0, kAir = 1, kFlower = 2, kNoType = 3 };
  enum State : int32_t { kWait = 0, kRise, kAttackSign, kAttack, kAttackEnd, kShell };
  // Bits of mFlags[0].
  static constexpr uint8_t kFirstAttack = 0x02;
  static constexpr uint32_t kPreProcPriority = 49;
  static constexpr uint32_t kPostProcPriority = 561;

  static constexpr uint32_t kSignSound = 0x1AE64150u;
  static constexpr uint32_t kVolleySound = 0x5EB7DC36u;
  static constexpr uint32_t kShotSound = 0xAAABC669u;
  static constexpr uint32_t kHopSound = 0xEBA26B5Du;

  struct cLocalParams {
    cLocalParams(cEmWorkS04* owner, int32_t type);
    virtual ~cLocalParams();
    cEmS04SeqCtrl mSeqCtrl;
    int32_t mType = kNoType;
    std::vector<uint8_t> mFlags;
    float mStep = 0.0f;
    QelVec3 mStartPos;
    QelVec3 mTargetPos;
    float mAttackTimer = 0.0f;
    float mFarDistance = 500.0f;
    float mFarTimerFloor = 30.0f;
  };

  // What a sub-action hands to the shell it makes: kind 1 is a ring shell
  // (with its manager), any other a straight one.
  struct cShellSpawn {
    cEshWorkEmS04ShellManager* mManager = nullptr;
    int32_t mKind = 0;
    QelVec3 mPos;
    float mAngle = 0.0f;
  };

  cEmWorkS04() : cEmWorkS04(0, 0, 0, 0, 0) {}
  cEmWorkS04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS04() override;

  static cEmWorkS04* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override;
  void freezeSeq() override;
  void unfreezeSeq() override;

  bool em_S04_co_preProc(QEL_CO_PARAMS);
  bool em_S04_co_postProc(QEL_CO_PARAMS);
  bool em_S04_co_actTypeAir(QEL_CO_PARAMS);
  bool em_S04_co_actTypeGround(QEL_CO_PARAMS);
  bool em_S04_co_actTypeFlower(QEL_CO_PARAMS);
  bool em_S04_co_sub_act_atk_shot_straight(QEL_CO_PARAMS);
  bool em_S04_co_sub_act_atk_shot_circle(QEL_CO_PARAMS);

  std::unique_ptr<cLocalParams> mParams;

 private:
  void setupAttackTimer();
  uint32_t contactFlags() const;
  QelVec3 shotPoint();
};
