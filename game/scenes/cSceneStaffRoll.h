#pragma once
// The credits after the true ending, pushed over the suspended cut-scene:
// the lines of a text table scroll up one every 36 frames while the eight
// area backdrops fade in and out in turn, some with a character of the story
// beside the tank rolling at the bottom; at the end the tank dashes off and
// a thank-you picture waits for Decide. The guest's credits derive from it
// and replace the ten virtual operations and the characters.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneSub.h"

class cTextSprite;

class cSceneStaffRoll : public cSceneSub {
  QEL_DECLARE_SCENE_DTI(cSceneStaffRoll)
 public:
  class cHudStaffText;
  class cHudStaffrollObj;
  class cHudStaffrollMAPlayer;
  class cHudStaffrollMAVantor;

  static constexpr int32_t kHudLayer = 18;
  static constexpr int32_t kAreaCount = 8;
  static constexpr int32_t kCharacterCount = 6;
  static constexpr uint32_t kBGM = 0x6da5f55e, kBGMSub = 0x8000;
  static constexpr uint32_t kTextPriority = 385, kBgPriority = 386;
  static constexpr float kLastAreaExtraFrames = 90.0f;
  static constexpr const char* kStaffLabel = "STAFF_000";
  static constexpr const char* kPackage = "StaffRoll.osb";
  static constexpr const char* kThanksPicture = "StaffRoll02.osb";

  struct AreaBackdrop {
    const char* track;
    const char* palette;
  };
  static const AreaBackdrop kAreas[kAreaCount];
  struct Character {
    const char* file;
    const char* track;
  };
  static const Character kCharacters[kCharacterCount];

  cSceneStaffRoll(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneStaffRoll() override;

  // The ten operations a credits scene varies.
  virtual cHudStaffrollObj* newVehicleWork(int32_t a, int32_t b);
  virtual const char* getStaffTable() { return "txt_staffroll.tb2"; }
  virtual const char* getVehicleFiles() { return "Pl_G-Vantor_01.osb|Pl_G-Vantor_03.osb|Pl_G-Vantor_02.osb"; }
  virtual const char* getThanksLoadName() { return "Demo35.osb"; }
  virtual const char* getThanksFileName() { return "Demo35.osb"; }
  virtual uint32_t getThanksTrack();
  virtual uint32_t getThanksPalette();
  virtual void swapVehicle();
  virtual void createVehicle();
  virtual void onLastArea() {}

  bool sceneMain(QEL_CO_PARAMS) override;
  bool coSceneLoad(QEL_CO_PARAMS);
  bool coSceneInit(QEL_CO_PARAMS);
  bool coFadeIn(QEL_CO_PARAMS);
  bool coFadeOut(QEL_CO_PARAMS);
  bool coSceneMain(QEL_CO_PARAMS);
  bool coAnimText(QEL_CO_PARAMS);
  bool coAnimBg(QEL_CO_PARAMS);
  bool coAnimThanks(QEL_CO_PARAMS);
  bool coTimeWait(QEL_CO_PARAMS);

  // Character entry 0 to 5 on the layer, not yet attached; null for any
  // other index.
  cHudStaffrollObj* createGuest(int32_t index, int32_t layer);
  // The character of the area and where it stands: -1 for none.
  static int32_t areaCharacter(int32_t area);
  // A sequence of the scene's package with its own palette, playing the track.
  QelObjSeq* createPackageSeq(const char* file, uint32_t track, int32_t layer);

  int32_t mLayerBlack = 28;
  int32_t mLayerText = 29;
  int32_t mLayerArea = 30;
  int32_t mLayerVehicle = 32;
  int32_t mLayerGuest = 31;
  QelString mTrack = "main";
  QelTSharedPointer<QelObjSeq> mAreaSeq;
  QelTSharedPointer<QelObjSeq> mBlackSeq;
  QelTSharedPointer<cTextSprite> mStaffText;
  QelTSharedPointer<cHudStaffrollObj> mVehicle;
  QelTSharedPointer<cHudStaffrollObj> mGuest;
  int32_t mAreaIndex = 0, mAreaCount = kAreaCount;
  int32_t mLineIndex = 0, mLineCount = 0;
  QelVec3 mVehiclePos, mGuestPos, mSorrimPos;
  float mScrollSpeed = 0.5f;
  float mFramesPerLine = 0.0f;
  float mFramesPerArea = 0.0f;
  bool mTextDone = false, mAreasDone = false;
};

// One line of the credits: it rises from y -120 to 60 at the scene's speed
// and then ends.
class cSceneStaffRoll::cHudStaffText : public cHudTextBase {
  QEL_DECLARE_DTI(cHudStaffText)
 public:
  static constexpr float kStartY = -120.0f, kEndY = 60.0f;
  static constexpr float kDefaultSpeed = 0.5f;
  bool coMain(QEL_CO_PARAMS) override;
  const float* mSpeed = &kDefaultSpeed;
};

// A still character picture, mirrored, at its position.
class cSceneStaffRoll::cHudStaffrollObj : public cHudWork {
  QEL_DECLARE_DTI(cHudStaffrollObj)
 public:
  using SPtr = QelTSharedPointer<cHudStaffrollObj>;
  static constexpr float kDashDistance = -300.0f, kDashFrames = 60.0f;
  // A sequence of the file (none bound for an empty name) playing the track.
  explicit cHudStaffrollObj(const char* file = "", uint32_t track = 0, int32_t layer = 0);
  ~cHudStaffrollObj() override;
  bool coMain(QEL_CO_PARAMS) override;
  // Stops the action buckets and starts the dash at 128.
  virtual void startDash();
  virtual bool coActionDash(QEL_CO_PARAMS);
  // The 300-pixel dash to negative x over 60 frames from rest.
  bool coDashMove(QEL_CO_PARAMS);
  void setVisible(bool on);

  QelTSharedPointer<QelObjSeq> mSeq;
  bool mMirror = true;
  QelVec3 mPos;
};

// A tank on two wheels that turn with a phase and a small bounce.
class cSceneStaffRoll::cHudStaffrollMAPlayer : public cHudStaffrollObj {
  QEL_DECLARE_DTI(cHudStaffrollMAPlayer)
 public:
  explicit cHudStaffrollMAPlayer(const char* file = "", uint32_t track = 0, int32_t layer = 0)
      : cHudStaffrollObj(file, track, layer) {}
  ~cHudStaffrollMAPlayer() override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDash(QEL_CO_PARAMS) override;
  // Two paused wheel sequences of the file one draw layer above, at (±8, 4).
  void addWheels(const char* file);

  QelTSharedPointer<QelObjSeq> mWheels[2];
  float mWheelSpeed = -0.25f;
};

class cSceneStaffRoll::cHudStaffrollMAVantor : public cHudStaffrollMAPlayer {
  QEL_DECLARE_DTI(cHudStaffrollMAVantor)
 public:
  explicit cHudStaffrollMAVantor(const char* file = "", uint32_t track = 0, int32_t layer = 0);
};
