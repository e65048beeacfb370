#pragma once
// The key-input framework of the newer side-view players. An actor never
// reads the application's keys itself: each frame its control asks the
// operation on top of a stack to fill a fixed set of key bits (this frame
// and the previous one). The pad operation at the bottom reads the scene's
// key tests through the actor's key lock; a scripted walk pushed on top
// replaces the pad while it runs. The framework is generic over the
// information type and the number of keys; the side-view players use it
// with 21 keys and two axes.
#include <cstdint>
#include <list>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

class cWork;

namespace KeyInput {

class cControlBase;

// What an operation needs to know about the control's owner.
class cInformationBase : public QelObject {
  QEL_DECLARE_DTI(cInformationBase)
 public:
  using SPtr = QelTSharedPointer<cInformationBase>;
};

class cOperationBase : public QelObject {
  QEL_DECLARE_DTI(cOperationBase)
 public:
  using SPtr = QelTSharedPointer<cOperationBase>;
  // Fills this frame's keys of the control.
  virtual void apply(cControlBase* control) { (void)control; }
  // Set by an operation that is done; the control drops it from the top of
  // the stack after the frame's apply.
  bool mEnded = false;
};

class cControlBase : public QelObject {
  QEL_DECLARE_DTI(cControlBase)
 public:
  using SPtr = QelTSharedPointer<cControlBase>;
  ~cControlBase() override;

  // Once per frame: shifts the keys, then lets the top operation fill this
  // frame's and drops it when it has ended. False when no operation ran
  // (the keys of this frame stay clear and the axes keep their values).
  bool update();

  virtual void removeEndedOperation();
  virtual bool testKey(int32_t key, int32_t set) const = 0;
  virtual void setKey(int32_t key, bool on, int32_t set) = 0;
  virtual void shiftKeys() = 0;

  // Creates a T through its registry record and puts it on top.
  template <class T>
  T* pushOperation() {
    QelTSharedPointer<cOperationBase> op(cOperationBase::castFrom(T::staticDTI()->create()));
    if (!op) return nullptr;
    mOperations.push_back(op);
    return T::castFrom(mOperations.back().get());
  }

  cInformationBase::SPtr mInformation;
  // The back element is the top of the stack.
  std::list<cOperationBase::SPtr> mOperations;
};

// N key bits in two sets: 0 this frame, 1 the previous frame.
template <class Info, int32_t N>
class cControl : public cControlBase {
  static_assert(N > 0 && N <= 32, "the key bits of one set fit a 32-bit word");

 public:
  cControl() { mInformation = cInformationBase::castFrom(Info::staticDTI()->create()); }

  bool testKey(int32_t key, int32_t set) const override {
    if (key < 0 || key >= N || set < 0 || set > 1) return false;
    return (mKeys[set] >> key & 1u) != 0;
  }
  void setKey(int32_t key, bool on, int32_t set) override {
    if (key < 0 || key >= N || set < 0 || set > 1) return;
    if (on) mKeys[set] |= 1u << key;
    else mKeys[set] &= ~(1u << key);
  }
  void shiftKeys() override {
    mKeys[1] = mKeys[0];
    mKeys[0] = 0;
  }

  uint32_t mKeys[2] = {0, 0};
};

// Binds an operation to the control and information types it works with.
template <class Control, class Info>
class cOperation : public cOperationBase {};

}  // namespace KeyInput

// The owner of a side-view player's key control.
class cPlSide_KeyInput_InformationBase : public KeyInput::cInformationBase {
  QEL_DECLARE_DTI(cPlSide_KeyInput_InformationBase)
 public:
  using SPtr = QelTSharedPointer<cPlSide_KeyInput_InformationBase>;
  virtual void setOwner(cWork* work);
  QelTWeakPointer<cWork> mOwner;
};

class cPlSide_KeyInput_Control;

// The pad: every key from the scene's tests through the owner's key lock.
class cPlSide_KeyInput_OperationBase
    : public KeyInput::cOperation<cPlSide_KeyInput_Control, cPlSide_KeyInput_InformationBase> {
  QEL_DECLARE_DTI(cPlSide_KeyInput_OperationBase)
 public:
  void apply(KeyInput::cControlBase* control) override;
};

// A scripted walk to an x position: left or right until within 4 pixels.
class cPlSide_KeyInput_Operation_Event_Move : public cPlSide_KeyInput_OperationBase {
  QEL_DECLARE_DTI(cPlSide_KeyInput_Operation_Event_Move)
 public:
  static constexpr float kArriveReach = 4.0f;
  void apply(KeyInput::cControlBase* control) override;
  // Only x is read.
  QelVec3 mTargetPos;
};

class cPlSide_KeyInput_Control : public KeyInput::cControl<cPlSide_KeyInput_InformationBase, 21> {
  QEL_DECLARE_DTI(cPlSide_KeyInput_Control)
 public:
  using SPtr = QelTSharedPointer<cPlSide_KeyInput_Control>;

  // The 21 keys of a side-view player.
  enum Key : int32_t {
    kDecide = 0,          // 36 pressed
    kSwitch = 1,          // 9 pressed: presses a wall switch
    kUpHold = 2,          // 24 held
    kDownHold = 3,        // 25 held
    kLeftHold = 4,        // 22 held
    kRightHold = 5,       // 23 held
    kUpPress = 6,         // 24 pressed
    kDownPress = 7,       // 25 pressed
    kRide = 8,            // 29 pressed: boards the vehicle
    kJumpPress = 9,       // 26 pressed
    kJumpHold = 10,       // 26 held
    kJumpRelease = 11,    // 26 released
    kKey30Press = 12,
    kKey30Hold = 13,
    kKey30Release = 14,
    kMainPress = 15,      // 27 pressed
    kMainHold = 16,       // 27 held
    kMainRepeat = 17,     // 27 repeat
    kSubPress = 18,       // 28 pressed
    kSubHold = 19,        // 28 held: keeps a switch press alive
    kKey31Press = 20,
    kKeyCount = 21,
  };

  // This frame's key.
  bool isOn(int32_t key) const { return testKey(key, 0); }
  void removeEndedOperation() override;

  float mAxisX = 0.0f;
  float mAxisY = 0.0f;
};
