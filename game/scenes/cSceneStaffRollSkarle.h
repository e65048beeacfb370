#pragma once
// The guest pilot's credits: the staff roll with the giant vehicle in place
// of the tank and the guest pilot and her support unit riding beside it; at
// the last area the two transform instead of the tank changing, and at the
// end all three dash off together. Its files come from the add-on data.
#include "game/effects/cEffAfterImage.h"
#include "game/scenes/cSceneStaffRoll.h"

class cSceneStaffRollSkarle : public cSceneStaffRoll {
  QEL_DECLARE_SCENE_DTI(cSceneStaffRollSkarle)
 public:
  class cHudStaffrollMAGiantPibbo;
  class cHudStaffrollSkarle;
  class cHudStaffrollPibbo;

  cSceneStaffRollSkarle(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneStaffRollSkarle() override;

  cHudStaffrollObj* newVehicleWork(int32_t a, int32_t b) override;
  const char* getStaffTable() override { return "txt_staffroll_skarle.tb2"; }
  const char* getVehicleFiles() override {
    return "Addon:1:Pl_GiantPibbo_01.osb|Pl_G-Vantor_03.osb|Pl_G-Vantor_02.osb|Addon:1:Pl_Skarle_02.osb|"
           "Addon:1:Pl_Skarle_WarUrn.osb|Addon:1:Pl_Skarle_Effect.osb";
  }
  const char* getThanksLoadName() override { return "Addon:1:Demo_Skarle.osb"; }
  const char* getThanksFileName() override { return "Demo_Skarle.osb"; }
  uint32_t getThanksTrack() override;
  uint32_t getThanksPalette() override;
  void swapVehicle() override;
  void createVehicle() override;
  void onLastArea() override;

  int32_t mLayerPilot = 33;
  QelTSharedPointer<cHudStaffrollSkarle> mPilot;
  QelTSharedPointer<cHudStaffrollPibbo> mSupport;
  QelVec3 mPilotPos, mSupportPos;
};

class cSceneStaffRollSkarle::cHudStaffrollMAGiantPibbo : public cSceneStaffRoll::cHudStaffrollMAPlayer {
  QEL_DECLARE_DTI(cHudStaffrollMAGiantPibbo)
 public:
  explicit cHudStaffrollMAGiantPibbo(int32_t layer = 0);
};

class cSceneStaffRollSkarle::cHudStaffrollSkarle : public cSceneStaffRoll::cHudStaffrollObj {
  QEL_DECLARE_DTI(cHudStaffrollSkarle)
 public:
  static constexpr float kImageDrift = 1.7828572f;
  explicit cHudStaffrollSkarle(int32_t layer = 0);
  ~cHudStaffrollSkarle() override;
  // Stops the action buckets and starts coTransForm at 128.
  virtual void startTransForm();
  virtual bool coTransForm(QEL_CO_PARAMS);
  bool coActionDash(QEL_CO_PARAMS) override;

  QelTSharedPointer<QelObjSeq> mEffect;
  QelTWeakPointer<cEffAfterImage> mTrail;
};

class cSceneStaffRollSkarle::cHudStaffrollPibbo : public cSceneStaffRoll::cHudStaffrollObj {
  QEL_DECLARE_DTI(cHudStaffrollPibbo)
 public:
  static constexpr float kTransformDrop = -4.0f;
  explicit cHudStaffrollPibbo(int32_t layer = 0);
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDash(QEL_CO_PARAMS) override;
  bool coTransForm(QEL_CO_PARAMS);
  void startTransForm();

  float mAngles[3] = {0.0f, 0.0f, 0.0f};
};

// Each after-image of the guest pilot: on draw layer 31, mirrored, drifting
// to positive x with the effect's own time.
class cHudStaffrollSkarle_EffAfterImage_Control : public cEffAfterImage::cControlBase {
  QEL_DECLARE_DTI(cHudStaffrollSkarle_EffAfterImage_Control)
 public:
  bool acceptFrame(cEffAfterImage& effect, cWork* source, cObjSeq& image, QelVec3& scale,
                   QelVec3& position) override;
};
