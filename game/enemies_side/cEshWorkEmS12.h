#pragma once
// The bomb S12 lobs: it rises over an apex of 32 to 96 pixels above its
// start and falls onto the aim point, flying 64 to 160 pixels sideways in
// the time (toward -x when the aim is straight above or below). It explodes
// where it touches terrain near the screen, and when it hits something;
// elsewhere off screen it ends quietly.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/enemies_side/cEmWorkS12.h"

class cEshWorkEmS12 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkEmS12)
 public:
  using SPtr = QelTSharedPointer<cEshWorkEmS12>;
  static constexpr int32_t kEffectKind = 14;
  static constexpr float kGravity = 0.375f;

  // The lob from s onto t.
  struct cFlight {
    float mApex = 0.0f;      // height of the apex above s
    float mRise = 0.0f;      // frames up to the apex
    float mFall = 0.0f;      // frames down from it
    float mDistanceX = 0.0f; // signed sideways distance over the whole flight
  };
  static cFlight planFlight(const QelVec3& s, const QelVec3& t);

  cEshWorkEmS12() : cEshWorkEmS12(0, 0, 0, 0, 0) {}
  cEshWorkEmS12(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  cEshWorkEmS12(cEmWorkS12* owner, const QelVec3& start, const QelVec3& aim);
  ~cEshWorkEmS12() override;
  static cEshWorkEmS12* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  QelObjSeq* getShotObjSeq() override { return mSeqCtrl.seq(); }
  bool coMain(QEL_CO_PARAMS) override;
  bool co_updateEsh(QEL_CO_PARAMS);
  void explode();

  QelTWeakPointer<cEmWorkS12> mOwner;
  cEmWorkS12::cEmS12SeqCtrl mSeqCtrl;
  uint8_t mExploded = 0;

 private:
  void setupBomb();
};
