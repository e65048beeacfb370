/*
 * Plays a conversation page by page in two window slots, each with a window, a face and a text.
 * coInitialize builds the windows and faces, and start launches coActionText, which reads a page,
 * opens the speaker's slot, closes the other and reveals the text character by character. Texts
 * are made on demand by prepareText and rebuilt only when the table changes. Opening and closing
 * merely start an animation, so callers poll isWindowOpen or isAllClosed for its end.
 */
#include "game/menus/HudWorkTalk.h"

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/platform/resource/QelResObject.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextResUpdater.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cTalkText.h"

namespace HudWorkTalk {

QEL_DEFINE_DTI(cHudWorkTalk, cHudWorkTalkBase)

namespace {

// Where the slots' windows stand on the controller, and the text on its
// window.
const QelVec3 kWindowPos[cHudWorkTalk::kSlotCount] = {QelVec3(0.0f, -86.0f, 0.0f), QelVec3(0.0f, 80.0f, 0.0f)};
const QelVec3 kTextPos(-132.0f, 15.0f, 0.0f);

}  // namespace

// Reads the sequence length from the lead byte's high bits: 0xE3 masked with 0xF0 is 0xE0, so 3
// bytes. Continuation bytes, 0xFE and 0xFF give 0, which a caller stepping through text must
// handle.
int32_t utf8CharLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xe0) == 0xc0) return 2;
  if ((lead & 0xf0) == 0xe0) return 3;
  if ((lead & 0xf8) == 0xf0) return 4;
  if ((lead & 0xfc) == 0xf8) return 5;
  if ((lead & 0xfe) == 0xfc) return 6;
  return 0;
}

bool hasCharsAt(const std::string& chars, size_t pos) { return pos < chars.size() && chars[pos] != '\0'; }

// Appends one character, or one whole tag, and returns the position after it. "A<b>B" takes three
// steps, "A", "<b>" and "B", so a half-written tag is never put on screen. A tag without its
// closing bracket runs to the end of the text.
size_t revealNext(const std::string& chars, size_t pos, std::string& revealed) {
  bool inTag = false;
  do {
    if (!hasCharsAt(chars, pos)) break;
    // A stray continuation byte would have length 0 and never move on.
    size_t length = static_cast<size_t>(utf8CharLength(static_cast<uint8_t>(chars[pos])));
    if (length == 0) length = 1;
    // The end is tested at each byte, so a character cut off at the end of the text is not read
    // past it.
    for (size_t i = 0; i < length && hasCharsAt(chars, pos); ++i, ++pos) {
      const char c = chars[pos];
      revealed.push_back(c);
      if (c == '<') inTag = true;
      else if (c == '>') inTag = false;
    }
  } while (inTag);
  return pos;
}

cHudWorkTalk::cHudWorkTalk() : cHudWorkTalk(0, 0, 0, 0, 0) {}
cHudWorkTalk::cHudWorkTalk(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cHudWorkTalkBase(a, b, c, d, userWord) {}
cHudWorkTalk::~cHudWorkTalk() = default;

cHudWorkTalk* cHudWorkTalk::create(int32_t userWord) {
  SPtr talk(new cHudWorkTalk(0, 0, 0, 0, userWord));
  // Layer 1's own node follows the camera through the stage: the windows
  // stand on the screen only when they hang from the node the camera hangs
  // from, the scene's.
  talk->cHudWork::attachToLayer(nullptr, kSceneLayer);
  // The local pointer is released on return, so the raw pointer is only good while a parent holds
  // the work. If attaching failed there is no such holder, and the caller gets null.
  return talk->getParent() ? talk.get() : nullptr;
}

cTalkWindow* cHudWorkTalk::window(int32_t slot) const { return validSlot(slot) ? mWindows[slot].get() : nullptr; }
cTalkFace* cHudWorkTalk::face(int32_t slot) const { return validSlot(slot) ? mFaces[slot].get() : nullptr; }
cHudTextBase* cHudWorkTalk::text(int32_t slot) const { return validSlot(slot) ? mTexts[slot].get() : nullptr; }

// The running talk is stopped first: the new one uses the same priority and would be stopped with
// it otherwise.
void cHudWorkTalk::start(const char* tableName, const char* label, int32_t mode, bool closeAtEnd) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSidePriority);
  mActionHash = hashName("coActionText");
  startCoroutine(&cHudWorkTalk::coActionText, new QelCoArgscoActionText(tableName, label, mode, closeAtEnd),
                 kActionPriority);
}

void cHudWorkTalk::startText(const char* tableName, const char* label, bool closeAtEnd) {
  start(tableName, label, kManual, closeAtEnd);
}

void cHudWorkTalk::startAutoText(const char* tableName, const char* label, bool closeAtEnd) {
  start(tableName, label, kAutomatic, closeAtEnd);
}

// Starts the closing animations but does not wait for them, while the texts go at once. The talk
// has to be stopped too, or its next page would open a window again.
void cHudWorkTalk::closeAll() {
  for (int32_t slot : {kMain, kSub}) {
    closeWindow(slot);
    closeFace(slot);
  }
  for (int32_t slot : {kMain, kSub}) removeText(slot);
  stopCoroutines(kActionPriority);
  stopCoroutines(kSidePriority);
  mActionHash = 0;
}

namespace {

// A part already opening or open is left alone, so successive pages by one speaker do not replay
// the animation. A part that is closing can be turned round. The state is set before startOpen, so
// whatever that call leaves there stands.
void openPart(cHudWorkTalkBase* part) {
  if (!part || part->mState == cHudWorkTalkBase::kOpening || part->mState == cHudWorkTalkBase::kOpen) return;
  part->mState = cHudWorkTalkBase::kOpening;
  part->startOpen();
}

void closePart(cHudWorkTalkBase* part) {
  if (!part || part->mState == cHudWorkTalkBase::kClosing || part->mState == cHudWorkTalkBase::kClosed) return;
  part->mState = cHudWorkTalkBase::kClosing;
  part->startClose();
}

}  // namespace

void cHudWorkTalk::openWindow(int32_t slot) { openPart(window(slot)); }
void cHudWorkTalk::openFace(int32_t slot) { openPart(face(slot)); }
void cHudWorkTalk::closeWindow(int32_t slot) { closePart(window(slot)); }
void cHudWorkTalk::closeFace(int32_t slot) { closePart(face(slot)); }

// A missing window counts as open, so a talk waiting on it does not hang.
bool cHudWorkTalk::isWindowOpen(int32_t slot) const {
  const cTalkWindow* w = window(slot);
  return !w || w->mState == kOpen;
}

// Missing parts count as closed, and texts are not considered.
bool cHudWorkTalk::isAllClosed() const {
  for (int32_t slot : {kMain, kSub}) {
    if (const cTalkWindow* w = window(slot); w && w->mState != kClosed) return false;
    if (const cTalkFace* f = face(slot); f && f->mState != kClosed) return false;
  }
  return true;
}

void cHudWorkTalk::placeFace(int32_t slot) {
  cTalkWindow* w = window(slot);
  cTalkFace* f = face(slot);
  if (w && f) f->setControllerPosition(w->getFacePos());
}

void cHudWorkTalk::setFace(int32_t slot, int32_t type) {
  if (cTalkFace* f = face(slot)) f->setFaceType(type);
}

// Keeps the slot's text when the table is unchanged, so this can be called for each page. The hash
// is the only record of the table, with 0 standing for no text.
void cHudWorkTalk::prepareText(int32_t slot, const char* tableName) {
  if (!validSlot(slot)) return;
  const uint32_t hash = hashName(tableName);
  if (hash == mTableHashes[slot]) return;
  mTableHashes[slot] = hash;
  if (cHudTextBase* old = text(slot)) old->setKill(true);
  mTexts[slot].reset();
  cHudTextBase::SPtr t(new cHudTextBase);
  t->createTextSprite(tableName, kDrawLayer, 0, 0);
  t->setControllerPosition(kTextPos);
  cTextSprite* sprite = t->textSprite();
  sprite->mSize = kTextSize;
  sprite->mFontIndex = 0;
  for (float& c : sprite->mLocalColor) c = 1.0f;
  t->setContextWord(getContextWord());
  t->mLayerIndex = mLayerIndex;
  // The text is a child of this work in the task tree but takes its placement from the window, set
  // below, so kTextPos is relative to the window. Without a window it is placed relative to the
  // controller.
  addChild(t.get());
  cTalkWindow* w = window(slot);
  t->QelObjParams::mParent = w ? static_cast<QelObjParams*>(w) : static_cast<QelObjParams*>(this);
  mTexts[slot] = t;
}

void cHudWorkTalk::showText(int32_t slot, const char* chars) {
  if (cHudTextBase* t = text(slot)) t->setLiteralText(chars);
}

// The hash must be cleared with the text, or prepareText for the same table would return early and
// leave the slot without one.
void cHudWorkTalk::removeText(int32_t slot) {
  if (!validSlot(slot)) return;
  mTableHashes[slot] = 0;
  if (cHudTextBase* t = text(slot)) t->setKill(true);
  mTexts[slot].reset();
}

bool cHudWorkTalk::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (int32_t slot : {kMain, kSub}) {
    cTalkWindow::SPtr w(new cTalkWindow(static_cast<int32_t>(getContextWord())));
    cTalkFace::SPtr f(new cTalkFace(static_cast<int32_t>(getContextWord())));
    w->setControllerPosition(kWindowPos[slot]);
    w->mLayerIndex = mLayerIndex;
    f->mLayerIndex = mLayerIndex;
    addChild(w.get());
    addChild(f.get());
    w->QelObjParams::mParent = this;
    // The face hangs from its window, not from the controller, so it moves with it and its
    // position is an offset on the window.
    f->QelObjParams::mParent = w.get();
    mWindows[slot] = w;
    mFaces[slot] = f;
  }
  QEL_CO_END();
}

bool cHudWorkTalk::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Each pass of the outer loop handles one page, and an empty page ends the talk. Everything needed
// across a yield is kept in the coroutine's locals.
bool cHudWorkTalk::coActionText(QEL_CO_PARAMS) {
  // Every way out (the end of the talk, a new talk, closeAll) lands here.
  if (coFrame->resume == -1) {
    mBusy = false;
    return true;
  }
  QEL_CO_LOCALS(
      // Held for the whole talk when the talk loaded it.
      QelResObject::SPtr table;
      // Reads the pages; never in the task tree.
      QelTSharedPointer<cHudTextBase> reader;
      int32_t page = 0;
      cTalkText parsed;
      std::string revealed;
      size_t pos = 0;
      bool skip = false;
      float counter = 0.0f;
      ~QelCoLocalImpl() override {
        // Nothing in the task tree would end the reader, so the locals do it when they are
        // destroyed, even if the talk is stopped midway.
        if (reader) reader->setKill(true);
      });
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionText);
  mBusy = true;
  // A table that is already loaded is used as it is, and L.table then stays null.
  if (!cTextRes::find(textTableHash(A.table.c_str()))) {
    // A file that cannot be read gives an empty table: the talk ends at once.
    cTextResUpdater::SPtr loader(new cTextResUpdater(A.table.c_str(), cTextResUpdater::kWaited));
    L.table = loader->resource();
  }
  L.reader = cHudTextBase::create(A.table.c_str(), kDrawLayer, 0, 0);
  L.page = 0;
  for (;;) {
    {
      QelString page = L.reader->textSprite()->getTextByLabel(A.label.c_str(), &L.page);
      ++L.page;
      if (page.charCount() == 0) break;
      L.parsed = parseTalkText(page.c_str());
    }
    {
      const int32_t s = L.parsed.mSpeaker;
      const int32_t other = s == kSub ? kMain : kSub;
      prepareText(s, A.table.c_str());
      openWindow(s);
      closeWindow(other);
      closeFace(other);
      // Blanks the listener's text, so its previous line is not showing when its window opens for
      // a later page.
      showText(other, "");
    }
    while (!isWindowOpen(L.parsed.mSpeaker)) QEL_CO_YIELD();
    // Done after the window has opened, so neither face nor text appears on a half-open window.
    placeFace(L.parsed.mSpeaker);
    setFace(L.parsed.mSpeaker, L.parsed.mFace);
    openFace(L.parsed.mSpeaker);
    L.revealed.clear();
    L.pos = 0;
    L.skip = false;
    for (;;) {
      L.pos = revealNext(L.parsed.mText, L.pos, L.revealed);
      showText(L.parsed.mSpeaker, L.revealed.c_str());
      // Tested before the delay, so the last character is not followed by a pointless wait.
      if (!hasCharsAt(L.parsed.mText, L.pos)) break;
      L.counter = kRevealFrames;
      // Once skipping, the loop runs on without yielding and the rest of the page appears in a
      // single frame.
      if (L.skip || !(L.counter > 0.0f)) continue;
      do {
        L.counter -= getDeltaTime();
        if (A.mode == kManual && isKeyInput(kKeyDecide)) L.skip = true;
        QEL_CO_YIELD();
      } while (L.counter > 0.0f && !L.skip);
    }
    if (A.mode == kAutomatic) {
      QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAutoPageFrames));
      continue;
    }
    // Holds the page briefly, so the press that skipped the reveal does not turn the page as well.
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPageLockFrames));
    while (!isKeyInput(kKeyDecide)) QEL_CO_YIELD();
    {
      SoundSPtr sound;
      playSound(sound, kPageSound, kSoundGroup, 0.0f, kSoundPriority);
    }
    // Lets the frame of the key press pass. With the same speaker the window is already open and
    // nothing else would yield, so the press could also skip the next page's reveal.
    QEL_CO_YIELD();
  }
  // Without closeAtEnd the last page stays on screen. closeAll cannot be used here, because it
  // stops the priority this coroutine runs at and the wait for the animations would be lost.
  if (A.closeAtEnd) {
    for (int32_t slot : {kMain, kSub}) {
      closeWindow(slot);
      closeFace(slot);
    }
    for (int32_t slot : {kMain, kSub}) removeText(slot);
    while (!isAllClosed()) QEL_CO_YIELD();
  }
  QEL_CO_END();
}

}  // namespace HudWorkTalk
