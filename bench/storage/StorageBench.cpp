// A 16 MiB file read through the storage engine (read, unscramble, inflate
// in chunks on the worker threads) against a bare zlib inflate of the same
// compressed bytes already in memory.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "tools/datafile/QelDataTool.h"

namespace {
constexpr size_t kRawSize = 16u << 20;

struct Fixture {
  std::string dir;
  qeldatatool::Bytes raw;
  qeldatatool::Bytes block;  // size-prefixed zlib
  Fixture() {
    dir = (std::filesystem::temp_directory_path() / "qel_bench_storage").string();
    std::filesystem::create_directories(dir);
    // Game-data-like content: runs and repeats with some noise (about 3:1).
    std::mt19937 rng(42);
    raw.resize(kRawSize);
    for (size_t i = 0; i < kRawSize;) {
      const size_t run = 1 + rng() % 24;
      const uint8_t v = static_cast<uint8_t>(rng() % 40);
      for (size_t j = 0; j < run && i < kRawSize; ++j, ++i) raw[i] = static_cast<uint8_t>(v + (rng() % 3));
    }
    block = qeldatatool::compressBlock(raw, 6);
    QelDataFolder::setDataRoot(dir);
    qeldatatool::writeDataFile(qeldatatool::folderContext(dir), "bench.osb", 3, raw, 3, kQelKeySpritePackage,
                               nullptr);
    QelSStorageEng::create();
  }
};
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_StorageReadUnscrambleInflate(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    auto r = QelSStorageEng::getInstance()->requestRead(3, "bench.osb", 3, kQelKeySpritePackage);
    // Callers poll once per frame; a short sleep stands in for the frame
    // without taking a core from the workers.
    while (!r->isFinished()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (r->isFailed()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(r->data().get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.raw.size()));
  state.counters["compressed_bytes"] = double(f.block.size());
}

void BM_BareInflate(benchmark::State& state) {
  Fixture& f = fixture();
  qeldatatool::Bytes out(f.raw.size());
  for (auto _ : state) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = f.block.data() + 4;
    z.avail_in = static_cast<uInt>(f.block.size() - 4);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (inflate(&z, Z_NO_FLUSH) != Z_STREAM_END) state.SkipWithError("inflate failed");
    inflateEnd(&z);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.raw.size()));
}
}  // namespace

BENCHMARK(BM_BareInflate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StorageReadUnscrambleInflate)->Unit(benchmark::kMillisecond)->UseRealTime();
