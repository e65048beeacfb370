// A crowded side-view frame: 500 actors with 16 x 32 boxes walking, jumping
// and riding 20 moving floors over a stage of slopes, block stacks and
// one-way platforms, each through its terrain adjust control with the hit
// work's settings. Items are adjust updates (one per actor and frame).
#include <benchmark/benchmark.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/graphics/device/QelGfxBytes.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kActors = 500;
constexpr int kBodies = 20;
constexpr int kColumns = 256;

// Hills of two-tile slopes, stacks of blocks and rows of platforms.
std::vector<std::string> stageRows() {
  std::vector<std::string> rows(24, std::string(kColumns, '.'));
  std::string& ground = rows[23];
  std::string& top = rows[22];
  ground.assign(kColumns, '#');
  for (int c = 0; c < kColumns; c += 16) {
    // A hill: up two tiles over four, a flat top, down over four.
    top[c + 2] = 'b';
    top[c + 3] = 'c';
    top[c + 4] = '#';
    top[c + 5] = '#';
    top[c + 6] = 'S';
    top[c + 7] = 'R';
    rows[21][c + 4] = 'a';
    rows[21][c + 5] = 'Q';
    // A stack of blocks.
    for (int r = 19; r <= 22; ++r) rows[r][c + 11] = '#';
    // Platforms at two heights, within a jump of the ground and the hills.
    for (int k = 0; k < 4; ++k) {
      rows[20][c + 7 + k] = '=';
      rows[18][c + 12 + k] = '=';
    }
  }
  return rows;
}

struct Actor {
  QelObjParams node;
  QelObjController mover{&node};
  QelAdjustControl::SPtr control;
  float vx = 0, vy = 0;
  int jumpIn = 0;
};

struct Floor {
  QelObjParams node;
  QelObjController mover{&node};
  QelAdjustControl::SPtr control;
  QelVec3 origin;
  float phase = 0;
};

void BM_AdjustCrowd(benchmark::State& state) {
  setupMapCodeTable(false);
  QelScrollContext context;
  QelSScrollEng::create()->setContext(&context);
  std::map<char, uint32_t> legend = {{'#', 16}, {'=', 0x80000000u | 16}};
  for (uint32_t s = 1; s < 16; ++s) {
    legend[static_cast<char>('a' + s - 1)] = s;
    legend[static_cast<char>('A' + s - 1)] = s + 16;
  }
  const qelscroll::Bytes bytes = qelscroll::writeMap(qelscroll::terrainMap(stageRows(), legend));
  QelSharedBuffer::SPtr data(qelNewSharedBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
  std::string reason;
  QelScroll::SPtr scroll = QelScroll::create(data.get(), nullptr, 0, 0, 0, reason);
  if (!scroll) {
    state.SkipWithError(reason.c_str());
    return;
  }
  context.mStageScroll = scroll.get();
  const float mapTop = 24 * 16;

  std::vector<std::unique_ptr<Floor>> floors;
  for (int i = 0; i < kBodies; ++i) {
    auto f = std::make_unique<Floor>();
    // Floors low enough to jump onto, moving both ways.
    f->origin = {static_cast<float>(i * kColumns * 16 / kBodies + 40), 60, 0};
    f->phase = static_cast<float>(i);
    f->node.mLocalMatrix.setTranslation(f->origin);
    f->control = new QelAdjustControl();
    f->control->init(nullptr, &f->mover, {}, QelAdjustControl::kFree);
    f->control->createObjAdjust(&f->node, {0, 0, 48, 8}, 0x1, {});
    floors.push_back(std::move(f));
  }
  std::vector<std::unique_ptr<Actor>> actors;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < kActors; ++i) {
    auto a = std::make_unique<Actor>();
    const QelVec3 at{static_cast<float>(next() % (kColumns * 16 - 64) + 32), mapTop - 16 * 4, 0};
    a->mover.mPosition = a->mover.mBasePosition = at;
    a->control = new QelAdjustControl();
    // The hit work's settings.
    a->control->init(nullptr, &a->mover, {0, 16, 16, 32, 0}, QelAdjustControl::kFly);
    cQelAdjustMoveLimit* limit = a->control->getMoveLimit();
    limit->mMode = cQelAdjustMoveLimit::kClampAxes;
    limit->mLimitA = FLT_MAX;
    limit->mLimitB = 8;
    a->control->mMaxCorrection = 32;
    a->control->mStepHeight = 1;
    a->control->mNextState = QelAdjustControl::kFall;
    a->vx = (next() % 2 != 0 ? 1.0f : -1.0f) * (1.0f + static_cast<float>(next() % 100) / 100.0f);
    a->jumpIn = static_cast<int>(next() % 90);
    actors.push_back(std::move(a));
  }

  int frame = 0;
  uint64_t grounded = 0, riding = 0;
  for (auto _ : state) {
    ++frame;
    for (auto& f : floors) {
      const float t = static_cast<float>(frame) * 0.02f + f->phase;
      f->node.mLocalMatrix.setTranslation(f->origin + QelVec3{std::sin(t) * 48, std::cos(t * 0.7f) * 12, 0});
      f->control->updateObjAdjust();
    }
    for (auto& a : actors) {
      QelAdjustControl& c = *a->control;
      const uint32_t flags = c.mResult.flags;
      if ((flags & (QelAdjustControlResult::kWallPlusX | QelAdjustControlResult::kBodyPushMinusX)) != 0)
        a->vx = -std::fabs(a->vx);
      if ((flags & (QelAdjustControlResult::kWallMinusX | QelAdjustControlResult::kBodyPushPlusX)) != 0)
        a->vx = std::fabs(a->vx);
      // Turn at the stage's ends.
      if (a->mover.mPosition.x < 32) a->vx = std::fabs(a->vx);
      if (a->mover.mPosition.x > kColumns * 16 - 32) a->vx = -std::fabs(a->vx);
      const bool onGround = (flags & (QelAdjustControlResult::kOnTiles | QelAdjustControlResult::kOnBody)) != 0;
      if (onGround) a->vy = 0;
      if (onGround && --a->jumpIn <= 0) {
        a->vy = 7;
        a->jumpIn = 60 + static_cast<int>(next() % 60);
      }
      a->vy = std::max(a->vy - 0.35f, -10.0f);
      a->mover.mMoveDelta = {a->vx, a->vy, 0};
      QelAdjustControlResult r;
      c.update(r, a->vx < 0, false, 1, 1);
      grounded += (r.flags & (QelAdjustControlResult::kOnTiles | QelAdjustControlResult::kOnBody)) != 0;
      riding += (r.flags & QelAdjustControlResult::kOnBody) != 0;
    }
  }
  state.SetItemsProcessed(state.iterations() * kActors);
  // Shares of the updates that ended on the ground and on a moving floor.
  const double updates = static_cast<double>(state.iterations() * kActors);
  state.counters["grounded"] = static_cast<double>(grounded) / updates;
  state.counters["riding"] = static_cast<double>(riding) / updates;
  actors.clear();
  floors.clear();
  context.mStageScroll.reset();
  scroll.reset();
  QelSScrollEng::destroy();
  QelMapCodeManager::destroy();
}
BENCHMARK(BM_AdjustCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
