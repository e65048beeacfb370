// The guest's palette rule on a pilot's body as it plays: the muzzle flash
// over the song mode over "Wait", restarted only on a change.
#include <gtest/gtest.h>

#include "game/guest/cPl_PaletteControlBase.h"
#include "tests/game/support/TestPlayer.h"

namespace {

// The pilot loads its body from this name, so the package must be filed under it before the pilot
// takes its first step.
constexpr const char* kPackage = "GuestPalette.osb";
constexpr uint32_t kFlash = hashName("MuzzleFlash"), kCantra = hashName("ModeCantra");
// The colours differ in their lowest byte alone, and none is 0, so one colour is enough to tell
// which animation is showing, and 0 can stand for none.
constexpr uint32_t kWaitColour = 0xff000011u, kDamageColour = 0xff000022u, kFlashColour = 0xff000033u,
                   kCantraColour = 0xff000044u;

// Four rows of 256 colours at 4 bytes each, all zero, with the visible colours coming from the
// group. Each animation refers to a colour by its place in the group's list (0 wait, 1 damage, 2
// flash, 3 song mode), so the list and the animations must keep the same order.
qelosbwriter::Package palettePackage() {
  qelosbwriter::Package p = playertest::playerPackage();
  p.paletteRows = 4;
  p.palette.assign(size_t{256} * 4 * 4, 0);
  p.paletteGroups = {{playertest::kGroup,
                      0,
                      0,
                      1,
                      {kWaitColour, kDamageColour, kFlashColour, kCantraColour},
                      {{playertest::kWait, 0, {{0, 1}}},
                       {playertest::kDamage, 0, {{1, 1}}},
                       {kFlash, 0, {{2, 1}}},
                       {kCantra, 0, {{3, 1}}}}}};
  return p;
}

// A pilot whose body carries the guest's palettes and whose frame step runs
// the palette control.
class cPalettePilot : public cTestPlayer {
 public:
  // The sequence and the palette group are set up once, before the loop, because update works on
  // them from its first call. After that there is one choice a frame, which is what lets the tests
  // count timer steps in frames.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    body.load(kPackage, this, 18);
    body.play(hashName("main"));
    mSubObjSeq = body.get();
    mBlinkPaletteGroup = playertest::kGroup;
    for (;;) {
      control->update();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // Takes the last animation in the list, the newest one, and gives null when none runs. Comparing
  // this pointer across frames tells whether an animation was restarted.
  const QelPaletteAnimePlayer* running() const {
    return mSubObjSeq && !mSubObjSeq->paletteAnimes().empty() ? mSubObjSeq->paletteAnimes().back().get() : nullptr;
  }
  // Rebuilds the word from its bytes, lowest first: 0x11, 0, 0, 0xff become 0xff000011. The top
  // byte is widened before the shift so that it does not run into the sign bit of an int.
  uint32_t colour() const {
    const QelPaletteAnimePlayer* a = running();
    const uint8_t* c = a ? a->palette() : nullptr;
    return c ? static_cast<uint32_t>(c[0] | c[1] << 8 | c[2] << 16 | uint32_t{c[3]} << 24) : 0;
  }
  cPlSkarle_PaletteControl::SPtr control{new cPlSkarle_PaletteControl};
};

class GuestPalette : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    addPackage(kPackage, palettePackage());
    pilot = place(new cPalettePilot, 5);
    // The control has to know its pilot before the first frame, since without one it makes no
    // choice.
    pilot->control->mPlayer = pilot;
    frames(1);
  }
  cPalettePilot* pilot = nullptr;
};

// Both modes are on at once in the middle part, which shows the order of rank. The song mode stays
// set all along, so its palette returns by itself when the flash timer runs out.
TEST_F(GuestPalette, TheFlashWinsOverTheSongModeAndEachChangeRestartsTheAnimation) {
  EXPECT_EQ(pilot->running(), nullptr) << "\"Wait\" is the state it starts in: nothing to restart";
  pilot->control->mModeCantra = 1;
  frames(1);
  EXPECT_EQ(pilot->colour(), kCantraColour);
  const QelPaletteAnimePlayer* cantra = pilot->running();
  pilot->control->mMuzzleFlashTimer = 3.0f;
  frames(1);
  EXPECT_EQ(pilot->colour(), kFlashColour);
  const QelPaletteAnimePlayer* flash = pilot->running();
  EXPECT_NE(flash, cantra);
  // This puts the timer back to 3. The next frame and the two after it use it up, and the fourth
  // frame falls back to the song mode.
  pilot->control->mMuzzleFlashTimer = 3.0f;
  frames(1);
  EXPECT_EQ(pilot->running(), flash) << "setting the timer again does not restart the flash";
  frames(2);
  EXPECT_EQ(pilot->colour(), kFlashColour) << "a timer of 3 shows the flash in three choices";
  frames(1);
  EXPECT_EQ(pilot->colour(), kCantraColour) << "then the song mode's palette again";
  EXPECT_NE(pilot->running(), flash);
  pilot->control->mModeCantra = 0;
  frames(1);
  EXPECT_EQ(pilot->colour(), kWaitColour);
  EXPECT_EQ(pilot->mSubObjSeq->paletteAnimes().size(), 1u) << "the running animations are dropped first";
}

// The song mode is chosen before the overlay exists, so the overlay does not learn of it and keeps
// "Wait". The next change, to the flash, is the first choice it receives, and only its normal
// animation is replaced.
TEST_F(GuestPalette, TheBlinkOverlayTakesTheChoiceOnceItExists) {
  pilot->control->mModeCantra = 1;
  frames(1);
  pilot->playDamageBlink(playertest::kPackage);
  ASSERT_TRUE(pilot->mDamageBlink);
  EXPECT_EQ(pilot->mDamageBlink->mNormalAnime, playertest::kWait) << "created later: the default names";
  pilot->control->mMuzzleFlashTimer = 1.0f;
  frames(1);
  EXPECT_EQ(pilot->mDamageBlink->mNormalAnime, kFlash);
  EXPECT_EQ(pilot->mDamageBlink->mDamageAnime, playertest::kDamage);
}

// The pilot keeps calling update each frame, so the unchanged 5 shows that the control returns
// before it counts down.
TEST_F(GuestPalette, WithoutAPlayerTheTimerDoesNotRunDown) {
  pilot->control->mPlayer = nullptr;
  pilot->control->mMuzzleFlashTimer = 5.0f;
  frames(3);
  EXPECT_EQ(pilot->control->mMuzzleFlashTimer, 5.0f);
  EXPECT_EQ(pilot->running(), nullptr);
}

}  // namespace
