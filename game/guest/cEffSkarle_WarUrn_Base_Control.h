#pragma once
// The guest's support unit: the PibBo body hovering beside the pilot and
// eight bits that float in a formation around it. Formations are authored
// as tracks of an invisible skeleton sequence of "Pl_Skarle_WarUrn.osb"
// whose nodes "Bit0" to "Bit7" give the bit positions; one move controller
// at a time chooses the track, base point and scale (the weapon controller
// requested last, else the default one). The Cantra mode is a flag of the
// PibBo controller that this control turns into the aura, the gauge drain
// and the song. No work and no task: the player holds it in a shared
// pointer, sets it up once and updates it every frame; the view halves
// supply the controllers and bits.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "game/actor/cLineObjSeq.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/hud/cHudCantraGauge.h"

class QelDTI;
class cEffSkarleModeCantra;
class cPsh_Skarle_LockOnWork_Control;
class cWork;

class cEffSkarle_WarUrn_Base_Control : public QelObject {
  QEL_DECLARE_DTI(cEffSkarle_WarUrn_Base_Control)
 public:
  using SPtr = QelTSharedPointer<cEffSkarle_WarUrn_Base_Control>;
  class cWarUrnInfo;
  class cPibBoData;
  class cBitData;
  class cMoveControllerBase;
  class cMoveController_Base_PibBo;
  class cMoveController_Default;

  static constexpr int32_t kBitCount = 8;
  static constexpr const char* kFile = "Pl_Skarle_WarUrn.osb";
  static constexpr int32_t kLayer = 20;
  // The Cantra song: cue and packed id.
  static constexpr int32_t kSongCue = static_cast<int32_t>(0xf7a4145cu), kSongId = 0x8000;
  static constexpr uint32_t kSwitchSound = 0x465c2591u;
  static constexpr float kSwitchFlashTime = 4.0f;
  static constexpr float kSongFade = 30.0f;
  // Controller messages.
  enum Message : int32_t { kMsgStart = 0, kMsgReturn = 1, kMsgFinish = 6 };

  // The two controls are the player's lock-on and weapon controls, kept for
  // the weapon controllers; either may be null.
  explicit cEffSkarle_WarUrn_Base_Control(QelObject* lockOn = nullptr, QelObject* weapon = nullptr);
  ~cEffSkarle_WarUrn_Base_Control() override;

  virtual int32_t getViewType() { return 0; }
  virtual QelTSharedPointer<cBitData> createBit(int32_t index, cWork* player);
  virtual QelTSharedPointer<cMoveController_Base_PibBo> createPibBoController(cWork* player) = 0;
  virtual QelTSharedPointer<cMoveController_Default> createDefaultController(cWork* player);
  // Pays the Cantra gauge's cost once an update; false when the guest
  // information is missing or the gauge is empty.
  virtual bool drainModeCantraGauge(cWork* player);
  virtual void onModeCantraStart(cWork* player) { (void)player; }
  virtual void playSwitchSound(cWork* player);
  // The weapon the view's half has selected: the guest information's side
  // weapon (the top half its top weapon); 0 without information.
  virtual int32_t getWeaponIndex();

  void setup(cWork* player);
  void update(cWork* player);
  QelVec3 getBitPos(int32_t index) const;
  QelVec3 getPibBoPos() const;
  // A dead player, warp flags 2, 3 or 8, or demo flags 0 or 1: the unit
  // leaves the music alone. The player may be null.
  static bool isWarUrnSuspended(cWork* player);

  // The running weapon controller when its class is `type` or derives from
  // it; otherwise a new one of `type`, which replaces the old at once
  // (without its finish message) and plays the switch sound. Null when the
  // record makes no controller.
  QelTSharedPointer<cMoveControllerBase> requestController(cWork* player, const QelDTI* type);
  // The running weapon controller when it is unfinished and its class is
  // `type` or derives from it; otherwise null.
  cMoveControllerBase* running(const QelDTI* type) const;
  // Requests the controller, then hands the one running the message.
  void requestWithMessage(cWork* player, const QelDTI* type, int32_t code);
  // Hands the message to the running controller of `type`, if any.
  void message(cWork* player, const QelDTI* type, int32_t code);

  // What the controllers of both views share: the player's centre, the
  // player's lock-on control from the unit's record, and one sound played
  // on the player.
  static QelVec3 centreOf(cWork& work);
  static cPsh_Skarle_LockOnWork_Control* lockOnOf(cWarUrnInfo* info);
  static void playUnitSound(cWork* player, uint32_t sound);

  // The player's music hooks while it is the guest: a request while the
  // song plays is remembered (unless it is the song) and refused; a stop is
  // refused while the mode runs, unless the song is kept or the unit is
  // suspended (which keeps it).
  bool onPlayBGM(int32_t cue, int32_t packedId);
  bool onStopBGM(cWork* player);
  bool isModeOn() const;
  // Hangs the song-mode aura, when it shows, under a new owner, which it
  // then follows: the TwinRuin strike while it runs, the pilot after.
  void relinkModeCantraEffect(cWork* owner);

  // The formation: the bit node's position in the skeleton, or false when
  // the bit node or every one of its rotation nodes is missing.
  static bool getBitNodePos(QelObjSeq* seq, int32_t index, QelVec3& out);
  void placeBitsOnNodes(QelObjSeq* seq, const QelVec3& base, float scale);
  void sweepBitsToFormation(QelObjSeq* seq, const QelVec3& base, float scale, float bow);

  QelTSharedPointer<cWarUrnInfo> mInfo;
  QelTSharedPointer<cMoveController_Base_PibBo> mPibBo;
  QelTSharedPointer<cMoveControllerBase> mWeapon;
  QelTSharedPointer<cMoveController_Default> mDefault;
  QelTWeakPointer<cEffSkarleModeCantra> mModeEffect;
  cPlayerInformationBase::BgmPair mSavedBgm;
  uint8_t mSongPlaying = 0;
  uint8_t mSongKept = 0;
  uint8_t mPrevMode = 0;

 private:
  void adopt(cMoveControllerBase* controller);
  void updateWeaponController(cWork* player);
  void updateSwitchFlash(cWork* player);
  void updateModeCantra(cWork* player);
  void updateModeCantraSong(cWork* player);
};

// What every controller is handed: the unit's controls, body, transform and
// bits, and the weapon indexes of this frame and the last.
class cEffSkarle_WarUrn_Base_Control::cWarUrnInfo : public QelObject {
  QEL_DECLARE_DTI(cWarUrnInfo)
 public:
  using SPtr = QelTSharedPointer<cWarUrnInfo>;
  QelObject::SPtr mLockOn;
  QelObject::SPtr mWeaponControl;
  QelTSharedPointer<cPibBoData> mPibBo;
  // Hangs under the player's parent node: the unit lives in the player's
  // layer space, and every bit and controller sequence hangs under it.
  QelObjParams mParams;
  QelTSharedPointer<cBitData> mBits[kBitCount];
  int32_t mWeaponIndex = 0;
  int32_t mPrevWeaponIndex = 0;
  float mSwitchFlash = 0.0f;
  // Every bit's trail drawn in toward its head (set) or left to follow.
  void setTrailRetract(uint8_t retract);
};

class cEffSkarle_WarUrn_Base_Control::cPibBoData : public QelObject {
  QEL_DECLARE_DTI(cPibBoData)
 public:
  using SPtr = QelTSharedPointer<cPibBoData>;
  QelVec3 mPosition;
  QelVec3 mScale{1.0f, 1.0f, 1.0f};
  cObjSeq mSeq;
  // The sequence's matrix from the scale and the position.
  void applyMatrix();
};

class cEffSkarle_WarUrn_Base_Control::cBitData : public QelObject {
  QEL_DECLARE_DTI(cBitData)
 public:
  using SPtr = QelTSharedPointer<cBitData>;
  static constexpr int32_t kTrailPoints = 21;
  cBitData();
  ~cBitData() override;
  virtual void setup(cWork* owner, QelObjParams* parentParams, const char* osbName,
                     QelSGraEng::QelTextureSet* palette);
  virtual void start(cWork* owner);
  virtual void update();
  QelVec3 getPos() const { return mPosition; }
  QelVec3 getDir() const { return mDirection; }

  QelTWeakPointer<cWork> mOwner;
  QelVec3 mPosition;
  QelVec3 mPrevPosition;
  // Unit length: the direction of the last move of a pixel or more.
  QelVec3 mDirection{1.0f, 0.0f, 0.0f};
  cObjSeq mSeq;
  QelTSharedPointer<cLineObjSeq> mTrail;
  // Set: the trail is drawn in toward the head a point a frame.
  uint8_t mTrailRetract = 0;
  // The transform the trail head is offset by (the unit's).
  QelObjParams* mParentParams = nullptr;
};

class cEffSkarle_WarUrn_Base_Control::cMoveControllerBase : public QelObject {
  QEL_DECLARE_DTI(cMoveControllerBase)
 public:
  using SPtr = QelTSharedPointer<cMoveControllerBase>;
  virtual void init(cWork* player, cWarUrnInfo* info) {
    (void)player;
    (void)info;
  }
  virtual void onMessage(cWork* player, cWarUrnInfo* info, int32_t code);
  virtual void update(cWork* player, cWarUrnInfo* info) {
    (void)player;
    (void)info;
  }
  virtual bool isFireTiming(cWork* player, cWarUrnInfo* info) {
    (void)player;
    (void)info;
    return false;
  }
  virtual bool isFinished() { return mFinished != 0; }
  // A weapon controller ends once the guest selects another weapon: true
  // (and finished) when `weapon` is no longer the selected one.
  bool finishUnlessSelected(const cWarUrnInfo& info, int32_t weapon);
  // The unit's bits swept toward the skeleton's formation, or placed on
  // it; nothing once the unit is gone.
  void sweepBits(QelObjSeq* seq, const QelVec3& base, float scale, float bow);
  void placeBits(QelObjSeq* seq, const QelVec3& base, float scale);

  // Weak: a controller kept by someone else never keeps its control alive.
  QelTWeakPointer<cEffSkarle_WarUrn_Base_Control> mOwner;
  uint8_t mFinished = 0;
};

class cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo : public cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_Base_PibBo)
 public:
  using SPtr = QelTSharedPointer<cMoveController_Base_PibBo>;
  static constexpr uint32_t kSoundTransform = 0x96897335u, kSoundTransformed = 0x0c30b3d6u,
                            kSoundReturn = 0x61f9c7d9u;
  // How much of its lag the body makes up in an update: a fortieth up to 4
  // pixels behind, rising to a tenth `span` pixels further out.
  static float followRate(float lag, float span);

  // The Cantra mode (side) or the light mode (top).
  uint8_t mMode = 0;
  // The robot's steps into the mode and back out of it.
  uint8_t mModeState = 0;
  uint8_t mReturnStep = 0;
  uint8_t mTransformed = 0;
  // The Cantra gauge shown over the body while the mode runs.
  QelTWeakPointer<cHudCantraGauge> mGauge;
  // The slow wobble's three angles, degrees.
  float mWobble[3] = {};

 protected:
  // A new gauge at the anchor; the one shown before is asked to end.
  void startGauge(cWork* player, const QelVec3& anchor);
  // The shown gauge asked to end and forgotten.
  void endGauge();
  void advanceWobble(float dt);
  // The body moved to its point, the gauge after it.
  void placeBody(cPibBoData& body, const QelVec3& at);
};

class cEffSkarle_WarUrn_Base_Control::cMoveController_Default : public cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_Default)
 public:
  using SPtr = QelTSharedPointer<cMoveController_Default>;
  static constexpr float kBow = 256.0f;
  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;
  virtual float getFormationScale() { return 1.0f; }
  // The base point eases toward the player's centre, and the formation runs
  // faster while it lags behind.
  void followPlayer(cWork* player);

  cObjSeq mSeq;
  QelVec3 mBase;
  QelVec3 mSecondPoint;
  float mSpeed = 1.0f;
};

// The straight segments a controller draws between pairs of bits.
struct cWarUrnTrailSet {
  struct Pair {
    int32_t a, b;
  };
  void setup(cWork* player, cEffSkarle_WarUrn_Base_Control::cWarUrnInfo* info, const std::vector<Pair>& white,
             const std::vector<Pair>& coloured, const float colour[3]);
  void update(cEffSkarle_WarUrn_Base_Control::cWarUrnInfo* info);
  std::vector<Pair> mPairs;
  std::vector<QelTSharedPointer<cLineObjSeq>> mLines;
};

// The cost of a held weapon formation, from one gauge: paid when it
// starts, then again when the key keeps asking once the interval of the
// last payment has run out and the gauge can pay. The fire window is held
// open while a payment's interval runs.
struct cWarUrnCostCycle {
  void update(int32_t gauge, float interval, float hold, float dt, bool refire, float& fireWindow);
  // Whether the last payment's interval has run out.
  bool isSpent() const { return mStage == 2; }
  float mTimer = 0.0f;
  uint8_t mStage = 0;
};

// A skeleton sequence of the unit's file for a controller: never drawn,
// hung under the unit's transform.
void loadWarUrnSkeleton(cObjSeq& seq, cWork* player, cEffSkarle_WarUrn_Base_Control::cWarUrnInfo* info,
                        const char* track);
