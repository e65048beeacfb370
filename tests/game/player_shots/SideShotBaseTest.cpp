/*
 * Flies test shots through a running side-view stage and checks what ends them: the time limit,
 * terrain, damage, a guard or the screen's edge; the last test checks the muzzle point and angle
 * worked out for a vehicle. fire() fills a boot block, lets the test edit it and places the shot,
 * whose main action sets two velocities and then idles. Its end action writes to the log shared by
 * all shots of a test, so an empty log tells a plain removal from a proper end. Tests hold each
 * shot by a strong pointer, because they read its fields after its task has left the scene.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/players/cPlSHumanBase.h"
#include "game/players/cPlSMABase.h"
#include "game/player_shots/cPshWorkSideBase.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/player_shots/ShotFixture.h"

namespace {

// Each shot's sequence parameters take the addresses of these two records, so they stand at
// namespace scope and not inside the constructor.
const HitAttackData kAttack{0, 0, 5.0f, 1, 9, 0};
const uint32_t kSub[] = {0, 1};

// A side-view shot with the rifle's sprite that flies at mSpeed along
// mAngle (degrees from +x) and notes its end action.
struct FlyingShot : cPshWorkSideBase {
  FlyingShot(const cBootParam& block, std::vector<std::string>* log) : cPshWorkSideBase(4, block), log(log) {
    cSeqParam seq;
    initSeqParam(seq);
    seq.mFileName = qeldemo::kShellPackage;
    seq.mStartTrack = hashName("KeyRifle");
    seq.mAttackRecords = &kAttack;
    // The count goes with a bare pointer, here and for mSubCount below, so it must change along
    // with the record it describes.
    seq.mAttackCount = 1;
    seq.mSubRecords = kSub;
    seq.mSubCount = 2;
    setupSeq(seq);
  }
  bool coActionMainStart(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    {
      // The velocities are set once and last forever. Speed 4 at angle 0 gives 4 along x and 0
      // along y; at 90 degrees the whole speed goes to y.
      const float a = mAngle * 3.14159265f / 180.0f;
      setTweenVelocity(QelObjController::kPosX, mSpeed * std::cos(a), QelObjController::kForever);
      setTweenVelocity(QelObjController::kPosY, mSpeed * std::sin(a), QelObjController::kForever);
    }
    // The action never finishes by itself, so an end seen in a test comes from the base class's
    // conditions or from a kill.
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  bool coActionEndStart(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    // Logged before the kill, and the log may be null.
    if (log) log->push_back("end");
    setKill(true);
    QEL_CO_END();
  }
  std::vector<std::string>* log;
};

// A pilot on foot that counts its ended gun shots.
struct SideShotBasePilot : cPlSHumanBase {
  // The pilot lends out a health byte of its own.
  uint8_t* getHpRef() override { return &hp; }
  void onGunShotEnd() override { ++told; }
  uint8_t hp = 8;
  int told = 0;
};

class SideShotTest : public ShotTest {
 protected:
  // A shot from an origin at the point, placed there on its first frame.
  FlyingShot* fire(const QelVec3& at, float speed, float angle, void (*edit)(cPshWorkSideBase::cBootParam&) = nullptr) {
    // The defaults go in first and the edit runs last, so an edit can override anything set here.
    // It is a plain function pointer, which a capturing lambda cannot convert to; tests therefore
    // pass run-time values through static variables, set before the call.
    cPshWorkSideBase::cBootParam block;
    cPshWorkSideBase::initBootParam(block);
    block.mPos = at;
    block.mSpeed = speed;
    block.mAngle = angle;
    if (edit) edit(block);
    return place(new FlyingShot(block, &log), 5);
  }
  // Frames until the shot's task ends, at most `limit`.
  int framesToEnd(QelTaskNode* shot, int limit) {
    // The shot is looked at after every frame, even once it has ended, so the caller must hold a
    // strong pointer to it. The result is -1 if it outlives the limit.
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (ended(shot)) return n;
    }
    return -1;
  }
  std::vector<std::string> log;
};

TEST_F(SideShotTest, TheTimeLimitCountsTheShotsOwnTimeStep) {
  openStage();
  cPshWorkSideBase::cBootParam defaults;
  cPshWorkSideBase::initBootParam(defaults);
  EXPECT_EQ(defaults.mTimeLimit, 10800.0f);
  EXPECT_EQ(defaults.mEndOffScreen, 1);
  // The OR is 0 exactly when all three flags are 0.
  EXPECT_EQ(defaults.mIgnoreTerrain | defaults.mPierce | defaults.mPassGuard, 0);

  // A limit of 30 lasts 30 frames at scale 1 and 60 at scale 0.5, and both add the same three
  // frames around it: 33 and 63. A limit of 0 means none, so the shot outlives the 120 frames and
  // the count is -1.
  struct Case {
    float limit, timeScale;
    int frames;
  };
  // Placed on frame 1, the watchers start on frame 2 and count from there;
  // the end action runs the frame after the limit and the task goes a
  // frame later.
  for (const Case& c : {Case{30.0f, 1.0f, 33}, Case{30.0f, 0.5f, 63}, Case{0.0f, 1.0f, -1}}) {
    static float limit;
    limit = c.limit;
    FlyingShot* shot = fire({100, 100, 0}, 0.0f, 0.0f, [](cPshWorkSideBase::cBootParam& b) { b.mTimeLimit = limit; });
    cPshWorkSideBase::SPtr hold(shot);
    shot->mLocalTimeScale = c.timeScale;
    // The cases share one log, so it is emptied for the comparison below to see this case's entry
    // alone.
    log.clear();
    EXPECT_EQ(framesToEnd(shot, 120), c.frames) << "limit " << c.limit << " at scale " << c.timeScale;
    if (c.frames > 0) EXPECT_EQ(log, std::vector<std::string>{"end"});
    // The shot without a limit is still flying here and must go before the test ends.
    if (!ended(shot)) shot->setKill(true);
    frames(1);
  }
}

TEST_F(SideShotTest, TerrainEndsTheShotUnlessItIgnoresTerrain) {
  // A wall column at tiles 10 and 11 over the floor.
  std::vector<std::string> rows(14, std::string(26, '.'));
  // Tiles are 16 pixels wide, so the wall spans x 160 to 192, the two bounds checked below.
  for (std::string& r : rows) r[10] = r[11] = '#';
  rows.push_back(std::string(26, '#'));
  stage(rows);
  FlyingShot* stopped = fire({120, 100, 0}, 4.0f, 0.0f);
  FlyingShot* passing = fire({120, 120, 0}, 4.0f, 0.0f, [](cPshWorkSideBase::cBootParam& b) { b.mIgnoreTerrain = 1; });
  cPshWorkSideBase::SPtr holdStopped(stopped), holdPassing(passing);
  // Twenty frames at speed 4 carry the passing shot from 120 to about 200, just beyond the wall's
  // far face. A slower shot or fewer frames would leave it inside.
  frames(20);
  EXPECT_EQ(stopped->mTerrainHit, 1);
  EXPECT_TRUE(stopped->isContactEnd());
  EXPECT_TRUE(ended(stopped));
  EXPECT_LT(pos(stopped).x, 160.0f) << "stopped at the wall face";
  EXPECT_EQ(passing->mTerrainHit, 0);
  EXPECT_EQ(passing->mAdjustControl->mState, QelAdjustControl::kFree);
  EXPECT_GT(pos(passing).x, 192.0f) << "through the wall";
  EXPECT_FALSE(ended(passing));
  // Both shots write to this log, so a single entry shows that the passing one has not run its end
  // action.
  EXPECT_EQ(log, std::vector<std::string>{"end"});
}

TEST_F(SideShotTest, AShotBesideAWallIsSweptIntoItOnItsFirstFrame) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  // This wall is one tile thick, x 160 to 176, so it lies between the origin at 150 and the muzzle
  // point at 180.
  for (std::string& r : rows) r[10] = '#';
  rows.push_back(std::string(26, '#'));
  stage(rows);
  // The origin stands in the open; the muzzle point lies past the wall.
  cActWork* origin = place(new cActWork, 5);
  origin->setPosition(150, 100, 0);
  static cWork* gOrigin;
  gOrigin = origin;
  FlyingShot* shot = fire({180, 100, 0}, 4.0f, 0.0f, [](cPshWorkSideBase::cBootParam& b) { b.mOrigin = gOrigin; });
  cPshWorkSideBase::SPtr hold(shot);
  EXPECT_EQ(pos(shot).x, 150.0f) << "the origin's centre until the first frame";
  frames(1);
  EXPECT_LT(pos(shot).x, 160.0f) << "the first terrain step stops the sweep at the wall's face";
  EXPECT_EQ(shot->mTerrainHit, 0) << "the watchers start on the next frame";
  frames(1);
  EXPECT_EQ(shot->mTerrainHit, 1) << "pressing on into the wall ends it at once";
}

TEST_F(SideShotTest, DamageEndsTheShotUnlessItPierces) {
  openStage();
  std::vector<std::string> hits;
  HitActor* enemy = place(new HitActor(&hits, "E", 1, 200, 100), 5);
  enemy->useCharaHitControl(1000);
  enemy->defend(0, 0, 16);
  FlyingShot* plain = fire({150, 100, 0}, 2.0f, 0.0f);
  FlyingShot* piercing = fire({150, 102, 0}, 2.0f, 0.0f, [](cPshWorkSideBase::cBootParam& b) { b.mPierce = 1; });
  cPshWorkSideBase::SPtr h1(plain), h2(piercing);
  // At speed 2, forty frames cover about 80 pixels, enough to go from 150 past the enemy at 200
  // and beyond 220.
  frames(40);
  EXPECT_EQ(plain->mDamageDealt, 1);
  EXPECT_TRUE(ended(plain));
  EXPECT_EQ(piercing->mDamageDealt, 0);
  EXPECT_FALSE(ended(piercing));
  EXPECT_GT(pos(piercing).x, 220.0f) << "flew on past the enemy";
  EXPECT_FALSE(hits.empty());
}

TEST_F(SideShotTest, BeingGuardedEndsTheShotUnlessItPassesGuards) {
  openStage();
  std::vector<std::string> hits;
  HitActor* guard = place(new HitActor(&hits, "G", 1, 200, 100), 5);
  guard->useCharaHitControl(1000);
  // The kGuard attribute is what sets this actor apart from the enemy of the damage test.
  guard->defend(0, 0, 16, 0, HitRectAttr::kGuard);
  FlyingShot* plain = fire({150, 100, 0}, 2.0f, 0.0f);
  FlyingShot* passing = fire({150, 102, 0}, 2.0f, 0.0f, [](cPshWorkSideBase::cBootParam& b) { b.mPassGuard = 1; });
  cPshWorkSideBase::SPtr h1(plain), h2(passing);
  frames(40);
  EXPECT_EQ(plain->mGuarded, 1);
  EXPECT_TRUE(ended(plain));
  EXPECT_EQ(passing->mGuarded, 0);
  EXPECT_FALSE(ended(passing));
}

TEST_F(SideShotTest, LeavingTheScreenRemovesTheShotWithoutItsEndAction) {
  openStage();
  // The stage is 26 tiles or 416 pixels wide, so at 16 a frame the shot crosses the remaining 36
  // pixels in three moves. fire() keeps the default mEndOffScreen of 1.
  FlyingShot* shot = fire({380, 100, 0}, 16.0f, 0.0f);
  cPshWorkSideBase::SPtr hold(shot);
  frames(60);
  EXPECT_TRUE(ended(shot));
  EXPECT_FALSE(shot->isEnd());
  EXPECT_TRUE(log.empty());
}

TEST_F(SideShotTest, AVehiclesAimSetsTheMuzzleAndTheAngle) {
  openStage();
  cPshWorkSideControlBase::SPtr control(new cPshWorkSideControlBase);
  control->mWeaponType = 7;
  cPlSMABase::SPtr shooter(new cPlSMABase);
  shooter->setPosition(100, 50, 0);
  struct Case {
    int32_t aim;
    float scaleX, angle, x, y;
  };
  // With the shooter at (100, 50), the muzzle offsets are (14, 12), (13, 26) and (0, 33) for aim
  // 0, 1 and 2. A negative x scale mirrors the x offset and turns the angle a into 180 - a: 45
  // becomes 135, while 90 stays 90.
  for (const Case& c : {Case{0, 1, 0, 114, 62}, Case{0, -1, 180, 86, 62}, Case{1, 1, 45, 113, 76},
                        Case{1, -1, 135, 87, 76}, Case{2, 1, 90, 100, 83}, Case{2, -1, 90, 100, 83}}) {
    // The shooter is never placed in the scene, so aim and facing stay as written here.
    shooter->mAimLevel = static_cast<uint8_t>(c.aim);
    shooter->mObjController.mScale.x = c.scaleX;
    cPshWorkSideBase::cBootParam b;
    ASSERT_TRUE(control->prepareShotEx(shooter.get(), b));
    EXPECT_EQ(b.mAngle, c.angle) << "aim " << c.aim << " scale " << c.scaleX;
    EXPECT_EQ(b.mPos.x, c.x) << "aim " << c.aim << " scale " << c.scaleX;
    EXPECT_EQ(b.mPos.y, c.y) << "aim " << c.aim << " scale " << c.scaleX;
    EXPECT_EQ(b.mAimIndex, c.aim);
    EXPECT_EQ(b.mCreateParam[0], 7);
    EXPECT_EQ(b.mShooter, shooter.get());
  }
  // A pilot is no vehicle, and a plain actor no player at all.
  SideShotBasePilot* pilot = place(new SideShotBasePilot, 4);
  cPshWorkSideBase::cBootParam b;
  EXPECT_FALSE(control->prepareShotEx(pilot, b));
  cActWork* stranger = place(new cActWork, 5);
  cPshWorkSideBase::cBootParam untouched;
  EXPECT_FALSE(control->prepareShot(stranger, untouched));
  EXPECT_EQ(untouched.mShooter, nullptr);
}

}  // namespace
