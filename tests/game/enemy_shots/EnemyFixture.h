#pragma once
// A running scene for enemies and their shells: the side-view map-code
// table, a stage drawn as text rows, the demo's enemy, shell and battle
// packages and the test player's package filed, the effect spawners (and through them the
// real shells) installed, a firer that notes the sounds it plays and a
// stand-in for the deflecting gimmick.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cEmWork.h"
#include "game/effects/cEffSpawners.h"
#include "game/effects/cEffWork00.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork15.h"
#include "tests/game/support/GameTestEnv.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoEnemies.h"
#include "tools/demo/QelDemoShots.h"

namespace enemytest {

constexpr uint32_t kSolid = 16;
// A tile of map-code class 10.
constexpr uint32_t kClass10 = 0x00100000u;

struct Sound {
  uint32_t label;
  uint32_t group;
};

// An enemy that only stands and fires when told; it notes its sounds.
struct Firer : cEmWork {
  explicit Firer(int32_t view = kViewSide) : view(view) {}
  int32_t getViewType() override { return view; }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float, int32_t) override {
    sounds.push_back({label, group});
    out = nullptr;
  }
  int32_t view;
  std::vector<Sound> sounds;
};

// The deflecting gimmick: a vertical three-cell cuttable barrier centred on
// `at`, in the given state (intact, or broken from the start).
struct Deflector : cGmkWork15 {
  Deflector(const QelVec3& at, int32_t state) : cGmkWork15(kVertical, 3, 0, 0) {
    setPosition(at.x, at.y, at.z);
    mState = state;
  }
};

}  // namespace enemytest

class EnemySceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setupMapCodeTable(false);
    // Drawn once a process: every case loads the same art.
    static const qelosbwriter::Package shells = qeldemo::enemyShellPackage(), player = playertest::playerPackage(),
                                       battle = qeldemo::battlePackage(), t01 = qeldemo::t01Package(),
                                       s09 = qeldemo::s09Package();
    addPackage(qeldemo::kEnemyShellPackage, shells);
    addPackage(playertest::kPackage, player);
    addPackage(qeldemo::kBattlePackage, battle);
    addPackage(qeldemo::kT01Package, t01);
    addPackage(qeldemo::kS09Package, s09);
    startScene();
    installEffectSpawners();
    frames(1);
  }
  void TearDown() override {
    removeEffectSpawners();
    GameTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // One string per 16-pixel tile row, the top row first: '#' solid, 'c' of class 10.
  void stage(const std::vector<std::string>& rowsTopFirst) {
    startStageScroll(qelscroll::terrainMap(rowsTopFirst, {{'#', enemytest::kSolid}, {'c', enemytest::kClass10}}));
  }
  // One screen (26 by 15 tiles) with a floor row and solid columns at the tiles.
  void openStage(const std::vector<int>& wallColumns = {}) {
    std::vector<std::string> rows(14, std::string(26, '.'));
    for (std::string& r : rows)
      for (int c : wallColumns) r[static_cast<size_t>(c)] = '#';
    rows.push_back(std::string(26, '#'));
    stage(rows);
  }
  // The game's player: a test player standing at the point.
  cTestPlayer* playerAt(const QelVec3& at, cTestPlayer::Form form = cTestPlayer::kPilot,
                        int32_t view = cActWork::kViewSide) {
    cTestPlayer* p = place(new cTestPlayer(form, form == cTestPlayer::kVehicle ? 0 : 1, view), 5);
    p->setPosition(at.x, at.y, at.z);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(p);
    return p;
  }
  enemytest::Firer* firerAt(const QelVec3& at, int32_t view = cActWork::kViewSide) {
    enemytest::Firer* f = place(new enemytest::Firer(view), 6);
    f->setPosition(at.x, at.y, at.z);
    return f;
  }
  // Puts the player so that its centre (what the enemies aim at) is the point.
  static void playerCentreAt(cTestPlayer* p, float x, float y) {
    p->setPosition(x, y, 0);
    QelVec3 c;
    p->getCenterPos(c);
    p->setPosition(x - (c.x - x), y - (c.y - y), 0);
  }
  // The live works of the class among the children of the scene task group.
  template <class T>
  std::vector<T*> live(int32_t group) {
    std::vector<T*> out;
    for (const auto& c : mScene->context().layerTask(group)->getChildren())
      if (T* t = T::dtiCast(c.get()))
        if (!t->isKill()) out.push_back(t);
    return out;
  }
  static QelVec3 pos(const cWork* w) { return w->mObjController.mPosition; }
  static uint32_t track(const QelObjSeq* seq) { return seq != nullptr ? seq->trackHash() : 0; }
  // Steps until the condition holds (at most `limit` frames); the frames stepped, or -1.
  template <class F>
  int until(F&& done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (done()) return n;
    }
    return -1;
  }
  // The live enemy shells of group 7.
  std::vector<cEshWork00*> shells() {
    std::vector<cEshWork00*> out;
    for (const auto& c : mScene->context().layerTask(7)->getChildren())
      if (cEshWork00* s = cEshWork00::dtiCast(c.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  // The live sequence effects of group 8 playing the track.
  int effectsPlaying(const char* name) {
    int n = 0;
    for (const auto& c : mScene->context().layerTask(8)->getChildren())
      if (cEffWork00* e = cEffWork00::dtiCast(c.get()))
        if (e->seq() != nullptr && e->seq()->trackHash() == hashName(name) && !e->isKill()) ++n;
    return n;
  }
};
