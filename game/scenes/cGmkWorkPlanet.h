#pragma once
// The planets of the planet map, placed by its object set: a body, a
// cursor shown while the ship touches the planet, a selection frame shown
// while its information panel is open, and a hit shape whose sensing
// rectangles meet the ship's touch trigger. While touched, a planet writes
// itself into the map scene as the selection. Medium planets appear when
// the new-planet event asks them to, and may circle (move type 6) or drift
// between walls (move type 7).
//
// Creation value 1 is the planet's index (large 0 to 7, medium 0 to 23);
// an index beyond its table shows nothing and is never touched.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cBaseWorkMoveControl.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;
class cSceneStageSelect;

class cGmkWorkPlanetBase : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkPlanetBase)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkPlanetBase>;
  static constexpr uint32_t kCursorSound = 0xb0625f61, kAppearSound = 0xe7c4960b, kSoundWord = 0x8001;
  // Bits of mPlanetFlags.
  static constexpr uint32_t kTouched = 0x1, kInfoShown = 0x2, kAppearRequest = 0x4, kShown = 0x8;

  cGmkWorkPlanetBase() : cGmkWorkPlanetBase(0, 0, 0, 0) {}
  cGmkWorkPlanetBase(int32_t a, int32_t b, int32_t c, int32_t d);
  static cGmkWorkPlanetBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  template <class T>
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t) {
    T* work = new T(param, a, b, c);
    work->setPosition(pos.x, pos.y, pos.z);
    work->mPlacePos = pos;
    return work;
  }

  int32_t index() const { return mCreateArgs[1]; }

  // ---- Virtual operations, in slot order ----
  // Loads the body on the planet's layer; nothing in the map calls it.
  virtual void setupBody();
  // The idle action: the planets' own versions follow the ship's touch; this
  // one follows isShipOver and starts coActionSelect.
  virtual bool coActionWait(QEL_CO_PARAMS);
  // The cursor follows mShipOver (and starts coActionInfo).
  virtual bool coActionSelect(QEL_CO_PARAMS);
  // The selection frame follows the open panel while the ship is over.
  virtual bool coActionInfo(QEL_CO_PARAMS);
  virtual bool coActionMove(QEL_CO_PARAMS);
  virtual void requestAppearance() { mPlanetFlags |= kAppearRequest; }
  virtual bool hasAppeared() { return (mPlanetFlags & kShown) != 0; }
  virtual const char* getPackageName() { return "Planet_Select.osb"; }
  virtual int32_t getDrawLayer() { return 15; }
  // Whether the ship is within kOverReach pixels on both axes; the
  // selection's kind becomes a large planet's when it is.
  virtual bool isShipOver();
  static constexpr float kOverReach = 16.0f;

  void onSensorHit(const QelHitContact& contact, uint8_t fresh) override;

  cObjSeq mBodySeq;
  cObjSeq mCursorSeq;
  cObjSeq mSelectSeq;
  cObjSeq mHitSeq;
  bool mShipOver = false;
  uint32_t mPlanetFlags = 0;
  // Where the set placed the planet; the circling centre.
  QelVec3 mPlacePos;
  // The index has a row in the planet's tables.
  bool mValid = true;

 protected:
  // Loads the four sequences on the layer and hides cursor and selection.
  void loadSeqs(const char* body, const char* cursor, const char* select, const char* hit, int32_t layer);
  // The cursor follows the touch; hidden again unless the panel shows the planet.
  void updateCursor();
  // The selection frame follows the panel: open, of this kind and index.
  void updateInfo(uint8_t kind);
  // Every frame: the cursor and, while touched, the selection of this kind.
  bool waitLoop(uint8_t kind, bool yieldsToMedium);
  // Notes once that set data named an index without a row.
  void refuse(const char* what);
  // The player's position, false without a player.
  static bool playerPos(QelVec3& out);
};

class cGmkWorkLargePlanet : public cGmkWorkPlanetBase {
  QEL_DECLARE_DTI(cGmkWorkLargePlanet)
 public:
  static constexpr uint32_t kWorkDef = 256;
  static constexpr float kSortKey = -200.0f;
  cGmkWorkLargePlanet() : cGmkWorkLargePlanet(0, 0, 0, 0) {}
  cGmkWorkLargePlanet(int32_t a, int32_t b, int32_t c, int32_t d);

  int32_t getDrawLayer() override { return 7; }
  void setupBody() override {}
  // Whether the ship stands in one of the planet's ship rectangles; the
  // selection is written when it does.
  bool isShipOver() override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionWait(QEL_CO_PARAMS) override;
  bool coSubActInfo(QEL_CO_PARAMS);
};

class cGmkWorkMediumPlanet : public cGmkWorkPlanetBase {
  QEL_DECLARE_DTI(cGmkWorkMediumPlanet)
 public:
  static constexpr uint32_t kWorkDef = 257;
  enum MoveType : int32_t { kCircling = 6, kDrifting = 7 };
  static constexpr float kCircleRadius = 100.0f, kCircleStart = 240.0f, kCircleStep = 4.0f;
  static constexpr float kDriftSpeed = 4.0f;
  static constexpr float kAppearFrames = 58.0f, kNewMarkFrames = 60.0f;
  // Wall bits of the terrain result that turn a drift around.
  static constexpr uint32_t kWallsX = 0x33, kWallsY = 0xcc;

  cGmkWorkMediumPlanet() : cGmkWorkMediumPlanet(0, 0, 0, 0) {}
  cGmkWorkMediumPlanet(int32_t a, int32_t b, int32_t c, int32_t d);
  static cGmkWorkMediumPlanet* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  int32_t moveType() const { return mCreateArgs[2]; }
  // Circling and drifting stop while an event state runs, the panel is open
  // or the ship lands.
  static bool isMoveHeld();

  void setupBody() override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionWait(QEL_CO_PARAMS) override;
  bool coAppearance(QEL_CO_PARAMS);
  // The appearance played to its end, then the new mark.
  bool coNoData(QEL_CO_PARAMS);
  // coActionSelect and the move action of the move type, then waits.
  bool coActionWaitNormal(QEL_CO_PARAMS);
  bool coMoveTypeA(QEL_CO_PARAMS);
  bool coMoveTypeB(QEL_CO_PARAMS);
  bool coSubActInfo(QEL_CO_PARAMS);

  float mAngle = kCircleStart;
};

// Drives a drifting planet: straight motions of its two velocities, ended
// while stopped.
class cGmkWorkPlanetMoveControl : public cBaseWorkMoveControl {
  QEL_DECLARE_DTI(cGmkWorkPlanetMoveControl)
 public:
  static cGmkWorkPlanetMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool update(cWork* work) override;
  float mVelocity[2] = {0.0f, 0.0f};
  float mFactor = 1.0f;
  bool mStopped = true;
};
