// Battle effects and shadows.
#include <string>

#include "engine/core/math/QelRand.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/effects/cEffWork01.h"
#include "game/effects/cEffWork02.h"
#include "tests/game/effects/EffectsTestEnv.h"

namespace {

const QelVec3 kAt{100.0f, 100.0f, 0.0f};

class EffWork01Test : public EffectTest {
 protected:
  static cEffWork00* battle(int32_t kind, bool sound = true, cWork* owner = nullptr) {
    return cEffWork01::createBattleEffect(owner, kind, 0.0f, kAt, 23, sound);
  }
  // Element 0 is the x part of the sequence's x axis. It tells mirroring only because battle()
  // passes an angle of 0: a turn of more than 90 degrees would make it negative too.
  static bool mirrored(const cEffWork00* e) { return e->seq()->mParams.mLocalMatrix[0] < 0.0f; }
  // Counts the cues listed in kSounds over all slots, so a wrong sound from that list is noticed
  // as well as a missing one.
  static int anySound() {
    int n = 0;
    for (uint32_t label : efftest::kSounds) n += playing(label);
    return n;
  }
};

TEST_F(EffWork01Test, EveryKindPlaysItsTrackMirroringLoopingAndSoundAsTheTableSays) {
  enum Mirror { kNo, kYes, kRandom };
  struct Case {
    int32_t kind;
    const char* track;
    Mirror mirror;
    bool loop;
    uint32_t sound;
    int slot;
  };
  constexpr uint32_t kNone = 0;
  // The slot is read only where a sound is named. The last three rows, 28, 100 and -1, fall back
  // to Guard without a sound, unlike kind 0, which plays the same track with one.
  const Case cases[] = {
      {0, "Guard", kNo, false, 0xD60F5BEE, 2},
      {1, "Damage_S", kNo, false, 0xC0A4D8A2, 2},
      {2, "Damage_Right_T", kNo, false, 0xC0A4D8A2, 2},
      {3, "CriticalDamage", kNo, false, 0xC0A4D8A2, 2},
      {4, "Death_M", kRandom, false, 0xBA5DE725, 1},
      {5, "Death_L", kRandom, false, 0xBA5DE725, 1},
      {7, "Frame_L", kNo, false, kNone, 0},
      {6, "Frame_M", kNo, false, kNone, 0},
      {8, "Frozen32_16", kNo, false, 0xF14A1055, 1},
      {10, "Thunder_M", kNo, true, kNone, 0},
      {13, "Smoke", kNo, false, kNone, 0},
      {14, "Bomb_crst", kNo, false, 0xBA53D584, 1},
      {15, "Attack_Sign_M_Break", kNo, false, kNone, 0},
      {16, "Death_Boss_M", kRandom, false, 0xBA5DE725, 1},
      {17, "Death_Boss_L", kRandom, false, 0xBA5DE725, 1},
      {18, "Death_Boss_LL", kNo, false, 0x19E7BC7F, 1},
      {19, "Death_MBoss", kNo, false, 0xBA5DE725, 1},
      {20, "Dash_Smoke_Down", kNo, false, kNone, 0},
      {22, "Dash_Smoke_Right", kNo, false, kNone, 0},
      {24, "Dash_Smoke_Up", kNo, false, kNone, 0},
      {25, "Dash_Smoke_RightDown", kYes, false, kNone, 0},
      {26, "Dash_Smoke_Right", kYes, false, kNone, 0},
      {27, "Dash_Smoke_RightUp", kYes, false, kNone, 0},
      {28, "Guard", kNo, false, kNone, 0},
      {100, "Guard", kNo, false, kNone, 0},
      {-1, "Guard", kNo, false, kNone, 0},
  };
  for (const Case& c : cases) {
    // A copy of the generator foretells the next draw without using it up. It is taken anew for
    // each case because only the random kinds are expected to draw.
    QelRand draws = mApp->mRand;
    const bool mirror = c.mirror == kYes || (c.mirror == kRandom && (draws.next() & 1) != 0);
    cEffWork00* e = battle(c.kind);
    EXPECT_EQ(e->getParent(), group(8)) << "kind " << c.kind;
    EXPECT_EQ(e->mWorkDef, cEffWork01::kWorkDef) << "kind " << c.kind;
    EXPECT_EQ(e->mCreateArgs[0], c.kind) << "kind " << c.kind;
    EXPECT_EQ(e->mObjController.mPosition, kAt) << "kind " << c.kind;
    EXPECT_EQ(mirrored(e), mirror) << "kind " << c.kind;
    if (c.sound != kNone) {
      EXPECT_EQ(playing(c.sound, c.slot), 1) << "kind " << c.kind;
      // One sound in total, besides the one in its slot, rules out a second cue. The earlier
      // case's sound has run out by now, as cues last 2 frames and 13 or more have passed.
      EXPECT_EQ(anySound(), 1) << "kind " << c.kind;
    } else {
      EXPECT_EQ(anySound(), 0) << "kind " << c.kind;
    }
    // One-shots leave the tree during the frames below, so the handle is needed to read their kill
    // flag.
    QelWorkBase::SPtr hold(e);
    frames(1);
    EXPECT_EQ(e->seq()->trackHash(), hashName(c.track)) << "kind " << c.kind;
    frames(12);
    // Thirteen frames have run. A one-shot has its request in frame 11 and its kill flag in frame
    // 12, while the looping kind 10 has neither.
    EXPECT_EQ(e->isKill(), !c.loop) << "kind " << c.kind << ": one-shots end after their 10 frames";
    // Ends the looping kind, so that it doesn't stay in the group through the later cases.
    e->requestEnd();
    frames(2);
  }
  battle(0, false);
  EXPECT_EQ(anySound(), 0) << "no sound unless asked";
}

TEST_F(EffWork01Test, RandomMirroringFollowsTheOddDrawsAndNeverHappensWithoutAScene) {
  // Copied once, before the loop, and advanced once per effect. The 16 forecasts stay in step only
  // if each creation takes exactly one draw from the application's generator, so an extra draw in
  // either kind would shift all later ones.
  QelRand draws = mApp->mRand;
  int mirrors = 0;
  for (int i = 0; i < 16; ++i) {
    const int32_t kind = i % 2 ? kBattleEffectDeath : kBattleEffectBossDeath;
    const bool odd = (draws.next() & 1) != 0;
    cEffWork00* e = battle(kind, false);
    EXPECT_EQ(mirrored(e), odd) << "effect " << i;
    mirrors += odd ? 1 : 0;
  }
  // Both outcomes must occur, or an effect that always or never mirrors could agree with the draws
  // by luck.
  EXPECT_GT(mirrors, 0);
  EXPECT_LT(mirrors, 16);
  // Eight effects make a chance pass unlikely: if the low bit still decided, all eight would stay
  // unmirrored about once in 256 runs.
  mApp->setCurrentScene(nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(mirrored(battle(kBattleEffectDeath, false))) << "effect " << i;
  // The scene is put back before the fixture's TearDown runs.
  mApp->setCurrentScene(mScene.get());
}

TEST_F(EffWork01Test, TheThunderSparkLoopsUntilItsEndRequestAndOutlivesItsOwner) {
  cActWork* owner = actorAt(kAt);
  cEffWork00::SPtr spark(cEffWork01::createMBsEffect(owner, kAt));
  EXPECT_EQ(spark->getParent(), group(8)) << "not in its owner";
  owner->setKill(true);
  // Sixty frames are six lengths of the track and far more than a child needs to vanish with its
  // owner. The spark survives because it hangs in the group and has no tie to the owner's life.
  frames(60);
  EXPECT_FALSE(spark->isKill());
  EXPECT_EQ(spark->seq()->trackHash(), hashName("Thunder_M"));
  spark->requestEnd();
  frames(1);
  EXPECT_TRUE(spark->isKill());
}

TEST_F(EffWork01Test, AnActorsDamageSparkIsKind1AtItsCentreWithTheHitSound) {
  cActWork* a = actorAt({60, 40, 0});
  a->mCenterOffset = QelVec3(0, 12, 0);
  // Compared with a count taken first, because the group may already hold other children. A new
  // child is appended, so the spark is the last one.
  const size_t before = group(8)->getChildren().size();
  a->playDamageEffect();
  ASSERT_EQ(group(8)->getChildren().size(), before + 1);
  auto* spark = cEffWork01::dtiCast(group(8)->getChildren().back().get());
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->mCreateArgs[0], kBattleEffectDamage);
  // The owner's y of 40 plus the centre offset of 12 gives 52.
  EXPECT_EQ(spark->mObjController.mPosition, QelVec3(60, 52, 0));
  EXPECT_EQ(playing(0xC0A4D8A2, 2), 1);
}

// ---- shadows ----

constexpr uint32_t kKind27 = 0x08000000u, kKind28 = 0x10000000u, kClass10 = 0x00100000u;

class ShadowTest : public EffWork01Test {
 protected:
  void SetUp() override {
    EffWork01Test::SetUp();
    setupMapCodeTable(true);
    // Bottom row, 16 pixels a cell: plain ground, kind 27, kind 28, class 10.
    std::vector<std::string> rows(15, std::string(26, '.'));
    // The sixteenth row, below 15 empty ones. Kind 27 fills columns 2 and 3, kind 28 columns 6 and
    // 7, class 10 columns 10 and 11. The tests name these columns by number, so moving a letter
    // changes what they stand on.
    rows.push_back("..KK..PP..CC..............");
    startStageScroll(qelscroll::terrainMap(rows, {{'K', kKind27}, {'P', kKind28}, {'C', kClass10}}));
  }
  void TearDown() override {
    // The base goes first, so nothing in its teardown runs after the map code manager is
    // destroyed.
    EffWork01Test::TearDown();
    QelMapCodeManager::destroy();
  }
  // Over the cell column's middle, on the bottom row.
  static QelVec3 overColumn(int column) { return {column * 16.0f + 8.0f, 8.0f, 0.0f}; }
};

TEST_F(ShadowTest, AShadowHangsInItsOwnerWithTheTrackOfItsSize) {
  const char* tracks[] = {"Shadow_PL", "Shadow_SS", "Shadow_S", "Shadow_M", "Shadow_L", "Shadow_LL", "Shadow_Boss01"};
  cActWork* owner = actorAt({40, 40, 0});
  owner->setContextWord(0x21);
  // The size is also the index into `tracks`, so a new size needs its name there, in the same
  // order. No frame runs in this test: the track must be set by the attaching itself.
  for (int32_t i = 0; i < cEffWork02::kSizeCount; ++i) {
    cEffWork02* s = cEffWork02::attachToWork(owner, i, nullptr, false);
    EXPECT_EQ(s->getParent(), owner) << "size " << i;
    EXPECT_EQ(s->QelObjParams::mParent, static_cast<QelObjParams*>(owner)) << "size " << i;
    EXPECT_EQ(s->mLayerIndex, owner->mLayerIndex) << "size " << i;
    EXPECT_EQ(s->getContextWord(), 0x21u) << "size " << i;
    EXPECT_EQ(s->mWorkDef, cEffWork02::kWorkDef) << "size " << i;
    EXPECT_FALSE(s->mLinkFlipScale) << "size " << i;
    EXPECT_EQ(s->mSeq.get()->layer(), cEffWork02::kDrawLayer) << "size " << i;
    EXPECT_EQ(s->mSeq.get()->trackHash(), hashName(tracks[i])) << "size " << i;
  }
  EXPECT_EQ(cEffWork02::attachToWork(nullptr, 0, nullptr, true), nullptr);
  EXPECT_EQ(cEffWork02::attachToWork(owner, 7, nullptr, true)->mSeq.get()->player(), nullptr)
      << "a size outside the table plays nothing";
}

TEST_F(ShadowTest, TheGroundCheckHidesShadowsOverKinds27And28UnlessTheOwnerIsExemptAndOverClass10Always) {
  struct Case {
    uint32_t workDef;
    int column;
    bool shown;
  };
  // Words 258, 260 and 273 are exempt from kinds 27 and 28, and word 1 is not. Word 258 over
  // column 10 shows that the exemption doesn't reach class 10, and over column 0 that plain ground
  // hides nothing.
  const Case cases[] = {{1, 0, true},    {1, 2, false},   {1, 6, false},  {1, 10, false}, {258, 2, true},
                        {260, 6, true},  {273, 2, true},  {258, 10, false}, {258, 0, true}};
  for (const Case& c : cases) {
    cActWork* owner = actorAt(overColumn(c.column));
    owner->setWorkDef(c.workDef);
    cEffWork02* s = cEffWork02::attachToWork(owner, 2, nullptr, true);
    frames(2);
    EXPECT_EQ(s->QelObjParams::mVisible != 0, c.shown) << "word " << c.workDef << " over column " << c.column;
    EXPECT_EQ(s->mActionHash, hashName("coActionSeqAutoChange"));
    // The shadow goes with its owner, so the next case starts without leftovers.
    owner->setKill(true);
    frames(1);
  }
}

TEST_F(ShadowTest, TheCheckTakesTheShadowsOffsetAndWithoutAutoChangeNeverRuns) {
  cActWork* owner = actorAt(overColumn(0));
  cEffWork02* offset = cEffWork02::attachToWork(owner, 3, nullptr, true);
  // The owner stands at x = 8 on plain ground. With the offset of 32 the shadow is at x = 40, the
  // middle of column 2, so it is hidden only if the check uses its own place and not the owner's.
  offset->setControllerPosition({32, 0, 0});  // over the kind-27 cells
  cEffWork02* fixed = cEffWork02::attachToWork(owner, 3, nullptr, false);
  fixed->setControllerPosition({32, 0, 0});
  frames(2);
  EXPECT_EQ(offset->QelObjParams::mVisible, 0);
  EXPECT_EQ(fixed->QelObjParams::mVisible, 1) << "keeps the visibility it was made with";
  EXPECT_EQ(fixed->mActionHash, 0u);
  offset->mAutoChange = false;
  // The shadow is still over the kind-27 cells, so a check still running would hide it again
  // within the next frames.
  offset->mVisible = 1;
  frames(2);
  EXPECT_EQ(offset->QelObjParams::mVisible, 1) << "the check ended with auto change";
}

TEST_F(ShadowTest, AShadowEndsOnItsRemoveRequestOrWithItsOwner) {
  // Weak links only: a handle would keep a shadow's transform hanging from
  // an owner that is gone.
  cActWork* owner = actorAt(overColumn(0));
  QelTWeakPointer<cEffWork02> removed(cEffWork02::attachToWork(owner, 0, nullptr, true));
  QelTWeakPointer<cWork> carried(emWorkHooks().attachShadow(nullptr, 0));
  EXPECT_EQ(carried.get(), nullptr);
  // The owner stays alive here, so only the request can explain the shadow's end.
  removed.get()->mRemoveRequest = true;
  frames(2);
  EXPECT_EQ(removed.get(), nullptr);
  QelTWeakPointer<cEffWork02> other(cEffWork02::attachToWork(owner, 1, nullptr, true));
  frames(1);
  owner->setKill(true);
  frames(2);
  EXPECT_EQ(other.get(), nullptr);
}

}  // namespace
