/*
 * Builds, restarts and tears down the root object of the game, and answers its language, key,
 * display and music requests. Construction loads the resident resources, creates the main view and
 * boots the first scene through startBoot, then sets the current-application link and the
 * save-data image that the game manager fills. startBoot can run again later, and replaces the
 * scene manager while the view stays. Scenes, view and application link are held weakly here, so
 * their getters can return null.
 */
#include "game/flow/cApplication.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/objseq/QelSetLayerLoaders.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "engine/platform/app/QelProgramEnd.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/app/QelTimer.h"
#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "engine/platform/sound/QelResSound.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelTextEncoding.h"
#include "game/flow/cAppData.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cGameStateHash.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "port/store/QelPortStore.h"

QEL_DEFINE_DTI(cApplication, QelObject)

namespace {

void hashApplication(QelStateHasher& hasher, void* app) {
  // The void pointer must come from a cApplication pointer, as the constructor's registration
  // passes it; the cast checks nothing.
  hashGameState(hasher, *static_cast<const cApplication*>(app));
}

// A weak link: it does not keep the application alive.
QelTWeakPointer<cApplication> sCurrentApplication;

// The seconds since 1970 of the local clock; in frame-exact runs the chosen
// clock seed instead, so that a replay draws the same numbers.
uint32_t clockSeconds() {
  if (qelFrameExact()) return qelClockSeed();
  QelDateTime now;
  now.setNow();
  return static_cast<uint32_t>(now.mEpochSeconds.toInt64());
}

// The position is the language index, so a reordering would change what a stored index means: 0 is
// "ja", 11 is "ko".
constexpr const char* kLanguageCodes[cApplication::kLanguageCount] = {"ja", "en", "fr", "it", "de", "es",
                                                                       "pt", "ru", "nl", "zh-cn", "zh-tw", "ko"};

struct NamedColour {
  const char* name;
  QelSFontEng::Color colour;
};
constexpr NamedColour kColourNames[] = {
    {"black", {0, 0, 0, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"white", {1, 1, 1, 1}},   {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},  {"magenta", {1, 0, 1, 1}},
    {"cyan", {0, 1, 1, 1}},    {"orange", {1, 0.5f, 0, 1}},
};

// The other pad's button glyphs are drawn with the glyphs of the pad the
// fonts carry.
constexpr const char* kGlyphAliases[][2] = {
    {"NX_BtnHome", "Xbox_XboxBtn"}, {"NX_BtnPlus", "Xbox_Start"},  {"NX_BtnMinus", "Xbox_Back"},
    {"NX_BtnLS", "Xbox_LS"},        {"NX_BtnRS", "Xbox_RS"},       {"NX_BtnZR", "Xbox_BtnRT"},
    {"NX_BtnZL", "Xbox_BtnLT"},     {"NX_BtnR", "Xbox_BtnRB"},     {"NX_BtnL", "Xbox_BtnLB"},
    {"NX_BtnY", "Xbox_BtnY"},       {"NX_BtnX", "Xbox_BtnX"},      {"NX_BtnB", "Xbox_BtnB"},
    {"NX_BtnA", "Xbox_BtnA"},       {"NX_LS", "Xbox_LS"},          {"NX_RS", "Xbox_RS"},
    {"NX_StkL", "Xbox_StkL"},       {"NX_StkR", "Xbox_StkR"},      {"DPad", "Xbox_Key"},
    {"DPadUp", "Xbox_KeyUp"},       {"DPadDown", "Xbox_KeyDown"},  {"DPadLeft", "Xbox_KeyLeft"},
    {"DPadRight", "Xbox_KeyRight"}, {"DPadUpDown", "Xbox_KeyUpDown"}, {"DPadLeftRight", "Xbox_KeyLeftRight"},
};

void giveFontEngineLanguage(int32_t index) {
  QelSFontEng* fonts = QelSFontEng::getInstance();
  const char* code = cApplication::languageCode(index);
  // An index outside the table has no code and leaves the font engine's language as it was.
  if (fonts && code) fonts->mLanguage = code;
}

// The main view's handler: it keeps the application alive as long as the
// toolkit keeps the view, takes the keyboard, and holds the view unscaled.
class cWndMainViewHandler : public QelWnd::QelHandler {
 public:
  explicit cWndMainViewHandler(cApplication* app) : mApp(app) {}
  void canFocus(QelWnd*, uint8_t& accept) override { accept = 1; }
  void layout(QelWnd* w) override {
    w->mLocalMatrix.setScaling(QelVec3(1.0f, 1.0f, 1.0f));
    // Only the first of the five factors is reset; the others, with the dimming one, keep their
    // values through a layout.
    mApp->mScaleFactors[0] = 1.0f;
  }

 private:
  cApplication::SPtr mApp;
};
}  // namespace

// The application data is made in the initialiser list because createMainView runs startBoot,
// which already asks for the game manager.
cApplication::cApplication() : mAppData(new cAppData) {
  // Set layers load the packages of the kinds they place before any appears.
  qelInstallSetLayerLoaders();
  mLanguage = getSteamLanguage();
  if (QelSSoundEng::getInstance())
    keepResident(mResidentSounds, new QelResUpdaterLoadSound("Sounds/GROUP_TRV2_COMMON"));
  if (QelSFontEng* fonts = QelSFontEng::getInstance()) {
    giveFontEngineLanguage(mLanguage);
    keepResident(mResidentFonts, new QelResUpdaterLoadBFB);
    keepResident(mResidentFonts, new QelResUpdaterLoadBFB);
    for (const NamedColour& c : kColourNames) fonts->mColorNames[hashName(c.name)] = c.colour;
    for (const auto& alias : kGlyphAliases) fonts->setGlyphAlias(hashName(alias[0]), alias[1]);
  }
  createMainView();
  buildDefaultKeyConfig();
  applyGameKeyRepeat();
  seedRandom(clockSeconds());
  // Before the data manager: the game manager writes its default code
  // columns into the image through the current application.
  setCurrentApplication(this);
  mDataManager = new cDataManager;
  // Creates the image and its block layout; it has to run before initSystemData, which writes into
  // that image.
  mDataManager->init();
  getGameManager()->initSystemData(this);
  qelAddStateHashField(&hashApplication, this);
}

cApplication::~cApplication() {
  // Takes back the same function and pointer pair that the constructor registered, before any
  // member goes, so that no hash reads a half-destroyed application.
  qelRemoveStateHashField(&hashApplication, this);
  mCurrentScene.reset();
  if (mSceneManager) mSceneManager->detach();
  mSceneManager.reset();
  // Clears the link only if it still points here; an application made current in the meantime
  // keeps it.
  if (sCurrentApplication.get() == this) sCurrentApplication.reset();
  mDataManager.reset();
  mAppData.reset();
  mBgm.reset();
  mResidentSounds.clear();
  mResidentPackages.clear();
  mResidentFonts.clear();
}

// The list takes ownership of the new loader. createMainView goes on using its raw pointer after
// this call, which is valid because the list holds the object.
void cApplication::keepResident(std::vector<QelTSharedPointer<QelResUpdater>>& list, QelResUpdater* loader) {
  list.emplace_back(loader);
}

void cApplication::createMainView() {
  QelSWndEng* wnd = QelSWndEng::getInstance();
  QelSSceneGraphEng* graphs = QelSSceneGraphEng::getInstance();
  // The view draws through the default pass, made in the first frame.
  if (!wnd || !wnd->rootView() || !graphs || !graphs->defaultRenderingPass()) return;
  // Read at once: the scene manager's overlays bind "black.osb" and every
  // scene builds its passes from "Shader.osb" as soon as they are created.
  // Without them nothing could ever be seen: the program ends, naming the file.
  for (const char* name : {"black.osb", "Shader.osb"}) {
    QelResUpdaterLoadOSB* loader = new QelResUpdaterLoadOSB(name, QelResUpdaterLoadOSB::Mode::kSynchronous);
    keepResident(mResidentPackages, loader);
    // Loading is synchronous, so the status is already final here. On failure the method returns
    // before a view exists, and startBoot is not run.
    if (loader->status() != QelResUpdater::kStatusLoaded) {
      qelEndOnMissingData(name, kQelPathPlatform, loader->failureReason());
      return;
    }
  }
  QelWndView* view = new QelWndView(nullptr);
  float width = 0, height = 0;
  wnd->screenSize(width, height);
  view->setRect(0, 0, width, height);
  view->mStretchX = 1;
  view->mStretchY = 1;
  view->mName = "MainView";
  if (QelSceneGraph::QelPassContext* ctx = view->passContext()) {
    const float black[4] = {0, 0, 0, 1};
    std::memcpy(ctx->mClearColor, black, sizeof black);
  }
  view->addHandler(new cWndMainViewHandler(this));
  // The draw root and the view link must be set before startBoot, which hands both to the new
  // scene manager.
  mMainParams.mParent = view;
  mMainView = view;
  if (QelSSetEng* sets = QelSSetEng::getInstance()) sets->registerSetKinds();
  startBoot();
}

cSceneManager* cApplication::getSceneManager() const { return mSceneManager.get(); }

QelWndView* cApplication::getMainView() const { return mMainView.get(); }

const QelWnd* cApplication::keyView() const { return mMainView.get(); }

// Old state is dropped before the new scene manager is made: first the game flags, then the scene
// link, then the old manager. Without a view it still clears these and stops the music, but makes
// no manager.
void cApplication::startBoot(int32_t) {
  QelWndView* view = getMainView();
  QelSWndEng* wnd = QelSWndEng::getInstance();
  if (wnd && view) wnd->setFocus(view);
  if (cGameManager* game = getGameManager()) game->clearGameFlags();
  mCurrentScene.reset();
  // The view's task list was given the manager too, so it is detached before this reference is
  // released.
  if (mSceneManager) mSceneManager->detach();
  mSceneManager.reset();
  if (QelSInputEng* input = QelSInputEng::getInstance()) input->suspended = 0;
  if (view) {
    mSceneManager = new cSceneManager(this, view, &mMainParams);
    view->windowTasks()->addChild(mSceneManager.get());
    mSceneManager->pushScene("cSceneBoot", nullptr, true, false);
  }
  // Also forgets the cue and id, so the boot scene can start the same music afresh.
  stopBGM(0.0f);
}

cDataManager* cApplication::getDataManager() const { return mDataManager.get(); }

// Null once the destructor has dropped the application data, so callers during teardown must
// check.
cGameManager* cApplication::getGameManager() const { return mAppData ? mAppData->mGameManager.get() : nullptr; }

void cApplication::setCurrentScene(cScene* scene) { mCurrentScene = scene; }

// The downcast holds because setCurrentScene, which takes a cScene, is the only place that stores
// a scene in the link.
cScene* cApplication::getCurrentScene() const { return static_cast<cScene*>(mCurrentScene.get()); }

// Language.

const char* cApplication::languageCode(int32_t index) {
  return index >= 0 && index < kLanguageCount ? kLanguageCodes[index] : nullptr;
}

void cApplication::setLanguage(int32_t index) {
  mLanguage = languageCode(index) ? index : kLanguageEnglish;
  // The fallback is dropped with every change, so setFallbackLanguage has to be called after this
  // method, not before.
  mLanguage2 = -1;
  giveFontEngineLanguage(mLanguage);
}

int32_t cApplication::getSteamLanguage() {
  QelStoreApps* apps = qelStoreApps();
  if (!apps) return getSystemLanguage();
  const char* language = apps->getCurrentGameLanguage();
  // Only the exact name "japanese" selects 0; a null name counts as English.
  return language && std::string(language) == "japanese" ? 0 : kLanguageEnglish;
}

int32_t cApplication::getSystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset. The first one with a value decides alone: LC_ALL "C" with
    // LANG "ja_JP.UTF-8" gives English.
    if (value == nullptr || *value == '\0') continue;
    return std::strncmp(value, "ja", 2) == 0 ? 0 : kLanguageEnglish;
  }
  return kLanguageEnglish;
}

// Keys and display.

bool cApplication::softResetRequested() const {
  if (!isSoftResetAllowed()) return false;
  bool pressed = false;
  for (int32_t key : kSoftResetKeys) {
    if (!isKeyOn(key)) return false;
    // At least one key must be new in this frame, or the reset would be requested again in each
    // frame while the four stay held.
    pressed = pressed || isKeyTrigger(key);
  }
  return pressed;
}

bool cApplication::windowSize(int32_t sizeIndex, int32_t& width, int32_t& height) {
  const bool known = sizeIndex >= 0 && sizeIndex <= 3;
  // Index 2 gives factor 3, so 1248 x 720; index 7 is unknown and gives the same size, but false.
  const int32_t factor = known ? sizeIndex + 1 : 3;
  width = 416 * factor;
  height = 240 * factor;
  return known;
}

void cApplication::requestWindowMode(bool windowed, int32_t sizeIndex) {
  QelDisplayMode& mode = qelDisplayMode();
  const uint8_t wanted = windowed ? 1 : 0;
  if (wanted != mode.windowed) {
    mode.requestedWindowed = wanted;
    mode.switchPending = 1;
  }
  // A full-screen request leaves the requested window size untouched.
  if (!windowed) return;
  int32_t width = 0, height = 0;
  windowSize(sizeIndex, width, height);
  // The largest size, 1664 x 960, fits in 16 bits.
  mode.requestedWidth = static_cast<uint16_t>(width);
  mode.requestedHeight = static_cast<uint16_t>(height);
  mode.sizeRequestPending = 1;
}

bool cApplication::updateMenuCursor(int32_t& cursor, int32_t count) const {
  const bool up = isKeyRepeat(kKeyUp);
  if (!up && !isKeyRepeat(kKeyDown)) return false;
  if (count <= 0) {
    cursor = 0;
    return false;
  }
  const int32_t before = cursor;
  if (up) {
    if (cursor < 0) {
      cursor = count - 1;
    } else {
      // A cursor past the end is first pulled to the last entry: with 4 entries, 9 becomes 3 and
      // moves up to 2, while 0 wraps to 3.
      const int32_t m = std::min(cursor, count - 1);
      cursor = m > 0 ? m - 1 : count - 1;
    }
  } else {
    // With 4 entries, 9 is clamped to 3 and wraps to 0, and 1 moves to 2.
    const int32_t m = std::clamp(cursor, 0, count - 1);
    cursor = m < count - 1 ? m + 1 : 0;
  }
  // With a single entry the cursor wraps onto itself, so a key press reports no change.
  return cursor != before;
}

// Music.

void cApplication::playBGM(int32_t cue, int32_t id) {
  // Compares the recorded pair and does not ask the player, so restarting the same cue needs a
  // stopBGM first.
  if (cue == mBgmCue && id == mBgmId) return;
  stopBGM(0.0f);
  QelSSoundEng* sound = QelSSoundEng::getInstance();
  if (!sound) return;
  // Unpacks the id: 0x0305 gives player slot 5 and sub id 3.
  mBgm = sound->play(static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>((id >> 8) & 0xFF),
                     static_cast<uint32_t>(cue), 1.0f, 1.0f, nullptr);
  mBgmCue = cue;
  mBgmId = id;
}

void cApplication::stopBGM(float fade) {
  // The fade must be requested before the reference is dropped. From then on isBGMPlaying answers
  // false, even if the fade is still running.
  if (mBgm && mBgm->isPlaying()) mBgm->stopWithFade(fade);
  mBgm.reset();
  mBgmCue = -1;
  mBgmId = -1;
}

bool cApplication::isBGMPlaying() const { return mBgm && mBgm->isPlaying(); }

void cApplication::seedRandom(uint32_t t) {
  // The products wrap modulo 2^32, which is well defined for unsigned values: t = 100 gives
  // 3755744308 as the first word. Equal t values give equal random sequences.
  mRand.seed(t * 123456789u, t * 23456789u, t * 3456789u, t * 456789u);
}

void setCurrentApplication(cApplication* app) { sCurrentApplication = app; }

// Null also after the linked application has been destroyed.
cApplication* getCurrentApplication() { return sCurrentApplication.get(); }
