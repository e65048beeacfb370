#pragma once
// The planet map's always-shown panels: the name of the area the ship flies
// in, in a frame in the corner, and an empty stage-select element that can
// be made by name.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cObjSeq.h"

// Made by name only; it shows nothing.
class cHudStageSelect : public cHudWork {
  QEL_DECLARE_DTI(cHudStageSelect)
 public:
  cHudStageSelect() : cHudStageSelect(0, 0, 0, 0) {}
  cHudStageSelect(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
};

class cHudStageSelectAreaName : public cHudWork {
  QEL_DECLARE_DTI(cHudStageSelectAreaName)
 public:
  using SPtr = QelTSharedPointer<cHudStageSelectAreaName>;
  static constexpr const char* kPackage = "Planet_Select.osb";
  static constexpr int32_t kDrawLayer = 26;
  static constexpr int32_t kSceneLayer = 19;

  cHudStageSelectAreaName() : cHudStageSelectAreaName(0, 0, 0, 0) {}
  cHudStageSelectAreaName(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

  // The name track of an area value (the game manager's cosmos zone):
  // 33 is F-2; values without a row read as area A.
  static const char* areaTrack(int32_t zone);
  // Plays the name of the current zone (1 without a game manager) when the
  // name shown is another.
  void updateAreaName();

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);

  cObjSeq mBaseSeq;
  cObjSeq mNameSeq;
};
