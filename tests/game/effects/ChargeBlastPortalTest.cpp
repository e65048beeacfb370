// The second vehicle's charge aura and palette flash, the special-attack
// demo's blasts and commands, and the dimension portal's cycle with the
// boss flags. The second vehicle is a stand-in registered under its class
// name only in this program.
#include <bit>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cEventNotices.h"
#include "game/effects/cEffPilotReads.h"
#include "game/effects/cEffSMAOmelleControl.h"
#include "game/effects/cEffSPL.h"
#include "game/effects/cEffWorkAxelBlastDemo.h"
#include "game/effects/cEffWorkDimensionWarp.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudWorkAxelBlastDemo.h"
#include "game/hud/cHudWorkAxelBlastTalk.h"
#include "game/players/cPlSMABase.h"
#include "tests/game/effects/EffectsTestEnv.h"
#include "tests/game/effects/StandInRecords.h"
#include "tools/demo/QelDemoPlayerEffects.h"
#include "tools/demo/QelDemoShots.h"

namespace {

// The second pilot's vehicle as its effects read it: a body playing
// palette animations, an aim byte, and the effect control run each frame.
struct StandInOmelle : cPlSMABase, cOmelleRead {
  const QelDTI* getDTI() const override { return &gStandInOmelleRecord; }
  // The body and the charge sound are set up once, before the loop; after that each frame runs one
  // update of the effect control. The control calls back into this object for the aim, the body
  // and the palette group.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    body.load(qeldemo::kDorranPackage, this, 20);
    control->mSound->setup(this, cEffSMAOmelleControl::kChargeSound, kSoundGroup);
    for (;;) {
      control->update(this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  uint8_t omelleAim() override { return aim; }
  QelObjSeq* omelleBody() override { return body.get(); }
  uint32_t omellePaletteGroup() override { return hashName("Pl_Dorran_01.osp"); }
  // Counts the requests for the charge sound before passing every request on to the base, so a
  // test can tell that the aura asked for its sound without listening to any audio.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) override {
    if (label == cEffSMAOmelleControl::kChargeSound) ++chargeSounds;
    cPlSMABase::playSound(out, label, group, delay, priority);
  }
  cObjSeq body;
  cEffSMAOmelleControl::SPtr control{new cEffSMAOmelleControl};
  uint8_t aim = 0;
  int chargeSounds = 0;
};

// Only the boss record is answered; the other states are null. The record is a plain member, so a
// test changes its flags between two frames and the portal reads them in the next one.
struct BossLink : cEventStateLink {
  cEventPlDeadRecord* plDeadState(EvCmdSeq::cDemo&) override { return nullptr; }
  int32_t* warpKind(EvCmdSeq::cDemo&) override { return nullptr; }
  cEventBossRecord* bossState(EvCmdSeq::cDemo&) override { return &boss; }
  cEventWormholeRecord* wormholeState(EvCmdSeq::cDemo&) override { return nullptr; }
  cEventBossRecord boss;
};

constexpr uint32_t kChargeCode = 0x08000000u;  // the special floor: map-code kind 15

class ChargeBlastPortalTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    for (const char* name : {qeldemo::kOmelleEffectPackage, qeldemo::kBlastDemoPackage, qeldemo::kPortalPackage})
      addPackage(name, qeldemo::playerEffectPackage(name));
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
    addPackage(qeldemo::kDorranPackage, qeldemo::playerEffectPackage(qeldemo::kDorranPackage));
    setupMapCodeTable(false);
    // The link is a member of this fixture while the pointer to it is global. TearDown clears the
    // pointer first, so nothing can reach the link once the fixture is gone.
    setEventStateLink(&link);
    ASSERT_NE(getGameManager()->getDemo(), nullptr);
  }
  void TearDown() override {
    setEventStateLink(nullptr);
    EffectTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // One screen whose cells all carry the code.
  void floor(uint32_t code) {
    // The map is 15 rows of 26 cells, each the letter 'c', and the code is bound to that letter.
    // Wherever the vehicle stands on the screen, it is on the code being tested.
    startStageScroll(qelscroll::terrainMap(std::vector<std::string>(15, std::string(26, 'c')), {{'c', code}}));
  }
  StandInOmelle* omelle() { return actorAt({100, 60, 0}, new StandInOmelle); }
  BossLink link;
};

TEST_F(ChargeBlastPortalTest, TheAuraShowsInAChargeZoneOnlyWhilePointsRemainToGain) {
  struct Case {
    uint32_t code;
    uint8_t sp;
    bool aura;
  };
  // The first row has both conditions and shows the aura. The second has the right floor but a
  // full gauge of 100, the third has points to gain but another floor code, so each of them lacks
  // just one condition.
  for (const Case c : {Case{kChargeCode, 10, true}, Case{kChargeCode, 100, false}, Case{0x10, 10, false}}) {
    SCOPED_TRACE(c.code);
    floor(c.code);
    // Written before the vehicle is made. The check of getSpRef() below confirms that the vehicle
    // reads this value and that four frames have not changed it.
    getGameManager()->mGameRecord[cGameManager::kRecGauge] = c.sp;
    StandInOmelle* v = omelle();
    frames(4);
    ASSERT_NE(v->getSpRef(), nullptr);
    ASSERT_EQ(*v->getSpRef(), c.sp);
    EXPECT_EQ(v->control->mAura.get() != nullptr, c.aura);
    EXPECT_EQ(v->chargeSounds > 0, c.aura);
    // The vehicle is killed and given a frame to go, so the next row's floor and gauge meet a new
    // vehicle with a sound count of zero.
    v->setKill(true);
    frames(1);
  }
}

TEST_F(ChargeBlastPortalTest, ShotsWithinSixFramesKeepTheFlashPaletteWithoutRestartingIt) {
  floor(0);
  StandInOmelle* v = omelle();
  frames(2);
  ASSERT_EQ(v->control->mPaletteAnime, hashName("Wait"));
  QelPaletteAnimePlayer* wait = v->body.get()->paletteAnimes().front().get();
  v->control->fireMuzzleFlash(v, {100, 60, 0});
  frames(1);
  EXPECT_EQ(v->control->mPaletteAnime, hashName("MuzzleFlash"));
  // The flash replaces the waiting palette instead of being stacked on it, so front() is the
  // player that is showing.
  ASSERT_EQ(v->body.get()->paletteAnimes().size(), 1u);
  QelPaletteAnimePlayer* flash = v->body.get()->paletteAnimes().front().get();
  EXPECT_NE(flash, wait);
  frames(3);
  v->control->fireMuzzleFlash(v, {100, 60, 0});
  // This brings the count to eight frames since the first shot but only four since the second. The
  // palette still shows because the second shot began the six frames again, and the unchanged
  // player pointer proves that the animation itself ran on.
  frames(4);
  EXPECT_EQ(v->body.get()->paletteAnimes().front().get(), flash) << "not restarted";
  // Now seven frames have passed since the second shot, one more than the six, so the waiting
  // palette is back.
  frames(3);
  EXPECT_EQ(v->control->mPaletteAnime, hashName("Wait"));
}

TEST_F(ChargeBlastPortalTest, TheAimPicksTheFlashTrackAndItsAngle) {
  floor(0);
  StandInOmelle* v = omelle();
  frames(1);
  struct Case {
    uint8_t aim;
    const char* track;
    float angle;
  };
  // Aims 0 and 2 share one track and differ only in the angle given to the material control, while
  // aim 1 has a track of its own and no turn.
  for (const Case c : {Case{1, "G-Crusher_MuzzleFlash_RightUp", 0}, Case{2, "G-Crusher_MuzzleFlash_Right", 90},
                       Case{0, "G-Crusher_MuzzleFlash_Right", 0}}) {
    v->aim = c.aim;
    v->control->fireMuzzleFlash(v, {100, 60, 0});
    frames(1);
    // The flash is looked up among the children of group 8. Killed ones are passed over, so a
    // flash on its way out is not taken for the new one.
    cEffSPLMF* flash = nullptr;
    for (const QelTaskNode::SPtr& n : group(8)->getChildren())
      if (auto* f = cEffSPLMF::dtiCast(n.get()); f != nullptr && !f->isKill()) flash = f;
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->seq()->trackHash(), hashName(c.track)) << int(c.aim);
    EXPECT_EQ(flash->mMatControl->mAngle, c.angle) << int(c.aim);
    // Removed before the next aim is set, so that the next search can only find the flash of its
    // own shot.
    flash->setKill(true);
    frames(1);
  }
}

TEST_F(ChargeBlastPortalTest, ABlastRisesEverySixFramesInTenSlotsAndNoneOutlives32) {
  cEffWorkAxelBlastDemo::SPtr demo(new cEffWorkAxelBlastDemo);
  place(demo.get(), 8);
  // Bit k is set once slot k has held a blast. All ten slots together give 0x3FF.
  uint32_t seen = 0;
  for (int f = 1; f <= 120; ++f) {
    frames(1);
    // With a blast every six frames and a life of 32, the ages alive together can be 2, 8, 14, 20,
    // 26 and 32, which makes six.
    EXPECT_LE(demo->liveBlasts(), 6) << "frame " << f;
    for (int k = 0; k < cEffWorkAxelBlastDemo::kSlotCount; ++k) {
      if (demo->mBlasts[k].get() != nullptr) seen |= 1u << k;
      if (demo->mBlasts[k].get() != nullptr) EXPECT_LE(demo->mBlastTimes[k], 33.0f) << "frame " << f;
    }
  }
  EXPECT_EQ(seen, 0x3FFu) << "every slot served in turn";
  // Twenty blasts are two full rounds of the ten slots, so the next slot is the first again.
  EXPECT_EQ(demo->mNextSlot, 0u) << "20 blasts in 120 frames";
}

TEST_F(ChargeBlastPortalTest, TheDemoShowsItsFlashWhileTheHudShowsItAndPassesItsCommandsOn) {
  cEffWorkAxelBlastDemo::SPtr demo(new cEffWorkAxelBlastDemo);
  place(demo.get(), 8);
  frames(2);
  cHudWorkAxelBlastDemo* hud = demo->mHud.get();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->getParent(), group(cEffWorkAxelBlastDemo::kHudLayer));
  EXPECT_EQ(demo->mHit.get()->mParams.mVisible, 0);
  EXPECT_EQ(demo->mParticle.get(), nullptr);
  // The flag is set by hand, and the next frame must turn the hit sequence visible and bring in
  // the particle.
  demo->mHitFlags |= cHitWork::kHitEnable;
  frames(1);
  EXPECT_EQ(demo->mHit.get()->mParams.mVisible, 1);
  EXPECT_NE(demo->mParticle.get(), nullptr);
  EXPECT_NE(demo->mExplosion.get(), nullptr);
  EvCmdSeq::cDemo* events = getGameManager()->getDemo();
  // Messages are addressed by this name, so the demo must already be registered under it before
  // any of the sends below can arrive.
  ASSERT_EQ(events->findWork(hashName("AXEL_BLAST_EFF")), demo.get());
  // Command 7 goes on to the HUD with its last argument choosing the action: 0 requests the start,
  // 3 the shot, and 4 switches the sound off. The results are read without stepping a frame, so
  // the command is passed on within the call.
  events->sendWorkMessage(hashName("AXEL_BLAST_EFF"), 7, 0);
  EXPECT_EQ(hud->mStartRequest, 1);
  events->sendWorkMessage(hashName("AXEL_BLAST_EFF"), 7, 3);
  EXPECT_EQ(hud->mShootRequest, 1);
  events->sendWorkMessage(hashName("AXEL_BLAST_EFF"), 7, 4);
  EXPECT_EQ(hud->mSoundOn, 0);
  // Another command is the actor's own: 0 sets x.
  events->sendWorkMessage(hashName("AXEL_BLAST_EFF"), 0, std::bit_cast<uint32_t>(77.0f));
  // The argument is a 32-bit integer, so the float travels as its bit pattern and comes out again
  // as exactly 77.
  EXPECT_FLOAT_EQ(demo->mObjController.mPosition.x, 77.0f);
}

TEST_F(ChargeBlastPortalTest, APortalMadeAfterTheAppearanceFlagStartsClosedAndOpensAfterTheBossDeath) {
  // Set before the portal exists, so its first frames already find the flag and it starts in the
  // closed wait.
  link.boss.mFlags = cEventBossRecord::kAppearanceGo;
  cEffWorkDimensionWarp::SPtr portal(new cEffWorkDimensionWarp);
  place(portal.get(), 8);
  frames(2);
  EXPECT_EQ(portal->mActionHash, hashName("coCloseWait"));
  frames(30);
  EXPECT_EQ(portal->mActionHash, hashName("coCloseWait"));
  // Both flags change before the next frame is stepped, so the portal sees the two changes
  // together.
  link.boss.mFlags |= cEventBossRecord::kDeathEnded;
  link.boss.mFlags &= ~cEventBossRecord::kAppearanceGo;
  frames(2);
  EXPECT_EQ(portal->mActionHash, hashName("coPlaySeq"));
  EXPECT_EQ(portal->mSeq.get()->trackHash(), hashName("Open_S"));
  // The length of the opening track plus two frames is enough to play it out and move on to the
  // waiting track.
  frames(static_cast<uint32_t>(qeldemo::kPlayerEffectLength) + 2);
  EXPECT_EQ(portal->mSeq.get()->trackHash(), hashName("Wait_S"));
  // The death flag is still set here, and the portal closes all the same once the appearance flag
  // returns.
  link.boss.mFlags |= cEventBossRecord::kAppearanceGo;
  frames(2);
  EXPECT_EQ(portal->mSeq.get()->trackHash(), hashName("Close_S"));
  // Far off the screen it ends.
  portal->setPosition(5000.0f, 0.0f, 0.0f);
  frames(2);
  EXPECT_TRUE(ended(portal.get()));
}

}  // namespace
