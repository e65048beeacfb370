#pragma once
// The planet map's presentation of newly due medium planets: region by
// region (ascending) it moves the camera there behind a fade, shows the
// new-planet notice once in the run, has each new planet of the region play
// its appearance with the camera scrolled to it, and brings the camera back
// to the ship. A planet whose work is missing ends its region. The map's
// planet-appearance sequence starts it with requestNewPlanets.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/events/cEventStateControl.h"
#include "game/menus/cHudNewPlanet.h"

class cWork;

class cEventNewPlanetState : public cEventBaseState {
  QEL_DECLARE_DTI(cEventNewPlanetState)
 public:
  using SPtr = QelTSharedPointer<cEventNewPlanetState>;
  static constexpr int32_t kFadeOutMode = 36, kFadeInMode = 37;
  static constexpr float kFadeFrames = 15.0f;
  static constexpr uint32_t kStartRequest = 0x1, kNoticeShown = 0x20;
  static constexpr int32_t kRegions = 10;

  struct NewPlanet {
    int32_t number;  // inside its region
    char letter;
    int32_t index;   // medium-planet index
  };

  explicit cEventNewPlanetState(EvCmdSeq::cDemo* owner = nullptr) : cEventBaseState(owner) {}
  static cEventNewPlanetState* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The region (1 to 7) and number inside it of a medium-planet index;
  // false beyond 0 to 23.
  static bool regionOf(int32_t index, int32_t& region, int32_t& number);
  // The marker name of a region; "AreaA" past the table.
  static const char* regionMarker(int32_t region);

  void requestNewPlanets(int32_t parameter) {
    (void)parameter;
    mFlags |= kStartRequest;
  }
  bool update() override;

  int32_t mStep = 0;
  uint8_t mSubStep = 0;
  uint8_t mPhase = 0;
  uint32_t mFlags = 0;
  cHudNewPlanet::WPtr mNotice;
  QelVec3 mShipPos;
  std::map<int32_t, std::vector<NewPlanet>> mNewPlanets;
  int32_t mRegion = 0;
  int32_t mShownCount = 0;
  QelTWeakPointer<cWork> mPlanet;

 private:
  void prepare();
  int32_t nextRegion(int32_t from) const;
  int32_t currentCosmosId() const;
  bool moveCamera(bool toRegion);
  bool presentPlanets();
  void restoreShip(bool withCamera);
  void reset();
};
