/*
 * Shows which equipment is bound to ZL and ZR and changes the bindings. coActionWait loads the two
 * entries from the game record, sets up the buttons and icons, and hands over through startMain
 * once mStartRequest is set. From then on coActionMain only refreshes the button tracks, while
 * assignShortcut changes mEntries, the icons and the record together. mEntries is the shared
 * state: 0 means an empty button, and any other value is an equipment code that indexes the icon
 * table of the panel's Look.
 */
#include "game/pause_screen/windows/cHudWorkSubShortCut.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cHudWorkSubShortCut, cHudWorkSubWinBase)
QEL_DEFINE_DTI(cHudWorkSubMaShortCut, cHudWorkSubShortCut)
QEL_DEFINE_DTI(cHudWorkSubLismeShortCut, cHudWorkSubShortCut)
QEL_DEFINE_DTI(cHudWorkSubOmlShortCut, cHudWorkSubShortCut)

namespace {

// The position in the table is the code stored in the game record, so moving or inserting an entry
// changes what existing records show. Here the codes 1 to 19 can be bound.
constexpr const char* kDorranIcons[] = {
    "Shortcut_Icon", "G-VOLLAN", "STINGER", "SPLASHER", "PERSISTER", "ABSORBER", "WHIP", "EX-CHARGE", "WIDE",
    "GRENADE", "SEARCH", "TORCH", "F-SPHERE", "F-STRIKER", "R-COMET", "A-COMET", "A-CHANGER",
    "R-STRIKER", "S-ATTACKER", "B-REFLECTOR"};
constexpr const char* kVantorIcons[] = {"Shortcut_Icon", "G-CRUSHER", "A-CLUSTER", "R-BUSTER", "MISSILE", "H-MISSILE",
                                        "BURN", "SPIRAL", "REPULSION", "IMPACT", "FA-BLAST"};
// Codes have a meaning only within their own table: "BURN" is 7 here but 6 in the table above.
constexpr const char* kOmelleIcons[] = {"Shortcut_Icon", "CRUSHER_A", "A-BLAST_A", "MISSILE_A", "SPARK_A",
                                        "W-BIND_A", "IMPACT", "BURN", "REPULSION", "FA-BLAST"};
constexpr const char* kLismeIcons[] = {"Shortcut_Icon", "I-HIX_E", "UNCHAINEDDF_E"};

// Takes the array by reference so that its length is deduced; iconCount then follows the table
// when entries are added.
template <size_t N>
constexpr int32_t count(const char* const (&)[N]) {
  return static_cast<int32_t>(N);
}

constexpr uint32_t kZL = hashName("Button_ZL"), kZR = hashName("Button_ZR");
constexpr uint32_t kZLAnime = hashName("Button_ZL_Anime"), kZRAnime = hashName("Button_ZR_Anime");

}  // namespace

// Both pilots' panels use the top-view table, both tanks' the vehicle table:
// the players read their shortcuts there.
const cHudWorkSubShortCut::Look cHudWorkSubShortCut::kDorranLook = {
    0, cPlShortcut::kTopViewTable, kSubLayerText, "Cursor_Null", "Shortcut", true, count(kDorranIcons), kDorranIcons};
const cHudWorkSubShortCut::Look cHudWorkSubShortCut::kVantorLook = {
    1, cPlShortcut::kVehicleTable, kSubLayerBody, "Cursor-Null", "Shortcut", false, count(kVantorIcons), kVantorIcons};
const cHudWorkSubShortCut::Look cHudWorkSubShortCut::kLismeLook = {
    3, cPlShortcut::kTopViewTable, kSubLayerBody, "Cursor_Null", "shortcut", false, count(kLismeIcons), kLismeIcons};
const cHudWorkSubShortCut::Look cHudWorkSubShortCut::kOmelleLook = {
    2, cPlShortcut::kVehicleTable, kSubLayerBody, "Cursor-Null", "Shortcut", false, count(kOmelleIcons), kOmelleIcons};

cHudWorkSubShortCut::cHudWorkSubShortCut(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look)
    : cHudWorkSubWinBase(a, b, c, d), mLook(look) {
  const char* package = subScreenPackage(look.column);
  // Comes first because the lines below use mLayoutSeq and mTextSeq, which this constructor does
  // not make itself.
  createWindowSeqs(package, hashName("Cursor_Select"));
  playSubTrack(mLayoutSeq.get(), hashName(look.layoutTrack));
  mTextSeq->setLayer(look.layer);
  mButtonZLSeq = makeSubSeq(*this, package, look.layer);
  mButtonZRSeq = makeSubSeq(*this, package, look.layer);
  // The icons come from one package common to all the looks, while the buttons come from the
  // package of the look's column.
  mIconZLSeq = makeSubSeq(*this, kSubIconPackage, look.layer);
  mIconZRSeq = makeSubSeq(*this, kSubIconPackage, look.layer);
  // Closes as the windows do.
  mWindowLook = true;
}

cHudWorkSubShortCut::~cHudWorkSubShortCut() = default;

cHudWorkSubShortCut* cHudWorkSubShortCut::create(cHudWork* host) { return createSubPanel<cHudWorkSubShortCut>(host); }
cHudWorkSubMaShortCut* cHudWorkSubMaShortCut::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubMaShortCut>(host);
}
cHudWorkSubLismeShortCut* cHudWorkSubLismeShortCut::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubLismeShortCut>(host);
}
cHudWorkSubOmlShortCut* cHudWorkSubOmlShortCut::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubOmlShortCut>(host);
}

uint32_t cHudWorkSubShortCut::iconOf(int32_t code) const {
  // The range check matters because the code may come straight from a record byte. In the
  // three-icon look, 2 gives "UNCHAINEDDF_E" while 7 or -1 gives the empty slot's "Shortcut_Icon".
  return hashName(mLook.icons[code >= 0 && code < mLook.iconCount ? code : 0]);
}

void cHudWorkSubShortCut::hangButtons() {
  hangOnNode(mButtonZLSeq.get(), mTextSeq.get(), hashName("ZL_frame"));
  hangOnNode(mButtonZRSeq.get(), mTextSeq.get(), hashName("ZR_frame"));
  hangOnNode(mIconZLSeq.get(), mTextSeq.get(), hashName("ZL_Icon"));
  hangOnNode(mIconZRSeq.get(), mTextSeq.get(), hashName("ZR_Icon"));
}

bool cHudWorkSubShortCut::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> textIn;);
  QEL_CO_BEGIN();
  L.textIn = playSubTrack(mTextSeq.get(), hashName("Text_In"));
  // The entries must be read before the icon tracks are chosen below. Without a game manager they
  // keep their present values, which start as 0, and both buttons show the empty slot.
  if (cGameManager* game = getGameManager()) {
    mEntries[0] = game->recordByte(mLook.recordByte);
    mEntries[1] = game->recordByte(mLook.recordByte + 1);
  }
  showSubSeq(mFrameSeq.get(), true);
  playSubTrack(mFrameSeq.get(), hashName(mLook.labelTrack));
  setSubColor(mFrameSeq.get(), kSubFocusOut);
  // The label, like the buttons and icons, hangs on a node of the text sequence, so it moves along
  // with "Text_In".
  hangOnNode(mFrameSeq.get(), mTextSeq.get(), hashName("Shortcut"));
  playSubTrack(mButtonZLSeq.get(), kZL);
  showSubSeq(mButtonZLSeq.get(), true);
  playSubTrack(mButtonZRSeq.get(), kZR);
  showSubSeq(mButtonZRSeq.get(), true);
  playSubTrack(mIconZLSeq.get(), iconOf(mEntries[0]));
  playSubTrack(mIconZRSeq.get(), iconOf(mEntries[1]));
  showSubSeq(mIconZLSeq.get(), true);
  showSubSeq(mIconZRSeq.get(), true);
  hangButtons();
  buildRows();
  while (!QelObjSeq::QelPlayer::isEnded(L.textIn.get())) QEL_CO_YIELD();
  while (mStartRequest == 0) QEL_CO_YIELD();
  startMain();
  QEL_CO_END();
}

bool cHudWorkSubShortCut::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // No input is read here. A binding made through assignShortcut reaches the button tracks on
    // the next pass, because updateButtons looks at mEntries anew each time.
    updateButtons();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cHudWorkSubShortCut::onClosing() {
  if (mLook.closingNode) hangOnNode(mFrameSeq.get(), mTextSeq.get(), hashName("Shortcut1"));
  // The buttons and icons are hung again for closing in every look; only the label's move depends
  // on the look.
  hangButtons();
}

void cHudWorkSubShortCut::updateButtons() {
  // With no binding possible, both buttons stand still, even the empty ones. Every other focus
  // value goes on to the blinking below.
  if (mFocusRequest == 1) {
    playSubTrack(mButtonZLSeq.get(), kZL);
    playSubTrack(mButtonZRSeq.get(), kZR);
    return;
  }
  // An empty button blinks; one that starts blinking takes the other's
  // time, so two empty buttons blink in step.
  struct Button {
    QelObjSeq* seq;
    QelObjSeq* other;
    uint32_t still, anime, otherAnime;
  };
  const Button buttons[2] = {{mButtonZLSeq.get(), mButtonZRSeq.get(), kZL, kZLAnime, kZRAnime},
                             {mButtonZRSeq.get(), mButtonZLSeq.get(), kZR, kZRAnime, kZLAnime}};
  for (int32_t i = 0; i < 2; ++i) {
    const Button& b = buttons[i];
    // A bound button is put back on its still track, which ends a blink once the entry is filled.
    if (mEntries[i] != 0) {
      playSubTrack(b.seq, b.still);
    } else if (!isSubTrackPlaying(b.seq, b.anime)) {
      QelObjSeq::QelPlayer* p = playSubTrack(b.seq, b.anime);
      // If ZL blinks at time 12 when ZR becomes empty, ZR starts at 12 as well. If both start in
      // one pass, ZL goes first and ZR then copies its time.
      if (p && isSubTrackPlaying(b.other, b.otherAnime)) p->setTime(b.other->player()->mTime);
    }
  }
}

bool cHudWorkSubShortCut::assignShortcut(int32_t button, int32_t code) {
  // The codes come from the host's rows; the entries from the save.
  if (button < 0 || button > 1 || code <= 0 || code >= mLook.iconCount) return false;
  const int32_t other = 1 - button;
  QelObjSeq* const icons[2] = {mIconZLSeq.get(), mIconZRSeq.get()};
  // Starting from entries {3, 5} with button 0: code 3 gives {0, 5}, code 5 gives {5, 0} and code
  // 7 gives {7, 5}. The order of the tests ensures that a bound code does not end up on both
  // buttons.
  if (mEntries[button] == code) {
    playSubSound(*this, kSubSoundClear);
    mEntries[button] = 0;
    playSubTrack(icons[button], iconOf(0));
  } else if (mEntries[other] == code) {
    playSubSound(*this, kSubSoundDecide);
    mEntries[button] = code;
    // The other button is emptied, not given this button's old code: this is a move and not a
    // swap.
    mEntries[other] = 0;
    playSubTrack(icons[button], iconOf(code));
    playSubTrack(icons[other], iconOf(0));
  } else {
    playSubSound(*this, kSubSoundDecide);
    mEntries[button] = code;
    playSubTrack(icons[button], iconOf(code));
  }
  if (cGameManager* game = getGameManager()) {
    // Both bytes are written each time because a move changes both entries. A newly bound code is
    // below iconCount, at most 19 with these tables, so the cast keeps it whole.
    game->mGameRecord[mLook.recordByte] = static_cast<uint8_t>(mEntries[0]);
    game->mGameRecord[mLook.recordByte + 1] = static_cast<uint8_t>(mEntries[1]);
  }
  return true;
}
