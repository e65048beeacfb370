#pragma once
// Sequence controls: small counted objects that decide which track a work's
// sequence plays. The top-view controls pick a direction track each frame
// through four plain functions, switch to it (keeping the time when asked),
// mirror the sprite and set its visibility.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class QelDTI;
class cObjSeq;
class cWork;

class cBaseWorkObjSeqControl : public QelObject {
  QEL_DECLARE_DTI(cBaseWorkObjSeqControl)
 public:
  using SPtr = QelTSharedPointer<cBaseWorkObjSeqControl>;

  // Called once by the owner when it starts the control; nothing here.
  virtual void setupSeq(cWork* work, cObjSeq& handle);
  // Called by the owner every frame; nothing here.
  virtual void updateSeq(cWork* work, cObjSeq& handle);
};

class cTopBaseObjSeqControl : public cBaseWorkObjSeqControl {
  QEL_DECLARE_DTI(cTopBaseObjSeqControl)
 public:
  using SPtr = QelTSharedPointer<cTopBaseObjSeqControl>;
  // The hash the sequence-hash function gives for "no track".
  static constexpr uint32_t kNoSeq = 0xFFFFFFFFu;

  using GetSeqHashFn = uint32_t (*)(cWork* work, cTopBaseObjSeqControl* control);
  // True keeps the playing time when switching from `current` to `next`.
  using CheckSwitchFn = bool (*)(cWork* work, cTopBaseObjSeqControl* control, uint32_t current, uint32_t next);
  // True shows the track mirrored.
  using CheckFlipFn = bool (*)(cWork* work, cTopBaseObjSeqControl* control, uint32_t hash);
  using GetVisibleFn = bool (*)(cWork* work, cTopBaseObjSeqControl* control);

  // What an enemy answers the default functions with. The enemy base
  // registers its answers together with its class record; a work of the
  // enemy kind whose class derives from that record is asked through them.
  struct EnemyAnswers {
    const QelDTI* enemyClass;
    uint32_t (*getDirSeqHash)(cWork* work);
    bool (*checkTopSeqSwitch)(cWork* work, uint32_t current, uint32_t next);
    bool (*checkTopSeqKeep)(cWork* work, uint32_t hash);
    bool (*isDamageEnabled)(cWork* work);
  };
  // The answers stay registered until replaced; null removes them.
  static void setEnemyAnswers(const EnemyAnswers* answers);

  // The defaults: the enemy's answers for an enemy, else no track, no
  // keeping, no mirror and visible.
  static uint32_t defaultGetSeqHash(cWork* work, cTopBaseObjSeqControl* control);
  static bool defaultCheckSwitch(cWork* work, cTopBaseObjSeqControl* control, uint32_t current, uint32_t next);
  static bool defaultCheckFlip(cWork* work, cTopBaseObjSeqControl* control, uint32_t hash);
  static bool defaultGetVisible(cWork* work, cTopBaseObjSeqControl* control);

  static SPtr create() { return SPtr(new cTopBaseObjSeqControl); }

  // Plays the chosen track from its start and sets the facing.
  void setupSeq(cWork* work, cObjSeq& handle) override;
  // Switches to a changed track (none keeps the current one), sets the
  // facing on a switch, and the visibility whenever it differs.
  void updateSeq(cWork* work, cObjSeq& handle) override;

  GetSeqHashFn mGetSeqHash = &defaultGetSeqHash;
  CheckSwitchFn mCheckSwitch = &defaultCheckSwitch;
  CheckFlipFn mCheckFlip = &defaultCheckFlip;
  GetVisibleFn mGetVisible = &defaultGetVisible;

 private:
  void setFacing(cWork* work, uint32_t hash);
};

// The direction-track controls of enemies with eight and with four
// directions: their owners' sequence hashes make the difference.
class cTop8DirObjSeqControl : public cTopBaseObjSeqControl {
  QEL_DECLARE_DTI(cTop8DirObjSeqControl)
 public:
  using SPtr = QelTSharedPointer<cTop8DirObjSeqControl>;
  static SPtr create() { return SPtr(new cTop8DirObjSeqControl); }
};

class cTop4DirObjSeqControl : public cTopBaseObjSeqControl {
  QEL_DECLARE_DTI(cTop4DirObjSeqControl)
 public:
  using SPtr = QelTSharedPointer<cTop4DirObjSeqControl>;
  static SPtr create() { return SPtr(new cTop4DirObjSeqControl); }
};
