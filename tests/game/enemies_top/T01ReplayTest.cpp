// A replay of a T01 group from a room's start: the demo's top-view dungeon
// with its T01s placed by its set data and the player on foot at its
// start, who walks about by the direction keys. The group's three members
// wait for each other, glide toward the player, and attack one after
// another by their order values, each firing one shell aimed at the
// player; then they glide on. The hash folds in the player's place, every
// T01's place, action and track, and every live shell's place.
#include <map>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/flow/cKeyConfig.h"
#include "tests/game/enemies_top/DungeonSet.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoTopStage.h"

namespace {

class T01Room : public EnemySceneTest {
 public:
  T01Room() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    startStageScroll(qeldemo::topStageScroll());
    makeDungeonT01s([&](cEmWorkT01* t01) { members.emplace_back(place(t01, 6)); });
    walker = place(new cTopWalker, 5);
    walker->setPosition(qeldemo::kTopStartX, qeldemo::kTopStartY, 0);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(walker);
    qelAddStateHashField(&hashRoom, this);
  }
  void end() {
    qelRemoveStateHashField(&hashRoom, this);
    members.clear();
    TearDown();
  }

  static void hashRoom(QelStateHasher& h, void* user) {
    T01Room* r = static_cast<T01Room*>(user);
    ++r->frame;
    h.addValue(r->walker->mObjController.mPosition.x);
    h.addValue(r->walker->mObjController.mPosition.y);
    for (const cEmWorkT01::SPtr& m : r->members) {
      h.addValue(!m->isKill());
      h.addValue(m->mObjController.mPosition.x);
      h.addValue(m->mObjController.mPosition.y);
      h.addValue(m->mActionHash);
      const uint32_t shown = track(m->mSeq.get());
      h.addValue(shown);
      if (m->variant() == cEmWorkT01::kGroup && shown == hashName("Attack") && !r->began.count(m->mCreateArgs[2]))
        r->began[m->mCreateArgs[2]] = r->frame;
    }
    for (cEshWork00* s : r->shells()) {
      ++r->shellFrames;
      h.addValue(s->mObjController.mPosition.x);
      h.addValue(s->mObjController.mPosition.y);
    }
  }

  std::vector<cEmWorkT01::SPtr> members;
  cTopWalker* walker = nullptr;
  int frame = 0;
  int shellFrames = 0;
  std::map<int32_t, int> began;  // order value -> the frame its attack began
};

TEST(T01Replay, TheRecordedLogPasses_AGroupAttacksInOrder) {
  checkFixtureReplay<T01Room>("enemy-t01-group.replay", [](T01Room& r) {
    ASSERT_EQ(r.members.size(), 6u) << "the dungeon's group of three, two lone T01s and a prey";
    ASSERT_EQ(r.began.size(), 3u) << "every member of the group attacked";
    for (int32_t order : {1, 2}) {
      EXPECT_GE(r.began[order] - r.began[order - 1], 10) << "order " << order << " after the one before";
      EXPECT_LE(r.began[order] - r.began[order - 1], 11) << "order " << order;
    }
    EXPECT_GT(r.shellFrames, 0) << "their shells flew";
    for (const cEmWorkT01::SPtr& m : r.members) EXPECT_FALSE(m->isKill());
  });
}

}  // namespace
