#pragma once
// The generic enemy shell: the small or long shell from "EnemyShell.osb"
// that enemies, bosses and gimmicks fire. It flies straight at a fixed speed
// and angle and ends on a target, on terrain, when its lifetime runs out or
// when it leaves the neighbourhood of the screen, then plays its end track.
// Against an intact gimmick 15 it is turned once toward the player.
//
// A shell is made from a spawn block: fill it with setDefaultParam, change
// what is needed and call create; enemies use createEnemyShell, which fills
// the block from a shell type, plays the firing sound and makes the flash.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

struct HitAttackData;
class cHitWork;
class cEmWork;

// The collision set-up of an enemy shot: its terrain box (x, y offset of
// the centre, width, height), the box's attribute word and the two
// hit-rectangle tables. A null table keeps the base's.
struct cEshHitSetting {
  int32_t mBox[4];
  uint32_t mAttribute;
  const HitAttackData* mAttackTable;
  int32_t mAttackCount;
  const uint32_t* mDefenceTable;
  int32_t mDefenceCount;

  // Gives the shot the box and the tables that are set.
  void applyTo(cHitWork& shot) const;
};

class cEshWork00 : public cEshWork {
  QEL_DECLARE_DTI(cEshWork00)
 public:
  using SPtr = QelTSharedPointer<cEshWork00>;

  static constexpr int32_t kTaskGroup = 7;
  static constexpr uint32_t kWorkDef = 4;
  static constexpr float kMoveLimit = 16.0f;
  static constexpr uint32_t kNoEndSeq = 0xffffffffu;
  // Firing sounds: the through shell's, and every other type's.
  static constexpr uint32_t kThroughSound = 0xE16814B3u;
  static constexpr uint32_t kShellSound = 0xE1681426u;
  // Contact bits 0 to 7 of the adjust control's last step: some contact.
  static constexpr uint32_t kContactBits = 0xffu;
  static constexpr uint32_t kHorizontalContact = 0x33u;
  static constexpr uint32_t kVerticalContact = 0xccu;

  // The standard hit settings of side-view and top-view firers.
  static const cEshHitSetting kSideHitSetting;
  static const cEshHitSetting kTopHitSetting;

  // The spawn block, filled in place by the caller.
  struct cCreateInfo {
    cWork* mOwner;
    QelVec3 mPos;
    int32_t mBaseValue;
    int32_t mCreateArgs[4];
    float mTimeLimit;
    float mSpeed;
    float mAngle;  // degrees, 0 along +x, 90 along +y
    const char* mFileName;
    uint32_t mSeqHash;
    const char* mEndFileName;
    uint32_t mEndSeqHash;  // kNoEndSeq: no end animation
    int32_t mLayer;
    float mSeqStartTime;
    uint8_t mRotateSprite;
    int32_t mTerrainMode;
    const cEshHitSetting* mHitSetting;
    uint8_t mRemoveWithBoss;
  };

  static void setDefaultParam(cCreateInfo& info);
  // A new shell in scene task group 7 (no parent without a task root). The
  // caller may use it but does not own it.
  static cEshWork00* create(const cCreateInfo& info);
  // A shell of type 1 to 3 (others: the small shell) fired by the enemy;
  // plays the firing sound when `playSound` is set and makes a muzzle
  // flash when `flash` is 1.
  static cEshWork00* createEnemyShell(cEmWork* enemy, int32_t type, const QelVec3& pos, float speed, float angle,
                                      int32_t flash, float seqStartTime, uint8_t playSound, uint8_t removeWithBoss);
  static void createMuzzleFlash(cWork* owner, const QelVec3& pos, int32_t layer);
  // What a top-view shot class of its own starts with: the standard
  // top-view shell's box and tables, the terrain mode in effect at once and
  // the 16-pixel move limits.
  static void setupTopShot(cHitWork& shot, int32_t terrainMode);

  cEshWork00();
  explicit cEshWork00(const cCreateInfo& info);
  ~cEshWork00() override;

  static cEshWork00* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionMove(QEL_CO_PARAMS);
  bool coActionEnd(QEL_CO_PARAMS);
  bool coSubOutScreenEnd(QEL_CO_PARAMS);
  // Whether the point this frame's move tried to reach lies in the solid
  // body of an intact deflecting gimmick; the second form for any shot that
  // moves through its terrain box.
  bool isDeflectedByGimmick() { return isDeflectedByGimmick(*this); }
  static bool isDeflectedByGimmick(cActWork& shot);
  // The length of the flight track's player; 0 without one.
  float trackLength() const;

  cEshMasterLink mOwner;
  cObjSeq mSeq;
  float mTimeLimit = 0.0f;
  const char* mFileName = nullptr;
  uint32_t mSeqHash = 0;
  const char* mEndFileName = nullptr;
  uint32_t mEndSeqHash = kNoEndSeq;
  int32_t mLayer = 0;
  float mSeqStartTime = 0.0f;
  uint8_t mRotateSprite = 0;
  uint8_t mHitFlag = 0;

 private:
  void setup(const cCreateInfo& info);
  uint32_t contactBits() const;
  // Turns the flight toward the nearest target player at the current speed.
  void deflect();
};
