/*
 * Checks cHitWork's own state and operations: construction, script methods, invincibility, hit
 * points, reactions, sounds, rectangle lists and attack groups. Tests on the HitTest fixture place
 * works in a scene, run whole frames and then compare hit points or collected results. Where such
 * a test loops over cases, it kills its works and runs one more frame, so that the next case
 * starts without them. The other tests call a work or a hit control directly, without a scene.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/kvr/QelKVREngineTypes.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParamTable.h"
#include "game/flow/cMultiSeCtrlManager.h"
#include "tests/game/actor/HitActors.h"

namespace {

using Log = std::vector<std::string>;

TEST_F(HitTest, ConstructionSetsUpAnUnregisteredSet) {
  cHitWork* w = place(new cHitWork, 5);
  // The default includes 0x40, the bit that the invincibility test below clears for its second
  // case.
  EXPECT_EQ(w->mHitFlags, 0x70u);
  EXPECT_EQ(w->mVisible, 1);
  EXPECT_STREQ(w->mHitParams->mLabel, "");
  EXPECT_EQ(w->mHitParams->getOwner(), w);
  EXPECT_EQ(w->mHitParams->mAttackDataCount, 0u);
  EXPECT_FALSE(w->mHitControl);
  EXPECT_STREQ(w->getHitParamLabel(), "DUMMY");
  // Without the enable bit the post process registers nothing.
  frames(1);
  size_t listed = 0;
  // Adds up the attack lists of every group in the scene, so an entry under an unexpected group
  // would count too.
  for (auto& [g, list] : mScene->context().mHit.mAttackLists) listed += list.size();
  EXPECT_EQ(listed, 0u);
  // An id without a record reads the empty record 0.
  HitParamData d;
  d.mHp = 5;
  w->loadHitParam(d);
  EXPECT_EQ(d.mHp, 0);
}

TEST_F(HitTest, ScriptMethodsSwitchTheHitAndSetBothGroups) {
  HitActor* r = receiver(10);
  HitActor* a = attacker({attackOf(1.0f)});
  a->attack(0, 0, 8, 0);
  const QelKVRTypeInfo* type = r->getKVRTypeInfo();
  ASSERT_EQ(std::string(type->getName()), "cHitWork");
  // The type info is handed out as const but registering changes it, hence the cast. The members
  // are registered before the methods are looked up by their hashed names.
  const_cast<QelKVRTypeInfo*>(type)->registerMembers();
  const QelKVRMethodDesc* enable = type->findMethod(hashName("setHitEnable"), nullptr);
  const QelKVRMethodDesc* group = type->findMethod(hashName("setHitGroup"), nullptr);
  ASSERT_NE(enable, nullptr);
  ASSERT_NE(group, nullptr);
  uint8_t off = 0;
  QelKVRValue offArg{&kvr::gBool, 1, 0, &off, true};
  // The method was found on cHitWork's type info, so the object is passed as a pointer to that
  // base and not as a HitActor.
  enable->func(static_cast<cHitWork*>(r), nullptr, &offArg);
  frames(2);
  EXPECT_EQ(r->getHp(), 10);
  uint8_t on = 1;
  QelKVRValue onArg{&kvr::gBool, 1, 0, &on, true};
  enable->func(static_cast<cHitWork*>(r), nullptr, &onArg);
  // Moved into the attacker's own group, the receiver is out of reach.
  uint32_t same = 0;
  QelKVRValue groupArg{&kvr::gUInt32, 1, 0, &same, true};
  // One script argument sets both the attack and the defence group, as the two checks below show.
  group->func(static_cast<cHitWork*>(r), nullptr, &groupArg);
  EXPECT_EQ(r->mHitParams->mAttackGroup, 0u);
  EXPECT_EQ(r->mHitParams->mDefenceGroup, 0u);
  frames(2);
  EXPECT_EQ(r->getHp(), 10);
  // Back in group 1 the same contact costs 1 point. This also proves that the hit had been
  // switched on again, so only the shared group kept the hit points at 10 before.
  r->setHitGroup(1);
  frames(1);
  EXPECT_EQ(r->getHp(), 9);
}

TEST_F(HitTest, InvincibilityWithAndWithoutTheDefendableBit) {
  struct Case {
    const char* what;
    bool drivesDefendable;
    std::vector<int32_t> hpByFrame;
  };
  // A lasting ordinary contact of power 1 and 3 frames of invincibility.
  const Case cases[] = {
      // Not defendable until the timer reaches 0 in frame 3: first touch then.
      {"0x40 set", true, {10, 10, 9, 9}},
      // Defendable all along; the frame the timer runs out counts as fresh.
      {"0x40 clear", false, {9, 9, 8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HitActor* r = receiver(10);
    if (!c.drivesDefendable) r->mHitFlags &= ~cHitWork::kInvincibleDefendable;
    // With one frame per step the timer goes 3, 2, 1, 0 and runs out in the third frame, which is
    // where both expected lists drop by 1.
    r->mInvincibleTime = 3.0f;
    HitActor* a = attacker({attackOf(1.0f)});
    a->attack(0, 0, 8, 0);
    std::vector<int32_t> hp;
    std::vector<uint8_t> defendable;
    // Runs frame by frame, because the final hit points alone would not show in which frame a hit
    // was taken.
    for (int f = 0; f < 4; ++f) {
      frames(1);
      hp.push_back(r->getHp());
      defendable.push_back(r->mHitParams->mDefendable);
    }
    EXPECT_EQ(hp, c.hpByFrame);
    if (c.drivesDefendable) {
      // The flag is back on in the very frame the timer reaches 0, not in the one after it.
      EXPECT_EQ(defendable, (std::vector<uint8_t>{0, 0, 1, 1}));
    }
    r->setKill(true);
    a->setKill(true);
    frames(1);
  }
}

TEST(HitWorkHitPoints, OperationsClampToTheRange) {
  QelTSharedPointer<cHitWork> w(new cHitWork);
  // Without a character control every operation answers 0 or null.
  EXPECT_EQ(w->addHp(5), 0);
  EXPECT_EQ(w->setHp(5), nullptr);
  EXPECT_EQ(w->getHpRate(), 0.0f);
  EXPECT_FALSE(w->isHpEmpty());
  w->mHitControl = new cHitControlChara;
  // Points at the control held by mHitControl, so it must not be used once that member is reset at
  // the end.
  cHitControlChara* c = w->charaHitControl();
  c->mHpMax = 50;
  struct Case {
    int32_t from, amount, to;
  };
  for (const Case& k : {Case{30, -1000, 0}, Case{30, 1000, 50}, Case{30, -29, 1}, Case{30, 20, 50}}) {
    // Sets the field directly, so each case starts from 30 whatever the one before left behind.
    // The amounts cover both clamps, a sum that stays just above 0 and one that lands exactly on
    // the maximum.
    c->mHp = k.from;
    EXPECT_EQ(w->addHp(k.amount), k.to) << k.from << " + " << k.amount;
    EXPECT_EQ(w->getHp(), k.to);
  }
  w->setHp(-3);
  EXPECT_TRUE(w->isHpEmpty());
  w->setHp(70);
  EXPECT_EQ(w->getHp(), 50);
  w->changeHp(-25);
  // 50 - 25 leaves 25 of 50, a rate that a float holds exactly.
  EXPECT_EQ(w->getHpRate(), 0.5f);
  c->mStun.mTime = c->mFlame.mTime = c->mElectrical.mTime = c->mFreeze.mTime = 9.0f;
  w->clearAilmentTimes();
  EXPECT_EQ(c->mStun.mTime + c->mFlame.mTime + c->mElectrical.mTime + c->mFreeze.mTime, 0.0f);
  w->mHitControl = nullptr;
}

TEST(HitWorkHitPoints, ReactionsAndElementsReadTheirColumns) {
  cHitControlChara c;
  // Each column holds its index plus 1, so a result names the column that was read. Type 25 reads
  // column 0 and type 35 column 10; types outside that range, even the largest unsigned value,
  // answer 0.
  for (int i = 0; i < cHitControlChara::kReactionCount; ++i) c.mReactions[i] = static_cast<uint8_t>(i + 1);
  c.mElements[0] = 1;  // immune to flame
  struct Case {
    uint32_t type;
    int32_t reaction;
  };
  for (const Case& k : {Case{24, 0}, Case{25, 1}, Case{30, 6}, Case{35, 11}, Case{36, 0}, Case{0xffffffff, 0}})
    EXPECT_EQ(c.getReaction(k.type), k.reaction) << "attack type " << k.type;
  // Elements count from 1, so element 1 reads column 0, where a value other than zero means
  // refusal. 0 and 4 name no column and are refused as well.
  EXPECT_FALSE(c.acceptsElement(0));
  EXPECT_FALSE(c.acceptsElement(1));
  EXPECT_TRUE(c.acceptsElement(2));
  EXPECT_TRUE(c.acceptsElement(3));
  EXPECT_FALSE(c.acceptsElement(4));
  // A work without a character control behind it has no columns, so this kind answers 0 and
  // refuses an element that the other one accepts.
  cHitControlNone none;
  EXPECT_EQ(none.getReaction(25), 0);
  EXPECT_FALSE(none.acceptsElement(2));
}

TEST_F(HitTest, TheResultCarriesReactionAndAcceptedElement) {
  struct Case {
    uint8_t flameImmune;
    int32_t element;
  };
  for (const Case& c : {Case{0, HitAttackData::kFlame}, Case{1, 0}}) {
    HitActor* r = place(new HitActor(&log, "R", 1), 5);
    cHitWork::CharaHitRecord rec;
    rec.mHp = 40;
    // Columns start at attack type 25, so type 27 reads index 2.
    rec.mReactions[2] = 4;  // attack type 27
    rec.mElements[0] = c.flameImmune;
    r->useCharaHitControlFrom(rec);
    r->defend(0, 0, 16);
    HitAttackData burn = attackOf(2.0f);
    burn.mElement = HitAttackData::kFlame;
    burn.mAttackType = 27;
    HitActor* a = attacker({burn});
    a->attack(0, 0, 8, 0);
    frames(1);
    ASSERT_EQ(r->results.size(), 1u);
    EXPECT_EQ(r->results[0].mReaction, 4);
    EXPECT_EQ(r->results[0].mElement, c.element) << "immune " << int(c.flameImmune);
    // Immunity removes only the element from the result; the 2 points of damage are taken in both
    // cases.
    EXPECT_EQ(r->getHp(), 38);
    r->setKill(true);
    a->setKill(true);
    frames(1);
  }
}

TEST_F(HitTest, InstallingControlsListsTheWorkOnceInTheHitGroup) {
  cHitWork* w = place(new cHitWork, 5);
  w->useCharaHitControl(5);
  w->useNoHitControl();
  w->useCharaHitControl(8);
  const auto& members = getWorkGroup(cWorkGroup::kHitWorks)->members();
  // Three installs, with a change of kind between them, must not add the work to the group again.
  EXPECT_EQ(std::count(members.begin(), members.end(), w), 1);
  // The last install replaces the maximum of 5 given by the first.
  EXPECT_EQ(w->getHpMax(), 8);
}

TEST_F(HitTest, SoundsPlayOnlyNearTheScreen) {
  // Adds up the sound requests it sees in each frame, so a sound played in any of the frames run
  // is counted, whether it was delayed or not.
  struct SoundProbe : cWork {
    explicit SoundProbe(cScene* scene) : scene(scene) {}
    bool main(QEL_CO_PARAMS) override {
      QEL_CO_BEGIN();
      for (;;) {
        heard += scene->getMultiSeCtrlManager()->requestCount();
        QEL_CO_YIELD();
      }
      QEL_CO_END();
    }
    cScene* scene;
    size_t heard = 0;
  };
  struct Case {
    const char* what;
    float x;           // when asked
    float delay;
    float xWhenPlayed;  // moved there before a delayed sound plays
    size_t heard;
  };
  // The view's right edge lies at 208; the margin is 256 pixels.
  const Case cases[] = {
      {"at the margin", 208.0f + 256.0f, 0.0f, 0.0f, 1},
      {"beyond it", 208.0f + 257.0f, 0.0f, 0.0f, 0},
      {"delayed, moved away", 0.0f, 2.0f, 1000.0f, 0},
      {"delayed, moved near", 1000.0f, 2.0f, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundProbe* probe = place(new SoundProbe(mScene.get()), 30);
    cHitWork* w = place(new cHitWork, 5);
    w->mObjController.mPosition = QelVec3(c.x, 0.0f, 0.0f);
    cWork::SoundSPtr handle;
    w->playSound(handle, 0x1234u, cWork::kSoundGroup, c.delay, cWork::kSoundPriority);
    // A case that will stay silent leaves the handle empty, already before any frame has run.
    if (c.heard == 0) {
      EXPECT_FALSE(handle);
    }
    // Moves the work after the request but before the first frame; a case without delay keeps its
    // position.
    w->mObjController.mPosition = QelVec3(c.delay > 0.0f ? c.xWhenPlayed : c.x, 0.0f, 0.0f);
    frames(5);
    EXPECT_EQ(probe->heard, c.heard);
    probe->setKill(true);
    w->setKill(true);
    frames(1);
  }
}

TEST_F(HitTest, HitRectListsRegisterCopies) {
  struct Shuffler : HitActor {
    using HitActor::HitActor;
    // Runs after the registration: grows and moves the list's rectangles
    // before the hit pass reads the sets.
    bool coShuffle(QEL_CO_PARAMS) {
      QEL_CO_BEGIN();
      for (;;) {
        // The 64 small rectangles at 500 are far from the receiver, and the new size can move the
        // array in memory. Damage can therefore come only from what was registered earlier.
        rects.mAttackRects.assign(64, QelHitRect{500, 500, 1, 1, 0});
        QEL_CO_YIELD();
      }
      QEL_CO_END();
    }
  };
  HitActor* r = receiver(10);
  Shuffler* a = place(new Shuffler(&log, "A", 0), 5);
  a->setAttacks({attackOf(3.0f)});
  a->startCoroutine(&Shuffler::coShuffle, nullptr, cWork::kPostProcPriority);
  a->attack(0, 0, 8, 0);
  frames(1);
  // 10 - 3: the attack landed with the rectangle as it was when registered.
  EXPECT_EQ(r->getHp(), 7);

  // Empty arrays register no set.
  cHitRectList empty;
  cHitParams params;
  empty.registHitRect(params, nullptr);
  EXPECT_TRUE(params.mAttackRects.empty());
  EXPECT_TRUE(params.mDefenceRects.empty());
}

TEST(HitWorkGroups, AttackTypesFallIntoTheirGroups) {
  QelTSharedPointer<cHitWork> w(new cHitWork);
  using Slot = bool (*)(cHitWork&, uint32_t);
  // Pairs one group's test with the types it must accept; the lambdas capture nothing, so they
  // convert to the plain function pointer.
  struct Case {
    Slot slot;
    std::vector<uint32_t> types;
  };
  const Case cases[] = {
      {[](cHitWork& x, uint32_t t) { return x.isAttackGroupA(t); }, {3, 4, 5, 6, 7}},
      {[](cHitWork& x, uint32_t t) { return x.isAttackGroupB(t); }, {8, 9, 10, 11, 12, 13, 14, 15, 16, 37, 38, 39, 42, 43, 44, 45, 46}},
      {[](cHitWork& x, uint32_t t) { return x.isAttackGroupC(t); }, {36}},
      {[](cHitWork& x, uint32_t t) { return x.isAttackGroupD(t); }, {24, 25, 26, 27, 28, 29, 30, 31, 32}},
      {[](cHitWork& x, uint32_t t) { return x.isAttackGroupE(t); }, {17, 18, 19, 20, 21, 22, 23, 47, 48, 49, 50, 51}},
      {[](cHitWork& x, uint32_t t) { return x.isAttackGroupF(t); }, {33, 34, 35, 52}},
      {[](cHitWork& x, uint32_t t) { return x.isAttackGroupG(t); }, {36}},
      {[](cHitWork& x, uint32_t t) { return x.isAttackGroupH(t); }, {41}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<uint32_t> in;
    // Tries every type from 0 to 63, so a type accepted by mistake fails as surely as a missing
    // one. Type 36 belongs to both C and G, while some types, such as 0 and 40, belong to no
    // group.
    for (uint32_t t = 0; t < 64; ++t)
      if (cases[i].slot(*w, t)) in.push_back(t);
    EXPECT_EQ(in, cases[i].types) << "group " << char('A' + i);
  }
}

}  // namespace
