#pragma once
// Fixture of the cockpit tests: a running scene with the demo's cockpit,
// icon and counter packages filed, a test player of the kind asked for, the
// weapon keys pressed through the keyboard configuration, and cockpits that
// note the cues they play.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudPL.h"
#include "game/hud/cHudPLBooter.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoCockpits.h"

// A cockpit of class C that keeps the labels of the sounds it plays.
template <class C>
struct Recording : C {
  using C::C;
  void playSound(cWork::SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) override {
    cues.push_back(label);
    C::playSound(out, label, group, delay, priority);
  }
  int count(uint32_t cue) const { return static_cast<int>(std::count(cues.begin(), cues.end(), cue)); }
  std::vector<uint32_t> cues;
};

class CockpitTest : public PlayerSceneTest {
 protected:
  static constexpr int32_t kHudLayer = 18;

  CockpitTest() { mExtraSingletons = {"QelSInputEng"}; }
  void SetUp() override {
    PlayerSceneTest::SetUp();
    for (const auto& [name, package] : qeldemo::cockpitPackages()) addPackage(name, package);
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    gHudPLVisible = true;
    gHudPLBootParam.reset();
  }
  void TearDown() override {
    mEngine->releaseKeys();
    gHudPLBootParam.reset();
    gHudPLVisible = true;
    PlayerSceneTest::TearDown();
  }

  // A player of the kind with the hit points, made the current one.
  cTestPlayer* playerOfKind(int32_t kind, int32_t hp) {
    game->setPlayerKind(kind);
    const auto form = kind % 3 == 0 ? cTestPlayer::kVehicle : cTestPlayer::kPilot;
    cTestPlayer* p = player(form, QelVec3(100, 100, 0), static_cast<uint8_t>(kind),
                            kind % 3 == 2 ? cActWork::kViewTop : cActWork::kViewSide);
    frames(1);
    p->setHp(hp, 16);
    return p;
  }
  // A cockpit of class C for the form, on the HUD layer; it runs from the
  // next frame.
  template <class C>
  Recording<C>* cockpit(int32_t form) {
    auto* hud = new Recording<C>(0, form, 0, 0);
    hud->attachToLayer(mScene.get(), kHudLayer);
    return hud;
  }

  // A player of the kind and its cockpit, one frame in.
  template <class C>
  Recording<C>* start(int32_t kind, int32_t hp = 8) {
    pilot = playerOfKind(kind, hp);
    Recording<C>* hud = cockpit<C>(kind % 3);
    frames(1);
    return hud;
  }
  // The weapon key held until the menu has opened and settled.
  void openMenu(int32_t key = kKeyWepChange) {
    hold(key);
    frames(static_cast<uint32_t>(cHudPL::kMenuHoldFrames + cHudPL::kMenuOpenDelay));
  }

  // Logical keys through the keyboard key the configuration gives them.
  static int virtualKey(int32_t key) {
    const cKeyConfig& keyboard = getCurrentApplication()->mKeyConfig.mKeyboard;
    return keyboardSlotVirtualKey(keyboard.mCodes[key][0]);
  }
  void hold(int32_t key) { mEngine->keyDown(virtualKey(key)); }
  void release(int32_t key) { mEngine->keyUp(virtualKey(key)); }
  // Pressed for one frame, then released for one.
  void tap(int32_t key) {
    hold(key);
    frames(1);
    release(key);
    frames(1);
  }

  static uint32_t track(const cHudPLSprite& sprite) { return sprite.track(); }
  // The sprite's position as placed (its matrix's translation) and x scale.
  static QelVec3 placed(const cHudPLSprite& sprite) {
    const QelMatrix& m = sprite.get()->mParams.mLocalMatrix;
    return QelVec3(m[12], m[13], m[14]);
  }
  static float xScale(const cHudPLSprite& sprite) { return sprite.get()->mParams.mLocalMatrix[0]; }
  // How many of the cells are shown, and of those how many play the track.
  template <size_t N>
  static int shown(const cHudPLSprite (&cells)[N], uint32_t playing = 0) {
    int n = 0;
    for (const cHudPLSprite& c : cells) n += c.isShown() && (playing == 0 || c.track() == playing) ? 1 : 0;
    return n;
  }

  cGameManager* game = nullptr;
  cTestPlayer* pilot = nullptr;
};
