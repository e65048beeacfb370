// Gimmick 18: the push block purified by its first accepted hit, pushed 32
// pixels or flush to a wall, falling off a ledge to land with smoke or
// shatter, held while something stands on it, and made to vanish by the
// floor that creates it (but never while falling).
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cHitParams.h"
#include "game/effects/cEffWork00.h"
#include "game/actor/cWorkKind.h"
#include "game/gimmicks/cGmkWork18.h"
#include "tests/game/gimmicks/StageGimmickFixture.h"
#include "tools/demo/QelDemoStageGimmicks.h"
#include "tools/demo/QelDemoTank.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr uint32_t kGroupCType = 36, kOtherType = 3;
constexpr float kStage = qeldemo::kPushBlockStageFrames;

class GmkWork18Test : public StageGimmickTest {
 protected:
  void SetUp() override {
    StageGimmickTest::SetUp();
    setupMapCodeTable(false);
    addPackage("Set18_01.osb", qeldemo::pushBlockPackage());
    addPackage(qeldemo::kTankEffectPackage, qeldemo::tankEffectPackage());
  }
  void TearDown() override {
    StageGimmickTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // Row 0 (y 0 to 16) is floor everywhere; "ledge" adds a floor on row 5
  // (top at y 96) over columns 0 to 11 (x below 192); "wall" a wall in
  // column 14 (x 224 to 240) from row 1 up.
  void startMap(bool ledge, bool wall) {
    std::vector<std::string> rows(15, std::string(26, '.'));
    rows[14] = std::string(26, 'S');
    if (ledge) rows[14 - 5] = std::string(12, 'S') + std::string(14, '.');
    if (wall)
      for (int r = 1; r < 15; ++r) rows[14 - r][14] = 'S';
    startStageScroll(qelscroll::terrainMap(rows, {{'S', 16}}));
    frames(1);
  }
  cGmkWork18* block(float x, float y, int32_t variant = 0) {
    cGmkWork18* b = place(new cGmkWork18(variant, 0, 0, 0), 2);
    b->setPosition(x, y, 0);
    held.push_back(b);
    return b;
  }
  // One hit from the left of the block (or the right).
  void hit(cGmkWork18* b, uint32_t type, bool fromLeft = true) {
    const QelVec3& at = b->mObjController.mPosition;
    strike(at.x + (fromLeft ? -14.0f : 14.0f), at.y, type, 1.0f, HitAttackData::kAttack, 8);
  }
  // Purified by a first hit, its stage tracks played out.
  void purify(cGmkWork18* b) {
    hit(b, kGroupCType);
    frames(static_cast<uint32_t>(2 * kStage) + 4);
    ASSERT_EQ(track(b), hashName("Normal_Move"));
  }
  static uint32_t track(const cGmkWork18* b) {
    const QelObjSeq* seq = b->mSeq.get();
    return seq != nullptr ? seq->trackHash() : 0;
  }
  // The generic effects playing "Smoke" in the unowned effects' group.
  int smokes() {
    int n = 0;
    for (const auto& child : mScene->context().layerTask(cEffWork00::kUnownedGroup)->getChildren())
      if (cEffWork00* e = cEffWork00::dtiCast(child.get()))
        if (e->mSeq.get() != nullptr && e->mSeq.get()->trackHash() == hashName("Smoke")) ++n;
    return n;
  }
  static float x(const cGmkWork18* b) { return b->mObjController.mPosition.x; }
  static float y(const cGmkWork18* b) { return b->mObjController.mPosition.y; }
  std::vector<cGmkWork18::SPtr> held;
};

TEST_F(GmkWork18Test, TheFirstAcceptedHitOnlyPurifiesAndLaterOnesPush) {
  startMap(false, false);
  cGmkWork18* b = block(100, 32);
  frames(2);
  EXPECT_EQ(b->mWorkDef, cGmkWork18::kWorkDef);
  EXPECT_EQ(track(b), hashName("Invem_Wait"));
  hit(b, kOtherType);
  EXPECT_EQ(b->mFlags & cGmkWork18::kPurifyHit, 0u) << "an attack outside group C and type 1 is refused";
  hit(b, kGroupCType);
  EXPECT_NE(b->mFlags & cGmkWork18::kPurifyHit, 0u);
  frames(static_cast<uint32_t>(kStage));
  EXPECT_EQ(track(b), hashName("Purification"));
  EXPECT_EQ(x(b), 100.0f) << "purifying does not push";
  frames(static_cast<uint32_t>(kStage) + 2);
  EXPECT_EQ(track(b), hashName("Normal_Move"));
  EXPECT_EQ(b->mMode, cGmkWork18::kResting);
  hit(b, cGmkWork18::kPushAttackType);
  frames(60);
  EXPECT_EQ(b->mMode, cGmkWork18::kResting);
  EXPECT_EQ(x(b), 132.0f) << "a free push covers exactly 32 pixels";
  hit(b, kGroupCType, false);
  frames(60);
  EXPECT_EQ(x(b), 100.0f) << "hit from the right it goes left";
}

TEST_F(GmkWork18Test, APushTowardAWallEndsFlushWithIt) {
  startMap(false, true);
  // Its right edge at 214, the wall at 224.
  cGmkWork18* b = block(198, 32);
  frames(2);
  purify(b);
  hit(b, kGroupCType);
  frames(60);
  EXPECT_EQ(b->mMode, cGmkWork18::kResting);
  // The wall probe reports the last point before the wall's edge.
  EXPECT_NEAR(x(b), 208.0f, 0.01f) << "its right edge on the wall's";
}

TEST_F(GmkWork18Test, PushedOffALedgeVariantZeroLandsWithSmokeAndVariantOneShatters) {
  for (int32_t variant : {0, 1}) {
    startMap(true, false);
    cGmkWork18* b = block(176, 112, variant);
    frames(2);
    purify(b);
    hit(b, kGroupCType);
    ASSERT_GT(until([&] { return b->mMode == cGmkWork18::kFalling || b->isKill(); }, 60), 0) << variant;
    // A vanish request during the fall is dropped.
    b->mFlags |= cGmkWork18::kVanishRequest;
    frames(1);
    EXPECT_EQ(b->mFlags & cGmkWork18::kVanishRequest, 0u);
    if (variant == 0) {
      ASSERT_GT(until([&] { return b->mMode == cGmkWork18::kResting; }, 120), 0);
      EXPECT_NEAR(y(b), 32.0f, 1.0f) << "on the lower floor";
      EXPECT_FALSE(b->isKill());
      EXPECT_TRUE(b->isBodyEnabled());
      EXPECT_EQ(smokes(), 1) << "one landing smoke";
    } else {
      ASSERT_GT(until([&] { return b->isKill(); }, 120), 0);
      EXPECT_EQ(smokes(), 0);
      EXPECT_EQ(b->mMode, cGmkWork18::kBreaking);
      EXPECT_FALSE(b->isBodyEnabled());
    }
    for (const cGmkWork18::SPtr& h : held) h->setKill(true);
    frames(1);
    held.clear();
  }
}

TEST_F(GmkWork18Test, WhileAWorkStandsOnItItWaitsAndIsNotPushed) {
  startMap(false, false);
  cGmkWork18* b = block(100, 32);
  frames(2);
  purify(b);
  TestPlayer* rider = actor(new TestPlayer);
  rider->moveTo(100, 64);
  b->mAdjustControl->addRider(rider->mAdjustControl.get());
  frames(2);
  EXPECT_EQ(track(b), hashName("Normal_Wait"));
  hit(b, kGroupCType);
  frames(60);
  EXPECT_EQ(x(b), 100.0f);
  b->mAdjustControl->removeRider(rider->mAdjustControl.get());
  frames(2);
  EXPECT_EQ(track(b), hashName("Normal_Move"));
  hit(b, kGroupCType);
  frames(60);
  EXPECT_EQ(x(b), 132.0f);
}

TEST_F(GmkWork18Test, AFallingBlockCrushesAnEnemyBelowButNotAPlayer) {
  struct Case {
    uint32_t kind;
    int32_t hpLost;
  };
  for (const Case& c : {Case{kWorkKindEnemy, cGmkWork18::kCrushDamage}, Case{kWorkKindPlayer, 0}}) {
    startMap(false, false);
    HitActor* under = actor(new HitActor(nullptr, "under", 1, 100, 28));
    under->setType(c.kind);
    under->useCharaHitControl(1000);
    under->defend(0, 0, 16);
    frames(1);
    // In the air: it falls at once, its rectangle through the one below.
    cGmkWork18* b = block(100, 120, 1);
    ASSERT_GT(until([&] { return b->isKill(); }, 120), 0) << c.kind;
    EXPECT_EQ(1000 - under->getHp(), c.hpLost) << c.kind;
    under->setKill(true);
    frames(1);
    held.clear();
  }
}

TEST_F(GmkWork18Test, ABlockCreatedByTheBossFloorVanishesOnRequest) {
  startMap(false, false);
  cGmkWork18::SPtr b(cGmkWork18::createAt({100, 32, 0}));
  EXPECT_EQ(b->getParent(), mScene->context().layerTask(2));
  EXPECT_EQ(b->variant(), 1);
  frames(2);
  b->mFlags |= cGmkWork18::kVanishRequest;
  frames(2);
  EXPECT_TRUE(b->isKill());
  EXPECT_EQ(b->mMode, cGmkWork18::kVanishing);
  EXPECT_FALSE(b->isBodyEnabled());
}

}  // namespace
