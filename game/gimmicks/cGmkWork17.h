#pragma once
// Gimmick 17: the pads where a pilot on foot calls the parked side-view
// vehicle. Stepping on a pad makes it the resume point; while the pilot
// then stands on it (on foot, grounded, the vehicle elsewhere) a button
// prompt shows and the call key fades the screen out, moves the parked
// vehicle onto the pad and fades back in under the scene-init pause. A pad
// shows a light beam until it has been used. Pad 01 is also the landing
// point of a vehicle's escape; pad 03 is the top-view pad, which records
// the resume point but never offers the call.
//
// The scene's active pad and landing pad are linked in
// cGmkWork17_01ShareParams (key 6).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;
class cHudButton;

// Whether the current player lies strictly within `reach` of the point on
// both axes; false without a player. The pads' and wormholes' entry test.
bool isPlayerNearPoint(const QelVec3& point, float reach);

class cGmkWork17Base : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork17Base)
 public:
  using SPtr = QelTSharedPointer<cGmkWork17Base>;
  // Set once any pad has been stepped on; pad 01 stays silent before.
  static constexpr int32_t kUsedFlag = 690;
  // Needed to call on maps of area group 0x08 by pilots outside group 2.
  static constexpr int32_t kAreaFlag = 305;
  static constexpr uint32_t kStepSound = 0xcb5b5b0b, kBeamSound = 0x678f4016;
  static constexpr int32_t kPromptKind = 6, kPromptButton = 6;
  static constexpr int32_t kCallKey = 11;
  static constexpr int32_t kBeamLayer = 22;
  static constexpr float kBeamFadeFrames = 30.0f, kSummonFadeFrames = 15.0f;
  static constexpr int32_t kFadeOutMode = 36, kFadeInMode = 37;
  // Pad 01 on maps of area group 0x06 keeps whether its second value is
  // set in the game manager's pad option byte.
  static constexpr uint32_t kOptionPadDef = 4;

  cGmkWork17Base() : cGmkWork17Base(0, 0, 0, 0) {}
  cGmkWork17Base(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWork17Base() override;
  static cGmkWork17Base* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The set kinds' create function: the pad of class T at the position.
  template <class T>
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t) {
    T* pad = new T(param, a, b, c);
    pad->setPosition(pos.x, pos.y, pos.z);
    return pad;
  }

  // ---- Virtual operations, in slot order ----
  virtual bool coActionWait(QEL_CO_PARAMS);
  virtual bool coActionMove(QEL_CO_PARAMS);
  virtual const char* getSeqFileName() { return "Set17_01.osb"; }
  virtual int32_t getSeqLayer() { return 15; }
  virtual bool isPlayerNear() { return isPlayerWithin(16.0f); }
  virtual void onBeamCreated(QelObjSeq* beam) { (void)beam; }
  virtual bool isPromptShown() { return mActive != 0; }
  virtual bool canSummon();
  virtual bool isAreaAllowed(uint32_t areaCode);
  virtual bool isAreaAllowedGroup2(uint32_t areaCode);

  float getScreenMargin() override { return 64.0f; }
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  // Loads the variant's package and plays the wait track that fits.
  void loadMainSeq();
  // This pad is where the game would resume, and it was stepped on in this
  // scene (or the scene has no pad record yet).
  bool isSummonedHere();
  // Makes this pad the resume point.
  void markSummonedHere();
  bool isPlayerWithin(float reach);

  bool coBeam(QEL_CO_PARAMS);
  bool coButtonDisp(QEL_CO_PARAMS);
  bool coMASummons(QEL_CO_PARAMS);
  bool coDemoMASummons(QEL_CO_PARAMS);

  cObjSeq mSeq;
  QelTWeakPointer<cHudButton> mPrompt;
  // The call is possible now.
  uint8_t mActive = 0;

 private:
  // Shows or closes the prompt as isPromptShown says.
  void updatePrompt();
  void closePrompt();
};

class cGmkWork17_01 : public cGmkWork17Base {
  QEL_DECLARE_DTI(cGmkWork17_01)
 public:
  using SPtr = QelTSharedPointer<cGmkWork17_01>;
  static constexpr uint32_t kWorkDef = 4;
  static constexpr uint32_t kEscapeSound = 0x0d0c8808, kLandingSound = 0x36c0f2fc, kLandedSound = 0xf77dd2e0;
  static constexpr int32_t kLandingLayer = 21;
  static constexpr float kLandingFrames = 22.0f;
  // The multilayer flag the escape holds.
  static constexpr const char* kEscapeFlag = "cGmkWork17_01";

  cGmkWork17_01() : cGmkWork17_01(0, 0, 0, 0) {}
  cGmkWork17_01(int32_t a, int32_t b, int32_t c, int32_t d);
  // An escape that never landed gives back the keys and the flag it took.
  ~cGmkWork17_01() override;
  static cGmkWork17_01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  int32_t getSeqLayer() override { return 23; }
  bool isPromptShown() override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionSilentWait(QEL_CO_PARAMS);
  bool coPlEscape(QEL_CO_PARAMS);

  uint8_t mEscapeRequest = 0;
  uint8_t mLandingRequest = 0;
  uint8_t mLanded = 0;

 private:
  void releaseEscape();
  cObjSeq mLandingSeq;
  bool mHoldsEscape = false;
};

class cGmkWork17_02 : public cGmkWork17Base {
  QEL_DECLARE_DTI(cGmkWork17_02)
 public:
  using SPtr = QelTSharedPointer<cGmkWork17_02>;
  static constexpr uint32_t kWorkDef = 5;

  cGmkWork17_02() : cGmkWork17_02(0, 0, 0, 0) {}
  cGmkWork17_02(int32_t a, int32_t b, int32_t c, int32_t d);
  static cGmkWork17_02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getSeqFileName() override { return "Set17_02.osb"; }
  int32_t getSeqLayer() override { return 23; }
};

class cGmkWork17_03 : public cGmkWork17Base {
  QEL_DECLARE_DTI(cGmkWork17_03)
 public:
  using SPtr = QelTSharedPointer<cGmkWork17_03>;
  static constexpr uint32_t kWorkDef = 6;
  static constexpr int32_t kBeamSortLayer = 18;

  cGmkWork17_03() : cGmkWork17_03(0, 0, 0, 0) {}
  cGmkWork17_03(int32_t a, int32_t b, int32_t c, int32_t d);
  static cGmkWork17_03* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  int32_t getViewType() override { return kViewTop; }
  const char* getSeqFileName() override { return "Set17_03.osb"; }
  int32_t getSeqLayer() override { return 7; }
  bool isPlayerNear() override { return isPlayerWithin(8.0f); }
  void onBeamCreated(QelObjSeq* beam) override;
};
