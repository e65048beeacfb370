#pragma once
// The application object: the root of all game state. Every scene marks
// itself current here each frame, and game logic draws its random numbers
// from the application's generator.
#include <cstdint>

#include "engine/core/math/QelRand.h"
#include "engine/core/object/QelObject.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/flow/cKeyConfigSet.h"

class cAppData;
class cDataManager;
class cGameManager;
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

  // The save-data image and the game in progress.
  cDataManager* getDataManager() const;
  cGameManager* getGameManager() const;

  uint32_t getRandom() { return mRand.next(); }
  float randFloat() { return mRand.nextFloat(); }
  // Seeds the generator as construction does, from a clock value t.
  void seedRandom(uint32_t t);

  // Logical keys 0 to 39: held, pressed this frame, pressed or repeating.
  bool isKeyOn(int32_t key) const { return mKeyConfig.test(key, cKeyTest::kHeld, nullptr); }
  bool isKeyTrigger(int32_t key) const { return mKeyConfig.test(key, cKeyTest::kPressed, nullptr); }
  bool isKeyRepeat(int32_t key) const { return mKeyConfig.test(key, cKeyTest::kRepeat, nullptr); }
  bool isKeyboardDecideTrigger() const { return mKeyConfig.keyboardDecideTrigger(nullptr); }
  void buildDefaultKeyConfig() { mKeyConfig.buildDefault(); }

  // Background music. A packed id holds the player slot in its low byte and
  // the sub id in the next. The pair that already plays is left running.
  void playBGM(int32_t cue, int32_t id);
  // Fades the music out over `fade` frames (at once for 0 or less) and
  // forgets it.
  void stopBGM(float fade);
  bool isBGMPlaying() const;

  // Five scale factors; the fifth dims the whole picture through the scene
  // manager's level overlay.
  float mScaleFactors[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  // The BGM that plays: cue and packed id, both -1 when none.
  int32_t mBgmCue = -1;
  int32_t mBgmId = -1;
  QelSSoundEng::QelPlayerSPtr mBgm;
  QelRand mRand;
  // The game pad's and the keyboard's key configuration.
  cKeyConfigSet mKeyConfig;

 private:
  QelTWeakPointer<QelObject> mCurrentScene;
  QelTSharedPointer<cAppData> mAppData;
  QelTSharedPointer<cDataManager> mDataManager;
};

// The process-wide application link, for the frame hooks and services that
// run outside any scene; null when none was set.
void setCurrentApplication(cApplication* app);
cApplication* getCurrentApplication();
