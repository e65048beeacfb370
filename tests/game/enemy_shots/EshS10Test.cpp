// The S10 bouncing shot and its move control as a player sees them: it
// reflects off floors, walls and corners with its bounce sound, stops at
// the fourth contact with its end track, and items launched by a drop
// request bounce the same way with theirs.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "game/enemy_shots/cEshWorkEmS10.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/gimmicks/ItemFixture.h"

namespace {

using Control = cEshWorkEmS10MoveControl;

// A shot that notes the sounds it plays.
struct RecShot : cEshWorkEmS10 {
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  std::vector<uint32_t> sounds;
};

class EshS10Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage("Item.osb", itemtest::itemPackage({"Life_S", "Life_L", "Life_S_T"}));
  }
  void TearDown() override {
    held.clear();
    cItmWork00::setPathMoveFactory(nullptr);
    EnemySceneTest::TearDown();
  }
  RecShot* shot(const QelVec3& at, int32_t dir) {
    RecShot* s = new RecShot;
    s->setup(at, dir);
    place(s, cEshWorkEmS10::kTaskGroup);
    held.emplace_back(s);
    return s;
  }
  // Rows top first; the room's floor top is y 16.
  void room(int ceilingRow, int leftWall, int rightWall) {
    std::vector<std::string> rows(14, std::string(26, '.'));
    for (int r = 0; r <= ceilingRow; ++r) rows[static_cast<size_t>(r)] = std::string(26, '#');
    for (std::string& r : rows) r[static_cast<size_t>(leftWall)] = r[static_cast<size_t>(rightWall)] = '#';
    rows.push_back(std::string(26, '#'));
    stage(rows);
  }
  static Control* control(cActWork* w) { return Control::dtiCast(w->getMoveControl()); }
  static bool ending(const cEshWorkEmS10* s) { return track(s->mSeq.get()) == hashName("Shell_S_End"); }
  std::vector<cActWork::SPtr> held;
};

TEST_F(EshS10Test, AFloorBounceKeepsItsHorizontalCourseWithTheShotsSound) {
  openStage();
  RecShot* s = shot({100, 26, 0}, 2);  // down-right, 10 above the floor's top
  frames(1);
  ASSERT_NE(control(s), nullptr);
  EXPECT_NEAR(control(s)->mAngle, 315.0f, 1e-3f);
  EXPECT_EQ(control(s)->mSpeed, 3.0f);
  EXPECT_EQ(control(s)->mBounceMax, 4);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Shell_S"));
  ASSERT_GT(until([&] { return control(s)->mBounceCount == 1; }, 20), 0);
  EXPECT_EQ(control(s)->mHitBits, Control::kHitFloorCeiling);
  // The shot's main reads the contact the frame after.
  frames(1);
  EXPECT_EQ(s->mDirCode, 0) << "now up-right";
  EXPECT_NEAR(control(s)->mAngle, 45.0f, 0.01f);
  EXPECT_EQ(s->sounds, std::vector<uint32_t>{0x78a38f0eu});
  const QelVec3 at = pos(s);
  frames(5);
  EXPECT_GT(pos(s).x, at.x + 10.0f) << "still to the right";
  EXPECT_GT(pos(s).y, at.y + 10.0f) << "and up";
}

TEST_F(EshS10Test, ACornerReversesBothComponents) {
  openStage({10});  // a wall from x 160, the floor's top at 16
  RecShot* s = shot({136, 40, 0}, 2);
  ASSERT_GT(until([&] { return control(s)->mBounceCount == 1; }, 30), 0);
  EXPECT_EQ(control(s)->mHitBits, Control::kHitSide | Control::kHitFloorCeiling);
  frames(1);
  EXPECT_EQ(s->mDirCode, 1) << "up-left";
  const QelVec3 at = pos(s);
  frames(5);
  EXPECT_LT(pos(s).x, at.x - 10.0f);
  EXPECT_GT(pos(s).y, at.y + 10.0f);
}

TEST_F(EshS10Test, TheFourthContactStopsItSilentlyInThatFrameAndItEndsAfterItsEndTrack) {
  room(9, 6, 12);  // a room from x 112 to 192, y 16 to 96
  RecShot* s = shot({150, 40, 0}, 0);
  cEshWorkEmS10MoveControl::SPtr c;
  int frame = 0;
  for (frame = 1; frame <= 200; ++frame) {
    frames(1);
    if (!c) c = control(s);
    if (c && c->mBounceCount == 4) break;
    ASSERT_TRUE(c->mActive) << "frame " << frame << ", bounce " << c->mBounceCount;
  }
  ASSERT_LE(frame, 200);
  EXPECT_FALSE(c->mActive) << "inactive in the frame of the fourth contact";
  EXPECT_EQ(c->mSpeed, 0.0f);
  EXPECT_EQ(s->sounds, std::vector<uint32_t>(3, 0x78a38f0eu)) << "none on the fourth";
  frames(1);
  EXPECT_TRUE(ending(s));
  const QelVec3 at = pos(s);
  ASSERT_GT(until([&] { return s->isKill(); }, 30), 0);
  EXPECT_EQ(pos(s), at) << "the end track plays in place";
}

TEST_F(EshS10Test, AReflectionWithoutAMoveKeepsTheAngleAndAnUnknownSoundRowPlaysNothing) {
  RecShot* s = new RecShot;
  held.emplace_back(s);
  Control* c = cEshWorkEmS10::createMoveControl(*s);
  EXPECT_EQ(c->mSeIndex, Control::kNoSound);
  EXPECT_EQ(c->mBounceMax, 1);
  c->start(3.0f, 315.0f);
  c->mBounceMax = 4;
  c->mSeIndex = 7;
  s->mAdjustControl->mResult.flags = 0x44;
  s->mObjController.mMoveDelta = QelVec3();
  EXPECT_TRUE(c->update(s));
  EXPECT_EQ(c->mBounceCount, 1);
  EXPECT_EQ(c->mAngle, 315.0f);
  EXPECT_TRUE(s->sounds.empty());
  // A contact on the side it flies away from is none.
  s->mAdjustControl->mResult.flags = 0x88;
  EXPECT_TRUE(c->update(s));
  EXPECT_EQ(c->mHitBits, 0);
  EXPECT_EQ(c->mBounceCount, 1);
}

TEST_F(EshS10Test, ALaunchedItemBouncesWithItsOwnSoundAndStopsAtItsLimit) {
  room(9, 6, 12);
  cItmWork00::setPathMoveFactory(&cEshWorkEmS10::createItemPathMove);
  ItemDropRequest r;
  r.mPathMove = 1;
  r.mPathSpeed = 3.0f;
  r.mPathAngle = 45.0f;
  r.mPathWord = 4;
  r.mPosition = QelVec3(150, 40, 0);
  r.mType = 2;
  // The sound, on an item that notes it.
  SoundItem* noted = new SoundItem(2, 0, 0, 0);
  held.emplace_back(noted);
  noted->mInfo = cItem00Info::current();
  noted->setup(r.mPosition, false);
  noted->startPathMove(r);
  noted->attachToLayer(cItmWork00::kSceneLayer, nullptr);
  // And a real spawn.
  cItmWork00::SPtr item(cItmWork00::spawn(r));
  ASSERT_TRUE(item);
  Control::SPtr c(control(item.get()));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->mSeIndex, 1);
  EXPECT_EQ(c->mBounceMax, 4);
  ASSERT_GT(until([&] { return !c->mActive; }, 300), 0);
  EXPECT_EQ(c->mBounceCount, 4);
  const QelVec3 at = pos(item.get());
  frames(10);
  EXPECT_EQ(pos(item.get()), at) << "stopped where the fourth contact left it";
  EXPECT_EQ(noted->sounds, std::vector<uint32_t>(3, 0xd417c276u));
}

}  // namespace
