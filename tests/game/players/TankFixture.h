#pragma once
// A stage scene with the main tank: its demo packages filed, the map-code
// table of the side view, a collision map drawn as text, logical keys
// pressed through the keyboard configuration, recording makers for the
// vehicle effects and a recording pilot class for getting off.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cHitForceDamage.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/scenes/cSceneStage.h"
#include "game/players/cPlSMAEffects.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/support/IdleStage.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoTank.h"

namespace tanktest {

// Map codes of the side-view table.
constexpr uint32_t kSolid = 16;
constexpr uint32_t kWater = 0x08000000u;
constexpr uint32_t kSink = 0x10000000u;
constexpr uint32_t kDeepSink = 0x00040000u;
constexpr uint32_t kHazard = 0x00800000u;
constexpr uint32_t kForced = 0x00080000u;

// The usual legend: '#' ground, 'w' water, 's' sinking sand (the tank
// passes into it), 'd' deep sinking sand, 'h' hazard floor.
inline std::map<char, uint32_t> legend() {
  return {{'#', kSolid}, {'w', kWater}, {'s', kSink | kSolid}, {'d', kSink | kDeepSink | kSolid},
          {'h', kHazard | kSolid}};
}

// Records what the vehicles ask of the effects; the escape effect is a
// plain sequence effect that rises 2 a frame from where it was made.
struct RecordingEffects : cPlSMAEffects {
  cEffWork00* createEscape(cWork*, const QelVec3& position) override {
    ++escapes;
    if (!makeEscape) return nullptr;
    cEffWork00::cCreateInfo info;
    info.mPosition = position;
    info.mFile = qeldemo::kTankEffectPackage;
    info.mTrack = hashName("Smoke");
    info.mLoop = true;
    info.mMasterCheck = false;
    cEffWork00* effect = cEffWork00::create(info);
    escape = effect;
    return effect;
  }
  void createParticle(cWork*, const QelVec3& position, int32_t, int32_t, cWork*) override {
    particles.push_back(position);
  }
  void setupTires(cWork*, int32_t type, int32_t layer) override {
    tireType = type;
    tireLayer = layer;
  }
  void updateTires(cWork*) override { ++tireUpdates; }
  bool makeEscape = true;
  int escapes = 0;
  QelTWeakPointer<cEffWork00> escape;
  std::vector<QelVec3> particles;
  int32_t tireType = -1, tireLayer = -1;
  int tireUpdates = 0;
};

// The pilot that gets off the tank (kind 1) until the pilots exist: a test
// player on foot.
struct RecordingPilot : cTestPlayer {
  RecordingPilot() : cTestPlayer(cTestPlayer::kPilot, 1) {}
};
struct PilotRecord : cWorkDTI {
  PilotRecord() : cWorkDTI("cPlSDorran", &cPlWork::sDTI, static_cast<uint32_t>(sizeof(RecordingPilot)), 0, 0) {}
  QelObjectBase* create() const override { return refuse ? nullptr : new RecordingPilot; }
  static inline bool refuse = false;
};

}  // namespace tanktest

class TankTest : public GameTest {
 protected:
  TankTest() { mExtraSingletons = {"QelSInputEng"}; }
  void SetUp() override {
    GameTest::SetUp();
    addPackage(qeldemo::kTankBodyPackage, qeldemo::tankBodyPackage());
    addPackage(qeldemo::kTankEffectPackage, qeldemo::tankEffectPackage());
    addPackage(playertest::kPackage, playertest::playerPackage());
    stageScene = startScene<cIdleStage>();
    frames(1);
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    game->mGameRecord[cGameManager::kRecVehicleHp] = 8;
    game->mGameRecord[cGameManager::kRecGauge] = 50;
    setupMapCodeTable(false);
    setVehicleEffects(&effects);
    // The forced damages' source, as the stage scene makes it.
    ASSERT_NE(getForceDamageSource(), nullptr);
  }
  void TearDown() override {
    setVehicleEffects(nullptr);
    tanktest::PilotRecord::refuse = false;
    GameTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // The stage: tile rows, the top first; the bottom row's top is at y 16.
  void stage(const std::vector<std::string>& rows, const std::map<char, uint32_t>& codes = tanktest::legend()) {
    startStageScroll(qelscroll::terrainMap(rows, codes));
  }
  // A flat stage 26 tiles wide and 15 tall whose floor top is at y 16.
  void flatStage() {
    std::vector<std::string> rows(14, std::string(26, '.'));
    rows.push_back(std::string(26, '#'));
    stage(rows);
  }
  // The tank on layer 4, the game's player, placed at the point in the
  // placement mode; it runs from the next frame.
  cPlSMATerrun* tank(const QelVec3& at, int32_t mode = cPlSMABase::kPlaceOnGround, float direction = 1.0f) {
    cPlSMATerrun* t = place(new cPlSMATerrun, 4);
    t->mCreateArgs[0] = mode;
    game->setPlayer(t);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(t);
    cPlWork::cLandingInfo info;
    info.position = at;
    info.direction = direction;
    t->findLandingPos(info);
    return t;
  }
  bool hasSwitch(const char* name) const {
    const std::vector<uint32_t>& f = game->mMultilayerFlag.flags();
    return std::find(f.begin(), f.end(), hashName(name)) != f.end();
  }
  // The position (the bottom centre for the vehicles).
  static QelVec3 pos(cWork* w) { return w->mObjController.mPosition; }

  cSceneStage* stageScene = nullptr;
  cGameManager* game = nullptr;
  tanktest::RecordingEffects effects;
};
