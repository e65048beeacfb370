// A game frame on both devices: 2,000 linear-filtered, alpha-blended sprites
// (a 32 x 32 texture drawn at 48 x 48) spread over four layer targets, then
// the four layers composited over the back buffer as full-screen quads, at
// 1024 x 768 and 1920 x 1080. The sprites move every frame, so their vertex
// buffer is rewritten each time. "CPU" is the main thread's time per frame;
// fps counts whole frames over wall time (the OpenGL device finishes each
// frame at present when it has no window, so frames cannot pile up). The
// software device also runs the frame point-sampled, for the cost of linear
// filtering.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/gpu/QelGpuBenchSprite.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuGl.h"
#include "port/window/QelPortWindowSdl.h"

namespace {

using qelbench::kSide;
using qelbench::Vertex;

// kSprites must divide evenly by kLayers, since run() draws kSprites / kLayers from each layer's
// range and would leave a remainder undrawn. Drawing the 32-texel sprite at 48 pixels magnifies it
// by 1.5, so the choice of filter matters.
constexpr std::uint32_t kSprites = 2000, kLayers = 4, kDrawn = 48;

// The constructor creates the resources and sets the shaders, projection and blend states once;
// run() then changes just the target, stream and texture. Any new state set in run() has to be put
// back, or it leaks into the next frame.
struct Frame {
  // Members are destroyed in reverse order, so buffers, textures and surfaces are let go before
  // the device, and the device before the adapter.
  QelGpuAdapter adapter;
  std::unique_ptr<QelGpuDevice> device;
  std::shared_ptr<QelGpuTexture> sprite;
  std::shared_ptr<QelGpuTexture> layers[kLayers];
  std::shared_ptr<QelGpuSurface> layerSurfaces[kLayers];
  std::shared_ptr<QelGpuSurface> backBuffer;
  std::shared_ptr<QelGpuVertexBuffer> spriteVb, quadVb;
  std::shared_ptr<QelGpuVertexDecl> decl;
  std::shared_ptr<QelGpuShader> vs, ps;
  std::vector<Vertex> vertices;
  // Counts finished run() calls; fillSprites() turns it into the sprites' horizontal shift.
  std::uint32_t width, height, frame = 0;
  // Empty when construction succeeded. Otherwise the constructor returned early, and run() must
  // not be called.
  std::string error;

  Frame(bool opengl, std::uint32_t w, std::uint32_t h, bool linear) : width(w), height(h) {
    if (opengl) adapter.setBackendFactory(&qelGpuMakeOpenGlBackend);
    QelGpuPresentParams params;
    params.backBufferWidth = w;
    params.backBufferHeight = h;
    if (adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device) != QelGpuResult::Ok) {
      error = "no device";
      return;
    }
    // Success from createDevice does not settle which backend is in use, so the name is compared
    // too; otherwise another device's times could appear under the OpenGL label.
    if (opengl && std::string(device->backendName()) != "opengl") {
      error = "no OpenGL context";
      return;
    }
    QelGpuDevice& d = *device;
    d.getBackBuffer(0, backBuffer);
    for (std::uint32_t l = 0; l < kLayers; ++l) {
      d.createTexture(w, h, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default, layers[l]);
      layers[l]->getSurfaceLevel(0, layerSurfaces[l]);
    }
    qelbench::SpriteResources res;
    if (const char* failed = qelbench::createSprite(d, res)) {
      error = failed;
      return;
    }
    sprite = res.sprite;
    decl = res.decl;
    vs = res.vs;
    ps = res.ps;
    // Two separate triangles per sprite: 2,000 x 6 = 12,000 vertices of 13 floats, or 624,000
    // bytes copied each frame.
    vertices.resize(kSprites * 6);
    d.createVertexBuffer(static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex)), kQelGpuUsageDynamic,
                         QelGpuPool::Default, spriteVb);
    // The composite: one full-screen quad per layer, drawn in order.
    std::vector<Vertex> quads;
    for (std::uint32_t l = 0; l < kLayers; ++l) {
      auto at = [&](float x, float y, float u, float v) {
        return Vertex{x, y, 0, u, v, {1, 1, 1, 1}, {0, 0, 0, 0}};
      };
      // The half-pixel shift puts pixel centres, which lie on whole coordinates here, over texel
      // centres. At width 1024 the quad runs from -0.5 to 1023.5, so pixel 0 samples u = 0.5 /
      // 1024, the middle of the first texel.
      const float fw = static_cast<float>(w) - 0.5f, fh = static_cast<float>(h) - 0.5f;
      const Vertex a = at(-0.5f, -0.5f, 0, 0), b = at(fw, -0.5f, 1, 0), c = at(fw, fh, 1, 1), e = at(-0.5f, fh, 0, 1);
      quads.insert(quads.end(), {a, b, c, a, c, e});
    }
    d.createVertexBuffer(static_cast<std::uint32_t>(quads.size() * sizeof(Vertex)), 0, QelGpuPool::Managed, quadVb);
    void* data = nullptr;
    quadVb->lock(0, 0, data, 0);
    std::memcpy(data, quads.data(), quads.size() * sizeof(Vertex));
    quadVb->unlock();

    // Maps pixels to clip space with y pointing down: at 1024 x 768, x 0 gives -1 and 1024 gives
    // 1, while y 0 gives 1 and 768 gives -1. Each group of four floats is one register and yields
    // one output component.
    const float proj[16] = {2.0f / static_cast<float>(w), 0, 0, -1, 0, -2.0f / static_cast<float>(h), 0, 1,
                            0, 0, 1, 0, 0, 0, 0, 1};
    d.setVertexShaderConstantF(0, proj, 4);
    d.setVertexDeclaration(decl);
    d.setVertexShader(vs);
    d.setPixelShader(ps);
    qelbench::setSpriteStates(d, linear ? QelGpuFilter::Linear : QelGpuFilter::Point);
    d.setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
    d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
    d.setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    d.setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
    // Alpha uses One where colour uses SrcAlpha, so a layer gathers coverage for the composite to
    // use. A sprite pixel of alpha 0.8 over a cleared layer stores 0.8; SrcAlpha would store 0.8 x
    // 0.8 = 0.64.
    d.setRenderState(QelGpuRenderState::SrcBlendAlpha, QelGpuBlend::One);
    d.setRenderState(QelGpuRenderState::DestBlendAlpha, QelGpuBlend::InvSrcAlpha);
  }

  // The seed restarts on every call, so each sprite gets the same base position every frame and
  // both devices draw the same sequence. Adding or reordering next() calls changes the whole
  // layout.
  void fillSprites() {
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
      seed = seed * 1103515245u + 12345u;
      // The high bits are used because the low bits of such a generator repeat after short
      // periods. The result lies in 0 to range - 1, and range must not be zero.
      return (seed >> 16) % range;
    };
    const float s = static_cast<float>(kDrawn);
    for (std::uint32_t q = 0; q < kSprites; ++q) {
      // Moves 3 pixels a frame and wraps before the right edge would cut the sprite: at width 1024
      // the modulus is 976, so base 970 at frame 4 becomes 982 % 976 = 6. The fractional offsets
      // here and in y keep sprites off the pixel grid.
      const float x = static_cast<float>((next(width - kDrawn) + frame * 3) % (width - kDrawn)) - 0.25f;
      const float y = static_cast<float>(next(height - kDrawn)) + 0.3f;
      Vertex v{0, 0, 0, 0, 0, {1.0f, 0.75f, 0.5f, 0.8f}, {0.05f, 0, 0, 0}};
      auto at = [&](float px, float py, float u, float t) {
        Vertex c = v;
        c.x = px;
        c.y = py;
        c.u = u;
        c.v = t;
        return c;
      };
      const Vertex a = at(x, y, 0, 0), b = at(x + s, y, 1, 0), c = at(x + s, y + s, 1, 1), e = at(x, y + s, 0, 1);
      // Sprite q owns vertices 6q to 6q + 5, which lets run() address a layer's sprites as one
      // contiguous range.
      Vertex* out = &vertices[q * 6];
      out[0] = a, out[1] = b, out[2] = c, out[3] = a, out[4] = c, out[5] = e;
    }
    void* data = nullptr;
    // Discard gives up the old contents, which is right only because the copy below rewrites the
    // whole buffer.
    spriteVb->lock(0, 0, data, kQelGpuLockDiscard);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
    spriteVb->unlock();
  }

  void run() {
    QelGpuDevice& d = *device;
    fillSprites();
    d.beginScene();
    d.setStreamSource(0, spriteVb, 0, sizeof(Vertex));
    d.setTexture(0, sprite);
    // 500 sprites a layer: layer 2 starts at vertex 2 x 500 x 6 = 6000 and draws 1,000 triangles.
    constexpr std::uint32_t perLayer = kSprites / kLayers;
    for (std::uint32_t l = 0; l < kLayers; ++l) {
      d.setRenderTarget(0, layerSurfaces[l]);
      // The clear acts on the target just bound, so it must follow setRenderTarget. Zero alpha
      // lets the lower layers and the background show where no sprite was drawn.
      d.clear(kQelGpuClearTarget, 0x00000000u, 0, 0);
      d.drawPrimitive(QelGpuPrimitive::TriangleList, l * perLayer * 6, perLayer * 2);
    }
    // The last layer has to stop being the target before it can be sampled as a texture below.
    d.setRenderTarget(0, backBuffer);
    d.clear(kQelGpuClearTarget, 0xFF203040u, 0, 0);
    d.setStreamSource(0, quadVb, 0, sizeof(Vertex));
    for (std::uint32_t l = 0; l < kLayers; ++l) {
      d.setTexture(0, layers[l]);
      d.drawPrimitive(QelGpuPrimitive::TriangleList, l * 6, 2);
    }
    // Leaves no layer bound as a texture between frames, as each becomes a render target again in
    // the next one.
    d.setTexture(0, nullptr);
    d.endScene();
    d.present();
    ++frame;
  }
};

void BM_Frame(benchmark::State& state) {
  const bool opengl = state.range(0) != 0;
  const bool linear = state.range(3) != 0;
  Frame frame(opengl, static_cast<std::uint32_t>(state.range(1)), static_cast<std::uint32_t>(state.range(2)), linear);
  if (!frame.error.empty()) {
    state.SkipWithError(frame.error.c_str());
    return;
  }
  frame.run();  // uploads and shader set-up happen once, outside the measurement
  // Timed by hand because the library's rate counters divide by the main thread's processor time
  // unless real time is requested, which would leave out waits and work on other threads.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame.run();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["fps"] = static_cast<double>(state.iterations()) / seconds;
  state.SetLabel(std::string(opengl ? "opengl" : "software") + (linear ? "" : ", point-sampled"));
}
BENCHMARK(BM_Frame)
    ->ArgNames({"opengl", "w", "h", "linear"})
    ->Args({0, 1024, 768, 1})
    ->Args({1, 1024, 768, 1})
    ->Args({0, 1920, 1080, 1})
    ->Args({1, 1920, 1080, 1})
    // The software device's cost of linear filtering against point sampling.
    ->Args({0, 1024, 768, 0})
    ->Args({0, 1920, 1080, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The game's last step: its 416 x 240 scene target drawn over the whole
// 1920 x 1080 back buffer with the sprite pair, filtered linearly, blending
// off and the alpha test (Greater 0) on, as the window view draws it.
void BM_ScaledCopy(benchmark::State& state) {
  constexpr std::uint32_t kSw = 416, kSh = 240, kW = 1920, kH = 1080;
  const bool opengl = state.range(0) != 0;
  QelGpuAdapter adapter;
  if (opengl) adapter.setBackendFactory(&qelGpuMakeOpenGlBackend);
  QelGpuPresentParams params;
  params.backBufferWidth = kW;
  params.backBufferHeight = kH;
  std::unique_ptr<QelGpuDevice> device;
  // The order of the two tests matters: the device is dereferenced only once its creation has
  // succeeded.
  if (adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device) != QelGpuResult::Ok ||
      (opengl && std::string(device->backendName()) != "opengl")) {
    state.SkipWithError("no device");
    return;
  }
  QelGpuDevice& d = *device;
  qelbench::SpriteResources res;
  if (const char* failed = qelbench::createSprite(d, res)) {
    state.SkipWithError(failed);
    return;
  }
  std::shared_ptr<QelGpuSurface> back, sceneSurface;
  std::shared_ptr<QelGpuTexture> scene;
  d.getBackBuffer(0, back);
  d.createTexture(kSw, kSh, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default, scene);
  scene->getSurfaceLevel(0, sceneSurface);
  const auto vb = qelbench::setScreenCopy(d, res, kW, kH);
  auto frame = [&] {
    d.beginScene();
    // The scene is only cleared, but that still makes it a target in every frame, so the copy
    // reads a texture that was just rendered to.
    d.setRenderTarget(0, sceneSurface);
    d.clear(kQelGpuClearTarget, 0xFF305070u, 0, 0);
    d.setRenderTarget(0, back);
    d.clear(kQelGpuClearTarget, 0xFF000000u, 0, 0);
    d.setStreamSource(0, vb, 0, sizeof(Vertex));
    d.setTexture(0, scene);
    d.drawPrimitive(QelGpuPrimitive::TriangleList, 0, 2);
    // The next frame binds the scene as its target before it sets a texture, so without this the
    // scene would be both at once.
    d.setTexture(0, nullptr);
    d.endScene();
    d.present();
  };
  // One frame runs before timing so that first-use work stays out of the result.
  frame();
  for (auto _ : state) frame();
  state.SetLabel(opengl ? "opengl" : "software");
}
BENCHMARK(BM_ScaledCopy)->ArgNames({"opengl"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace


namespace {

// The memory a device holds after five round trips between a window of
// 1024 x 768 and full screen at 1920 x 1080, as the game makes them: the
// default pool released, the device reset to the new size, the scene target
// made again and ten frames of the scene's copy drawn and presented in a
// hidden window. "held_kB" is the process's resident memory after the
// switches less before them.
class HiddenWindow final : public QelGpuPresenter {
 public:
  // Creation can fail and leave mWindow null; the benchmark checks this before handing the window
  // to a device.
  HiddenWindow(int w, int h) { mWindow = qelPortCreateGlWindow("", 0, 0, w, h, SDL_WINDOW_HIDDEN); }
  ~HiddenWindow() override {
    if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
  }
  // Reports the drawable size in pixels, which can differ from the window size on high-density
  // displays.
  void clientSize(std::uint32_t& w, std::uint32_t& h) override {
    int a = 0, b = 0;
    SDL_GL_GetDrawableSize(mWindow, &a, &b);
    w = static_cast<std::uint32_t>(a);
    h = static_cast<std::uint32_t>(b);
  }
  // Pixels passed here are dropped; nothing needs to reach a hidden window.
  void present(const std::uint32_t*, std::uint32_t, std::uint32_t, std::uint32_t, bool) override {}
  SDL_Window* glWindow() override { return mWindow; }
  SDL_Window* mWindow = nullptr;
};

// Takes the second field of statm, the resident page count, and reckons 4 kB a page: 25,000 pages
// give 100,000. Gives 0 where the file cannot be opened or parsed, so the difference taken from
// two such readings is 0 as well.
long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

void BM_SwitchMemory(benchmark::State& state) {
  const bool opengl = state.range(0) != 0;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  long held = 0;
  for (auto _ : state) {
    // Declared before the device, which holds a pointer to it through params, so that it is
    // destroyed after the device.
    HiddenWindow window(1024, 768);
    if (window.mWindow == nullptr) {
      state.SkipWithError("no OpenGL window");
      break;
    }
    QelGpuAdapter adapter;
    if (opengl) adapter.setBackendFactory(&qelGpuMakeOpenGlBackend);
    QelGpuPresentParams params;
    params.backBufferWidth = 1024;
    params.backBufferHeight = 768;
    params.enableAutoDepthStencil = true;
    params.swapEffect = QelGpuSwapEffect::Discard;
    params.window = &window;
    std::unique_ptr<QelGpuDevice> device;
    if (adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device) != QelGpuResult::Ok ||
        (opengl && std::string(device->backendName()) != "opengl")) {
      state.SkipWithError("no device");
      break;
    }
    QelGpuDevice& d = *device;
    qelbench::SpriteResources res;
    if (const char* failed = qelbench::createSprite(d, res)) {
      state.SkipWithError(failed);
      break;
    }
    std::shared_ptr<QelGpuTexture> scene;
    std::shared_ptr<QelGpuSurface> sceneSurface, back;
    std::shared_ptr<QelGpuVertexBuffer> vb;
    // Must run after every reset as well as at the start: it remakes what was released and,
    // through setScreenCopy, sets the shaders, projection and states again. The scene keeps its
    // size; only the quad and projection follow w and h.
    auto make = [&](std::uint32_t w, std::uint32_t h) {
      d.createTexture(416, 240, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default, scene);
      scene->getSurfaceLevel(0, sceneSurface);
      d.getBackBuffer(0, back);
      vb = qelbench::setScreenCopy(d, res, w, h);
    };
    auto frames = [&] {
      for (int i = 0; i < 10; ++i) {
        d.beginScene();
        d.setRenderTarget(0, sceneSurface);
        d.clear(kQelGpuClearTarget, 0xFF305070u, 0, 0);
        d.setRenderTarget(0, back);
        d.clear(kQelGpuClearTarget, 0xFF000000u, 0, 0);
        d.setStreamSource(0, vb, 0, sizeof(Vertex));
        d.setTexture(0, scene);
        d.drawPrimitive(QelGpuPrimitive::TriangleList, 0, 2);
        d.setTexture(0, nullptr);
        d.endScene();
        d.present();
      }
    };
    make(1024, 768);
    frames();
    // Read after the first ten frames, so memory allocated once for start-up and first drawing is
    // not counted as held.
    const long before = residentKb();
    for (int s = 0; s < 10; ++s) {
      // Even steps go to full screen and odd ones back, so the tenth ends at 1024 x 768 and both
      // memory readings are taken at the same size.
      const bool full = s % 2 == 0;
      const std::uint32_t w = full ? 1920 : 1024, h = full ? 1080 : 768;
      // Default-pool resources and back buffer references must be gone before a reset, or it can
      // fail. The sprite texture in res is managed and stays.
      scene.reset();
      sceneSurface.reset();
      back.reset();
      vb.reset();
      SDL_SetWindowSize(window.mWindow, static_cast<int>(w), static_cast<int>(h));
      params.backBufferWidth = w;
      params.backBufferHeight = h;
      if (d.reset(params) != QelGpuResult::Ok) {
        state.SkipWithError("reset failed");
        break;
      }
      make(w, h);
      frames();
    }
    // Can be negative if the process gave memory back during the switches.
    held = residentKb() - before;
  }
  state.counters["held_kB"] = static_cast<double>(held);
  state.SetLabel(opengl ? "opengl" : "software");
}
// A single iteration, because one pass already holds all the switches and held keeps only the last
// pass's value.
BENCHMARK(BM_SwitchMemory)->ArgName("opengl")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
