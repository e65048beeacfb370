/*
 * Fills a player's key bits once per frame, from the pad or from a scripted walk, and derives the
 * two axes from them. update() keeps a fixed order: shift the old keys, let the top operation
 * write the new ones, then work out the axes and drop an ended operation. Operations find the
 * actor through the control's information object, which holds it weakly, so each apply must lock
 * it and cope with its absence.
 */
#include "game/players/cPlSideKeyInput.h"

#include <cmath>

#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cScene.h"
#include "game/players/cPlSideDTI.h"

// These three are registered as abstract with a null create, so only the concrete records below
// can produce objects through the registry.
PLSIDE_DEFINE_DTI_NAMED(KeyInput::cInformationBase, "cInformationBase", &QelObject::sDTI, 1, nullptr)
PLSIDE_DEFINE_DTI_NAMED(KeyInput::cOperationBase, "cOperationBase", &QelObject::sDTI, 1, nullptr)
PLSIDE_DEFINE_DTI_NAMED(KeyInput::cControlBase, "cControlBase", &QelObject::sDTI, 1, nullptr)
QEL_DEFINE_DTI(cPlSide_KeyInput_InformationBase, KeyInput::cInformationBase)
QEL_DEFINE_DTI(cPlSide_KeyInput_OperationBase, KeyInput::cOperationBase)
QEL_DEFINE_DTI(cPlSide_KeyInput_Operation_Event_Move, cPlSide_KeyInput_OperationBase)
QEL_DEFINE_DTI(cPlSide_KeyInput_Control, KeyInput::cControlBase)

namespace KeyInput {

cControlBase::~cControlBase() {
  mOperations.clear();
  mInformation.reset();
}

bool cControlBase::update() {
  // Clears this frame's set, so any key the operation leaves unwritten reads as up. A scripted
  // walk relies on this: it writes only left and right.
  shiftKeys();
  if (mOperations.empty()) return false;
  // The handle keeps the operation alive through its apply, which may push
  // further operations or end the owner's walk.
  cOperationBase::SPtr top(cOperationBase::castFrom(mOperations.back().get()));
  if (!top) return false;
  top->apply(this);
  removeEndedOperation();
  return true;
}

void cControlBase::removeEndedOperation() {
  // Looks at the current top, not at the operation just applied. If that one pushed another and
  // ended, it stays below until it is on top again.
  if (!mOperations.empty() && mOperations.back() && mOperations.back()->mEnded) mOperations.pop_back();
}

}  // namespace KeyInput

void cPlSide_KeyInput_InformationBase::setOwner(cWork* work) { mOwner = work; }

namespace {

enum Test { kPressed, kHeld, kRepeat };

// Logical key and test of each of the 21 keys; the released keys (11, 14)
// come from the key above them.
struct PadKey {
  int32_t logical;
  Test test;
};
constexpr int32_t kReleased = -1;
// Rows must follow the order of the Key enum, and a released row must come directly after its held
// row.
constexpr PadKey kPadKeys[cPlSide_KeyInput_Control::kKeyCount] = {
    {36, kPressed}, {9, kPressed},        {24, kHeld},    {25, kHeld},    {22, kHeld},      {23, kHeld},
    {24, kPressed}, {25, kPressed},       {29, kPressed}, {26, kPressed}, {26, kHeld},      {kReleased, kHeld},
    {30, kPressed}, {30, kHeld},          {kReleased, kHeld}, {27, kPressed}, {27, kHeld}, {27, kRepeat},
    {28, kPressed}, {28, kHeld},          {31, kPressed},
};

bool padValue(cWork& work, int32_t logical, Test test) {
  // A scripted key wins over the key lock and needs no scene. It reads as on for whichever test is
  // asked, pressed and repeat included.
  if (work.isScriptedKey(logical)) return true;
  if (!work.isKeyEnabled(logical)) return false;
  const cScene* scene = ::getCurrentScene();
  if (scene == nullptr) return false;
  switch (test) {
    case kPressed:
      return scene->isKeyTrigger(logical);
    case kHeld:
      return scene->isKeyOn(logical);
    case kRepeat:
      return scene->isKeyRepeat(logical);
  }
  return false;
}

// The owner behind the control's information, or null.
QelTSharedPointer<cWork> ownerOf(KeyInput::cControlBase* control) {
  auto* info = control != nullptr ? cPlSide_KeyInput_InformationBase::castFrom(control->mInformation.get()) : nullptr;
  return info != nullptr ? info->mOwner.lock() : QelTSharedPointer<cWork>();
}

}  // namespace

void cPlSide_KeyInput_OperationBase::apply(KeyInput::cControlBase* base) {
  cPlSide_KeyInput_Control* control = cPlSide_KeyInput_Control::castFrom(base);
  QelTSharedPointer<cWork> work = ownerOf(base);
  if (control == nullptr || !work) return;
  for (int32_t key = 0; key < cPlSide_KeyInput_Control::kKeyCount; ++key) {
    const PadKey& k = kPadKeys[key];
    // A release is the held key being off now and on last frame. Key 11 looks at key 10, which the
    // ascending loop has already filled for this frame.
    const bool on = k.logical == kReleased ? !control->testKey(key - 1, 0) && control->testKey(key - 1, 1)
                                           : padValue(*work, k.logical, k.test);
    control->setKey(key, on, 0);
  }
}

void cPlSide_KeyInput_Operation_Event_Move::apply(KeyInput::cControlBase* base) {
  cPlSide_KeyInput_Control* control = cPlSide_KeyInput_Control::castFrom(base);
  QelTSharedPointer<cWork> work = ownerOf(base);
  if (control == nullptr || !work) {
    // The walk's work has gone: nothing is left to steer.
    mEnded = true;
    return;
  }
  const float diff = mTargetPos.x - work->mObjController.mPosition.x;
  // With the target at 100, x = 90 still walks right, x = 96 is exactly 4 away and walks on, and x
  // = 97 ends. The arriving frame sets no key, so the axis falls to 0.
  if (!(std::fabs(diff) >= kArriveReach)) {
    mEnded = true;
    return;
  }
  control->setKey(cPlSide_KeyInput_Control::kLeftHold, !(diff > 0.0f), 0);
  control->setKey(cPlSide_KeyInput_Control::kRightHold, diff > 0.0f, 0);
}

void cPlSide_KeyInput_Control::removeEndedOperation() {
  // Runs before the drop, from whatever keys the frame holds, so pad and walk steer alike. Right
  // wins over left and up over down when both are held.
  mAxisX = isOn(kRightHold) ? 1.0f : isOn(kLeftHold) ? -1.0f : 0.0f;
  mAxisY = isOn(kUpHold) ? 1.0f : isOn(kDownHold) ? -1.0f : 0.0f;
  cControlBase::removeEndedOperation();
}
