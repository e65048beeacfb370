#pragma once
// The escape gimmick's parameters shared through the scene: a weak link to
// the gimmick, and the start and second-phase bytes that a vehicle raises as
// its escape goes on. The gimmick reads the bytes; a vehicle asks for its
// position.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/flow/cScene.h"

class cWork;

class cGmkWork17_01ShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cGmkWork17_01ShareParams)
 public:
  using SPtr = QelTSharedPointer<cGmkWork17_01ShareParams>;
  // The scene's share-parameter key of the escape gimmick.
  static constexpr int32_t kShareKey = 17;

  static cGmkWork17_01ShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The current scene's, made on first use; null without a scene.
  static cGmkWork17_01ShareParams* current();
  // The current scene's when the escape gimmick has made them; null otherwise.
  static cGmkWork17_01ShareParams* find();

  // The escape has started: the gimmick takes the vehicle in.
  void startEscape() { mStartByte = 1; }
  // The vehicle has sunk into the gimmick: its second phase begins.
  void startEscapePhase2() { mPhase2Byte = 1; }
  // The gimmick's position; zero without a live gimmick.
  QelVec3 getGimmickPos() const;
  bool hasGimmick() const { return mGimmick.get() != nullptr; }

  QelTWeakPointer<cWork> mGimmick;
  uint8_t mStartByte = 0;
  uint8_t mPhase2Byte = 0;
};
