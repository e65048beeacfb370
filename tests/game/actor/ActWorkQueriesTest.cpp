#include <cmath>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cActWork.h"
#include "game/actor/cActorTargets.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitForceDamage.h"
#include "game/flow/cGameManager.h"
#include "tests/engine/maps/adjust/AdjustFixture.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

struct TopActor : cActWork {
  int32_t getViewType() override { return kViewTop; }
};

cActWork::SPtr actorAt(float x, float y, uint32_t status = cActWork::kStatusTargetable) {
  cActWork::SPtr a(new cActWork);
  a->setPosition(x, y, 0);
  a->mStatusFlags = status;
  return a;
}

// Players answer with a facing that names them: (index, 1, 0) for the
// index-th entry of sPlayers; other works are not players.
std::vector<cWork*> sPlayers;
std::vector<cWork*> sFacingAsked;
bool recordingFacing(cWork* work, QelVec3& out) {
  sFacingAsked.push_back(work);
  for (size_t i = 0; i < sPlayers.size(); ++i) {
    if (sPlayers[i] == work) {
      out = {static_cast<float>(i), 1, 0};
      return true;
    }
  }
  return false;
}

class ActTargets : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    mPrevFacing = setPlayerFacingQuery(recordingFacing);
  }
  void TearDown() override {
    getWorkGroup(cWorkGroup::kPlayers)->removeAll();
    mActors.clear();
    setPlayerFacingQuery(mPrevFacing);
    sPlayers.clear();
    sFacingAsked.clear();
    GameTest::TearDown();
  }
  cActWork* addPlayer(float x, float y, uint32_t status = cActWork::kStatusTargetable) {
    mActors.push_back(actorAt(x, y, status));
    getWorkGroup(cWorkGroup::kPlayers)->add(mActors.back().get());
    return mActors.back().get();
  }
  cPlayerFacingFn mPrevFacing = nullptr;
  std::vector<cActWork::SPtr> mActors;
};

TEST_F(ActTargets, NearestTargetIsTheNearestTargetablePlayerAndTheEarlierOnATie) {
  cActWork::SPtr self = actorAt(0, 0);
  EXPECT_EQ(self->findNearestTarget(), nullptr);  // an empty player list
  addPlayer(5, 0, cActWork::kStatusUntargetable);
  cActWork* far = addPlayer(0, 50);
  EXPECT_EQ(self->findNearestTarget(), far);
  cActWork* nearer = addPlayer(-30, 0);
  addPlayer(0, -30);  // as near, later in the list
  addPlayer(3, 4, 0);  // nearest, but not targetable
  EXPECT_EQ(self->findNearestTarget(), nearer);
  // A range limit is met only strictly inside the distance.
  EXPECT_FALSE(self->canTarget(nearer, {1, 30.0f}));
  EXPECT_TRUE(self->canTarget(nearer, {1, 30.5f}));
  EXPECT_FALSE(self->canTarget(nullptr, {}));
}

TEST_F(ActTargets, WithoutATargetablePlayerPositionsAndAimFallBackToTheCurrentPlayer) {
  cActWork::SPtr self = actorAt(0, 0);
  QelVec3 out{9, 9, 9};
  self->getTargetPlayerPos(out, true);
  EXPECT_EQ(out, QelVec3());
  self->getTargetAimPos(out);
  EXPECT_EQ(out, QelVec3());

  cActWork* hidden = addPlayer(10, 20, cActWork::kStatusUntargetable);
  cActWork* current = addPlayer(-40, 0, 0);
  sPlayers = {hidden, current};
  mApp->getGameManager()->setPlayer(current);
  self->getTargetPlayerPos(out, true);
  EXPECT_EQ(out, QelVec3(-40, 0, 0));
  self->getTargetAimPos(out);
  EXPECT_EQ(out, QelVec3(1, 1, 0));

  cActWork* target = addPlayer(7, 0);
  sPlayers.push_back(target);
  self->getTargetPlayerPos(out, true);
  EXPECT_EQ(out, QelVec3(7, 0, 0));
  self->getTargetPlayerPos(out, false);  // the current player, near or not
  EXPECT_EQ(out, QelVec3(-40, 0, 0));
  sFacingAsked.clear();
  self->getTargetAimPos(out);
  EXPECT_EQ(out, QelVec3(2, 1, 0));
  EXPECT_EQ(sFacingAsked, (std::vector<cWork*>{target}));
  // A target that is no player aims nowhere.
  sPlayers.pop_back();
  out = {9, 9, 9};
  self->getTargetAimPos(out);
  EXPECT_EQ(out, QelVec3());
}

TEST_F(ActTargets, AngleToTheTargetRunsCounterClockwiseFromPlusXInAFullTurn) {
  cActWork::SPtr self = actorAt(0, 0);
  cActWork* player = addPlayer(0, 0);
  struct Case {
    QelVec3 target;
    float degrees;
  };
  const Case cases[] = {
      {{100, 10, 0}, 0},     {{10, 30, 0}, 90},   {{10, 0, 0}, 270},   {{0, 10, 0}, 180},
      {{20, 0, 0}, 315},     {{10, 10, 0}, 0},    // the target exactly at the point
      {{1e6f, 10 - 1e-3f, 0}, 0},                 // a hair below +x is still below a full turn
  };
  for (const Case& c : cases) {
    player->setPosition(c.target.x, c.target.y, c.target.z);
    const float a = self->getAngleToTarget({10, 10, 0});
    EXPECT_FLOAT_EQ(a, c.degrees) << c.target.x << ", " << c.target.y;
    EXPECT_TRUE(a >= 0.0f && a < 360.0f) << a;
  }
}

TEST_F(ActTargets, SidesVectorsAndDistancesBetweenCentres) {
  cActWork::SPtr self = actorAt(10, 0);
  cActWork::SPtr other = actorAt(4, 8);
  QelVec3 v;
  EXPECT_EQ(self->isTargetLeft(other.get()), 1);
  EXPECT_EQ(other->isTargetLeft(self.get()), 0);
  EXPECT_EQ(self->isTargetLeft(self.get()), 0);  // level is not to the left
  self->getVecTo(other.get(), v);
  EXPECT_EQ(v, QelVec3(-6, 8, 0));
  EXPECT_EQ(self->getDistanceTo(other.get()), 10.0f);
  // Without a work: the facing.
  for (int32_t dir : {cActWork::kDirRight, cActWork::kDirLeft}) {
    self->setDirection(dir);
    EXPECT_EQ(self->isTargetLeft(nullptr), dir);
    self->getVecTo(nullptr, v);
    EXPECT_EQ(v, QelVec3(dir == cActWork::kDirLeft ? -1.0f : 1.0f, 0, 0));
    EXPECT_EQ(self->getDistanceTo(nullptr), 0.0f);
  }
}

TEST_F(ActTargets, LocalRectanglesMirrorWithTheSignOfEachScale) {
  cActWork::SPtr self = actorAt(100, 50);
  const cActWork::LocalRect rect{10, -5, 30, 20};
  struct Case {
    float scaleX, scaleY;
    QelVec3 point;
    bool inside;
  };
  const Case cases[] = {
      {1, 1, {110, 45, 0}, true},   {1, 1, {130, 70, 0}, true},    // both corners are inside
      {1, 1, {109, 50, 0}, false},  {1, 1, {120, 71, 0}, false},
      {1, 1, {80, 50, 0}, false},   {-1, 1, {80, 50, 0}, true},    // mirrored about x = 100
      {-1, 1, {70, 45, 0}, true},   {-1, 1, {90, 70, 0}, true},  {-1, 1, {91, 50, 0}, false},
      {-1, 1, {110, 50, 0}, false}, {1, -1, {120, 30, 0}, true},   // mirrored about y = 50
      {1, -1, {120, 55, 0}, true},  {1, -1, {120, 56, 0}, false},  {-1, -1, {75, 40, 0}, true},
      {0, 1, {80, 50, 0}, true},    // a zero scale counts as mirrored
  };
  for (const Case& c : cases) {
    self->mObjController.mScale = {c.scaleX, c.scaleY, 1};
    EXPECT_EQ(self->isPosInLocalRect(c.point, rect), c.inside)
        << "scale " << c.scaleX << ", " << c.scaleY << " point " << c.point.x << ", " << c.point.y;
  }
}

TEST_F(ActTargets, RuntimeTypeCastsAndContactOwners) {
  cActWork::SPtr actor = actorAt(0, 0);
  QelTSharedPointer<cHitWork> plain(new cHitWork);
  EXPECT_EQ(cActWork::dtiCast(actor.get()), actor.get());
  EXPECT_EQ(cActWork::dtiCast(plain.get()), nullptr);
  EXPECT_EQ(cActWork::dtiCast(nullptr), nullptr);
  EXPECT_EQ(cHitForceDamage::dtiCast(nullptr), nullptr);
  EXPECT_EQ(cHitForceDamage::dtiCast(actor.get()), nullptr);
  startScene();
  frames(1);
  cHitForceDamage* source = getForceDamageSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(cHitForceDamage::dtiCast(static_cast<cWork*>(source)), source);

  QelHitContact contact;
  contact.mOwn.mParams = plain->mHitParams.get();
  contact.mOther.mParams = actor->mHitParams.get();
  EXPECT_EQ(getContactOwnWork(contact), plain.get());
  EXPECT_EQ(getContactOpponentWork(contact), actor.get());
  actor.reset();
  EXPECT_EQ(getContactOpponentWork(contact), nullptr);
  EXPECT_EQ(getContactOwnWork(contact), plain.get());
}

std::vector<cItmSpawnRequest> sDrops;
cWork* recordDrop(const cItmSpawnRequest& request) {
  sDrops.push_back(request);
  return nullptr;
}

TEST_F(ActTargets, DropsTakeTheNextApplicationRandomUnlessTheNoDropBitIsSet) {
  startScene();
  frames(1);
  const cItmSpawnFn previous = setItemSpawner(&recordDrop);
  sDrops.clear();
  cActWork* enemy = place(new cActWork, 5);
  enemy->useCharaHitControl(10);
  enemy->charaHitControl()->mDropType = 3;  // item 2 or 3 whatever the number
  enemy->setPosition(30, 40, 0);

  enemy->mStatusFlags = cActWork::kStatusNoDrop | cActWork::kStatusTargetable;
  QelRand expected = mApp->mRand;
  enemy->dropItem();
  EXPECT_TRUE(sDrops.empty());
  EXPECT_EQ(mApp->mRand.mW, expected.mW) << "no number is drawn for an actor that drops nothing";

  enemy->mStatusFlags = cActWork::kStatusTargetable;
  for (int i = 0; i < 4; ++i) {
    enemy->dropItem();
    ASSERT_EQ(sDrops.size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(sDrops[i].itemType, pickDropItem(3, expected.next())) << "drop " << i;
    EXPECT_EQ(sDrops[i].position, QelVec3(30, 40, 0));
  }
  setItemSpawner(previous);
}

// An enemy that faces the nearest player every frame.
struct Watcher : cActWork {
  bool coMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (cActWork* target = findNearestTarget()) setDirection(isTargetLeft(target) ? kDirLeft : kDirRight);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
};

TEST_F(ActTargets, AnActorTurnsTowardTheNearestPlayerAsThePlayersMove) {
  startScene();
  Watcher* watcher = place(new Watcher, 10);
  watcher->setPosition(100, 0, 0);
  cActWork* a = addPlayer(160, 0);
  cActWork* b = addPlayer(60, 0);
  frames(2);
  EXPECT_EQ(watcher->mDirection, cActWork::kDirLeft);  // b is nearer, on the left
  b->setPosition(-100, 0, 0);
  frames(1);
  EXPECT_EQ(watcher->mDirection, cActWork::kDirRight);
  a->mStatusFlags = 0;  // only b is left to target
  frames(1);
  EXPECT_EQ(watcher->mDirection, cActWork::kDirLeft);
}

// Map probes of an actor: its terrain box, its pass-through bits and its
// own solid body.
class ActMapQueries : public AdjustTest {};

constexpr uint32_t kPass = 0x00000100u;
constexpr uint32_t kKind10 = 0x00100000u;
constexpr uint32_t kKind26 = 0x00200000u;  // also kind 11 of the first set
constexpr uint32_t kDamage = 0x00800000u;  // kind 13

TEST_F(ActMapQueries, PassThroughBitsOpenSolidTilesAndBodiesFillEmptyOnes) {
  // Row 0: a block, a block carrying the pass-through bit, an empty tile.
  setTerrain({"#P."}, {{'P', kPass | 16}});
  cActWork::SPtr self = actorAt(0, 0);
  self->mAdjustControl->mHitBox.mIgnoreBits = static_cast<int32_t>(kPass);
  Body body = makeBody({40, 8, 0}, 16, 16, kDamage | 16);
  struct Case {
    float x;
    bool solid;
    uint32_t code;
  };
  for (const Case& c : {Case{8, true, 16}, Case{24, false, 0}, Case{40, true, kDamage | 16}}) {
    EXPECT_EQ(self->isSolidAt({c.x, 8, 0}), c.solid) << c.x;
    EXPECT_EQ(self->getMapCodeAt({c.x, 8, 0}), c.code) << c.x;
  }
  // Without the pass-through bit the marked block is solid again.
  self->mAdjustControl->mHitBox.mIgnoreBits = 0;
  EXPECT_TRUE(self->isSolidAt({24, 8, 0}));
  EXPECT_EQ(self->getMapCodeAt({24, 8, 0}), kPass | 16);
  // A body carrying a pass-through bit is passed as well.
  self->mAdjustControl->mHitBox.mIgnoreBits = static_cast<int32_t>(kDamage);
  EXPECT_FALSE(self->isSolidAt({40, 8, 0}));
}

TEST_F(ActMapQueries, AnActorsOwnBodyIsNotInItsWay) {
  setTerrain({"..."});
  cActWork::SPtr self = actorAt(24, 8);
  self->mAdjustControl->createObjAdjust(nullptr, {24, 8, 16, 16}, 16, {});
  cActWork::SPtr other = actorAt(0, 0);
  EXPECT_FALSE(self->isSolidAt({24, 8, 0}));
  EXPECT_TRUE(other->isSolidAt({24, 8, 0}));
  const cActWork::IntRect box{0, 0, 4, 4};
  EXPECT_FALSE(self->checkRectCornersSolid({24, 8, 0}, box, 0));
  EXPECT_TRUE(other->checkRectCornersSolid({24, 8, 0}, box, 0));
  EXPECT_FALSE(other->checkRectCornersSolid({24, 8, 0}, box, 16));  // the body's bit ignored
}

TEST_F(ActMapQueries, Class10CombinesTileAndBodyAndTopViewActorsRefuseKind26) {
  QelMapCodeManager::getInstance()->setKind(26, QelMapCodeRule{QelMapCodeRule::kAnyBit, kKind26, 0, {}});
  // Row 0: a slope carrying bit 26's code, an empty kind-10 tile, a block.
  setTerrain({"sk#"}, {{'s', kKind26 | 3}, {'k', kKind10}});
  Body body = makeBody({24, 8, 0}, 48, 16, kKind10);
  cActWork::SPtr side = actorAt(0, 0);
  QelTSharedPointer<TopActor> top(new TopActor);
  struct Case {
    float x;
    bool side, top;
  };
  // The body's kind-10 code joins every tile, a block included.
  for (const Case& c : {Case{8, true, false}, Case{24, true, true}, Case{40, true, true}}) {
    EXPECT_EQ(side->isMapAttr10At({c.x, 1, 0}), c.side) << c.x;
    EXPECT_EQ(top->isMapAttr10At({c.x, 1, 0}), c.top) << c.x;
  }
  EXPECT_FALSE(side->testMapAttrClass10(kKind26));
  EXPECT_TRUE(side->testMapAttrClass10(kKind10 | kKind26));
  EXPECT_FALSE(top->testMapAttrClass10(kKind10 | kKind26));
  EXPECT_TRUE(top->testMapAttrClass10(kKind10 | 16));
}

TEST_F(ActMapQueries, TerrainBoxCornersTestTheKindOfTheirTilesOnly) {
  // Upper row (y 16 to 32): a platform then a damage floor; nothing below
  // but a damage-floor body.
  setTerrain({".=D", "..."}, {{'D', kDamage | 16}});
  Body body = makeBody({24, 8, 0}, 48, 16, kDamage | 16);
  cActWork::SPtr self = actorAt(16, 16);
  QelAdjustHitBox& box = self->mAdjustControl->mHitBox;
  box.mOffsetY = -4;  // corners at x 12, 20 and y 8, 16
  box.mWidth = box.mHeight = 8;
  EXPECT_TRUE(self->isRectOnMapClass(0));    // a corner on the platform
  EXPECT_FALSE(self->isRectOnMapClass(13));  // the body under the box counts for nothing
  box.mOffsetX = 16;  // corners at x 28 and 36
  EXPECT_TRUE(self->isRectOnMapClass(0));
  EXPECT_TRUE(self->isRectOnMapClass(13));
  EXPECT_FALSE(self->isRectOnMapClass(-1));
  box.mOffsetX = -8;  // corners at x 4 and 12: empty tiles
  EXPECT_FALSE(self->isRectOnMapClass(0));
}

}  // namespace
