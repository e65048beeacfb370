// A replay of the first boss's fight from its room's start: the boss's room
// at the far end of the demo dungeon with the boss and the two spiders the
// dungeon's set data places there, and the player on foot just inside the
// room's doors, who walks about by the direction keys. The
// room's fight steps are played by a small stand-in of the boss event state
// (it lets the boss appear after 30 frames and starts the battle once the
// boss has begun its entrance), and the killing hit lands once the boss has
// finished its first web attack. The boss fires a volley, spins its web,
// runs the strands, drops its spiders and has them fire, then dies under the
// explosions and the white flash. The hash folds in the boss event record's
// bits, the player's place, the boss's place, action, track, hit flag and
// sprite offsets, every spider's and horde shell's place, the web's strands
// and the scene manager's fade.
#include <algorithm>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/bosses/boss01/cEffBs01Yarn.h"
#include "game/bosses/boss01/cEmBs01.h"
#include "game/bosses/boss01/cEmBs01_03.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoBs01Body.h"
#include "tools/demo/QelDemoBs01Minions.h"
#include "tools/demo/QelDemoTopStage.h"

namespace {

using Flags = cEventBossRecord::Flags;

// The boss event state's part in the fight, as the room's fight frame
// plays it, and the killing hit once the first web attack is over.
struct FightSteps : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    QEL_CO_WAIT(30);
    record->mFlags |= Flags::kAppearanceGo;
    while (!(record->mFlags & Flags::kAppearanceStarted)) QEL_CO_YIELD();
    record->mFlags |= Flags::kBattleStarted;
    for (;;) {
      if (cBsWork01* b = boss.get()) {
        if (b->mActionHash == hashName("coActionStream")) webRun = true;
        if (webRun && b->mActionHash == hashName("coActionWait")) {
          b->startActionDieCommon();
          QEL_CO_RETURN();
        }
      }
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cEventBossRecord* record = nullptr;
  QelTWeakPointer<cBsWork01> boss;
  bool webRun = false;
};

class BossFightRoom : public EnemySceneTest {
 public:
  BossFightRoom() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kBs01Package, qeldemo::bs01Package());
    addPackage(qeldemo::kBs01SpiderPackage, qeldemo::bs01SpiderPackage());
    addPackage(qeldemo::kBs01HordePackage, qeldemo::bs01HordePackage());
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    setEventStateLink(&states);
    startStageScroll(qeldemo::topStageScroll());
    mScene->getCamera()->mPosition =
        QelVec3(qeldemo::kBossRoomLeft + 208.0f, qeldemo::kBossRoomBottom + 120.0f, 0.0f);
    const qelsetdata::Set room = qeldemo::topStageSets()[3];
    for (const qelsetdata::Entry& e : room.entries) {
      const QelVec3 at(e.x, e.y, 0);
      if (e.kind == 0x20001)
        boss = place(static_cast<cBsWork01*>(cBsWork01::createFromSet(at, e.kind, e.param, e.a, e.b, e.c, 0)), 6);
      if (e.kind == 0x10201)
        place(static_cast<cEmBs01*>(cEmBs01::createFromSet(at, e.kind, e.param, e.a, e.b, e.c, 0)), 6);
    }
    walker = place(new cTopWalker, 5);
    walker->setPosition(qeldemo::kBossRoomStartX, qeldemo::kBossRoomStartY, 0);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(walker);
    steps = place(new FightSteps, 0);
    steps->record = &states.boss;
    steps->boss = boss;
    qelAddStateHashField(&hashRoom, this);
  }
  void end() {
    qelRemoveStateHashField(&hashRoom, this);
    boss.reset();
    setEventStateLink(nullptr);
    mManager->detach();
    TearDown();
  }

  template <class W>
  std::vector<W*> live(int layer) {
    std::vector<W*> out;
    for (const auto& c : mScene->context().layerTask(layer)->getChildren())
      if (W* w = W::dtiCast(c.get()))
        if (!w->isKill()) out.push_back(w);
    return out;
  }

  static void hashRoom(QelStateHasher& h, void* user) {
    BossFightRoom* r = static_cast<BossFightRoom*>(user);
    h.addValue(r->states.boss.mFlags);
    h.addValue(r->walker->mObjController.mPosition.x);
    h.addValue(r->walker->mObjController.mPosition.y);
    h.addValue(static_cast<bool>(r->boss));
    if (cBsWork01* b = r->boss.get()) {
      h.addValue(b->mObjController.mPosition.x);
      h.addValue(b->mObjController.mPosition.y);
      h.addValue(b->mActionHash);
      h.addValue(track(b->mSeq.get()));
      h.addValue((b->mHitFlags & cHitWork::kHitEnable) != 0);
      h.addValue(b->mSeqMatControl->mOffset.y);
      h.addValue(b->mSeqMatControl->mAngle);
    }
    const std::vector<cEmBs01*> spiders = r->live<cEmBs01>(6);
    r->mostSpiders = std::max(r->mostSpiders, static_cast<int>(spiders.size()));
    for (cEmBs01* s : spiders) {
      h.addValue(s->mObjController.mPosition.x);
      h.addValue(s->mObjController.mPosition.y);
      if (s->mFireOrder) r->fireOrders = true;
    }
    const std::vector<cEmBs01_03*> shells = r->live<cEmBs01_03>(7);
    r->mostShells = std::max(r->mostShells, static_cast<int>(shells.size()));
    for (cEmBs01_03* s : shells) {
      h.addValue(s->mObjController.mPosition.x);
      h.addValue(s->mObjController.mPosition.y);
    }
    for (cEffBs01Yarn* web : r->live<cEffBs01Yarn>(8)) {
      r->webSeen = true;
      for (int i = 0; i < cEffBs01Yarn::kStrandCount; ++i) {
        const cEffBs01Yarn::cStrand s = web->getStrand(i);
        h.addValue(s.start.x);
        h.addValue(s.start.y);
        h.addValue(s.end.x);
        h.addValue(s.end.y);
      }
    }
    h.addValue(r->mManager->isFading());
    h.addValue(r->mManager->fadeState());
    if (r->mManager->fadeState() == cSceneManager::kWhite) r->whiteSeen = true;
  }

  RecordingEventStates states;
  QelTWeakPointer<cBsWork01> boss;
  cTopWalker* walker = nullptr;
  FightSteps* steps = nullptr;
  int mostSpiders = 0, mostShells = 0;
  bool fireOrders = false, webSeen = false, whiteSeen = false;
};

TEST(BossReplay, TheRecordedLogPasses_TheFirstBossFromEntranceToDeath) {
  checkFixtureReplay<BossFightRoom>("boss-first-fight.replay", [](BossFightRoom& r) {
    EXPECT_GE(r.mostShells, 8) << "a volley of horde shells";
    EXPECT_TRUE(r.webSeen) << "the web was spun";
    EXPECT_EQ(r.mostSpiders, 6) << "the two placed spiders and one on each strand";
    EXPECT_TRUE(r.fireOrders) << "the dropped spiders were ordered to fire";
    EXPECT_TRUE(r.whiteSeen) << "the white flash";
    const uint32_t f = r.states.boss.mFlags;
    EXPECT_TRUE((f & Flags::kDefeated) && (f & Flags::kDeathEnded)) << f;
    EXPECT_FALSE(r.boss) << "the boss ended as defeated";
    EXPECT_TRUE(r.live<cEmBs01_03>(7).empty()) << "its shells went with it";
    EXPECT_EQ(r.live<cEmBs01>(6).size(), 2u) << "only the placed spiders stay";
  });
}

}  // namespace
