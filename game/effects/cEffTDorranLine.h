#pragma once
// The host of line effects: it keeps a list of lines, updates them once a
// frame after its owner's weapons have set their end points, and ends them
// together when its owner goes, by fading them out or by playing an end
// track on them. It is removed once its last line has gone.
#include <cstdint>
#include <list>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "game/actor/cEffWork.h"
#include "game/effects/cLineEffectData.h"

class cEffTDorranLine : public cEffWork {
  QEL_DECLARE_DTI(cEffTDorranLine)
 public:
  using SPtr = QelTSharedPointer<cEffTDorranLine>;
  static constexpr uint32_t kWorkDef = 9;
  static constexpr int32_t kSceneLayer = 8;
  // The end track that means: fade the lines out.
  static constexpr uint32_t kFadeOut = cLineEffectBaseData::kNone;

  cEffTDorranLine() : cEffTDorranLine(0, 0, 0, 0, 0) {}
  cEffTDorranLine(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context);

  static cEffTDorranLine* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The host of the owner's lines, last on scene task group 8 at its origin.
  static cEffTDorranLine* create(cWork* owner, uint32_t endTrack = kFadeOut);
  // A new line set up with this host; null once the host is ending.
  cLineElectricalEffectData* addElectricalLine(const cLineEffectSetup& setup);
  cLineEffectData* addLine(const cLineEffectSetup& setup);
  // Updates every line, dropping those that answer false; while ending,
  // false once none is left.
  bool updateLines();
  // Fades every line out, or changes them all to the end track.
  void endLines();
  // Ends the lines and refuses new ones.
  void requestEnd() { mEnding = true; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coEndCheck(QEL_CO_PARAMS);

  std::list<cLineEffectBaseData::SPtr> mLines;
  QelTWeakPointer<cWork> mOwner;
  uint32_t mEndTrack = kFadeOut;
  bool mEnding = false;

 private:
  template <class Line>
  Line* add(const cLineEffectSetup& setup);
};

// A sprite that follows its owner and notes the owner's movement of the
// last frame; it ends when finished or when the owner goes. Its sprite is
// made empty and nothing draws into it.
class cEffTDorranAfterImageLine : public cEffWork {
  QEL_DECLARE_DTI(cEffTDorranAfterImageLine)
 public:
  using SPtr = QelTSharedPointer<cEffTDorranAfterImageLine>;
  static constexpr uint32_t kWorkDef = 9;

  cEffTDorranAfterImageLine() : cEffTDorranAfterImageLine(0, 0, 0, 0, 0) {}
  cEffTDorranAfterImageLine(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context);

  bool coMain(QEL_CO_PARAMS) override;
  bool coMainType00(QEL_CO_PARAMS);

  QelSOSprite::SPtr mSprite;
  QelTWeakPointer<cWork> mOwner;
  QelVec3 mMove;
  bool mFinished = false;
};
