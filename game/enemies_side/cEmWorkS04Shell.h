#pragma once
// The shells of S04. A straight shell flies at 3 pixels per frame toward
// where the target was; a ring shell orbits its spawn point on a ring that
// widens to radius 50, holds, then slows its orbit and flies outward. Both
// are enemies (they can be shot) that fly through terrain and end 48 pixels
// off screen. The five shells of one ring share a short-lived manager so
// that their release sound plays once.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEshWork.h"
#include "game/enemies_side/cEmWorkS04.h"

class cEshWorkEmS04ShellManager : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkEmS04ShellManager)
 public:
  using SPtr = QelTSharedPointer<cEshWorkEmS04ShellManager>;
  static constexpr uint32_t kReleaseSound = 0x951F57B1u;
  static constexpr float kLifetime = 150.0f;

  cEshWorkEmS04ShellManager() : cEshWorkEmS04ShellManager(0, 0, 0, 0, 0) {}
  cEshWorkEmS04ShellManager(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEshWorkEmS04ShellManager() override;
  static cEshWorkEmS04ShellManager* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Plays the release sound unless it was played this frame.
  void playReleaseSound();
  bool coMain(QEL_CO_PARAMS) override;
  bool co_updateEsh(QEL_CO_PARAMS);

  uint8_t mSoundPlayed = 0;
};

class cEmWorkS04Shell : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS04Shell)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS04Shell>;
  static constexpr uint32_t kWorkDef = 131;
  static constexpr float kSpeed = 3.0f;
  static constexpr float kMaxRadius = 50.0f;
  static constexpr float kOffScreenMargin = 48.0f;

  cEmWorkS04Shell() : cEmWorkS04Shell(0, 0, 0, 0, 0) {}
  cEmWorkS04Shell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  explicit cEmWorkS04Shell(const cEmWorkS04::cShellSpawn& spawn);
  ~cEmWorkS04Shell() override;
  static cEmWorkS04Shell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool isNearScreen() override;
  const char* getHitParamLabel() override { return "EMV04_03"; }
  bool coMain(QEL_CO_PARAMS) override;

  bool em_S04_shell_co_update_straight(QEL_CO_PARAMS);
  bool em_S04_shell_co_update_circle(QEL_CO_PARAMS);
  bool em_S04_shell_co_update_circle_calc_pos(QEL_CO_PARAMS);

  // The ring's centre: the spawn point, which nothing changes.
  QelVec3 centre() const { return mPlacedPos; }

  QelTWeakPointer<cEshWorkEmS04ShellManager> mManager;
  int32_t mKind = 0;
  float mAngle = 0.0f;
  float mPrevRadius = 0.0f;
  float mRadius = 0.0f;
  uint8_t mReleased = 0;

 private:
  void setupShell();
};

// Null when the scene has no task group 7 to take them.
cEmWorkS04Shell* createS04Shell(const cEmWorkS04::cShellSpawn& spawn);
cEshWorkEmS04ShellManager* createS04ShellManager(const QelVec3& pos);
