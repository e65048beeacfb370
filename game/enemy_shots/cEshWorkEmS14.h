#pragma once
// The beam of the S14's retry-point form: a stationary shot at the muzzle
// that winds up, holds a long beam whose hit rectangles come from its
// animation and winds down. The beam phase lasts while its owner lives and
// it stays near the screen, 900 frames at most, with a looping hum while its
// origin is within the view's far side.
#include <cstdint>

#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"

class cEshWorkEmS14 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkEmS14)
 public:
  using SPtr = QelTSharedPointer<cEshWorkEmS14>;

  static constexpr uint32_t kWorkDef = 3;
  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;
  static constexpr const char* kPackage = "Emv14_03.osb";
  static constexpr uint32_t kLoopSound = 0x25462D51u;
  static constexpr float kLongestBeam = 900.0f;
  static constexpr float kDamage = 3.0f;
  // The origin may lie this far beyond the view's far edge (208 + 16).
  static constexpr float kOriginReach = 224.0f;

  cEshWorkEmS14() : cEshWorkEmS14(0, 0, 0, 0) {}
  cEshWorkEmS14(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshWorkEmS14() override;

  static cEshWorkEmS14* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A beam at the point, facing 0 right or 1 left, linked to the owner
  // (none for null); not yet in any scene group: the caller attaches it.
  static cEshWorkEmS14* create(cWork* owner, int32_t facing, float x, float y, float z);

  bool isOriginInView();
  void updateBeamSound();

  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool coActionBeam(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mOwner;
  cObjSeq mSeq;
  cWorkSoundControl mSound;

 private:
  void setupSequence();
  // The owner is there and not ending.
  bool isOwnerAlive() const;
};
