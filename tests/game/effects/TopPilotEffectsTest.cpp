// The top-view first pilot's effects and their controller, fed by a
// stand-in pilot registered under the pilot classes' names only in this
// program: the counter mark's homing and hold, the counter-point shell's
// steering and points, the one-shot host, the palette by form and flash,
// the form glow, the mantle, helmet and trail by action, the smoke and the
// water ripple.
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlWork.h"
#include "game/effects/cEffAfterImage.h"
#include "game/effects/cEffPilotReads.h"
#include "game/effects/cEffTDorran.h"
#include "game/effects/cEffTDorranControl.h"
#include "tests/game/effects/EffectsTestEnv.h"
#include "tools/demo/QelDemoPlayerEffects.h"

namespace {

struct HumanRecord : QelDTI {
  HumanRecord() : QelDTI("cPlTHumanBase", &cPlWork::sDTI, 0, 0, 1) {}
  QelObjectBase* create() const override { return nullptr; }
};
HumanRecord gHumanRecord;
struct DorranRecord : QelDTI {
  DorranRecord() : QelDTI("cPlTDorran", &gHumanRecord, 0, 0, 1) {}
  QelObjectBase* create() const override { return nullptr; }
};
// Defined after gHumanRecord because globals in one source file are constructed in order of
// definition, so the parent record is complete before this one registers under it.
DorranRecord gDorranRecord;

// The pilot as its effects read it; the test sets its state, and it keeps
// the previous frame's kind, step and form as the pilot does.
struct StandInDorran : cPlWork, cTDorranRead, cTHumanCounterPoints {
  const QelDTI* getDTI() const override { return &gDorranRecord; }
  // Loads the body and makes the controller in its first step, then updates the controller once a
  // frame. The null check lets a test take the controller away while the pilot keeps running.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    body.load(qeldemo::kDorranPackage, this, 20);
    control = cEffTDorranControl::createFor(this);
    for (;;) {
      if (control) control->update(this);
      // Stored after the update, so during an update these still hold the frame before. When a
      // test sets form from 0 to 2, the next update reads form 2 with prevForm 0, and the one
      // after reads 2 for both.
      prev[0] = state.kind;
      prev[1] = state.step;
      prev[2] = state.form;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // Starts from the test's state and then overwrites the fields the pilot itself answers for, so a
  // value a test puts into prevKind, seq or layer of state has no effect.
  void readTDorranState(cTDorranState& out) override {
    out = state;
    out.prevKind = prev[0];
    out.prevStep = prev[1];
    out.prevForm = prev[2];
    out.seq = body.get();
    out.layer = 20;
    out.paletteGroup = hashName("Pl_Dorran_01.osp");
    // Pointers into this object, not copies: the palette names written through them are what the
    // tests read back from palette[0] and palette[1].
    out.paletteNormal = &palette[0];
    out.paletteDamage = &palette[1];
  }
  cEffTDorranControl* tdorranControl() override { return control.get(); }
  void giveCounterPoints(float amount) override { points += amount; }
  // Notes the request before passing it on, so count() tells how often a sound was asked for,
  // whether or not it could be heard.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) override {
    sounds.push_back(label);
    cPlWork::playSound(out, label, group, delay, priority);
  }
  int count(uint32_t label) const {
    int n = 0;
    for (uint32_t s : sounds) n += s == label;
    return n;
  }
  cObjSeq body;
  cEffTDorranControl::SPtr control;
  cTDorranState state;
  int32_t prev[3] = {};
  uint32_t palette[2] = {};
  float points = 0.0f;
  std::vector<uint32_t> sounds;
};

class TopPilotEffectsTest : public EffectTest {
 protected:
  // The packages must be in place before the first pilot runs, since its first step loads the body
  // from kDorranPackage.
  void SetUp() override {
    EffectTest::SetUp();
    for (const char* name : {qeldemo::kDorranPackage, qeldemo::kCounterPackage, qeldemo::kTopShellPackage})
      addPackage(name, qeldemo::playerEffectPackage(name));
  }
  // Runs one frame before returning, because control is made in the first step of main; without it
  // the tests would reach through an empty pointer.
  StandInDorran* pilot(const QelVec3& at = {100, 100, 0}) {
    StandInDorran* p = actorAt(at, new StandInDorran);
    frames(1);
    return p;
  }
  // Gathers the effects of one type from group 8. A killed node can still be in the list, so it is
  // left out by its kill flag.
  template <class T>
  std::vector<T*> live() {
    std::vector<T*> out;
    for (const QelTaskNode::SPtr& n : group(8)->getChildren())
      if (T* e = T::dtiCast(n.get()); e != nullptr && !e->isKill()) out.push_back(e);
    return out;
  }
  // Gives 0 for an empty holder, so a missing sprite fails a track comparison instead of crashing
  // the test.
  static uint32_t trackOf(const cObjSeq& s) { return s.get() ? s.get()->trackHash() : 0; }
};

TEST_F(TopPilotEffectsTest, ACounterMarkClosesAHundredPixelGapInTenFramesThenSitsOnItsTarget) {
  StandInDorran* p = pilot();
  cActWork* target = actorAt({200, 100, 0});
  // The second call with the same arguments must hand back this mark, and the count of live marks
  // proves that no other was made on the way.
  cEffTDorranCounter* mark = cEffTDorranCounter::startOrStop(p->control.get(), p, {100, 100, 0}, 0, 0.0f);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(cEffTDorranCounter::startOrStop(p->control.get(), p, {100, 100, 0}, 0, 0.0f), mark)
      << "an open mark makes no second";
  EXPECT_EQ(live<cEffTDorranCounter>().size(), 1u);
  QelTaskNode::SPtr hold(mark);
  // The counter action: the controller hands the weapon's target on.
  p->state.kind = 5;
  p->state.counterTarget = target;
  frames(1);
  EXPECT_EQ(mark->getTarget(), target);
  // The gap is 200 - 100 = 100, so the first step is 10 and leads to 110. Nine more steps of 10
  // cover the remaining 90 and end at 200.
  EXPECT_NEAR(mark->mObjController.mPosition.x, 110.0f, 0.01f) << "a tenth of the gap in the first frame";
  frames(9);
  EXPECT_NEAR(mark->mObjController.mPosition.x, 200.0f, 0.01f);
  // The target jumps after the mark has arrived. Sixty frames leave ample time to follow, and the
  // comparison is then exact where the approach allowed a tolerance.
  target->setPosition(230.0f, 120.0f, 0.0f);
  frames(60);
  EXPECT_FLOAT_EQ(mark->mObjController.mPosition.x, 230.0f) << "it sits on its target while it lives";
  EXPECT_FALSE(mark->mEnding);
}

TEST_F(TopPilotEffectsTest, AReleasedMarkClosesThirtyFramesAfterItsLastTrackingFrame) {
  StandInDorran* p = pilot();
  cActWork* target = actorAt({150, 100, 0});
  cEffTDorranCounter::SPtr mark(cEffTDorranCounter::startOrStop(p->control.get(), p, {100, 100, 0}, 1, 0.0f));
  p->state.kind = 7;
  p->state.step = 1;
  p->state.counterTarget = target;
  frames(20);
  EXPECT_EQ(mark->getTarget(), target);
  // The action moves on: the controller lets the target go.
  p->state.step = 3;
  frames(1);
  EXPECT_EQ(mark->getTarget(), nullptr);
  frames(29);
  EXPECT_FALSE(mark->mEnding);
  frames(1);
  EXPECT_TRUE(mark->mEnding);
  frames(6);
  EXPECT_TRUE(ended(mark.get()));
}

// The shell is held by a counted pointer so its heading and its end can still be read after it has
// left the scene.
TEST_F(TopPilotEffectsTest, AShellTurnsFiveDegreesAFrameForSixtyFramesThenFasterAndGivesItsPoints) {
  StandInDorran* p = pilot({100, 100, 0});
  cActWork* source = actorAt({0, 0, 0});
  // Launched straight away from the pilot.
  cEffTDorranAddCP::SPtr shell(cEffTDorranAddCP::create(source, p, 12.0f, {60, 100, 0}, 180.0f));
  float heading = shell->mHeading;
  for (int f = 1; f <= 70 && !ended(shell.get()); ++f) {
    frames(1);
    float turned = std::fabs(shell->mHeading - heading);
    // Headings wrap at 360, so the plain difference can be the long way round: from 358 to 3 it is
    // 355, and 360 - 355 gives the real turn of 5.
    if (turned > 180.0f) turned = 360.0f - turned;
    // The wait counts 60 down to below 0 about frame 61; the rate rises after.
    if (f <= 60) EXPECT_LE(turned, 5.0f + 1e-3f) << "frame " << f;
    // Frames 61 to 63 are left unchecked, so the test does not depend on the exact frame in which
    // the rate begins to rise.
    if (f >= 64) EXPECT_GT(shell->mTurnRate, 5.0f) << "frame " << f;
    heading = shell->mHeading;
  }
  frames(200);
  EXPECT_TRUE(ended(shell.get()));
  // An exact match also proves that the points came once: a second gift would make the sum 24.
  EXPECT_FLOAT_EQ(p->points, 12.0f);
}

TEST_F(TopPilotEffectsTest, AShellWhosePlayerIsGoneEndsTheNextFrameWithoutPoints) {
  StandInDorran* p = pilot();
  // Keeps the killed pilot in memory, since its points are read after it has left the scene.
  QelTaskNode::SPtr hold(p);
  cActWork* source = actorAt({0, 0, 0});
  cEffTDorranAddCP::SPtr shell(cEffTDorranAddCP::create(source, p, 12.0f, {0, 100, 0}, 0.0f));
  frames(2);
  p->setKill(true);
  frames(1);
  frames(2);
  EXPECT_TRUE(ended(shell.get()));
  EXPECT_EQ(p->points, 0.0f);
}

TEST_F(TopPilotEffectsTest, AnEndedHostTakesItsOneShotsAndTheRecordNeedNotOutliveTheCall) {
  StandInDorran* p = pilot();
  // A second reference to the host, so it can still be examined after the controller that owns it
  // is dropped.
  cEffSimpleControl::SPtr host(p->control->mSimpleControl.get());
  ASSERT_TRUE(host);
  // Weak, so the test itself does not keep the one-shot alive and get() turns null if the host's
  // end frees it.
  QelTWeakPointer<QelObjSeq> shown;
  {
    std::string file = qeldemo::kDorranPackage;
    cEffSimpleControl::cOneShotInfo info;
    info.mFile = file.c_str();
    info.mTrack = hashName("A-CHANGER_Start");
    p->control->playOneShot(info);
    // The text behind info.mFile is replaced and then destroyed before the frame that shows the
    // sprite. A resource found afterwards must therefore come from a copy taken during
    // playOneShot.
    file.assign("nothing.osb");
  }
  frames(1);
  for (const QelTaskNode::SPtr& n : host->getChildren())
    if (auto* s = dynamic_cast<QelObjSeq*>(n.get())) shown = s;
  ASSERT_NE(shown.get(), nullptr);
  EXPECT_NE(shown.get()->resource(), nullptr) << "the thread kept its own copy of the file name";
  // The pilot's controller goes: the host ends in its next frame with it.
  p->control = nullptr;
  frames(3);
  EXPECT_TRUE(ended(host.get()));
  // Either outcome is right: the sprite was freed with its host, or it still hangs under it. A
  // sprite moved to another parent would have outlived its host.
  EXPECT_TRUE(shown.get() == nullptr || shown.get()->getParent() == host.get());
}

TEST_F(TopPilotEffectsTest, AFlashShowsTheFormsFlashPaletteForSixFramesAndRestartsItOncePerChange) {
  StandInDorran* p = pilot();
  p->state.form = 1;
  frames(2);
  EXPECT_EQ(p->palette[0], hashName("Counter"));
  EXPECT_EQ(p->palette[1], hashName("Counter_Damage"));
  // The player's address serves as its identity: a restart would put a new player at the front, so
  // an equal pointer three frames later means the same run goes on.
  const QelPaletteAnimePlayer* counter = p->body.get()->paletteAnimes().front().get();
  frames(3);
  EXPECT_EQ(p->body.get()->paletteAnimes().front().get(), counter) << "not restarted every frame";
  cEffTDorranMuzzleFlash::create({0, 0, 0}, p, 4);
  frames(1);
  EXPECT_EQ(p->palette[0], hashName("Counter_MuzzleFlash"));
  const QelPaletteAnimePlayer* flash = p->body.get()->paletteAnimes().front().get();
  // The flash palette appears in frame 1 and the same player is still there in frame 5. After two
  // more frames, in frame 7, the form's own palette is back.
  frames(4);
  EXPECT_EQ(p->body.get()->paletteAnimes().front().get(), flash);
  frames(2);
  EXPECT_EQ(p->palette[0], hashName("Counter"));
  // One entry shows that each change replaced the palette animation instead of stacking another on
  // top of it.
  EXPECT_EQ(p->body.get()->paletteAnimes().size(), 1u);
}

TEST_F(TopPilotEffectsTest, AFlashSitsAtItsDirectionsMuzzleAndAnUnknownDirectionAddsNoOffset) {
  StandInDorran* p = pilot({100, 100, 0});
  struct Case {
    int32_t direction;
    float x, y;
    const char* track;
    float scaleX;
  };
  // The pilot stands at 100, 100, so direction 3 gives an offset of -24, 13 and direction 6 one of
  // 2, 26, while 12 stays on the pilot. Direction 3 uses the right-hand track mirrored by an x
  // scale of -1.
  for (const Case c : {Case{3, 76, 113, "Lv1_MuzzleFlash_Right", -1}, Case{6, 102, 126, "Lv1_MuzzleFlash_Up", 1},
                       Case{12, 100, 100, "Lv1_MuzzleFlash_RightUp", 1}}) {
    cEffTDorranMuzzleFlash::SPtr flash(cEffTDorranMuzzleFlash::create({0, 0, 0}, p, c.direction));
    frames(1);
    EXPECT_FLOAT_EQ(flash->mObjController.mPosition.x, c.x) << c.direction;
    EXPECT_FLOAT_EQ(flash->mObjController.mPosition.y, c.y) << c.direction;
    EXPECT_EQ(flash->seq()->trackHash(), hashName(c.track)) << c.direction;
    EXPECT_EQ(flash->mMatControl->mScale.x, c.scaleX) << c.direction;
  }
}

// Entering form 2 plays the start track, which has given way to the loop after 12 frames. Leaving
// plays the start track again from its first frame; the glow is still there after 9 frames and
// gone after the tenth.
TEST_F(TopPilotEffectsTest, LeavingTheChangerFormReplaysItsStartAndRemovesTheGlowTenFramesLater) {
  StandInDorran* p = pilot();
  p->state.form = 2;
  frames(1);
  EXPECT_EQ(trackOf(p->control->mFormGlow), hashName("A-CHANGER_Start"));
  frames(11);
  EXPECT_EQ(trackOf(p->control->mFormGlow), hashName("A-CHANGER"));
  p->state.form = 0;
  frames(1);
  EXPECT_EQ(trackOf(p->control->mFormGlow), hashName("A-CHANGER_Start"));
  frames(8);
  EXPECT_NE(p->control->mFormGlow.get(), nullptr);
  frames(1);
  EXPECT_EQ(p->control->mFormGlow.get(), nullptr);
}

TEST_F(TopPilotEffectsTest, TheDashGivesTheMantleFirstThenTheHelmetAndTheDenseTrail) {
  StandInDorran* p = pilot();
  p->state.kind = 7;
  p->state.step = 1;
  frames(1);
  EXPECT_NE(p->control->mMantle.get(), nullptr);
  EXPECT_EQ(p->control->mHelmet.get(), nullptr);
  EXPECT_EQ(p->control->mAfterImage.get(), nullptr);
  // The mantle belongs to step 1 already, while the helmet and trail wait for step 2. Both are
  // asserted before use because the mode is read through the trail's pointer.
  p->state.step = 2;
  frames(1);
  ASSERT_NE(p->control->mHelmet.get(), nullptr);
  ASSERT_NE(p->control->mAfterImage.get(), nullptr);
  EXPECT_EQ(p->control->mAfterImage.get()->mMode, 1);
  p->state.kind = 1;
  p->state.step = 0;
  frames(1);
  EXPECT_EQ(p->control->mMantle.get(), nullptr);
  EXPECT_EQ(p->control->mHelmet.get(), nullptr);
}

TEST_F(TopPilotEffectsTest, ADashOutOfWaterPuffsSmokeEverySixFramesAndInWaterTheRippleComesOnce) {
  StandInDorran* p = pilot();
  p->state.kind = 8;
  std::vector<int> puffs;
  cEffSimpleControl* host = p->control->mSimpleControl.get();
  for (int f = 1; f <= 24; ++f) {
    // A puff is a new child of the host, so growth of the child list during one frame marks the
    // frame in which it came.
    const size_t before = host->getChildren().size();
    frames(1);
    if (host->getChildren().size() > before) puffs.push_back(f);
  }
  // Without this floor the spacing loop below would pass on an empty list. Twenty-four frames at a
  // gap of 6 hold four puffs.
  ASSERT_GE(puffs.size(), 3u);
  for (size_t i = 1; i < puffs.size(); ++i) EXPECT_EQ(puffs[i] - puffs[i - 1], 6) << "puff " << i;
  p->state.mode = 1;
  p->state.kind = 1;
  // Three frames in the water but one sound: the ripple's sound belongs to its start, while its
  // track follows the kind, moving for 1 and staying for 0.
  frames(3);
  EXPECT_EQ(p->count(cEffTDorranControl::kRippleSound), 1);
  EXPECT_EQ(trackOf(p->control->mRipple), hashName("Water_Move"));
  p->state.kind = 0;
  frames(1);
  EXPECT_EQ(trackOf(p->control->mRipple), hashName("Water_Stay"));
  p->state.mode = 0;
  frames(1);
  EXPECT_EQ(p->control->mRipple.get(), nullptr);
}

}  // namespace
