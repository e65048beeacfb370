// The support unit's base as a guest stand-in drives it every frame with a
// minimal view half: the bits placed from the formation's nodes, one move
// controller at a time, the weapon-change flash, and the Cantra mode with
// its aura, drain and song.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/guest/cEffSkarleFollowers.h"
#include "game/guest/cEffSkarle_WarUrn_Base_Control.h"
#include "game/guest/cPlSkarlePlayerHooks.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoSkarle.h"

using Unit = cEffSkarle_WarUrn_Base_Control;

namespace {

// Distance of each bit from the formation's base in the demo package. The test with missing nodes
// builds its own track with the same value.
constexpr float kRadius = 28.0f;

// The half: a PibBo controller that only holds the mode flag, and a drain
// of the Cantra gauge at its cost.
class cTestPibBo : public Unit::cMoveController_Base_PibBo {};

// Supplies what the base leaves to a view: the PibBo controller and the drain. The sound override
// only adds a counter, which shows how often a controller was really started.
class cTestUnit : public Unit {
 public:
  cMoveController_Base_PibBo::SPtr createPibBoController(cWork*) override {
    return cMoveController_Base_PibBo::SPtr(new cTestPibBo);
  }
  // Returns whether the mode may go on. At a cost of 0.08 and one unit a frame, 0.4 becomes 0.32,
  // 0.24, 0.16, 0.08 and then 0, where the result turns false. The gauge is held at zero and never
  // goes negative.
  bool drainModeCantraGauge(cWork* player) override {
    cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
    if (info == nullptr) return false;
    float& g = info->gauge(cPlSkarleInformation::kCantraGauge);
    g = std::fmax(0.0f, g - info->getWeaponCost(cPlSkarleInformation::kCantraGauge) * player->getDeltaTime());
    return g > 0.0f;
  }
  void playSwitchSound(cWork* player) override {
    ++switchSounds;
    Unit::playSwitchSound(player);
  }
  int32_t switchSounds = 0;
};

}  // namespace

// Two weapon controllers that record their messages; creatable by type.
class cTestWeaponA : public Unit::cMoveControllerBase {
  // The type information is what lets requestController() build the weapon from staticDTI() alone.
  QEL_DECLARE_DTI(cTestWeaponA)
 public:
  // The message is recorded first and then passed on, since the base's handling is what marks the
  // controller as finished.
  void onMessage(cWork* player, Unit::cWarUrnInfo* info, int32_t code) override {
    messages.push_back(code);
    cMoveControllerBase::onMessage(player, info, code);
  }
  // Only counts and places no bits. That is why the bits stay still while this weapon runs.
  void update(cWork*, Unit::cWarUrnInfo*) override { ++updates; }
  std::vector<int32_t> messages;
  int32_t updates = 0;
};
// Behaves exactly like the first weapon and differs in type only, which is enough for a request to
// count as a change of weapon.
class cTestWeaponB : public cTestWeaponA {
  QEL_DECLARE_DTI(cTestWeaponB)
};
QEL_DEFINE_DTI(cTestWeaponA, Unit::cMoveControllerBase)
QEL_DEFINE_DTI(cTestWeaponB, cTestWeaponA)

namespace {

// The guest stand-in: sets the unit up on its first frame, updates it on
// every one after.
class cUnitPilot : public cTestPlayer {
 public:
  cUnitPilot() : cTestPlayer(kPilot, 7) {}
  // Setup comes before the first yield and one update follows on each later frame. After start()
  // has run, a test can therefore equate frames with updates.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    setUp();
    unit->setup(this);
    for (;;) {
      QEL_CO_YIELD();
      unit->update(this);
    }
    QEL_CO_END();
  }
  // The pilot owns the unit, so killing the pilot also takes the unit away. The last test depends
  // on this.
  QelTSharedPointer<cTestUnit> unit{new cTestUnit};
};

class SupportUnit : public PlayerSceneTest {
 protected:
  // Named in the constructor so that the list is complete before SetUp() runs.
  SupportUnit() { mExtraSingletons = {"QelSSoundEng", "QelSStorageEng"}; }
  void SetUp() override {
    PlayerSceneTest::SetUp();
    game = getGameManager();
    game->setPlayerKind(7);
    game->setGuestInfo(7);
    info = cPlSkarleInformation::getInstance();
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
  }
  // Takes the unit's package as a parameter so that a test can alter a track before anything is
  // loaded from it. The hooks are registered before the first frame; of the two frames, one sets
  // the unit up and the other updates it once.
  void start(const qelosbwriter::Package& unitPackage = qeldemo::skarleWarUrnPackage()) {
    addPackage(qeldemo::kSkarleWarUrnPackage, unitPackage);
    pilot = place(new cUnitPilot, 5);
    game->setPlayer(pilot);
    game->setGuestInfoPlayer(pilot);
    hooks = new cPlSkarlePlayerHooks(pilot, pilot->unit.get());
    info->setPlayerHooks(pilot, hooks.get());
    frames(2);
  }
  Unit& unit() { return *pilot->unit; }
  QelVec3 base() { return unit().mDefault->mBase; }
  float distanceFromBase(int32_t bit) {
    const QelVec3 d = unit().getBitPos(bit) - base();
    return std::sqrt(d.x * d.x + d.y * d.y);
  }
  // Reads the first component of the added colour: 0 is the normal look, 1 the full flash.
  float bitFlash(int32_t bit) { return unit().mInfo->mBits[bit]->mSeq.get()->mParams.mLocalAddColor[0]; }
  float pibBoFlash() { return unit().mInfo->mPibBo->mSeq.get()->mParams.mLocalAddColor[0]; }

  cGameManager* game = nullptr;
  cPlSkarleInformation* info = nullptr;
  cUnitPilot* pilot = nullptr;
  cPlSkarlePlayerHooks::SPtr hooks;
};

TEST_F(SupportUnit, EightBitsRideTheFormationNodesAroundTheBase) {
  start();
  for (int32_t i = 0; i < Unit::kBitCount; ++i)
    EXPECT_NEAR(distanceFromBase(i), kRadius, 0.01f) << "bit " << i;
  const QelVec3 first = unit().getBitPos(0);
  // The radius must hold while the height changes, so the bits circle the base instead of drifting
  // away from it.
  frames(30);
  EXPECT_NEAR(distanceFromBase(0), kRadius, 0.01f);
  EXPECT_GT(std::fabs(unit().getBitPos(0).y - first.y), 1.0f) << "the formation turns";
  // Valid indices run from 0 to 7. The next one has to give a zero vector.
  EXPECT_EQ(unit().getBitPos(8), QelVec3()) << "past the eighth bit";
}

TEST_F(SupportUnit, ABitWithoutRotationNodesIsLeftWhereItWas) {
  qelosbwriter::Package p = qeldemo::skarleWarUrnPackage();
  // The replacement track leaves out the nodes of bit 3. The package is changed before start()
  // adds it.
  for (qelosbwriter::Track& t : p.tracks)
    if (t.name == "Move_Bit_Side_Default") t = qeldemo::skarleFormationTrack(t.name, kRadius, 240.0f, {3});
  start(p);
  // With no node to follow, the bit keeps its initial zero position, and its neighbour is still
  // placed as usual.
  EXPECT_EQ(unit().getBitPos(3), QelVec3()) << "never placed";
  EXPECT_NEAR(distanceFromBase(2), kRadius, 0.01f);
}

TEST_F(SupportUnit, OneControllerAtATimeAndARepeatedRequestKeepsTheRunningOne) {
  start();
  auto a = unit().requestController(pilot, cTestWeaponA::staticDTI());
  ASSERT_TRUE(a);
  EXPECT_EQ(pilot->unit->switchSounds, 1);
  EXPECT_EQ(unit().requestController(pilot, cTestWeaponA::staticDTI()), a) << "the running weapon is not restarted";
  EXPECT_EQ(pilot->unit->switchSounds, 1) << "and plays no second switch sound";
  auto* weapon = static_cast<cTestWeaponA*>(a.get());
  // Remembered to show who moves the bits: the test weapon does not, and the default formation
  // must pause while a weapon runs.
  const QelVec3 held = unit().getBitPos(0);
  frames(10);
  EXPECT_EQ(weapon->updates, 10);
  EXPECT_EQ(unit().getBitPos(0), held) << "the default formation does not place the bits meanwhile";

  auto b = unit().requestController(pilot, cTestWeaponB::staticDTI());
  EXPECT_NE(b, a);
  EXPECT_EQ(pilot->unit->switchSounds, 2);
  // The old weapon can still be read here because the shared pointer a holds it, although the unit
  // has already moved on to the other one.
  EXPECT_TRUE(weapon->messages.empty()) << "the old one is dropped without a finish message";
  a.reset();

  b->onMessage(pilot, unit().mInfo.get(), Unit::kMsgFinish);
  // The test gives up its own reference, so that only the unit decides how long the finished
  // controller lives.
  b.reset();
  frames(1);
  EXPECT_FALSE(unit().mWeapon) << "a finished controller is released";
  EXPECT_NEAR(distanceFromBase(0), kRadius, 0.01f) << "and the default formation takes the bits again";
}

TEST_F(SupportUnit, AWeaponChangeFlashesTheBitsAndThePibBoWhiteForFourFrames) {
  start();
  EXPECT_EQ(bitFlash(0), 0.0f);
  info->mSideWeapon = 2;
  frames(1);
  for (int32_t i = 0; i < Unit::kBitCount; ++i) EXPECT_FLOAT_EQ(bitFlash(i), 1.0f) << "bit " << i;
  EXPECT_FLOAT_EQ(pibBoFlash(), 1.0f);
  // The flash loses a quarter a frame, reaching 0 on the fourth. The fifth value checks that it
  // stays there and does not run below zero.
  for (float expected : {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}) {
    frames(1);
    EXPECT_FLOAT_EQ(bitFlash(5), expected);
  }
  // The earlier flash has faded out completely by now, so any colour on the PibBo could only come
  // from this second change.
  unit().mPibBo->mMode = 1;
  info->mSideWeapon = 3;
  frames(1);
  EXPECT_FLOAT_EQ(bitFlash(5), 1.0f);
  EXPECT_EQ(pibBoFlash(), 0.0f) << "no flash on the PibBo in the Cantra mode";
}

TEST_F(SupportUnit, TheCantraModeSavesTheMusicPlaysTheSongAndRestoresItWhenTheGaugeRunsOut) {
  start();
  cScene* scene = mScene.get();
  scene->playBGM(0.0f, 0x1111, 0x8000);
  // 0.4 is chosen to last exactly five frames: one runs just below, the other four after the music
  // checks.
  info->gauge(1) = 0.4f;
  unit().mPibBo->mMode = 1;
  frames(1);
  EXPECT_EQ(mApp->mBgmCue, Unit::kSongCue);
  EXPECT_EQ(mApp->mBgmId, Unit::kSongId);
  EXPECT_EQ(unit().mSavedBgm.id, 0x1111);
  EXPECT_EQ(scene->getBGM(), cScene::BGMPair(0x1111, 0x8000)) << "the scene reports the held music";
  ASSERT_NE(unit().mModeEffect.get(), nullptr) << "the aura";
  // Holds the aura beyond the mode, so that its removal can be checked after the unit has dropped
  // it.
  cEffSkarleModeCantra::SPtr aura(unit().mModeEffect.get());

  scene->playBGM(0.0f, 0x2222, 0x8000);
  EXPECT_EQ(mApp->mBgmCue, Unit::kSongCue) << "area music waits while the song plays";
  EXPECT_EQ(unit().mSavedBgm.id, 0x2222) << "and is remembered";
  scene->stopBGM(0.0f);
  EXPECT_EQ(mApp->mBgmCue, Unit::kSongCue) << "nor is the song stopped";

  frames(4);
  EXPECT_EQ(unit().mPibBo->mMode, 0) << "0.08 a frame: five frames drain 0.4";
  EXPECT_EQ(mApp->mBgmCue, 0x2222) << "the remembered music comes back";
  frames(1);
  EXPECT_TRUE(aura->isKill());

  unit().mPibBo->mMode = 1;
  info->gauge(1) = 100.0f;
  // Stops the music at the application and not through the scene. The mode then starts in silence
  // and has nothing to bring back when it ends.
  mApp->stopBGM(0.0f);
  frames(1);
  EXPECT_EQ(mApp->mBgmCue, Unit::kSongCue);
  unit().mPibBo->mMode = 0;
  frames(1);
  EXPECT_EQ(mApp->mBgmCue, -1) << "no music was playing: the song fades out";
}

TEST_F(SupportUnit, DuringAnEventTheGaugeIsNotDrained) {
  start();
  info->gauge(1) = 50.0f;
  unit().mPibBo->mMode = 1;
  // The key lock stands for the event. The mode itself stays on, so a gauge still at exactly 50
  // shows that only the drain is paused.
  mScene->setPlayerKeyLock(true);
  frames(10);
  EXPECT_EQ(info->gauge(1), 50.0f);
  mScene->setPlayerKeyLock(false);
  frames(1);
  EXPECT_LT(info->gauge(1), 50.0f);
}

// Four situations are tried in turn: two demo flags, a warp flag and a pilot with no HP. In each
// one the mode ends while the unit is suspended, and the saved music must not replace the song.
TEST_F(SupportUnit, AfterADemoAWarpOrDeathTheMusicIsLeftAlone) {
  for (int32_t which = 0; which < 4; ++which) {
    start();
    mScene->playBGM(0.0f, 0x1111, 0x8000);
    unit().mPibBo->mMode = 1;
    info->gauge(1) = 100.0f;
    frames(1);
    ASSERT_EQ(mApp->mBgmCue, Unit::kSongCue) << which;
    if (which == 0) game->getDemo()->mDemoFlags |= 1u;
    if (which == 1) game->getDemo()->mDemoFlags |= 2u;
    if (which == 2) game->mWarp->mFlags |= 1u << 8;
    if (which == 3) pilot->setHp(0, 8);
    // One frame passes with the condition set before the mode is switched off, so the unit is
    // already suspended when it sees the end.
    frames(1);
    unit().mPibBo->mMode = 0;
    frames(2);
    EXPECT_EQ(mApp->mBgmCue, Unit::kSongCue) << "case " << which << ": the song is kept";
    EXPECT_TRUE(Unit::isWarUrnSuspended(pilot)) << which;
    // The flags live outside the pilot and would carry over into the next pass. The demo is
    // checked for null because cases 2 and 3 do not ask for one.
    if (EvCmdSeq::cDemo* demo = game->peekDemo()) demo->mDemoFlags = 0;
    game->mWarp->mFlags = 0;
    pilot->setKill(true);
    frames(2);
    mApp->stopBGM(0.0f);
  }
  // Without a player there is nothing to suspend, so null must be accepted and answered with
  // false.
  EXPECT_FALSE(Unit::isWarUrnSuspended(nullptr));
}

TEST_F(SupportUnit, AUnitThatGoesDuringTheSongPutsTheSavedMusicBack) {
  start();
  mScene->playBGM(0.0f, 0x1111, 0x8000);
  info->gauge(1) = 100.0f;
  unit().mPibBo->mMode = 1;
  frames(1);
  ASSERT_EQ(mApp->mBgmCue, Unit::kSongCue);
  pilot->setKill(true);
  // The fixture's plain pointer is cleared because the frames that follow may free the pilot. The
  // mode is never ended here; the unit's own removal has to restore the music.
  pilot = nullptr;
  frames(2);
  EXPECT_EQ(mApp->mBgmCue, 0x1111);
}

}  // namespace
