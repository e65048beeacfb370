/*
 * Builds the option screen from one package whose hidden sequences serve only as sources of node
 * positions. buildLayout makes the fixed parts and reads the slot positions; setItems then
 * replaces the entry objects, and moveCursor and setSelected work on the slots and entries it
 * left. The fades animate the palettes of window, heading and frame, with the texts, entries and
 * cursor hidden meanwhile.
 */
#include "game/menus/cHudOption.h"

#include <cstdio>
#include <string>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudCursor.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cMenuSeq.h"

QEL_DEFINE_DTI(cHudOption, cHudWork)
QEL_DEFINE_DTI(cHudOption::cHudOptionMenu, cHudWork)

namespace {

constexpr const char* kPackage = "Option.osb";
constexpr uint32_t kWindowPalette = hashName("Option_P.osp");
constexpr uint32_t kHeadingPalette = hashName("GraphicText02.osp");
constexpr uint32_t kFramePalette = hashName("Parts_P.osp");
constexpr uint32_t kFadeIn = hashName("In");
constexpr uint32_t kFadeOut = hashName("Out");
constexpr float kCursorOffsetX = 24.0f;

// Anchor node names of one row: label and value are looked up in the text anchors, centre in the
// cursor anchors.
struct Row {
  const char* label;
  const char* value;
  const char* centre;
};
// Indexed by rowOf, not by the entry's index. The last two rows are the fixed places of the reset
// and back entries, whatever their position in the table.
constexpr Row kRows[cHudOption::kMaxItems] = {
    {"l_01", "r_01", "c_01"},
    {"l_02", "r_02", "c_02"},
    {"l_03", "r_03", "c_03"},
    {"l_04", "r_04", "c_04"},
    {"l_05", "r_05", "c_05"},
    {"l_06", "r_06", "c_06"},
    {"l_07", "r_07", "c_07"},
    {"l_08", "r_08", "c_08"},
    {"InitialSetting_Null", "InitialSetting_Null", "InitialSetting_Null"},
    {"Back_Null", "Back_Null", "Back_Null"},
    {"InitialSetting_Null", "InitialSetting_Null", "InitialSetting_Null"},
    {"Back_Null", "Back_Null", "Back_Null"},
};

// Faults of a caller's table repeat with every sub-menu: each kind of
// fault is named once.
void reportOnce(bool& reported, const std::string& what) {
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "option screen: %s\n", what.c_str());
}

// ownPalette is set for the window, heading and frame, the three sequences coFadeScreen animates,
// so that each fade works on a cloned palette.
QelObjSeq* makeSeq(cHudWork& owner, const char* package, const char* track, int32_t layer, bool ownPalette) {
  QelObjSeq* seq = owner.createObjSeq(package, nullptr, false);
  if (ownPalette) seq->clonePalette();
  seq->playTrack(hashName(track), owner.mTrackName.c_str(), true);
  seq->setLayer(layer);
  return seq;
}

void setShown(QelObjParams* node, bool shown) {
  if (node) node->mVisible = shown ? 1 : 0;
}

}  // namespace

// --- The screen ------------------------------------------------------------

cHudOption::cHudOption(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

cHudOption::~cHudOption() = default;

cHudOption::cHudOptionMenu* cHudOption::entry(uint32_t index) const {
  return index < kMaxItems ? mEntries[index].get() : nullptr;
}

// The kind wins over the index: a back entry at index 3 stands on row 11, while a plain one there
// stands on row 3. Two entries of kind kReset in one table would share row 10.
uint32_t cHudOption::rowOf(int32_t kind, uint32_t index) {
  if (kind == kReset) return 10;
  if (kind == kBack) return 11;
  return index < 10 ? index : 0;
}

// Links the child twice: addChild puts it under this task, and mParent makes its position relative
// to this object. The context word and layer index are handed down first.
void cHudOption::attachChild(cHudWork* child) {
  child->setContextWord(getContextWord());
  child->mLayerIndex = mLayerIndex;
  addChild(child);
  child->QelObjParams::mParent = this;
}

// A missing node gives the zero vector. Callers that pass found can tell this from a node at the
// origin and keep their earlier position instead.
QelVec3 cHudOption::anchor(QelObjSeq* seq, uint32_t nodeHash, bool* found) const {
  QelVec3 at;
  const bool has = getNodeLocalPos(seq, nodeHash, at);
  if (found) *found = has;
  return has ? at : QelVec3();
}

void cHudOption::buildLayout() {
  mWindow = makeSeq(*this, kPackage, "Window01", kWindowLayer, true);
  mTextAnchors = makeSeq(*this, kPackage, "Text_Null", 0, false);
  setShown(&mTextAnchors->mParams, false);
  mCursorAnchors = makeSeq(*this, kPackage, "Cursor_Null", 0, false);
  // Both anchor sequences stay loaded though hidden, because setItems reads their nodes again for
  // each table.
  setShown(&mCursorAnchors->mParams, false);

  mTitle = new cHudTextBase;
  mTitle->createTextSprite(kTextTable, kTextLayer, 1, 2);
  attachChild(mTitle.get());
  bool found = false;
  const QelVec3 titleAt = anchor(mTextAnchors.get(), hashName("WindowTitle_Null"), &found);
  if (found) mTitle->setControllerPosition(titleAt);

  mCursor = new cHudCursor;
  mCursor->setup(0, 0, kCursorLayer, kCursorWidth, 0.0f);
  setShown(mCursor.get(), false);
  attachChild(mCursor.get());

  mHeading = makeSeq(*this, "GraphicText02.osb", "Options", kTextLayer, true);
  mHeading->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, 120.0f, 0.0f));
  mFrame = makeSeq(*this, "parts.osb", "Frame01", kWindowLayer, true);

  for (uint32_t i = 0; i < kMaxItems; ++i) {
    if (mEntries[i]) mEntries[i]->setKill(true);
    mEntries[i].reset();
    bool has = false;
    const QelVec3 at = anchor(mCursorAnchors.get(), hashName(kRows[i].centre), &has);
    if (has) mSlotPos[i] = at;
  }
}

void cHudOption::setItems(const Item* table, uint32_t count) {
  // Runs over the old mCount, so it must come before the new count is stored. Hiding comes first,
  // then the kill, and last the reference is dropped.
  for (uint32_t i = 0; i < mCount; ++i) {
    if (!mEntries[i]) continue;
    setShown(mEntries[i].get(), false);
    mEntries[i]->setKill(true);
    mEntries[i].reset();
  }
  static bool reportedCount = false, reportedKind = false;
  // A null table clears the screen: the old entries are gone and none are made.
  if (!table) count = 0;
  if (count > kMaxItems) {
    reportOnce(reportedCount, "a table of " + std::to_string(count) + " entries shows its first 12");
    count = kMaxItems;
  }
  mTable.clear();
  for (uint32_t i = 0; i < count; ++i) {
    int32_t kind = table[i].kind;
    if (kind < 0 || kind >= kKindCount) {
      reportOnce(reportedKind, "entry kind " + std::to_string(kind) + " is shown as a plain entry");
      kind = kPlain;
    }
    // The label is copied into a string, so the caller's table need not outlive this call; a null
    // label becomes an empty one.
    mTable.push_back({table[i].label ? table[i].label : "", kind});
  }
  mCount = count;
  for (uint32_t i = 0; i < mCount; ++i) {
    const Entry& e = mTable[i];
    const Row& row = kRows[rowOf(e.kind, i)];
    bool has = false;
    const QelVec3 centre = anchor(mCursorAnchors.get(), hashName(row.centre), &has);
    // Without the node, the slot keeps the position from buildLayout or an earlier table.
    if (has) mSlotPos[i] = centre;
    const QelVec3 label = anchor(mTextAnchors.get(), hashName(row.label));
    const QelVec3 value = anchor(mTextAnchors.get(), hashName(row.value));
    mEntries[i] = new cHudOptionMenu;
    cHudOptionMenu* menu = mEntries[i].get();
    attachChild(menu);
    // Label and value hang under the entry, so their anchors are made relative to its slot. With a
    // slot at x 10 and a label anchor at x -90 the offset is -100, and the entry's own position
    // brings the label back to -90.
    menu->setup(e.kind, e.label.c_str(), label - mSlotPos[i], value - mSlotPos[i]);
    menu->setControllerPosition(mSlotPos[i]);
    // Measured after setup, which has given the label its text. moveCursor uses this width for
    // back entries.
    if (e.kind == kBack) mBackWidth = menu->labelWidth();
  }
}

void cHudOption::setItemLabel(uint32_t index, const char* label) {
  // The label check covers an entry without a text object; a null string leaves the present text
  // alone.
  if (index >= mCount || !label || !mEntries[index] || !mEntries[index]->label()) return;
  mEntries[index]->label()->setText(label);
}

void cHudOption::setItemText(uint32_t index, const char* text) {
  // Entries of kinds other than kValue have no value object, so the call passes over them
  // silently.
  if (index >= mCount || !text || !mEntries[index] || !mEntries[index]->value()) return;
  mEntries[index]->value()->setText(text);
}

void cHudOption::moveCursor(uint32_t index) {
  if (!mCursor || mTable.empty()) return;
  if (index >= mCount) {
    static bool reported = false;
    reportOnce(reported, "the cursor cannot stand on entry " + std::to_string(index) + " of " +
                             std::to_string(mCount));
    return;
  }
  // The cursor stands 24 to the right of the slot: a slot at x -60 puts it at x -36. The width
  // follows the kind and is set on each move, since the previous entry may have had another.
  const QelVec3& at = mSlotPos[index];
  mCursor->setControllerPosition(QelVec3(at.x + kCursorOffsetX, at.y, at.z));
  mCursor->setWidth(mTable[index].kind == kBack ? mBackWidth : kCursorWidth);
}

void cHudOption::setSelected(uint32_t index) {
  if (index >= mCount) return;
  // Each entry is set, not just the chosen one, which takes the highlight off the previous entry.
  // An index past the count changes nothing.
  for (uint32_t i = 0; i < mCount; ++i)
    if (mEntries[i]) mEntries[i]->setHighlight(i == index);
}

void cHudOption::showParts(bool shown) {
  setShown(mCursor.get(), shown);
  setShown(mTitle.get(), shown);
  for (uint32_t i = 0; i < kMaxItems; ++i) {
    // Hiding goes over all twelve slots, showing only over those in use; setShown passes over
    // empty ones.
    if (!shown || i < mCount) setShown(mEntries[i].get(), shown);
  }
}

bool cHudOption::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Idles for good, so the screen stays until something else ends it.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudOption::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeScreen, new QelCoArgscoFadeScreen(kFadeIn));
  QEL_CO_END();
}

bool cHudOption::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeScreen, new QelCoArgscoFadeScreen(kFadeOut));
  QEL_CO_END();
}

bool cHudOption::coFadeScreen(QEL_CO_PARAMS) {
  // With resume at -1 the body is not entered: the fading flag and the player are cleared and the
  // call returns at once, so a fade cut short leaves neither behind.
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoFadeScreen);
  showParts(false);
  if (mWindow) mWindow->playPaletteAnime(kWindowPalette, A.anime);
  if (mHeading) mHeading->playPaletteAnime(kHeadingPalette, A.anime);
  // The frame's player alone is kept and decides when the fade is over; the window and heading
  // animations are started but not waited for.
  mFadePlayer = mFrame ? mFrame->playPaletteAnime(kFramePalette, A.anime) : nullptr;
  while (QelPaletteAnimePlayer::isRunning(mFadePlayer.get())) QEL_CO_YIELD();
  // Only a fade in brings the parts back; after a fade out they remain hidden.
  if (A.anime == kFadeIn) showParts(true);
  QEL_CO_END();
}

// --- One entry -------------------------------------------------------------

cHudOption::cHudOptionMenu::cHudOptionMenu(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

cHudOption::cHudOptionMenu::~cHudOptionMenu() = default;

void cHudOption::cHudOptionMenu::setup(int32_t kind, const char* label, const QelVec3& labelOffset,
                                       const QelVec3& valueOffset) {
  mKind = kind;
  auto attach = [&](cHudTextBase* text, const QelVec3& at) {
    text->setControllerPosition(at);
    text->setContextWord(getContextWord());
    text->mLayerIndex = mLayerIndex;
    addChild(text);
    text->QelObjParams::mParent = this;
  };
  mLabel = new cHudTextBase;
  mLabel->createTextSprite(kTextTable, kTextLayer, 0, 0);
  attach(mLabel.get(), labelOffset);
  mLabel->setText(label);
  // The value object exists only for this kind and starts with empty text, which setItemText fills
  // later.
  if (kind == kValue) {
    mValue = new cHudTextBase;
    mValue->createTextSprite(kTextTable, kTextLayer, 0, 0);
    attach(mValue.get(), valueOffset);
    mValue->setLiteralText("");
    setShown(mValue.get(), true);
  } else {
    mValue.reset();
  }
  mHighlight = makeSeq(*this, kPackage, "Cursor_Select", kWindowLayer, false);
  // Starts hidden, so a new table shows no highlight until setSelected is called.
  setShown(&mHighlight->mParams, false);
}

void cHudOption::cHudOptionMenu::setHighlight(bool shown) {
  if (mHighlight) setShown(&mHighlight->mParams, shown);
}

float cHudOption::cHudOptionMenu::labelWidth() const {
  const cTextSprite* text = mLabel ? mLabel->textSprite() : nullptr;
  if (!text || !text->sprite()) return 0.0f;
  // Scales the sprite's extent by the first matrix element: an extent of 200 at scale 0.5 gives
  // 100.
  return text->sprite()->bounds[2] * text->mLocalMatrix[0];
}

bool cHudOption::cHudOptionMenu::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
