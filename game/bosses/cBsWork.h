#pragma once
// The base of every boss, boss part and mid-boss. On top of the enemy it
// keeps the fight id by which the game knows whether the fight was already
// won, the appearance handshake with the boss event state (the boss stays
// passive with hits off until the state lets the battle begin), the
// standard boss death (defeat sound and shake, the boss death effect over
// the boss, a white flash at whose peak the boss and its shadow vanish, the
// reports to the event state, then the defeated end), the explosions over
// the whole view, and the counter-chance effect held off once dying.
#include <cstdint>

#include "game/actor/cEmWork.h"

class cBsWork : public cEmWork {
  QEL_DECLARE_DTI(cBsWork)
 public:
  using SPtr = QelTSharedPointer<cBsWork>;
  // The fight id of a work without a fight record: always still to fight.
  static constexpr int32_t kNoFightId = 39;
  static constexpr uint32_t kDefeatSound = 0x3C7BB900u, kSoundGroup = 0x8001u;
  static constexpr int32_t kSoundPriority = 128;
  static constexpr float kWhiteFadeFrames = 64.0f;
  static constexpr float kDieBombSize = 128.0f, kViewWidth = 416.0f, kViewHeight = 240.0f;

  // The argument records of the boss coroutines; none takes arguments.
  struct QelCoArgscoEventAppearanceMain : QelTask::QelCoArgs {};
  struct QelCoArgscoEventAppearanceStart : QelTask::QelCoArgs {};
  struct QelCoArgscoNotCounterEffect : QelTask::QelCoArgs {};
  struct QelCoArgscoSubActionDieBomb : QelTask::QelCoArgs {};
  struct QelCoArgscoSubActionRoomBomb : QelTask::QelCoArgs {};
  struct QelCoArgscoActionDieDef : QelTask::QelCoArgs {};
  struct QelCoArgscoActionDieCommon : QelTask::QelCoArgs {};

  cBsWork() : cBsWork(0, 0, 0, 0, 0) {}
  cBsWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBsWork() override;

  static cBsWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Virtual operations the boss adds, in slot order.
  virtual int32_t getBossId();
  // The mode the boss event state reads beside the fight id (the second
  // boss answers its action state); 0 for the others.
  virtual int32_t getBossMode();
  virtual bool coEventAppearanceMain(QEL_CO_PARAMS);
  virtual bool coEventAppearanceStart(QEL_CO_PARAMS);
  virtual bool coNotCounterEffect(QEL_CO_PARAMS);
  virtual bool coSubActionDieBomb(QEL_CO_PARAMS);
  virtual bool coSubActionRoomBomb(QEL_CO_PARAMS);

  // Overrides.
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool coActionDieDef(QEL_CO_PARAMS) override;
  int32_t getAilmentClass() override;
  bool canStopCloth() override;

  // Sets the defeated mark and the kill flag: the set layer places the
  // entry no more and the work is finished at its next update.
  void endAsDefeated();

  // Set by the constructor; the boss event state takes a work as its boss
  // only with this marker and node type 2.
  uint8_t mBossMarker = 0;
};

// The base of most mid-bosses: the middle row of the ailment-time tables.
class cMBsWork : public cBsWork {
  QEL_DECLARE_DTI(cMBsWork)
 public:
  using SPtr = QelTSharedPointer<cMBsWork>;
  cMBsWork() : cMBsWork(0, 0, 0, 0, 0) {}
  cMBsWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0) : cBsWork(a, b, c, d, userWord) {}
  ~cMBsWork() override = default;

  static cMBsWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  int32_t getAilmentClass() override { return 1; }
};
