#pragma once
// The main gun's Absorber: an orb that slows from its speed to rest over
// 64 pixels (at 5 a frame), hovers there 60 frames and plays its end track.
// Every enemy attack it guards that asks for it flashes the orb for 4
// frames and sends 12 counter points flying back to the pilot. Only the
// damage it deals or its timer ends it; it flies on through breakable
// blocks, and stops on terrain only after two frames of contact.
#include <cstdint>

#include "game/player_shots/cPshWorkT01.h"

class cPshWorkT01Absorber : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01Absorber)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Absorber>;
  static constexpr float kHoverTime = 60.0f;
  static constexpr float kFlashTime = 4.0f;
  static constexpr float kAddCp = 12.0f;
  static constexpr float kAddCpTurn = 10.0f;
  static constexpr float kRestSpeed = 0.1f;

  explicit cPshWorkT01Absorber(const cBootParam& block);
  static cPshWorkT01Absorber* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The start, main, flash and end tracks of a direction, and whether the
  // sprite is mirrored; down-left outside 0 to 7.
  struct cTracks {
    uint32_t start, main, flash, end;
    bool mirrored;
  };
  static cTracks tracksFor(int32_t dir);

  bool usesDirSeq() override { return false; }
  bool isEnd() override { return mDamageDealt != 0 || mTimedOut != 0; }
  void onBlockHit(uint32_t word) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool coAdjustEnd(QEL_CO_PARAMS) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool coActionSubSeq(QEL_CO_PARAMS);

  float mTravel = 0.0f;
  uint32_t mStartTrack = 0;
  uint32_t mMainTrack = 0;
  uint32_t mFlashTrack = 0;
  uint32_t mEndTrack = 0;
  int32_t mAbsorbed = 0;
  uint8_t mBlocked = 0;
};
