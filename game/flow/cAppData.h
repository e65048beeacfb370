#pragma once
// The application's data: the game manager, created and destroyed with it.
#include "engine/core/object/QelObject.h"
#include "game/flow/cGameManager.h"

class cAppData : public QelObject {
  QEL_DECLARE_DTI(cAppData)
 public:
  using SPtr = QelTSharedPointer<cAppData>;
  cAppData() : mGameManager(new cGameManager) {}

  cGameManager::SPtr mGameManager;
};
