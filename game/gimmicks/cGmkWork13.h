#pragma once
// Gimmick 13: a top-view switch puzzle. Switches and blocks of one link key
// share an on/off state; hitting a switch flips it, and every block of the
// key rises or sinks and every switch of the key changes its pose. Phase-A
// parts count as on while the state is off, phase-B parts while it is on. A
// barrier stands around each switch and guards it until the player comes
// close. A raised block in a flow of sand or snow stops it and shows a spurt
// on the side the flow comes from; boss blocks stay sunk while boss 05's
// body stands on one of their group.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"
#include "game/flow/cScene.h"
#include "game/gimmicks/cGmkWork.h"

namespace GmkWork13 {
class cBlock;
class cSwitch;
class cShield;
class cEffSplash;
}  // namespace GmkWork13

class cGmkWork13 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork13)
 public:
  using SPtr = QelTSharedPointer<cGmkWork13>;
  enum Material : int32_t { kSand = 0, kSnow = 1, kBoss = 2 };
  enum Part : int32_t { kBlockA = 0, kBlockB = 1, kSwitchA = 2, kSwitchB = 3 };
  enum State : int32_t { kPush = 0, kPull = 1, kOn = 2, kOff = 3 };
  static constexpr uint32_t kWorkDefs[2] = {11, 22};
  static constexpr int32_t kDrawLayer = 15, kSortLayer = 18;
  static constexpr uint32_t kBodyCategory = 16;
  static constexpr uint32_t kSoundGroup = 0x8001;
  static constexpr int32_t kSoundPriority = 128;
  static constexpr uint32_t kSecondActionPriority = 384;

  cGmkWork13() : cGmkWork13(0, 0, 0, 0) {}
  cGmkWork13(int32_t material, int32_t part, int32_t key, int32_t spriteSet);
  ~cGmkWork13() override = default;
  static cGmkWork13* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t setName);
  // "Set13_01.osb" or "Set13_02.osb".
  static const char* spriteFile(int32_t spriteSet);
  // The hashed track of a block or switch: material x 16 + part x 4 + state.
  static uint32_t trackHash(int32_t material, int32_t part, int32_t state);
  // The state of a link key in the current scene; an absent key is off.
  static bool keyState(int32_t key);

  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  virtual void setupGimmick();
  virtual void updateOnState();
  virtual bool coMainChild(QEL_CO_PARAMS);

  int32_t material() const { return mCreateArgs[0]; }
  int32_t part() const { return mCreateArgs[1]; }
  int32_t key() const { return mCreateArgs[2]; }
  int32_t spriteSet() const { return mCreateArgs[3]; }
  // Phase A counts as on while its key is off.
  bool isPhaseA() const { return part() == kBlockA || part() == kSwitchA; }

  bool mIsOn = false;
  // The placement record the set data gave the work.
  uint32_t mPlacement = 0;

 protected:
  // The hit parameters every part (and the barrier) points at.
  void setupHitShape();
  void makeBody(int32_t size);
};

namespace GmkWork13 {

// The scene's link registry.
class cShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cShareParams)
 public:
  using SPtr = QelTSharedPointer<cShareParams>;
  static constexpr int32_t kShareKey = 4;
  static cShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cShareParams* current();
  bool state(int32_t key) const {
    auto it = mStates.find(key);
    return it != mStates.end() && it->second;
  }
  std::unordered_map<int32_t, std::unordered_set<cBlock*>> mBlocks;
  std::unordered_map<int32_t, std::unordered_set<cSwitch*>> mSwitches;
  std::unordered_map<int32_t, bool> mStates;
};

// The spurt of sand or snow a raised block shows on a flow's side.
class cEffSplash : public cEffWork {
  QEL_DECLARE_DTI(cEffSplash)
 public:
  using SPtr = QelTSharedPointer<cEffSplash>;
  static constexpr uint32_t kWorkDef = 13;
  static constexpr int32_t kDrawLayer = 23;
  cEffSplash() : cEffSplash(0, 0, 0, 0) {}
  cEffSplash(int32_t a, int32_t spriteSet, int32_t c, int32_t d);
  ~cEffSplash() override = default;
  static cEffSplash* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The spurt track of a flow set and direction.
  static uint32_t trackHash(int32_t set, int32_t direction);
  bool isActive() const { return (mHitFlags & kHitEnable) != 0; }
  void setActive(bool on) { mHitFlags = on ? (mHitFlags | kHitEnable) : (mHitFlags & ~kHitEnable); }

  cObjSeq mSeq;
  int32_t mMaterial = 0;
};

class cBlock : public cGmkWork13 {
  QEL_DECLARE_DTI(cBlock)
 public:
  using SPtr = QelTSharedPointer<cBlock>;
  static constexpr uint32_t kRiseSound = 0xda60c285, kSinkSound = 0x6abaa031;
  static constexpr int32_t kSize = 48;
  static constexpr uint32_t kCheckPriority = 129;
  cBlock() : cBlock(0, 0, 0, 0) {}
  cBlock(int32_t material, int32_t part, int32_t key, int32_t spriteSet);
  ~cBlock() override;
  static cBlock* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void setupGimmick() override;
  void updateOnState() override;
  bool coMainChild(QEL_CO_PARAMS) override;
  bool coCheckRemain(QEL_CO_PARAMS);
  struct QelCoArgsAction : QelTask::QelCoArgs {
    explicit QelCoArgsAction(bool i) : immediate(i) {}
    bool immediate;
  };
  bool coActionMain(QEL_CO_PARAMS);
  void startActionMain(bool immediate);
  cEffSplash* createSplash();
  // Whether boss 05's body stands on this block (boss blocks only).
  bool isOccupied() const;
  // Whether any block of the key is occupied.
  bool isKeyOccupied() const;
  bool isBodyEnabled() const;

  cEffSplash::SPtr mSplash;
  cObjSeq mSeq;
};

class cShield : public cGmkWork {
  QEL_DECLARE_DTI(cShield)
 public:
  using SPtr = QelTSharedPointer<cShield>;
  static constexpr uint32_t kSound = 0xa4faade2;
  cShield() : cShield(0, 0, 0, 0) {}
  cShield(int32_t a, int32_t lowered, int32_t c, int32_t spriteSet);
  ~cShield() override = default;
  static cShield* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static uint32_t trackHash(int32_t index);

  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  bool coMain(QEL_CO_PARAMS) override;
  void setRaised(bool raised);

  cObjSeq mSeqs[2];
  bool mIsRaised = false;
};

class cSwitch : public cGmkWork13 {
  QEL_DECLARE_DTI(cSwitch)
 public:
  using SPtr = QelTSharedPointer<cSwitch>;
  static constexpr int32_t kSize = 16;
  static constexpr uint32_t kBarrierPriority = 127;
  cSwitch() : cSwitch(0, 0, 0, 0) {}
  cSwitch(int32_t material, int32_t part, int32_t key, int32_t spriteSet);
  ~cSwitch() override;
  static cSwitch* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool isGuardEffective(const QelHitContact& guard) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void setupGimmick() override;
  bool coMainChild(QEL_CO_PARAMS) override;
  bool coUpdateBarrier(QEL_CO_PARAMS);
  bool coActionMain(QEL_CO_PARAMS);
  void startActionMain(bool immediate);
  void toggle();
  bool isPlayerNear();
  bool isBarrierRaised() const { return mShield && mShield->mIsRaised; }

  cObjSeq mSeq;
  cShield::SPtr mShield;
};

}  // namespace GmkWork13
