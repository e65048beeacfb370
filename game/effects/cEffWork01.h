#pragma once
// The battle effect: one of 28 kinds from "Battle.osb" (guard sparks, hits,
// deaths, flames, frost, smoke, dash dust), each with its track, mirroring,
// looping and sound. It hangs in the unowned effects' task group, so it
// outlives its owner, and ends when its track has played; kind 10 loops
// until its end request.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/effects/cEffWork00.h"

class cEffWork01 : public cEffWork00 {
  QEL_DECLARE_DTI(cEffWork01)
 public:
  using SPtr = QelTSharedPointer<cEffWork01>;
  static constexpr uint32_t kWorkDef = 1;
  static constexpr const char* kPackage = "Battle.osb";

  enum Mirror : uint8_t { kNoMirror = 0, kMirror = 1, kRandomMirror = 2 };
  struct cKindInfo {
    const char* track;
    Mirror mirror;
    bool loop;
    uint32_t soundLabel;  // kNone: the kind has no sound
    uint32_t soundGroup;
  };

  cEffWork01() : cEffWork01(0, 0, 0, 0) {}
  cEffWork01(int32_t a, int32_t b, int32_t c, int32_t d);

  // The effect of the kind (cBattleEffectKind) at the position, turned by
  // angleDeg, on the draw layer; withSound plays the kind's sound.
  static cEffWork00* createBattleEffect(cWork* owner, int32_t kind, float angleDeg, const QelVec3& position,
                                        int32_t drawLayer, bool withSound);
  // The looping spark of the mid-bosses: kind 10 on layer 23 with sound.
  static cEffWork00* createMBsEffect(cWork* owner, const QelVec3& position);
  // The table row of a kind; kinds outside 0 to 27 read the silent "Guard".
  static const cKindInfo& kindInfo(int32_t kind);
};
