// Two figures of the enemy-rush generators. Reading a generator table of
// 255 groups of 255 rows (the largest the format holds, 1.8 MB) into its
// groups, as the reader task does within one frame. And a common spawner
// keeping its limit of 8 enemies alive while the player stands in its room,
// stepped for 600 frames through the program's own frame loop, headless and
// frame-exact: each frame it prunes and checks its spawned enemies, and its
// generation waits at the limit. The enemies are stand-ins that only stand,
// so the figure is the spawner's own.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cActWork.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWorkGnrt.h"
#include "game/gimmicks/cGnrtResData.h"
#include "game/gimmicks/record/GnrtTable.h"
#include "tools/gnrttable/QelGtbWriter.h"

namespace {

using namespace GmkWorkGnrt;

std::vector<uint8_t> largestTable() {
  std::vector<qelgtb::Group> groups(255);
  for (size_t g = 0; g < groups.size(); ++g) {
    groups[g].id = static_cast<uint8_t>(g);
    groups[g].rows.resize(255);
    for (size_t r = 0; r < 255; ++r) {
      qelgtb::Row& row = groups[g].rows[r];
      row.enemy = 257 + static_cast<int32_t>(r % 9);
      row.mark = static_cast<int32_t>(r % 14);
      row.delay = qelgtb::Delay::frames(float(r % 60));
    }
  }
  return qelgtb::writeGeneratorTable(groups);
}

void BM_ReadLargestGeneratorTable(benchmark::State& state) {
  const std::vector<uint8_t> bytes = largestTable();
  for (auto _ : state) {
    cGnrtGroupMap groups;
    const bool whole = parseGnrtTable(bytes.data(), bytes.size(), groups, nullptr);
    benchmark::DoNotOptimize(whole);
    if (!whole || groups.size() != 255) state.SkipWithError("the table did not read whole");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadLargestGeneratorTable)->Unit(benchmark::kMillisecond);

// An enemy that stands where it came out.
struct StandIn : cActWork {
  bool isNearScreen() override { return true; }
};

QelWorkBase* createStandIn(const QelVec3& pos, uint32_t, uint8_t, int32_t, int32_t, int32_t, uint32_t) {
  StandIn* e = new StandIn;
  e->setPosition(pos.x, pos.y, pos.z);
  return e;
}

constexpr uint32_t kStandInKind = 0x10006;
// Longer than a gate takes to bring its enemy out, so no gate is still
// opening when the eighth enemy stands and the count stays at the limit.
constexpr int32_t kInterval = 30;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    openScene();
    mSavedCreate = QelSSetEng::findSetKind(1, kStandInKind & 0xffff).create;
    qelSetKindInstallCreate(kStandInKind, &createStandIn);
    // The table is filed as loaded, 64 rows of the stand-in in group 0.
    clearTableRegistry();
    cGnrtResData* table = getTable(cGmkWorkGnrtCommon::kTableName);
    table->mLoadStarted = true;
    cGnrtRow row;
    row.mWords[1] = kStandInKind & 0xffff;
    table->mGroups[0].assign(64, row);
    mPlayer = place(new cActWork, 5);
    mPlayer->setPosition(208, 120, 0);
    if (cGameManager* game = getGameManager()) game->setPlayer(mPlayer.get());
    QelWorkBase* w = cGmkWorkGnrtCommon::createFromSet({208, 120, 0}, cGmkWorkGnrtCommon::kSetKind, 0, 0, 0, kInterval, 0);
    mSpawner = place(static_cast<cGmkWorkGnrtCommon*>(w), 2);
  }
  ~Stage() {
    if (cGameManager* game = getGameManager()) game->setPlayer(nullptr);
    if (mSpawner) mSpawner->setKill(true);
    mSpawner.reset();
    mPlayer.reset();
    if (mSavedCreate) qelSetKindInstallCreate(kStandInKind, mSavedCreate);
    clearTableRegistry();
  }
  cGmkWorkGnrtCommon::SPtr mSpawner;

 private:
  cActWork::SPtr mPlayer;
  QelSetCreateFunc mSavedCreate = nullptr;
};

void BM_CommonSpawnerAtItsLimit(benchmark::State& state) {
  Stage stage;
  // Until the eighth enemy has come out of its gate.
  for (int i = 0; i < 1200 && stage.mSpawner->liveCount() < 8; ++i) stage.frame();
  if (stage.mSpawner->liveCount() != 8) {
    state.SkipWithError("the spawner did not reach its limit");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 600; ++i) stage.frame();
    frames += 600;
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["live"] = static_cast<double>(stage.mSpawner->liveCount());
}
BENCHMARK(BM_CommonSpawnerAtItsLimit)->Unit(benchmark::kMillisecond);

}  // namespace
