#pragma once
// A top-view stage for the pilots on foot: the two pilots' demo packages
// filed, the top-view map-code table, a map drawn as text, logical
// keys held through the keyboard configuration, the pilot placed as the
// game's player, and a small enemy with hit points, a stun timer and an
// attack rectangle.
#include <map>
#include <string>
#include <vector>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/players/cPlTDorran.h"
#include "game/players/cPlTLisme.h"
#include "tests/game/support/IdleStage.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoPilots.h"
#include "tools/demo/QelDemoPlayerEffects.h"

namespace toptest {

// Map codes of the top-view table.
constexpr uint32_t kWall = 16;
constexpr uint32_t kPit = 0x00100000u;        // class 10
constexpr uint32_t kCover = 0x00200000u;      // class 26
constexpr uint32_t kDamage = 0x00800000u;     // class 13
constexpr uint32_t kForce = 0x00080000u;      // class 20
constexpr uint32_t kSlide = 0x60000000u;      // class 17
constexpr uint32_t kSlowA = 0x08000000u;      // class 27
constexpr uint32_t kSlowB = 0x10000000u;      // class 28
constexpr uint32_t kFlow = 0x20000000u;       // class 1

// '#' wall, 'p' pit, 'c' a pit with its cover, 'd' damage floor, 'f' forced
// damage floor, 's' sliding floor, 'a' and 'b' the two slowing terrains,
// 'u' a floor flow (not to be stood on).
inline std::map<char, uint32_t> legend() {
  return {{'#', kWall},   {'p', kPit},    {'c', kPit | kCover}, {'d', kDamage}, {'f', kForce},
          {'s', kSlide},  {'a', kSlowA},  {'b', kSlowB},        {'u', kFlow}};
}

// An enemy with hit points, a body rectangle and, when asked, an attack
// rectangle of one record whose effect word is 1 (a guarded attack feeds
// the second pilot's gauge).
class cTestEnemy : public cActWork {
 public:
  static constexpr HitAttackData kBite[1] = {{HitAttackData::kAttack, 0, 2.0f, 1, 0, 0}};
  explicit cTestEnemy(int16_t hp, bool attacks = false) : cActWork(0, 0, 0, 0) {
    setType(kWorkKindEnemy);
    setHitGroup(1);
    useCharaHitControl(hp);
    mHitParams->mAttackData = kBite;
    mHitParams->mAttackDataCount = 1;
    mHitFlags |= kHitEnable;
    mHitRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    if (attacks) mHitRects.mAttackRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    startCoroutine(&cTestEnemy::coRegist, nullptr, kPostProcPriority);
  }
  int32_t getViewType() override { return kViewTop; }
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      if (!isHpEmpty()) mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mHitRects;
};

// A bullet: an attack rectangle and no body, whose record asks (effect
// word 1) or not to feed the gauge of what guards it.
class cTestBullet : public cActWork {
 public:
  static constexpr HitAttackData kFeeds[1] = {{HitAttackData::kAttack, 0, 2.0f, 1, 0, 0}};
  static constexpr HitAttackData kPlain[1] = {{HitAttackData::kAttack, 0, 2.0f, 0, 0, 0}};
  explicit cTestBullet(bool feeds) : cActWork(0, 0, 0, 0) {
    setType(kWorkKindEnemyShot);
    setHitGroup(1);
    useNoHitControl();
    mHitParams->mAttackData = feeds ? kFeeds : kPlain;
    mHitParams->mAttackDataCount = 1;
    mHitFlags |= kHitEnable;
    mHitRects.mAttackRects.push_back(QelHitRect{0, 0, 6, 6, 0});
    startCoroutine(&cTestBullet::coRegist, nullptr, kPostProcPriority);
  }
  int32_t getViewType() override { return kViewTop; }
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mHitRects;
};

}  // namespace toptest

class TopPilotTest : public GameTest {
 protected:
  TopPilotTest() { mExtraSingletons = {"QelSInputEng"}; }
  void SetUp() override {
    GameTest::SetUp();
    addPackage(qeldemo::kLismeTopPackage, qeldemo::lismeTopPackage());
    addPackage(qeldemo::kLismeEffectPackage, qeldemo::playerEffectPackage(qeldemo::kLismeEffectPackage));
    addPackage(qeldemo::kTopShellPackage, qeldemo::playerEffectPackage(qeldemo::kTopShellPackage));
    addPackage(qeldemo::kDorranPackage, qeldemo::playerEffectPackage(qeldemo::kDorranPackage));
    stageScene = startScene<cIdleStage>();
    frames(1);
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    game->mGameRecord[cGameManager::kRecPilotHp] = 8;
    game->mSpecialGauge = 50;
    setupMapCodeTable(true);
    ASSERT_NE(getForceDamageSource(), nullptr);
  }
  void TearDown() override {
    GameTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // Tile rows, the top first; the bottom row spans y 0 to 16.
  QelScroll* stage(const std::vector<std::string>& rows) {
    return startStageScroll(qelscroll::terrainMap(rows, toptest::legend()));
  }
  // An open room of one screen, 26 by 15 tiles, with the given tiles
  // written over it at (column, row from the top).
  QelScroll* room(const std::vector<std::pair<std::pair<int, int>, char>>& tiles = {}) {
    std::vector<std::string> rows(15, std::string(26, '.'));
    for (const auto& [at, c] : tiles) rows[at.second][at.first] = c;
    return stage(rows);
  }
  // The centre of the tile at (column, row from the top).
  static QelVec3 tile(int column, int row) { return QelVec3(column * 16.0f + 8.0f, (14 - row) * 16.0f + 8.0f, 0); }
  // The pilot on layer 4 as the game's player, placed at the point facing
  // by the landing direction value; it runs from the next frame.
  cPlTLisme* lisme(const QelVec3& at, float direction = 0.0f) {
    cPlTLisme* p = place(new cPlTLisme, 4);
    game->setPlayer(p);
    game->setPlayerKind(5);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(p);
    cPlWork::cLandingInfo info;
    info.position = at;
    info.direction = direction;
    p->findLandingPos(info);
    return p;
  }
  // The first pilot likewise, as player kind 2.
  cPlTDorran* dorran(const QelVec3& at, float direction = 0.0f) {
    cPlTDorran* p = place(new cPlTDorran, 4);
    game->setPlayer(p);
    game->setPlayerKind(2);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(p);
    cPlWork::cLandingInfo info;
    info.position = at;
    info.direction = direction;
    p->findLandingPos(info);
    return p;
  }
  toptest::cTestEnemy* enemy(const QelVec3& at, int16_t hp, bool attacks = false) {
    toptest::cTestEnemy* e = place(new toptest::cTestEnemy(hp, attacks), 6);
    e->setPosition(at.x, at.y, at.z);
    return e;
  }
  static QelVec3 pos(const cWork* w) { return w->mObjController.mPosition; }
  // Frames until the condition holds (at most the limit); -1 when it never does.
  template <class F>
  int until(F&& f, int limit) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (f()) return n;
    }
    return -1;
  }
  int32_t hp() const { return game->mGameRecord[cGameManager::kRecPilotHp]; }

  cSceneStage* stageScene = nullptr;
  cGameManager* game = nullptr;
};
