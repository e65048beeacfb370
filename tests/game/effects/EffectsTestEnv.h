#pragma once
// Fixture of the effects' tests: a running scene with the effects' spawners
// installed, a "Battle.osb" of tracks of known lengths (every battle-effect
// track, the seven shadows, the status marks, a strip node "Root" of nine
// points and a palette group with one animation), and a sound engine in
// pull mode whose cues are the effects' sounds, so tests count the sounds
// that really play.
#include <string>
#include <vector>

#include "game/actor/cActWork.h"
#include "game/effects/cEffSpawners.h"
#include "tests/game/support/GameTestEnv.h"
#include "tests/game/support/ToneCues.h"

namespace efftest {

// Every battle-effect track and every mark but those below plays 10 frames.
constexpr float kTrackLength = 10.0f;
constexpr float kStanLength = 12.0f;
constexpr float kFlameEndLength = 6.0f;
constexpr const char* kPaletteGroup = "Battle.osp";
constexpr const char* kPaletteAnime = "Flash";
// The stun sound lasts 10 frames, every other sound 2.
constexpr uint32_t kStunSound = 0xCCCCD361u;
constexpr uint32_t kStunSoundFrames = 10, kSoundFrames = 2;
constexpr uint32_t kSounds[] = {0xD60F5BEE, 0xC0A4D8A2, 0xBA5DE725, 0xF14A1055, 0xBA53D584, 0x19E7BC7F,
                                kStunSound, 0xC02A5ADC, 0x17911D3E, 0xA7B25691, 0x6AA90E08};

// One quad node "body" whose cell keys span the length; the key after the
// last closes the track, so its player ends at the length.
inline qelosbwriter::Track track(const std::string& name, float length) {
  namespace w = qelosbwriter;
  w::Node body;
  body.name = "body";
  body.tracks = {{w::kCell, {{0, w::kStep, 0}, {length, w::kStep, 0}, {length + 1, w::kStep, 0}}}};
  return {name, length, {body}};
}

inline qelosbwriter::Package battlePackage() {
  namespace w = qelosbwriter;
  w::Package p = w::whiteQuadPackage(8, true);
  for (const char* name :
       {"Guard", "Damage_S", "Damage_Right_T", "CriticalDamage", "Death_M", "Death_L", "Frame_M", "Frame_L",
        "Frozen32_16", "WaterVapor", "Thunder_M", "Smoke_S", "Smoke_M", "Smoke", "Bomb_crst", "Attack_Sign_M_Break",
        "Death_Boss_M", "Death_Boss_L", "Death_Boss_LL", "Death_MBoss", "Dash_Smoke_Down", "Dash_Smoke_RightDown",
        "Dash_Smoke_Right", "Dash_Smoke_RightUp", "Dash_Smoke_Up", "Frozen_M", "HyperStan", "Purify_S",
        "Attack_Sign_S", "Attack_Sign_M", "Submergence_S_MA", "Submergence_S_Hu", "Poison_S_MA", "Poison_S_Hu"})
    p.tracks.push_back(track(name, kTrackLength));
  for (const char* name :
       {"Shadow_PL", "Shadow_SS", "Shadow_S", "Shadow_M", "Shadow_L", "Shadow_LL", "Shadow_Boss01"})
    p.tracks.push_back(track(name, 1.0f));
  p.tracks.push_back(track("Stan", kStanLength));
  p.tracks.push_back(track("Frame_M_End", kFlameEndLength));
  // The strip of the line effects: a node of nine points.
  for (const char* name : {"Thunder", "Thunder_End", "Beam"}) {
    w::Node root;
    root.name = "Root";
    root.trailPoints = 8;
    root.trailWidth = 2;
    root.tracks = {{w::kCell, {{0, w::kStep, 0}, {kTrackLength, w::kStep, 0}, {kTrackLength + 1, w::kStep, 0}}}};
    p.tracks.push_back({name, kTrackLength, {root}});
  }
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  p.paletteGroups = {{hashName(kPaletteGroup), 0, 0, 1, {0xff112233u, 0xff445566u},
                      {{hashName(kPaletteAnime), 0, {{0, 1}, {1, 1}}}}}};
  return p;
}

}  // namespace efftest

class EffectTest : public GameTest {
 protected:
  EffectTest() { mExtraSingletons = {"QelSSoundEng"}; }
  void SetUp() override {
    GameTest::SetUp();
    setUpSounds();
    addPackage("Battle.osb", efftest::battlePackage());
    startScene();
    installEffectSpawners();
    frames(1);
  }
  void TearDown() override {
    removeEffectSpawners();
    GameTest::TearDown();
    mSounds = nullptr;
  }

  // How many players of the sound play now, in one slot or (-1) in any.
  static int playing(uint32_t label, int slot = -1) { return gametest::playingCues(label, slot); }
  // A plain acting work on layer 5 at the position.
  template <class A = cActWork>
  A* actorAt(const QelVec3& at, A* a = new A) {
    place(a, 5);
    a->setPosition(at.x, at.y, at.z);
    return a;
  }
  QelSceneTaskRoot* group(int index) { return mScene->context().layerTask(index); }
  static bool ended(const QelTaskNode* work) { return work->getParent() == nullptr; }

 private:
  void setUpSounds() {
    QelSSoundEng* eng = QelSSoundEng::getInstance();
    ASSERT_NE(eng, nullptr);
    std::vector<std::pair<uint32_t, uint32_t>> cues;
    for (uint32_t label : efftest::kSounds)
      cues.emplace_back(label, label == efftest::kStunSound ? efftest::kStunSoundFrames : efftest::kSoundFrames);
    mSounds = gametest::loadToneCues(*eng, cues);
    ASSERT_EQ(eng->mixer()->sampleRate(), 48000u);
    ASSERT_TRUE(eng->isCueRegistered(efftest::kStunSound));
  }
  QelTSharedPointer<QelResSoundData> mSounds;
};
