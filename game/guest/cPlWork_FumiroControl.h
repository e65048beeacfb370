#pragma once
// Fumiro, the guest's hit evasion paid with its dash charges. While a
// charge remains a trail of after-images follows the pilot; a hit that
// would land (a touch trigger never does) is taken by two red copies of
// the pilot that swing apart in mirror image for 52 frames, every further
// hit during the swing with it, and afterwards the pilot has 6 frame units
// of invincibility. Every link is weak: the effects end on their own.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cEffWork.h"
#include "game/effects/cEffAfterImage.h"

struct cHitContactGroup;
class QelObjSeq;
class cEffSkarle_Fumiro_Damage;
class cWork;

class cPlWork_FumiroControlBase : public QelObject {
  QEL_DECLARE_DTI(cPlWork_FumiroControlBase)
 public:
  using SPtr = QelTSharedPointer<cPlWork_FumiroControlBase>;
  static constexpr float kInvincibleTime = 6.0f;
  static constexpr uint32_t kEvadeSound = 0x311b0d88u;

  virtual bool canActivate(cWork* player);
  virtual cEffAfterImage* createAfterImage(cWork* player) {
    (void)player;
    return nullptr;
  }
  virtual cEffSkarle_Fumiro_Damage* createDamageEffect(cWork* player, float radius) {
    (void)player;
    (void)radius;
    return nullptr;
  }

  // Once a frame from the player.
  void update(cWork* player);
  // The hit is taken: the swing starts and the charges pay (1 with the
  // mode flag, else 2). Nothing while an event controls the player.
  void activate(cWork* player, float radius, uint8_t modeFlag);
  // Whether the assist takes the group's hit.
  bool takesHit(cWork* player, const cHitContactGroup& group);
  // Ends the swing and the trail.
  void cancel();
  bool isAbsorbing() const { return mDamage.get() != nullptr; }

  QelTWeakPointer<cEffAfterImage> mTrail;
  QelTWeakPointer<cEffSkarle_Fumiro_Damage> mDamage;
  uint8_t mAbsorbed = 0;

 protected:
  // The damage effect of the view: its feather kind, sprite and direction.
  cEffSkarle_Fumiro_Damage* startDamage(cWork* player, float radius, int32_t featherKind, const char* file,
                                        const QelVec3& direction);
};

class cPlWork_FumiroControl_Side : public cPlWork_FumiroControlBase {
  QEL_DECLARE_DTI(cPlWork_FumiroControl_Side)
 public:
  bool canActivate(cWork* player) override;
  cEffAfterImage* createAfterImage(cWork* player) override;
  cEffSkarle_Fumiro_Damage* createDamageEffect(cWork* player, float radius) override;
};

class cPlWork_FumiroControl_Top : public cPlWork_FumiroControlBase {
  QEL_DECLARE_DTI(cPlWork_FumiroControl_Top)
 public:
  bool canActivate(cWork* player) override;
  cEffAfterImage* createAfterImage(cWork* player) override;
  cEffSkarle_Fumiro_Damage* createDamageEffect(cWork* player, float radius) override;
};

// The side-view trail hides the pilot's "eff" node on every ghost.
class cPlWork_FumiroControl_Side_Control : public cEffAfterImage::cControlBase {
  QEL_DECLARE_DTI(cPlWork_FumiroControl_Side_Control)
 public:
  bool isEnabled(cObjSeq& image) override;
};

// The two swinging copies.
class cEffSkarle_Fumiro_Damage : public cEffWork {
  QEL_DECLARE_DTI(cEffSkarle_Fumiro_Damage)
 public:
  using SPtr = QelTSharedPointer<cEffSkarle_Fumiro_Damage>;
  static constexpr float kStepDegrees = 15.0f;
  static constexpr int32_t kHalfWaves = 4;
  static constexpr int32_t kLayer = 23;

  struct cCreateInfo {
    cWork* mOwner = nullptr;
    const char* mFile = nullptr;
    QelObjSeq* mSource = nullptr;
    QelVec3 mDirection;
    float mRadius = 0.0f;
  };
  struct QelCoArgsSide : QelTask::QelCoArgs {
    explicit QelCoArgsSide(int32_t s) : side(s) {}
    int32_t side;
  };

  cEffSkarle_Fumiro_Damage() : cEffSkarle_Fumiro_Damage(0, 0, 0, 0) {}
  cEffSkarle_Fumiro_Damage(int32_t a, int32_t b, int32_t c, int32_t d);
  static cEffSkarle_Fumiro_Damage* create(const cCreateInfo& info);
  // The ghost's swing offset after `frames` updates: rising to the radius
  // and back every 13, four half-waves of 1, 0.75, 0.5 and 0.25 of it.
  static float swingAt(int32_t frames, float radius);

  bool coMain(QEL_CO_PARAMS) override;
  bool coFumiroDamage(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mOwner;
  const char* mFile = nullptr;
  QelTWeakPointer<QelObjSeq> mSource;
  QelVec3 mDirection;
  float mRadius = 0.0f;
  uint8_t mEnded = 0;
  // The horizontal offset of the side-0 ghost last frame (for tests and
  // the state hash).
  QelVec3 mLastOffset;
};
