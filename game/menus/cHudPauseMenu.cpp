/*
 * Builds the in-game menu's fixed parts in the constructor and its entries in createMenuItems,
 * which may be called again to replace them. coMain does nothing but rewrite the play time on each
 * pass, while the two fade coroutines hide or show the parts around palette animations of the
 * heading and frame. moveCursor reads the slot positions that createMenuItems stores, so the
 * entries have to be made first.
 */
#include "game/menus/cHudPauseMenu.h"

#include <cmath>
#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cGameManager.h"
#include "game/menus/cHudCursor.h"
#include "game/menus/cHudTextBase.h"

QEL_DEFINE_DTI(cHudPauseMenu, cHudWork)
QEL_DEFINE_DTI(cHudPauseMenu::cHudPauseMenuMenu, cHudWork)

const cHudPauseMenu::Item cHudPauseMenu::kItems[kItemCount] = {
    {"MENU_RESUME_GAME", 0}, {"MENU_HOW_TO_PLAY", 0}, {"MENU_RETRY", 0},
    {"MENU_OPTIONS", 0},     {"MENU_SAVE", 0},        {"MENU_EXIT_GAME", 0},
};

namespace {

constexpr uint32_t kHeadingPalette = hashName("GraphicText02.osp");
constexpr uint32_t kFramePalette = hashName("Parts_P.osp");
constexpr uint32_t kFadeIn = hashName("In");
constexpr uint32_t kFadeOut = hashName("Out");
// The six rows stand at y 77, 53, 29, 5, -19 and -43. Each entry is placed 1 unit higher than its
// slot, so the first label sits at 78 while the cursor goes to 77.
constexpr float kFirstRowY = 77.0f, kRowStep = 24.0f, kLabelRaise = 1.0f;

QelObjSeq* makeSeq(cHudWork& owner, const char* package, const char* track, int32_t layer) {
  QelObjSeq* seq = owner.createObjSeq(package, nullptr, false);
  // Cloned before the track starts, so that the palette fades of the heading and frame work on a
  // copy.
  seq->clonePalette();
  seq->playTrack(hashName(track), owner.mTrackName.c_str(), true);
  seq->setLayer(layer);
  seq->mParams.mVisible = 1;
  return seq;
}

void setShown(QelObjParams* node, bool shown) {
  if (node) node->mVisible = shown ? 1 : 0;
}

// A part needs both links: addChild puts it under the parent's task, and mParent under its
// transform, which makes the part's position relative to the parent.
void attachTo(cHudWork& parent, cHudWork* child) {
  child->setContextWord(parent.getContextWord());
  child->mLayerIndex = parent.mLayerIndex;
  parent.addChild(child);
  child->QelObjParams::mParent = &parent;
}


}  // namespace

cHudPauseMenu::cHudPauseMenu() : cHudPauseMenu(0, 0, 0, 0) {}

cHudPauseMenu::cHudPauseMenu(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  mHeading = makeSeq(*this, "GraphicText02.osb", "GameMenu", kHeadingLayer);
  mHeading->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, 120.0f, 0.0f));
  mFrame = makeSeq(*this, "parts.osb", "Frame03", kFrameLayer);
  mBacking = makeSeq(*this, "parts.osb", "Text_Black_01", kBackingLayer);

  mCursor = new cHudCursor(0, 1, 1, 0);
  mCursor->setup(1, 1, kFrameLayer, 263.0f, 0.0f);
  setShown(mCursor.get(), false);
  attachChild(mCursor.get());

  mTimeCaption = new cHudTextBase;
  mTimeCaption->createTextSprite(kSaveTable, kTextLayer, 0, 0);
  mTimeCaption->setLabelText("SAVEDATA_TIME");
  mTimeCaption->setControllerPosition(QelVec3(66.0f, -82.0f, 0.0f));
  attachChild(mTimeCaption.get());
  mTimeValue = new cHudTextBase;
  mTimeValue->createTextSprite(kSaveTable, kTextLayer, 0, 0);
  mTimeValue->setControllerPosition(QelVec3(106.0f, -82.0f, 0.0f));
  attachChild(mTimeValue.get());
  updatePlayTime();
}

cHudPauseMenu::~cHudPauseMenu() = default;

void cHudPauseMenu::attachChild(cHudWork* child) { attachTo(*this, child); }

void cHudPauseMenu::updatePlayTime() {
  float frames = 0.0f;
  // The time is taken from the summary as a float by copying its bytes, with no number conversion.
  // Without a game manager the text is that of 0.
  if (const cGameManager* g = getGameManager()) std::memcpy(&frames, &g->mSlotSummary[1], sizeof frames);
  if (mTimeValue) mTimeValue->setLiteralText(makeTimeText(frames).c_str());
}

void cHudPauseMenu::createMenuItems() {
  // Runs over all eight places though only six are filled again; the last two stay null, so every
  // loop over mEntries has to cope with null.
  for (auto& e : mEntries) {
    if (!e) continue;
    setShown(e.get(), false);
    e->setKill(true);
    e.reset();
  }
  mCount = kItemCount;
  mTable = kItems;
  QelVec3 at(0.0f, kFirstRowY, 0.0f);
  for (uint32_t i = 0; i < kItemCount; ++i) {
    cHudPauseMenuMenu* entry = new cHudPauseMenuMenu;
    mEntries[i] = entry;
    entry->setControllerPosition(QelVec3(at.x, at.y + kLabelRaise, at.z));
    entry->mLabel = new cHudTextBase;
    entry->mLabel->createTextSprite(kMenuTable, kTextLayer, 1, 1);
    entry->mLabel->setText(mTable[i].label);
    attachChild(entry);
    // The label hangs under its entry, not under the menu, so the entry alone carries the row
    // position.
    attachTo(*entry, entry->mLabel.get());
    mSlotPos[i] = at;
    at.y -= kRowStep;
  }
}

void cHudPauseMenu::moveCursor(uint32_t index) {
  // The caller keeps the index below the entries; one from elsewhere would
  // read past the slots.
  if (!mCursor || !mTable || index >= mCount) return;
  mCursor->setControllerPosition(mSlotPos[index]);
}

// The cursor is not among these parts; each fade switches it separately.
void cHudPauseMenu::showParts(bool shown) {
  setShown(mTimeCaption.get(), shown);
  setShown(mTimeValue.get(), shown);
  for (auto& e : mEntries) setShown(e.get(), shown);
}

// The level goes into the first three colour components and the fourth is held at 1. Places
// without an entry, label or sprite are passed over.
void cHudPauseMenu::setLabelColour(float level) {
  for (auto& e : mEntries) {
    cTextSprite* text = e && e->mLabel ? e->mLabel->textSprite() : nullptr;
    if (!text) continue;
    for (int i = 0; i < 3; ++i) text->mLocalColor[i] = level;
    text->mLocalColor[3] = 1.0f;
  }
}

bool cHudPauseMenu::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updatePlayTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudPauseMenu::coFadeIn(QEL_CO_PARAMS) {
  // A resume value of -1 asks for clean-up only: the fading mark and the player are dropped and
  // the visibility of the parts is left as it is.
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN();
  if (mHeading) mHeading->playPaletteAnime(kHeadingPalette, kFadeIn);
  // Both palette animations start together, but only the frame's player is kept, so its length
  // alone decides when the fade ends.
  mFadePlayer = mFrame ? mFrame->playPaletteAnime(kFramePalette, kFadeIn) : nullptr;
  showParts(false);
  while (QelPaletteAnimePlayer::isRunning(mFadePlayer.get())) QEL_CO_YIELD();
  setShown(mCursor.get(), true);
  showParts(true);
  // Takes back the level 0 that a completed fade-out leaves on the labels.
  setLabelColour(1.0f);
  mFading = false;
  mFadePlayer.reset();
  QEL_CO_END();
}

bool cHudPauseMenu::coFadeOut(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN();
  // Cursor, texts and entries go before the animation starts; the backing is not touched by either
  // fade.
  setShown(mCursor.get(), false);
  setShown(mTimeCaption.get(), false);
  setShown(mTimeValue.get(), false);
  if (mHeading) mHeading->playPaletteAnime(kHeadingPalette, kFadeOut);
  mFadePlayer = mFrame ? mFrame->playPaletteAnime(kFramePalette, kFadeOut) : nullptr;
  showParts(false);
  while (QelPaletteAnimePlayer::isRunning(mFadePlayer.get())) QEL_CO_YIELD();
  setLabelColour(0.0f);
  mFading = false;
  mFadePlayer.reset();
  QEL_CO_END();
}

cHudPauseMenu::cHudPauseMenuMenu::cHudPauseMenuMenu() : cHudPauseMenuMenu(0, 0, 0, 0) {}
cHudPauseMenu::cHudPauseMenuMenu::cHudPauseMenuMenu(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWork(a, b, c, d) {}
cHudPauseMenu::cHudPauseMenuMenu::~cHudPauseMenuMenu() = default;

bool cHudPauseMenu::cHudPauseMenuMenu::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // An entry has no work of its own per frame; yielding without end keeps the coroutine from
  // finishing.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

uint8_t getTopGunLevel() {
  cGameManager* g = getGameManager();
  return g ? g->pilotGunLevel() : 0;
}

uint8_t getTopCounterGauge() {
  cGameManager* g = getGameManager();
  return g ? g->counterGauge() : 0;
}
