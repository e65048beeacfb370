#pragma once
// Fixture of the planting puzzle's tests: the map-cell fixture with the
// puzzle's packages, a room of 64 columns whose floor (map row 0, top at y
// 16) may hold a damaging run, set data with the markers the test gives,
// pieces that record their sounds, and attackers that face a side.
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cActWork.h"
#include "game/gimmicks/cGmkWork23.h"
#include "game/gimmicks/cGmkWork24.h"
#include "tests/game/gimmicks/CellFixture.h"
#include "tools/demo/QelDemoPlantPuzzle.h"

namespace planttest {

constexpr uint32_t kSolid = 16, kDamage = 16 | 0x00800000u;
constexpr float kFloorY = 16.0f;
// A seed at rest: its terrain box reaches 6 below its position.
constexpr float kSeedRestY = kFloorY + 6.0f;

// A piece that records the sounds it plays.
struct Piece : cGmkWork24 {
  using cGmkWork24::cGmkWork24;
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  int count(uint32_t label) const {
    int n = 0;
    for (uint32_t s : sounds) n += s == label ? 1 : 0;
    return n;
  }
  bool in(const char* action) const { return mActionHash == hashName(action); }
  std::vector<uint32_t> sounds;
};

// A player attack of one rectangle whose owner faces the side given.
struct FacingShot : HitRects<cActWork> {
  FacingShot(float x, float y, uint32_t attackType, int32_t direction) : HitRects<cActWork>(0, x, y) {
    setDirection(direction);
    HitAttackData d;
    d.mPower = 1.0f;
    d.mAttackType = attackType;
    setAttacks({d});
    attack(0, 0, 8, 0);
  }
};

// The player's body: one defence rectangle that touches triggers.
struct Toucher : HitRects<cHitWork> {
  Toucher(float x, float y) : HitRects<cHitWork>(0, x, y) {
    setDefenceKinds({0});
    defend(0, 0, 16, 0);
  }
};

}  // namespace planttest

class PlantTest : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    for (const auto& [name, package] : qeldemo::plantPuzzlePackages()) addPackage(name, package);
  }
  // The room: the floor solid but for damaging columns [damageFrom,
  // damageTo), an empty set with the markers, the camera on the room's left.
  void startRoom(const std::vector<qelsetdata::Marker>& markers = {}, int32_t damageFrom = 0, int32_t damageTo = 0,
                 const std::vector<std::pair<int32_t, int32_t>>& blocks = {}) {
    std::vector<std::string> rows(16, std::string(64, '.'));
    for (int32_t c = 0; c < 64; ++c) rows[15][c] = c >= damageFrom && c < damageTo ? 'D' : 'S';
    // Extra solid cells by (column, row from the bottom).
    for (const auto& [c, r] : blocks) rows[15 - r][c] = 'S';
    setupMapCodeTable(false);
    qelscroll::Map map = qelscroll::terrainMap(rows, {{'S', planttest::kSolid}, {'D', planttest::kDamage}});
    for (const char* n : {"Watering01_In", "Watering01_Loop", "Watering01_Out", "Watering03_In", "Watering03_Loop",
                          "Watering04_In", "Watering04_Loop", "Watering04_Out"})
      map.sequences.push_back({hashName(n), 0, 1, 0, {{0, 4}}});
    scroll = startStageScroll(map);
    cameraAt(208, 120);
    mScene->context().mAreaHolder = areaSetData({{"main", {}, {}}}, markers);
  }
  planttest::Piece* piece(int32_t kind, int32_t n, float x, float y, int32_t facing = 1) {
    planttest::Piece* p = new planttest::Piece(kind, n, 0, facing);
    p->setPosition(x, y, 0);
    place(static_cast<cGmkWork24*>(p), 2);
    return p;
  }
  static uint32_t bits() {
    const cGmkWork24::cGmkWork24ShareParams* s = cGmkWork24::cGmkWork24ShareParams::get();
    return s != nullptr ? s->mBits : 0xDEADu;
  }
  static void setBits(uint32_t b) {
    if (cGmkWork24::cGmkWork24ShareParams* s = cGmkWork24::cGmkWork24ShareParams::get()) s->mBits = b;
  }
  // Frames until the work is in the action, at most `limit`.
  template <class W>
  int until(const W* w, const char* action, int limit = 600) {
    int n = 0;
    while (w->mActionHash != hashName(action) && n < limit) {
      step();
      ++n;
    }
    return n;
  }
  // The one live piece of the kind other than `except`, made by another.
  static cGmkWork24* findPiece(int32_t kind, const cGmkWork24* except = nullptr) {
    cGmkWork24* found = nullptr;
    getWorkGroup(cWorkGroup::kGimmicks)->forEach([&](QelWorkBase* w) {
      cGmkWork24* p = cGmkWork24::dtiCast(w);
      if (found == nullptr && p != nullptr && p != except && !p->isKill() && p->kind() == kind) found = p;
    });
    return found;
  }
  template <class S>
  S* hit(float x, float y, uint32_t attackType, int32_t direction = cActWork::kDirRight) {
    S* s = place(new S(x, y, attackType, direction), 5);
    step();
    s->setKill(true);
    return s;
  }
};
