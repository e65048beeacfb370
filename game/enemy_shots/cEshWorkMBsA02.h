#pragma once
// The shots of the flying mid-boss A02, one class chosen by the first
// creation value: the egg (kind 0), which falls, rests and hatches into bee
// children; the bee child (kind 1), which hops along the floor and turns at
// walls; and the missile (kind 2), which flies straight for 45 frames and
// then homes on the player for 300. Each has hit points of its own, may drop
// an item when shot down, and bursts when its master's hit points run out.
// Angles of the missile are radians from +y toward +x.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

class cEshWorkMBsA02 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkMBsA02)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsA02>;
  enum Kind : int32_t { kEgg = 0, kBeeChild = 1, kMissile = 2 };
  static constexpr uint32_t kWorkDef = 27;
  static constexpr int32_t kSceneLayer = 7;
  static constexpr uint32_t kFlashRequested = 0x1, kHatched = 0x4;
  static constexpr float kScreenMargin = 50.0f;
  static constexpr float kMissileStraight = 45.0f, kMissileHoming = 300.0f, kMissileTurn = 6.0f;
  static constexpr uint32_t kLandSound = 0x282a995cu, kHatchSound = 0xd58f29dcu, kHopSound = 0x5ca602e7u;

  struct QelCoArgscoActionFall : QelTask::QelCoArgs {
    explicit QelCoArgscoActionFall(float height = 0.0f) : height(height) {}
    float height;
  };

  cEshWorkMBsA02() : cEshWorkMBsA02(0, 0, 0, 0) {}
  cEshWorkMBsA02(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshWorkMBsA02() override;

  static cEshWorkMBsA02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The shot of the kind and value b at the position, on scene layer 7;
  // null when it cannot be attached.
  static cEshWorkMBsA02* create(cWork* master, int32_t kind, int32_t b, const QelVec3& position, float angle,
                                int32_t facing);

  float getScreenMargin() override { return kScreenMargin; }
  int32_t addHp(int32_t amount) override;
  bool isHpEmpty() override { return mHp < 1; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void onKilled(cHitLastHit& lastHit) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool isTargetable() override { return (mShotFlags & kHatched) == 0; }
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coCheckMaster(QEL_CO_PARAMS);
  bool coActionDamage(QEL_CO_PARAMS);
  bool coActionPutEgg(QEL_CO_PARAMS);
  bool coActionBounding(QEL_CO_PARAMS);
  bool coActionFall(QEL_CO_PARAMS);
  bool coActionMissile(QEL_CO_PARAMS);

  void playTrackByIndex(int32_t index);
  // The burst effect, an item by chance with `drop`, and the end.
  void burst(bool drop);
  bool isWallAhead();
  int32_t kind() const { return mCreateArgs[0]; }
  bool heavy() const { return mCreateArgs[1] != 0; }

  cEshMasterLink mMasterLink;
  int32_t mHp = 1;
  int32_t mHpMax = 1;
  cObjSeq mSeq;
  cObjSeq mPaletteSeq;
  float mAngle = 0.0f;
  uint32_t mShotFlags = 0;

 private:
  void faceTo(int32_t facing);
  void startHop(float height);
  void playOneShot(uint32_t label);
};
