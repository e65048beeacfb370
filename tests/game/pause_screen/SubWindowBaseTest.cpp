// The window base and its rows as a host drives them: requests written
// before and after the start, the cursor's wrap, and the rows' sequences
// shared and released through the windows' maps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/pause_screen/windows/cHudWorkSubWinBase.h"
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

// A window of the pilot's package that notes its coroutines and cursor
// updates.
struct NotingWindow : cHudWorkSubWinBase {
  NotingWindow() { createWindowSeqs(subScreenPackage(0), hashName("Cursor_Select")); }
  // resume is zero only when the coroutine is first entered, so the log gets one note per run and
  // not one per frame. The base still does the work and its result is passed on. The end action
  // below is noted the same way.
  bool coActionMain(QEL_CO_PARAMS) override {
    if (coFrame->resume == 0) log.push_back("main");
    return cHudWorkSubWinBase::coActionMain(coCtx, coFrame);
  }
  bool coActionEnd(QEL_CO_PARAMS) override {
    if (coFrame->resume == 0) log.push_back("end");
    return cHudWorkSubWinBase::coActionEnd(coCtx, coFrame);
  }
  // The base version is not called, so moves are only counted and the cursor sequence is not
  // placed by this method.
  void updateCursor() override { ++updates; }
  void onFocusIn() override {
    log.push_back("in");
    cHudWorkSubWinBase::onFocusIn();
  }
  // The base is left out here as well, so the hiding and recolouring that the focus test sees
  // after "out" do not depend on its onFocusOut.
  void onFocusOut() override { log.push_back("out"); }
  std::vector<std::string> log;
  int updates = 0;
};

class SubWindowBaseTest : public SubScreenTest {
 protected:
  // The window is attached but not started: each test writes its own start request, which lets it
  // place other requests before the start. The host holds the window after this.
  NotingWindow* window() {
    auto* w = new NotingWindow;
    attachSubPanel(*host(), w);
    return w;
  }
};

TEST_F(SubWindowBaseTest, TheCursorWrapsInsideTheRowsAndEveryMoveUpdatesIt) {
  NotingWindow* w = window();
  w->mRowCount = 5;
  struct Case {
    int8_t from, step, to;
  };
  // With five rows the valid cursors are 0 to 4: 4 plus 1 gives 0, and 0 minus 1 gives 4. A step
  // of 0 leaves the cursor alone but still counts as an update.
  for (const Case& c : {Case{4, 1, 0}, Case{0, -1, 4}, Case{2, 0, 2}, Case{3, 1, 4}}) {
    w->mCursor = c.from;
    const int before = w->updates;
    w->moveCursor(c.step);
    EXPECT_EQ(w->mCursor, c.to) << int(c.from) << " by " << int(c.step);
    EXPECT_EQ(w->updates, before + 1) << "step " << int(c.step) << " still updates the cursor";
  }
  // Without rows a step back would leave the cursor before the anchors.
  w->mRowCount = 0;
  // With no rows there is nothing to wrap around, so the cursor has to stay at 0 instead of
  // becoming -1.
  w->mCursor = 0;
  w->moveCursor(-1);
  EXPECT_EQ(w->mCursor, 0);
  w->onFocusIn();
  EXPECT_EQ(w->mCursorSeq->mParams.mParent, static_cast<QelObjParams*>(w)) << "no rows: the cursor hangs on nothing";
}

TEST_F(SubWindowBaseTest, AnEndRequestBeforeTheStartClosesWithoutEverRunningTheMainAction) {
  NotingWindow* w = window();
  frames(3);
  // The end request is written while the window still waits for its start, so it has to stay
  // pending through the next two frames.
  w->mEndRequest = 1;
  frames(2);
  w->setStartRequest(1);
  frames(3);
  // The log is compared as a whole: a single "main" before the "end", or a second "end", would
  // fail.
  EXPECT_EQ(w->log, (std::vector<std::string>{"end"}));
  EXPECT_EQ(w->mActionHash, hashName("coActionEnd"));
}

TEST_F(SubWindowBaseTest, AFocusRequestBeforeTheStartWaitsAndOneRequestIsTakenAFrame) {
  NotingWindow* w = window();
  // The request is kept in a field and not acted on at once, so a host may ask for the focus
  // before the window has opened.
  w->setFocusRequest(2);
  frames(3);
  EXPECT_EQ(w->mFocusRequest, 2) << "pending until coActionMain runs";
  EXPECT_TRUE(w->log.empty());
  w->setStartRequest(1);
  frames(2);
  EXPECT_EQ(w->log, (std::vector<std::string>{"main", "in"})) << "applied on coActionMain's first frame";
  EXPECT_EQ(w->mFocusRequest, 0);
  EXPECT_TRUE(shown(w->mCursorSeq.get()));
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), (std::vector<int>{0, 235, 222}));

  // Both writes land in the same field before a frame runs, so 1 replaces 2. The count of "in"
  // staying at 1 shows that the overwritten request was never applied.
  w->setFocusRequest(2);
  w->setFocusRequest(1);
  frames(1);
  EXPECT_EQ(w->log.back(), "out") << "the last value written counts";
  EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "in"), 1);
  EXPECT_FALSE(shown(w->mCursorSeq.get()));
  EXPECT_FALSE(shown(w->mSelectSeq.get()));
  EXPECT_EQ(colorOf(w->mFrameSeq.get()), (std::vector<int>{0, 146, 57}));
  // Only 1 and 2 are acted on. 7 survives two frames, so an unknown value is neither applied nor
  // cleared.
  w->setFocusRequest(7);
  frames(2);
  EXPECT_EQ(w->mFocusRequest, 7) << "another value is left in place";
}

TEST_F(SubWindowBaseTest, TheBaseAnswersThePositionsYAndAnEmptyText) {
  NotingWindow* w = window();
  // The answer is the height of the position alone: x is 10 and y is 20, and 20 comes back.
  EXPECT_EQ(w->enterAtPos(QelVec3(10, 20, 0)), 20.0f);
  QelString text = w->getInfoText();
  QelString empty("");
  EXPECT_EQ(text.getHash(), empty.getHash());
  EXPECT_STREQ(text.c_str(), "");
  QelVec3 at;
  w->getCursorPos(at);
  EXPECT_EQ(at.y, subtest::mainAnchorY(0)) << "the world place of \"g_01\" under a host at the origin";
}

TEST_F(SubWindowBaseTest, LanguageZeroTakesThePlainPackagesAndEveryOtherTheEnglish) {
  EXPECT_STREQ(subScreenPackageTable[0][0], "Sub_Pl01_Dorran.osb");
  EXPECT_STREQ(subScreenPackageTable[0][5], "Sub_Pl03_Skalre.osb");
  // The first index is the language and the second the package column. Every language from 1 up
  // has to name the same English packages.
  for (int32_t language = 1; language < kSubScreenLanguages; ++language) {
    EXPECT_STREQ(subScreenPackageTable[language][1], "Sub_Pl01_G-Vantor_En.osb") << "language " << language;
    EXPECT_STREQ(subScreenPackageTable[language][4], "Sub_Pl03_GiantPibbo_En.osb");
  }
  EXPECT_STREQ(subScreenPackage(3), subScreenPackageTable[subScreenLanguage()][3]);
  // Column 9 falls back to column 0 of the current language, so a bad column still yields a usable
  // package name.
  EXPECT_STREQ(subScreenPackage(9), subScreenPackageTable[subScreenLanguage()][0]) << "a column outside the table";
}

// ---- Rows ----

TEST_F(SubWindowBaseTest, ReplacingARowReleasesItsSequencesOnceAndACopySharesThem) {
  NotingWindow* w = window();
  auto seq = [&] { return QelObjSeq::SPtr(makeSubSeq(*w, "Icon_Weapon.osb", 28)); };
  QelObjSeq::SPtr a[4] = {seq(), seq(), seq(), seq()}, b[4] = {seq(), seq(), seq(), seq()};
  // The array already holds one reference to each sequence, so all counts below are taken relative
  // to this figure.
  const int32_t base = a[0]->refCount();
  std::map<int, cHudWorkSubWinEquipmentItem> rows;
  {
    // The inner scopes matter: each local row must be destroyed before the next count, which
    // leaves only the map's references. That is why base + 2 inside the block becomes base + 1
    // after it.
    cHudWorkSubWinEquipmentItem row;
    row.setSequences(a[0], a[1], a[2], a[3]);
    rows[0] = row;
    EXPECT_EQ(a[2]->refCount(), base + 2) << "the local and the map's copy";
  }
  for (auto& s : a) EXPECT_EQ(s->refCount(), base + 1);
  {
    cHudWorkSubWinEquipmentItem copy = rows[0];
    EXPECT_EQ(a[0]->refCount(), base + 2);
  }
  for (auto& s : a) EXPECT_EQ(s->refCount(), base + 1) << "the copy let its references go";
  {
    cHudWorkSubWinEquipmentItem other;
    other.setSequences(b[0], b[1], b[2], b[3]);
    // Assignment has to release the four old sequences exactly once and take the four new ones.
    // The a sequences fall back to base, held by the array alone.
    rows[0] = other;
  }
  for (auto& s : a) EXPECT_EQ(s->refCount(), base) << "the replaced row's sequences, released once";
  for (auto& s : b) EXPECT_EQ(s->refCount(), base + 1);
  // Self-assignment must neither drop the row's references nor add to them.
  rows[0] = rows[0];
  EXPECT_EQ(b[0]->refCount(), base + 1) << "assigned to itself";
  // Clearing the map destroys the row, whose destruction has to give back its last references.
  rows.clear();
  for (auto& s : b) EXPECT_EQ(s->refCount(), base);
}

TEST_F(SubWindowBaseTest, AnEquipmentRowColoursItsNameOnlyAndAKeyRowPlaysBySlot) {
  NotingWindow* w = window();
  cHudWorkSubWinEquipmentItem row;
  // Asking a row for its text before create is allowed and gives an empty string.
  EXPECT_STREQ(row.getText().c_str(), "");
  row.create(*w, subScreenPackage(0), hashName("Whip"), hashName("WHIP"), subScreenPackage(1),
             hashName("Icon_Frame"));
  // The focus colour reaches the label alone; icon, back and mark keep plain white.
  row.setColor(kSubFocusIn);
  EXPECT_EQ(colorOf(row.mLabelSeq.get()), (std::vector<int>{0, 235, 222}));
  for (QelObjSeq* s : {row.mIconSeq.get(), row.mBackSeq.get(), row.mMarkSeq.get()})
    EXPECT_EQ(colorOf(s), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(row.mMarkSeq->layer(), 29);
  EXPECT_EQ(row.mLabelSeq->layer(), 28);
  EXPECT_TRUE(plays(row.mMarkSeq.get(), "Equipment_Icon"));

  cHudWorkSubWinKeyItem key;
  key.setSequences(makeSubSeq(*w, "Icon_Weapon.osb", 0), makeSubSeq(*w, "Icon_Weapon.osb", 0),
                   makeSubSeq(*w, "Icon_Weapon.osb", 0), makeSubSeq(*w, "Icon_Weapon.osb", 0));
  key.setLayers();
  EXPECT_EQ(key.mBackSeq->layer(), 28);
  EXPECT_EQ(key.mMarkSeq->layer(), 30);
  // Slot 2 is the label. Slots 4 and -1 lie outside the four sequences and have to be ignored,
  // which the zero track hashes of the other three confirm.
  key.playTrackAt(hashName("X_Icon"), 2);
  key.playTrackAt(hashName("X_Icon"), 4);
  key.playTrackAt(hashName("X_Icon"), -1);
  EXPECT_TRUE(plays(key.mLabelSeq.get(), "X_Icon"));
  for (QelObjSeq* s : {key.mIconSeq.get(), key.mBackSeq.get(), key.mMarkSeq.get()}) EXPECT_EQ(s->trackHash(), 0u);
}

}  // namespace
