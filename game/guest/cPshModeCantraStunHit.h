#pragma once
// The stun of the Cantra mode in the top view: a player shot without
// sprite whose one rectangle covers the screen around the camera for a
// single frame. Every enemy and boss it reaches takes no damage; those
// whose reactions to the guest's attack types reach the stun are stunned.
// The rectangle is handed to the hit engine once only, so a pause or the
// pilot's death in that frame leaves no screen-wide hit behind.
#include <cstdint>

#include "game/actor/cPshWork.h"

class cPshModeCantraStunHit : public cPshWork {
  QEL_DECLARE_DTI(cPshModeCantraStunHit)
 public:
  using SPtr = QelTSharedPointer<cPshModeCantraStunHit>;
  static constexpr int32_t kLayer = 5;
  static constexpr int32_t kWidth = 416, kHeight = 240;
  // Works of these definitions (the set's own helpers) are never touched.
  static constexpr uint32_t kSparedDefFirst = 0x500, kSparedDefLast = 0x502;
  // The attack types whose reactions are asked, and the stun reaction.
  static constexpr uint32_t kFirstAskedType = 24, kLastAskedType = 33;
  static constexpr int32_t kStunReaction = 4;

  cPshModeCantraStunHit() : cPshModeCantraStunHit(0, 0, 0, 0) {}
  cPshModeCantraStunHit(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPshModeCantraStunHit() override;

  static cPshModeCantraStunHit* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Made at the camera on the shot layer; null without a scene.
  static cPshModeCantraStunHit* spawn();

  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  // Hands the rectangle to the hit engine and empties it: one frame's hit.
  bool coRegistStunRect(QEL_CO_PARAMS);

  // The screen rectangle until it has been handed over.
  cHitRectList mStunRects;
  uint8_t mRegistered = 0;
};
