#pragma once
// The first form's rain attack. A manager owns eight radiators, one per
// column of a row 512 pixels wide centred on the boss. On request they leave
// the boss, rise to a turning height taken from the map, jump to their
// columns and sink to a common hovering height; then, three times, the
// radiator nearest the player and up to three random neighbours within
// three columns charge and fire their lasers, which hang 14 pixels below
// them, for 60 frames. The charge and the pause between volleys shrink with
// each of the boss's damage reactions.
#include <array>
#include <cstdint>
#include <vector>

#include "game/actor/cWorkSoundControl.h"
#include "game/final_boss/BsWork07FirstForm.h"

namespace BsWork07::FirstForm {

class cRainRadiationer;
class cRainLaser;

class cRainManager : public cActWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cRainManager)
 public:
  using SPtr = QelTSharedPointer<cRainManager>;
  static constexpr int32_t kColumns = 8;
  static constexpr float kRowHalfWidth = 256.0f;
  static constexpr uint32_t kProbeTiles = 32;
  static constexpr uint32_t kVolleys = 3;
  static constexpr uint32_t kVolleyColumns = 4, kWindowReach = 3;
  // Draws of a column before the volley fills from its window in order: the
  // generator answers 0 without a scene, so drawing until distinct would
  // never end there.
  static constexpr int32_t kMaxDraws = 64;
  static constexpr uint32_t kStartSound = 0xa8458abeu;

  cRainManager() : cRainManager(0, 0, 0, 0) {}
  cRainManager(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cRainManager() override;
  static cRainManager* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Links the owner and creates the eight radiators around the origin.
  void attachOwner(const QelTWeakPointer<cFirstForm>& owner);
  // Only while the attack runs ("coActionRadiation").
  void forceQuit();
  // The pause between volleys of a stage (0 to 2).
  static float volleyPause(uint32_t stage);
  // The volley's columns for a player at x: the nearest radiator's column
  // first (the lower of two as near), then distinct random columns of its
  // window.
  // Reads the generator, which answers 0 without a scene.
  static std::vector<int32_t> chooseVolley(const std::array<float, kColumns>& columnX, float playerX);
  void fireVolley();
  bool anyRadiatorIn(uint32_t actionHash) const;
  bool allRadiatorsIdle() const;

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStandby(QEL_CO_PARAMS);
  bool coActionRadiation(QEL_CO_PARAMS);
  bool coActionForceQuit(QEL_CO_PARAMS);

  std::array<QelTSharedPointer<cRainRadiationer>, kColumns> mRadiators;
  QelTWeakPointer<cFirstForm> mOwner;
  uint8_t mRequest = 0;
  float mColumnLeftX = 0.0f, mBaseHeight = 0.0f, mTurnHeight = 0.0f;
};

class cRainRadiationer : public cEshWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cRainRadiationer)
 public:
  using SPtr = QelTSharedPointer<cRainRadiationer>;
  static constexpr float kRiseSlow = 4.0f, kRiseFast = 8.0f, kTurnLine = 288.0f, kHoverLine = 162.0f;
  static constexpr float kSpreadX = 44.0f, kSpreadY = 32.0f;
  static constexpr float kBeamFrames = 60.0f;
  static constexpr int32_t kLowLayer = 17, kEffectKind = 5;
  static constexpr uint32_t kChargeSound = 0xc20ce3acu;

  cRainRadiationer() : cRainRadiationer(0, 0, 0, 0, 0) {}
  cRainRadiationer(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cRainRadiationer() override;
  static cRainRadiationer* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  int32_t column() const { return mCreateArgs[1]; }
  // The charge wait of a stage (0 to 2).
  static float chargeTime(uint32_t stage);
  uint32_t getStage() const;
  void startMove();
  void startRadiation();
  void startDestroy();
  void forceQuit();
  void createLaser();
  cRainLaser* laser() const;

  bool coMainChild(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionRadiation(QEL_CO_PARAMS);
  bool coActionDestroy(QEL_CO_PARAMS);
  bool coActionForceQuit(QEL_CO_PARAMS);

  QelTSharedPointer<cRainLaser> mLaser;
  QelTWeakPointer<cRainManager> mManager;
  float mColumnLeftX = 0.0f, mBaseHeight = 0.0f, mTurnHeight = 0.0f;

 private:
  void rise(float speed);
  bool isLaserFiring() const;
  // The end of a wind-down or a quit: the laser off, the burst at the
  // centre and the radiator harmless.
  void windDown();
};

class cRainLaser : public cEshWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cRainLaser)
 public:
  using SPtr = QelTSharedPointer<cRainLaser>;
  static constexpr float kHang = 14.0f;
  static constexpr uint32_t kTrackingPriority = 385;
  static constexpr uint32_t kBeamSound = 0x947b8ab4u;

  cRainLaser() : cRainLaser(0, 0, 0, 0, 0) {}
  cRainLaser(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cRainLaser() override;
  static cRainLaser* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void startActive();
  void startInactive();

  bool coMainChild(QEL_CO_PARAMS) override;
  bool coTracking(QEL_CO_PARAMS);
  bool coActionActive(QEL_CO_PARAMS);
  bool coActionInactive(QEL_CO_PARAMS);

  cWorkSoundControl::SPtr mSound;
  QelTWeakPointer<cRainRadiationer> mRadiator;
};

}  // namespace BsWork07::FirstForm
