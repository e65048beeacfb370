// The demo data's player and vehicle effect packages as the effects play
// them: loaded from the demo data folder the way a scene loads them, every
// track the tyres, the vehicle effects, the dimension move, the charge
// aura, the blast demo, the portal and the top-view pilot effects ask for
// exists and shows its nodes, and the palettes they play are there.
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "game/actor/cObjSeq.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/demo/QelDemoPlayerEffects.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoTank.h"
#include "tools/demo/QelDemoWriter.h"

namespace {

// One package with the tracks to look for and, where it has them, its palettes. An entry that
// lists palettes must name their group too: without palettes the palette loop in the test does not
// run, so a null group is never hashed.
struct Wanted {
  const char* package;
  std::vector<const char*> tracks;
  const char* paletteGroup = nullptr;
  std::vector<const char*> palettes = {};
};

// Built once and shared by SetUp and the test, so the packages loaded and the packages searched
// are the same. A new entry here is loaded and checked without any other change.
const std::vector<Wanted>& wanted() {
  static const std::vector<Wanted> list = {
      {qeldemo::kTankTirePackage,
       {"Rolling", "Mudguard", "Mudguard_Rear", "Dive_Start", "Dive", "Dive_End", "Hovering_Start", "Hovering",
        "Hovering_End", "Spiral_Start", "Spiral", "Spiral_Naname", "Spiral_End"},
       "Pl_G-Vantor_02.osp",
       {"Wait", "Damage", "MuzzleFlash", "SystemCrash_Start", "SystemCrash", "SystemCrash_End",
        "SystemCrash_Damage", "SystemCrash_MuzzleFlash", "Burn_Start", "Burn", "Burn_End"}},
      {qeldemo::kTankEffectPackage,
       {"Hover", "Hover_End", "R-Junp_Wall", "Dive", "Vernier", "G-Vantor", "SPCharge_Particle_S",
        "SPCharge_Particle_M", "SPCharge_Particle_L"}},
      {qeldemo::kShellPackage,
       {"KeyRifle_MuzzleFlash", "G-Crusher_MuzzleFlash_Right", "G-Crusher_MuzzleFlash_RightUp",
        "NormalShot_MuzzleFlash_Right", "NormalShot_MuzzleFlash_RightUp", "A-Cluster_MuzzleFlash_Right",
        "A-Cluster_MuzzleFlash_RightUp", "R-Buster_MuzzleFlash_Right", "R-Buster_MuzzleFlash_RightUp"}},
      {qeldemo::kLismeEffectPackage, {"EFF_DDF_CatFilter", "EFF_DDF_Ring", "EFF_DDF_Hamon", "EFF_DDF_nikukyu"}},
      {qeldemo::kOmelleEffectPackage, {"SPCharge", "W.Booster", "W.Booster_End"}},
      {qeldemo::kBlastDemoPackage, {"hit", "elec_eff", "particle", "explosion_little", "blast"}},
      {qeldemo::kPortalPackage, {"Open_S", "Wait_S", "Close_S"}},
      {qeldemo::kDorranPackage,
       {"Light_Helmet", "Counter_Mantle", "A-CHANGER_Start", "A-CHANGER", "Water_Move", "Water_Stay",
        "LeftDown_Counter_Mantle", "Down_Counter_Mantle", "RightDown_Counter_Mantle", "Left_Counter_Mantle",
        "Right_Counter_Mantle", "LeftUp_Counter_Mantle", "Up_Counter_Mantle", "RightUp_Counter_Mantle"},
       "Pl_Dorran_01.osp",
       {"Wait", "MuzzleFlash", "Damage", "Counter", "Counter_MuzzleFlash", "Counter_Damage", "A-CHANGER",
        "A-CHANGER_MuzzleFlash", "A-CHANGER_Damage"}},
      {qeldemo::kCounterPackage, {"Counter01", "Counter02"}},
      {qeldemo::kTopShellPackage,
       {"Lv1_MuzzleFlash_Right", "Lv1_MuzzleFlash_RightUp", "Lv1_MuzzleFlash_Up", "Lv5_Life", "Lv7_01_Charge",
        "Lv7_02_Charge", "Lv7_03_Charge"}},
  };
  return list;
}

class DemoPlayerEffectsTest : public GameTest {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp, so both settings are in place
  // when GameTest::SetUp begins.
  DemoPlayerEffectsTest() {
    mExtraSingletons = {"QelSStorageEng"};
    mWriteData = &writeDemoDataOnce;
  }
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    for (const Wanted& w : wanted()) {
      QelResUpdaterLoadOSB::SPtr loader(new QelResUpdaterLoadOSB(w.package));
      ASSERT_TRUE(mEngine->runUntil(
          [&] {
            // The wait ends on failure as well as on success. An unreadable package is then
            // reported by the status check below instead of running into the limit of 60. The
            // resource is tested for null before it is asked whether it is ready.
            return loader->status() == QelResUpdater::kStatusUnreadable ||
                   (loader->resource() && loader->resource()->isReady());
          },
          60, w.package));
      ASSERT_NE(loader->status(), QelResUpdater::kStatusUnreadable) << w.package;
      // The loader goes out of scope at the end of each round, so the resource is kept in the
      // fixture's list for the test to use.
      mPackages.push_back(loader->resource());
    }
    frames(1);
  }
};

TEST_F(DemoPlayerEffectsTest, EveryTrackAndPaletteTheEffectsPlayIsInTheDemoData) {
  cWork* holder = place(new cWork, 8);
  for (const Wanted& w : wanted()) {
    for (const char* track : w.tracks) {
      SCOPED_TRACE(testing::Message() << w.package << " " << track);
      // Each track gets a sequence of its own, so the nodes counted below cannot be left over from
      // the track before.
      cObjSeq seq;
      seq.load(w.package, holder, 20);
      ASSERT_NE(seq.get(), nullptr);
      // A missing track gives null. This check ends the whole test at the first one, and the trace
      // names the package and track; a missing palette is only noted and the loop goes on.
      ASSERT_NE(seq.play(hashName(track)), nullptr);
      frames(1);
      EXPECT_FALSE(seq.get()->usedNodes().empty()) << "the track shows its nodes";
      // Every palette is tried on every track of its package, because a palette can be played
      // whichever track is showing. The first package alone makes 13 tracks times 11 palettes, or
      // 143 lookups.
      for (const char* palette : w.palettes)
        EXPECT_NE(seq.get()->playPaletteAnime(hashName(w.paletteGroup), hashName(palette)), nullptr) << palette;
    }
  }
}

}  // namespace
