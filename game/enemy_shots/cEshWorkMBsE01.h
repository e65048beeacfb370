#pragma once
// The three small shots of mid-boss E01, each built by the boss from a
// parameter record and put in the scene's shot group by it: the piece, a
// fragment that flies one short ballistic arc when the boss pierces or lands;
// the flower, a bud that grows in place, stands 500 frames and withers; the
// tail, which flies straight and explodes on its first terrain contact. All
// three hold the boss by a weak link and end at once when it is gone (the
// tail by exploding), and end with the boss fight.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

class cEshWorkMBsE01Piece : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkMBsE01Piece)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsE01Piece>;
  static constexpr const char* kPackage = "Pl01_SubWeapon_S.osb";
  static constexpr uint32_t kWorkDef = 23;
  static constexpr int32_t kLayer = 21;
  // The fall of the arc, pixels per frame squared.
  static constexpr float kGravity = 0.2f;

  struct Params {
    QelVec3 position;
    cWork* master = nullptr;
    int32_t facing = 0;      // 0 flies toward +x, 1 toward -x
    int32_t pieceIndex = 0;  // 0 or 1; another reads as 0
  };

  cEshWorkMBsE01Piece() : cEshWorkMBsE01Piece(Params{}) {}
  explicit cEshWorkMBsE01Piece(const Params& params);
  ~cEshWorkMBsE01Piece() override;
  static cEshWorkMBsE01Piece* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionRise(QEL_CO_PARAMS);

  cEshMasterLink mMasterLink;
  cObjSeq mSeq;
  int32_t mPieceIndex = 0;
  float mRiseHeight = 0.0f;
  float mFlyDistance = 0.0f;
  float mFlightTime = 0.0f;
};

class cEshWorkMBsE01Flower : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkMBsE01Flower)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsE01Flower>;
  static constexpr const char* kPackage = "Mbse01_01.osb";
  static constexpr uint32_t kWorkDef = 25;
  static constexpr int32_t kLayer = 21;
  static constexpr float kLifeFrames = 500.0f;
  static constexpr uint32_t kGrowSound = 0xcaf9c440u, kWitherSound = 0x87ef52fcu;

  struct Params {
    QelVec3 position;
    cWork* master = nullptr;
    // 0 to 4: the palette animation "N_Wait", "T_Wait", "S_Wait", "W_Wait"
    // or "F_Wait"; another takes 0, said once.
    int32_t paletteIndex = 0;
  };

  cEshWorkMBsE01Flower() : cEshWorkMBsE01Flower(Params{}) {}
  explicit cEshWorkMBsE01Flower(const Params& params);
  ~cEshWorkMBsE01Flower() override;
  static cEshWorkMBsE01Flower* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionBloom(QEL_CO_PARAMS);
  bool coActionVanish(QEL_CO_PARAMS);

  cEshMasterLink mMasterLink;
  cObjSeq mSeq;
  int32_t mPaletteIndex = 0;
  float mLifeTime = 0.0f;
};

class cEshWorkMBsE01Tail : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkMBsE01Tail)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsE01Tail>;
  static constexpr const char* kPackage = "Mbse01_01.osb";
  static constexpr uint32_t kWorkDef = 24;
  static constexpr int32_t kLayer = 17;
  // The explosion: battle effect "Bomb_crst" on layer 23 and the shake.
  static constexpr int32_t kBlastEffect = 14, kBlastLayer = 23;
  static constexpr float kShake = 8.0f, kShakeFrames = 10.0f;
  // The joint sits this far toward -x in the tail's own frame.
  static constexpr float kJointOffset = 8.0f;

  struct Params {
    QelVec3 position;
    cWork* master = nullptr;
    float angle = 0.0f;  // degrees from +x: 180 flies toward -x, 360 toward +x
    float speed = 0.0f;  // pixels per frame
    int32_t facing = 0;  // 1 mirrors the sprite
  };

  cEshWorkMBsE01Tail() : cEshWorkMBsE01Tail(Params{}) {}
  explicit cEshWorkMBsE01Tail(const Params& params);
  ~cEshWorkMBsE01Tail() override;
  static cEshWorkMBsE01Tail* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionExplode(QEL_CO_PARAMS);

  cEshMasterLink mMasterLink;
  cObjSeq mSeq;
  cObjSeq mJointSeq;
  float mMoveAngle = 0.0f;
  float mMoveSpeed = 0.0f;
};
