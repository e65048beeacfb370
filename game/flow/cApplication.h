#pragma once
// The application object: the root of all game state. Every scene marks
// itself current here each frame, and game logic draws its random numbers
// from the application's generator.
#include <cstdint>

#include "engine/core/math/QelRand.h"
#include "engine/core/object/QelObject.h"

class cScene;

class cApplication : public QelObject {
  QEL_DECLARE_DTI(cApplication)
 public:
  using SPtr = QelTSharedPointer<cApplication>;

  cApplication();
  ~cApplication() override;

  // Points the current-scene link at the scene, or clears it with null.
  void setCurrentScene(cScene* scene);
  cScene* getCurrentScene() const;

  uint32_t getRandom() { return mRand.next(); }
  float randFloat() { return mRand.nextFloat(); }
  // Seeds the generator as construction does, from a clock value t.
  void seedRandom(uint32_t t);

  QelRand mRand;

 private:
  QelTWeakPointer<QelObject> mCurrentScene;
};

// The process-wide application link, for the frame hooks and services that
// run outside any scene; null when none was set.
void setCurrentApplication(cApplication* app);
cApplication* getCurrentApplication();
