// A replay of a super-cold T15 on a test map under the first freezable
// map's id, entered by Dungeon door 3: layers of ids 4 and 10 hold the codes
// it freezes, and its patrol about home x 780 carries it across the border
// of zone set 3 at x 800. It changes mode there with its animation and
// freezes the cells under it until, on its way back, it leaves the zone and
// burns again; the player on foot walks about out of its sight. The hash folds in the player's and the T15's place, its mode,
// facing and action, and the count of frozen cells of each layer.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/enemies_top/cEmWorkT15.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/enemies_top/EaterFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoHeavies.h"
#include "tools/demo/QelDemoSubWeapons.h"

namespace {

using RecT15 = eatertest::SoundNoter<cEmWorkT15>;

constexpr uint32_t kColumns = 64, kRows = 160;

class FrozenRoom : public EaterSceneTest {
 public:
  FrozenRoom() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage(qeldemo::kT15Package, qeldemo::t15Package());
    addPackage(qeldemo::kSubWeaponTopPackage, qeldemo::subWeaponTopPackage());
    cGameManager* gm = getGameManager();
    gm->mAreaCode = cEmWorkT15::kFreezeMaps[0];
    gm->mWarp->mReturnSlot = 3;
    std::vector<qelscroll::TileLayer> layers = {{0, std::vector<uint16_t>(kColumns * kRows, 0)},
                                                {4, std::vector<uint16_t>(kColumns * kRows, 0x24)},
                                                {10, std::vector<uint16_t>(kColumns * kRows, 0x60)}};
    scroll = startStageScroll(qelscroll::tileMap(kColumns, kRows, layers, 0x200));
    if (cTaskCamera* camera = mScene->getCamera()) camera->mPosition = QelVec3(800, 2400, 0);
    walker = place(new cTopWalker, 5);
    walker->setPosition(700, 2330, 0);
    gm->setPlayer(walker);
    t15 = enemy(new RecT15(cEmWorkT15::kRight, 0, 0, 0), {780, 2400, 0});
    qelAddStateHashField(&hashRoom, this);
  }
  void end() {
    qelRemoveStateHashField(&hashRoom, this);
    held.clear();
    TearDown();
  }
  int frozen(uint8_t id, uint16_t code) const {
    int n = 0;
    const uint32_t layer = scroll->getLayerIndex(id);
    for (int32_t r = 0; r < int32_t(kRows); ++r)
      for (int32_t k = 0; k < int32_t(kColumns); ++k) n += scroll->getTile(layer, k, r) == code ? 1 : 0;
    return n;
  }

  int leftmostFrozen() const {
    const uint32_t layer = scroll->getLayerIndex(10);
    for (int32_t k = 0; k < int32_t(kColumns); ++k)
      for (int32_t r = 0; r < int32_t(kRows); ++r)
        if (scroll->getTile(layer, k, r) == 0x68) return k;
    return -1;
  }

  static void hashRoom(QelStateHasher& h, void* user) {
    FrozenRoom* r = static_cast<FrozenRoom*>(user);
    h.addValue(r->walker->mObjController.mPosition.x);
    h.addValue(r->walker->mObjController.mPosition.y);
    h.addValue(r->t15->mObjController.mPosition.x);
    h.addValue(r->t15->mObjController.mPosition.y);
    h.addValue(r->t15->mMode);
    h.addValue(r->t15->mDir);
    h.addValue(r->t15->mActionHash);
    h.addValue(r->frozen(4, 0x23));
    h.addValue(r->frozen(10, 0x68));
  }

  QelScroll* scroll = nullptr;
  cTopWalker* walker = nullptr;
  RecT15* t15 = nullptr;
};

TEST(T15Replay, TheRecordedLogPasses_ASuperColdPatrolFreezesTheCellsItCrosses) {
  checkFixtureReplay<FrozenRoom>("enemy-t15-freeze.replay", [](FrozenRoom& r) {
    EXPECT_EQ(r.t15->count(cEmWorkT15::kChangeSound), 2) << "into the zone and out again on the way back";
    EXPECT_FALSE(r.t15->mActive) << "the player stayed out of its sight";
    EXPECT_GT(r.frozen(4, 0x23), 5);
    EXPECT_EQ(r.frozen(4, 0x23), r.frozen(10, 0x68)) << "both layers freeze the same cells";
    EXPECT_EQ(r.leftmostFrozen(), 49) << "only inside the zone: centres from x 800, cells from x 784";
    EXPECT_GT(r.t15->count(cEmWorkT15::kFreezeSound), 0);
  });
}

}  // namespace
