#pragma once
// The effects of the top-view first pilot and its weapons: the muzzle flash
// of a shot by direction, the helmet light of the counter moves, the
// "Counter" mark that opens over a counter and homes on its target, the
// counter-point shell that flies back to the pilot and gives its points,
// and the host that plays one-shot animations (dash smoke) for the pilot's
// effect controller. All hang in scene task group 8 with work definition 9.
#include <cstdint>
#include <string>

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"
#include "game/effects/cEffWork00.h"

class QelObjSeq;
class cEffTDorranControl;

// The direction index checked: 0 to 7 as given, -1 (no offset, entry 0)
// outside, reported once.
int32_t tdorranDirection(int32_t direction);

class cEffTDorranMuzzleFlash : public cEffWork00 {
  QEL_DECLARE_DTI(cEffTDorranMuzzleFlash)
 public:
  using SPtr = QelTSharedPointer<cEffTDorranMuzzleFlash>;
  cEffTDorranMuzzleFlash() : cEffTDorranMuzzleFlash(0, 0, 0, 0) {}
  cEffTDorranMuzzleFlash(int32_t a, int32_t b, int32_t c, int32_t d);
  static cEffTDorranMuzzleFlash* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The flash of the direction at the position; on the pilot it is placed
  // at the direction's muzzle and flashes the pilot's palette for 6 frames.
  static cEffTDorranMuzzleFlash* create(const QelVec3& position, cWork* owner, int32_t direction);
};

class cEffTDorranLightHelmet : public cEffWork {
  QEL_DECLARE_DTI(cEffTDorranLightHelmet)
 public:
  cEffTDorranLightHelmet() : cEffTDorranLightHelmet(0, 0, 0, 0) {}
  cEffTDorranLightHelmet(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffTDorranLightHelmet() override;
  static cEffTDorranLightHelmet* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cEffTDorranLightHelmet* create(cWork* owner, const QelVec3& offset, QelObjSeq* ownerSeq);
  // Follows the owner until finished or the owner goes, then lingers 30.
  bool coMain(QEL_CO_PARAMS) override;

  QelTWeakPointer<cWork> mOwner;
  QelTWeakPointer<QelObjSeq> mOwnerSeq;
  QelVec3 mMove;
  QelVec3 mOffset;
  cObjSeq mSprite;
  bool mFinished = false;
};

class cEffTDorranCounter : public cEffWork {
  QEL_DECLARE_DTI(cEffTDorranCounter)
 public:
  using SPtr = QelTSharedPointer<cEffTDorranCounter>;
  static constexpr uint32_t kSound = 0xC45257F0u;
  static constexpr float kOpenTime = 4.0f, kHoldTime = 30.0f, kHomingTime = 10.0f;

  cEffTDorranCounter() : cEffTDorranCounter(0, 0, 0, 0) {}
  // Creation value 0: the mark kind (1 the second).
  cEffTDorranCounter(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffTDorranCounter() override;
  static cEffTDorranCounter* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cEffTDorranCounter* create(const QelVec3& position, cWork* owner, int32_t kind, float angle);
  // The pilot's counter actions: a linked open mark lets its target go so
  // it closes when its hold runs out; otherwise a new mark is made and
  // linked. The linked mark, or null.
  static cEffTDorranCounter* startOrStop(cEffTDorranControl* control, cWork* pilot, const QelVec3& position,
                                         int32_t kind, float angle);
  // With a work the mark homes on it; null only drops the link.
  void setTarget(cWork* target);
  cWork* getTarget() { return mTarget.get(); }
  void applyScaleAndAngle();

  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coTarget(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mOwner;
  QelTWeakPointer<cWork> mTarget;
  cObjSeq mSprite;
  QelVec3 mScale{1.0f, 1.0f, 1.0f};
  float mAngle = 0.0f;
  bool mHold = false;
  bool mEnding = false;
};

class cEffTDorranAddCP : public cEffWork {
  QEL_DECLARE_DTI(cEffTDorranAddCP)
 public:
  using SPtr = QelTSharedPointer<cEffTDorranAddCP>;
  static constexpr uint32_t kSound = 0x1E32CE95u;
  static constexpr float kSpeed = 5.0f;
  static constexpr float kArrival = 16.0f;

  cEffTDorranAddCP() : cEffTDorranAddCP(0, 0, 0, 0) {}
  cEffTDorranAddCP(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffTDorranAddCP() override;
  static cEffTDorranAddCP* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cEffTDorranAddCP* create(cWork* source, cWork* player, float amount, const QelVec3& position, float heading);

  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coTarget(QEL_CO_PARAMS);
  // The points to the player, when it is a top-view pilot.
  virtual void giveCounterPoints();
  // The player while it lives; null once it is gone or being removed.
  cWork* livePlayer() const;

  QelTWeakPointer<cWork> mSource;
  QelTWeakPointer<cWork> mPlayer;
  cObjSeq mSprite;
  float mHeading = 0.0f;
  float mAmount = 0.0f;
  // The turn rate of the last frame, for the tests.
  float mTurnRate = 0.0f;
};

// The second main character's counter-point shell.
class cEffTLismeAddCP : public cEffTDorranAddCP {
  QEL_DECLARE_DTI(cEffTLismeAddCP)
 public:
  cEffTLismeAddCP() : cEffTDorranAddCP(0, 0, 0, 0) {}
  cEffTLismeAddCP(int32_t a, int32_t b, int32_t c, int32_t d) : cEffTDorranAddCP(a, b, c, d) {}
};

class cEffSimpleControl : public cEffWork {
  QEL_DECLARE_DTI(cEffSimpleControl)
 public:
  using SPtr = QelTSharedPointer<cEffSimpleControl>;

  struct cOneShotInfo {
    const char* mFile = nullptr;
    int32_t mDrawLayer = 23;
    uint32_t mTrack = 0xFFFFFFFFu;
    QelVec3 mPosition;
    QelVec3 mScale{1.0f, 1.0f, 1.0f};
    float mSortKey = 0.0f;
    bool mYSorted = false;
  };
  // The thread's own copy of the record, the file name included: the
  // caller's record and text may end at once.
  struct QelCoArgscoOneShot : QelTask::QelCoArgs {
    explicit QelCoArgscoOneShot(const cOneShotInfo& info) : info(info), file(info.mFile ? info.mFile : "") {}
    cOneShotInfo info;
    std::string file;
  };

  cEffSimpleControl() : cEffSimpleControl(0, 0, 0, 0) {}
  cEffSimpleControl(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffSimpleControl() override;
  static cEffSimpleControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cEffSimpleControl* create(cWork* owner);
  void playOneShot(const cOneShotInfo& info);

  bool coMain(QEL_CO_PARAMS) override;
  bool coOneShot(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mOwner;
  bool mEnding = false;
};
