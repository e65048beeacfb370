/*
 * Runs the life of a planet map panel and gives derived panels their window, text and planet name
 * helpers. coMain starts the first state and then calls onFrame each frame, while the state
 * coroutines pass control on through changeTo: wait for a request, open, wait for the close,
 * close. mStyle chooses between two sets of these coroutines: without a style they read the two
 * request bytes, with one they follow mPanelFlags and call the opening hooks. The button panel
 * uses the second set and renews its label on each opening.
 */
#include "game/menus/cHudStageSelectInfo.h"

#include <cstdio>
#include <iterator>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelHashName.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudSeqTools.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cMenuSeq.h"
#include "game/menus/cStageSelectView.h"

QEL_DEFINE_DTI(cHudStageSelectInfoBase, cHudWork)
QEL_DEFINE_DTI(cHudStageSelectBtnInfo, cHudStageSelectInfoBase)

namespace {

using Base = cHudStageSelectInfoBase;

struct PlanetName {
  const char* label;
  int32_t unlockFlag;
};
// The position is the large planet's index. Indices 4 and 5 share the label "PLANET_F" but unlock
// by different flags, 142 and 144.
constexpr PlanetName kLargePlanets[] = {{"PLANET_A", 96},  {"PLANET_B", 107}, {"PLANET_C", 119}, {"PLANET_E", 131},
                                        {"PLANET_F", 142}, {"PLANET_F", 144}, {"PLANET_G", 153}};
constexpr const char* kMediumPlanets[] = {
    "PLANET_A_1", "PLANET_A_2", "PLANET_A_3", "PLANET_B_1", "PLANET_B_2", "PLANET_B_3", "PLANET_B_4", "PLANET_C_1",
    "PLANET_C_2", "PLANET_C_3", "PLANET_C_4", "PLANET_D_1", "PLANET_D_2", "PLANET_D_3", "PLANET_D_4", "PLANET_E_1",
    "PLANET_E_2", "PLANET_E_3", "PLANET_F_1", "PLANET_F_2", "PLANET_G_1", "PLANET_G_2", "PLANET_G_3", "PLANET_G_4"};
// Medium planets have consecutive unlock flags, so the order of kMediumPlanets is also the flag
// order: index 0 is flag 262 and index 23 is flag 285.
constexpr int32_t kMediumUnlockFlag = 262;

// Indexed by Action, so the order must follow that enum. Both sets of coroutines register under
// these same names.
constexpr const char* kActionNames[] = {"coActionOutWait", "coActionIn", "coActionInWait", "coActionOut"};
constexpr float kBaseOpeningFrames = 16.0f;

// The scene's index comes from the map objects; OMEGA (large 7) and
// anything past a table have no row.
void reportIndex(const char* table, int32_t index) {
  // One marker serves both tables, so only the first bad index of either is printed. The name
  // getters may then be called every frame without flooding the output.
  static bool reported = false;
  if (!reported) std::fprintf(stderr, "stage select: %s index %d has no row; shown as unknown\n", table, index);
  reported = true;
}

}  // namespace

Base::cHudStageSelectInfoBase(int32_t a, int32_t b, int32_t c, int32_t d) : Base(nullptr, a, b, c, d) {}

Base::cHudStageSelectInfoBase(const PanelStyle* style, int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWork(a, b, c, d), mStyle(style) {
  // Gives every panel a hidden window from the start; a derived panel may load it again on its own
  // layer in coInitialize.
  mWindow.load(kPackage, this, 27);
  setWindowVisible(false);
}

Base::~cHudStageSelectInfoBase() = default;

const char* Base::largePlanetName(int32_t index) {
  if (index < 0 || index >= int32_t(std::size(kLargePlanets))) {
    reportIndex("large planet", index);
    return kUnknownPlanet;
  }
  return isGameFlagSet(kLargePlanets[index].unlockFlag) ? kLargePlanets[index].label : kUnknownPlanet;
}

const char* Base::mediumPlanetName(int32_t index) {
  if (index < 0 || index >= int32_t(std::size(kMediumPlanets))) {
    reportIndex("medium planet", index);
    return kUnknownPlanet;
  }
  return isGameFlagSet(kMediumUnlockFlag + index) ? kMediumPlanets[index] : kUnknownPlanet;
}

// Both tables are indexed by Action and must keep its order. States change only through here, so a
// panel stays with the set its style chose.
void Base::changeTo(Action action) {
  static constexpr Coroutine kPlain[kActionCount] = {
      static_cast<Coroutine>(&Base::coActionOutWait), static_cast<Coroutine>(&Base::coActionIn),
      static_cast<Coroutine>(&Base::coActionInWait), static_cast<Coroutine>(&Base::coActionOut)};
  static constexpr Coroutine kFlags[kActionCount] = {
      static_cast<Coroutine>(&Base::coFlagOutWait), static_cast<Coroutine>(&Base::coFlagIn),
      static_cast<Coroutine>(&Base::coFlagInWait), static_cast<Coroutine>(&Base::coFlagOut)};
  changeAction(mStyle ? kFlags[action] : kPlain[action], hashName(kActionNames[action]));
}

// getTrackHash is virtual, so the derived panel decides the track at the moment of playing.
void Base::playWindow(uint8_t kind) { mWindow.play(getTrackHash(kind)); }

void Base::setWindowVisible(bool visible) { setHudSeqVisible(mWindow.get(), visible); }

bool Base::isWindowEnded() const { return isHudSeqEnded(mWindow.get()); }

QelTSharedPointer<cHudTextBase> Base::makeText(int32_t layer, const QelVec3& at) {
  QelTSharedPointer<cHudTextBase> text(new cHudTextBase);
  text->createTextSprite(kTextTable, layer, 0, 0);
  text->setControllerPosition(at);
  text->QelObjParams::mVisible = 0;
  text->setContextWord(getContextWord());
  text->mLayerIndex = mLayerIndex;
  // The task link and the transform link are separate. The button panel later replaces only
  // mParent and leaves the text a child task of the panel.
  addChild(text.get());
  text->QelObjParams::mParent = this;
  return text;
}

QelVec3 Base::reloadWindow(int32_t layer) {
  mWindow.load(kPackage, this, layer);
  playWindow(kTrackIn);
  setWindowVisible(true);
  QelVec3 at;
  getNodeLocalPos(mWindow.get(), hashName("System_Text"), at);
  return at;
}

uint32_t Base::trackOf(const char* const (&tracks)[3], uint8_t kind) {
  return kind < std::size(tracks) ? hashName(tracks[kind]) : 0;
}

bool Base::isGameFlagSet(int32_t flag) {
  const cGameManager* game = getGameManager();
  return game && game->isGameFlag(flag);
}

bool Base::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Starts a styled panel as 0x48, closed and closing. The bits are added, not assigned, so an
  // open request that the scene has already set is kept.
  if (mStyle) mPanelFlags |= kClosed | kClosing;
  changeTo(kActOutWait);
  for (;;) {
    onFrame();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Idles for good without changing state.
bool Base::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool Base::coActionOutWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setWindowVisible(false);
  while (!mOpenRequest) QEL_CO_YIELD();
  // Taking the request clears it, so one request opens the panel once.
  mOpenRequest = 0;
  changeTo(kActIn);
  QEL_CO_END();
}

bool Base::coActionIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setWindowVisible(true);
  playWindow(kTrackIn);
  // The steady track follows after 16 frames, whatever the length of the in-track.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBaseOpeningFrames));
  playWindow(kTrackSteady);
  changeTo(kActInWait);
  QEL_CO_END();
}

bool Base::coActionInWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mCloseRequest) QEL_CO_YIELD();
  // A close asked for during the opening stays in the byte until this state reads it, so the
  // opening always plays to its end first.
  mCloseRequest = 0;
  changeTo(kActOut);
  QEL_CO_END();
}

bool Base::coActionOut(QEL_CO_PARAMS) {
  // The player is polled over several frames, so it is held in the coroutine's locals and not in a
  // plain local variable.
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN();
  L.player = mWindow.play(getTrackHash(kTrackOut));
  onClose();
  while (!isHudTrackEnded(L.player.get())) QEL_CO_YIELD();
  changeTo(kActOutWait);
  QEL_CO_END();
}

// The request bit stays set while the scene is absent or runs a sub-screen, so a panel that needs
// the scene opens as soon as that ends. Other styles open at once.
bool Base::coFlagOutWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mPanelFlags & kOpenRequest) {
      const cStageSelectView* scene = getStageSelectView();
      if (!mStyle->needsScene || (scene && !(scene->stateFlags() & cStageSelectView::kSubScreenFlag))) break;
    }
    QEL_CO_YIELD();
  }
  // A closed panel with a request, 0x49, becomes 0x28 here. kClosed stays set until the opening
  // has finished.
  mPanelFlags = (mPanelFlags & ~(kOpenRequest | kClosing)) | kOpening;
  onOpenStart();
  changeTo(kActIn);
  QEL_CO_END();
}

// Order of the hooks: onOpenEntry once the window is visible and moving, onOpened once it stands
// on the steady track, and only then the kOpen bit. A scene that sees kOpen can rely on onOpened
// having run.
bool Base::coFlagIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setWindowVisible(true);
  playWindow(kTrackIn);
  if (mStyle->endsAfterClose) playHudSound(kOpenSound);
  onOpenEntry();
  if (mStyle->openingFrames > 0.0f) {
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mStyle->openingFrames));
  } else {
    while (!isWindowEnded()) QEL_CO_YIELD();
  }
  playWindow(kTrackSteady);
  onOpened();
  mPanelFlags = (mPanelFlags & ~kClosed) | kOpen;
  changeTo(kActInWait);
  QEL_CO_END();
}

bool Base::coFlagInWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!(mPanelFlags & kCloseRequest)) QEL_CO_YIELD();
  // An open panel with a close request, 0x26, becomes 0x42: closing, with kOpen still set until
  // the out-track has ended.
  mPanelFlags = (mPanelFlags & ~(kCloseRequest | kOpening)) | kClosing;
  changeTo(kActOut);
  QEL_CO_END();
}

bool Base::coFlagOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Only styles that end after closing get the onClose call; a reusable panel goes straight to its
  // out-track.
  if (mStyle->endsAfterClose) {
    // The contents go first; the window closes on the next frame.
    onClose();
    QEL_CO_YIELD();
    playWindow(kTrackOut);
    playHudSound(kCloseSound);
    QEL_CO_YIELD();
  } else {
    playWindow(kTrackOut);
  }
  while (!isWindowEnded()) QEL_CO_YIELD();
  // 0x42 becomes 0x48, the same state a styled panel starts in, so a reusable panel can take the
  // next open request.
  mPanelFlags = (mPanelFlags & ~kOpen) | kClosed;
  if (mStyle->endsAfterClose) setKill(true);
  else changeTo(kActOutWait);
  QEL_CO_END();
}

namespace {
// Needs the scene, opens for as long as the in-track plays, and can be opened again.
constexpr Base::PanelStyle kButtonStyle = {true, 0.0f, false};
}  // namespace

cHudStageSelectBtnInfo::cHudStageSelectBtnInfo(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudStageSelectInfoBase(&kButtonStyle, a, b, c, d) {}

cHudStageSelectBtnInfo::~cHudStageSelectBtnInfo() = default;

uint32_t cHudStageSelectBtnInfo::getTrackHash(uint8_t kind) {
  static constexpr const char* kTracks[] = {"Info_Base_In", "Info_Base", "Info_Base_Out"};
  return trackOf(kTracks, kind);
}

// The one text object is reused for every target, so the colour is written each time: without
// that, the dim colour of a locked warp hole would stay on the next planet's name. A panel kind
// without a label resets the colour but leaves the string as it was.
void cHudStageSelectBtnInfo::updateText() {
  const cStageSelectView* scene = getStageSelectView();
  cHudTextBase* text = mNameText.get();
  if (!scene || !text) return;
  static constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float* colour = kWhite;
  const char* label = nullptr;
  switch (scene->panelKind()) {
    case cStageSelectView::kLargePlanet:
      label = largePlanetName(scene->selectedPlanetIndex());
      break;
    case cStageSelectView::kMediumPlanet:
      label = mediumPlanetName(scene->selectedPlanetIndex());
      break;
    case cStageSelectView::kWarpHole:
      label = kWarpHoleName;
      if (!scene->isSelectedPlanetOpen()) colour = kLockedColour;
      break;
    default:
      break;
  }
  if (cTextSprite* sprite = text->textSprite())
    for (int i = 0; i < 4; ++i) sprite->mLocalColor[i] = colour[i];
  if (label) text->setText(label);
}

bool cHudStageSelectBtnInfo::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Loads the window again to move it from the base's layer 27 to layer 28, then leaves it hidden
  // on its out-track.
  mWindow.load(kPackage, this, kDrawLayer);
  mWindow.play(getTrackHash(kTrackOut));
  setWindowVisible(false);
  mPanelFlags = 0;
  mNameText = makeText(kDrawLayer, QelVec3(0.0f, 1.0f, 0.0f));
  updateText();
  // Hangs the text on the window's name node so that it moves with the window's animation. If the
  // node is missing, the text stays under the panel itself.
  if (QelObjSeq* window = mWindow.get())
    if (QelObjSeq::QelNode* node = window->findNode(hashName("Eria_Name"), true))
      mNameText->QelObjParams::mParent = &node->mParams;
  QEL_CO_END();
}

// Hides the text left from the last opening until onOpenEntry shows it together with the window.
void cHudStageSelectBtnInfo::onOpenStart() {
  updateText();
  mNameText->QelObjParams::mVisible = 0;
}

// Reads the scene a second time, so a selection that changed since onOpenStart is shown under its
// present name.
void cHudStageSelectBtnInfo::onOpenEntry() {
  if (!mNameText) return;
  updateText();
  mNameText->QelObjParams::mVisible = 1;
}
