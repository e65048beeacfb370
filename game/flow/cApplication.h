#pragma once
// The application object: the root of all game state. Every scene marks
// itself current here each frame, and game logic draws its random numbers
// from the application's generator.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/math/QelRand.h"
#include "engine/core/object/QelObject.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/flow/cKeyConfigSet.h"

class QelResUpdater;
class QelWnd;
class QelWndView;
class cAppData;
class cDataManager;
class cGameManager;
class cScene;
class cSceneManager;

class cApplication : public QelObject {
  QEL_DECLARE_DTI(cApplication)
 public:
  using SPtr = QelTSharedPointer<cApplication>;

  // Without the window toolkit (headless game-state tests) the application
  // has no view, no scene manager and no boot scene; without the sound or
  // font engine it keeps no sounds or fonts resident.
  cApplication();
  ~cApplication() override;

  static constexpr int32_t kLanguageCount = 12;
  static constexpr int32_t kLanguageEnglish = 1;
  // Bit 0 of mFlags: the soft-reset key combination is accepted.
  static constexpr uint32_t kFlagSoftReset = 1u;
  // Logical keys of the soft reset and of the menu cursor.
  static constexpr int32_t kSoftResetKeys[4] = {16, 17, 38, 39};
  static constexpr int32_t kKeyUp = 24, kKeyDown = 25;

  // Starts the game again at the boot scene: the main view takes the
  // keyboard, game progress is dropped, a new scene manager replaces the old
  // one and the music stops. The argument is not used.
  void startBoot(int32_t unused = 0);
  // The main view's scene manager, the main view and the root its game
  // objects are drawn under; null without the window toolkit.
  cSceneManager* getSceneManager() const;
  QelWndView* getMainView() const;
  QelObjParams* mainDrawRoot() { return &mMainParams; }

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

  // The language index (0 Japanese, 1 English), the fallback language (-1
  // none) and the font engine's code of an index ("ja", "en", ...; null
  // outside the table).
  int32_t getLanguage() const { return mLanguage; }
  int32_t getFallbackLanguage() const { return mLanguage2; }
  // A language whose texts stand in where a table lacks the set one (-1 none).
  void setFallbackLanguage(int32_t index) { mLanguage2 = index; }
  // An index outside the table (a damaged settings byte) is taken as English.
  void setLanguage(int32_t index);
  static const char* languageCode(int32_t index);
  // The language of a first start, before any save holds one: 1 when the
  // store reports any language but "japanese", else 0; without the store,
  // the system's (getSystemLanguage).
  static int32_t getSteamLanguage();
  // The system locale's language: the first of LC_ALL, LC_MESSAGES and LANG
  // that is set; 0 when it names Japanese ("ja..."), else English.
  static int32_t getSystemLanguage();

  void setSoftResetAllowed(bool allowed) { mFlags = allowed ? (mFlags | kFlagSoftReset) : (mFlags & ~kFlagSoftReset); }
  bool isSoftResetAllowed() const { return (mFlags & kFlagSoftReset) != 0; }
  // True when the four soft-reset keys are held and one of them was pressed
  // this frame, while the combination is allowed.
  bool softResetRequested() const;

  // Asks the frame window for a display change, carried out in its next
  // update: a switch when `windowed` differs from the current mode, and when
  // windowed also the client size of the index.
  void requestWindowMode(bool windowed, int32_t sizeIndex);
  // The client size of a window size index: 416 x 240 times 1 to 4. An index
  // outside 0 to 3 gives the default, 1248 x 720, and false.
  static bool windowSize(int32_t sizeIndex, int32_t& width, int32_t& height);

  // Moves a menu cursor over `count` entries by the up and down keys (with
  // auto-repeat), wrapping at both ends; up wins over down. True when the
  // cursor changed. With no entries a key sets the cursor to 0 (false).
  bool updateMenuCursor(int32_t& cursor, int32_t count) const;

  // Logical keys 0 to 39: held, pressed this frame, pressed or repeating.
  // Nothing is reported while another toolkit window (the quit box) holds
  // the keyboard.
  bool isKeyOn(int32_t key) const { return mKeyConfig.test(key, cKeyTest::kHeld, keyView()); }
  bool isKeyTrigger(int32_t key) const { return mKeyConfig.test(key, cKeyTest::kPressed, keyView()); }
  bool isKeyRepeat(int32_t key) const { return mKeyConfig.test(key, cKeyTest::kRepeat, keyView()); }
  bool isKeyboardDecideTrigger() const { return mKeyConfig.keyboardDecideTrigger(keyView()); }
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
  uint32_t mFlags = kFlagSoftReset;
  // The font of Japanese and English texts: 0 the bitmap font, 1 the outline
  // font; every other language is always drawn with the outline font.
  int32_t mFontChoice = 0;

 private:
  // The window whose keyboard focus leaves the game keys active.
  const QelWnd* keyView() const;
  void createMainView();
  void keepResident(std::vector<QelTSharedPointer<QelResUpdater>>& list, QelResUpdater* loader);

  QelTSharedPointer<cSceneManager> mSceneManager;
  // The toolkit owns the view; its handler keeps the application alive.
  QelTWeakPointer<QelWndView> mMainView;
  // The root of the main view's game objects.
  QelObjParams mMainParams;
  QelTWeakPointer<QelObject> mCurrentScene;
  // Loaders kept for the whole run: sound groups, object sequences, fonts.
  std::vector<QelTSharedPointer<QelResUpdater>> mResidentSounds;
  std::vector<QelTSharedPointer<QelResUpdater>> mResidentPackages;
  std::vector<QelTSharedPointer<QelResUpdater>> mResidentFonts;
  int32_t mLanguage = 0;
  int32_t mLanguage2 = -1;
  QelTSharedPointer<cAppData> mAppData;
  QelTSharedPointer<cDataManager> mDataManager;
};

// The process-wide application link, for the frame hooks and services that
// run outside any scene; null when none was set.
void setCurrentApplication(cApplication* app);
cApplication* getCurrentApplication();
