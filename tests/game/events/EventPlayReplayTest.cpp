// Replays on a stage with a pilot on foot and the map's event states: in
// through an Inner door and out of its partner, through the door to the
// other view and back, and a boss fight with a recording boss from the
// doors closing to the doors opening. The hash adds the warp word, the warp
// state's step and the boss fight's step and flags.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkKind.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/events/cEventWarpState.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "tests/game/players/PilotFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

using EvCmdSeq::cDemo;

int32_t facingWord(float f) {
  int32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

// A boss that announces its fight (code 4) once the pilot has walked past
// x 150, makes its entrance as soon as it may, falls 120 frames into
// the battle and ends its death 30 frames later; it also answers the area
// script's boss demos at once, as this map has no script.
class ScriptedBoss : public cEmWork {
 public:
  ScriptedBoss() : cEmWork(0, 0, 0, 0, 0) {
    setWorkDef(40);
    setType(kWorkKindBoss);
  }
  bool coMain(QEL_CO_PARAMS) override {
    QEL_CO_LOCALS(int32_t n = 0;);
    QEL_CO_BEGIN();
    for (;;) {
      {
        cPlWork* pilot = getPlayer();
        if (pilot && pilot->mObjController.mPosition.x > 150.0f) break;
      }
      QEL_CO_YIELD();
    }
    setBossEventCode(4);
    while (!isBossAppearanceGo()) {
      answerStartDemo();
      QEL_CO_YIELD();
    }
    notifyBossAppearanceStart();
    while (!isBossBattleStarted()) {
      answerStartDemo();
      QEL_CO_YIELD();
    }
    for (L.n = 0; L.n < 120; ++L.n) QEL_CO_YIELD();
    notifyBossDefeated();
    for (L.n = 0; L.n < 30; ++L.n) QEL_CO_YIELD();
    notifyBossDeathEnd();
    for (;;) {
      if (cDemo* d = EvCmdSeq::getDemo()) d->mDemoFlags |= cDemo::kFlagBossEndEnd;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  static void answerStartDemo() {
    if (cDemo* d = EvCmdSeq::getDemo()) d->mDemoFlags |= cDemo::kFlagBossAppearStep | cDemo::kFlagBossStartEnd;
  }
};

class EventReplayStage : public PilotTest {
 public:
  using PilotTest::game;
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin(const std::vector<qelsetdata::Marker>& markers, uint32_t area) {
    SetUp();
    flatStage();
    player = dorran({96, 16, 0});
    game->mAreaCode = area;
    const std::vector<uint8_t> raw = qelsetdata::writeSetData({qelsetdata::Set{"main", {}, {}}}, markers);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(raw.size())));
    std::memcpy(file->data(), raw.data(), raw.size());
    QelResSetData::SPtr data(new QelResSetData("area.stb"));
    data->setData(file);
    stageScene->context().mSetState.mAreaHolder = data;
    stageScene->context().mAreaHolder = data;
    game->mWarp->setupForMap();
    demo = game->getDemo();
    demo->setScene(stageScene);
    demo->bootEvents(0, cDemo::kBootEventStates);
    qelAddStateHashField(&hashStates, this);
  }
  void end() {
    qelRemoveStateHashField(&hashStates, this);
    game->dropDemo();
    frames(1);
    TearDown();
  }
  static void hashStates(QelStateHasher& h, void* user) {
    auto* s = static_cast<EventReplayStage*>(user);
    h.addValue(s->game->mWarp->mFlags);
    h.addValue(s->game->mWarp->mSlots[cWarpInfo::kSlotEntryIndex]);
    h.addValue(static_cast<uint32_t>(getWarpKind()));
    cEventStateControl* c = s->demo->getEventStates();
    if (cEventBossState* b = c ? c->bossState() : nullptr) {
      h.addValue(static_cast<uint32_t>(b->mStep));
      h.addValue(b->mRecord.mFlags);
    }
    h.addValue(s->demo->mDemoFlags);
  }
  static qelsetdata::Marker door(const char* name, float x, float facing = 1.0f) {
    return {name, x, 16, facingWord(facing)};
  }

  cPlSDorran* player = nullptr;
  cDemo* demo = nullptr;
};

struct InnerDoors : EventReplayStage {
  void begin() { EventReplayStage::begin({door("Inner0", 100), door("Inner1", 300, -1.0f)}, 0x1000004); }
};

struct ViewDoor : EventReplayStage {
  void begin() { EventReplayStage::begin({door("Dungeon0", 100)}, 0x1000002); }
};

struct BossRoom : EventReplayStage {
  void begin() {
    EventReplayStage::begin({}, 0x1000004);
    boss = place(new ScriptedBoss, 4);
    boss->setPosition(330, 16, 0);
    game->getWorkGroup(cWorkGroup::kEnemies)->add(boss);
  }
  ScriptedBoss* boss = nullptr;
};

TEST(EventPlayReplay, TheRecordedLogPasses_InnerDoorAndBack) {
  checkFixtureReplay<InnerDoors>("event-inner-door.replay", [](InnerDoors& s) {
    EXPECT_EQ(s.player->mObjController.mPosition.x, 100.0f) << "through door 0 and back through door 1";
    EXPECT_EQ(getWarpKind(), cEventWarpState::kIdle);
  });
}

TEST(EventPlayReplay, TheRecordedLogPasses_ViewDoor) {
  checkFixtureReplay<ViewDoor>("event-view-door.replay", [](ViewDoor& s) {
    EXPECT_TRUE(s.demo->checkFlagBit(1)) << "the stage is asked for the other view";
    EXPECT_EQ(s.game->mWarp->mEntryMap, 0x1010003u);
    EXPECT_EQ(s.game->mWarp->mReturnSlot, 0);
  });
}

}  // namespace

namespace {
TEST(EventPlayReplay, TheRecordedLogPasses_BossFight) {
  checkFixtureReplay<BossRoom>("event-boss-fight.replay", [](BossRoom& s) {
    EXPECT_TRUE(s.game->isGameFlag(3)) << "code 4 won";
    cEventBossState* b = s.demo->getEventStates()->bossState();
    EXPECT_EQ(b->mStep, cEventBossState::kIdle) << "the fight is over and the state reset";
    EXPECT_EQ(getBossEventCode(), 39);
  });
}
}  // namespace
