// The special attack's cut-in demo and its talk window as the player meets
// them: the start, the charge by key presses with its digits, cut-ins and
// allies, the red switch, the full charge, the blast and the shot, with the
// demo controller's flags and the camera's shakes.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWorkKind.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskCamera.h"
#include "game/hud/cHudWorkAxelBlastDemo.h"
#include "game/hud/cHudWorkAxelBlastTalk.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using namespace hudtest;
using Demo = Hearing<cHudWorkAxelBlastDemo>;
using Talk = cHudWorkAxelBlastTalk;

// Sounds are compared by label, as the demo's hearing wrapper records them. The step sound comes
// once for each whole percent gained, the cut-in sound once for each of the three cut-ins.
constexpr uint32_t kStepSound = 0x978CBE13u;
constexpr uint32_t kCutInSound = 0x22D25EDEu;
constexpr uint32_t kSecondSound = 0x08110AE4u;

w::Package windowPackage() {
  std::vector<TrackSpec> tracks = {{"MessageWindow_In", 12}, {"MessageWindow_Wait", 60}};
  // The bar's tracks are named with two digits, so 9 becomes "09" and 10 stays "10". The talk
  // window picks one of these 17 by the press count.
  for (int i = 1; i <= 17; ++i) tracks.push_back({(i < 10 ? "0" : "") + std::to_string(i)});
  return trackPackage(tracks);
}

// The charge panel: its layouts' nodes, the window with the light and the
// digits, the A button with its gauge, the red overlay with its own, and
// the pieces. The window and the gauge last 101 frames: their frame number
// shows the percent.
w::Package panelPackage() {
  // The three sparks carry offsets of their own because the red layout test reads them back from
  // the pieces that replace these nodes.
  const std::vector<NodeSpec> layout = {{"MA_LISME"}, {"win_green"}, {"Abutton"}, {"velda"},          {"Orrin"},
                                        {"hand"},     {"In"},        {"broken"},  {"spark_0", 10, 20}, {"spark_1", -30, 5},
                                        {"spark_2", 0, -40}};
  // num_0 shows the units and num_1 the tens: at 79 percent num_1 holds Num_7.
  const std::vector<NodeSpec> window = {{"light"}, {"num_0"}, {"num_1"}, {"num_2"}};
  std::vector<TrackSpec> tracks = {
      {"In", 60, layout},          {"Green_Layout", 60, layout}, {"Red_Layout", 60, layout},
      {"Win_Green", 101, window},  {"Win_Red", 101, window},     {"A_Green", 60, {{"A_gauge"}}},
      {"A_Red", 60, {{"A_gauge"}}}, {"A_Red_Out", 14, {{"A_gauge"}}}, {"Red_Layout_In", 60, {{"Abutton"}, {"win_green"}}},
      {"A_Gauge", 101},            {"Win_Light", 30},            {"Orrin_Out", 20},
  };
  for (const char* t : {"Velda_In", "Velda_Loop", "Orrin_In", "Hand", "Broken", "Spark_A", "Spark_B", "Spark_C"})
    tracks.push_back({t, 60});
  for (int d = 0; d <= 9; ++d) tracks.push_back({"Num_" + std::to_string(d), 60});
  return trackPackage(tracks);
}

// The allies the cut-ins ask for, and the first form's class test.
struct RecordingLinks : cHudWorkAxelBlastDemo::Links {
  struct Made {
    int ally;
    QelVec3 at;
    uint32_t frame;
  };
  // The strong pointer kept here lets a test still ask an ally whether it was ended after the demo
  // has let go of it. The frame is noted to measure the delay from the cut-in.
  cWork* createAlly(cHudWorkAxelBlastDemo::Ally ally, const QelVec3& at) override {
    cWork* w = new cWork;
    made.push_back({ally, at, qelFrameCounter()});
    allies.emplace_back(w);
    return w;
  }
  // While firstForm is null no real work matches, and the demo then takes its own position as the
  // target.
  bool isFirstForm(QelWorkBase* work) override { return work == firstForm; }
  std::vector<Made> made;
  std::vector<cWork::SPtr> allies;
  QelWorkBase* firstForm = nullptr;
};

class AxelBlastTest : public HudTest {
 protected:
  // The extra singleton is named in the constructor because that runs before SetUp. The key
  // presses of these tests go through the input engine.
  AxelBlastTest() { mExtraSingletons = {"QelSInputEng"}; }
  void SetUp() override {
    HudTest::SetUp();
    addPackage("Demo_Window.osb", windowPackage());
    addPackage("Demo_Window_En.osb", windowPackage());
    addPackage("Demo_Hud01.osb", panelPackage());
    addPackage("Demo_Hud02.osb", trackPackage({{"fullcharge", 60}}));
    addPackage("Demo31.osb", trackPackage({{"cutin_tarko", 40}, {"cutin_velda", 40}, {"cutin_pukka", 40},
                                           {"shot_axelblast", 200}}));
    // The demo class holds this pointer for all its instances, and it points into the fixture. It
    // therefore has to be set before a demo runs and cleared again in TearDown.
    cHudWorkAxelBlastDemo::setLinks(&links);
    owner = place(new cHitWork, 8);
  }
  void TearDown() override {
    // Cleared before the base class takes the scene down, so that nothing is left pointing at
    // links that die with this fixture.
    cHudWorkAxelBlastDemo::setLinks(nullptr);
    HudTest::TearDown();
  }
  // The demo at (40, 30) owned by the owner on HUD layer 18, as the effect
  // makes it.
  Demo* demo() {
    // The fixture keeps its own strong pointer, so a test may still read the demo after it has
    // left its layer. A null parent is how the tests see that it ended.
    held = new Demo(0, 0, 0, 0);
    Demo* d = static_cast<Demo*>(held.get());
    d->setControllerPosition(QelVec3(40, 30, 0));
    // The owner is set before the demo joins its layer and runs its first frame, since a demo
    // without an owner ends itself.
    d->mOwner = owner.get();
    d->QelWorkBase::attachToLayer(cHudWorkAxelBlastDemo::kSceneLayer, nullptr);
    return d;
  }
  void key(bool down) {
    // The key is looked up in the game's key settings through the demo's own press key, so the
    // test follows whatever is bound there.
    const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[cHudWorkAxelBlastDemo::kPressKey][0]);
    if (down) mEngine->keyDown(vk);
    else mEngine->keyUp(vk);
  }
  // One press: a frame with the key down, one with it up.
  void press() {
    // A press counts when the key goes down, so the frame with the key up is needed before the
    // next one can count. Each press therefore costs two frames.
    key(true);
    frames(1);
    key(false);
    frames(1);
  }
  // Starts the demo and runs it to its charge.
  Demo* charging() {
    Demo* d = demo();
    frames(1);
    d->mStartRequest = 1;
    // The start takes 160 frames and the charge begins in the 161st, so the count is 0 and no key
    // has been pressed when this returns.
    frames(161);
    EXPECT_EQ(d->mActionHash, hashName("coActionCharge"));
    return d;
  }
  static std::string track(QelObjSeq* seq) { return seq ? std::to_string(seq->trackHash()) : "none"; }
  // Gives 0 when the window, the node or the digit's sequence is absent, so a comparison with a
  // track's hash fails without a crash.
  static uint32_t digitAt(QelObjSeq* window, const char* node) {
    QelObjSeq::QelNode* n = window ? window->findNode(hashName(node)) : nullptr;
    return n && n->mSubSequence ? n->mSubSequence->trackHash() : 0;
  }
  EvCmdSeq::cDemo* controller() { return getGameManager()->getDemo(); }
  // Only the size matters to the tests, so the sign of the shake is dropped.
  float shakeAmplitude() { return std::fabs(mScene->getCamera()->mShakeAmplitude.x); }

  RecordingLinks links;
  cHitWork::SPtr owner;
  cHudWorkAxelBlastDemo::SPtr held;
};

TEST_F(AxelBlastTest, TheTalkWindowStepsItsBarWithTheCount) {
  Talk::SPtr talk = Talk::create(QelVec3(10, 100, 0));
  // The window sits 86 above the point it is given: 100 becomes 14. The start test expects the
  // same offset from the demo's own position.
  EXPECT_EQ(talk->mObjController.mPosition, QelVec3(10, 14, 0));
  EXPECT_EQ(controller()->findWork(hashName("HUD_AXEL_BLAST_TALK")), talk.get());
  talk->QelWorkBase::attachToLayer(18, nullptr);
  frames(1);
  EXPECT_EQ(talk->mWindow.get()->trackHash(), hashName("MessageWindow_In"));
  frames(12);
  EXPECT_EQ(talk->mWindow.get()->trackHash(), hashName("MessageWindow_Wait")) << "after the 12 frames in";
  EXPECT_EQ(talk->mActionHash, hashName("coActionWait"));
  struct Case {
    int32_t count;
    const char* track;  // null: hidden
  };
  // The rows fit count * 17 / 120 rounded down: 7 gives 0 and hides the bar, 8 gives 1, 60 gives 8
  // and 119 gives 16. Counts above 120 stay at 17 and negative ones hide the bar.
  for (const Case& c : {Case{7, nullptr}, Case{8, "01"}, Case{60, "08"}, Case{119, "16"}, Case{120, "17"},
                        Case{500, "17"}, Case{-3, nullptr}}) {
    SCOPED_TRACE(c.count);
    talk->setCount(c.count);
    QelObjSeq* bar = talk->mBar.get();
    EXPECT_EQ(bar->mParams.mVisible != 0, c.track != nullptr);
    if (c.track) {
      EXPECT_EQ(bar->trackHash(), hashName(c.track));
    }
  }
  // The row before left the bar hidden, so this call starts track 08 afresh. After three frames
  // its time is 3, and a replay by the second call would put it back to 0.
  talk->setCount(60);
  frames(3);
  talk->setCount(60);
  EXPECT_EQ(talk->mBar.get()->player()->mTime, 3.0f) << "the same count does not replay the track";
  talk->startOut();
  frames(1);
  EXPECT_EQ(talk->mWindow.get()->layer(), Talk::kOutLayer);
  EXPECT_EQ(talk->mBar.get()->layer(), Talk::kOutLayer);
  talk->setKill(true);
  frames(1);
}

TEST_F(AxelBlastTest, OnlyTheSecondLanguageHasItsOwnWindow) {
  for (int32_t language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    // The language is set before the window is made, because the file is chosen at creation. Only
    // value 1 takes the English one.
    mApp->setLanguage(language);
    Talk::SPtr talk = Talk::create(QelVec3());
    EXPECT_EQ(talk->mWindow.get()->resource()->name(), language == 1 ? "Demo_Window_En.osb" : "Demo_Window.osb");
  }
}

TEST_F(AxelBlastTest, TheStartPanelWaitsThenTheStartTakesOneHundredSixtyFrames) {
  Demo* d = demo();
  EXPECT_EQ(controller()->findWork(hashName("HUD_AXEL_BLAST")), d);
  EXPECT_EQ(d->mPanel.get()->trackHash(), hashName("In"));
  // The panel already shows the first frame of its entry but stands still until the start request.
  EXPECT_FALSE(d->mPanel.get()->isRunning());
  ASSERT_NE(d->nodeSeq(cHudWorkAxelBlastDemo::kWindow), nullptr);
  EXPECT_EQ(d->nodeSeq(cHudWorkAxelBlastDemo::kWindow)->trackHash(), hashName("Win_Green"));
  EXPECT_EQ(digitAt(d->nodeSeq(cHudWorkAxelBlastDemo::kWindow), "num_2"), hashName("Num_0"));
  frames(30);
  EXPECT_TRUE(d->heard.empty()) << "nothing before the start request";
  EXPECT_EQ(d->mTarget, QelVec3(40, 30, 0)) << "no first form: its own position";
  d->mStartRequest = 1;
  // Read before the first frame runs, so something that happens in the 111th frame after it has a
  // difference of 110.
  const uint32_t start = now();
  frames(1);
  EXPECT_TRUE(d->mPanel.get()->isRunning());
  ASSERT_EQ(d->heard.size(), 2u);
  EXPECT_EQ(d->heard[1].label, 0x31D4B1B1u);
  frames(110);
  ASSERT_EQ(d->heard.size(), 3u);
  EXPECT_EQ(d->heard[2].frame - start, 110u);
  EXPECT_EQ(d->heard[2].label, 0xDD1A7867u);
  // This makes 150 frames since the request: the charge sound is chosen here and is first heard in
  // the next one.
  frames(39);
  EXPECT_EQ(d->mChargeSound.mLabel, 0x220B08FEu);
  frames(1);
  EXPECT_EQ(d->count(0x220B08FEu), 1) << "the charge loop plays while the sound is on";
  // 160 frames have now run and the start action is still current. The 161st changes to the charge
  // and makes the talk window.
  frames(9);
  EXPECT_EQ(d->mActionHash, hashName("coActionStart"));
  frames(1);
  EXPECT_EQ(d->mActionHash, hashName("coActionCharge"));
  EXPECT_EQ(d->mPanel.get()->trackHash(), hashName("Green_Layout"));
  Talk* talk = d->mTalk.get();
  ASSERT_NE(talk, nullptr);
  EXPECT_EQ(talk->getParent(), mScene->context().layerTask(18));
  EXPECT_EQ(talk->mObjController.mPosition, QelVec3(40, 30 - 86, 0));
  EXPECT_TRUE(d->mLevelShake);
}

TEST_F(AxelBlastTest, PressesChargeOnePercentStepAtATimeWithCutInsAndAllies) {
  Demo* d = charging();
  Talk* talk = d->mTalk.get();
  ASSERT_NE(talk, nullptr);
  // A held key counts once.
  key(true);
  frames(5);
  key(false);
  frames(1);
  EXPECT_EQ(d->mPressCount, 1);
  // The percent is count * 100 / 120 rounded down: one press gives 0.83 and so 0, two give 1.67
  // and so 1.
  EXPECT_EQ(d->mChargeLevel, 0.0f) << "1 / 120 is below one percent";
  press();
  EXPECT_EQ(d->mPressCount, 2);
  EXPECT_EQ(d->mChargeLevel, 1.0f);
  EXPECT_EQ(d->count(kStepSound), 1) << "one sound per whole step";
  EXPECT_EQ(digitAt(d->nodeSeq(cHudWorkAxelBlastDemo::kWindow), "num_0"), hashName("Num_1"));
  EXPECT_EQ(d->nodeSeq(cHudWorkAxelBlastDemo::kAGauge)->player()->mTime, 1.0f) << "the gauge's frame is the percent";
  std::vector<uint32_t> cutInFrames;
  // The position in the list of sounds is kept across presses, so each sound is looked at once and
  // no cut-in is counted twice.
  size_t heard = d->heard.size();
  // 95 presses are 79 percent, the last step before the red switch, which is asked for at 96
  // presses or 80 percent.
  while (d->mPressCount < 95) {
    press();
    for (; heard < d->heard.size(); ++heard)
      if (d->heard[heard].label == kCutInSound) cutInFrames.push_back(d->heard[heard].frame);
  }
  // 30 presses are 25 percent, 54 are 45, 78 are 65.
  ASSERT_EQ(cutInFrames.size(), 3u);
  // The third cut-in comes at press 78. The 17 presses after it take 34 frames, and these 20 carry
  // the time past the 48 its ally needs.
  frames(20);  // the last ally comes after the presses
  ASSERT_EQ(links.made.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(links.made[i].ally, i);
    EXPECT_EQ(links.made[i].frame - cutInFrames[i], 48u) << "each ally 48 frames after its cut-in";
    EXPECT_EQ(links.made[i].at, QelVec3(40, 30, 0));
    EXPECT_EQ(links.allies[i]->mLayerIndex, cHudWorkAxelBlastDemo::kAllyLayer);
    EXPECT_EQ(links.allies[i]->getParent(), mScene->context().layerTask(8));
  }
  EXPECT_EQ(d->count(kSecondSound), 2) << "once at the start, once with the second cut-in";
  EXPECT_EQ(d->mChargeLevel, 79.0f);
  EXPECT_EQ(digitAt(d->nodeSeq(cHudWorkAxelBlastDemo::kWindow), "num_1"), hashName("Num_7"));
  EXPECT_EQ(d->mChargeSound.mLabel, 0x51293C20u) << "the charge sound of 64 percent";
  // 95 * 17 / 120 is 13.46, so the bar shows track 13.
  EXPECT_EQ(talk->mBar.get()->trackHash(), hashName("13"));
  EXPECT_FALSE(d->mRedRequested);
}

TEST_F(AxelBlastTest, TheRedLayoutComesTwentyFiveFramesIntoTheOverlayOnItsNewSequences) {
  Demo* d = charging();
  // Writing the count skips the long way up. The next press makes it 96, which is exactly 80
  // percent and asks for the red layout.
  d->mPressCount = 95;
  press();
  EXPECT_TRUE(d->mRedRequested);
  QelObjSeq* red = d->nodeSeq(cHudWorkAxelBlastDemo::kRedOverlay);
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(red->mParams.mVisible);
  EXPECT_TRUE(red->isRunning());
  // Held weakly on purpose: a strong pointer would keep the old window alive and hide whether the
  // switch releases it.
  QelTWeakPointer<QelObjSeq> oldWindow(d->nodeSeq(cHudWorkAxelBlastDemo::kWindow));
  frames(24);
  EXPECT_FALSE(d->mRedSwitched);
  frames(1);
  EXPECT_TRUE(d->mRedSwitched) << "once the overlay has run 25 frames";
  EXPECT_EQ(d->mPanel.get()->trackHash(), hashName("Red_Layout"));
  EXPECT_TRUE(d->mPulseShake);
  // The switch puts new sequences in the panel's places, so a pointer fetched before it no longer
  // stands for what is shown.
  QelObjSeq* window = d->nodeSeq(cHudWorkAxelBlastDemo::kWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->trackHash(), hashName("Win_Red"));
  EXPECT_EQ(d->nodeSeq(cHudWorkAxelBlastDemo::kRedOverlay), nullptr) << "the overlay is forgotten";
  EXPECT_EQ(d->mOverlaySound.mLabel, 0x1A8AB142u);
  frames(1);
  EXPECT_FALSE(oldWindow.get()) << "the replaced window is gone";
  // The pieces stand in for the panel's nodes, the sparks where theirs were.
  EXPECT_EQ(d->mPieces[cHudWorkAxelBlastDemo::kSparkA].get()->mParams.mLocalMatrix[12], 10.0f);
  // Elements 12 and 13 of the matrix are the x and y offsets. They equal the (10, 20) that the
  // panel's layout gives spark_0.
  EXPECT_EQ(d->mPieces[cHudWorkAxelBlastDemo::kSparkA].get()->mParams.mLocalMatrix[13], 20.0f);
  EXPECT_EQ(d->mPieces[cHudWorkAxelBlastDemo::kSparkB].get()->mParams.mLocalMatrix[12], -30.0f);
  // The panel's own node is hidden once its piece has taken over, otherwise the spark would be
  // drawn twice.
  EXPECT_FALSE(d->mPanel.get()->findNode(hashName("spark_0"))->mParams.mVisible);
  EXPECT_FALSE(d->mSecondPanel.get()->mParams.mVisible);
  // Later presses reach the new window.
  press();
  // This is press 97, still 80 percent, so the tens digit is 8.
  EXPECT_EQ(digitAt(window, "num_1"), hashName("Num_8"));
  EXPECT_EQ(window->player()->mTime, d->mChargeLevel);
}

TEST_F(AxelBlastTest, FullChargeThenTheBlastAndTheShotWithTheirFlagsAndShakes) {
  Demo* d = charging();
  d->mPressCount = 95;
  press();
  // The red layout comes 25 frames into the overlay, so it is in place before the full charge is
  // reached.
  frames(30);
  ASSERT_TRUE(d->mRedSwitched);
  // 119 presses are 99 percent and the 120th is the full charge.
  d->mPressCount = 119;
  press();
  EXPECT_EQ(d->mChargeLevel, 100.0f) << "the last press jumps to 100";
  EXPECT_EQ(d->count(0x651C7F40u), 1);
  EXPECT_EQ(d->mActionHash, hashName("coActionFullCharge"));
  EXPECT_EQ(d->nodeSeq(cHudWorkAxelBlastDemo::kAButton)->trackHash(), hashName("A_Red_Out"));
  // The press took two frames and these are twelve more, together the 14 of A_Red_Out. The full
  // charge panel appears in the frame after and the button is hidden with it.
  frames(12);
  EXPECT_FALSE(d->mSecondPanel.get()->mParams.mVisible);
  frames(1);
  EXPECT_TRUE(d->mSecondPanel.get()->mParams.mVisible);
  EXPECT_EQ(d->mSecondPanel.get()->trackHash(), hashName("fullcharge"));
  EXPECT_FALSE(d->nodeSeq(cHudWorkAxelBlastDemo::kAButton)->mParams.mVisible);
  // The charged flag comes 120 frames after the panel appeared, so it must still be clear one
  // frame earlier.
  frames(119);
  EXPECT_FALSE(controller()->checkFlag(cHudWorkAxelBlastDemo::kDemoFlagCharged));
  frames(1);
  EXPECT_TRUE(controller()->checkFlag(cHudWorkAxelBlastDemo::kDemoFlagCharged));
  EXPECT_EQ(d->mTalk.get()->mActionHash, hashName("coActionOut"));
  EXPECT_FALSE(d->mLevelShake);
  frames(30);
  EXPECT_FALSE(d->mSoundOn);
  frames(1);
  EXPECT_FALSE(d->mChargeSound.isPlaying()) << "the loops stop the frame after";
  // The fire request: the owner goes to the target, the allies end.
  owner->setControllerPosition(QelVec3(0, 0, 0));
  // The owner was just moved to the origin, so finding it at (40, 30) afterwards proves that the
  // demo moved it to the target.
  d->mFireRequest = 1;
  frames(1);
  EXPECT_EQ(d->mActionHash, hashName("coActionAxelBlast"));
  EXPECT_EQ(owner->mObjController.mPosition, QelVec3(40, 30, 0));
  for (const cWork::SPtr& ally : links.allies) EXPECT_TRUE(ally->isKill());
  EXPECT_TRUE(d->mTalk.get() == nullptr || d->mTalk.get()->isKill());
  EXPECT_TRUE(d->nodeSeq(cHudWorkAxelBlastDemo::kSlot2)->mParams.mVisible);
  frames(10);
  // Read before the request's first frame. The frames below add up to 1 + 209 + 1 = 211, and the
  // shot's action begins in the last of them.
  const uint32_t shoot = now();
  d->mShootRequest = 1;
  frames(1);
  EXPECT_EQ(d->mPanel.get()->layer(), 27);
  EXPECT_EQ(d->heard.back().label, 0xFD7B69EAu);
  frames(209);
  EXPECT_EQ(d->mActionHash, hashName("coActionAxelBlast"));
  frames(1);
  EXPECT_EQ(d->mActionHash, hashName("coActionAxelBlastShoot"));
  EXPECT_EQ(now() - shoot, 211u);
  // The owner's hits stay off while the shot builds up and come on 30 frames later, together with
  // the shot's first sound and the strong shake.
  EXPECT_EQ(owner->mHitFlags & cHitWork::kHitEnable, 0u);
  frames(30);
  EXPECT_EQ(d->count(0xACC1BA67u), 1);
  EXPECT_EQ(d->mShotSound.mLabel, 0x18583A92u) << "the shot's loop after its first sound";
  EXPECT_NE(owner->mHitFlags & cHitWork::kHitEnable, 0u) << "the effect's shot hits from now";
  EXPECT_EQ(shakeAmplitude(), 8.0f);
  // Thirty frames have passed since the shot's action began, so these bring it to 59. The flag is
  // due in the 60th.
  frames(29);
  EXPECT_FALSE(controller()->checkFlag(cHudWorkAxelBlastDemo::kDemoFlagShotRunning));
  frames(1);
  EXPECT_TRUE(controller()->checkFlag(cHudWorkAxelBlastDemo::kDemoFlagShotRunning)) << "30 frames into the shot";
  // It ends with its owner.
  owner->setKill(true);
  // The fixture's strong pointer is dropped as well, so the test does not keep the owner alive.
  // The demo itself stays readable through held.
  owner.reset();
  frames(2);
  EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(AxelBlastTest, SilencingStopsTheLoopsButNotTheOneShots) {
  Demo* d = charging();
  ASSERT_TRUE(d->mChargeSound.isPlaying());
  d->mSoundOn = 0;
  frames(1);
  EXPECT_FALSE(d->mChargeSound.isPlaying());
  // Two presses are needed for one whole percent, so exactly one step sound is expected although
  // the loops are silent.
  press();
  press();
  EXPECT_EQ(d->count(kStepSound), 1);
  EXPECT_EQ(d->count(0x220B08FEu), 1) << "not started again";
}

TEST_F(AxelBlastTest, TheFirstFormIsTheTargetAndShakesFollowTheLevel) {
  TestBoss* form = place(new TestBoss, 6);
  form->setType(kWorkKindBoss);
  form->setWorkDef(cHudWorkAxelBlastDemo::kFirstFormDef);
  form->setControllerPosition(QelVec3(300, -20, 0));
  TestBoss* other = place(new TestBoss, 6);
  other->setType(kWorkKindBoss);
  other->setWorkDef(cHudWorkAxelBlastDemo::kFirstFormDef);
  // Both bosses have the same kind and definition, and the wrong one is added first. The demo
  // finds the right one only by asking the links which of them is the first form.
  getWorkGroup(cWorkGroup::kEnemies)->add(other);
  getWorkGroup(cWorkGroup::kEnemies)->add(form);
  links.firstForm = form;
  frames(1);
  Demo* d = demo();
  frames(1);
  EXPECT_EQ(d->mTarget, QelVec3(300, -20, 0));
  d->mStartRequest = 1;
  // One frame more than the start needs, so the first frame of the charge has already set the
  // weakest shake at 0 percent.
  frames(162);
  EXPECT_EQ(shakeAmplitude(), 0.2f) << "below 30 percent";
  // The next press is the 61st, which gives 50 percent and the stronger shake.
  d->mPressCount = 60;
  press();
  EXPECT_EQ(shakeAmplitude(), 0.5f);
}

// No start was requested here, so the demo has to notice the loss of its owner even while it is
// still waiting.
TEST_F(AxelBlastTest, WithoutItsOwnerItEnds) {
  Demo* d = demo();
  frames(1);
  owner->setKill(true);
  owner.reset();
  frames(2);
  EXPECT_EQ(d->getParent(), nullptr);
}

}  // namespace
