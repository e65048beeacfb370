// The in-game menu's screen, the host of the pilots' pause menus, the
// scrolling help line and the how-to-play pages, as their scenes drive
// them: built, stepped frame by frame, then looked at.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudCursor.h"
#include "game/menus/cHudGameMenu.h"
#include "game/menus/cHudHowToPlay.h"
#include "game/menus/cHudInfoText.h"
#include "game/menus/cHudPauseMenu.h"
#include "game/menus/cHudTextBase.h"
#include "game/pause_screen/cHudWorkPauseMenuBase.h"
#include "game/pause_screen/cHudWorkPoseMenuBase.h"
#include "tests/game/menus/FrontMenuEnv.h"
#include "tools/objseq/QelGfxDataWriters.h"

namespace {

using namespace menutest;

// The two fades differ in length so that a test can tell which one a screen waits for. Waiting
// kFrameFade + 1 = 7 frames outlasts both.
constexpr uint16_t kHeadingFade = 4, kFrameFade = 6;
constexpr float kSelectLength = 5, kWindowLength = 4;

// A missing text gives "?", so a comparison fails with a readable message instead of dereferencing
// null.
std::string textOf(const cHudTextBase* t) { return t && t->textSprite() ? t->textSprite()->mText.c_str() : "?"; }
// Null counts as not shown, so a false answer alone does not prove that the object exists.
bool shown(const QelObjParams* p) { return p && p->mVisible != 0; }
bool shown(const QelObjSeq* s) { return s && s->mParams.mVisible != 0; }
float xOf(const cWork* w) { return w->mObjController.mPosition.x; }

// Copies the float's bytes unchanged into the summary; an assignment could convert the value
// instead. The time is counted in frames, 60 to the second.
void setPlayTime(cGameManager* g, float frames) { std::memcpy(&g->mSlotSummary[1], &frames, 4); }

class InGameMenuTest : public MenuTest {
 protected:
  // The constructor runs before SetUp, so the extra name is already in the list when
  // MenuTest::SetUp starts.
  InGameMenuTest() { mExtraSingletons.push_back("QelSFontEng"); }
  // Packages, tables and font are all registered before startScene, so whatever the scene or a
  // later screen looks up is there.
  void SetUp() override {
    MenuTest::SetUp();
    w::Package heading = package(stills({"GameMenu", "HowToPlay"}));
    addFades(heading, {{"GraphicText02.osp", kHeadingFade, kHeadingFade}});
    addPackage("GraphicText02.osb", heading);
    std::vector<w::Track> parts = stills({"Frame02", "Frame03", "Text_Black_01", "L_Button", "R_Button"});
    // The select tracks run five frames while the plain button tracks last one, which lets the
    // tests look at an arrow while its select animation is still playing.
    for (const char* t : {"L_Button_Select", "R_Button_Select"}) parts.push_back({t, kSelectLength, {standing("b", 0, 0, kSelectLength)}});
    w::Package p = package(parts);
    addFades(p, {{"Parts_P.osp", kFrameFade, kFrameFade}});
    addPackage("parts.osb", p);
    // The help line takes its y of -100 from this node, but not its x: it starts at -144, not at
    // 50.
    addPackage("Sub_Pl01_Parts.osb", package({{"Text_Null", 1, {standing("Text_Null", 50, -100)}}}));
    // All three packages hold the same tracks, so any variant and language finds its pages. Which
    // package was chosen has to be checked by name.
    for (const char* name : {"HowToPlay.osb", "HowToPlay_En.osb", "HowToPlay_Pl03.osb"}) {
      std::vector<w::Track> pages = stills({"Dorran_P01", "Dorran_P02", "Dorran_P03", "Dorran_P04", "Dorran_P01_En",
                                            "Dorran_P02_En", "Dorran_P03_En", "Dorran_P04_En", "Lisme_P01_01",
                                            "Lisme_P02_01", "Lisme_P02_02"});
      for (const char* t : {"Window_In", "Window_Out"}) pages.push_back({t, kWindowLength, {standing("w", 0, 0, kWindowLength)}});
      addPackage(name, package(pages));
    }
    addTable("sys_game_menu.tb2", table({{"MENU_RESUME_GAME", {"Resume"}}, {"MENU_HOW_TO_PLAY", {"How to play"}},
                                         {"MENU_RETRY", {"Retry"}}, {"MENU_OPTIONS", {"Options"}},
                                         {"MENU_SAVE", {"Save"}}, {"MENU_EXIT_GAME", {"Exit"}}}));
    addTable("sys_save.tb2", table({{"SAVEDATA_TIME", {"Time"}}}));
    // Each letter is 8 wide, so 36 of them make 288, the widest line that stays still, and 37 make
    // 296, which scrolls.
    addTable("txt_info.tb2", table({{"FITS", {std::string(36, 'W')}}, {"LONG", {std::string(37, 'W')}}}));
    addFont();
    startScene();
    frames(1);
  }
};

// ---- The in-game menu screen ----

TEST_F(InGameMenuTest, ThePlayTimeIsShownAsHoursMinutesSecondsAndKeptUpToDate) {
  struct Case {
    float frames;
    const char* text;
  };
  // 3600 frames are 60 seconds and 216000 are one hour. Hours may grow past two digits, and 59
  // frames are rounded down to zero seconds.
  const Case cases[] = {{3600, "00:01:00"}, {216000, "01:00:00"}, {100.0f * 216000, "100:00:00"}, {59, "00:00:00"}};
  for (const Case& c : cases) {
    setPlayTime(getGameManager(), c.frames);
    // The time is set before the menu is made and no frame runs here, so the text read next can
    // only come from the constructor.
    cHudPauseMenu* menu = place(new cHudPauseMenu, 18);
    EXPECT_EQ(textOf(menu->timeValue()), c.text) << c.frames << " frames, at construction";
    EXPECT_EQ(textOf(menu->timeCaption()), "Time");
    menu->setKill(true);
  }
  setPlayTime(getGameManager(), 0);
  cHudPauseMenu* menu = place(new cHudPauseMenu, 18);
  frames(1);
  // The time changes while the menu is running; one more frame has to be enough for the new text.
  setPlayTime(getGameManager(), 3600);
  frames(1);
  EXPECT_EQ(textOf(menu->timeValue()), "00:01:00") << "every frame of its main loop";
}

TEST_F(InGameMenuTest, EntriesStandInAColumnAndTheCursorStopsOnTheirSlots) {
  cHudPauseMenu* menu = place(new cHudPauseMenu, 18);
  EXPECT_EQ(menu->heading()->layer(), 31);
  EXPECT_EQ(seqY(menu->heading()), 120.0f);
  EXPECT_EQ(menu->frame()->layer(), 30);
  EXPECT_EQ(menu->backing()->layer(), 28);
  EXPECT_FALSE(shown(menu->cursor()));
  const QelVec3 start = menu->cursor()->mObjController.mPosition;
  menu->moveCursor(2);
  EXPECT_EQ(menu->cursor()->mObjController.mPosition.y, start.y) << "no entries yet: nothing moves";

  menu->createMenuItems();
  menu->createMenuItems();
  frames(1);
  int entries = 0;
  // Ended entries can still be among the children, so they are filtered with isKill. The cast
  // gives null for children of other types.
  for (const auto& child : menu->getChildren())
    if (auto* e = cHudPauseMenu::cHudPauseMenuMenu::castFrom(child.get()); e && !e->isKill()) ++entries;
  EXPECT_EQ(entries, 6) << "the second call ends the first call's entries";
  const char* labels[] = {"Resume", "How to play", "Retry", "Options", "Save", "Exit"};
  for (uint32_t i = 0; i < 6; ++i) {
    // Entries and cursor slots have the same spacing of 24 but differ by one in height: entry 4
    // stands at 78 - 96 = -18 and its slot at 77 - 96 = -19.
    EXPECT_EQ(menu->entry(i)->mObjController.mPosition.y, 78.0f - 24.0f * float(i)) << "entry " << i;
    EXPECT_EQ(menu->slotPosition(i).y, 77.0f - 24.0f * float(i)) << "slot " << i;
    EXPECT_EQ(textOf(menu->entry(i)->label()), labels[i]);
    EXPECT_EQ(menu->entry(i)->label()->mAlignH, 1u);
  }
  menu->moveCursor(4);
  EXPECT_EQ(menu->cursor()->mObjController.mPosition.y, -19.0f);
  // With six entries the last index is 5. Index 6 is refused; it would otherwise have put the
  // cursor at 77 - 144 = -67.
  menu->moveCursor(6);
  EXPECT_EQ(menu->cursor()->mObjController.mPosition.y, -19.0f) << "an index past the entries changes nothing";
}

TEST_F(InGameMenuTest, FadesHideTheEntriesUntilTheFrameHasFadedAndColourTheirLabels) {
  cHudPauseMenu* menu = place(new cHudPauseMenu, 18);
  menu->createMenuItems();
  frames(1);
  // Reads the red component alone, which is enough to tell white (1) from black (0). Component 3,
  // checked near the end, is alpha.
  auto colour = [&](uint32_t i) { return menu->entry(i)->label()->textSprite()->mLocalColor[0]; };
  auto fixedPartsShown = [&] { return shown(menu->heading()) && shown(menu->frame()) && shown(menu->backing()); };
  menu->startFadeIn(0);
  frames(1);
  EXPECT_TRUE(menu->isFading());
  EXPECT_FALSE(shown(menu->entry(0)));
  EXPECT_FALSE(shown(menu->timeValue()));
  EXPECT_TRUE(fixedPartsShown());
  // Together with the frame already stepped this makes eight, past the frame's six-frame fade, so
  // the entries, cursor and time have to be back.
  frames(kFrameFade + 1);
  EXPECT_FALSE(menu->isFading());
  for (uint32_t i = 0; i < 6; ++i) EXPECT_TRUE(shown(menu->entry(i))) << i;
  EXPECT_TRUE(shown(menu->cursor()));
  EXPECT_TRUE(shown(menu->timeCaption()));
  EXPECT_EQ(colour(5), 1.0f);

  menu->startFadeOut(0);
  frames(1);
  EXPECT_FALSE(shown(menu->cursor()));
  EXPECT_FALSE(shown(menu->entry(3)));
  // Hiding and colouring happen at different times: the entries vanish on the first frame of the
  // fade-out, while their labels turn black only at its end.
  EXPECT_EQ(colour(3), 1.0f) << "black only once the frame has faded";
  EXPECT_TRUE(fixedPartsShown());
  frames(kFrameFade + 1);
  EXPECT_FALSE(menu->isFading());
  EXPECT_EQ(colour(3), 0.0f);
  // Alpha stays at 1, so the labels become black and not transparent.
  EXPECT_EQ(menu->entry(3)->label()->textSprite()->mLocalColor[3], 1.0f);
  EXPECT_TRUE(fixedPartsShown()) << "the heading, frame and backing are never hidden";
}

TEST_F(InGameMenuTest, TheTopViewAccessorsReadTheRecordAndAnswerZeroWithoutAGame) {
  // Both accessors return references into the game's record, so the test can write through them
  // and read the values back by the free functions.
  getGameManager()->pilotGunLevel() = 5;
  getGameManager()->counterGauge() = 77;
  EXPECT_EQ(getTopGunLevel(), 5);
  EXPECT_EQ(getTopCounterGauge(), 77);
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes->current();
  // Scene context and application are both taken away. The checks in between are EXPECTs, which do
  // not leave the test, so the two lines that restore them are reached even after a failure.
  scenes->setCurrent(nullptr);
  setCurrentApplication(nullptr);
  EXPECT_EQ(getTopGunLevel(), 0);
  EXPECT_EQ(getTopCounterGauge(), 0);
  setCurrentApplication(mApp.get());
  scenes->setCurrent(context);
}

// ---- The game-menu host ----

// A pause menu that records what it was made with; the test sets its page
// and finished bytes.
struct RecordingPauseMenu : cHudWorkPauseMenuBase {
  using cHudWorkPauseMenuBase::cHudWorkPauseMenuBase;
  // Static, so the counts outlive each menu and each test. SetUp clears them, and a test that
  // counts per pilot clears them again.
  static inline int made[kPauseMenuSetCount] = {};
  // A creator is a plain function pointer with no argument for the set, so each set gets an
  // instantiation of its own that counts under its number. The first argument is ignored; the host
  // is expected to become the parent itself.
  template <int Set>
  static cHudWorkPauseMenuBase* create(cHudWork*, int32_t a, int32_t b, int32_t c, int32_t d) {
    ++made[Set];
    return new RecordingPauseMenu(a, b, c, d);
  }
};

class GameMenuHostTest : public InGameMenuTest {
 protected:
  void SetUp() override {
    InGameMenuTest::SetUp();
    setPauseMenuCreator(0, &RecordingPauseMenu::create<0>);
    setPauseMenuCreator(1, &RecordingPauseMenu::create<1>);
    setPauseMenuCreator(2, &RecordingPauseMenu::create<2>);
    // Cleared after the base SetUp, so nothing made before this point is counted.
    for (int& m : RecordingPauseMenu::made) m = 0;
  }
  void TearDown() override {
    // The creators are registered outside the fixture and would reach into later tests, so every
    // set is emptied again.
    for (int32_t s = 0; s < kPauseMenuSetCount; ++s) setPauseMenuCreator(s, nullptr);
    InGameMenuTest::TearDown();
  }
  Hearing<cHudGameMenu>* host(int32_t pilot, int32_t page) {
    // The four integers are pilot, 1, page and 0. The fixed 1 is what a test later finds in
    // mCreateArgs[1].
    return place(new Hearing<cHudGameMenu>(pilot, 1, page, 0), cHudGameMenu::kLayer);
  }
};

TEST_F(GameMenuHostTest, ThePilotSetChoosesTheMenuWhichStartsOnTheRequestedPage) {
  // The first and last pilot of each group of three: 0 and 2 belong to set 0, 3 and 5 to set 1, 6
  // and 8 to set 2, by pilot / 3.
  const int32_t pilots[] = {0, 2, 3, 5, 6, 8};
  for (int32_t pilot : pilots) {
    for (int& m : RecordingPauseMenu::made) m = 0;
    auto* h = host(pilot, 4);
    ASSERT_NE(h->pauseMenu(), nullptr) << pilot;
    EXPECT_EQ(RecordingPauseMenu::made[pilot / 3], 1) << "pilot " << pilot;
    EXPECT_EQ(h->pauseMenu()->mPage, 4);
    EXPECT_EQ(h->pauseMenu()->getParent(), h);
    EXPECT_EQ(h->pauseMenu()->mCreateArgs[1], 1) << "the host's four integers";
    h->setKill(true);
  }
}

TEST_F(GameMenuHostTest, ThePagePublishedIsTheOneSeenWithTheFirstFinishedFlag) {
  auto* h = host(0, 1);
  // One frame takes the host through its opening: the sound has been played once and the main
  // action is running.
  frames(1);
  EXPECT_EQ(h->count(cHudGameMenu::kOpenSound), 1);
  EXPECT_EQ(h->mActionHash, hashName("coActionMain"));
  frames(3);
  EXPECT_FALSE(h->isDone());
  // Page and flag are set between two frames, so the host sees both at once and publishes page 3.
  // The later change to 5 comes after it is done and is ignored.
  h->pauseMenu()->mPage = 3;
  h->pauseMenu()->mFinished = 1;
  frames(1);
  EXPECT_TRUE(h->isDone());
  EXPECT_EQ(h->page(), 3);
  h->pauseMenu()->mPage = 5;
  frames(2);
  EXPECT_EQ(h->page(), 3) << "later changes are not taken";
  EXPECT_EQ(h->count(cHudGameMenu::kOpenSound), 1);
}

TEST_F(GameMenuHostTest, WithoutAPauseMenuTheHostIsDoneAtOnceWithTheRequestedPage) {
  setPauseMenuCreator(1, nullptr);
  // By pilot / 3, pilot 3 needs set 1, whose creator was just removed, while 9 and 12 lie past set
  // 2. Division truncates towards zero, so -3 gives -1, whereas -1 would still give set 0.
  for (int32_t pilot : {3, 9, 12, -3}) {
    auto* h = host(pilot, 2);
    EXPECT_EQ(h->pauseMenu(), nullptr) << pilot;
    // Checked before any frame has run: the host has to be done on placement, not after a wait.
    EXPECT_TRUE(h->isDone()) << "pilot " << pilot << " would wait for ever";
    EXPECT_EQ(h->page(), 2);
    frames(1);
    EXPECT_TRUE(h->isDone());
    h->setKill(true);
  }
}

TEST_F(GameMenuHostTest, ResourcesAndTheSubScreenCast) {
  struct Case {
    int32_t set, language;
    const char* entry;
  };
  // A null entry means that nothing is added. Set 2 adds one string that joins three packages with
  // bars; languages 1 and 5 both give the _En names, and the parts package is the same for all.
  const Case cases[] = {
      {0, 0, nullptr}, {1, 1, nullptr},
      {2, 0, "Addon:1:Sub_Pl03_Skalre.osb|Addon:1:Sub_Pl03_GiantPibbo.osb|Addon:1:Sub_Pl03_Parts.osb"},
      {2, 1, "Addon:1:Sub_Pl03_Skalre_En.osb|Addon:1:Sub_Pl03_GiantPibbo_En.osb|Addon:1:Sub_Pl03_Parts.osb"},
      {2, 5, "Addon:1:Sub_Pl03_Skalre_En.osb|Addon:1:Sub_Pl03_GiantPibbo_En.osb|Addon:1:Sub_Pl03_Parts.osb"},
  };
  for (const Case& c : cases) {
    std::vector<QelString> list;
    cHudGameMenu::addResources(list, c.set, c.language);
    // The size is asserted first because list[0] below needs an element.
    ASSERT_EQ(list.size(), c.entry ? 1u : 0u) << "set " << c.set;
    if (c.entry) EXPECT_STREQ(list[0].c_str(), c.entry) << "language " << c.language;
  }
  EXPECT_EQ(cHudWorkPoseMenuBase::dtiCast(nullptr), nullptr);
  // A live object of another class also has to give null. Pilot 9 has no creator, so no pause menu
  // comes with it.
  cHudGameMenu::SPtr other(new cHudGameMenu(9, 0, 0, 0));
  EXPECT_EQ(cHudWorkPoseMenuBase::dtiCast(other.get()), nullptr);
}

// ---- The scrolling help line ----

class InfoTextTest : public InGameMenuTest {
 protected:
  // The line is placed in the scene before setup is called, and setup before any show, as the
  // start position is read from the layout.
  cHudInfoText* info() {
    auto* t = new cHudInfoText;
    place(t, 18);
    t->setup();
    return t;
  }
};

TEST_F(InfoTextTest, ALineThatFitsNeverMovesAndALongOneWaitsASecond) {
  cHudInfoText* t = info();
  EXPECT_EQ(t->startPosition().x, -144.0f);
  EXPECT_EQ(t->startPosition().y, -100.0f) << "from the layout node";
  t->show("FITS");
  EXPECT_EQ(t->width(), 288.0f);
  // Far longer than the 60-frame wait, so a line that was only delayed would have moved by now.
  frames(200);
  EXPECT_EQ(xOf(t->text()), -144.0f);

  t->show("LONG");
  EXPECT_EQ(t->width(), 296.0f);
  frames(60);
  EXPECT_EQ(xOf(t->text()), -144.0f) << "still waiting";
  // The wait covers 60 frames; the 61st makes the first step of one unit, from -144 to -145.
  frames(1);
  EXPECT_EQ(xOf(t->text()), -145.0f);
  // These nine steps bring the line to -154, so the return to -144 after the next show is a real
  // reset. It happens without a frame, and the full wait then starts again.
  frames(9);
  // A second show, even of the same label, starts over.
  t->show("LONG");
  EXPECT_EQ(xOf(t->text()), -144.0f);
  frames(60);
  EXPECT_EQ(xOf(t->text()), -144.0f);
  frames(1);
  EXPECT_EQ(xOf(t->text()), -145.0f);
}

TEST_F(InfoTextTest, ALongLineWrapsOnceItsRightEndPassesTheLeftEdge) {
  cHudInfoText* t = info();
  t->show("LONG");
  // x + 296 < -208 first holds at x = -505: 361 steps after the wait.
  frames(60 + 360);
  // Here the right end is at -504 + 296 = -208, which is not yet less than -208, so the line has
  // one more frame to go.
  EXPECT_EQ(xOf(t->text()), -504.0f);
  frames(1);
  EXPECT_EQ(xOf(t->text()), 272.0f) << "back in from the right edge";
  // There is no second wait after the wrap: the line moves on from 272 to 271 in the very next
  // frame.
  frames(1);
  EXPECT_EQ(xOf(t->text()), 271.0f);
}

// ---- The how-to-play pages ----

class HowToPlayTest : public InGameMenuTest {
 protected:
  // An embedded value of 0 gives the version with title and frame, 1 the one without. The last two
  // arguments are always 0 here.
  cHudHowToPlay* pages(int32_t variant, int32_t embedded = 0) {
    return place(new cHudHowToPlay(variant, embedded, 0, 0), 18);
  }
};

TEST_F(HowToPlayTest, OnePageHasNoArrowsAndTurningStaysOnIt) {
  cHudHowToPlay* h = pages(1);
  EXPECT_EQ(h->pageCount(), 1);
  EXPECT_FALSE(shown(h->leftArrow()));
  EXPECT_FALSE(shown(h->rightArrow()));
  // Both directions wrap from page 0 to page 0. The wait covers the five-frame select animation,
  // after which the arrows are set anew and have to stay hidden.
  for (int32_t d : {1, -1}) {
    h->changePage(d);
    frames(kSelectLength + 2);
    EXPECT_EQ(h->page(), 0) << d;
    EXPECT_FALSE(shown(h->leftArrow()));
    EXPECT_FALSE(shown(h->rightArrow()));
  }
}

TEST_F(HowToPlayTest, ThePictureTurnsAtOnceTheArrowsAfterTheirSelectAndTheLastPageWraps) {
  cHudHowToPlay* h = pages(0);
  ASSERT_NE(h->title(), nullptr);
  EXPECT_EQ(h->title()->layer(), 30);
  EXPECT_EQ(h->frame()->trackHash(), hashName("Frame02"));
  EXPECT_FALSE(shown(h->leftArrow()));
  EXPECT_TRUE(shown(h->rightArrow()));
  // The picture is hidden because no fade-in was started, but turning still changes its track,
  // which is what the test follows.
  EXPECT_FALSE(shown(h->picture()));
  h->changePage(1);
  // One frame into the select animation the page and picture have already changed, while the left
  // arrow still shows the state of page 0.
  frames(1);
  EXPECT_EQ(h->page(), 1);
  EXPECT_EQ(h->picture()->trackHash(), hashName("Dorran_P02"));
  EXPECT_EQ(h->rightArrow()->trackHash(), hashName("R_Button_Select"));
  EXPECT_FALSE(shown(h->leftArrow())) << "the arrows wait for the select animation";
  frames(kSelectLength + 1);
  EXPECT_TRUE(shown(h->leftArrow()));
  EXPECT_EQ(h->rightArrow()->trackHash(), hashName("R_Button"));
  h->changePage(1);
  frames(kSelectLength + 2);
  EXPECT_FALSE(shown(h->rightArrow())) << "the last page";
  // The right arrow is hidden on the last of the three pages, yet a turn is still accepted: page 2
  // goes on to page 0.
  h->changePage(1);
  frames(1);
  EXPECT_EQ(h->page(), 0);
  EXPECT_EQ(h->picture()->trackHash(), hashName("Dorran_P01"));
  frames(kSelectLength + 1);
  EXPECT_FALSE(shown(h->leftArrow()));
  EXPECT_TRUE(shown(h->rightArrow()));
  // Going back from page 0 gives 2, not -1, and the left arrow plays its select animation although
  // it was hidden.
  h->changePage(-1);
  frames(1);
  EXPECT_EQ(h->page(), 2) << "and back from the first to the last";
  EXPECT_EQ(h->leftArrow()->trackHash(), hashName("L_Button_Select"));
}

TEST_F(HowToPlayTest, EmbeddedPagesFadeStraightToTheirWindowAndRaiseTheirLayers) {
  cHudHowToPlay* h = pages(2, 1);
  EXPECT_EQ(h->title(), nullptr);
  EXPECT_EQ(h->frame(), nullptr);
  h->startFadeIn(0);
  // Without a title there is nothing to wait for, so the window's opening track is already playing
  // after one frame. The picture follows once that track's four frames are over.
  frames(1);
  EXPECT_TRUE(shown(h->background()));
  EXPECT_EQ(h->background()->trackHash(), hashName("Window_In"));
  EXPECT_FALSE(shown(h->picture()));
  frames(kWindowLength + 1);
  EXPECT_TRUE(shown(h->picture()));
  EXPECT_FALSE(h->isFading());
  // The arrows end up two layers above the picture and background, at 33 against 31.
  h->raiseLayers();
  EXPECT_EQ(h->picture()->layer(), 31);
  EXPECT_EQ(h->background()->layer(), 31);
  EXPECT_EQ(h->leftArrow()->layer(), 33);

  // The fade-out runs the other way round: the picture goes first, then the window plays its
  // closing track and is hidden at the end.
  h->startFadeOut(0);
  frames(1);
  EXPECT_FALSE(shown(h->picture())) << "hidden at once";
  EXPECT_EQ(h->background()->trackHash(), hashName("Window_Out"));
  frames(kWindowLength + 1);
  EXPECT_FALSE(shown(h->background()));
  EXPECT_FALSE(h->isFading());
  EXPECT_EQ(h->page(), 0) << "the page survives the fades";
}

TEST_F(HowToPlayTest, TheTitledFadeWaitsForTheTitleBeforeTheWindow) {
  cHudHowToPlay* h = pages(0);
  h->startFadeIn(0);
  frames(1);
  EXPECT_FALSE(shown(h->background()));
  // The title's fade takes four frames, so the window is still closed after the first frame and
  // open after these five. The picture then waits for the window's own four frames.
  frames(kHeadingFade + 1);
  EXPECT_TRUE(shown(h->background()));
  frames(kWindowLength + 1);
  EXPECT_TRUE(shown(h->picture()));
}

TEST_F(HowToPlayTest, PackagesAndPageListsByVariantAndLanguage) {
  struct Case {
    int32_t variant, language;
    const char* package;
    int32_t pages;
    const char* first;
  };
  // Variants 0 and 2 change the package with the language and keep their track names, while
  // variant 3 keeps its package and changes the tracks. Variants 4 and -1 lie outside the tables
  // and give an empty name and no pages.
  const Case cases[] = {
      {0, 0, "HowToPlay.osb", 3, "Dorran_P01"},     {0, 1, "HowToPlay_En.osb", 3, "Dorran_P01"},
      {2, 1, "HowToPlay_En.osb", 2, "Lisme_P02_01"}, {3, 0, "HowToPlay_Pl03.osb", 4, "Dorran_P01"},
      {3, 1, "HowToPlay_Pl03.osb", 4, "Dorran_P01_En"}, {4, 0, "", 0, nullptr}, {-1, 1, "", 0, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(cHudHowToPlay::packageOf(c.variant, c.language), c.package) << c.variant << "/" << c.language;
    const cHudHowToPlay::PageList list = cHudHowToPlay::pagesOf(c.variant, c.language);
    ASSERT_EQ(list.count, c.pages);
    // A list without pages is not indexed; its first entry is null in the case table.
    if (c.first) EXPECT_STREQ(list.tracks[0], c.first);
  }
  // The language is read when the pages are built, so it has to be set before the next line.
  mApp->setLanguage(1);
  cHudHowToPlay* guest = pages(3);
  EXPECT_EQ(guest->picture()->trackHash(), hashName("Dorran_P01_En"));
  // A variant outside the tables has no pages: nothing to show or turn.
  cHudHowToPlay* none = pages(7);
  EXPECT_EQ(none->picture(), nullptr);
  // Turning and fading without pages must neither move the page nor leave the fade running for
  // ever.
  none->changePage(1);
  none->startFadeIn(0);
  frames(kHeadingFade + 3);
  EXPECT_EQ(none->page(), 0);
  EXPECT_FALSE(none->isFading());
}

TEST_F(HowToPlayTest, TheResourceListByMode) {
  struct Case {
    int32_t mode;
    uint8_t set;
    std::vector<std::string> pages;
  };
  // Mode 1 lists all three page packages. In mode 0 the set decides: 0 and 1 share two packages, 2
  // has its own, and 3 has none.
  const Case cases[] = {
      {1, 0, {"HowToPlay.osb", "HowToPlay_En.osb", "HowToPlay_Pl03.osb"}},
      {0, 0, {"HowToPlay.osb", "HowToPlay_En.osb"}},
      {0, 1, {"HowToPlay.osb", "HowToPlay_En.osb"}},
      {0, 2, {"HowToPlay_Pl03.osb"}},
      {0, 3, {}},
  };
  for (const Case& c : cases) {
    std::vector<QelString> list;
    cHudHowToPlay::makeResourceList(list, c.mode, c.set);
    std::vector<std::string> want = c.pages;
    // The three shared packages come last in every case, even when there are no page packages. The
    // whole list is compared, so its order counts too.
    for (const char* n : {"Wallpaper01.osb", "parts.osb", "GraphicText02.osb"}) want.push_back(n);
    std::vector<std::string> got;
    for (QelString& s : list) got.push_back(s.c_str());
    EXPECT_EQ(got, want) << "mode " << c.mode << " set " << int(c.set);
  }
}

}  // namespace
