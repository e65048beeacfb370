#pragma once
// Fixture of the generator-table and rush-generator tests: the gimmick
// fixture plus tables written into the data folder by the table tool,
// recording enemy doubles behind three enemy numbers, a player double that
// walks for a set number of frames when asked, a gate package with tracks
// of known length and a stage scroll whose door sequences are stepped each
// frame.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/actor/cPlWork.h"
#include "game/gimmicks/cGmkWorkGnrt.h"
#include "game/gimmicks/cGnrtResData.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/gnrttable/QelGtbWriter.h"

namespace gnrttest {

using namespace GmkWorkGnrt;
using qelgtb::Delay;

constexpr const char* kTable = "gnrt_tbl_test.gtb";
// Enemy numbers the doubles stand behind: small, medium and large gates.
constexpr int32_t kSmall = 6, kMedium = 4, kLarge = 8;
constexpr float kOpenFrames = 10, kCloseFrames = 5;
// The door sequences: 2 frames of 10 each.
constexpr uint32_t kDoorFrames = 20;

inline qelgtb::Row row(int32_t enemy, Delay delay, int32_t mark = 0, int32_t int0 = 0, int32_t int1 = 0) {
  qelgtb::Row r;
  r.enemy = enemy;
  r.args[0] = int0;
  r.args[1] = int1;
  r.mark = mark;
  r.delay = delay;
  return r;
}

// An enemy as the generator sees it: it records its release reasons and
// vanishes on reason 1; tests kill it or move it off screen.
struct TestEnemy : cActWork {
  TestEnemy(int32_t number, int32_t a, int32_t b, int32_t c, int32_t d) : cActWork(a, b, c, d), number(number) {}
  QelVec3 getCenterOffset() override { return QelVec3(0, 8, 0); }
  bool isNearScreen() override { return nearScreen; }
  void onGeneratorRelease(int32_t reason) override {
    releases.push_back(reason);
    if (reason == 1) setKill(true);
  }
  int32_t number;
  bool nearScreen = true;
  std::vector<int32_t> releases;
};

inline std::vector<QelTWeakPointer<TestEnemy>>& createdEnemies() {
  static std::vector<QelTWeakPointer<TestEnemy>> list;
  return list;
}

inline QelWorkBase* createTestEnemy(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t) {
  TestEnemy* e = new TestEnemy(static_cast<int32_t>(kind & 0xffff), param, a, b, c);
  e->setPosition(pos.x, pos.y, pos.z);
  createdEnemies().push_back(e);
  return e;
}

// A player that walks for `walkFrames` frames after each walk request and
// then stands at the target; it records every event record it is sent.
struct RushPlayer : cPlWork {
  void setEventData(const cPlEventData& data) override {
    events.push_back(data);
    if (data.mType == cPlEventData::kWalkTo) {
      target = data.mPosition;
      walkLeft = walkFrames;
    }
  }
  bool isEventControlled() override { return walkLeft > 0; }
  bool isGrounded() override { return grounded; }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (walkLeft > 0 && --walkLeft == 0) setPosition(target.x, target.y, 0);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  std::vector<cPlEventData> events;
  QelVec3 target;
  int32_t walkFrames = 4, walkLeft = 0;
  bool grounded = true;
};

// A room on the base with the test table, a group and marks of its own.
struct TestRoom : cGmkWorkGnrtBase {
  TestRoom(int32_t size, int32_t group) : cGmkWorkGnrtBase(0, size, 0, 0), group(group) {}
  const char* getTableName() override { return table; }
  int32_t getGroupId() override { return group; }
  bool sealsRoom() override { return seal; }
  void registerMarkers() override {
    mEnemyMarkers = marks;
    mPlayerMarkers = playerMarks;
  }
  void onRushFinished() override { ++finished; }
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) override {
    sounds.push_back(label);
    cGmkWorkGnrtBase::playSound(out, label, group, delay, priority);
  }
  std::vector<uint32_t> sounds;
  const char* table = kTable;
  int32_t group;
  bool seal = true;
  int32_t finished = 0;
  std::vector<QelVec3> marks;
  std::vector<QelVec3> playerMarks;
};

// Steps the stage scroll's animations once a frame, before the works.
struct ScrollPump : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll()) scroll->updateFrame();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
};

class GnrtTest : public GmkTest {
 protected:
  // A data folder of the test's own in its scratch folder, so the tables it
  // writes are not shared with tests running beside it (without one the data
  // root falls back to the program's folder).
  GnrtTest() { useOwnDataFolder(); }
  void SetUp() override {
    GmkTest::SetUp();
    clearTableRegistry();
    createdEnemies().clear();
    for (int32_t n : {kSmall, kMedium, kLarge}) {
      const uint32_t kind = 0x10000u | static_cast<uint32_t>(n);
      saved.push_back({kind, QelSSetEng::findSetKind(1, static_cast<uint32_t>(n)).create});
      qelSetKindInstallCreate(kind, &createTestEnemy);
    }
  }
  void TearDown() override {
    // The kinds' create functions are the program's: the previous ones
    // come back (an absent one cannot be installed and stays the double's,
    // which no other test reaches without its own set-up).
    for (const auto& [kind, create] : saved)
      if (create) qelSetKindInstallCreate(kind, create);
    clearTableRegistry();
    createdEnemies().clear();
    GmkTest::TearDown();
  }

  // Writes the table under its data-folder name.
  static void writeTable(const std::vector<uint8_t>& bytes, const char* name = kTable) {
    const std::string path = qelResolveDataPath(name, kQelPathShared);
    ASSERT_FALSE(path.empty());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(static_cast<bool>(out));
  }
  static void writeGroups(const std::vector<qelgtb::Group>& groups, const char* name = kTable) {
    writeTable(qelgtb::writeGeneratorTable(groups), name);
  }

  // The gate package, the stage scroll with its two door sequences, the
  // scroll pump and a player inside the room.
  void setUpRoom() {
    namespace w = qelosbwriter;
    w::Package p = w::stillPackage();
    for (const char* size : {"S", "M", "L"}) {
      w::addStillTrack(p, std::string("Open_") + size, kOpenFrames);
      w::addStillTrack(p, std::string("Wait_") + size, 60);
      w::addStillTrack(p, std::string("Close_") + size, kCloseFrames);
    }
    addPackage(GmkWorkGnrt::cGmkWorkGnrtBase::kGatePackage, p);
    qelscroll::Map map = qelscroll::basicMap(1, 1);
    for (const char* name : {"BossDoor_Close", "BossDoor_Open"})
      map.sequences.push_back({hashName(name), 0, 1, 0x8000, {{0, 10}, {0, 10}}});
    startStageScroll(map);
    place(new ScrollPump, 0);
    player = place(new RushPlayer, 5);
    game().setPlayer(player);
    player->setPosition(100, 100, 0);
  }

  TestRoom* room(int32_t group = 0, float x = 100, float y = 100, int32_t size = 0) {
    TestRoom* r = new TestRoom(size, group);
    r->setPosition(x, y, 0);
    return place(r, 2);
  }

  // Runs frames until the condition holds; the frames it took, 0 when it
  // never held within `limit`.
  uint32_t until(const std::function<bool()>& done, uint32_t limit = 600) {
    for (uint32_t n = 1; n <= limit; ++n) {
      frames(1);
      if (done()) return n;
    }
    return 0;
  }
  static bool inPhase(cGmkWorkGnrtBase* g, const char* action) { return g->mActionHash == hashName(action); }
  static size_t alive() {
    size_t n = 0;
    for (auto& e : createdEnemies()) n += e && !e->isKill() ? 1 : 0;
    return n;
  }
  bool keysLocked() const { return mScene->playerKeyLockCount() > 0; }
  bool switchOn() {
    for (uint32_t f : game().mMultilayerFlag.flags())
      if (f == hashName(cGmkWorkGnrtBase::kSwitchName)) return true;
    return false;
  }

  std::vector<std::pair<uint32_t, QelSetCreateFunc>> saved;
  RushPlayer* player = nullptr;
};

}  // namespace gnrttest
