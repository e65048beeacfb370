#pragma once
// Gimmick 34: the summoning wormhole and the character who opens it, the
// wormhole journey of a pilot on foot. The wormhole event state drives the
// journey; these show it and report back through its flags. The wormhole
// stands invisible in the stage; once the pilot has called (flag 2) and
// no message window is open it waits 30 frames and for any event demo to
// end, then brings the character out beside the pilot. The character gives
// the pilot a scripted request, appears, croaks and waits; the wormhole
// opens with a sound, the character leaves, the wormhole reports it is
// ready (flag 4) and, when the pilot steps into it, that he entered (flag
// 8). Pilots of character group 2 never see the character.
//
// Set data: creation value 1 picks the wormhole (0) or the character (1);
// a wormhole's second value 1 makes its character ask for the event's
// alternative warp.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork34 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork34)
 public:
  using SPtr = QelTSharedPointer<cGmkWork34>;
  static constexpr uint32_t kWorkDef = 32;
  static constexpr uint32_t kSetKind = 0x60020;
  static constexpr uint32_t kOpenSound = 0x74E51C43;
  enum Kind : int32_t { kWormhole = 0, kHobb = 1 };

  cGmkWork34() : cGmkWork34(0, 0, 0, 0, 0) {}
  cGmkWork34(int32_t a, int32_t b, int32_t c, int32_t d, int32_t extra);
  static cGmkWork34* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Null for a first value other than 0 and 1, said once.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  virtual void start();
  bool coMain(QEL_CO_PARAMS) override;

  cObjSeq mSeq;
  // The hand-over. Character: 1 appearing, 2 waiting for the wormhole, 3
  // leaving, 4 gone. Wormhole: 1 character made, 2 opening.
  int32_t mStage = 0;
};

class cGmkWork34_Wormhole : public cGmkWork34 {
  QEL_DECLARE_DTI(cGmkWork34_Wormhole)
 public:
  using SPtr = QelTSharedPointer<cGmkWork34_Wormhole>;
  static constexpr int32_t kDrawLayer = 15;
  static constexpr float kCallDelay = 30.0f;
  // The pilot steps in strictly within this on both axes.
  static constexpr float kEntryReach = 16.0f;
  static constexpr int32_t kHobbGroup = 4;

  struct QelCoArgscoActHideIdle : QelTask::QelCoArgs {};
  struct QelCoArgscoActOpen : QelTask::QelCoArgs {};
  struct QelCoArgscoActShowIdle : QelTask::QelCoArgs {};
  struct QelCoArgscoActClose : QelTask::QelCoArgs {};

  cGmkWork34_Wormhole() : cGmkWork34_Wormhole(0, 0, 0, 0) {}
  cGmkWork34_Wormhole(int32_t b, int32_t c, int32_t d, int32_t extra) : cGmkWork34(kWormhole, b, c, d, extra) {}
  static cGmkWork34_Wormhole* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The character, while it lives and has not ended.
  cGmkWork34* hobb() const {
    cGmkWork34* h = mHobb.get();
    return h != nullptr && !h->isKill() ? h : nullptr;
  }

  void start() override;
  bool coActHideIdle(QEL_CO_PARAMS);
  bool coActOpen(QEL_CO_PARAMS);
  bool coActShowIdle(QEL_CO_PARAMS);
  bool coActClose(QEL_CO_PARAMS);

  QelTWeakPointer<cGmkWork34> mHobb;
};

class cGmkWork34_Hobb : public cGmkWork34 {
  QEL_DECLARE_DTI(cGmkWork34_Hobb)
 public:
  using SPtr = QelTSharedPointer<cGmkWork34_Hobb>;
  static constexpr int32_t kDrawLayer = 19;
  static constexpr float kBeside = 24.0f, kPause = 15.0f;
  static constexpr int32_t kHiddenGroup = 2;

  struct QelCoArgscoActAppear : QelTask::QelCoArgs {};
  struct QelCoArgscoActCroak : QelTask::QelCoArgs {};
  struct QelCoArgscoActIdle : QelTask::QelCoArgs {};
  struct QelCoArgscoActLeave : QelTask::QelCoArgs {};

  cGmkWork34_Hobb() : cGmkWork34_Hobb(0, 0, 0, 0) {}
  cGmkWork34_Hobb(int32_t b, int32_t c, int32_t d, int32_t extra) : cGmkWork34(kHobb, b, c, d, extra) {}
  static cGmkWork34_Hobb* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void start() override;
  bool coActAppear(QEL_CO_PARAMS);
  bool coActCroak(QEL_CO_PARAMS);
  bool coActIdle(QEL_CO_PARAMS);
  bool coActLeave(QEL_CO_PARAMS);
};
