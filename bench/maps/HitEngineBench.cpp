// One frame's hit pass as a stage scene runs it: 100 sets in group 0 (the
// player's side) and 300 in group 1 (enemies), two rectangles each side,
// spread over a wide area so that a few per cent of the sets touch. Items
// are rectangle tests.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/task/QelWorkBase.h"
#include "engine/maps/hit/QelSHitEng.h"

namespace {

struct BenchSet {
  QelWorkBase::SPtr work;
  QelHitParams::SPtr params;
  QelHitRect attack[2];
  QelHitRect defence[2];
};

uint32_t sContacts = 0;
void countContacts(QelHitParams*, QelHitParams::Results& results) {
  for (auto& [key, list] : results) sContacts += static_cast<uint32_t>(list.size());
}

void BM_HitPass(benchmark::State& state) {
  QelSHitEng* eng = QelSHitEng::create();
  QelHitContext ctx;
  eng->setContext(&ctx);

  constexpr int kGroup0 = 100;
  constexpr int kGroup1 = 300;
  std::vector<BenchSet> sets(kGroup0 + kGroup1);
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (size_t i = 0; i < sets.size(); ++i) {
    BenchSet& s = sets[i];
    const uint32_t group = i < kGroup0 ? 0 : 1;
    s.work = new QelWorkBase();
    s.params = new QelHitParams(s.work.get());
    s.params->mAttackGroup = group;
    s.params->mDefenceGroup = group;
    s.params->mCallback = &countContacts;
    // A 5,000 by 1,500 area; boxes of about 24 pixels.
    const float x = static_cast<float>(next() % 5000);
    const float y = static_cast<float>(next() % 1500);
    s.work->mLocalMatrix.setTranslation({x, y, 0.0f});
    s.attack[0] = {0, 0, 24, 16, 0x10000000u};
    s.attack[1] = {12, 4, 16, 8, 0x20000001u};
    s.defence[0] = {0, 0, 20, 24, 0x10000000u};
    s.defence[1] = {-4, 12, 12, 12, 0x10000002u};
  }

  const uint64_t testsPerPass = 2ull * kGroup0 * 2 * kGroup1 * 2;
  sContacts = 0;
  for (auto _ : state) {
    eng->clearGroups();
    for (BenchSet& s : sets) {
      s.params->mAttackRects.clear();
      s.params->mDefenceRects.clear();
      s.params->mAttackRects.emplace_back(s.work.get(), 2, s.attack);
      s.params->mDefenceRects.emplace_back(s.work.get(), 2, s.defence);
      eng->registerHitParams(s.params.get());
    }
    for (uint32_t g = 0; g < 3; ++g) eng->beginGroup(g);
    const uint32_t pairs[][2] = {{0, 1}, {1, 0}, {0, 2}, {1, 2}, {2, 0}, {2, 1}};
    for (const auto& p : pairs) eng->checkGroupPair(p[0], p[1]);
    for (uint32_t g = 0; g < 3; ++g) eng->endGroup(g);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * testsPerPass));
  state.counters["contacts_per_pass"] =
      static_cast<double>(sContacts) / static_cast<double>(state.iterations());
  // How many of the 400 sets take part in a contact.
  uint32_t touching = 0;
  for (BenchSet& s : sets) touching += (!s.params->mPartners.empty() || s.params->mNewPartnerCount > 0) ? 1 : 0;
  state.counters["sets_touching"] = touching;
  QelSHitEng::destroy();
}
BENCHMARK(BM_HitPass)->Unit(benchmark::kMicrosecond);

}  // namespace
