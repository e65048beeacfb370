#pragma once
// The S11 fliers: they cross the screen at a constant speed, bobbing on a
// sine wave about their home point. Modes 0 to 3 (spawn value a) wait
// hidden, untargetable and unhittable until the player passes within 16
// pixels horizontally while they are near the screen; modes 4 and 5 show
// at once and go when they leave the screen's neighbourhood. The Eyelet
// re-enters from 240 pixels behind, maybe at the player's height; the Bell
// Bomber drops bell shells while the player is below it.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

namespace EmWorkS11 {

// The bell fliers' resource set-up, the S13 free bell bombers' too: the
// package, its "Move" track for both the first and the damage track, the
// palette with the "Wait" and "Damage" animations, no terrain box and one
// contact attack.
cEmWork::cResourceDesc flierDesc(const char* osb, const char* palette, const char* label);
// A bell shell from the bomber's "ShellPos" point into group 7, unless the
// point lies in a map cell that is not empty; true when one was dropped.
bool dropBellShell(cEmWork& bomber);

class cBase : public cEmWork {
  QEL_DECLARE_DTI(cBase)
 public:
  using SPtr = QelTSharedPointer<cBase>;

  static constexpr uint32_t kWorkDef = 17;
  static constexpr int32_t kEventPlayTrack = 6;
  // Appearance modes 4 and 5 show at once.
  static constexpr int32_t kFirstShownMode = 4;
  static constexpr float kTriggerDistance = 16.0f;
  static constexpr float kBehindDistance = 240.0f;
  static constexpr float kHigherBy = 64.0f;
  // Appearance heights (spawn value b).
  enum Height : int32_t { kOwnHeight = 0, kPlayerHeight = 1, kHigher = 2, kRandomHeight = 3 };

  cBase() : cBase(0, 0, 0, 0, 0) {}
  cBase(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBase() override;

  static cBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  virtual void playEventTrack(uint32_t trackHash, float time) {
    (void)trackHash;
    (void)time;
  }
  virtual float getBobPeriod() { return 60.0f; }
  virtual float getMoveSpeed() { return 1.333f; }
  virtual float getBobHeight() { return 20.0f; }
  virtual void onAppear() {}
  virtual void startAttack() {}
  virtual void onAppearedUpdate() {}

  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coMoveUpdate(QEL_CO_PARAMS);

  // The facing of the appearance mode; a mode outside 0 to 5 faces right.
  int32_t facingOfMode();
  bool isShownAtOnce() const { return mAppearMode == kFirstShownMode || mAppearMode == kFirstShownMode + 1; }
  bool isHidden() const;

  int32_t mAppearMode = 0;

 protected:
  // Plays the track from its start and, for a time not 0, sets the player there.
  void playTrackAt(uint32_t trackHash, float time);
  // The appearance: 240 pixels behind the facing, at the height of the
  // mode, written into the position, its previous copy and the home point.
  void reappear(int32_t height);
  // Puts the work at the point with the point as its home.
  void placeHome(const QelVec3& point);
};

class cEyelet : public cBase {
  QEL_DECLARE_DTI(cEyelet)
 public:
  cEyelet() : cEyelet(0, 0, 0, 0, 0) {}
  cEyelet(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV11_01"; }
  void playEventTrack(uint32_t trackHash, float time) override { playTrackAt(trackHash, time); }
  float getMoveSpeed() override { return 3.0f; }
  float getBobHeight() override { return 24.0f; }
  void onAppear() override;
};

class cBellBomber : public cBase {
  QEL_DECLARE_DTI(cBellBomber)
 public:
  static constexpr uint32_t kShotSound = 0x7da3488eu;
  static constexpr float kShotPeriod = 26.0f;

  cBellBomber() : cBellBomber(0, 0, 0, 0, 0) {}
  cBellBomber(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV11_02"; }
  void playEventTrack(uint32_t trackHash, float time) override { playTrackAt(trackHash, time); }
  float getMoveSpeed() override { return 1.2f; }
  float getBobHeight() override { return 6.0f; }
  void onAppear() override;
  void startAttack() override;

  // The player below the home point, 22.5 degrees or more under the horizontal.
  bool isPlayerBelow();
  bool coActionShot(QEL_CO_PARAMS);
};

}  // namespace EmWorkS11
