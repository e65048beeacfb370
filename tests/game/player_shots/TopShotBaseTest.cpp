// The top-view shot base: boot blocks filled from a pilot, the first
// frame's sweep through the terrain and the sprite offset it leaves, the
// direction tables, the end flags and watchers, and shots made without a
// live shooter.
#include "engine/maps/scroll/QelScroll.h"
#include "game/player_shots/cPshWorkTopBase.h"
#include "tests/game/players/TopPilotFixture.h"

namespace {

// Builds a bare shot on the top-view base and checks how it starts, meets terrain and hits, and
// ends. A test fills a boot block, changes the fields it is about, and hands it to the shot's
// constructor, which binds the tracks named here. Frames are then run, or the contact callbacks
// called directly, and the shot's public state is read back. These two tables are handed over by
// pointer, so they live at file scope and outlast the shots.
const uint32_t kStraight[2] = {hashName("Straight0"), hashName("Straight1")};
const uint32_t kDiagonal[2] = {hashName("Diagonal0"), hashName("Diagonal1")};

// The smallest concrete shot: terrain, hits, time and ending are left to the base, and only the
// sequence setup and the answer to usesDirSeq are its own.
class cTestTopShot : public cPshWorkTopBase {
 public:
  cTestTopShot(const cBootParam& block, uint8_t directional = 0) : cPshWorkTopBase(9, block) {
    // An orphan stops here, with no sequence set up and mDirTables still false, so a test must not
    // read mSeq from one.
    if (isOrphan()) return;
    cSeqParam seq;
    initSeqParam(seq);
    seq.mFileName = "TopShot.osb";
    seq.mStartTrack = hashName("main");
    seq.mStraightTracks = kStraight;
    seq.mDiagonalTracks = kDiagonal;
    seq.mDirectional = directional;
    // Set before setupSeq, so that usesDirSeq already gives the final answer if the setup asks.
    // The override works here because the base's constructor has finished.
    mDirTables = directional != 0;
    setupSeq(seq);
  }
  bool usesDirSeq() override { return mDirTables; }
  bool mDirTables = false;
};

class TopShotBase : public TopPilotTest {
 protected:
  void SetUp() override {
    TopPilotTest::SetUp();
    // The track names must match the hashed names in the tables and "main", or the shot would look
    // for tracks the package lacks.
    addPackage("TopShot.osb", movingPackage({"main", "Straight0", "Straight1", "Diagonal0", "Diagonal1"}));
  }
  cTestTopShot* shot(const cPshWorkTopBase::cBootParam& block, uint8_t directional = 0) {
    return place(new cTestTopShot(block, directional), 5);
  }
  // A block from a plain shooter at the point.
  cPshWorkTopBase::cBootParam block(cWork* shooter, const QelVec3& to) {
    cPshWorkTopBase::cBootParam b;
    // Starts from the defaults, so a test sets only the fields it is about. Those defaults include
    // a limit of 10800 and an end off screen, which longer tests must switch off.
    cPshWorkTopBase::initBootParam(b);
    b.mShooter = shooter;
    b.mPos = to;
    return b;
  }
  cActWork* shooterAt(const QelVec3& at) {
    cActWork* w = place(new cActWork, 6);
    w->setPosition(at.x, at.y, at.z);
    return w;
  }
};

TEST_F(TopShotBase, PrepareShotFillsTheBlockFromATopViewPilotOnly) {
  room();
  cPlTLisme* p = lisme(tile(12, 7), 2.0f);
  frames(2);
  cPshWorkTopControlBase::SPtr control(new cPshWorkTopControlBase);
  cPshWorkTopBase::cBootParam b;
  cPshWorkTopBase::initBootParam(b);
  EXPECT_EQ(b.mTimeLimit, 10800.0f);
  EXPECT_EQ(b.mEndOffScreen, 1);
  ASSERT_TRUE(control->prepareShot(p, b));
  EXPECT_EQ(b.mControl, control.get());
  EXPECT_EQ(b.mShooter, p);
  EXPECT_EQ(b.mDir, 6);
  EXPECT_EQ(b.mAngle, 90.0f);
  EXPECT_EQ(b.mPos, pos(p));
  EXPECT_EQ(b.mCreateParam[0], 0);

  control->mWeaponType = 1;
  EXPECT_FALSE(control->prepareShot(p, b)) << "type 1 of a one-type control is none";
  // Not passed through initBootParam, so the null shooter read below is the block's own default,
  // and a refused prepareShot must leave it so.
  cPshWorkTopBase::cBootParam untouched;
  cActWork* other = shooterAt(tile(3, 3));
  EXPECT_FALSE(control->prepareShot(other, untouched));
  EXPECT_EQ(untouched.mShooter, nullptr);
  EXPECT_EQ(control->getDirOffset(6), QelVec3(2, 26, 0));
  EXPECT_EQ(control->getDirOffset(9), QelVec3());
}

TEST_F(TopShotBase, DirectionTablesPickTheTrackAndTurn) {
  struct Case {
    uint8_t directional;
    int32_t dir;
    bool straight;
    float angle;
  };
  // With the tables on, the direction chooses both track and turn: 2 gives the diagonal track at
  // 270, 6 the straight one at 90. With them off, the same direction 2 gives the straight track
  // unturned.
  for (const Case& c : {Case{1, 2, false, 270}, Case{1, 3, true, 180}, Case{1, 7, false, 0}, Case{1, 0, false, 180},
                        Case{1, 6, true, 90}, Case{1, 1, true, 270}, Case{0, 2, true, 0}}) {
    const cPshWorkTopBase::cDirTrack t = cPshWorkTopBase::pickDirTrack(c.directional, c.dir);
    EXPECT_EQ(t.straight, c.straight) << c.dir;
    EXPECT_EQ(t.angle, c.angle) << c.dir;
  }
  room();
  cActWork* from = shooterAt(tile(10, 7));
  cPshWorkTopBase::cBootParam b = block(from, tile(10, 7));
  b.mDir = 2;
  // The index picks the entry within the chosen table. Direction 2 is diagonal, so index 1 must
  // end at kDiagonal[1], turned by 270.
  b.mSeqIndex = 1;
  cTestTopShot* s = shot(b, 1);
  EXPECT_EQ(s->mSeq.get()->trackHash(), kDiagonal[1]);
  EXPECT_EQ(s->mSeqAngle, 270.0f);
}

TEST_F(TopShotBase, TheSweepStopsAtAWallAndTheSpriteJumpsOnceTheColumnClears) {
  std::vector<std::pair<std::pair<int, int>, char>> wall;
  for (int y = 0; y < 15; ++y) wall.push_back({{14, y}, '#'});
  QelScroll* scroll = room(wall);
  cActWork* from = shooterAt(tile(12, 7));
  // The start point lies inside the solid column, two tiles from the shooter, so the first frame's
  // sweep meets the wall before reaching it.
  cPshWorkTopBase::cBootParam b = block(from, tile(14, 7));
  // With no end off screen and a limit of 0, which means none, the shot outlives the frames below.
  // Terrain has to stay on, or there would be no sweep to stop.
  b.mEndOffScreen = 0;
  b.mTimeLimit = 0.0f;
  b.mIgnoreTerrain = 0;
  cTestTopShot* s = shot(b);
  s->mHitFlags &= ~cHitWork::kHitEnable;
  frames(2);
  EXPECT_LT(pos(s).x, tile(14, 7).x - 8.0f) << "stopped by the wall";
  // The work's position stays in front of the wall while the offset makes up the missing distance
  // for the sprite. Code that needs the place of the hit must read the position, not the drawn
  // point.
  EXPECT_GT(s->mSeqOffset.x, 4.0f) << "drawn at the start point";
  EXPECT_EQ(s->mSeqOffset.y, 0.0f);
  frames(5);
  EXPECT_GT(s->mSeqOffset.x, 4.0f) << "the column is still solid";
  // Column 0 is not in the wall list, so its tile value serves as the open one.
  const uint16_t empty = scroll->getTile(0, 0, 0);
  for (int row = 0; row < 15; ++row) scroll->setTile(0, 14, row, empty);
  frames(2);
  // Offset and position change together: the offset drops to zero as the work moves to the start
  // point, so the picture stays where it was.
  EXPECT_EQ(s->mSeqOffset, QelVec3());
  EXPECT_FLOAT_EQ(pos(s).x, tile(14, 7).x);
}

TEST_F(TopShotBase, TimeLimitsEndFlagsAndTheirWatchers) {
  room();
  cActWork* from = shooterAt(tile(12, 7));
  struct Case {
    float limit;
    int endsAfter;  // frames at a time scale of 60, -1 never in 400
  };
  // At 60 units a frame, 10800 lasts 180 frames, and one more lets the end show. A limit of 0
  // never runs out, so the wait gives -1, which is compared without tolerance.
  for (const Case& c : {Case{0.0f, -1}, Case{10800.0f, 181}}) {
    cPshWorkTopBase::cBootParam b = block(from, tile(12, 7));
    b.mTimeLimit = c.limit;
    b.mIgnoreTerrain = 1;
    b.mEndOffScreen = 0;
    // The shared pointer keeps the object alive after its kill, so isKill can still be read.
    cTestTopShot::SPtr s(shot(b));
    s->QelObjParams::mLocalTimeScale = 60.0f;
    const int n = until([&] { return s->isKill(); }, 400);
    EXPECT_NEAR(n, c.endsAfter, c.endsAfter < 0 ? 0 : 2) << c.limit;
    s->setKill(true);
    frames(1);
  }
  // Contact flags: only the ones not waived end a shot; a touch never does.
  struct Flags {
    uint8_t pierce, passGuard;
    bool damaged, guarded, touched;
    bool ends;
  };
  // Damage ends a shot unless mPierce is set, and a guard ends it unless mPassGuard is set. Each
  // waiver is tested against its own kind of contact.
  for (const Flags& f : {Flags{0, 0, true, false, false, true}, Flags{1, 0, true, false, false, false},
                         Flags{0, 0, false, true, false, true}, Flags{0, 1, false, true, false, false},
                         Flags{0, 0, false, false, true, false}}) {
    cPshWorkTopBase::cBootParam b = block(from, tile(12, 7));
    b.mPierce = f.pierce;
    b.mPassGuard = f.passGuard;
    cTestTopShot* s = shot(b);
    QelHitContact contact;
    if (f.damaged) s->onDamageDealt(contact, 1);
    if (f.guarded) s->onAttackGuarded(contact, 1);
    if (f.touched) s->mTouched = 1;
    // No frame runs between the callback and this question, so the callback's mark alone must
    // decide the answer.
    EXPECT_EQ(s->isEnd(), f.ends) << int(f.pierce) << int(f.passGuard) << f.damaged << f.guarded << f.touched;
    s->setKill(true);
  }
  frames(1);
}

TEST_F(TopShotBase, EndAllShotsEndsEveryLiveShotNextFrameAndOrphansNeverCount) {
  room();
  cActWork* from = shooterAt(tile(12, 7));
  cPshTopCountControl::SPtr count(new cPshTopCountControl);
  std::vector<cTestTopShot::SPtr> shots;
  for (int i = 0; i < 3; ++i) {
    cPshWorkTopBase::cBootParam b = block(from, tile(12, 7));
    b.mCountControl = count.get();
    b.mIgnoreTerrain = 1;
    shots.emplace_back(shot(b));
  }
  // Shots are counted as they are made, before any frame has run.
  EXPECT_EQ(count->count(), 3u);
  frames(3);
  count->endAllShots();
  frames(1);
  for (const auto& s : shots) EXPECT_TRUE(s->isKill()) << "its end action ran";

  // A null shooter or one being removed: no shot to count, gone at once.
  cActWork::SPtr leaving(shooterAt(tile(3, 3)));
  leaving->setKill(true);
  for (cWork* shooter : {static_cast<cWork*>(nullptr), static_cast<cWork*>(leaving.get())}) {
    cPshWorkTopBase::cBootParam b = block(shooter, tile(12, 7));
    b.mCountControl = count.get();
    // Drops the ended shots first, so that a purge between the two counts cannot hide an orphan
    // that was wrongly counted.
    count->removeEndedShots();
    const uint32_t before = count->count();
    cTestTopShot::SPtr s(shot(b));
    EXPECT_TRUE(s->isOrphan());
    // The kill is already set when the constructor returns, without waiting for a frame.
    EXPECT_TRUE(s->isKill());
    EXPECT_EQ(count->count(), before);
    frames(1);
  }
}

}  // namespace

namespace {

TEST_F(TopShotBase, ShotsWithAnimationShapesTakeHitsAndSensorsOnTheOpponentsWords) {
  room();
  cActWork* shooter = shooterAt(tile(6, 7));
  cTestTopShot* plain = shot(block(shooter, tile(6, 7)));
  // A directional value of 1 makes usesDirSeq true, and that puts the hit parameters into the mode
  // that takes shapes from the animation.
  cTestTopShot* animated = shot(block(shooter, tile(6, 7)), 1);
  EXPECT_EQ(plain->mHitParams->mShapeMode, 0u);
  EXPECT_EQ(animated->mHitParams->mShapeMode, cHitParams::kShapeFromAnimation) << "the direction tables' shapes";
  // An opponent whose second list makes index 1 a sensor.
  static const uint32_t kSecond[2] = {0, 1};
  cActWork* other = shooterAt(tile(8, 7));
  other->mHitParams->mDefenceKinds = kSecond;
  other->mHitParams->mDefenceKindCount = 2;
  cHitContactGroup group;
  group.mFresh = 1;
  EXPECT_TRUE(plain->acceptsHit(other, group)) << "the plain shot: the fresh byte";
  // The group is fresh, yet this shot also wants a nonzero mShapeFlags on the opponent. Both
  // conditions must hold: the word alone fails too once mFresh is 0.
  EXPECT_FALSE(animated->acceptsHit(other, group)) << "no shape-flag word";
  other->mHitParams->mShapeFlags = 1;
  EXPECT_TRUE(animated->acceptsHit(other, group));
  group.mFresh = 0;
  EXPECT_FALSE(animated->acceptsHit(other, group)) << "a group seen before still waits";
  // The last number of a rectangle is its index into the opponent's mDefenceKinds. With the list
  // {0, 1}, index 0 is an ordinary shape, 1 a sensor, and 2 lies beyond the count and must not be
  // read.
  QelHitRect rects[3] = {{0, 0, 8, 8, 0}, {0, 0, 8, 8, 1}, {0, 0, 8, 8, 2}};
  const auto contact = [&](cHitWork* from, QelHitRect& rect) {
    QelHitContact c;
    c.mOwn.mParams = animated->mHitParams.get();
    c.mOther.mParams = from->mHitParams.get();
    c.mOther.mRect = &rect;
    return c;
  };
  EXPECT_FALSE(animated->isSensorContact(contact(other, rects[0])));
  EXPECT_TRUE(animated->isSensorContact(contact(other, rects[1]))) << "the opponent's entry 1";
  EXPECT_FALSE(animated->isSensorContact(contact(other, rects[2]))) << "past the opponent's list";
  other->mHitParams->mShapeFlags = 0;
  EXPECT_FALSE(animated->isSensorContact(contact(other, rects[1]))) << "neither the word nor a player shot";
  // The plain shot gets the same list but no mShapeFlags, so only its being a player shot can make
  // the contact count as a sensor.
  plain->mHitParams->mDefenceKinds = kSecond;
  plain->mHitParams->mDefenceKindCount = 2;
  EXPECT_TRUE(animated->isSensorContact(contact(plain, rects[1]))) << "a player shot needs no word";
}

}  // namespace
