#pragma once
// The generic sequence effect: one track of one sprite package played at a
// place or on a master work, once or looping, with an optional start sound.
// It ends itself the frame after its end request is set: by its one-shot
// track running out, by its master going or being killed (master check), or
// by any holder setting the request. It may follow the master's position
// every frame or hang in the master's task and transform.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cQelObjSeqMatControl.h"

class cEffWork00 : public cEffWork {
  QEL_DECLARE_DTI(cEffWork00)
 public:
  using SPtr = QelTSharedPointer<cEffWork00>;

  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  // Bit of mEffectFlags: the effect ends at its next main step.
  static constexpr uint32_t kEndRequest = 0x1;
  static constexpr int32_t kUnownedGroup = 8;
  static constexpr int32_t kDefaultLayer = 23;
  // The one-shot track coroutine; a new track stops the old one here.
  static constexpr uint32_t kOneShotPriority = 129;

  // The spawn record: the caller fills what it needs over the defaults.
  struct cCreateInfo {
    // The scene task group the effect hangs in unless attached to the master.
    int32_t mGroupIndex = kUnownedGroup;
    cWork* mMaster = nullptr;
    const char* mFile = nullptr;
    int32_t mDrawLayer = kDefaultLayer;
    uint32_t mTrack = kNone;
    // The task node's context word handed to the work's constructor.
    int32_t mContext = 0;
    QelVec3 mPosition;
    // No sound unless (label AND group) differs from kNone.
    uint32_t mSoundLabel = kNone;
    uint32_t mSoundGroup = kNone;
    float mSoundDelay = 0.0f;
    // End the effect once the master is gone or being killed.
    bool mMasterCheck = true;
    // Copy the master's position every frame.
    bool mFollowMaster = false;
    // Hang in the master's task and transform instead of the group's.
    bool mAttachToMaster = false;
    bool mLoop = false;
  };

  struct QelCoArgsTrack : QelTask::QelCoArgs {
    explicit QelCoArgsTrack(uint32_t track) : track(track) {}
    uint32_t track;
  };

  cEffWork00() : cEffWork00(0, 0, 0, 0, 0) {}
  cEffWork00(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context);
  ~cEffWork00() override;

  static cEffWork00* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A new effect (creation ints 0) set up from the record.
  static cEffWork00* create(const cCreateInfo& info);
  void setup(const cCreateInfo& info);
  // (Re)starts the track, looping or once; a one-shot still running stops.
  void setSeqPlayEnd(uint32_t track, bool loop);
  void setScale(const QelVec3& scale);
  // Ends the sequence; the effect itself stays until it is ended.
  void endSeq();
  void requestEnd() { mEffectFlags |= kEndRequest; }
  bool isEndRequested() const { return (mEffectFlags & kEndRequest) != 0; }
  // The effect stops following its master and plays on where it is; its
  // master check keeps watching the master. An effect that hangs in its
  // master stays there.
  void stopFollowing() { mFollowStopped = true; }

  QelObjSeq* seq() const { return mSeq.get(); }
  cWork* master() const { return mMaster.get(); }

  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coMasterCheck(QEL_CO_PARAMS);
  virtual bool coMasterPos(QEL_CO_PARAMS);
  virtual bool coSetSeqPlayEnd(QEL_CO_PARAMS);
  bool coSeqOneShot(QEL_CO_PARAMS);

  cQelObjSeqMatControl::SPtr mMatControl;
  QelTWeakPointer<cWork> mMaster;
  cObjSeq mSeq;
  uint32_t mEffectFlags = 0;

 private:
  bool mFollowStopped = false;
};
