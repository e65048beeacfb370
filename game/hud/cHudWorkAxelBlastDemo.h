#pragma once
// The on-screen part of the scripted special attack against the final
// boss's first form: a charge panel whose gauge the player fills from 0 to
// 100 percent with 120 presses while three allies cut in and are placed
// beside the boss; from 80 percent a red layout, at full charge a second
// panel, then the shot cut-in and the shot with a long camera shake. Its
// owner, the special-attack effect, writes the requests; event commands
// address it as "HUD_AXEL_BLAST".
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"

class cHudWorkAxelBlastTalk;

class cHudWorkAxelBlastDemo : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkAxelBlastDemo)
 public:
  using SPtr = QelTSharedPointer<cHudWorkAxelBlastDemo>;

  // The sub-sequences on the panel's nodes (and their own nodes).
  enum NodeSeq : int32_t {
    kWindow, kLight, kAButton, kAGauge, kSlot1, kSlot2, kHand,
    kRedOverlay, kRedAButton, kRedWindow, kRedLight, kRedGauge, kNodeSeqCount
  };
  // The pieces put in place of the panel's nodes at the red switch.
  enum Piece : int32_t { kBroken, kHandPiece, kSparkA, kSparkB, kSparkC, kPieceCount };
  enum Ally : int32_t { kPellit, kOyla, kZudrel, kAllyCount };

  static constexpr int32_t kSceneLayer = 18;
  static constexpr int32_t kAllyLayer = 8;
  static constexpr int32_t kDrawLayer = 27;
  static constexpr int32_t kFullPresses = 120;
  // The press keys: the first counts through the scene's trigger when
  // enabled for the element, the second through its key test.
  static constexpr int32_t kPressKey = 8, kPressKey2 = 9;
  static constexpr uint32_t kFirstFormDef = 0x500;
  static constexpr uint32_t kDemoFlagCharged = 0x100000u, kDemoFlagShotRunning = 0x200000u;
  static constexpr uint32_t kCutInPriority = 384;

  // What the demo needs of later subsystems: the allies' creation and the
  // class test of the final boss's first form. They install their own;
  // without one no ally comes and no first form is found.
  class Links {
   public:
    virtual ~Links() = default;
    virtual cWork* createAlly(Ally ally, const QelVec3& at) {
      (void)ally;
      (void)at;
      return nullptr;
    }
    virtual bool isFirstForm(QelWorkBase* work) {
      (void)work;
      return false;
    }
  };
  // Installs the links (not owned); null restores the empty ones.
  static void setLinks(Links* links);

  struct CutInArgs : QelCoArgs {
    explicit CutInArgs(Ally ally) : ally(ally) {}
    Ally ally;
  };

  cHudWorkAxelBlastDemo() : cHudWorkAxelBlastDemo(0, 0, 0, 0) {}
  cHudWorkAxelBlastDemo(int32_t a, int32_t b, int32_t c, int32_t d);

  // A demo at the position owned by the work; the owner puts it on HUD
  // layer 18.
  static SPtr create(const QelVec3& position, cWork* owner);
  // Draw layer 26 or 27 for the panel and the pieces.
  void setLayer26();
  void setLayer27();
  // Shows a charge rate of 0 to 1 as a percent: the gauge, the digits,
  // the charge sound, the cut-ins and the red request.
  void setChargeRate(float rate);

  QelObjSeq* nodeSeq(int32_t which) const {
    return which >= 0 && which < kNodeSeqCount ? mNodeSeqs[which].get() : nullptr;
  }

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStart(QEL_CO_PARAMS);
  bool coActionCharge(QEL_CO_PARAMS);
  bool coActionFullCharge(QEL_CO_PARAMS);
  bool coActionAxelBlast(QEL_CO_PARAMS);
  bool coActionAxelBlastShoot(QEL_CO_PARAMS);
  // One cut-in of an ally (coPellit, coOyla, coZudrel in the table).
  bool coCutIn(QEL_CO_PARAMS);

  cObjSeq mPanel;
  // Weak: a re-attachment at a node replaces the sequence there, and the
  // layouts store the new one.
  QelTWeakPointer<QelObjSeq> mNodeSeqs[kNodeSeqCount];
  cObjSeq mPieces[kPieceCount];
  cObjSeq mSecondPanel;
  QelTWeakPointer<cWork> mAllies[kAllyCount];
  QelTWeakPointer<cWork> mOwner;
  QelTWeakPointer<cHudWorkAxelBlastTalk> mTalk;
  cWorkSoundControl mChargeSound;
  cWorkSoundControl mOverlaySound;
  cWorkSoundControl mShotSound;
  QelVec3 mTarget;
  uint8_t mStartRequest = 0;
  uint8_t mLevelShake = 0;
  uint8_t mPulseShake = 0;
  uint8_t mAllyStarted[kAllyCount] = {};
  uint8_t mRedSwitched = 0;
  uint8_t mSoundOn = 1;
  uint8_t mFireRequest = 0;
  uint8_t mShootRequest = 0;
  uint8_t mRedRequested = 0;
  float mChargeLevel = 0.0f;
  int32_t mPressCount = 0;

 private:
  void buildStartPanel();
  void buildGreenLayout();
  void buildRedLayout();
  // Attaches the track at the node of the parent sequence and keeps the new
  // sub-sequence in the slot; paused when asked.
  QelObjSeq* attach(int32_t slot, QelObjSeq* parent, const char* node, const char* track, bool paused);
  // Shows the percent's digits in a window sequence.
  void setDigits(QelObjSeq* window, int32_t percent);
  void setLayers(int32_t layer);
  void setDemoFlag(uint32_t bit);
};
