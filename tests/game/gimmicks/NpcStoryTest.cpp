// The story NPCs and the downed machine: their actions by number and the
// frames they take, the action change that ends the running action and
// what it started at 384, their flag rules, the dragonfly's hover, the
// deferred registration for event scripts and their set kinds.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/effects/cEffWork02.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/gimmicks/cNpcWork95_1.h"
#include "game/gimmicks/cNpcWorkStory.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

// A Lisme that also runs a coroutine at the second action key, as an action
// might start.
struct ProbeLisme : cNpcWorkLisme {
  ProbeLisme() : cNpcWorkLisme(0, 0, 0, 0, 0) {}
  // Counts one tick per frame and has no end of its own, so the count stands still only once
  // something else has ended the coroutine.
  bool coTick(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      ++ticks;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // The second key lets it run beside the NPC's current action instead of taking that action's
  // place.
  void startTick() { startCoroutine(&ProbeLisme::coTick, nullptr, kSecondActionKey); }
  int ticks = 0;
};

class NpcStoryTest : public GmkTest {
 protected:
  // The base fixture is set up first, then each NPC gets a package with the tracks its tests look
  // for. "Other" belongs to no action of the downed machine, so a test can play it and see whether
  // a command moves away from it.
  void SetUp() override {
    GmkTest::SetUp();
    addPackage("Demo_Lisme.osb", movingPackage({"Wait", "Syagami", "FallDown", "GetUp", "Talk"}));
    addPackage("Demo_Hobb.osb", movingPackage({"Wait", "Taore"}));
    addPackage("Demo_Pukka.osb",
               movingPackage({"Down_Wait", "Left_Wait", "Up_Wait", "Right_Wait", "Dragonfly"}));
    addPackage("Demo_Ostrel.osb", movingPackage({"Stay_A00", "Stay_B00", "Stay_BtoA"}));
    addPackage("Set95_01.osb", movingPackage({"Down_Wait", "Down_Shadow", "Other"}));
  }
  // Keeps a reference in `held`, so the plain pointer it returns stays usable until the test ends.
  template <class N>
  N* npc(int32_t first = 0) {
    N* n = actor(new N(first, 0, 0, 0, 0));
    held.emplace_back(n);
    return n;
  }
  // Needs a live sequence: run a frame after making the NPC before calling this or `visible`,
  // since neither checks the handle.
  static uint32_t track(cNpcWork* n) { return n->mObjSeq->trackHash(); }
  static uint8_t visible(cNpcWork* n) { return n->mObjSeq->mParams.mVisible; }
  std::vector<cNpcWork::SPtr> held;
};

TEST_F(NpcStoryTest, LismeLiesUntilToldToGetUpAndStandsEightFramesLater) {
  cNpcWorkLisme* n = npc<cNpcWorkLisme>();
  frames(1);
  EXPECT_EQ(n->mWorkDef, 1u);
  EXPECT_EQ(n->mObjSeq->layer(), 9);
  EXPECT_EQ(track(n), hashName("FallDown"));
  // A long wait shows that lying has no time limit; only a command ends it.
  frames(30);
  EXPECT_EQ(track(n), hashName("FallDown"));
  // Command 7 carries the action number, and its track is looked for one frame later. GetUp is
  // seen after frames 1 to 8, and the ninth frame shows Wait.
  n->onEventCommand(7, 3, 0);
  frames(1);
  EXPECT_EQ(track(n), hashName("GetUp"));
  EXPECT_EQ(n->mActionHash, hashName("coActionStandUp"));
  frames(7);
  EXPECT_EQ(track(n), hashName("GetUp"));
  frames(1);
  EXPECT_EQ(track(n), hashName("Wait"));
  EXPECT_EQ(n->mActionHash, hashName("coActionStay"));
  // 1 crouches for 8 frames and lies down.
  n->onEventCommand(7, 1, 0);
  frames(1);
  EXPECT_EQ(track(n), hashName("Syagami"));
  frames(7);
  EXPECT_EQ(track(n), hashName("Syagami"));
  frames(1);
  EXPECT_EQ(track(n), hashName("FallDown"));
  EXPECT_EQ(n->mActionHash, hashName("coActionDowned"));
}

TEST_F(NpcStoryTest, AnUnknownActionLeavesTheRunningOneAndAKnownOneEndsItAndTheSecondKey) {
  ProbeLisme* n = actor(new ProbeLisme);
  held.emplace_back(n);
  frames(1);
  n->onEventCommand(7, 3, 0);
  // Started after the command, because changing to a known action also ends whatever runs at the
  // second key.
  n->startTick();
  frames(2);
  const int ticked = n->ticks;
  EXPECT_GT(ticked, 0);
  // 4 is just past the known numbers, and 0xffffffff would be -1 if the number were read as
  // signed.
  for (uint32_t unknown : {4u, 0xffffffffu, 100u}) n->onEventCommand(7, unknown, 0);
  // With the two frames above this makes nine, the frame in which the stand-up gives way to the
  // stay. The tick runs in only six of these seven, because the change ends it before its turn in
  // the last one.
  frames(7);
  EXPECT_EQ(track(n), hashName("Wait")) << "the stand-up ran to its end";
  // It ran on through the unknown numbers until the stand-up's own change
  // to the stay ended it with the action.
  EXPECT_EQ(n->ticks, ticked + 6);
  n->startTick();  // a fresh one: the stand-up's end changed actions
  frames(1);
  const int before = n->ticks;
  // Action 2 goes straight to lying, without the crouch that 1 plays first. The tick is ended at
  // once and does not run even one more time.
  n->onEventCommand(7, 2, 0);
  frames(3);
  EXPECT_EQ(n->ticks, before);
  EXPECT_EQ(track(n), hashName("FallDown"));
}

TEST_F(NpcStoryTest, LismeAndHobbAnswerScriptsOnceTheDemoControllerExists) {
  // Without a controller the NPCs have nowhere to register. The check below uses `peekDemo`,
  // because `getDemo` would make the controller and spoil it.
  game().dropDemo();
  cNpcWorkLisme* lisme = npc<cNpcWorkLisme>();
  cNpcWorkHobb* hobb = npc<cNpcWorkHobb>();
  frames(3);
  ASSERT_EQ(game().peekDemo(), nullptr) << "the NPCs wait without making the controller";
  EvCmdSeq::cDemo* demo = game().getDemo();
  // The NPCs were already running when the controller appeared, so they must look for it again
  // each frame; one frame is enough for both to register.
  frames(1);
  EXPECT_EQ(demo->findWork(hashName("NPC Lisme")), lisme);
  EXPECT_EQ(demo->findWork(hashName("NPC Hobb")), hobb);
  demo->sendWorkMessage(hashName("NPC Lisme"), 7, 3);
  frames(1);
  EXPECT_EQ(track(lisme), hashName("GetUp"));
  // Command 5 works at once, so no frame runs before the check, unlike the action change above.
  demo->sendWorkMessage(hashName("NPC Hobb"), 5, 0);
  EXPECT_EQ(visible(hobb), 0);
}

TEST_F(NpcStoryTest, HobbIsHiddenByFlag164UntilShownAndLiesUntilToldToStand) {
  for (bool flag : {false, true}) {
    // The flag is set before the NPC is made, so that it is in place when the NPC first decides
    // whether to show.
    game().setGameFlag(cNpcWorkHobb::kHiddenFlag, flag);
    cNpcWorkHobb* n = npc<cNpcWorkHobb>();
    frames(1);
    EXPECT_EQ(n->mWorkDef, 2u);
    EXPECT_EQ(track(n), hashName("Taore"));
    EXPECT_EQ(visible(n), flag ? 0 : 1) << flag;
    n->onEventCommand(5, 1, 0);
    EXPECT_EQ(visible(n), 1);
    n->onEventCommand(7, 0, 0);
    frames(1);
    EXPECT_EQ(track(n), hashName("Wait"));
    // Action numbers belong to each NPC: 2 lays Lisme down but leaves Hobb standing.
    n->onEventCommand(7, 2, 0);
    frames(1);
    EXPECT_EQ(track(n), hashName("Wait"));
  }
}

TEST_F(NpcStoryTest, OstrelShowsByItsFirstValueAndTheTwoFlagsAndFacesLeft) {
  struct Case {
    int32_t first;
    bool flag151, flag148;
    bool shown;
    bool facesLeft;
  };
  // Value 0 is shown with no flag or with 151 alone, and hidden with both. Value 1 is shown with
  // both and hidden with 148 alone. Value 2 is shown with both and is the one that does not face
  // left.
  for (const Case c : {Case{0, false, false, true, true}, Case{0, true, false, true, true},
                       Case{0, true, true, false, true}, Case{1, true, true, true, true},
                       Case{1, false, true, false, true}, Case{2, true, true, true, false}}) {
    game().setGameFlag(151, c.flag151);
    game().setGameFlag(148, c.flag148);
    cNpcWorkOstrel* n = npc<cNpcWorkOstrel>(c.first);
    frames(1);
    const std::string which = "first " + std::to_string(c.first) + " flags " + std::to_string(c.flag151) +
                              std::to_string(c.flag148);
    EXPECT_EQ(n->mWorkDef, 4u);
    EXPECT_EQ(visible(n), c.shown ? 1 : 0) << which;
    EXPECT_EQ(n->mDirection == 1, c.facesLeft) << which;
    // Facing left is drawn by mirroring, so the x scale must turn negative together with the
    // direction.
    EXPECT_EQ(n->mObjController.mScale.x < 0, c.facesLeft) << which;
    EXPECT_EQ(track(n), hashName("Stay_A00"));
  }
}

TEST_F(NpcStoryTest, OstrelsGestureEndsBackInItsStayNineFramesLater) {
  cNpcWorkOstrel* n = npc<cNpcWorkOstrel>();
  frames(1);
  n->onEventCommand(7, 1, 0);
  frames(1);
  EXPECT_EQ(track(n), hashName("Stay_B00"));
  // The gesture holds until another command comes; it does not fall back by itself.
  frames(20);
  EXPECT_EQ(track(n), hashName("Stay_B00"));
  n->onEventCommand(7, 2, 0);
  frames(1);
  EXPECT_EQ(track(n), hashName("Stay_BtoA"));
  // Stay_BtoA is seen after frames 1 to 9 from the command, and the tenth shows the stay again.
  frames(8);
  EXPECT_EQ(track(n), hashName("Stay_BtoA"));
  frames(1);
  EXPECT_EQ(track(n), hashName("Stay_A00"));
}

TEST_F(NpcStoryTest, PukkaFacesByActionAndTheDragonflyKeepsItsTrack) {
  struct Case {
    int32_t first;
    uint32_t action;
    const char* track;
  };
  for (const Case c : {Case{0, 2, "Up_Wait"}, Case{0, 1, "Left_Wait"}, Case{0, 3, "Right_Wait"},
                       Case{1, 2, "Dragonfly"}, Case{2, 0, "Dragonfly"}}) {
    cNpcWorkPukka* n = npc<cNpcWorkPukka>(c.first);
    frames(1);
    EXPECT_EQ(n->mWorkDef, 3u);
    EXPECT_EQ(track(n), hashName(c.first == 0 ? "Down_Wait" : "Dragonfly"));
    n->onEventCommand(7, c.action, 0);
    frames(1);
    EXPECT_EQ(track(n), hashName(c.track)) << c.first << " action " << c.action;
    n->onEventCommand(7, 4, 0);
    frames(1);
    EXPECT_EQ(track(n), hashName(c.track)) << "4 is no direction";
    // Its shadow: the small one for the dragonfly.
    cEffWork02::SPtr shadow = n->mShadow.lock();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->mSeq.get()->trackHash(), cEffWork02::sizeTrack(c.first == 0 ? 0 : 1));
  }
}

TEST_F(NpcStoryTest, TheHoveringDragonflySwaysWithItsShadowAndOthersKeepStill) {
  auto offset = [](cNpcWork* n) {
    // Elements 12 to 14 are the translation, so this reads how far the sprite is drawn from the
    // NPC's own position.
    const QelMatrix& m = n->mObjSeq->mParams.mLocalMatrix;
    return QelVec3(m[12], m[13], m[14]);
  };
  cNpcWorkPukka* hover = npc<cNpcWorkPukka>(1);
  cNpcWorkPukka* still = npc<cNpcWorkPukka>(2);
  frames(60);  // a quarter of the up-and-down period
  const float t = hover->mHoverTime;
  EXPECT_FLOAT_EQ(t, 60.0f);
  // x swings over 480 frames and y over 240. At t = 60, a = sin(45°) = 0.707 and b = sin(90°) = 1,
  // so the sprite is at about (2.83, 28).
  const float a = std::sin(2.0f * 3.14159265f * t / 480.0f), b = std::sin(2.0f * 3.14159265f * t / 240.0f);
  EXPECT_NEAR(offset(hover).x, 4.0f * a, 1e-4f);
  EXPECT_NEAR(offset(hover).y, 4.0f * b + 24.0f, 1e-4f);
  cEffWork02::SPtr shadow = hover->mShadow.lock();
  ASSERT_TRUE(shadow);
  // The shadow follows with a slightly smaller swing and without the 24 of height, here about
  // (2.76, 3.9).
  EXPECT_NEAR(shadow->mObjController.mPosition.x, 3.9f * a, 1e-4f);
  EXPECT_NEAR(shadow->mObjController.mPosition.y, 3.9f * b, 1e-4f);
  EXPECT_EQ(still->mHoverTime, 0.0f);
  EXPECT_EQ(offset(still).x, 0.0f);
  EXPECT_EQ(offset(still).y, 0.0f);
  // Without its shadow it hovers on.
  shadow->setKill(true);
  // This local reference would keep the shadow alive, and the weak handle checked below would
  // still find it.
  shadow.reset();
  frames(2);
  EXPECT_FALSE(hover->mShadow.lock());
  frames(10);
  // The count goes on through the loss of the shadow: 60 + 2 + 10 frames.
  EXPECT_FLOAT_EQ(hover->mHoverTime, 72.0f);
}

TEST_F(NpcStoryTest, TheDownedMachineLiesWithItsShadowOnASolidBody) {
  cNpcWork95_1* n = npc<cNpcWork95_1>();
  frames(1);
  EXPECT_EQ(n->mWorkDef, 5u);
  ASSERT_NE(n->mShadowSeq, nullptr);
  EXPECT_EQ(n->mObjSeq->layer(), 18) << "depth-sorted among the actors";
  EXPECT_EQ(n->mShadowSeq->layer(), 7);
  EXPECT_EQ(track(n), hashName("Down_Wait"));
  EXPECT_EQ(n->mShadowSeq->trackHash(), hashName("Down_Shadow"));
  QelObjAdjust::SPtr body = n->mAdjustControl->getObjAdjust();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->mAttributes, 16u);
  EXPECT_EQ(body->mBox.x, 0.0f);
  EXPECT_EQ(body->mBox.y, -8.0f);
  EXPECT_EQ(body->mBox.width, 96.0f);
  EXPECT_EQ(body->mBox.height, 64.0f);
  // 7 with 0 restarts both tracks; nothing else is an action.
  n->onEventCommand(6, hashName("Other"), 0);
  // Both sequences are first moved off their resting tracks; otherwise a restart could not be told
  // from no change.
  n->mShadowSeq->playTrack(hashName("Other"), "main", true, 0.0f);
  n->onEventCommand(7, 1, 0);
  frames(1);
  EXPECT_EQ(track(n), hashName("Other"));
  n->onEventCommand(7, 0, 0);
  frames(1);
  EXPECT_EQ(track(n), hashName("Down_Wait"));
  EXPECT_EQ(n->mShadowSeq->trackHash(), hashName("Down_Shadow"));
  const QelVec3 at = n->mObjController.mPosition;
  frames(30);
  EXPECT_EQ(n->mObjController.mPosition, at);
}

TEST_F(NpcStoryTest, ASequenceEndedElsewhereLeavesTheCommandsNothingToDo) {
  cNpcWork95_1* n = npc<cNpcWork95_1>();
  frames(1);
  ASSERT_TRUE(n->mObjSeq);
  // Ends the sequences from outside the NPC, which must then notice that its handles are empty.
  n->mObjSeq->requestEnd();
  n->mShadowSeq->requestEnd();
  frames(2);
  EXPECT_FALSE(n->mObjSeq) << "the handle emptied with its sequence";
  EXPECT_FALSE(n->mShadowSeq);
  n->onEventCommand(5, 1, 0);
  n->onEventCommand(6, hashName("Other"), 0);
  // An action change takes effect in a later frame, so the frames after it are needed to run the
  // action without a sequence.
  n->onEventCommand(7, 0, 0);
  frames(2);
  EXPECT_FALSE(n->isKill());
}

TEST_F(NpcStoryTest, EachSetKindPlacesItsNpcAtItsEntry) {
  struct Case {
    uint32_t kind;
    const QelDTI* type;
    uint32_t workDef;
  };
  const Case cases[] = {{0xA0001, cNpcWorkLisme::staticDTI(), 1}, {0xA0002, cNpcWorkHobb::staticDTI(), 2},
                        {0xA0003, cNpcWorkPukka::staticDTI(), 3}, {0xA0004, cNpcWorkOstrel::staticDTI(), 4},
                        {0xA0005, cNpcWork95_1::staticDTI(), 5}};
  qelsetdata::Set set{"main", {}, {}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    set.kinds.push_back(cases[i].kind);
    // The entries stand 60 apart, at x = -160, -100, -40, 20 and 80, so that a work's position
    // tells which entry it came from. The 1 after the coordinates is the first creation value.
    set.entries.push_back(qelsetdata::Entry{cases[i].kind, -160.0f + 60.0f * i, 30, 0, 1, 0, 0, 0});
  }
  QelSetLayer* layer = startSetLayer(set);
  ASSERT_NE(layer, nullptr);
  // The layer needs some frames to get ready; the limit keeps a layer that never does from hanging
  // the test.
  for (int i = 0; i < 120 && !layer->isReady(); ++i) frames(1);
  frames(2);
  ASSERT_EQ(layer->slots().size(), std::size(cases));
  for (const auto& [index, slot] : layer->slots()) {
    cNpcWork* n = cNpcWork::dtiCast(slot.work.get());
    ASSERT_NE(n, nullptr);
    // Finds the case from the position instead of relying on slot order: x = 20 gives 180 / 60 =
    // 3, the Ostrel entry.
    const size_t i = static_cast<size_t>((n->mPlacedPos.x + 160.0f) / 60.0f);
    ASSERT_LT(i, std::size(cases));
    const Case& c = cases[i];
    EXPECT_TRUE(qelKindOf(n, c.type)) << std::hex << c.kind;
    EXPECT_EQ(n->mWorkDef, c.workDef);
    EXPECT_EQ(n->mCreateArgs[0], 1);
    EXPECT_EQ(n->mPlacedPos, QelVec3(-160.0f + 60.0f * i, 30, 0));
    EXPECT_EQ(n->mObjController.mBasePosition, n->mPlacedPos);
    EXPECT_NE(n->mObjSeq, nullptr);
  }
}

TEST_F(NpcStoryTest, EveryNpcClassIsMadeByNameWithItsFirstValue) {
  for (const char* name : {"cNpcWorkLisme", "cNpcWorkHobb", "cNpcWorkPukka", "cNpcWorkOstrel", "cNpcWork95_1"}) {
    cWork::SPtr made(createWorkByName(name, 2, 0, 0, 0));
    cNpcWork* n = cNpcWork::dtiCast(made.get());
    ASSERT_NE(n, nullptr) << name;
    EXPECT_EQ(n->mCreateArgs[0], 2) << name;
    // No frame has run, so the number must come from construction. 0 is what the generic NPC has.
    EXPECT_NE(n->mWorkDef, 0u) << name;
  }
}

}  // namespace
