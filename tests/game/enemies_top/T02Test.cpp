#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/hit/QelHitParams.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cBaseWorkObjSeqControl.h"
#include "game/actor/cHitParams.h"
#include "game/effects/cEffAfterImage.h"
#include "game/enemies_top/cEmWorkT02.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

constexpr uint32_t kKind27 = 0x08000000u;
constexpr float kPi = std::numbers::pi_v<float>;

// A T02 that notes the sounds it plays.
struct RecT02 : cEmWorkT02 {
  using cEmWorkT02::cEmWorkT02;
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float, int32_t) override {
    sounds.push_back({label, group});
    out = nullptr;
  }
  int count(uint32_t label) const {
    int n = 0;
    for (const enemytest::Sound& s : sounds) n += s.label == label ? 1 : 0;
    return n;
  }
  std::vector<enemytest::Sound> sounds;
};

// An enemy that answers the direction control from a script and counts the
// frames the control runs.
struct DirEnemy : cEmWork {
  DirEnemy() {
    cResourceDesc desc;
    desc.mOsbName = qeldemo::kT02Package;
    desc.mMainTrack = hashName("Front_Wait");
    setupResource(desc);
    createTop8DirObjSeqControl();
  }
  int32_t getViewType() override { return kViewTop; }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  void updateDirSeq() override {
    ++updates;
    cEmWork::updateDirSeq();
  }
  uint32_t getDirSeqHash() override { return hash; }
  bool checkTopSeqSwitch(uint32_t, uint32_t) override { return keep; }
  bool isDamageEnabled() override { return shown; }
  uint32_t hash = hashName("Left_Wait");
  bool keep = false;
  bool shown = true;
  int updates = 0;
};

class T02Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kT02Package, qeldemo::t02Package());
  }
  // Rows top first: '#' solid, 'k' of map-code kind 27.
  void topStage(const std::vector<std::string>& rows) {
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}, {'k', kKind27}}));
  }
  // One screen of open floor, with the columns given solid from top to bottom.
  void openTop(const std::vector<int>& wallColumns = {}, char floor = '.') {
    std::vector<std::string> rows(15, std::string(26, floor));
    for (std::string& r : rows)
      for (int c : wallColumns) r[static_cast<size_t>(c)] = '#';
    topStage(rows);
  }
  RecT02* t02(const QelVec3& at, int32_t a = 0, int32_t b = 0) {
    RecT02* e = place(new RecT02(a, b, 0, 0), 6);
    e->setPosition(at.x, at.y, at.z);
    held.push_back(cEmWorkT02::SPtr(e));
    return e;
  }
  cTestPlayer* player(const QelVec3& at) { return playerAt(at, cTestPlayer::kPilot, cActWork::kViewTop); }
  static float maxSpeed(cEmWorkT02* e) {
    auto* move = cPositionMoveControl::dtiCast(e->getMoveControl());
    return move != nullptr ? move->mMaxSpeed : -1.0f;
  }
  int afterImages() {
    int n = 0;
    for (const auto& c : mScene->context().layerTask(8)->getChildren())
      if (cEffAfterImage* a = cEffAfterImage::dtiCast(c.get())) n += a->mStop ? 0 : 1;
    return n;
  }
  std::vector<cEmWorkT02::SPtr> held;
};

TEST_F(T02Test, TheDirectionControlRunsOnceAFrameHowEverOftenItIsInstalled) {
  openTop();
  DirEnemy* e = place(new DirEnemy, 6);
  cEmWork::SPtr hold(e);
  frames(1);
  EXPECT_EQ(track(e->mSeq.get()), hashName("Left_Wait")) << "the first step plays the answer";
  const int before = e->updates;
  cBaseWorkObjSeqControl* first = e->mDirSeqControl.get();
  e->createTop8DirObjSeqControl();
  EXPECT_NE(e->mDirSeqControl.get(), first) << "the control is replaced";
  frames(3);
  EXPECT_EQ(e->updates - before, 3) << "still one coroutine";
  // No track keeps the playing one, but the visibility still follows.
  e->hash = cTopBaseObjSeqControl::kNoSeq;
  e->shown = false;
  frames(1);
  EXPECT_EQ(track(e->mSeq.get()), hashName("Left_Wait"));
  EXPECT_EQ(e->mSeq.get()->mParams.mVisible, 0);
  e->mDirSeqControl = nullptr;
  frames(2);
  const int stopped = e->updates;
  frames(2);
  EXPECT_EQ(e->updates, stopped) << "removing the control ends the coroutine";
}

TEST_F(T02Test, EachVariantHasItsIdPaletteSpeedAndHitPair) {
  openTop();
  player({200, 100, 0});
  struct Case {
    int32_t a;
    const char* id;
    const char* wait;
    float speed;
  };
  const HitAttackData* plainPair = nullptr;
  for (const Case& c : {Case{0, "EMH02_01", "01_Wait", 4.5f}, Case{1, "EMH02_02", "02_Wait", 6.0f},
                        Case{2, "EMH02_02", "01_Wait", 4.5f}, Case{-3, "EMH02_02", "01_Wait", 4.5f}}) {
    cEmWorkT02* e = t02({100, 100, 0}, c.a);
    EXPECT_STREQ(e->getHitParamLabel(), c.id) << "a = " << c.a;
    EXPECT_EQ(e->mPaletteLabels[0], hashName(c.wait)) << "a = " << c.a;
    EXPECT_EQ(maxSpeed(e), c.speed) << "a = " << c.a;
    EXPECT_EQ(e->mWorkDef, cEmWorkT02::kWorkDef);
    EXPECT_EQ(e->mHitParams->mAttackDataCount, 2u);
    if (c.a == 0) plainPair = e->mHitParams->mAttackData;
    if (c.a == 1) EXPECT_EQ(e->mHitParams->mAttackData, plainPair + 1) << "the strong pair starts at entry 1";
    if (c.a != 0 && c.a != 1) EXPECT_EQ(e->mHitParams->mAttackData, plainPair) << "a = " << c.a << " reads entry 0's pair";
  }
}

TEST_F(T02Test, AChaseThatNeverReachesRangeEndsInAVanishAfter180Frames) {
  openTop({12});
  player({330, 100, 0});
  RecT02* e = t02({120, 100, 0});
  const int chase = until([&] { return e->mActionHash == hashName("coActionDisAppear"); }, 200);
  EXPECT_GE(chase, 180);
  EXPECT_LE(chase, 183);
  EXPECT_LT(pos(e).x, 200.0f) << "held back by the wall";
  EXPECT_EQ(e->count(cEmWorkT02::kVanishSound), 0);
  frames(30);
  EXPECT_EQ(e->count(cEmWorkT02::kVanishSound), 1) << "30 frames later";
  frames(1);
  EXPECT_EQ(track(e->mSeq.get()), hashName("Vanish_Right")) << "facing the player on its right";
  ASSERT_GT(until([&] { return e->isKill(); }, 40), 0) << "removed when the vanish track has played";
  EXPECT_EQ(e->count(cEmWorkT02::kShotSound), 0) << "never attacked";
  EXPECT_TRUE(shells().empty());
}

TEST_F(T02Test, ItCirclesAttacksThreeTimesFacingThePlayerThenVanishes) {
  openTop();
  player({200, 150, 0});
  RecT02* e = t02({200, 60, 0});
  std::vector<int32_t> layers;
  int circled = 0;
  ASSERT_GT(until([&] {
              if (e->mActionHash == hashName("coActionMoveEllipse")) ++circled;
              if (e->count(cEmWorkT02::kShotSound) > static_cast<int>(layers.size())) {
                // The shell of this frame is the newest one.
                const std::vector<cEshWork00*> live = shells();
                if (live.empty()) {
                  ADD_FAILURE() << "a shot sound without a shell";
                  return true;
                }
                cEshWork00* s = live.back();
                layers.push_back(s->mLayer);
                EXPECT_EQ(s->mLayer, e->mDirIndex == 3 ? 21 : 23) << "shell " << layers.size() << ", direction "
                                                                   << e->mDirIndex;
                EXPECT_EQ(s->mSeqHash, hashName("Shell"));
                auto* move = cBaseAngleMoveControl::dtiCast(s->getMoveControl());
                EXPECT_TRUE(move != nullptr && std::fabs(move->mSpeed - 2.0f) < 1e-4f);
                const QelVec3 muzzle = pos(e) + e->getSeqPos() + QelVec3(0, e->mDirIndex == 3 ? 30.0f : 28.0f, 0);
                EXPECT_NEAR(pos(s).y, muzzle.y, 2.5f) << "shell " << layers.size();
              }
              return e->isKill();
            },
                  1800),
            0);
  EXPECT_GT(circled, 0);
  EXPECT_EQ(layers.size(), 3u) << "three attacks, then gone";
  EXPECT_EQ(e->count(cEmWorkT02::kShotSound), 3);
  EXPECT_EQ(e->count(cEmWorkT02::kVanishSound), 1);
  EXPECT_EQ(e->mAttackCount, 3);
}

TEST_F(T02Test, ACirclingT02ThatRunsIntoAWallCirclesBackTheOtherWay) {
  // Walls on both sides, inside the ellipse's 128-pixel reach.
  openTop({4, 20});
  player({200, 110, 0});
  RecT02* e = t02({200, 40, 0});
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionMoveEllipse"); }, 120), 0);
  std::vector<uint8_t> dirs;
  until([&] {
    if (e->mEllipseDir != 0 && (dirs.empty() || dirs.back() != e->mEllipseDir)) dirs.push_back(e->mEllipseDir);
    return e->mIsAttackReq != 0;
  }, 130);
  ASSERT_GE(dirs.size(), 2u) << "turned back at least once";
  for (size_t i = 1; i < dirs.size(); ++i) EXPECT_NE(dirs[i], dirs[i - 1]);
  EXPECT_GT(pos(e).x, 80.0f);
  EXPECT_LT(pos(e).x, 320.0f) << "held inside the walls";
}

TEST_F(T02Test, AWallMetBeforeTheFifthCirclingStepIsIgnored) {
  // A corridor two tiles wide: the ellipse target swings far past its walls,
  // so the circling enemy leans on a wall almost every frame.
  openTop({11, 14});
  player({200, 100, 0});
  RecT02* e = t02({200, 200, 0});
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionMoveEllipse"); }, 120), 0);
  std::vector<int> turns;  // the frames the circling restarted in the other direction
  int leaning = 0;         // frames with a wall contact that did not restart it
  uint8_t dir = e->mEllipseDir;
  bool wall = false;
  for (int n = 0; n < 75 && e->mIsAttackReq == 0; ++n) {
    frames(1);
    if (e->mEllipseDir != dir && dir != 0) turns.push_back(n);
    else if (wall) ++leaning;
    dir = e->mEllipseDir;
    wall = (e->mAdjustControl->mResult.flags & 0xffu) != 0;
  }
  ASSERT_GE(turns.size(), 3u) << "the walls restart the circling";
  for (size_t i = 1; i < turns.size(); ++i)
    EXPECT_GE(turns[i] - turns[i - 1], 5) << "a restart runs five steps before a wall counts (restart " << i << ")";
  EXPECT_GT(leaning, 0);
}

TEST_F(T02Test, APlainT02CirclesAtHalfPaceOnlyWhileOnKind27) {
  // Kind 27 covers the lower half of the ellipse round the player, plain
  // floor the upper half (the map's y grows upward).
  std::vector<std::string> rows(15, std::string(26, '.'));
  for (size_t r = 8; r < rows.size(); ++r) rows[r] = std::string(26, 'k');
  topStage(rows);
  const QelVec3 p = player({208, 120, 0})->mObjController.mPosition;
  RecT02* e = t02({208, 220, 0});
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionMoveEllipse"); }, 120), 0);
  frames(2);
  // The circling's angular step on a 128-pixel circle at 4.5 pixels a frame;
  // the ellipse's speed-up near its sides adds at most 53 percent.
  const float kOmega = 4.5f / 128.0f;
  auto angle = [&] { return std::atan2((e->mEllipseTarget.y - p.y) / 60.0f, (e->mEllipseTarget.x - p.x) / 128.0f); };
  int slow = 0, full = 0;
  float theta = angle(), y = pos(e).y;
  for (int n = 0; n < 70 && e->mIsAttackReq == 0; ++n) {
    frames(1);
    float step = std::fabs(angle() - theta);
    if (step > kPi) step = 2.0f * kPi - step;
    const float ratio = step / kOmega;
    // The tiles' edge is at y 112; frames near it are left out.
    if (y < 104.0f && pos(e).y < 104.0f) {
      ++slow;
      EXPECT_TRUE(ratio > 0.49f && ratio < 0.78f) << "on kind 27, frame " << n << ": " << ratio;
    } else if (y > 120.0f && pos(e).y > 120.0f) {
      ++full;
      EXPECT_TRUE(ratio > 0.99f && ratio < 1.54f) << "on plain floor, frame " << n << ": " << ratio;
    }
    theta = angle();
    y = pos(e).y;
  }
  EXPECT_GT(slow, 5);
  EXPECT_GT(full, 5);
  EXPECT_EQ(maxSpeed(e), 2.25f) << "the chase stays slow";
}

TEST_F(T02Test, FacingFollowsThePlayerAndTurningKeepsTheAnimationTime) {
  openTop();
  cTestPlayer* p = player({60, 100, 0});
  // Far above the player's row: chased but out of range for a while.
  RecT02* e = t02({220, 100, 0});
  frames(2);
  EXPECT_EQ(e->mDirIndex, 1);
  EXPECT_EQ(track(e->mSeq.get()), hashName("Left_Wait"));
  frames(5);
  const float t = e->mSeq.getTime();
  p->setPosition(pos(e).x + 40.0f, pos(e).y + 4.0f, 0);
  frames(1);
  EXPECT_EQ(track(e->mSeq.get()), hashName("Right_Wait"));
  EXPECT_GT(e->mSeq.getTime(), t) << "the same mode keeps the time";
}

TEST_F(T02Test, APlainT02IsSlowedOnKind27AndStaysSlowInTheChase) {
  std::vector<std::string> rows(15, std::string(26, '.'));
  for (std::string& r : rows) r.replace(0, 8, 8, 'k');
  topStage(rows);
  player({380, 100, 0});
  RecT02* plain = t02({40, 100, 0}, 0);
  RecT02* odd = t02({40, 140, 0}, 2);
  RecT02* strong = t02({40, 60, 0}, 1);
  frames(1);
  EXPECT_EQ(maxSpeed(plain), 2.25f);
  EXPECT_EQ(maxSpeed(odd), 4.5f) << "a = 2 is never slowed";
  EXPECT_EQ(maxSpeed(strong), 6.0f);
  plain->setPosition(250, 100, 0);
  frames(3);
  EXPECT_EQ(maxSpeed(plain), 2.25f) << "nothing sets it back";
}

TEST_F(T02Test, AWallPasserCollidesFromTheFirstFrameItIsInTheOpen) {
  openTop({8, 9, 10});
  player({330, 100, 0});
  RecT02* e = t02({152, 100, 0}, 0, 1);
  frames(1);
  EXPECT_EQ(e->mAdjustControl->mNextState, QelAdjustControl::kFree) << "passes walls while inside";
  ASSERT_GT(until([&] { return pos(e).x > 176.0f; }, 60), 0) << "moves out through the wall";
  frames(1);
  EXPECT_EQ(e->mAdjustControl->mNextState, QelAdjustControl::kGround);
  RecT02* blocked = t02({100, 60, 0}, 0, 0);
  frames(40);
  EXPECT_LT(pos(blocked).x, 128.0f) << "without the value the wall holds it";
}

TEST_F(T02Test, TheStrongT02IsUnhittableWhileMovingAndTrailsAnAfterImageWhileCircling) {
  openTop();
  player({200, 150, 0});
  RecT02* e = t02({200, 60, 0}, 1);
  frames(2);
  EXPECT_EQ(e->mHitParams->mDefendable, 0) << "chasing";
  EXPECT_EQ(e->count(cEmWorkT02::kMoveSound), 1);
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionMoveEllipse"); }, 120), 0);
  frames(2);
  EXPECT_EQ(e->mHitParams->mDefendable, 0) << "circling";
  EXPECT_EQ(afterImages(), 1);
  ASSERT_GT(until([&] { return e->mIsAttackReq != 0; }, 130), 78);
  frames(1);
  EXPECT_EQ(e->mHitParams->mDefendable, 1) << "stopped to attack";
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionAttack"); }, 25), 0);
  EXPECT_EQ(afterImages(), 0) << "the trail ends with the circling";
  EXPECT_NEAR(e->mCounterTime, 59.0f, 1.0f) << "the strong variant's window";
}

}  // namespace
