// Sprite throughput of the software device: 1,000 alpha-blended, alpha-tested
// 32 x 32 quads into a 416 x 240 render target with the sprite shader pair
// (position by the view-projection registers, texture x modulate + add,
// pixels below 1/256 alpha discarded), point-sampled and linear-filtered.
// Items are shaded, blended pixels. Then the copy every frame ends with: a
// 416 x 240 scene target drawn linear-filtered, unblended, over a 1920 x 1080
// back buffer, beside a plain memcpy of the back buffer's bytes. Each runs
// on one thread and on every worker the device has (threads 0); times are
// wall-clock, and the copy also reports the processor time of all threads.
// BM_TargetCopyAfterIdle leaves the workers idle between copies, as a frame
// does while its thread runs the game and draws the scene: how much more
// processor time it takes than BM_TargetCopy is what the workers' starting
// each copy from idle costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchCpuTime.h"
#include "bench/gpu/QelGpuBenchSprite.h"
#include "port/gpu/QelGpuDevice.h"

namespace {

using qelbench::kSide;
using qelbench::Vertex;

constexpr std::uint32_t kWidth = 416, kHeight = 240, kQuads = 1000;

struct Scene {
  QelGpuAdapter adapter;
  std::unique_ptr<QelGpuDevice> device;
  std::shared_ptr<QelGpuTexture> target, sprite;
  std::shared_ptr<QelGpuSurface> surface;
  std::shared_ptr<QelGpuVertexBuffer> vb;
  std::shared_ptr<QelGpuVertexDecl> decl;
  std::shared_ptr<QelGpuShader> vs, ps;
  bool ok = false;

  explicit Scene(bool linear) {
    QelGpuPresentParams params;
    params.backBufferWidth = kWidth;
    params.backBufferHeight = kHeight;
    if (adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device) != QelGpuResult::Ok) return;
    QelGpuDevice& d = *device;
    d.createTexture(kWidth, kHeight, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default, target);
    target->getSurfaceLevel(0, surface);
    d.setRenderTarget(0, surface);
    qelbench::SpriteResources res;
    if (qelbench::createSprite(d, res) != nullptr) return;
    sprite = res.sprite;
    decl = res.decl;
    vs = res.vs;
    ps = res.ps;

    std::vector<Vertex> vertices;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % range;
    };
    for (std::uint32_t q = 0; q < kQuads; ++q) {
      const float x = static_cast<float>(next(kWidth - kSide)) - 0.5f;
      const float y = static_cast<float>(next(kHeight - kSide)) - 0.5f;
      Vertex v{};
      v.mod[0] = 1.0f;
      v.mod[1] = 0.75f;
      v.mod[2] = 0.5f;
      v.mod[3] = 0.8f;
      v.add[0] = 0.05f;
      auto at = [&](float px, float py, float u, float t) {
        Vertex c = v;
        c.x = px;
        c.y = py;
        c.u = u;
        c.v = t;
        return c;
      };
      const float s = static_cast<float>(kSide);
      const Vertex a = at(x, y, 0, 0), b = at(x + s, y, 1, 0), c = at(x + s, y + s, 1, 1), e = at(x, y + s, 0, 1);
      vertices.insert(vertices.end(), {a, b, c, a, c, e});
    }
    const std::uint32_t bytes = static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex));
    d.createVertexBuffer(bytes, 0, QelGpuPool::Managed, vb);
    void* data = nullptr;
    vb->lock(0, 0, data, 0);
    std::memcpy(data, vertices.data(), bytes);
    vb->unlock();

    const float proj[16] = {2.0f / kWidth, 0, 0, -1, 0, -2.0f / kHeight, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    d.setVertexShaderConstantF(0, proj, 4);
    d.setVertexDeclaration(decl);
    d.setVertexShader(vs);
    d.setPixelShader(ps);
    d.setStreamSource(0, vb, 0, sizeof(Vertex));
    d.setTexture(0, sprite);
    qelbench::setSpriteStates(d, linear ? QelGpuFilter::Linear : QelGpuFilter::Point);
    d.setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
    d.setRenderState(QelGpuRenderState::AlphaRef, 0u);
    d.setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
    d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
    d.setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    d.setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
    d.setRenderState(QelGpuRenderState::SrcBlendAlpha, QelGpuBlend::SrcAlpha);
    d.setRenderState(QelGpuRenderState::DestBlendAlpha, QelGpuBlend::InvSrcAlpha);
    d.beginScene();
    ok = true;
  }
};

void BM_SpriteQuads(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  scene.device->setRasterThreads(static_cast<unsigned>(state.range(1)));
  if (!scene.ok) {
    state.SkipWithError("device or shader set-up failed");
    return;
  }
  for (auto _ : state) {
    scene.device->drawPrimitive(QelGpuPrimitive::TriangleList, 0, kQuads * 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kQuads) * kSide * kSide);
}
BENCHMARK(BM_SpriteQuads)
    ->ArgNames({"linear", "threads"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr std::uint32_t kWindowWidth = 1920, kWindowHeight = 1080;

// The copy over `threads` (0: every worker), each copy after `idleUs`
// microseconds in which the calling thread is busy and the workers idle;
// that time is left out of both figures.
void targetCopy(benchmark::State& state, unsigned threads, std::int64_t idleUs) {
  QelGpuAdapter adapter;
  std::unique_ptr<QelGpuDevice> device;
  QelGpuPresentParams params;
  params.backBufferWidth = kWindowWidth;
  params.backBufferHeight = kWindowHeight;
  if (adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device) != QelGpuResult::Ok) {
    state.SkipWithError("no device");
    return;
  }
  QelGpuDevice& d = *device;
  d.setRasterThreads(threads);
  qelbench::SpriteResources res;
  if (qelbench::createSprite(d, res) != nullptr) {
    state.SkipWithError("shader set-up failed");
    return;
  }
  // The scene target: an opaque picture with detail in every texel.
  std::shared_ptr<QelGpuTexture> scene;
  d.createTexture(kWidth, kHeight, 1, 0, QelGpuFormat::A8R8G8B8, QelGpuPool::Managed, scene);
  QelGpuLockedRect locked;
  scene->lockRect(0, locked, nullptr, 0);
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
    for (std::uint32_t x = 0; x < kWidth; ++x) row[x] = 0xFF000000u | ((x * 5) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF);
  }
  scene->unlockRect(0);
  const auto vb = qelbench::setScreenCopy(d, res, kWindowWidth, kWindowHeight);
  d.setTexture(0, scene);
  d.beginScene();
  double idleCpu = 0;
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) {
    d.drawPrimitive(QelGpuPrimitive::TriangleList, 0, 2);
    benchmark::ClobberMemory();
    if (idleUs > 0) {
      state.PauseTiming();
      const double idle0 = processCpuSeconds();
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(idleUs);
      while (std::chrono::steady_clock::now() < until) {
      }
      idleCpu += processCpuSeconds() - idle0;
      state.ResumeTiming();
    }
  }
  const double cpu = processCpuSeconds() - cpu0 - idleCpu;
  state.counters["process_cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1e3;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kWindowWidth) * kWindowHeight);
}

void BM_TargetCopy(benchmark::State& state) { targetCopy(state, static_cast<unsigned>(state.range(0)), 0); }
BENCHMARK(BM_TargetCopy)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TargetCopyAfterIdle(benchmark::State& state) {
  targetCopy(state, static_cast<unsigned>(state.range(0)), state.range(1));
}
BENCHMARK(BM_TargetCopyAfterIdle)
    ->ArgNames({"threads", "idle_us"})
    ->Args({1, 1000})
    ->Args({0, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor of the copy: the back buffer's bytes moved once.
void BM_BackBufferMemcpy(benchmark::State& state) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(kWindowWidth) * kWindowHeight, 0x11223344u);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(from.size()));
}
BENCHMARK(BM_BackBufferMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace
