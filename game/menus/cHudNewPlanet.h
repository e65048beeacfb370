#pragma once
// The planet map's animations played for an event state: mode 0 the
// new-planet notice ("New_Frame" once, then done), any other mode the warp
// demo ("Warp_Demo", waiting hidden between the owner's cycles). Owner and
// element talk only through mFlags: the owner sets the request bits, the
// element sets kDone.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cObjSeq.h"

class cHudNewPlanet : public cHudWork {
  QEL_DECLARE_DTI(cHudNewPlanet)
 public:
  using SPtr = QelTSharedPointer<cHudNewPlanet>;
  using WPtr = QelTWeakPointer<cHudNewPlanet>;
  static constexpr const char* kPackage = "Planet_Select.osb";
  static constexpr int32_t kDrawLayer = 27;
  static constexpr int32_t kSceneLayer = 18;
  enum Mode : int32_t { kNotice = 0, kWarpDemo = 1 };
  enum Flags : uint32_t {
    kShow = 0x01,    // warp demo: show its first frame
    kPlay = 0x02,    // warp demo: play it
    kDone = 0x04,    // set by the element when its animation is over
    kReturn = 0x08,  // warp demo: back to waiting
    kFinish = 0x10,  // end the element, in any phase
  };
  static constexpr uint32_t kNoticeSounds[2] = {0x15c434ca, 0xeab519c2};
  static constexpr uint32_t kWarpSounds[2] = {0x43b28071, 0x7314feea};

  cHudNewPlanet() : cHudNewPlanet(0, 0, 0, 0) {}
  cHudNewPlanet(int32_t mode, int32_t b, int32_t c, int32_t d) : cHudWork(mode, b, c, d) {}

  // The element in the mode on HUD layer 18 of the current scene; the owner
  // keeps a weak link.
  static SPtr create(uint8_t mode);

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionStayWarpDemo(QEL_CO_PARAMS);
  bool coActionPlayWarpDemo(QEL_CO_PARAMS);

  QelObjSeq* seq() const { return mSeq.get(); }

  cObjSeq mSeq;
  uint32_t mFlags = 0;

 private:
  // Plays the track from its start; a package without it is noted once.
  void playTrack(const char* track);
  void setShown(bool shown);
  bool mReportedTrack = false;
};
