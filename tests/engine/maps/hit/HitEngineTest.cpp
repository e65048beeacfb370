#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelWorkBase.h"
#include "engine/maps/hit/QelSHitEng.h"

namespace {

// One delivered callback: who, in which endGroup, and a copy of the results.
struct Delivery {
  std::string who;
  int endGroup;
  std::map<uint32_t, std::vector<uint32_t>> flagsByKey;
  std::vector<QelHitContact> contacts;
};

std::vector<Delivery> hitEngineGLog;
std::map<const QelHitParams*, std::string> gNames;
int gEndGroup = -1;
// Run inside the recorder, after the delivery is logged.
void (*gAfterRecord)(QelHitParams*) = nullptr;

void record(QelHitParams* params, QelHitParams::Results& results) {
  Delivery d{gNames[params], gEndGroup, {}, {}};
  for (auto& [key, list] : results) {
    for (const QelHitContact& c : list) {
      d.flagsByKey[key].push_back(c.mFlags);
      d.contacts.push_back(c);
    }
  }
  hitEngineGLog.push_back(d);
  if (gAfterRecord) gAfterRecord(params);
}

// A work with one hit-parameter set and the rectangles it registers every
// frame, all following its own node.
struct Actor {
  Actor(const std::string& name, uint32_t attackGroup, uint32_t defenceGroup)
      : work(new QelWorkBase()), params(new QelHitParams(work.get())) {
    params->mAttackGroup = attackGroup;
    params->mDefenceGroup = defenceGroup;
    params->mCallback = &record;
    gNames[params.get()] = name;
  }
  // What the owner does every frame before the pass: new rectangle sets,
  // then registration.
  void refill() {
    params->mAttackRects.clear();
    params->mDefenceRects.clear();
    if (!attack.empty()) params->mAttackRects.emplace_back(node, uint32_t(attack.size()), attack.data());
    if (!defence.empty()) params->mDefenceRects.emplace_back(node, uint32_t(defence.size()), defence.data());
    QelSHitEng::getInstance()->registerHitParams(params.get());
  }
  void moveTo(float x, float y) { node->mLocalMatrix.setTranslation({x, y, 0.0f}); }

  QelWorkBase::SPtr work;
  QelHitParams::SPtr params;
  QelObjParams* node = work.get();
  std::vector<QelHitRect> attack;
  std::vector<QelHitRect> defence;
};

class HitEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QelSHitEng::create()->setContext(&mContext);
    hitEngineGLog.clear();
    gNames.clear();
    gAfterRecord = nullptr;
  }
  void TearDown() override {
    QelSHitEng::destroy();
    gAfterRecord = nullptr;
  }

  // The scene's pass, in its order.
  void pass() {
    QelSHitEng* eng = QelSHitEng::getInstance();
    for (uint32_t g = 0; g < 3; ++g) eng->beginGroup(g);
    const uint32_t pairs[][2] = {{0, 1}, {1, 0}, {0, 2}, {1, 2}, {2, 0}, {2, 1}};
    for (const auto& p : pairs) eng->checkGroupPair(p[0], p[1]);
    for (int g = 0; g < 3; ++g) {
      gEndGroup = g;
      eng->endGroup(uint32_t(g));
    }
  }
  void frame(std::initializer_list<Actor*> actors) {
    QelSHitEng::getInstance()->clearGroups();
    for (Actor* a : actors) a->refill();
    pass();
  }
  std::vector<const Delivery*> deliveriesOf(const std::string& who) const {
    std::vector<const Delivery*> out;
    for (const Delivery& d : hitEngineGLog)
      if (d.who == who) out.push_back(&d);
    return out;
  }

  QelHitContext mContext;
};

TEST_F(HitEngineTest, TouchingEdgesOverlapAndAGapDoesNot) {
  // The attacker's box spans [-5, 5] on both axes.
  struct Case {
    const char* name;
    int32_t x, y, w, h;
    bool hit;
  } cases[] = {
      {"right edge shared", 10, 0, 10, 10, true},  {"left edge shared", -10, 0, 10, 10, true},
      {"top edge shared", 0, 10, 10, 10, true},    {"bottom edge shared", 0, -10, 10, 10, true},
      {"corner shared", 10, 10, 10, 10, true},     {"one pixel right", 11, 0, 10, 10, false},
      {"one pixel above", 0, 11, 10, 10, false},   {"inside", 1, 1, 2, 2, true},
  };
  for (const Case& c : cases) {
    hitEngineGLog.clear();
    Actor a("A", 0, 0), d("D", 1, 1);
    a.attack = {{0, 0, 10, 10, 0}};
    d.defence = {{c.x, c.y, c.w, c.h, 0}};
    frame({&a, &d});
    EXPECT_EQ(deliveriesOf("A").size(), c.hit ? 1u : 0u) << c.name;
    EXPECT_EQ(deliveriesOf("D").size(), c.hit ? 1u : 0u) << c.name;
  }
}

TEST_F(HitEngineTest, SetsOfOneOwnerNeverTouchAcrossGroups) {
  Actor a("A", 0, 1);
  a.attack = {{0, 0, 10, 10, 0}};
  a.defence = {{0, 0, 10, 10, 0}};
  // A second set of the same work in the opposite groups.
  QelHitParams::SPtr second(new QelHitParams(a.work.get()));
  gNames[second.get()] = "A2";
  second->mAttackGroup = 1;
  second->mDefenceGroup = 0;
  second->mCallback = &record;
  QelHitRect rects[] = {{0, 0, 10, 10, 0}};
  QelSHitEng::getInstance()->clearGroups();
  a.refill();
  second->mAttackRects.emplace_back(a.node, 1, rects);
  second->mDefenceRects.emplace_back(a.node, 1, rects);
  QelSHitEng::getInstance()->registerHitParams(second.get());
  pass();
  EXPECT_TRUE(hitEngineGLog.empty()) << hitEngineGLog.size() << " deliveries, first to " << hitEngineGLog[0].who;

  // Another work's set in group 1 is hit by A's attack from group 0.
  Actor d("D", 1, 1);
  d.defence = {{3, 3, 4, 4, 0}};
  frame({&a, &d});
  ASSERT_EQ(deliveriesOf("D").size(), 1u);
  EXPECT_EQ(deliveriesOf("D")[0]->contacts.size(), 1u);
}

TEST_F(HitEngineTest, TwoAttackRectanglesOverOneDefenceGiveTwoPairsFirstFlaggedOnce) {
  Actor a("A", 0, 0), d("D", 1, 1);
  // The first two differ only below the top four bits, so they share a key.
  a.attack = {{0, 0, 10, 10, 0x10000005}, {2, 0, 10, 10, 0x10000006}, {1, 1, 2, 2, 0x20000000}};
  d.defence = {{1, 0, 4, 4, 0x30000007}};
  frame({&a, &d});
  auto da = deliveriesOf("A");
  auto dd = deliveriesOf("D");
  ASSERT_EQ(da.size(), 1u);
  ASSERT_EQ(dd.size(), 1u);
  // The attacker's results are keyed by the defence rectangle's top bits.
  EXPECT_EQ(da[0]->flagsByKey.at(0x30000000u), (std::vector<uint32_t>{4 | 1, 4, 4}));
  EXPECT_EQ(dd[0]->flagsByKey.at(0x10000000u), (std::vector<uint32_t>{8 | 2, 8}));
  EXPECT_EQ(dd[0]->flagsByKey.at(0x20000000u), (std::vector<uint32_t>{8}));
  EXPECT_EQ(dd[0]->flagsByKey.size(), 2u);
  EXPECT_EQ(d.params->mNewPartnerCount, 1u);
  // Both sides of a contact point at their own set, rectangle set and rectangle.
  const QelHitContact& c = da[0]->contacts[1];
  EXPECT_EQ(c.mOwn.mParams.get(), a.params.get());
  EXPECT_EQ(c.mOther.mParams.get(), d.params.get());
  EXPECT_EQ(c.mOwn.mRect, &a.attack[1]);
  EXPECT_EQ(c.mOther.mRect, &d.defence[0]);
  EXPECT_EQ(c.mOwn.mRectSet, &a.params->mAttackRects[0]);
  EXPECT_EQ(c.mOther.mRectSet, &d.params->mDefenceRects[0]);
}

TEST_F(HitEngineTest, LastingContactIsFirstOnceAndAgainAfterAFrameApart) {
  Actor a("A", 0, 0), d("D", 1, 1);
  a.attack = {{0, 0, 10, 10, 0}};
  d.defence = {{0, 0, 10, 10, 0}};
  // Frames: touching, touching, apart, touching.
  const float dx[] = {0.0f, 0.0f, 100.0f, 0.0f};
  const bool first[] = {true, false, false, true};
  for (int f = 0; f < 4; ++f) {
    hitEngineGLog.clear();
    d.moveTo(dx[f], 0.0f);
    frame({&a, &d});
    auto da = deliveriesOf("A");
    if (dx[f] != 0.0f) {
      EXPECT_TRUE(da.empty()) << "frame " << f;
      EXPECT_TRUE(a.params->mPartners.empty()) << "frame " << f;
      continue;
    }
    ASSERT_EQ(da.size(), 1u) << "frame " << f;
    EXPECT_EQ(da[0]->flagsByKey.at(0)[0], first[f] ? 5u : 4u) << "frame " << f;
    EXPECT_EQ(deliveriesOf("D")[0]->flagsByKey.at(0)[0], first[f] ? 10u : 8u) << "frame " << f;
  }
  // A set left out of a frame keeps its partners.
  hitEngineGLog.clear();
  frame({&d});
  EXPECT_EQ(a.params->mPartners.size(), 1u);
}

TEST_F(HitEngineTest, EachSetIsDeliveredOnceInTheFirstGroupThatListsIt) {
  Actor x("X", 2, 1), y("Y", 0, 2), p("P", 1, 0), q("Q", 2, 2);
  x.defence = {{0, 0, 10, 10, 0}};
  y.attack = {{0, 0, 10, 10, 0}};
  p.defence = {{0, 0, 10, 10, 0}};
  q.attack = {{0, 0, 10, 10, 0}};
  frame({&x, &y, &p, &q});
  // Y hits X in pair (0, 1), Q hits X in (2, 1) and P in (2, 0). X is
  // listed in defence 1 and attack 2, so endGroup(1) delivers it; Y and P
  // are listed in group 0, Q only in group 2.
  std::map<std::string, int> when;
  for (const Delivery& d : hitEngineGLog) {
    EXPECT_EQ(when.count(d.who), 0u) << d.who << " delivered twice";
    when[d.who] = d.endGroup;
  }
  EXPECT_EQ(when.at("X"), 1);
  EXPECT_EQ(when.at("P"), 0);
  EXPECT_EQ(when.at("Y"), 0);
  EXPECT_EQ(when.at("Q"), 2);
  // X collects Y's hit (pair 0, 1) and Q's (pair 2, 1) in the one call.
  for (const Delivery& d : hitEngineGLog) {
    if (d.who == "X") {
      EXPECT_EQ(d.contacts.size(), 2u);
    }
  }
}

TEST_F(HitEngineTest, ResultsAreEmptiedAfterTheOneCallbackEvenWithoutACallback) {
  Actor a("A", 0, 0), d("D", 1, 1);
  a.attack = {{0, 0, 10, 10, 0}};
  d.defence = {{0, 0, 10, 10, 0}};
  d.params->mCallback = nullptr;
  QelSHitEng::getInstance()->clearGroups();
  a.refill();
  a.refill();  // listed twice
  d.refill();
  // A contact added by the game before the pass comes with the pass's own.
  a.params->mResults[0x70000000u].push_back(QelHitContact{10, {}, {}});
  pass();
  auto da = deliveriesOf("A");
  ASSERT_EQ(da.size(), 1u);
  EXPECT_EQ(da[0]->flagsByKey.at(0).size(), 2u);  // listed twice, so tested twice
  EXPECT_EQ(da[0]->flagsByKey.at(0x70000000u), (std::vector<uint32_t>{10}));
  EXPECT_TRUE(a.params->mResults.empty());
  EXPECT_TRUE(d.params->mResults.empty());
}

TEST_F(HitEngineTest, FlagsAndCountsGateContactsAndFirstContacts) {
  struct Case {
    const char* name;
    uint8_t attacking, defendable, noTracking;
    uint32_t minCount, newPartners;
    bool contact, first;
  } cases[] = {
      {"plain", 1, 1, 0, 0, 0, true, true},
      {"attacker switched off", 0, 1, 0, 0, 0, false, false},
      {"defender not defendable", 1, 0, 0, 0, 0, false, false},
      {"defender not tracked", 1, 1, 1, 0, 0, true, false},
      {"too few partners yet", 1, 1, 0, 2, 1, true, false},
      {"enough partners", 1, 1, 0, 2, 2, true, true},
  };
  for (const Case& c : cases) {
    hitEngineGLog.clear();
    Actor a("A", 0, 0), d("D", 1, 1);
    a.attack = {{0, 0, 10, 10, 0}};
    d.defence = {{0, 0, 10, 10, 0}};
    a.params->mAttacking = c.attacking;
    a.params->mMinCount = c.minCount;
    d.params->mDefendable = c.defendable;
    d.params->mNoTracking = c.noTracking;
    d.params->mNewPartnerCount = c.newPartners;
    frame({&a, &d});
    auto da = deliveriesOf("A");
    ASSERT_EQ(da.size(), c.contact ? 1u : 0u) << c.name;
    if (!c.contact) continue;
    EXPECT_EQ(da[0]->flagsByKey.at(0)[0], c.first ? 5u : 4u) << c.name;
    EXPECT_EQ(a.params->mPartners.size(), c.first ? 1u : 0u) << c.name;
  }
  // A switched-off attacker is still hit as a defender.
  hitEngineGLog.clear();
  Actor a("A", 0, 0), d("D", 1, 1);
  a.attack = {{0, 0, 10, 10, 0}};
  a.defence = {{0, 0, 10, 10, 0}};
  a.params->mAttacking = 0;
  d.attack = {{0, 0, 10, 10, 0}};
  frame({&a, &d});
  ASSERT_EQ(deliveriesOf("A").size(), 1u);
  EXPECT_EQ(deliveriesOf("A")[0]->flagsByKey.at(0)[0], 8u | 2u);
}

TEST_F(HitEngineTest, WorldBoxesStopBelowTheReferenceNode) {
  QelObjParams root, mid, leaf;
  mid.mParent = &root;
  leaf.mParent = &mid;
  root.mLocalMatrix.setTranslation({1000.0f, 0.0f, 0.0f});
  mid.mLocalMatrix.setScaling({2.0f, 3.0f, 1.0f});
  leaf.mLocalMatrix.setTranslation({5.0f, 7.0f, 0.0f});
  Actor a("A", 0, 0), d("D", 1, 1);
  a.node = &leaf;
  a.attack = {{1, 1, 4, 2, 0}};
  // Without the root's shift the attack box is centred at ((1+5)*2, (1+7)*3)
  // = (12, 24) and measures 8 by 6.
  d.defence = {{12, 24, 1, 1, 0}};
  mContext.mRefNode = &root;
  frame({&a, &d});
  auto da = deliveriesOf("A");
  ASSERT_EQ(da.size(), 1u);
  const QelHitContactSide& own = da[0]->contacts[0].mOwn;
  EXPECT_FLOAT_EQ(own.mX, 12.0f);
  EXPECT_FLOAT_EQ(own.mY, 24.0f);
  EXPECT_FLOAT_EQ(own.mWidth, 8.0f);
  EXPECT_FLOAT_EQ(own.mHeight, 6.0f);
  EXPECT_EQ(a.params->mAttackRects[0].mComputed, 1);

  // With no reference node the root's shift applies and they part.
  hitEngineGLog.clear();
  mContext.mRefNode = nullptr;
  frame({&a, &d});
  EXPECT_TRUE(deliveriesOf("A").empty());
}

TEST_F(HitEngineTest, CallbacksMayEndSetsAndRegisterOthers) {
  Actor a("A", 0, 0), d("D", 1, 1), e("E", 1, 1);
  a.attack = {{0, 0, 10, 10, 0}};
  d.defence = {{0, 0, 10, 10, 0}};
  e.defence = {{0, 0, 10, 10, 0}};
  static Actor* sA;
  static Actor* sE;
  sA = &a;
  sE = &e;
  // A's callback drops the last handles of its own set and of E's (listed
  // later), then registers a stream of fresh sets, growing the list it is
  // walked from.
  gAfterRecord = [](QelHitParams* params) {
    if (params != sA->params.get()) return;
    sA->params = nullptr;
    sE->params = nullptr;
    for (int i = 0; i < 64; ++i) {
      QelHitParams::SPtr extra(new QelHitParams(nullptr));
      QelSHitEng::getInstance()->registerHitParams(extra.get());
    }
  };
  frame({&a, &d, &e});
  EXPECT_EQ(deliveriesOf("A").size(), 1u);
  EXPECT_EQ(deliveriesOf("D").size(), 1u);
  EXPECT_TRUE(deliveriesOf("E").empty());  // ended before its turn
  EXPECT_EQ(a.params.get(), nullptr);
}

TEST_F(HitEngineTest, DeadRegistrationsAreSkipped) {
  Actor a("A", 0, 0), d("D", 1, 1);
  a.attack = {{0, 0, 10, 10, 0}};
  d.defence = {{0, 0, 10, 10, 0}};
  QelSHitEng::getInstance()->clearGroups();
  a.refill();
  d.refill();
  d.params = nullptr;
  pass();
  EXPECT_TRUE(hitEngineGLog.empty());
}

TEST_F(HitEngineTest, ANewSetNeverInheritsTheEntryOfADeadOne) {
  Actor a("A", 0, 0);
  a.attack = {{0, 0, 10, 10, 0}};
  for (int round = 0; round < 4; ++round) {
    hitEngineGLog.clear();
    // Each round a new defender replaces the last, where the allocator may
    // well put it at the same address.
    Actor d("D", 1, 1);
    d.defence = {{0, 0, 10, 10, 0}};
    frame({&a, &d});
    auto da = deliveriesOf("A");
    ASSERT_EQ(da.size(), 1u) << "round " << round;
    EXPECT_EQ(da[0]->flagsByKey.at(0)[0], 5u) << "round " << round;
    EXPECT_EQ(a.params->mPartners.count(d.params->serial()), 1u) << "round " << round;
  }
}

TEST_F(HitEngineTest, WithoutAContextNothingHappens) {
  Actor a("A", 0, 0), d("D", 1, 1);
  a.attack = {{0, 0, 10, 10, 0}};
  d.defence = {{0, 0, 10, 10, 0}};
  QelSHitEng::getInstance()->setContext(nullptr);
  frame({&a, &d});
  EXPECT_TRUE(hitEngineGLog.empty());
  EXPECT_TRUE(mContext.mAttackLists.empty());

  // A context that ends leaves the engine without one.
  {
    QelHitContext ended;
    QelSHitEng::getInstance()->setContext(&ended);
  }
  EXPECT_EQ(QelSHitEng::getInstance()->getContext(), nullptr);
  frame({&a, &d});
  EXPECT_TRUE(hitEngineGLog.empty());
}

}  // namespace
