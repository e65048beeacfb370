#pragma once
// The chain of explosions over a defeated boss: for 180 frames battle
// explosions go off at random points of a rectangle, never within 48 pixels
// of the one before, the camera shaking at every second burst; then the
// exploding flag drops, an optional large blast goes off at the focus point
// and the effect lingers 120 frames before it ends. Callers keep a weak link
// and watch the flag and the link.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"

class cWork;

class cEffBossDead : public cEffWork {
  QEL_DECLARE_DTI(cEffBossDead)
 public:
  using SPtr = QelTSharedPointer<cEffBossDead>;
  static constexpr uint32_t kWorkDef = 5;
  static constexpr int32_t kLayer = 8;
  static constexpr int32_t kDrawLayer = 23;
  static constexpr float kExplodeFrames = 180.0f, kTailFrames = 120.0f;
  static constexpr float kMinSpacing = 48.0f;

  struct cCreateInfo {
    cCreateInfo() = default;
    // Makes the effect and puts it under the current scene's layer 8; null
    // when there is no current scene (it would never be updated).
    cEffBossDead* create() const;

    const char* name = nullptr;
    cWork* owner = nullptr;
    QelVec3 position;
    float width = 64.0f;
    float height = 64.0f;
    QelVec3 focus;
    uint8_t finalBlast = 1;
  };

  cEffBossDead() : cEffBossDead(0, 0, 0, 0) {}
  cEffBossDead(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffBossDead() override;

  static cEffBossDead* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionType00(QEL_CO_PARAMS);

  // The point `point` moved to lie at least 48 pixels from `last`, along the
  // difference (along +x when the two coincide).
  static QelVec3 spacedFrom(const QelVec3& last, const QelVec3& point);

  QelTWeakPointer<cWork> mBossOwner;
  float mWidth = 64.0f;
  float mHeight = 64.0f;
  QelVec3 mFocus;
  uint8_t mExploding = 1;
  uint8_t mFinalBlast = 1;

 private:
  void burst(QelVec3& last, float halfWidth, float halfHeight, int32_t& shakeCountdown);
};
