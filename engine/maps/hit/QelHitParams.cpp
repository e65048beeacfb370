/*
 * Numbers sets from a shared counter starting at 1 and, on destruction, empties their containers
 * before releasing the owner.
 */
#include "engine/maps/hit/QelHitParams.h"

#include "engine/core/task/QelWorkBase.h"

namespace {
uint64_t sNextSerial = 1;
}

QelHitParams::QelHitParams(QelWorkBase* owner) : mOwner(owner), mSerial(sNextSerial++) {}

QelHitParams::~QelHitParams() {
  mResults.clear();
  mPartners.clear();
  mAttackRects.clear();
  mDefenceRects.clear();
  mOwner.reset();
}
