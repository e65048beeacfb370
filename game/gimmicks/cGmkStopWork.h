#pragma once
// The base of the two stop gimmicks an enemy's stop reaction makes: the
// cloth bundle (top view) and the water block (side view). It holds the
// enemy by a weak link, counts the hold time down, shows one sprite from a
// package of the pilot whose weapon stopped the enemy, and can be hit only
// by one attack type. The enemy follows the gimmick's position while the
// hold time is above 0.
//
// Creation values: the size class (0 to 2; any other shows class 0's
// tracks), three not read.
#include <cstdint>

#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkStopWork : public cGmkWork {
  QEL_DECLARE_DTI(cGmkStopWork)
 public:
  using SPtr = QelTSharedPointer<cGmkStopWork>;
  static constexpr int32_t kSceneLayer = 2;
  static constexpr int32_t kSpriteLayer = 19;

  cGmkStopWork() : cGmkStopWork(0, 0, 0, 0) {}
  // The attack type is the one that hits the gimmick.
  cGmkStopWork(int32_t a, int32_t b, int32_t c, int32_t d, uint32_t workDef = 0, uint32_t attackType = 0);

  static cGmkStopWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The row of tracks a size class shows: classes outside 0 to 2 show 0's.
  int32_t trackRow() const;
  int32_t sizeClass() const { return mCreateArgs[0]; }
  float holdTime() const { return mHoldTime; }
  // The held enemy while it exists.
  cEmWork* enemy() const;
  // True while the enemy exists and has hit points left.
  bool enemyAlive() const;
  // The length of the sprite's track (0 without one).
  float trackLength() const;

  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;

  cObjSeq mSeq;
  float mHoldTime = 0.0f;
  uint8_t mMoving = 0;

 protected:
  // Puts the gimmick on the enemy's centre, links it, copies the hold time
  // and the moving flag and adds it to the scene's stop layer.
  void setup(const cEmStopInfo& info);
  // A hit the gimmick accepted.
  virtual void onAcceptedHit(const QelHitContact&) {}
  // Loads the sprite from the package and plays the track from its start.
  void showSprite(const char* package, uint32_t track);
  void playStopSound(uint32_t label);

  QelTWeakPointer<cEmWork> mEnemy;
  uint32_t mAcceptedType = 0;
};
