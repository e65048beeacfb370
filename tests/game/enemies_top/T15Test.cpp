/*
 * Runs T15 enemies and their shots in a small tile world and checks facing, speed, patrol, attack,
 * cell freezing and mode changes. A test builds a stage, places a T15 or a shot, steps frames and
 * then reads its public state, its noted sounds or the shots found in group 7. Map id and return
 * slot must be set before the T15 is constructed, because its terrain rule and zones follow from
 * them. The last test uses no fixture, to show the enemy also copes without a game manager.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/enemies_top/cEmWorkT15.h"
#include "game/enemies_top/cEmWorkT15Shots.h"
#include "game/events/cWarpInfo.h"
#include "tests/game/enemies_top/EaterFixture.h"
#include "tests/game/actor/HitActors.h"
#include "tools/demo/QelDemoHeavies.h"
#include "tools/demo/QelDemoSubWeapons.h"

namespace {

using RecT15 = eatertest::SoundNoter<cEmWorkT15>;
using EmWorkT15::cDropFire;
using EmWorkT15::cExplosion;
using EmWorkT15::cShellFire;
using EmWorkT15::cShellIce;

// The map id under which the tests expect the freeze rule. Zones need a matching return slot as
// well: on this map slot 3 has one, slots 1 and 5 leave the T15 burning at the same place.
constexpr uint32_t kFrozenMap = 0x601000du;

// A T15 whose shells come from a record that makes no shell.
struct NoShellT15 : RecT15 {
  // Facing 3 is Back, so the player set 90 pixels above it in the test is in front.
  NoShellT15() : RecT15(3, 0, 0, 0) {}
  const QelDTI* getShellType(int32_t) const override { return EmWorkT15::cEshWork::staticDTI(); }
};

// Shared set-up and helpers. Places are in pixels and tiles are 16 pixels wide and high, with y
// growing upwards.
class T15Test : public EaterSceneTest {
 protected:
  // The base set-up comes first, since the packages are added to the engine it starts. Both must
  // be present before a T15 or a shot is made.
  void SetUp() override {
    EaterSceneTest::SetUp();
    addPackage(qeldemo::kT15Package, qeldemo::t15Package());
    addPackage(qeldemo::kSubWeaponTopPackage, qeldemo::subWeaponTopPackage());
  }
  // The map id and return slot the next T15 reads at construction.
  void enterMap(uint32_t area, int32_t returnSlot) {
    cGameManager* gm = getGameManager();
    gm->mAreaCode = area;
    gm->mWarp->mReturnSlot = returnSlot;
  }
  RecT15* t15(const QelVec3& at, int32_t dir) { return enemy(new RecT15(dir, 0, 0, 0), at); }
  template <class T>
  T* shot(T* s, const QelVec3& at, const QelVec3& dir, cWork* owner = nullptr) {
    // Direction and owner are filled in before the launch, so they are in place if the start is
    // moved: a shell wedged in a wall starts from its owner's centre instead.
    s->mMoveDir = dir;
    s->mOwner = owner;
    s->launchFrom(*s, at);
    return s;
  }
  // A map of t15Open floor 26 by 15 tiles with layers of ids 0 (terrain, '#'
  // solid), 4 and 10 (cell codes), and room for the frozen codes.
  QelScroll* cellMap(const std::vector<std::string>& rowsTopFirst, uint16_t codeA, uint16_t codeB,
                     bool withLayerA = true) {
    // The width is fixed at 26 and the height is the number of strings. A string shorter than 26
    // leaves the rest of its row open.
    const uint32_t columns = 26, rows = static_cast<uint32_t>(rowsTopFirst.size());
    qelscroll::TileLayer terrain{0, std::vector<uint16_t>(columns * rows, 0)};
    // Strings run from the top down but tile rows from the bottom up, hence rows - 1 - r. With 15
    // strings, string 0 fills tile row 14 and string 14 fills row 0.
    for (uint32_t r = 0; r < rows; ++r)
      for (uint32_t c = 0; c < columns && c < rowsTopFirst[rows - 1 - r].size(); ++c)
        if (rowsTopFirst[rows - 1 - r][c] == '#') terrain.tiles[r * columns + c] = 1;
    // The order of this list fixes the layer indices. Without the layer of id 4, the layer of id
    // 10 moves from index 2 to index 1, so tests should ask for the index or know which form they
    // built.
    std::vector<qelscroll::TileLayer> layers = {terrain};
    if (withLayerA) layers.push_back({4, std::vector<uint16_t>(columns * rows, codeA)});
    layers.push_back({10, std::vector<uint16_t>(columns * rows, codeB)});
    // One attribute for each code below 0x200. Just code 1 is solid, so the cell codes 0x23, 0x24,
    // 0x60 and 0x68 never block movement.
    std::vector<uint32_t> codes(0x200, 0);
    codes[1] = enemytest::kSolid;
    return startStageScroll(qelscroll::tileMap(columns, rows, layers, 0x200, codes));
  }
  static QelScroll* scroll() { return QelSScrollEng::getInstance()->stageScroll(); }
  static bool in(const cWork* e, const char* action) { return e->mActionHash == hashName(action); }
};

// An open map of 26 columns is 416 pixels wide, and 15 rows make it 240 high.
std::vector<std::string> t15Open(int rows = 15) { return std::vector<std::string>(rows, std::string(26, '.')); }

TEST_F(T15Test, TheFirstValueAboveThreeReadUnsignedFacesBack) {
  topStage(t15Open());
  // Read unsigned, -1 becomes 4294967295 and so counts as above 3, like 4 and 100. The values 2
  // and 0 are in range and stay as they are.
  for (int32_t a : {4, 100, -1, 2, 0}) {
    RecT15* e = t15({200, 100, 0}, a);
    EXPECT_EQ(e->mDir, a >= 0 && a <= 3 ? a : cEmWorkT15::kBack) << "first value " << a;
    e->setKill(true);
  }
}

TEST_F(T15Test, OnAnOrdinaryMapItBurnsWithTheFasterParameters) {
  enterMap(0x1010001, 3);
  topStage(t15Open());
  RecT15* e = t15({200, 100, 0}, 1);
  frames(1);
  EXPECT_EQ(e->mTerrainRule, cEmWorkT15::kRuleNone);
  EXPECT_EQ(e->mMode, cEmWorkT15::kBurning);
  EXPECT_FLOAT_EQ(e->getTopSpeed(), 1.05f);
  EXPECT_FLOAT_EQ(e->getAccel(), 0.05f);
  EXPECT_FLOAT_EQ(e->getDecel(), 0.15f);
  // No frame runs after this, so the higher speed shows that getTopSpeed() looks at mActive at the
  // moment of the call.
  e->mActive = true;
  EXPECT_FLOAT_EQ(e->getTopSpeed(), 2.775f);
}

TEST_F(T15Test, AFiftyPixelPushLaysThreeDropsAlongThePathAndMovesTheDropPoint) {
  topStage(t15Open());
  eatertest::KeyPlayer* p = keyPlayer({380, 220, 0});
  (void)p;
  RecT15* e = t15({100, 100, 0}, 0);
  frames(1);
  // Taken after the first frame, because the T15 may already have moved in it; the drops are
  // measured from here.
  const QelVec3 from = pos(e);
  e->setControllerPosition(from + QelVec3(50, 0, 0));
  frames(1);
  std::vector<cDropFire*> drops = inGroup7<cDropFire>();
  ASSERT_EQ(drops.size(), 3u);
  // Drops lie 20 pixels apart, at 20, 40 and 60 from the start. A push of 50 therefore takes
  // three, the last one beyond the place it was pushed to.
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(pos(drops[k]).x, from.x + 20.0f * float(k + 1), 0.5f) << "drop " << k;
    EXPECT_NEAR(pos(drops[k]).y, from.y, 0.5f);
  }
  EXPECT_EQ(e->count(cEmWorkT15::kDropSound), 1);
  frames(1);
  EXPECT_EQ(inGroup7<cDropFire>().size(), 3u) << "the next drop point is where it stood";
  EXPECT_EQ(track(drops[0]->mObjSeq.get()), hashName("TorchBomb_Flame"));
  // The shared pointer keeps the drop alive after it is removed from play, so isKill() can still
  // be read.
  cDropFire::SPtr first(drops[0]);
  // until() counts from now, and the drop has already burned for a frame or so, hence a bound a
  // little under 120.
  EXPECT_GT(until([&] { return first->isKill(); }, 130), 115) << "a drop burns 120 frames";
}

TEST_F(T15Test, ThePlayersQuarterTakesTheVerticalFacingOnTheDiagonal) {
  topStage(t15Open());
  RecT15* e = t15({200, 100, 0}, 1);
  eatertest::KeyPlayer* p = keyPlayer({0, 0, 0});
  struct Case {
    float dx, dy;
    int32_t dir;
  };
  // Offsets are taken from the T15's position, not from its centre 8 pixels higher. From the
  // centre, (30, 30) would be (30, 22) and give Right (1) instead of Back (3). On equal distances
  // the vertical facing wins, and (0, 0) gives Front (0).
  for (const Case& c : {Case{30, 30, 3}, Case{30, -30, 0}, Case{-30, 30, 3}, Case{31, 30, 1}, Case{-31, 30, 2},
                        Case{0, 0, 0}}) {
    playerCentreAt(p, 200 + c.dx, 100 + c.dy);
    EXPECT_EQ(e->getPlayerDir(), c.dir) << c.dx << ", " << c.dy;
  }
}

TEST_F(T15Test, BoxEdgesCountAsInsideForEveryFacing) {
  topStage(t15Open());
  RecT15* e = t15({200, 100, 0}, 3);
  eatertest::KeyPlayer* p = keyPlayer({0, 0, 0});
  struct Case {
    int32_t dir;
    float x, y;
    bool search, attack;
  };
  // Facing Back the search box is x 144 to 256, y 108 to 220; the attack box
  // x 160 to 240, y 108 to 204. Front mirrors it below, Right and Left turn it.
  const Case cases[] = {{3, 256, 220, true, false},  {3, 256.5f, 220, false, false}, {3, 240, 204, true, true},
                        {3, 200, 107.5f, false, false}, {0, 144, -4, true, false},   {0, 160, 12, true, true},
                        {1, 312, 44, true, false},     {1, 296, 60, true, true},      {2, 88, 156, true, false},
                        {2, 104, 140, true, true}};
  // Most points are corners, so they test two edges at once. Facing Right, (312, 44) is 112 ahead
  // of and 56 below the position (200, 100); the attack box ends 96 ahead and 40 to the side at
  // (296, 60).
  for (const Case& c : cases) {
    // The facing is written directly and no frame runs, so the T15 cannot turn or walk between the
    // cases.
    e->mDir = c.dir;
    playerCentreAt(p, c.x, c.y);
    EXPECT_EQ(e->isPlayerInSearchBox(), c.search) << "facing " << c.dir << " at " << c.x << ", " << c.y;
    EXPECT_EQ(e->isPlayerInAttackBox(), c.attack) << "facing " << c.dir << " at " << c.x << ", " << c.y;
  }
}

TEST_F(T15Test, ThePatrolRunsAboutHomeUntilItWouldRest120AwayThenTurns) {
  topStage(t15Open());
  // Facing Right or Left, the search box reaches 56 pixels above and below, up to y 156 here. A
  // player at y 220 stays unseen for the whole patrol.
  keyPlayer({20, 220, 0});
  RecT15* e = t15({200, 100, 0}, 1);
  float maxX = 0, minX = 1e9f;
  bool turned = false;
  // At the unhurried top speed of 1.05, 120 pixels out and 240 back take about 343 frames without
  // the stops, so 900 leaves ample room for both turns.
  for (int i = 0; i < 900; ++i) {
    frames(1);
    maxX = std::max(maxX, pos(e).x);
    minX = std::min(minX, pos(e).x);
    if (e->mDir == cEmWorkT15::kLeft) turned = true;
  }
  EXPECT_TRUE(turned);
  // The turning point is home x 200 plus 120, or 320. Braking from 1.05 by 0.15 a frame takes 7
  // frames and some 3 to 4 pixels, which is why the bounds leave a little play on both sides.
  EXPECT_GT(maxX, 318.0f) << "it rests 120 pixels or more from home";
  EXPECT_LT(maxX, 326.0f);
  EXPECT_LT(minX, 82.0f) << "and walks past home to the other side";
  EXPECT_FALSE(e->mActive);
}

TEST_F(T15Test, AWallAheadEndsTheLegAtOnce) {
  std::vector<std::string> rows = t15Open();
  for (std::string& r : rows) r[15] = '#';  // x 240 to 256
  topStage(rows);
  keyPlayer({20, 220, 0});
  RecT15* e = t15({200, 100, 0}, 1);
  // A result above 0 means the condition came true within the given number of frames. Without the
  // wall the turn to Left would come near x 320.
  ASSERT_GT(until([&] { return e->mDir == cEmWorkT15::kLeft; }, 400), 0);
  EXPECT_LT(pos(e).x, 240.0f);
  EXPECT_GT(pos(e).x, 225.0f) << "stopped at the wall, far short of 120 pixels";
}

TEST_F(T15Test, AHitWhilePatrollingActivatesItForGood) {
  topStage(t15Open());
  keyPlayer({20, 220, 0});
  RecT15* e = t15({200, 100, 0}, 1);
  frames(3);
  ASSERT_TRUE(in(e, "coActionPatrol"));
  // The player is still out of sight, so the hit alone must wake it.
  strike(e, 1);
  frames(1);
  EXPECT_TRUE(e->mDamaged);
  EXPECT_TRUE(e->mActive);
  EXPECT_FALSE(in(e, "coActionPatrol"));
}

TEST_F(T15Test, ActiveItRunsAtThePlayerAttacksWithAFanOfFireShellsAndCoolsDown) {
  topStage(t15Open());
  eatertest::KeyPlayer* p = keyPlayer({0, 0, 0});
  // 90 pixels ahead is inside the attack box, which covers 8 to 104 pixels in front, so it need
  // not come closer first.
  playerCentreAt(p, 200, 190);
  RecT15* e = t15({200, 100, 0}, 3);
  ASSERT_GT(until([&] { return in(e, "coActionAttack"); }, 120), 0);
  EXPECT_TRUE(e->mActive);
  // The count starts once the attack action is already seen, so the bound lies somewhat below the
  // full wind-up.
  ASSERT_GT(until([&] { return !inGroup7<cShellFire>().empty(); }, 40), 25) << "after 30 frames of wind-up";
  std::vector<cShellFire*> shells = inGroup7<cShellFire>();
  ASSERT_EQ(shells.size(), 3u);
  EXPECT_EQ(e->count(cEmWorkT15::kFireSound), 1);
  // The aim runs from the T15's position, not from the muzzle, to the player's centre.
  const QelVec3 to = (QelVec3(200, 190, 0) - pos(e)).normalized();
  const float angles[3] = {0, 20, -20};
  for (size_t i = 0; i < 3; ++i) {
    // With the player straight above, the shells fly at about 90, 110 and 70 degrees. None comes
    // near 180, so the plain difference of two angles does not wrap round.
    const float a = std::atan2(shells[i]->mMoveDir.y, shells[i]->mMoveDir.x) - std::atan2(to.y, to.x);
    EXPECT_NEAR(a * 180.0f / 3.14159265f, angles[i], 0.01f) << "shell " << i;
    // Fired from the Back muzzle, then one frame of flight at 2.
    const QelVec3 muzzle = pos(shells[i]) - shells[i]->mMoveDir * 2.0f - pos(e);
    EXPECT_NEAR(muzzle.x, 0.0f, 1e-3f) << "shell " << i;
    EXPECT_NEAR(muzzle.y, 32.0f, 1e-3f) << "shell " << i;
  }
  ASSERT_GT(until([&] { return in(e, "coActionHoming"); }, 40), 0);
  // Read as soon as homing resumes, before the wait has had time to run down much.
  EXPECT_GT(e->mAttackWait, 28.0f);
}

TEST_F(T15Test, AShellRecordThatMakesNoShellSkipsTheShellsButKeepsTheSound) {
  topStage(t15Open());
  keyPlayer({200, 190, 0});
  NoShellT15* e = enemy(new NoShellT15, {200, 100, 0});
  // Called directly, so neither the wind-up nor the attack box plays a part in the result.
  e->fireShells();
  EXPECT_TRUE(inGroup7<EmWorkT15::cEshWork>().empty());
  EXPECT_EQ(e->count(cEmWorkT15::kFireSound), 1);
}

TEST_F(T15Test, FreezingRewritesTheCellsUnderItOnceAndSoundsOnlyOnChange) {
  enterMap(kFrozenMap, 2);
  QelScroll* s = cellMap(t15Open(), 0x24, 0x60);
  // With 16-pixel tiles, centre (100, 210) lies in column 6 and row 13. Freezing covers columns 5
  // to 7, in row 13 facing Back and in rows 12 and 13 facing Right.
  RecT15* e = t15({100, 202, 0}, 1);  // centre (100, 210)
  ASSERT_EQ(e->mTerrainRule, cEmWorkT15::kRuleFreeze);
  const uint32_t a = s->getLayerIndex(4), b = s->getLayerIndex(10);
  struct Case {
    int32_t dir;
    int32_t rowFrom;
  };
  // Back goes first. The Right pass then finds row 13 frozen already and has just row 12 left to
  // change, which is still enough for a second sound.
  for (const Case& c : {Case{cEmWorkT15::kBack, 13}, Case{cEmWorkT15::kRight, 12}}) {
    e->mDir = c.dir;
    e->freezeTerrain();
    // The window is wider than the frozen cells on each side, so a write to a neighbouring cell
    // would show up.
    for (int32_t r = 10; r <= 14; ++r)
      for (int32_t k = 3; k <= 9; ++k) {
        const bool under = k >= 5 && k <= 7 && r >= c.rowFrom && r <= 13;
        const bool before = c.dir == cEmWorkT15::kRight && k >= 5 && k <= 7 && r == 13;
        EXPECT_EQ(s->getTile(a, k, r), under || before ? 0x23 : 0x24) << "facing " << c.dir << " cell " << k << ", " << r;
        EXPECT_EQ(s->getTile(b, k, r), under || before ? 0x68 : 0x60) << "facing " << c.dir << " cell " << k << ", " << r;
      }
  }
  EXPECT_EQ(e->count(cEmWorkT15::kFreezeSound), 2);
  e->freezeTerrain();
  EXPECT_EQ(s->getTile(b, 6, 13), 0x68) << "a frozen code does not freeze again";
  EXPECT_EQ(e->count(cEmWorkT15::kFreezeSound), 2) << "no sound without a change";
}

TEST_F(T15Test, WithoutLayerFourTheFirstRuleWorksOnLayerZeroAndCellsOutsideStayUnwritten) {
  enterMap(kFrozenMap, 2);
  // Layer 0 is given code 0 and the layer of id 10 gets 0x24, which belongs to the other rule. The
  // first pass must therefore change nothing.
  QelScroll* s = cellMap(t15Open(), 0, 0x24, false);
  RecT15* e = t15({8, 0, 0}, 3);  // centre (8, 8): columns -1 to 1 of row 0
  e->freezeTerrain();
  EXPECT_EQ(s->getTile(0, 0, 0), 0) << "layer 0 holds no 0x24 here";
  // Layer 10 is layer index 1 and holds 0x24: nothing in its set.
  EXPECT_EQ(s->getTile(1, 0, 0), 0x24);
  // Layer 0, column 1, row 0: now a cell under the T15 holds the code that the first rule looks
  // for, and it must turn into 0x23.
  s->setTile(0, 1, 0, 0x24);
  e->freezeTerrain();
  EXPECT_EQ(s->getTile(0, 1, 0), 0x23);
}

TEST_F(T15Test, TheZonesOfTheReturnSlotSetTheModeOnTheFrozenMapOnly) {
  struct Case {
    uint32_t area;
    int32_t slot;
    QelVec3 at;
    int32_t mode;
  };
  topStage(t15Open());
  // The set for slot 3 includes x 900 but not x 700. These places lie far above the 240-pixel map,
  // so the zones depend on position alone and need no tiles there.
  const Case cases[] = {{kFrozenMap, 3, {900, 2400, 0}, cEmWorkT15::kSuperCold},
                        {0x601002bu, 4, {1100, 700, 0}, cEmWorkT15::kSuperCold},
                        {kFrozenMap, 3, {700, 2400, 0}, cEmWorkT15::kBurning},
                        {kFrozenMap, 5, {900, 2400, 0}, cEmWorkT15::kBurning},
                        {kFrozenMap, 1, {900, 2400, 0}, cEmWorkT15::kBurning},
                        {0x6010001u, 3, {900, 2400, 0}, cEmWorkT15::kBurning}};
  for (const Case& c : cases) {
    enterMap(c.area, c.slot);
    RecT15* e = t15(c.at, 0);
    // The mode is read after one frame, and the missing sound shows that a starting zone is taken
    // over silently.
    frames(1);
    EXPECT_EQ(e->mMode, c.mode) << std::hex << c.area << " slot " << c.slot << " at " << c.at.x;
    EXPECT_EQ(e->count(cEmWorkT15::kChangeSound), 0) << "set without the change animation";
    e->setKill(true);
    // Lets the removed T15 leave play before the next one is made.
    frames(1);
  }
}

TEST_F(T15Test, CrossingAZoneBorderChangesTheModeWithItsAnimation) {
  enterMap(kFrozenMap, 3);
  topStage(t15Open());
  keyPlayer({20, 220, 0});
  RecT15* e = t15({790, 2400, 0}, 1);
  // Two frames at no more than 1.05 pixels each keep it below the border at x 800, so it starts
  // outside the zone.
  frames(2);
  ASSERT_EQ(e->mMode, cEmWorkT15::kBurning);
  e->setControllerPosition(QelVec3(810, 2400, 0));
  frames(1);
  EXPECT_TRUE(in(e, "coActionChangeMode"));
  ASSERT_GT(until([&] { return e->count(cEmWorkT15::kChangeSound) == 1; }, 20), 0) << "once it has stopped";
  // The mode is waited for separately, after the sound: stopping, sound, new mode and return to
  // patrol follow in that order.
  ASSERT_GT(until([&] { return e->mMode == cEmWorkT15::kSuperCold; }, 40), 0);
  ASSERT_GT(until([&] { return in(e, "coActionPatrol"); }, 40), 0) << "back to its patrol, still inactive";
}

TEST_F(T15Test, AZoneCrossedDuringTheAttackChangesNothingUntilHomingResumes) {
  enterMap(kFrozenMap, 3);
  topStage(t15Open());
  eatertest::KeyPlayer* p = keyPlayer({0, 0, 0});
  RecT15* e = t15({790, 2400, 0}, 3);
  playerCentreAt(p, 790, 2480);
  ASSERT_GT(until([&] { return in(e, "coActionAttack"); }, 120), 0);
  e->setControllerPosition(QelVec3(810, 2400, 0));
  // The player moves along with it and stays 80 pixels ahead, inside the attack box, so the attack
  // is not cut short for want of a target.
  playerCentreAt(p, 810, 2480);
  int changedAt = -1;
  for (int i = 1; i <= 120 && changedAt < 0; ++i) {
    // Sampled before the frame, to be compared with the action after it.
    const bool attacking = in(e, "coActionAttack");
    frames(1);
    if (in(e, "coActionChangeMode")) {
      changedAt = i;
      EXPECT_FALSE(attacking && in(e, "coActionAttack"));
    }
    // Until the change action appears the T15 must go on burning, although it already stands
    // inside the zone.
    if (changedAt < 0) {
      EXPECT_EQ(e->mMode, cEmWorkT15::kBurning);
    }
  }
  // This also fails if the change never came, since changedAt is then still -1.
  EXPECT_GT(changedAt, 25) << "only after the attack ended";
}

// ---- the shots ----

TEST_F(T15Test, TheIceShellBouncesOffTheFirstWallInRightLeftBelowAboveOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    QelVec3 dir, bounced;
  };
  std::vector<std::string> right = t15Open(), above = t15Open(), corner = t15Open();
  for (std::string& r : right) r[15] = '#';
  // String 2 from the top is tile row 12, so the ceiling begins at y 192.
  above[2] = std::string(26, '#');
  for (std::string& r : corner) r[15] = '#';
  // String 8 is tile row 6, y 96 to 112. The corner shell starts at (235, 117), 5 pixels from both
  // this floor and the wall at x 240.
  corner[8] = std::string(26, '#');  // rows 0 to 6 remain above it: y up to 128 below
  // One bounce turns one component round. In the corner the right wall is tested before the floor,
  // so x flips and y stays at -0.8.
  const Case cases[] = {{"right wall", right, {0.6f, 0.8f, 0}, {-0.6f, 0.8f, 0}},
                        {"ceiling", above, {0.6f, 0.8f, 0}, {0.6f, -0.8f, 0}},
                        {"right and below at once", corner, {0.6f, -0.8f, 0}, {-0.6f, -0.8f, 0}}};
  for (const Case& c : cases) {
    topStage(c.rows);
    // In the corner case both walls are reached in the first frame.
    const QelVec3 at = c.dir.y < 0 ? QelVec3(235, 117, 0) : QelVec3(230, 112, 0);
    cShellIce* s = shot(new cShellIce, at, c.dir);
    // Stops at the first change of direction, so a later bounce cannot blur the result.
    ASSERT_GT(until([&] { return s->mMoveDir.x != c.dir.x || s->mMoveDir.y != c.dir.y; }, 100), 0) << c.what;
    EXPECT_NEAR(s->mMoveDir.x, c.bounced.x, 1e-5f) << c.what;
    EXPECT_NEAR(s->mMoveDir.y, c.bounced.y, 1e-5f) << c.what;
    s->setKill(true);
    frames(1);
  }
}

TEST_F(T15Test, AWedgedIceShellStartsAtItsOwnersCentreOrInPlaceWhenTheOwnerIsGone) {
  std::vector<std::string> rows = t15Open();
  rows[7][5] = '#';  // the tile x 80 to 96, y 112 to 128
  topStage(rows);
  RecT15* owner = t15({200, 100, 0}, 0);
  // (88, 120) is the middle of the solid tile, so the shell is stuck from the start.
  cShellIce* s = shot(new cShellIce, {88, 120, 0}, {1, 0, 0}, owner);
  frames(1);
  // The owner's centre is (200, 108). The margin of 2.5 allows for the shell's first frame of
  // flight.
  EXPECT_NEAR(pos(s).x, 200.0f, 2.5f);
  EXPECT_NEAR(pos(s).y, 108.0f, 2.5f);
  owner->setKill(true);
  frames(1);
  cShellIce* orphan = shot(new cShellIce, {88, 120, 0}, {1, 0, 0}, owner);
  frames(1);
  EXPECT_LT(pos(orphan).x, 100.0f) << "no owner: it starts where it was placed";
}

TEST_F(T15Test, TheIceShellMelts180FramesAfterLaunchAndFliesOnAfterHurtingThePlayer) {
  topStage(t15Open());
  cTestPlayer* p = playerAt({120, 100, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
  frames(1);
  const int32_t hp = p->getHp();
  // Launched at y 108 towards a player standing at x 120, so the hit comes long before the shell
  // melts.
  cShellIce* s = shot(new cShellIce, {60, 108, 0}, {1, 0, 0});
  int melt = until([&] { return track(s->mObjSeq.get()) == hashName("Shell_A_End"); }, 200);
  EXPECT_LT(p->getHp(), hp) << "it hurt the player";
  EXPECT_GT(pos(s).x, 200.0f) << "and flew on";
  // A range of two frames, as the end track is noticed only after a whole frame has run.
  EXPECT_GE(melt, 180);
  EXPECT_LE(melt, 182);
  EXPECT_EQ(s->mHitFlags & cHitWork::kHitEnable, 0u) << "melting, it hits nothing";
  EXPECT_GT(until([&] { return s->isKill(); }, 20), 0);
}

TEST_F(T15Test, AFireShellExplodesOnAWallOrOnHurtingThePlayer) {
  struct Case {
    const char* what;
    bool wall;
  };
  // The wall case has no player and the player case has no wall, so each explosion can have just
  // one cause.
  for (const Case& c : {Case{"wall", true}, Case{"player", false}}) {
    std::vector<std::string> rows = t15Open();
    if (c.wall) for (std::string& r : rows) r[12] = '#';  // x 192
    topStage(rows);
    cTestPlayer* p = c.wall ? nullptr : playerAt({150, 100, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
    cShellFire* s = shot(new cShellFire, {100, 108, 0}, {1, 0, 0});
    // Holds the shell after its removal, because its kill flag and last place are compared with
    // the explosion below.
    cShellFire::SPtr hold(s);
    ASSERT_GT(until([&] { return !inGroup7<cExplosion>().empty(); }, 60), 0) << c.what;
    EXPECT_TRUE(s->isKill()) << c.what << ": removed in the frame of the explosion";
    cExplosion* x = inGroup7<cExplosion>().front();
    EXPECT_NEAR(pos(x).x, pos(s).x, 1e-3f);
    EXPECT_EQ(track(x->mObjSeq.get()), hashName("Bomb"));
    EXPECT_GT(until([&] { return x->isKill(); }, 40), 0) << "the explosion ends with its track";
    if (p) p->setKill(true);
    frames(1);
  }
}

TEST_F(T15Test, AGuardOfType29FadesTheFireShellOverSixFrames) {
  topStage(t15Open());
  HitAttackData guardRecord = attackOf(0.0f);
  // The attack type is the point of this record: the shell must fade instead of exploding when a
  // guard of this type stops it.
  guardRecord.mAttackType = 29;
  HitActor* g = place(new HitActor(nullptr, "G", 0, 140, 108), 5);
  g->setAttacks({guardRecord});
  g->defend(0, 0, 16, 0, HitRectAttr::kGuard);
  cShellFire* s = shot(new cShellFire, {100, 108, 0}, {1, 0, 0});
  ASSERT_GT(until([&] { return in(s, "coActionDestroy"); }, 40), 0);
  const int fade = until([&] { return s->isKill(); }, 20);
  // Six frames of fading, with up to two more allowed for noticing the start and the removal.
  EXPECT_GE(fade, 6);
  EXPECT_LE(fade, 8);
  EXPECT_TRUE(inGroup7<cExplosion>().empty());
  g->setKill(true);
}

}  // namespace

TEST(T15WithoutAGame, ItReadsNoMapAndBurnsWithoutZonesOrFreezing) {
  // A precondition: a game manager left over from another test would make the checks below
  // meaningless.
  ASSERT_EQ(getGameManager(), nullptr);
  cEmWorkT15::SPtr e(new cEmWorkT15(0, 0, 0, 0));
  EXPECT_EQ(e->mTerrainRule, cEmWorkT15::kRuleNone);
  // Here -1 stands for no zone set, and getZoneMode() then falls back to burning wherever the T15
  // is.
  EXPECT_EQ(e->mZoneSet, -1);
  EXPECT_EQ(e->getZoneMode(), cEmWorkT15::kBurning);
  e->freezeTerrain();  // no scroll, no game: nothing to write
}
