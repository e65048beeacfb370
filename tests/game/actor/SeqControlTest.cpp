/*
 * Tests how a sprite sequence gets its placement and its track. Direction helpers map vectors to
 * an index among eight or four directions. Matrix controls form a doubly linked chain whose angles
 * and offsets add up and whose scales multiply into the local matrix of a sequence. Direction
 * controls ask a work, through four function pointers, which track to play, whether to keep the
 * time, whether to mirror and whether to show it; by default the answers come from one registered
 * enemy class. DirWork shows the order of calls: load the sequence, call setupSeq once, then
 * updateSeq every frame.
 */
#include <cmath>
#include <initializer_list>

#include "engine/core/object/QelDTI.h"
#include "game/actor/cBaseWorkObjSeqControl.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkKind.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

TEST(DirVector, NearestDirectionsAndTies) {
  // Neighbours among eight directions are 45 degrees apart, so 22.5 is the tie and 22.6 lies just
  // past it.
  const float rad = 22.5f * kQelPi / 180.0f, past = 22.6f * kQelPi / 180.0f;
  // The angle decides, not a plain dot product: for (1, 0.4) the diagonal (1, 1) would give 1.4
  // against 1 for right, yet at 21.8 degrees right is nearer. Ties go to the lower index, and y
  // grows downwards.
  struct Case {
    QelVec3 v;
    int32_t dir8, dir4;
  } cases[] = {
      {{1, 0.4f, 0}, 4, 2},
      {{1, 0.5f, 0}, 7, 2},              // 26.6 degrees from right, 18.4 from the diagonal
      {{cosf(rad), sinf(rad), 0}, 4, 2},  // halfway up to rounding: the lower index
      {{cosf(past), sinf(past), 0}, 7, 2},
      {{-1, 1, 0}, 5, 1},                 // halfway between left and down for four directions
      {{0.3f, -7, 0}, 1, 0},
      {{-2, -2, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getNearest8DirIndex(c.v), c.dir8) << c.v.x << ", " << c.v.y;
    EXPECT_EQ(getNearest4DirIndex(c.v), c.dir4) << c.v.x << ", " << c.v.y;
  }
  // Length must not matter, hence the factor 3, and each index has to survive the trip to a vector
  // and back.
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(getNearest8DirIndex(get8DirVector(i) * 3.0f), i);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(getNearest4DirIndex(get4DirVector(i)), i);
  EXPECT_EQ(get8DirVector(2), QelVec3(1, -1, 0));
  EXPECT_EQ(get4DirVector(1), QelVec3(-1, 0, 0));
  // An index outside the table gives the zero vector.
  for (int32_t bad : {-1, 8, 1000}) EXPECT_EQ(get8DirVector(bad), QelVec3()) << bad;
  for (int32_t bad : {-1, 4}) EXPECT_EQ(get4DirVector(bad), QelVec3()) << bad;
}

// ---------------------------------------------------------------- chain

using Mat = cQelObjSeqMatControl;

// The chain read from `head` forwards, checked against the backward links.
std::vector<Mat*> chain(Mat* head) {
  std::vector<Mat*> out;
  for (Mat* c = head; c; c = c->next()) {
    EXPECT_EQ(c->previous(), out.empty() ? nullptr : out.back()) << "link " << out.size();
    out.push_back(c);
    // The chains built here have at most five links. Stopping past 16 turns a loop into a wrong
    // list, which fails the comparison, where an endless walk would hang the test.
    if (out.size() > 16) break;  // a loop
  }
  return out;
}

TEST(SeqMatControl, ChainSumsAndTheMatrixFloorsTheOffsetAndWrapsTheAngle) {
  Mat::SPtr head(new Mat), shake(new Mat), jump(new Mat);
  head->linkLast(shake.get());
  head->linkLast(jump.get());
  head->mAngle = 10.0f;
  shake->mAngle = -50.0f;
  jump->mAngle = 10.0f;
  head->mOffset = QelVec3(2.0f, 0.3f, 1.0f);
  shake->mOffset = QelVec3(0.7f, -0.5f, 0.5f);
  jump->mScale = QelVec3(2.0f, 3.0f, 1.0f);
  shake->mScale = QelVec3(0.5f, 1.0f, 4.0f);
  // Angles sum to 10 - 50 + 10 = -30, and scales multiply to (2 * 0.5, 3 * 1, 1 * 4). The offsets
  // sum to x 2.7 and y -0.2, which floor to 2 and -1, while z keeps 1.5.
  EXPECT_FLOAT_EQ(head->getChainAngle(), -30.0f);
  EXPECT_FLOAT_EQ(shake->getChainAngle(), -40.0f) << "a chain value runs from the link to the end";
  EXPECT_EQ(head->getChainScale(), QelVec3(1.0f, 3.0f, 4.0f));

  QelObjSeq seq;
  seq.mParams.mLocalMatrix.setTranslation(QelVec3(50, 50, 0));  // replaced, not added to
  head->updateMatrix(&seq);
  QelMatrix expected;
  // -30 wraps to 330. Matrix products do not commute, so the expected matrix needs rotation,
  // translation and scale in this order.
  expected.rotateZ(330.0f * kQelPi / 180.0f);
  expected.translate(QelVec3(2.0f, -1.0f, 1.5f));
  expected.scale(QelVec3(1.0f, 3.0f, 4.0f));
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(seq.mParams.mLocalMatrix[i], expected[i]) << "element " << i;

  // Angle 0 and unit scale show the floored offset as it is.
  shake->mScale = jump->mScale = QelVec3(1, 1, 1);
  // 40 - 50 + 10 makes the angle 0, so elements 12 to 14 show the translation unturned.
  head->mAngle = 40.0f;
  head->mOffset = QelVec3(2.0f, 0.3f, 0.0f);
  head->updateMatrix(&seq);
  EXPECT_FLOAT_EQ(seq.mParams.mLocalMatrix[12], 2.0f) << "2.7 is floored";
  EXPECT_FLOAT_EQ(seq.mParams.mLocalMatrix[13], -1.0f) << "-0.2 is floored";
  EXPECT_FLOAT_EQ(seq.mParams.mLocalMatrix[14], 0.5f) << "z is not rounded";
  EXPECT_FLOAT_EQ(seq.mParams.mLocalMatrix[0], 1.0f);
}

TEST(SeqMatControl, ALoneDefaultControlIsTheIdentityAndSumsPast360Wrap) {
  Mat::SPtr lone(new Mat);
  QelObjSeq seq;
  seq.mParams.mLocalMatrix.setTranslation(QelVec3(5, 5, 0));
  lone->updateMatrix(&seq);
  const QelMatrix identity;
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(seq.mParams.mLocalMatrix[i], identity[i]) << "element " << i;

  Mat::SPtr turn(new Mat);
  lone->linkLast(turn.get());
  lone->mAngle = 200.0f;
  turn->mAngle = 200.0f;
  lone->updateMatrix(&seq);
  QelMatrix expected;
  // 200 + 200 = 400, which wraps to 40.
  expected.rotateZ(40.0f * kQelPi / 180.0f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(seq.mParams.mLocalMatrix[i], expected[i], 1e-5f) << "element " << i;
}

TEST(SeqMatControl, AnyOrderOfDestructionLeavesAWholeChain) {
  // Each order destroys three of four links; the survivor must be alone,
  // and the chain must stay whole on the way.
  const int orders[][3] = {{1, 0, 3}, {0, 1, 2}, {3, 2, 1}, {2, 0, 1}, {0, 3, 1}};
  // For {1, 0, 3} the chain shrinks from 0-1-2-3 to 0-2-3, then to 2-3 with a new head, then to 2.
  // A destroyed link has to join its neighbours, or they would keep pointers to freed memory.
  for (const auto& order : orders) {
    Mat::SPtr links[4];
    for (auto& l : links) l = new Mat;
    for (int i = 1; i < 4; ++i) links[0]->linkLast(links[i].get());
    for (int idx : order) {
      links[idx].reset();
      // The head is the live link without a previous one. A chain torn in two would have two
      // heads, and the walk from the last one found would come out short.
      Mat* head = nullptr;
      for (auto& l : links)
        if (l && !l->previous()) head = l.get();
      ASSERT_NE(head, nullptr);
      std::vector<Mat*> expected;
      for (auto& l : links)
        if (l) expected.push_back(l.get());
      EXPECT_EQ(chain(head), expected) << "after destroying link " << idx;
    }
  }
}

TEST(SeqMatControl, LinkingMovesAControlWithItsFollowersAndNeverClosesALoop) {
  Mat::SPtr a(new Mat), b(new Mat), c(new Mat), x(new Mat), y(new Mat);
  a->linkLast(b.get());
  a->linkLast(c.get());
  x->linkLast(y.get());
  b->linkLast(x.get());  // appended after the last link of b's chain
  EXPECT_EQ(chain(a.get()), (std::vector<Mat*>{a.get(), b.get(), c.get(), x.get(), y.get()}));
  // A control that the target follows would close a loop.
  c->linkLast(a.get());
  y->linkLast(b.get());
  b->linkLast(b.get());
  b->linkLast(nullptr);
  EXPECT_EQ(chain(a.get()), (std::vector<Mat*>{a.get(), b.get(), c.get(), x.get(), y.get()}));
  // A control further down moves to the end with its followers: c is cut off
  // after b and comes back last with x and y.
  a->linkLast(c.get());
  EXPECT_EQ(chain(a.get()), (std::vector<Mat*>{a.get(), b.get(), c.get(), x.get(), y.get()}));
  Mat::SPtr other(new Mat);
  // x takes its follower y along, and c must become the tail: a next pointer left in c would show
  // up as a longer chain.
  other->linkLast(x.get());
  EXPECT_EQ(chain(a.get()), (std::vector<Mat*>{a.get(), b.get(), c.get()}));
  EXPECT_EQ(chain(other.get()), (std::vector<Mat*>{other.get(), x.get(), y.get()}));
}

// ---------------------------------------------------------------- sequence controls

// A top-view work whose script answers what the control asks.
struct DirWork : cWork {
  // The control stores plain function pointers, so the answers are static and receive the work as
  // an argument. The cast holds because a DirWork installs them on its own control only.
  static uint32_t hashOf(cWork* w, cTopBaseObjSeqControl*) { return static_cast<DirWork*>(w)->hash; }
  static bool keepOf(cWork* w, cTopBaseObjSeqControl*, uint32_t current, uint32_t next) {
    auto* self = static_cast<DirWork*>(w);
    // Logging each question lets a test show that no switch was considered at all.
    self->switches.push_back({current, next});
    return self->keep;
  }
  static bool flipOf(cWork* w, cTopBaseObjSeqControl*, uint32_t h) { return h == static_cast<DirWork*>(w)->mirrored; }
  static bool visibleOf(cWork* w, cTopBaseObjSeqControl*) { return static_cast<DirWork*>(w)->visible; }

  DirWork() {
    control = cTop8DirObjSeqControl::create();
    control->mGetSeqHash = &hashOf;
    control->mCheckSwitch = &keepOf;
    control->mCheckFlip = &flipOf;
    control->mGetVisible = &visibleOf;
  }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    seq.load("dirs.osb", this, 10);
    // setupSeq starts the first track without asking about a switch, and the yield keeps updateSeq
    // out of that first frame.
    control->setupSeq(this, seq);
    for (;;) {
      QEL_CO_YIELD();
      control->updateSeq(this, seq);
    }
    QEL_CO_END();
  }

  cObjSeq seq;
  cTopBaseObjSeqControl::SPtr control;
  uint32_t hash = hashName("down");
  uint32_t mirrored = hashName("left");
  bool keep = false;
  bool visible = true;
  std::vector<std::pair<uint32_t, uint32_t>> switches;
};

class SeqControl : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The package has to be there before the work runs, because its main loads the file by name.
    addPackage("dirs.osb", movingPackage({"down", "right", "left"}, 200));
    startScene();
    frames(1);
    work = place(new DirWork, 5);
    frames(1);
    ASSERT_TRUE(work->seq.get());
  }
  uint32_t track() const { return work->seq.get()->trackHash(); }
  DirWork* work = nullptr;
};

TEST_F(SeqControl, AnUnchangedOrMissingHashKeepsTheTrackRunning) {
  EXPECT_EQ(track(), hashName("down")) << "set up with the first answer";
  EXPECT_EQ(work->mObjController.mScale.x, 1.0f);
  frames(5);
  const float t = work->seq.getTime();
  EXPECT_GT(t, 0.0f);
  // kNoSeq means no answer: the track goes on and mCheckSwitch is not called, just as for an
  // unchanged hash.
  work->hash = cTopBaseObjSeqControl::kNoSeq;
  frames(5);
  EXPECT_EQ(track(), hashName("down"));
  EXPECT_GT(work->seq.getTime(), t) << "not restarted";
  EXPECT_TRUE(work->switches.empty()) << "no switch was considered";
}

TEST_F(SeqControl, SwitchesRestartOrKeepTheTimeAndSetTheFacing) {
  frames(6);
  work->hash = hashName("left");
  const float before = work->seq.getTime();
  frames(1);
  EXPECT_EQ(track(), hashName("left"));
  EXPECT_LT(work->seq.getTime(), before) << "played from its start";
  EXPECT_EQ(work->mObjController.mScale.x, -1.0f) << "mirrored track";
  ASSERT_EQ(work->switches.size(), 1u);
  EXPECT_EQ(work->switches[0], std::make_pair(hashName("down"), hashName("left")));

  frames(8);
  work->keep = true;
  work->hash = hashName("right");
  // Read before the switch: within one frame the new track starts at this time and then advances
  // by one step, hence reached + step below.
  const float reached = work->seq.getTime();
  const float step = work->seq.get()->step();
  frames(1);
  EXPECT_EQ(track(), hashName("right"));
  EXPECT_FLOAT_EQ(work->seq.getTime(), reached + step) << "started at the old track's time";
  EXPECT_EQ(work->mObjController.mScale.x, 1.0f);
}

TEST_F(SeqControl, VisibilityFollowsTheAnswerEveryFrame) {
  work->visible = false;
  frames(1);
  EXPECT_EQ(work->seq.get()->mParams.mVisible, 0);
  work->visible = true;
  frames(1);
  EXPECT_EQ(work->seq.get()->mParams.mVisible, 1);
}

// A stand-in of the enemy base with the answers it registers.
struct AnswerEnemy : cWork {
  QEL_DECLARE_DTI(AnswerEnemy)
 public:
  uint32_t dirHash = 77;
  bool damageEnabled = false;
};
QEL_DEFINE_DTI(AnswerEnemy, cWork)
struct AnswerEnemyChild : AnswerEnemy {};

// The entries are the class record, then the answers for track hash, keeping the time, mirroring
// and visibility. Visibility comes from damageEnabled, which starts false, so a registered enemy
// is hidden by default.
const cTopBaseObjSeqControl::EnemyAnswers kAnswers{
    &AnswerEnemy::sDTI,
    [](cWork* w) { return static_cast<AnswerEnemy*>(w)->dirHash; },
    [](cWork*, uint32_t current, uint32_t next) { return current == 1 && next == 2; },
    [](cWork*, uint32_t h) { return h == 77; },
    [](cWork* w) { return static_cast<AnswerEnemy*>(w)->damageEnabled; },
};

TEST(TopSeqDefaults, OnlyEnemiesOfTheRegisteredClassAnswer) {
  using C = cTopBaseObjSeqControl;
  // Created before the answers are registered, yet it uses them afterwards: the default functions
  // look the table up when they are called.
  cTopBaseObjSeqControl::SPtr control = cTop4DirObjSeqControl::create();
  EXPECT_EQ(control->mGetSeqHash, &C::defaultGetSeqHash) << "the factory installs the defaults";
  C::setEnemyAnswers(&kAnswers);
  AnswerEnemy enemy;
  enemy.setType(kWorkKindEnemy);
  AnswerEnemyChild child;  // its class record is its parent's
  child.setType(kWorkKindEnemy);
  child.dirHash = 5;
  AnswerEnemy notEnemy;  // the right class but not of the enemy kind
  notEnemy.setType(kWorkKindGimmick);
  cWork plain;
  plain.setType(kWorkKindEnemy);
  // Two conditions must hold: the enemy kind, and the registered class or one that shares its
  // record. notEnemy fails the first and plain the second; both get the same fallback as null.
  struct Case {
    cWork* work;
    uint32_t hash;
    bool keep, flip, visible;
  } cases[] = {
      {&enemy, 77, true, true, false},
      {&child, 5, true, true, false},
      {&notEnemy, C::kNoSeq, false, false, true},
      {&plain, C::kNoSeq, false, false, true},
      {nullptr, C::kNoSeq, false, false, true},
  };
  for (const Case& c : cases) {
    // The loop variable has to be a reference, since its address gives the index; a copy would not
    // lie in the array.
    const size_t i = &c - cases;
    EXPECT_EQ(control->mGetSeqHash(c.work, control.get()), c.hash) << "case " << i;
    EXPECT_EQ(control->mCheckSwitch(c.work, control.get(), 1, 2), c.keep) << "case " << i;
    EXPECT_EQ(control->mCheckFlip(c.work, control.get(), 77), c.flip) << "case " << i;
    EXPECT_EQ(control->mGetVisible(c.work, control.get()), c.visible) << "case " << i;
  }
  // The registration is shared by the controls, so it is withdrawn to keep kAnswers out of later
  // tests. The same enemy then gets kNoSeq.
  C::setEnemyAnswers(nullptr);
  EXPECT_EQ(control->mGetSeqHash(&enemy, control.get()), C::kNoSeq);
}

}  // namespace
