// The side-view soft-ground modes: the engine steps with the sinking-floor
// kind added to every probe's mask, and Ground's sink timer.
#include "engine/maps/adjust/QelAdjustSideModes.h"

#include "engine/maps/adjust/QelAdjustStepKit.h"

// Reruns the engine's ground, rise and fall steps with one more kind masked, so tiles of soft
// ground neither block nor lift the box. Each step only builds the soft-ground parameters and
// passes them to the base class, where the motion is worked out.
QEL_DEFINE_DTI(cTRV2SideAdjustControlGround, QelAdjustControlGround)
QEL_DEFINE_DTI(cTRV2SideAdjustControlRise, QelAdjustControlRise)
QEL_DEFINE_DTI(cTRV2SideAdjustControlFall, QelAdjustControlFall)

namespace {

// mBits joins the probe masks. Leaving sinkTime null switches the sink timing off, which is why
// only Ground supplies it.
QelAdjustSoftGround softGround(float* sinkTime = nullptr) {
  QelAdjustSoftGround soft;
  soft.mBits = qeladjust::kindBits(16);
  soft.mSinkTime = sinkTime;
  return soft;
}

}  // namespace

void cTRV2SideAdjustControlGround::step(QelAdjustControlResult& result, QelAdjustControl& ctl,
                                        const QelVec3& position, const QelVec3& movement, bool mirrorX, bool mirrorY,
                                        bool collideBodies, bool solidPlatforms) {
  // mSinkTime is passed by address, so the time on soft ground carries over from one step to the
  // next.
  groundStep(result, ctl, position, movement, mirrorX, mirrorY, collideBodies, solidPlatforms, softGround(&mSinkTime));
}

void cTRV2SideAdjustControlRise::step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                                      const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                                      bool solidPlatforms) {
  riseStep(result, ctl, position, movement, mirrorX, mirrorY, collideBodies, solidPlatforms, softGround());
}

void cTRV2SideAdjustControlFall::step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                                      const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies,
                                      bool solidPlatforms) {
  fallStep(result, ctl, position, movement, mirrorX, mirrorY, collideBodies, solidPlatforms, softGround());
}
