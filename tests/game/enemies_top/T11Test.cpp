#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/enemies_top/cEmWorkT11.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/enemies_top/SeqEnemyFixture.h"

namespace {

// A T11 whose sounds are real players, so their stops can be read.
struct LoudT11 : cEmWorkT11 {
  using cEmWorkT11::cEmWorkT11;
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    out = new QelSSoundEng::QelPlayer(128, 0);
    played.push_back({label, out});
  }
  struct Played {
    uint32_t label;
    SoundSPtr sound;
  };
  std::vector<Played> played;
};

class T11Test : public SeqEnemyTest {
 protected:
  LoudT11* t11(const QelVec3& at) {
    LoudT11* e = place(new LoudT11(0, 0, 0, 0), 6);
    e->setPosition(at.x, at.y, at.z);
    held.emplace_back(e);
    return e;
  }
  QelVec3 camera() {
    QelVec3 c;
    getCameraPos(c);
    return c;
  }
  // The player at the point, and the camera come to rest on it.
  eatertest::KeyPlayer* playerAt(float x, float y) {
    eatertest::KeyPlayer* p = keyPlayer({x, y, 0});
    playerCentreAt(p, x, y);
    QelVec3 last = camera();
    for (int i = 0; i < 240; ++i) {
      frames(1);
      if (camera() == last) break;
      last = camera();
    }
    return p;
  }
  static int32_t trackIndex(const cEmWorkT11* e) { return e->mLocalParams->mSeqCtrl.mState; }
  static uint8_t flags(const cEmWorkT11* e) { return e->mLocalParams->mFlags[0]; }
};

TEST_F(T11Test, ItStartsOnlyWithinTwoOhEightByOneTwentyOfTheCamera) {
  openTop();
  playerAt(200, 120);
  const QelVec3 c = camera();
  LoudT11* outX = t11({c.x + 208.5f, c.y, 0});
  LoudT11* outY = t11({c.x, c.y - 120.5f, 0});
  LoudT11* corner = t11({c.x - 208.0f, c.y + 120.0f, 0});
  frames(3);
  EXPECT_TRUE(in(outX, "em_T11_co_actStay"));
  EXPECT_TRUE(in(outY, "em_T11_co_actStay"));
  EXPECT_TRUE(in(corner, "em_T11_co_actMoveAndAttack"));
  EXPECT_EQ(trackIndex(corner), cEmWorkT11::kTransform) << "it sinks first";
  outX->setPosition(c.x + 208.0f, c.y, 0);
  frames(1);
  EXPECT_TRUE(in(outX, "em_T11_co_actMoveAndAttack")) << "the frame it comes into view";
}

TEST_F(T11Test, AttackSpotsAreFreeNearThePlayerAndWithoutOneItGlidesOntoThePlayer) {
  openTop();
  playerAt(200, 120);
  LoudT11* e = t11({100, 60, 0});
  frames(1);
  for (int i = 0; i < 20; ++i) {
    QelVec3 spot;
    e->pickAttackSpot(spot);
    const float fromPlayer = (spot - QelVec3(200, 120, 0)).length();
    EXPECT_GE(fromPlayer, 24.0f - 1e-3f);
    EXPECT_LE(fromPlayer, 64.0f + 1e-3f);
    EXPECT_GT((spot - e->mObjController.mPosition).length(), 48.0f);
  }
  e->setKill(true);
  frames(1);
  topStage(std::vector<std::string>(15, std::string(26, '#')));  // no free tile anywhere
  LoudT11* walled = t11({100, 60, 0});
  frames(1);
  QelVec3 spot;
  walled->pickAttackSpot(spot);
  EXPECT_EQ(spot, QelVec3(200, 120, 0));
  // On the player's own spot, its glide there is a frame long and finite.
  walled->setPosition(200, 120, 0);
  ASSERT_GT(until([&] { return trackIndex(walled) == cEmWorkT11::kTransformBack; }, 120), 0);
  EXPECT_EQ(walled->mObjController.mPosition, QelVec3(200, 120, 0));
}

TEST_F(T11Test, ACycleGlidesSurfacesAndFiresThreeShellsAtThreePhasesAndStopsItsLoopSound) {
  openTop();
  playerAt(200, 120);
  LoudT11* e = t11({120, 120, 0});
  ASSERT_GT(until([&] { return trackIndex(e) == cEmWorkT11::kMove; }, 40), 0);
  EXPECT_EQ(e->mHitFlags & cHitWork::kHitEnable, 0u) << "hidden";
  EXPECT_FALSE(e->isTargetable());
  ASSERT_EQ(e->played.size(), 1u);
  EXPECT_EQ(e->played[0].label, cEmWorkT11::kLoopSound);
  const cWork::SoundSPtr loop = e->played[0].sound;
  ASSERT_GT(until([&] { return trackIndex(e) == cEmWorkT11::kTransformBack; }, 120), 0);
  EXPECT_EQ(e->mObjController.mPosition, e->mLocalParams->mDest) << "it surfaces on its spot";
  EXPECT_NE(loop->flags() & QelSSoundEng::QelPlayer::kStopAtFadeEnd, 0u) << "stopped on surfacing";
  EXPECT_EQ(loop->flags() & QelSSoundEng::QelPlayer::kPlaying, 0u) << "at once";
  EXPECT_EQ(e->mLocalParams->mLoopSound.get(), nullptr);
  EXPECT_NE(e->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_TRUE(e->isTargetable());
  ASSERT_GT(until([&] { return !shells().empty(); }, 60), 0);
  std::vector<cEshWork00*> fired = shells();
  ASSERT_EQ(fired.size(), 3u);
  std::set<float> phases;
  for (cEshWork00* s : fired) phases.insert(s->mSeqStartTime);
  EXPECT_EQ(phases.size(), 3u) << "each shell at its own phase";
  ASSERT_GT(until([&] { return trackIndex(e) == cEmWorkT11::kWait; }, 30), 0) << "back to waiting after the attack";
}

TEST_F(T11Test, AHitMakesItFleeRoundTheCornersAndAHitWhileFleeingDoesNotRestartTheFlight) {
  openTop();
  playerAt(200, 120);
  LoudT11* e = t11({120, 120, 0});
  ASSERT_GT(until([&] { return trackIndex(e) == cEmWorkT11::kTransformBack; }, 160), 0);
  strike(e, 1);
  EXPECT_TRUE(in(e, "em_T11_co_actEscape"));
  EXPECT_NE(flags(e) & cEmWorkT11::kFleeing, 0);
  ASSERT_GT(until([&] { return e->mLocalParams->mFleeTime > 0.0f; }, 30), 0);
  const float flee = e->mLocalParams->mFleeTime;
  EXPECT_GE(flee, 190.0f);
  EXPECT_LE(flee, 250.0f);
  frames(20);
  cHitResultData result;
  EXPECT_FALSE(e->onDamageApplied(QelHitContact{}, 1, result));
  frames(1);
  EXPECT_LT(e->mLocalParams->mFleeTime, flee - 20.0f) << "the flight goes on";
  ASSERT_GT(until([&] { return !in(e, "em_T11_co_actEscape"); }, 600), 0);
  EXPECT_EQ(flags(e) & cEmWorkT11::kFleeing, 0);
  EXPECT_EQ(e->mLocalParams->mFleeTime, 0.0f);
  // The corners were taken from the camera as each leg began; it has barely
  // moved since.
  const QelVec3 at = e->mObjController.mPosition - camera();
  bool onCorner = false;
  for (const QelVec3& k : {QelVec3(160, 72, 0), QelVec3(160, -72, 0), QelVec3(-160, -72, 0), QelVec3(-160, 72, 0)})
    onCorner = onCorner || (at - k).length() < 1.0f;
  EXPECT_TRUE(onCorner) << "at " << at.x << ", " << at.y << " from the camera";
}

TEST_F(T11Test, AStopWhileSurfacingTurnsItBackToSinking) {
  openTop();
  playerAt(200, 120);
  LoudT11* e = t11({120, 120, 0});
  ASSERT_GT(until([&] { return trackIndex(e) == cEmWorkT11::kTransformBack; }, 160), 0);
  e->freezeSeq();
  EXPECT_EQ(trackIndex(e), cEmWorkT11::kTransform);
  EXPECT_EQ(track(e->mLocalParams->mSeqCtrl.seq()), hashName("Transform"));
  EXPECT_EQ(e->mLocalParams->mSeqCtrl.seq()->mParams.mLocalTimeScale, 0.0f);
  e->unfreezeSeq();
  EXPECT_EQ(e->mLocalParams->mSeqCtrl.seq()->mParams.mLocalTimeScale, 1.0f);
}

TEST_F(T11Test, RemovedWhileGlidingItStopsItsLoopSound) {
  openTop();
  playerAt(200, 120);
  LoudT11* e = t11({120, 120, 0});
  ASSERT_GT(until([&] { return trackIndex(e) == cEmWorkT11::kMove; }, 40), 0);
  const cWork::SoundSPtr loop = e->played.at(0).sound;
  held.clear();
  e->setKill(true);
  frames(2);
  EXPECT_NE(loop->flags() & QelSSoundEng::QelPlayer::kStopAtFadeEnd, 0u);
  EXPECT_EQ(loop->flags() & QelSSoundEng::QelPlayer::kPlaying, 0u);
}

}  // namespace
