// The fourth boss in a side-view arena with a wall right of its heads: the
// body's choice of waits, head changes, howls and attacks by the front head
// and the heads left, the heads' slots, looks, aims and shot turns, the
// counters and the head-up, the neck segments that follow their heads, the
// deaths of a head, a segment and the whole boss, and the mends for bad
// indices and a missing head.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkKind.h"
#include "game/bosses/boss04/cBsWork04.h"
#include "game/bosses/boss04/cBsWork04Head.h"
#include "game/bosses/boss04/cBsWork04Neck.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBs04Body.h"

namespace {

using Flags = cEventBossRecord::Flags;
using Head = cBsWork04Head;
// The stage cells are 16 units wide, so the solid bottom row ends at y 16, which is the floor, and
// the wall in column 33 starts at 33 * 16 = 528. The body stands 48 units left of it.
constexpr float kBsWork04Floor = 16.0f, kBodyX = 480.0f;
// The wall's left face, right of every head.
constexpr float kWallX = 528.0f;

// One recorded shot request. `identity` is the head's first creation argument and stays with the
// head, while `slot` is where the head stood when it fired, so the two differ after a head change.
struct BsWork04Shot {
  int frame;
  int32_t identity, slot, kind, subKind;
  QelVec3 position, parameter;
};
std::vector<BsWork04Shot> bsWork04GShots;
int gFrame = 0;
std::vector<QelVec3> gRocks;

// Stands in for the shot maker. It copies the values at the moment of firing, because the head's
// slot changes later, and returns null, so no shot actor joins the scene to disturb the frames
// that follow.
cWork* recordShot(Head* head, int32_t kind, int32_t subKind, const QelVec3& position, const QelVec3& parameter) {
  bsWork04GShots.push_back({gFrame, head->mCreateArgs[0], head->mSlot, kind, subKind, position, parameter});
  return nullptr;
}
cWork* recordRock(cBsWork04*, const QelVec3& position) {
  gRocks.push_back(position);
  return nullptr;
}

// A contact from an attacker whose rectangle carries the attack type.
struct Strike {
  // The contact points at the rectangles and the attacker's parameters at the record inside this
  // object, so a Strike has to stay alive and in place while the target handles the contact.
  Strike(cHitWork* target, enemytest::Firer* attacker, uint32_t type) : own{0, 0, 8, 8, 0}, other{0, 0, 8, 8, 0} {
    record.mAttackType = type;
    record.mPower = 10.0f;
    attacker->mHitParams->mAttackData = &record;
    attacker->mHitParams->mAttackDataCount = 1;
    contact.mOwn.mParams = target->mHitParams.get();
    contact.mOwn.mRect = &own;
    contact.mOther.mParams = attacker->mHitParams.get();
    contact.mOther.mRect = &other;
  }
  HitAttackData record;
  QelHitRect own, other;
  QelHitContact contact;
};

// Runs the boss with recording makers in place of real shots and rocks. Tests read the public
// state of the body, heads and segments after each frame, and write timers, commands or hit points
// to reach a situation without playing up to it.
class BsWork04Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kBs04Package, qeldemo::bs04Package());
    // The last string is the bottom row. The nineteen rows above it are open but for the wall cell
    // in column 33, and the twentieth is solid floor.
    std::vector<std::string> rows(19, std::string(40, '.'));
    for (std::string& r : rows) r[33] = '#';
    rows.push_back(std::string(40, '#'));
    stage(rows);
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    setEventStateLink(&states);
    bsWork04GShots.clear();
    gRocks.clear();
    gFrame = 0;
    // The makers are static and shared by every boss in the process, so they are replaced here and
    // put back in TearDown. Otherwise later tests would record into these vectors instead of
    // firing.
    Head::sShotMaker = &recordShot;
    cBsWork04::sRockMaker = &recordRock;
    player = playerAt({100.0f, kBsWork04Floor, 0});
    ASSERT_NE(getForceDamageSource(), nullptr);
    attacker = firerAt({200.0f, 100.0f, 0});
  }
  void TearDown() override {
    Head::sShotMaker = realShots;
    cBsWork04::sRockMaker = realRocks;
    // The strong references go before the base class tears the scene down, so no boss outlives the
    // scene it was placed in.
    held.clear();
    setEventStateLink(nullptr);
    mManager->detach();
    EnemySceneTest::TearDown();
  }
  // Keeps a strong reference in `held`, which lets a test look at the boss after it has ended. A
  // test that waits for the boss to be destroyed must clear `held` first.
  cBsWork04* boss() {
    cBsWork04* b = place(new cBsWork04(0, 0, 0, 0), 6);
    b->setPosition(kBodyX, kBsWork04Floor, 0);
    held.push_back(b);
    return b;
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The count goes up before the frame runs, so a shot recorded during the frame carries the
      // same number that the test reads after it.
      ++gFrame;
      frames(1);
    }
  }
  // Steps first and asks afterwards, so a condition that already holds still costs one frame and
  // the smallest result is 1. Running out of frames gives -1, which is why callers check for a
  // result above 0.
  template <class F>
  int run(F&& done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      step();
      if (done()) return n;
    }
    return -1;
  }
  // A boss past its 420-frame appearance, in the first frame of its fight.
  cBsWork04* fighting() {
    cBsWork04* b = boss();
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    EXPECT_GT(run([&] { return b->mPhase != cBsWork04::kPhaseNone; }, 500), 400);
    return b;
  }
  // The index is the body's own order of heads, which is also their identity at creation, not the
  // slot they stand in. The result is null once the link is empty.
  static Head* head(cBsWork04* b, int i) { return b->mHeads[i].get(); }
  // A dead head can keep its slot number while its corpse lies on the floor, so heads without hit
  // points are passed over. Null means that no living head stands there.
  static Head* inSlot(cBsWork04* b, int slot) {
    for (int i = 0; i < 3; ++i)
      if (Head* h = head(b, i))
        if (h->mSlot == slot && !h->isHpEmpty()) return h;
    return nullptr;
  }
  // Places each live segment at its own number, so entry k is segment k whatever the order of the
  // scene's list. A segment that has ended leaves null in its place.
  std::vector<cBsWork04Neck*> necks(const Head* h) {
    std::vector<cBsWork04Neck*> out(4, nullptr);
    for (cBsWork04Neck* n : live<cBsWork04Neck>(6))
      if (n->mHead.get() == h) out[static_cast<size_t>(n->segment())] = n;
    return out;
  }
  // Out of hit points by a forced hit; a back head takes hits only when
  // marked defeated (as the body does), which keeps its slot look off.
  void kill(Head* h) {
    if (h->mSlot != 0) {
      h->mCtrlFlags |= Head::kDefeated;
      h->setHitEnable(true);
    }
    applyForceDamage(h, cHitForceDamage::kFall);
    step(2);
  }
  // Hands the contact straight to the target without a collision pass, so it arrives whatever the
  // target's hit flags say, and the damage can be read before the next frame.
  void hit(cHitWork* target, uint32_t type) {
    Strike s(target, attacker, type);
    cHitResultData r;
    target->receiveHit(s.contact, 1, r);
  }
  static float displayAngle(const Head* h) {
    const QelVec3 d = h->mObjController.mPosition - h->mPlacedPos;
    return std::atan2(d.y, d.x) * 180.0f / 3.14159265f + 360.0f;
  }

  RecordingEventStates states;
  // Member initialisers run when the fixture is built, before SetUp puts in the recorders, so
  // these two hold the real makers for TearDown to restore.
  Head::ShotMaker realShots = Head::sShotMaker;
  cBsWork04::RockMaker realRocks = cBsWork04::sRockMaker;
  cTestPlayer* player = nullptr;
  enemytest::Firer* attacker = nullptr;
  std::vector<cBsWork04::SPtr> held;
};

TEST_F(BsWork04Test, SortKeysCastsAndAngleWrap) {
  struct Key {
    int32_t kind;
    uint32_t n;
    float key;
  };
  // Kinds 0 and 9 have no key of their own and fall to -1000, below every other key in the list.
  for (const Key& k : {Key{1, 3, -900}, Key{2, 2, -600}, Key{3, 0, -400}, Key{4, 3, 0}, Key{5, 1, 100},
                       Key{6, 1, 600}, Key{7, 0, 900}, Key{0, 5, -1000}, Key{9, 0, -1000}})
    EXPECT_EQ(cBsWork04::getPartSortKey(k.kind, k.n), k.key) << k.kind << " " << k.n;
  struct Wrap {
    float in, out;
  };
  // The range is open at -180 and closed at 180: -180 becomes 180, and 540 - 360 gives 180 as
  // well. Values that are not finite become 0.
  for (const Wrap& w : {Wrap{190, -170}, Wrap{-180, 180}, Wrap{540, 180}, Wrap{-200, 160}, Wrap{720, 0},
                        Wrap{NAN, 0}, Wrap{INFINITY, 0}, Wrap{-INFINITY, 0}})
    EXPECT_FLOAT_EQ(Head::wrapAngle(w.in), w.out) << w.in;
  // At this size neighbouring floats lie far more than 360 apart, so taking off one turn at a time
  // would never change the value. The result has to come from a remainder.
  const float huge = Head::wrapAngle(3.0e38f);
  EXPECT_TRUE(huge > -180.0f && huge <= 180.0f) << "a huge angle comes into range at once";

  cBsWork04* b = fighting();
  Head* h = head(b, 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Head::dtiCast(h), h);
  EXPECT_EQ(Head::dtiCast(b), nullptr);
  EXPECT_EQ(Head::dtiCast(necks(h)[2]), nullptr);
  EXPECT_EQ(Head::dtiCast(nullptr), nullptr);
  EXPECT_EQ(b->getBossId(), 21);
  EXPECT_EQ(cBsWork04(1, 0, 0, 0).getBossId(), 28);
  EXPECT_TRUE(b->isUntargetable()) << "no lock-on takes the body";
  EXPECT_EQ(b->mPaletteLabels[1], b->mPaletteLabels[0]) << "damage shows the wait palette";
}

TEST_F(BsWork04Test, HeadsStandInSlotsWithTheirLooksAndTheBodyHoldsTheirSum) {
  cBsWork04* b = fighting();
  struct Look {
    int slot;
    float colour, key;
    bool hit;
  };
  // At the start of the fight head i stands in slot i, so one number serves as index and slot.
  // Only the front head and its segments take hits, and it alone can be targeted.
  for (const Look& l : {Look{0, 1.0f, -900, true}, Look{1, 0.4f, 100, false}, Look{2, 0.6f, -400, false}}) {
    Head* h = head(b, l.slot);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->mSlot, l.slot);
    EXPECT_EQ(h->mSortKey, l.key) << l.slot;
    EXPECT_FLOAT_EQ(h->mSeq.get()->mParams.mLocalColor[1], l.colour) << l.slot;
    EXPECT_EQ((h->mHitFlags & cHitWork::kHitEnable) != 0, l.hit) << l.slot;
    EXPECT_EQ(h->isUntargetable(), !l.hit) << l.slot;
    for (cBsWork04Neck* n : necks(h)) {
      ASSERT_NE(n, nullptr);
      EXPECT_EQ((n->mHitFlags & cHitWork::kHitEnable) != 0, l.hit) << "segment " << n->segment();
    }
    // The expected point does not depend on the slot: all three heads hang from one pivot at (452,
    // 142) and differ only in how they swing around it.
    EXPECT_NEAR(h->mPlacedPos.x, kBodyX + 32.0f - 60.0f, 0.01f) << "pivot";
    EXPECT_NEAR(h->mPlacedPos.y, kBsWork04Floor + 126.0f, 0.01f);
  }
  EXPECT_EQ(b->getHpMax(), 3 * head(b, 0)->getHpMax());
  // Damage to a head shows in the body; damage to the body alone does not.
  head(b, 0)->setHp(head(b, 0)->getHp() - 700);
  // The body adds up its heads' hit points every frame. The 700 taken from the head therefore
  // shows after one step, while a hit on the body shows at once and is overwritten by the next
  // sum.
  step();
  EXPECT_EQ(b->getHp(), b->getHpMax() - 700);
  hit(b, 0);
  EXPECT_LT(b->getHp(), b->getHpMax() - 700);
  step();
  EXPECT_EQ(b->getHp(), b->getHpMax() - 700) << "reset to the heads' sum in the same frame";
}

TEST_F(BsWork04Test, TheFrontHeadDecidesTheAttackAndHeadsChangeEverySixHundredFrames) {
  cBsWork04* b = fighting();
  EXPECT_EQ(b->mPhase, cBsWork04::kPhaseEnergy) << "the first choice is made in the first frame of the wait";
  // Each entry holds the frame in which a phase was first seen, so the difference of two
  // neighbouring entries is the length of the earlier phase.
  std::vector<std::pair<int, int>> phases{{gFrame, b->mPhase}};
  float lastRot[3] = {0, 0, 0};
  bool aimOk = true;
  run(
      [&] {
        if (b->mPhase != phases.back().second) phases.push_back({gFrame, b->mPhase});
        for (int i = 0; i < 3; ++i) {
          const float r = head(b, i)->mMouthRot;
          // The small margin allows for float rounding. As `lastRot` starts at 0, the first sample
          // is also held to within 2 degrees of the rest position.
          if (r < -70.0f || r > 10.0f || std::fabs(r - lastRot[i]) > 2.0f + 1e-4f) aimOk = false;
          lastRot[i] = r;
        }
        return phases.size() >= 14;
      },
      3000);
  EXPECT_TRUE(aimOk) << "aim rotations stay in [-70, 10] and turn at most 2 degrees a frame";
  // Energy attacks until 600 frames have passed, then a head change brings
  // head 1 to the front: the fire attack, whose wait ends in a change at once
  // that brings head 2 with its beam.
  size_t change = 0;
  while (change < phases.size() && phases[change].second != cBsWork04::kPhaseChange) ++change;
  ASSERT_LT(change + 5, phases.size());
  for (size_t i = 1; i < change; ++i)
    EXPECT_TRUE(phases[i].second == cBsWork04::kPhaseWait || phases[i].second == cBsWork04::kPhaseEnergy) << i;
  // At least 600 and not exactly 600, because the timer is looked at when a wait ends: an attack
  // already running when the time is up is finished first.
  EXPECT_GE(phases[change].first - phases[0].first, 600);
  EXPECT_EQ(phases[change + 2].second, cBsWork04::kPhaseFire);
  EXPECT_EQ(phases[change + 3].second, cBsWork04::kPhaseWait);
  EXPECT_EQ(phases[change + 4].second, cBsWork04::kPhaseChange);
  EXPECT_EQ(phases[change + 4].first - phases[change + 3].first, 60) << "the wait after fire is 60 frames";
  EXPECT_EQ(phases[change + 6].second, cBsWork04::kPhaseBeam);
  // Each change sends slot 1 to 0, 0 to 2 and 2 to 1. From heads 0, 1, 2 in slots 0, 1, 2, the
  // first change gives 1, 2, 0 and the second 2, 0, 1.
  EXPECT_EQ(inSlot(b, 0)->mCreateArgs[0], 2);
  EXPECT_EQ(inSlot(b, 1)->mCreateArgs[0], 0) << "the formation rotates 1 -> 0 -> 2 -> 1";
  EXPECT_EQ(inSlot(b, 2)->mCreateArgs[0], 1);
}

TEST_F(BsWork04Test, EnergyAndFireShotsAimLongerByShotOrder) {
  cBsWork04* b = fighting();
  ASSERT_GT(run([&] { return bsWork04GShots.size() >= 3; }, 100), 0);
  // Frame in which each head began to close its mouth, or -1 until then. Track names count the
  // other way from the heads: head 0 plays Head03 and head 2 plays Head01.
  int closeAt[3] = {-1, -1, -1};
  ASSERT_GT(run(
                [&] {
                  for (int i = 0; i < 3; ++i)
                    if (closeAt[i] < 0 && head(b, i)->getCurrentTrack() == hashName(("Head0" + std::to_string(3 - i) + "_Close").c_str()))
                      closeAt[i] = gFrame;
                  return closeAt[0] >= 0 && closeAt[1] >= 0 && closeAt[2] >= 0;
                },
                400),
            0);
  std::vector<int> orders;
  // The sub-kind is the head's turn. Turn 0 closes 120 frames after its request, turn 1 after 170
  // and turn 2 after 220. The turns are drawn, so only their being a permutation is fixed.
  for (const BsWork04Shot& s : bsWork04GShots) {
    EXPECT_EQ(s.kind, Head::kShotEnergy);
    orders.push_back(s.subKind);
    // Aiming 50 k + 90 frames, then 30 more before the mouth closes.
    EXPECT_NEAR(closeAt[s.identity] - s.frame, 50 * s.subKind + 90 + 30, 1) << "order " << s.subKind;
  }
  std::sort(orders.begin(), orders.end());
  EXPECT_EQ(orders, (std::vector<int>{0, 1, 2})) << "a permutation of the three turns";

  // Head 1 in front: the fire attack, at floor points from the wall by order.
  b->mActionTimer = 600.0f;
  bsWork04GShots.clear();
  ASSERT_GT(run([&] { return bsWork04GShots.size() >= 3; }, 1500), 0);
  // Taking 60 frames off per turn gives the frame of turn 0, whichever head was recorded first.
  // Every shot reduced in this way must land on the same frame.
  const int firstFrame = bsWork04GShots[0].frame - 60 * bsWork04GShots[0].subKind;
  for (const BsWork04Shot& s : bsWork04GShots) {
    ASSERT_EQ(s.kind, Head::kShotFire);
    // Measured from the wall's face at 528, these give x 48, 160 and 272, so the first turn
    // strikes farthest from the wall.
    const float offsets[3] = {-480, -368, -256};
    EXPECT_NEAR(s.parameter.x, kWallX + offsets[s.subKind], 1.0f) << "order " << s.subKind;
    EXPECT_NEAR(s.parameter.y, kBsWork04Floor, 1.0f);
    EXPECT_NEAR(s.frame - 60 * s.subKind, firstFrame, 1) << "60 frames more per order";
    // Unlike the energy attack, the turn follows from the slot: the front head first, then slot 2,
    // then slot 1.
    const int expectedOrder = s.slot == 0 ? 0 : s.slot == 2 ? 1 : 2;
    EXPECT_EQ(s.subKind, expectedOrder) << "slot " << s.slot;
  }
}

TEST_F(BsWork04Test, TheGravityBeamFiresInTurns) {
  struct Case {
    bool threeHeads;
    std::vector<std::pair<int, int>> turns;  // (slot, sub-kind) in order
  };
  // The front head fires first unsignalled, then slot 1, then slots 0 and 2
  // together; with two heads the front head fires once.
  for (const Case& c : {Case{true, {{0, 0}, {1, 1}, {0, 3}, {2, 4}}}, Case{false, {{0, 0}, {2, 4}}}}) {
    SCOPED_TRACE(c.threeHeads);
    // The second case needs a scene without the first boss. It is ended, its reference is let go,
    // and two frames pass before a new one is placed.
    if (!held.empty()) {
      held.back()->setKill(true);
      held.clear();
      frames(2);
    }
    cBsWork04* b = fighting();
    if (!c.threeHeads) kill(head(b, 1));
    // Head changes after every wait until head 2, with the beam, is in front.
    ASSERT_GT(run(
                  [&] {
                    if (b->mPhase == cBsWork04::kPhaseWait && inSlot(b, 0) && inSlot(b, 0)->mCreateArgs[0] != 2)
                      b->mActionTimer = 600.0f;
                    // Shots of earlier attacks are thrown away until the beam phase begins. The
                    // list is kept from its first frame on, so a shot fired in that very frame
                    // still counts.
                    if (b->mPhase != cBsWork04::kPhaseBeam) bsWork04GShots.clear();
                    return b->mPhase == cBsWork04::kPhaseBeam;
                  },
                  3000),
              0);
    ASSERT_GT(run([&] { return b->mPhase != cBsWork04::kPhaseBeam; }, 1500), 0);
    std::vector<std::pair<int, int>> turns;
    for (const BsWork04Shot& s : bsWork04GShots) {
      EXPECT_EQ(s.kind, Head::kShotGravity);
      turns.push_back({s.slot, s.subKind});
    }
    // The last two turns are signalled together.
    if (turns.size() == 4) {
      // The equal frames are checked before the sort. Within one frame the recording order of the
      // two heads does not matter, so the pair is put in slot order for the comparison.
      EXPECT_EQ(bsWork04GShots[2].frame, bsWork04GShots[3].frame);
      std::sort(turns.begin() + 2, turns.end());
    }
    EXPECT_EQ(turns, c.turns);
  }
}

TEST_F(BsWork04Test, AHeadChangeSwingsHeadAndNeckAndTakesTheNewLookAtSixtyPercent) {
  cBsWork04* b = fighting();
  Head* front = head(b, 0);
  Head* second = head(b, 1);
  b->mActionTimer = 600.0f;
  ASSERT_GT(run([&] { return (front->mCtrlFlags & Head::kMoving) != 0; }, 800), 0);
  // Still at 50 %: the old looks; past 60 %: the new ones, hits included.
  step(30);
  // The swing takes 60 frames, so frame 30 is the halfway point and lies before the switch at 60
  // %. Eight more frames make 38, one past the frame that crosses it.
  EXPECT_EQ(front->mSortKey, -900.0f);
  EXPECT_TRUE(second->isUntargetable());
  // The swing passes 60 % in its 37th frame; the look follows a frame later.
  step(8);
  EXPECT_EQ(front->mSortKey, -400.0f) << "slot 2's key";
  EXPECT_FALSE(front->mHitFlags & cHitWork::kHitEnable);
  EXPECT_TRUE(second->mHitFlags & cHitWork::kHitEnable);
  EXPECT_FALSE(second->isUntargetable());
  EXPECT_FALSE(necks(front)[3]->mHitFlags & cHitWork::kHitEnable) << "its segments switch with it";
  // A counter is not registered while moving.
  hit(second, Head::kCounterAttack);
  EXPECT_FALSE(second->mCtrlFlags & Head::kCountered);
  ASSERT_GT(run([&] { return (front->mCtrlFlags & Head::kMoving) == 0; }, 40), 0);
  // The slot number is read after the swing has ended. The old front head goes to slot 2, slot 1
  // comes to the front and slot 2 moves to slot 1.
  EXPECT_EQ(front->mSlot, 2);
  EXPECT_EQ(second->mSlot, 0);
  EXPECT_EQ(head(b, 2)->mSlot, 1);
  step();
  for (cBsWork04Neck* n : necks(front)) {
    const int k = n->segment();
    // The neck tables have one row per slot and one column per segment, so after the move the old
    // front head's neck is compared with row 2.
    EXPECT_NEAR(n->mRot, cBsWork04Neck::kRotations[2][k], 0.01f) << k;
    if (k == 0) continue;
    const QelVec3 d = n->mObjController.mPosition - n->mPlacedPos;
    float a = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    if (a < 0) a += 360.0f;
    // The head sways by up to 3 degrees around its slot's angle and the segments follow it, hence
    // a tolerance of 3.5.
    EXPECT_NEAR(a, cBsWork04Neck::kAngles[2][k], 3.5f) << "segment " << k << " in row 2, wobble aside";
  }
}

TEST_F(BsWork04Test, IdleHeadsWobbleByIdentityAndTheirSegmentsFollowWithoutTurning) {
  cBsWork04* b = fighting();
  // Three samples x0, x1, x2 of sin at a steady phase step w satisfy
  // x0 + x2 = 2 cos(w) x1.
  bool found[3] = {false, false, false};
  for (int n = 0; n < 200 && !(found[0] && found[1] && found[2]); ++n) {
    float x[3][3];
    for (int f = 0; f < 3; ++f) {
      // Removes the slot's angle and the amplitude of 3, which leaves the bare sine. This holds
      // only while head i is still in slot i, so the sampling has to finish before the first head
      // change.
      for (int i = 0; i < 3; ++i) x[i][f] = (head(b, i)->mAngle - Head::kSlots[i].angle) / 3.0f;
      step();
    }
    for (int i = 0; i < 3; ++i)
      if (!found[i] && std::fabs(x[i][1]) > 0.5f) {
        found[i] = true;
        // Solves the relation above for w: heads 0, 1 and 2 advance 0.01, 0.02 and 0.03 radians a
        // frame. Middle samples of 0.5 or less are passed over, since dividing by a value near
        // zero would magnify rounding errors.
        EXPECT_NEAR(std::acos((x[i][0] + x[i][2]) / (2.0f * x[i][1])), 0.01f * float(i + 1), 0.002f) << "head " << i;
      }
  }
  EXPECT_TRUE(found[0] && found[1] && found[2]);
  std::vector<float> rot;
  for (cBsWork04Neck* n : necks(head(b, 2))) rot.push_back(n->mRot);
  step(7);
  const Head* h = head(b, 2);
  // The sway is read from the head after the same frame that moved the segments. The tight
  // tolerance below shows that they follow without a frame's delay.
  const float wobble = h->mAngle - Head::kSlots[2].angle;
  for (cBsWork04Neck* n : necks(h)) {
    const int k = n->segment();
    EXPECT_EQ(n->mRot, rot[static_cast<size_t>(k)]) << "rotation untouched";
    if (k == 0) continue;
    const QelVec3 d = n->mObjController.mPosition - n->mPlacedPos;
    const float a = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    EXPECT_NEAR(a < 0 ? a + 360.0f : a, cBsWork04Neck::kAngles[2][k] + wobble, 0.05f) << k;
  }
}

// A command is a request that the head resets to 0 when it takes it. One equal to the current
// state is not taken, so repeating it does not start the action over.
TEST_F(BsWork04Test, AHeadIgnoresACommandEqualToItsStateAndRestartsItsWaitOnAnUnknownOne) {
  // A lone head with no body: nothing else writes its commands.
  Head* h = place(new Head(1, 0, 0, 0), 6);
  h->setPosition(300.0f, 150.0f, 0);
  states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
  ASSERT_GT(run([&] { return h->mState == Head::kStateWait; }, 500), 0);
  h->mCommand = Head::kStateWait;
  step(3);
  EXPECT_EQ(h->mCommand, Head::kStateWait) << "left pending, the wait runs on";
  EXPECT_EQ(h->mActionHash, hashName("coActionWait"));
  h->mCommand = 9;
  step();
  EXPECT_EQ(h->mCommand, 0) << "taken";
  EXPECT_EQ(h->mState, Head::kStateWait) << "an unknown command restarts the wait";
  h->mCommand = Head::kStateHowl;
  step();
  EXPECT_EQ(h->mState, Head::kStateHowl);
  EXPECT_EQ(h->mActionHash, hashName("coActionHowling"));
}

TEST_F(BsWork04Test, AWeakFrontHeadMakesTheBodyHowlAndTheNextAttackDropsRocks) {
  cBsWork04* b = fighting();
  ASSERT_GT(run([&] { return b->mPhase == cBsWork04::kPhaseWait; }, 600), 0);
  Head* front = head(b, 0);
  // Keeps the head change out of the way: from -2000 the timer needs 2600 frames to reach 600,
  // longer than the waits and attacks watched here.
  b->mActionTimer = -2000.0f;
  // 0.4 of the maximum is just above the limit: no howl.
  front->setHp(front->getHpMax() * 2 / 5);
  ASSERT_GT(run([&] { return b->mPhase != cBsWork04::kPhaseWait; }, 100), 0);
  EXPECT_EQ(b->mPhase, cBsWork04::kPhaseEnergy);
  ASSERT_GT(run([&] { return b->mPhase == cBsWork04::kPhaseWait; }, 600), 0);
  // One point less crosses the limit, so the same wait now ends in a howl instead of an attack.
  front->setHp(front->getHpMax() * 2 / 5 - 1);
  ASSERT_GT(run([&] { return b->mPhase != cBsWork04::kPhaseWait; }, 100), 0);
  EXPECT_EQ(b->mPhase, cBsWork04::kPhaseHowl);
  ASSERT_GT(run([&] { return b->mPhase != cBsWork04::kPhaseHowl; }, 400), 0);
  EXPECT_EQ(b->mPhase, cBsWork04::kPhaseEnergy) << "no second howl right after a howl";
  EXPECT_TRUE(gRocks.empty());
  // The heads take the command at once and are released in the next frame,
  // when the rock fall starts and drops its first rock.
  EXPECT_EQ(run([&] { return !gRocks.empty(); }, 100), 1);
  const int first = gFrame;
  for (const QelVec3& r : gRocks) {
    EXPECT_EQ(r.y, kBsWork04Floor + 240.0f);
    // Seen from the body at 480 these are x 48, 160 and 272, the same three floor points that the
    // fire attack uses.
    const float dx = r.x - kBodyX;
    EXPECT_TRUE(dx == -432.0f || dx == -320.0f || dx == -208.0f) << dx;
  }
  // The attack may end before a second rock is due, so the run stops at either event and the gap
  // of 200 frames is checked only if the rock came.
  ASSERT_GT(run([&] { return gRocks.size() >= 2 || b->mPhase != cBsWork04::kPhaseEnergy; }, 300), 0);
  if (gRocks.size() >= 2) EXPECT_EQ(gFrame - first, 200);
  // The howl is remembered until the next attack uses it up, so a later attack drops no rocks
  // without a new howl.
  EXPECT_EQ(b->mFlags & cBsWork04::kHowled, 0u);
}

TEST_F(BsWork04Test, AFrontHeadsDeathBringsAnotherToTheFrontAndItsNeckFalls) {
  cBsWork04* b = fighting();
  Head* front = head(b, 0);
  std::vector<cBsWork04Neck*> segs = necks(front);
  kill(front);
  EXPECT_EQ(front->mState, Head::kStateDead);
  ASSERT_GT(run([&] { return b->mPhase == cBsWork04::kPhaseChange; }, 800), 0);
  ASSERT_GT(run([&] { return b->mPhase != cBsWork04::kPhaseChange; }, 200), 0);
  ASSERT_NE(inSlot(b, 0), nullptr);
  // The heads move up in the usual rotation, so the one from slot 1 takes the empty front.
  EXPECT_EQ(inSlot(b, 0)->mCreateArgs[0], 1);
  EXPECT_EQ(b->countActiveHeads(), 2);
  // The corpse lies darkened on the floor; its segments are gone.
  ASSERT_GT(run([&] { return (front->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0; }, 600), 0);
  EXPECT_FLOAT_EQ(front->mSeq.get()->mParams.mLocalColor[0], 0.3f);
  EXPECT_LT(front->mObjController.mPosition.y, kBsWork04Floor + 40.0f);
  ASSERT_GT(run([&] { return necks(front) == std::vector<cBsWork04Neck*>(4, nullptr); }, 600), 0);
  EXPECT_FALSE(front->isKill()) << "the corpse stays until the body ends it";
}

TEST_F(BsWork04Test, AFrontSegmentDiesOnItsOwnHitPointsWhileItsHeadFightsOn) {
  cBsWork04* b = fighting();
  Head* front = head(b, 0);
  cBsWork04Neck* seg = necks(front)[2];
  // A segment of a back head serves as the counterpart: segments take hits only while their head
  // is in front.
  cBsWork04Neck* back = necks(head(b, 1))[2];
  ASSERT_TRUE(seg->mHitFlags & cHitWork::kHitEnable);
  ASSERT_FALSE(back->mHitFlags & cHitWork::kHitEnable);
  const int headHp = front->getHp();
  applyForceDamage(seg, cHitForceDamage::kFatal);
  step();
  EXPECT_TRUE(seg->isHpEmpty());
  ASSERT_GT(run([&] { return seg->isKill(); }, 600), 0) << "the segment falls and ends";
  // Segments have their own hit points, so losing one costs the head nothing and its neighbour
  // stays.
  EXPECT_EQ(front->getHp(), headHp);
  EXPECT_FALSE(front->isHpEmpty());
  EXPECT_EQ(necks(front)[1] != nullptr, true);
}

TEST_F(BsWork04Test, TheLastHeadUsesTheSpecialAttackAndSwingsUpOnACounter) {
  cBsWork04* b = fighting();
  kill(head(b, 0));
  kill(head(b, 2));
  Head* last = head(b, 1);
  // The front slot is empty: a head change brings the last head there.
  ASSERT_GT(run([&] { return last->mSlot == 0 && b->mPhase == cBsWork04::kPhaseWait; }, 1200), 0);
  // A tenth is well below the limit of 0.4 that makes a boss with several heads howl, so the
  // special attack that follows shows that a lone head skips the howl.
  last->setHp(last->getHpMax() / 10);
  bsWork04GShots.clear();
  std::vector<std::pair<int, int>> phases{{gFrame, b->mPhase}};
  run(
      [&] {
        if (b->mPhase != phases.back().second) phases.push_back({gFrame, b->mPhase});
        return phases.size() >= 5;
      },
      3000);
  ASSERT_GE(phases.size(), 5u);
  EXPECT_EQ(phases[1].second, cBsWork04::kPhaseSpecial) << "no howl and no head change with one head";
  EXPECT_EQ(phases[2].second, cBsWork04::kPhaseWait);
  EXPECT_EQ(phases[3].first - phases[2].first, 90);
  EXPECT_EQ(phases[3].second, cBsWork04::kPhaseSpecial);
  ASSERT_FALSE(bsWork04GShots.empty());
  EXPECT_EQ(bsWork04GShots[0].kind, Head::kShotSpecial);

  // A counter: the head swings up to 160 in 20 frames, takes 500 and swings back.
  ASSERT_GT(run([&] { return b->mPhase == cBsWork04::kPhaseWait; }, 1500), 0);
  // Leaves enough points to live through the 500 that the counter costs. `hp` is read after the
  // hit itself, so the later difference is the forced hit alone.
  last->setHp(2000);
  hit(last, Head::kCounterAttack);
  EXPECT_TRUE(last->mCtrlFlags & Head::kCountered);
  const int hp = last->getHp();
  ASSERT_GT(run([&] { return (last->mCtrlFlags & Head::kHeadUpRise) != 0; }, 3), 0);
  std::vector<cBsWork04Neck*> segs = necks(last);
  ASSERT_GT(run([&] { return (last->mCtrlFlags & Head::kHeadUpRise) == 0; }, 30), 0);
  EXPECT_NEAR(last->mAngle, 160.0f, 0.5f);
  // Row 3 of the neck tables belongs to no slot. It is the pose for a raised head.
  EXPECT_NEAR(segs[3]->mRot, cBsWork04Neck::kRotations[3][3], 0.5f) << "the neck in the head-up row";
  step();
  EXPECT_EQ(last->getHp(), hp - 500) << "its own forced hit";
  ASSERT_GT(run([&] { return (last->mCtrlFlags & Head::kHeadUpReturn) != 0; }, 40), 0);
  const int start = gFrame;
  ASSERT_GT(run([&] { return (last->mCtrlFlags & Head::kHeadUpReturn) == 0; }, 200), 0);
  // The way back is far slower than the rise, about 180 frames against 20, and it brings the
  // neck's last segment back to rotation 0.
  EXPECT_NEAR(gFrame - start, 181, 1);
  EXPECT_NEAR(segs[3]->mRot, 0.0f, 0.5f);
}

TEST_F(BsWork04Test, AttackTypeSixteenOnTheBodyDefeatsTheWholeBoss) {
  cBsWork04* b = fighting();
  // Weak pointers, because the heads are destroyed during the test and the links must be seen to
  // become empty.
  QelTWeakPointer<Head> heads[3] = {head(b, 0), head(b, 1), head(b, 2)};
  hit(b, 0);
  EXPECT_FALSE(b->isHpEmpty());
  hit(b, cBsWork04::kInstantDefeatAttack);
  EXPECT_TRUE(b->isHpEmpty());
  // The defeat takes two frames to reach the heads: in the first the body marks them, which also
  // lets back heads be hit, and in the second the forced hit empties them.
  step();
  for (auto& h : heads) {
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->mCtrlFlags & Head::kDefeated);
  }
  step();
  for (auto& h : heads) EXPECT_TRUE(h->isHpEmpty()) << "forced out of hit points";
  EXPECT_EQ(b->mPhase, cBsWork04::kPhaseDead);
  EXPECT_TRUE(states.boss.mFlags & Flags::kDefeated);
  // The strong reference in `held` would keep the body in memory for good, so it is dropped and a
  // weak pointer watches for the end.
  QelTWeakPointer<cBsWork04> body(b);
  held.clear();
  ASSERT_GT(run([&] { return !body; }, 900), 0);
  for (auto& h : heads) EXPECT_FALSE(h) << "the body's death ends the heads";
  EXPECT_TRUE(states.boss.mFlags & Flags::kDeathEnded);
}

TEST_F(BsWork04Test, BadIndicesAndAMissingHeadFallBackSafely) {
  // A head or segment of an index outside its tables reads row 0.
  place(new cBsWork04Head(7, 0, 0, 0), 6);
  Head* odd = live<Head>(6).back();
  EXPECT_EQ(odd->identity(), 0);
  EXPECT_EQ(odd->getCurrentTrack(), hashName("Head03_Basic"));
  // The first argument names the head and the second the segment. Only the segment is out of range
  // here, so it falls to 0 while the head stays 1.
  cBsWork04Neck::SPtr n = new cBsWork04Neck(1, 9, 0, 0);
  EXPECT_EQ(n->segment(), 0);
  EXPECT_EQ(n->headIdentity(), 1);
  // Head 0 gone before the fight: the body takes the next head's record.
  cBsWork04* b = boss();
  states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
  // Two frames are enough for the body to create its heads. Head 0 must exist before it can be
  // taken away.
  step(2);
  ASSERT_TRUE(b->mHeads[0]);
  b->mHeads[0]->setKill(true);
  ASSERT_GT(run([&] { return b->mPhase != cBsWork04::kPhaseNone; }, 500), 0);
  // The maximum is still three times one head's record, now read from head 1, although only two
  // heads are left to fight.
  EXPECT_EQ(b->getHpMax(), 3 * head(b, 1)->getHpMax());
  EXPECT_FALSE(b->mHeads[0]) << "the ended head's link is dropped";
  EXPECT_EQ(b->countActiveHeads(), 2);
}

}  // namespace
