/*
 * Checks the sequence player's timing and state without drawing: tests pack small tracks, build
 * them into resources in memory, play them under a root task and read back node values. frames(n)
 * makes n updates, and a new sequence's first update evaluates time 0, so after n updates the last
 * evaluated time is n - 1; the expected numbers rest on this. A sequence finds its package by the
 * hash of its name, so add() has to come before play(). frames() also advances the frame counter
 * that the engine shares.
 */
#include <cmath>
#include <cstring>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "tests/engine/graphics/objseq/ObjSeqTestEnv.h"
#include "tools/objseq/QelOsbWriter.h"

namespace w = qelosbwriter;

namespace {
// A sequence under a root task, stepped one frame at a time.
class PlayerTest : public ObjSeqTest {
 protected:
  void SetUp() override {
    ObjSeqTest::SetUp();
    mTree = new QelTask;
    mGraph = new QelSceneGraph;
    qelResetEmitterRandom();
  }
  void TearDown() override {
    // Sequences go before the packages they play, and both before the base environment.
    mTree.reset();
    mPackages.clear();
    ObjSeqTest::TearDown();
  }
  // Files the package in the pool under `name`.
  void add(const std::string& name, const w::Package& p) {
    const w::Bytes bytes = w::writePackage(p);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(file->data(), bytes.data(), bytes.size());
    QelResObjSeq::SPtr res(new QelResObjSeq(name));
    std::string reason;
    ASSERT_TRUE(qelBuildObjSeq(*res, *file, reason)) << name << ": " << reason;
    mPackages.push_back(res);
  }
  // The sequence has to be bound before playTrack, which gives null on an unbound one. Being a
  // child of the tree is what gets it stepped by frames().
  QelObjSeq::SPtr play(const std::string& name, const char* track = "main") {
    QelObjSeq::SPtr seq(new QelObjSeq);
    seq->setSceneGraph(mGraph.get());
    EXPECT_TRUE(seq->bindObject(hashName(name.c_str()))) << name;
    EXPECT_NE(seq->playTrack(hashName(track)), nullptr) << track;
    mTree->addChild(seq.get());
    return seq;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      QelTaskNode::updateTree(mTree.get());
      ++qelFrameState().frameCounter;
    }
  }
  static float value(QelObjSeq& seq, const char* node, int slot) {
    QelObjSeq::QelNode* n = seq.findNode(hashName(node));
    // NAN for a missing node fails EXPECT_NEAR whatever the expected value, so a wrong name cannot
    // pass as 0.
    return n ? n->mValues[slot] : NAN;
  }
  // Counts direct children only, which suits emitters with flags 2, whose particles are children
  // of the emitting sequence. isParticle() leaves out other child sequences.
  static size_t particles(QelTaskNode* parent) {
    size_t count = 0;
    for (const auto& child : parent->getChildren())
      if (auto* seq = dynamic_cast<QelObjSeq*>(child.get()); seq && seq->isParticle()) ++count;
    return count;
  }

  QelTask::SPtr mTree;
  QelSceneGraph::SPtr mGraph;
  std::vector<QelResObjSeq::SPtr> mPackages;
};

w::Node nodeWith(const char* name, std::vector<w::KeyTrack> tracks) {
  w::Node n;
  n.name = name;
  n.tracks = std::move(tracks);
  return n;
}

w::Package packageOf(std::vector<w::Track> tracks) {
  w::Package p;
  p.textures.push_back({"diffuse", 2, 2, 0, w::solidPixels(2, 2, 0xffffffff)});
  p.cells = {w::quadCell(8, 8), w::quadCell(16, 16)};
  p.tracks = std::move(tracks);
  return p;
}
}  // namespace

TEST_F(PlayerTest, KeysOfEveryInterpolationReachTheirNodes) {
  // The tracks here stop at their second-to-last key: 60 for x, y and the cell, 40 for the scale.
  // The last key is not reached.
  const w::KeyTrack linear{w::kPosX, {{0, w::kLinear, 0}, {30, w::kLinear, 30}, {60, w::kLinear, 0}, {90, w::kStep, 0}}};
  const w::KeyTrack step{w::kPosY, {{0, w::kStep, 5}, {30, w::kStep, 7}, {60, w::kStep, 9}, {90, w::kStep, 0}}};
  const w::KeyTrack hermite{w::kScaleX, {{0, w::kHermite, 1, 0, 0}, {40, w::kHermite, 3, 0, 0}, {80, w::kStep, 3}}};
  const w::KeyTrack cells{w::kCell, {{0, w::kStep, 0}, {30, w::kStep, 1}, {60, w::kStep, 1}, {90, w::kStep, 0}}};
  add("keys.osb", packageOf({{"main", 90, {nodeWith("body", {linear, step, hermite, cells})}}}));
  QelObjSeq::SPtr seq = play("keys.osb");
  // Expected values by time. The scale is 1 + 2 * (3 * s * s - 2 * s * s * s) with s = time / 40:
  // s = 0.25 at time 10 gives 0.15625, s = 0.75 at time 30 gives 0.84375, and from 40 on it rests
  // at 3. At 60 the step track still reads 7: it ends on reaching that key, so the 9 is not shown.
  struct Expect {
    int frame;
    float x, y, scale;
    int cell;
  } table[] = {{0, 0, 5, 1, 0}, {10, 10, 5, 1 + 2 * 0.15625f, 0}, {20, 20, 5, 2, 0}, {30, 30, 7, 1 + 2 * 0.84375f, 1},
               {45, 15, 7, 3, 1}, {60, 0, 7, 3, 1}};
  int at = 0;
  for (const Expect& e : table) {
    // Time t needs t + 1 updates in all, and `at` counts those made: going from time 0 to time 10
    // takes 10 + 1 - 1 = 10 more.
    frames(e.frame + 1 - at);
    at = e.frame + 1;
    EXPECT_NEAR(value(*seq, "body", w::kPosX), e.x, 1e-4) << "frame " << e.frame;
    EXPECT_NEAR(value(*seq, "body", w::kPosY), e.y, 1e-4) << "frame " << e.frame;
    EXPECT_NEAR(value(*seq, "body", w::kScaleX), e.scale, 1e-4) << "frame " << e.frame;
    EXPECT_EQ(seq->findNode(hashName("body"))->mCellIndex, e.cell) << "frame " << e.frame;
  }
  // The node's transform carries the values.
  EXPECT_NEAR(seq->findNode(hashName("body"), true)->mParams.getWorldMatrix()[13], 7.0f, 1e-4);
  // Ends at key n-2: 60 frames for the position and step tracks.
  EXPECT_TRUE(seq->player()->mEnded);
}

TEST_F(PlayerTest, TracksEndAtTheirSecondToLastKeyAndLoopFromTheirLoopKey) {
  // With two keys the second-to-last is the first, so the track ends at time 20 with value 0 and
  // does not climb to 20.
  w::KeyTrack once{w::kPosX, {{20, w::kLinear, 0}, {40, w::kLinear, 20}}};
  // The loop key is index 2, time 20, and the end is key 3, time 30, so the loop is 10 long and
  // time 33 folds back to 23.
  w::KeyTrack loop{w::kPosY, {{0, w::kLinear, 0}, {10, w::kLinear, 10}, {20, w::kLinear, 20}, {30, w::kLinear, 30},
                              {40, w::kLinear, 40}}, true, 2};
  add("ends.osb", packageOf({{"main", 40, {nodeWith("a", {once})}}, {"loop", 40, {nodeWith("b", {loop})}}}));
  QelObjSeq::SPtr a = play("ends.osb");
  frames(20);  // time 19
  EXPECT_FALSE(a->player()->mEnded);
  frames(1);  // time 20: a two-key track ends at its first key
  EXPECT_TRUE(a->player()->mEnded);
  EXPECT_NEAR(value(*a, "a", w::kPosX), 0, 1e-4);
  QelObjSeq::SPtr b = play("ends.osb", "loop");
  frames(34);  // time 33 = L + 3 with L = K(3).time = 30
  EXPECT_NEAR(value(*b, "b", w::kPosY), 23, 1e-4);
  EXPECT_FALSE(b->player()->mEnded);
  // A two-key track whose first evaluation lies past its end reads nothing
  // beyond its keys.
  add("late.osb", packageOf({{"main", 1, {nodeWith("c", {{w::kPosX, {{0, w::kLinear, 4}, {0, w::kLinear, 9}}}})}}}));
  // Both keys stand at time 0, so the span between them is zero, and dividing by it would not give
  // a finite number. isfinite also fails on the NAN that value() gives for a missing node.
  QelObjSeq::SPtr c = play("late.osb");
  frames(2);
  EXPECT_TRUE(std::isfinite(value(*c, "c", w::kPosX)));
}

TEST_F(PlayerTest, PlayTrackChoosesByHashAndForceDecidesThePlayer) {
  const w::KeyTrack slide{w::kPosX, {{0, w::kLinear, 0}, {10, w::kLinear, 10}, {20, w::kStep, 0}}};
  w::Node arm = nodeWith("arm", {slide});
  // The parent is given by name. Both nodes slide alike, so the child's world x is twice its own.
  arm.parent = "body";
  add("two.osb", packageOf({{"main", 20, {nodeWith("body", {slide}), arm}},
                            {"walk", 20, {nodeWith("body", {{w::kPosY, {{0, w::kStep, 3}, {10, w::kStep, 3}}}})}}}));
  QelObjSeq::SPtr seq = play("two.osb");
  frames(6);
  QelObjSeq::QelPlayer* first = seq->player();
  // A child node hangs from its parent: x adds up. The refresh applies the
  // step still pending from the last frame, so both stand at time 6.
  EXPECT_NEAR(seq->findNode(hashName("arm"), true)->mParams.getWorldMatrix()[12], 12.0f, 1e-4);
  // Without force the same player object is reused for the new track.
  EXPECT_EQ(seq->playTrack(hashName("walk"), "", false, 0.0f), first);
  EXPECT_EQ(seq->findNode(hashName("arm")), nullptr);  // not in this track
  frames(1);
  // The node keeps the values of the previous track unless reset.
  EXPECT_NEAR(value(*seq, "body", w::kPosX), 6, 1e-4);
  EXPECT_NEAR(value(*seq, "body", w::kPosY), 3, 1e-4);
  // With force a new player is made and the nodes start over: "main" has no y track, so y falls
  // back from 3 to 0.
  QelObjSeq::QelPlayer* second = seq->playTrack(hashName("main"), "", true, 1.0f);
  EXPECT_NE(second, first);
  EXPECT_NEAR(value(*seq, "body", w::kPosY), 0, 1e-4);
  // An unknown track gives null and leaves the current player in place.
  EXPECT_EQ(seq->playTrack(hashName("run")), nullptr);
  EXPECT_EQ(seq->player(), second);
  QelObjSeq::SPtr unbound(new QelObjSeq);
  EXPECT_FALSE(unbound->bindObject(hashName("none.osb")));
  EXPECT_EQ(unbound->playTrack(hashName("main")), nullptr);
}

TEST_F(PlayerTest, ShortNodeRecordsTakeTheDefaults) {
  w::Node full = nodeWith("full", {{w::kPosX, {{0, w::kStep, 0}, {1, w::kStep, 0}}}});
  full.alphaBlend = 3;
  full.light = 8;
  // More than the player keeps: the trail is capped at 1024 points and one more is stored, hence
  // the 1025 below.
  full.trailPoints = 2000;
  full.trailWidth = 4;
  w::Node shorter = full;
  // Cuts the node record to 48 bytes, so the light, trail and blend fields set above are not read
  // from it and the defaults apply.
  shorter.recordSize = 48;
  add("rec.osb", packageOf({{"main", 1, {full}}, {"short", 1, {shorter}}}));
  add("rec2.osb", packageOf({{"main", 1, {[&] { w::Node n = shorter; n.name = "full"; return n; }()}}}));
  QelObjSeq::SPtr seq = play("rec.osb");
  QelObjSeq::QelNode* node = seq->findNode(hashName("full"));
  EXPECT_EQ(node->mTrail.size(), 1025u);
  EXPECT_TRUE(node->mLight);
  EXPECT_EQ(node->mSprite->mState.alphaBlend, 3);
  // The same node through a 48-byte record: no light, the old alpha blend.
  QelObjSeq::SPtr other(new QelObjSeq);
  other->bindObject(hashName("rec2.osb"));
  other->playTrack(hashName("main"));
  QelObjSeq::QelNode* plain = other->findNode(hashName("full"));
  EXPECT_FALSE(plain->mLight);
  EXPECT_TRUE(plain->mTrail.empty());
  EXPECT_EQ(plain->mTrailWidth, 0);
  EXPECT_EQ(plain->mSprite->mState.alphaBlend, 0);
  EXPECT_EQ(plain->mSprite->shaderSet(), QelSSceneGraphEng::getInstance()->defaultShaderSet());
}

TEST_F(PlayerTest, SubSequencesFollowTheirNodeAndRefuseRecursion) {
  // The holder stands at x = 100 and the attached blade moves only in y, so the blade's world
  // position shows both parts: 100 from the owner, 6 from itself.
  w::Node holder = nodeWith("hand", {{w::kPosX, {{0, w::kStep, 100}, {10, w::kStep, 100}}}});
  holder.attachObject = "sword.osb";
  holder.attachTrack = "main";
  add("hero.osb", packageOf({{"main", 10, {holder}}}));
  w::Node blade = nodeWith("blade", {{w::kPosY, {{0, w::kLinear, 0}, {10, w::kLinear, 10}, {20, w::kStep, 0}}}});
  // Filed after hero.osb: the attachment is looked up when the track plays, not when the package
  // is built.
  add("sword.osb", packageOf({{"main", 10, {blade}}}));
  // A package that attaches itself.
  w::Node self = holder;
  self.attachObject = "loop.osb";
  add("loop.osb", packageOf({{"main", 10, {self}}}));
  QelObjSeq::SPtr hero = play("hero.osb");
  ASSERT_EQ(hero->subSequences().size(), 1u);
  QelObjSeq* sword = hero->subSequences()[0];
  frames(6);
  const QelMatrix& m = sword->findNode(hashName("blade"), true)->mParams.getWorldMatrix();
  EXPECT_NEAR(m[12], 100, 1e-4);
  EXPECT_NEAR(m[13], 6, 1e-4);  // the refresh applies the pending step
  // Pausing the owner pauses the sub-sequence.
  hero->pause();
  EXPECT_FALSE(sword->isRunning());
  // The first level of self-attachment is allowed, so there is one sub-sequence; the level below
  // it is refused, which ends the chain.
  QelObjSeq::SPtr looped = play("loop.osb");
  ASSERT_EQ(looped->subSequences().size(), 1u);
  EXPECT_TRUE(looped->subSequences()[0]->subSequences().empty());
}

TEST_F(PlayerTest, EmittersSpawnAtTheirRateAndPausingStopsThem) {
  w::Package fx = packageOf({{"main", 10, {nodeWith("dot", {{w::kPosX, {{0, w::kStep, 0}, {10, w::kStep, 0}}}})}}});
  add("dot.osb", fx);
  // 60 / rate is the interval in frames: 1 at rate 60, and 0.5 at rate 120, which makes two
  // particles in one update.
  for (float rate : {60.0f, 120.0f}) {
    w::Package p = packageOf({{"main", 100, {nodeWith("nozzle", {{w::kPosX, {{0, w::kStep, 0}, {100, w::kStep, 0}}}})}}});
    w::Emitter e;
    e.object = "dot.osb";
    e.track = "main";
    e.rate = rate;
    e.hold = 100;
    // The particles' own track holds x at 0, so the movement checked after the pause comes from
    // this speed.
    e.minSpeed = 1;
    e.flags = 2;  // node space: particles are the emitter's children
    p.emitters.push_back(e);
    p.tracks[0].nodes[0].emitter = 0;
    const std::string name = "emit" + std::to_string(static_cast<int>(rate)) + ".osb";
    add(name, p);
    QelObjSeq::SPtr seq = play(name);
    frames(2);  // the timer reaches the interval on the second frame
    const size_t perFrame = rate == 60 ? 1 : 2;
    // The growth over one frame is compared, as the total also holds the particles of the first
    // two frames.
    const size_t before = particles(seq.get());
    frames(1);
    EXPECT_EQ(particles(seq.get()) - before, perFrame) << rate;
    // Paused: no emission, but particles go on moving.
    seq->pause();
    QelObjSeq* one = nullptr;
    for (const auto& child : seq->getChildren()) one = dynamic_cast<QelObjSeq*>(child.get());
    ASSERT_NE(one, nullptr);
    const float x = one->mParams.mLocalMatrix[12];
    const size_t paused = particles(seq.get());
    frames(3);
    EXPECT_EQ(particles(seq.get()), paused) << rate;
    EXPECT_GT(one->mParams.mLocalMatrix[12], x) << rate;
  }
  // A particle whose package emits itself spawns nothing more.
  w::Package selfish = packageOf({{"main", 100, {nodeWith("n", {{w::kPosX, {{0, w::kStep, 0}, {100, w::kStep, 0}}}})}}});
  w::Emitter e;
  e.object = "self.osb";
  e.track = "main";
  e.hold = 100;
  e.flags = 2;
  selfish.emitters.push_back(e);
  selfish.tracks[0].nodes[0].emitter = 0;
  add("self.osb", selfish);
  QelObjSeq::SPtr root = play("self.osb");
  frames(4);
  ASSERT_GT(particles(root.get()), 0u);
  // The particles play the same emitting track, so without this rule each would spawn more and the
  // number would grow without end.
  for (const auto& child : root->getChildren()) EXPECT_EQ(particles(child.get()), 0u);
}

TEST_F(PlayerTest, ParticlesFadeAndEnd) {
  // A particle lasts fadeIn + hold + fadeOut + 1 frames, the spawning one included: 2 + 1 + 2 + 1
  // = 6 in the last case.
  struct Case {
    float in, hold, out;
    int frames;  // until the particle ends
  } cases[] = {{0, 0, 0, 1}, {0, 2, 0, 3}, {2, 1, 2, 6}};
  for (const Case& c : cases) {
    QelObjSeq::SPtr owner(new QelObjSeq);
    w::Package p = packageOf({{"main", 100, {nodeWith("n", {{w::kPosX, {{0, w::kStep, 0}, {100, w::kStep, 0}}}})}}});
    w::Emitter e;
    e.object = "dot2.osb";
    e.track = "main";
    e.rate = 0.001f;  // one particle, at the first step it can
    e.fadeIn = c.in;
    e.hold = c.hold;
    e.fadeOut = c.out;
    e.flags = 2;
    p.emitters.push_back(e);
    p.tracks[0].nodes[0].emitter = 0;
    // The loop files the same two names again with other fade values, so the earlier packages are
    // dropped first.
    mPackages.clear();
    add("dot2.osb", packageOf({{"main", 10, {nodeWith("d", {{w::kPosX, {{0, w::kStep, 0}, {10, w::kStep, 0}}}})}}}));
    add("fade.osb", p);
    QelObjSeq::SPtr seq = play("fade.osb");
    QelObjSeq::QelNode* n = seq->findNode(hashName("n"));
    // At rate 0.001 the interval is 60000 frames. Setting the timer to it brings one particle on
    // the next step and no second one within the test.
    n->mEmitTimer = 60.0f / e.rate;  // due now
    // A particle runs from the frame that spawns it.
    frames(c.frames - 1);
    // With c.frames = 1 no update has run yet, so there is no particle to count.
    if (c.frames > 1) {
      EXPECT_EQ(particles(seq.get()), 1u) << "ends early: " << c.frames;
    }
    frames(1);
    EXPECT_EQ(particles(seq.get()), 0u) << "ends late: " << c.frames;
    mTree->removeAllChildren();
  }
}

TEST_F(PlayerTest, TrailsDrawARibbonBehindTheirNode) {
  w::Node tip = nodeWith("tip", {{w::kPosX, {{0, w::kLinear, 0}, {10, w::kLinear, 10}, {20, w::kStep, 0}}}});
  // Three points asked for make four stored, with the node's current position at index 0.
  tip.trailPoints = 3;
  tip.trailWidth = 2;
  add("trail.osb", packageOf({{"main", 20, {tip}}}));
  QelObjSeq::SPtr seq = play("trail.osb");
  frames(1);
  QelObjSeq::QelNode* node = seq->findNode(hashName("tip"));
  ASSERT_EQ(node->mTrail.size(), 4u);
  // The first step puts every point on the node.
  for (const auto& p : node->mTrail) EXPECT_EQ(p.pos[0], 0);
  // Each update shifts the points by one and puts the node in front: at time 3 they hold x = 3, 2,
  // 1, 0.
  frames(3);
  EXPECT_NEAR(node->mTrail[0].pos[0], 3, 1e-4);
  EXPECT_NEAR(node->mTrail[3].pos[0], 0, 1e-4);
  ASSERT_TRUE(node->mSprite->cells());
  EXPECT_EQ(node->mSprite->cellIndex(), 0);
  // One point draws nothing.
  QelSOSprite sprite;
  std::vector<QelObjSeq::TrailPoint> one(1, QelObjSeq::TrailPoint{});
  qelBuildRibbon(sprite, 2, one);
  EXPECT_EQ(sprite.cells(), nullptr);
}

TEST_F(PlayerTest, ATrailWhoseOwnerWritesItsPointsKeepsThemAndDrawsItsRibbonThroughThem) {
  w::Node tip = nodeWith("tip", {{w::kPosX, {{0, w::kLinear, 0}, {10, w::kLinear, 10}, {20, w::kStep, 0}}}});
  tip.trailPoints = 3;
  tip.trailWidth = 2;
  add("strip.osb", packageOf({{"main", 20, {tip}}}));
  QelObjSeq::SPtr seq = play("strip.osb");
  frames(1);
  QelObjSeq::QelNode* node = seq->findNode(hashName("tip"));
  ASSERT_EQ(node->mTrail.size(), 4u);
  // With the flag cleared the update no longer shifts or overwrites the points, but it still
  // builds the ribbon from them.
  node->mFlags &= ~QelObjSeq::QelNode::kTrailActive;
  for (size_t i = 0; i < 4; ++i) {
    node->mTrail[i].pos[0] = 10.0f * static_cast<float>(i);
    node->mTrail[i].pos[1] = 5.0f;
    node->mTrail[i].normal[2] = -1.0f;  // facing the view, as a cell's points do
  }
  frames(3);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(node->mTrail[i].pos[0], 10.0f * static_cast<float>(i)) << "point " << i;
    EXPECT_EQ(node->mTrail[i].pos[1], 5.0f) << "point " << i;
  }
  // The ribbon runs through the written points: the far end of its last
  // quad, a width's half off the line.
  ASSERT_NE(node->mSprite->cells(), nullptr);
  const float* v = reinterpret_cast<const float*>(node->mSprite->cells()->data() + 28);
  // Four vertices a quad and five floats a vertex: vertex 1 of quad 2, the last of three, starts
  // at float 45. The width of 2 puts it 1 off the line y = 5, on a side the test leaves open.
  const float* farEnd = v + (4 * 2 + 1) * 5;
  EXPECT_NEAR(farEnd[0], 30.0f, 1e-4);
  EXPECT_NEAR(std::fabs(farEnd[1] - 5.0f), 1.0f, 1e-4);
}

// The two end rules every waiter asks: ended (the ended byte or the time),
// and the time alone. Each checked on the frame it turns.
TEST_F(PlayerTest, TracksEndByTheirKeysOrTheirLengthAndTimeUpByTheLengthAlone) {
  using P = QelObjSeq::QelPlayer;
  // The keys end at time 20 while the track is 40 long, which sets the two rules apart.
  w::KeyTrack once{w::kPosX, {{20, w::kLinear, 0}, {40, w::kLinear, 20}}};
  // The loop key, index 1, is also the second-to-last one, so the loop spans no time; the ended
  // byte still stays clear.
  w::KeyTrack loop{w::kPosY, {{0, w::kLinear, 0}, {10, w::kLinear, 10}, {20, w::kLinear, 20}}, true, 1};
  add("rules.osb", packageOf({{"main", 40, {nodeWith("a", {once})}}, {"loop", 30, {nodeWith("b", {loop})}}}));
  QelObjSeq::SPtr a = play("rules.osb");
  frames(20);
  EXPECT_FALSE(P::isEnded(a->player())) << "time " << a->player()->mTime;
  frames(1);
  EXPECT_TRUE(P::isEnded(a->player())) << "the keys are spent at the first key";
  EXPECT_FALSE(P::isTimeUp(a->player())) << "time " << a->player()->mTime;
  // This makes 39 updates; for a track 40 long the time is up on the 40th.
  frames(18);
  EXPECT_FALSE(P::isTimeUp(a->player())) << "time " << a->player()->mTime;
  frames(1);
  EXPECT_TRUE(P::isTimeUp(a->player())) << "time " << a->player()->mTime;
  // A looping track never sets its ended byte; its time passes its length.
  QelObjSeq::SPtr b = play("rules.osb", "loop");
  frames(29);
  EXPECT_FALSE(P::isEnded(b->player())) << "time " << b->player()->mTime;
  frames(1);
  EXPECT_FALSE(b->player()->mEnded);
  EXPECT_TRUE(P::isEnded(b->player()));
  EXPECT_TRUE(P::isTimeUp(b->player()));
  // No player counts as ended, so a waiter holding null does not wait forever.
  EXPECT_TRUE(P::isEnded(nullptr));
  EXPECT_TRUE(P::isTimeUp(nullptr));
}

TEST_F(PlayerTest, PaletteAnimationsRunWhilePausedUntilTheyEnd) {
  w::Package p = packageOf({{"main", 10, {nodeWith("body", {{w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}})}}});
  p.paletteRows = 2;
  p.palette.assign(size_t{2} * 256 * 4, 0);
  // Row 1, column 8, two colours a palette: the six values are palettes {1, 2}, {3, 4} and {5, 6}.
  // The records show palette 0 for 2 updates, then palette 2 for 3, so the animation runs for 5
  // and is dropped at the 6th.
  p.paletteGroups = {{hashName("body.osp"), 1, 8, 2, {1, 2, 3, 4, 5, 6}, {{hashName("flash"), 0xFFFF, {{0, 2}, {2, 3}}}}}};
  add("pal.osb", p);
  QelObjSeq::SPtr seq = play("pal.osb");
  seq->pause();
  QelPaletteAnimePlayer* flash = seq->playPaletteAnime(hashName("body.osp"), hashName("flash"));
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->row(), 1);  // the group's default row
  EXPECT_EQ(flash->column(), 8u);
  // Held here to ask after its end whether it runs.
  QelPaletteAnimePlayer::SPtr held(flash);
  EXPECT_TRUE(QelPaletteAnimePlayer::isRunning(flash));
  // An animation the group does not hold ends at its first step: nothing
  // waits on it.
  QelPaletteAnimePlayer::SPtr none(seq->playPaletteAnime(hashName("body.osp"), hashName("nothing")));
  ASSERT_TRUE(none);
  EXPECT_FALSE(QelPaletteAnimePlayer::isRunning(none.get()));
  EXPECT_FALSE(QelPaletteAnimePlayer::isRunning(nullptr));
  frames(1);
  ASSERT_EQ(seq->paletteAnimes().size(), 1u);
  EXPECT_EQ(seq->paletteAnimes().front().get(), flash);
  EXPECT_TRUE(flash->changed());
  EXPECT_EQ(flash->palette()[0], 1);  // palette 0 of the frame record
  frames(2);
  // frame() counts frame records, not palettes: record 1 names palette 2, whose first colour is 5.
  EXPECT_EQ(flash->frame(), 1);
  EXPECT_EQ(flash->palette()[0], 5);  // palette 2
  frames(2);
  EXPECT_EQ(seq->paletteAnimes().size(), 1u);
  EXPECT_TRUE(QelPaletteAnimePlayer::isRunning(flash));
  frames(1);
  EXPECT_TRUE(seq->paletteAnimes().empty()) << "a play-once animation is dropped at its end";
  EXPECT_FALSE(QelPaletteAnimePlayer::isRunning(flash));
  // A sequence without a package plays none.
  QelObjSeq unbound;
  EXPECT_EQ(unbound.playPaletteAnime(hashName("body.osp"), hashName("flash")), nullptr);
}

TEST_F(PlayerTest, CellRectanglesReachTheHitParametersEveryFrame) {
  // Shows cell 0 up to time 4 and cell 1 from time 5, where the hit lists switch from attack to
  // defence.
  w::Package p = packageOf({{"main", 20, {nodeWith("body", {{w::kCell, {{0, w::kStep, 0}, {5, w::kStep, 1}, {20, w::kStep, 1}, {21, w::kStep, 1}}}})}}});
  // One entry per cell, attack rectangles first and defence rectangles second: cell 0 has two
  // attacks, cell 1 one defence. A rectangle is x, y, width, height and attribute.
  p.cellRects = {{{{1, 2, 30, 40, 0x10000000u}, {-5, 0, 10, 10, 0x20000000u}}, {}},
                 {{}, {{0, 8, 16, 16, 0x30000000u}}}};
  add("hit.osb", p);
  w::Node holder = nodeWith("hand", {{w::kPosX, {{0, w::kStep, 100}, {10, w::kStep, 100}}}});
  holder.attachObject = "hit.osb";
  holder.attachTrack = "main";
  add("holder.osb", packageOf({{"main", 10, {holder}}}));

  QelHitParams::SPtr hit(new QelHitParams);
  QelObjSeq::SPtr seq = play("hit.osb");
  seq->setHitParams(hit.get());
  QelObjSeq::QelNode* body = seq->findNode(hashName("body"));
  // A sub-sequence takes its owner's set when it is attached.
  QelObjSeq::SPtr owner(new QelObjSeq);
  owner->setSceneGraph(mGraph.get());
  owner->setHitParams(hit.get());
  ASSERT_TRUE(owner->bindObject(hashName("holder.osb")));
  ASSERT_NE(owner->playTrack(hashName("main")), nullptr);
  mTree->addChild(owner.get());
  ASSERT_EQ(owner->subSequences().size(), 1u);
  EXPECT_EQ(owner->subSequences()[0]->hitParams(), hit.get());

  for (int f = 0; f < 8; ++f) {
    if (f == 6) seq->pause();  // the lists are handed on while paused too
    // The sequences append on each update and do not clear, so leftovers would add to the counts
    // below.
    hit->mAttackRects.clear();
    hit->mDefenceRects.clear();
    frames(1);
    // This sequence's node first, then the sub-sequence's: the same cells.
    const size_t attacks = f < 5 ? 2 : 0, defences = f < 5 ? 0 : 2;
    ASSERT_EQ(hit->mAttackRects.size(), attacks) << "frame " << f;
    ASSERT_EQ(hit->mDefenceRects.size(), defences) << "frame " << f;
    const QelHitRectSet& set = f < 5 ? hit->mAttackRects[0] : hit->mDefenceRects[0];
    EXPECT_EQ(set.mNode, &body->mParams) << "frame " << f;
    EXPECT_EQ(set.mComputed, 0) << "frame " << f;
    if (f < 5) {
      ASSERT_EQ(set.mCount, 2u);
      EXPECT_EQ(set.mRects[1].mX, -5);
      EXPECT_EQ(set.mRects[0].mHeight, 40);
    } else {
      ASSERT_EQ(set.mCount, 1u);
      EXPECT_EQ(set.mRects[0].mY, 8);
      EXPECT_EQ(set.mRects[0].mAttr, 0x30000000u);
    }
  }
  // The set is only watched: once its owner drops it, nothing is handed on.
  hit.reset();
  // The test's reference was the one keeping the set alive; this update has to run with the set
  // gone, after which hitParams() gives null.
  frames(1);
  EXPECT_EQ(seq->hitParams(), nullptr);
}
