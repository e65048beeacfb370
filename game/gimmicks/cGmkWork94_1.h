#pragma once
// The crack: a scripted stage gimmick running down through two columns of
// map cells. It waits hidden for its event script, which addresses it as
// "GmkWork94_1" and sends command 7: with 1 the crack plays (its sprite
// travels 272 pixels down over 102 frames with a sound while the cells it
// passes are rewritten row by row), with 2 the cells are rewritten at once.
// When game flag 143 is set at its creation it rewrites them at once by
// itself, so the changed map comes back whenever the crack is placed again.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

namespace GmkWork94_1 {

class cCrack : public cGmkWork {
  QEL_DECLARE_DTI(cCrack)
 public:
  using SPtr = QelTSharedPointer<cCrack>;
  static constexpr uint32_t kWorkDef = 46;
  static constexpr uint32_t kSetKind = 0x6002E;
  static constexpr int32_t kCommandAction = 7;
  static constexpr int32_t kGameFlagApplied = 143;
  static constexpr uint32_t kSound = 0x208DF2A7;
  static constexpr float kTravel = -272.0f, kTravelFrames = 102.0f, kSoundFade = 6.0f;
  static constexpr int32_t kDrawLayer = 23;
  static constexpr uint16_t kLeftTile = 0x543, kRightTile = 0x544;

  // One step of the cell writes: the end, a wait of `a` frames, or the
  // tile written at (a, b) from the placement point.
  struct cCellWriteCommand {
    enum Kind : int32_t { kEnd = 0, kWait = 1, kWrite = 2 };
    int32_t kind = kEnd;
    float a = 0.0f, b = 0.0f;
    uint16_t tile = 0;
  };

  struct QelCoArgscoActionMove : QelTask::QelCoArgs {};
  struct QelCoArgscoActionSkip : QelTask::QelCoArgs {};
  struct QelCoArgscoExecuteCellWriteCommand : QelTask::QelCoArgs {
    explicit QelCoArgscoExecuteCellWriteCommand(bool animated) : animated(animated) {}
    bool animated;
  };

  // The plain creation leaves the work definition word at its default.
  cCrack() : cGmkWork(0, 0, 0, 0, 0) {}
  // The creation values are not used.
  cCrack(int32_t, int32_t, int32_t, int32_t, int32_t extra);
  ~cCrack() override;

  static cCrack* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // The writes, in order, ending with kEnd.
  static const cCellWriteCommand* commands();

  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  // 1 plays the crack, 2 rewrites the cells at once; other values nothing.
  void startAction(uint32_t argument);
  void createSeq();
  QelObjSeq* seq() const { return mSeq.get(); }

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionSkip(QEL_CO_PARAMS);
  bool coExecuteCellWriteCommand(QEL_CO_PARAMS);

  // A child task of the crack.
  QelTWeakPointer<QelObjSeq> mSeq;
  QelString mTrackName{"main"};
};

}  // namespace GmkWork94_1
