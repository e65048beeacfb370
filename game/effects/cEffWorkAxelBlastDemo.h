#pragma once
// The scenery of the special-attack demo: the hit flash and the electric
// arcs drawn from "Demo_A-Blast.osb" while the cut-in HUD shows them, its
// particles and small explosions, and a blast rising every 6 frames in ten
// reused slots. It creates the cut-in HUD and passes the event script's
// commands on to it; event commands address it as "AXEL_BLAST_EFF".
#include <cstdint>

#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"

class cHudWorkAxelBlastDemo;
struct QelSetPlacement;

class cEffWorkAxelBlastDemo : public cEffWork {
  QEL_DECLARE_DTI(cEffWorkAxelBlastDemo)
 public:
  using SPtr = QelTSharedPointer<cEffWorkAxelBlastDemo>;
  static constexpr uint32_t kWorkDef = 15;
  static constexpr int32_t kSlotCount = 10;
  static constexpr float kBlastPeriod = 6.0f;
  static constexpr float kBlastLife = 32.0f;
  static constexpr uint32_t kSilenceSound = 0x75AD2612u;
  static constexpr int32_t kHudLayer = 18;

  cEffWorkAxelBlastDemo() : cEffWorkAxelBlastDemo(0, 0, 0, 0) {}
  cEffWorkAxelBlastDemo(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffWorkAxelBlastDemo() override;
  static cEffWorkAxelBlastDemo* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Set kind 0x5000F.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t setName);

  // Command 7 with 0 to 4: the HUD's start, layer 26, fire and shoot
  // requests, and its silence with a sound; the rest as any actor.
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coMain(QEL_CO_PARAMS) override;

  bool isShown() const;
  // The live blasts, for the display and the tests.
  int32_t liveBlasts() const;

  QelTWeakPointer<cHudWorkAxelBlastDemo> mHud;
  cObjSeq mHit, mElec, mExplosion, mParticle;
  cObjSeq mBlasts[kSlotCount];
  float mBlastTimes[kSlotCount] = {};
  uint32_t mNextSlot = 0;
  float mBlastCountdown = 0.0f;
};
