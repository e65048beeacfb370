// The OpenGL backend. The device state above it keeps the memory copy of
// every resource and checks every call; this side mirrors what a draw uses
// into OpenGL objects (uploading what the caller changed since) and keeps
// the rendered surfaces on the GPU until someone reads them.
//
// Rows are stored top first on both sides, so OpenGL's window y is the
// screen row: the vertex program flips clip y, which also turns the
// clockwise front faces of the screen into OpenGL's counter-clockwise ones.
//
// With the swap effect Discard and a back buffer of the window's size, the
// back buffer is the window itself: its clears and draws go straight into
// the window's framebuffer, whose first row is the bottom one, so the clip
// origin turns to the upper left there and rectangles are mirrored, and
// present only swaps. The pixels come out the same as through a texture,
// but for a quad drawn as a plain sample: a software rasteriser may copy it
// on its quick path for textured rectangles in the window, whose filter
// rounds a step apart from its general one.
#include "port/gpu/QelGpuGl.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "port/gpu/QelGpuGlsl.h"
#include "port/gpu/QelGpuInternal.h"
#include "port/window/QelPortWindowSdl.h"

namespace {

QelGpuDeviceChoice sOption = QelGpuDeviceChoice::Automatic;
const char* sReason = "";
// The next OpenGL device was chosen by the start-up itself, so it gives way
// to the software device on a renderer that draws on the processor.
bool sAutomatic = false;

template <class T>
struct Mirror {
  std::weak_ptr<T> owner;
  const T* raw = nullptr;
  bool alive() const {
    auto p = owner.lock();
    return p && p.get() == raw;
  }
};

struct GlSurface : Mirror<QelGpuPixels> {
  GLuint texture = 0;       // colour formats
  GLuint renderbuffer = 0;  // depth formats
  std::uint64_t version = ~0ull;
  bool gpuNewer = false;    // drawn on the GPU since the memory copy was taken
  // No texel can hold alpha 0: the last whole clear had alpha, and no draw
  // since could store 0.
  bool alphaAboveZero = false;
};

struct GlBuffer : Mirror<QelGpuBytes> {
  GLuint buffer = 0;
  std::uint64_t version = ~0ull;
  std::size_t size = 0;
};

struct GlShader : Mirror<const QelGpuProgram> {
  GLuint shader = 0;  // a pixel program's form without the alpha test
  // A pixel program's forms with each other alpha test, made when first drawn with.
  std::array<GLuint, 7> tested{};
  GLuint plain = 0;   // the plain sample it reduces to, made when first drawn with
  QelGpuPixelFacts facts;
  int colour0 = -1, colour1 = -1;  // vertex programs: the inputs copied into the colours
};

// The program form of a pixel program that reduces to a plain sample: with
// neither arithmetic nor discard, a software rasteriser can copy a textured
// rectangle on its quick path.
constexpr QelGpuCmp kPlainSample = static_cast<QelGpuCmp>(8);

struct GlProgram {
  Mirror<const QelGpuProgram> vs, ps;
  GLuint program = 0;
  GLint vsConst = -1, psConst = -1, pixel = -1, alphaRef = -1;
  std::vector<float> vsLast, psLast;  // constants last sent
  float pixelLast[2] = {0, 0};
  int alphaRefLast = -1;
};

struct GlFramebuffer {
  Mirror<QelGpuPixels> colour, depth;
  GLuint fbo = 0;
};

// The state a clear or draw limits its pixels by.
struct PixelRect {
  QelGpuViewport viewport;
  bool scissorOn = false;
  QelGpuRect scissor;
};

// Surfaces without alpha read it as one.
bool opaqueFormat(QelGpuFormat f) { return f == QelGpuFormat::X8R8G8B8 || f == QelGpuFormat::R5G6B5; }

PixelRect pixelRectOf(const QelGpuDeviceState& st) {
  return PixelRect{st.viewport, st.get(QelGpuRenderState::ScissorTestEnable) != 0, st.scissor};
}

// A clear kept back until its surfaces are drawn on or read.
struct PendingClear {
  std::shared_ptr<QelGpuPixels> target, depth;
  PixelRect rect;
  std::uint32_t flags = 0, argb = 0, stencil = 0;
  float z = 0;
  bool active = false;
  bool back = false;        // the target is the back buffer
  bool windowPass = false;  // and the back buffer may live in the window
};

GLenum blendFactor(QelGpuBlend b) {
  switch (b) {
    case QelGpuBlend::Zero: return GL_ZERO;
    case QelGpuBlend::One: return GL_ONE;
    case QelGpuBlend::SrcColor: return GL_SRC_COLOR;
    case QelGpuBlend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case QelGpuBlend::SrcAlpha: return GL_SRC_ALPHA;
    case QelGpuBlend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case QelGpuBlend::DestAlpha: return GL_DST_ALPHA;
    case QelGpuBlend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case QelGpuBlend::DestColor: return GL_DST_COLOR;
    case QelGpuBlend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case QelGpuBlend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
  }
  return GL_ONE;
}

GLenum blendOp(std::uint32_t v) {
  switch (v) {
    case 1: return GL_FUNC_SUBTRACT;
    case 2: return GL_FUNC_REVERSE_SUBTRACT;
    case 3: return GL_MIN;
    case 4: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum stencilOp(std::uint32_t v) {
  switch (static_cast<QelGpuStencilOp>(v & 7)) {
    case QelGpuStencilOp::Keep: return GL_KEEP;
    case QelGpuStencilOp::Zero: return GL_ZERO;
    case QelGpuStencilOp::Replace: return GL_REPLACE;
    case QelGpuStencilOp::IncrSat: return GL_INCR;
    case QelGpuStencilOp::DecrSat: return GL_DECR;
    case QelGpuStencilOp::Invert: return GL_INVERT;
    case QelGpuStencilOp::Incr: return GL_INCR_WRAP;
    case QelGpuStencilOp::Decr: return GL_DECR_WRAP;
  }
  return GL_KEEP;
}

// QelGpuCmp runs in OpenGL's order from GL_NEVER.
GLenum compareFunc(std::uint32_t v) { return GL_NEVER + (v & 7); }

struct Context {
  SDL_Window* window = nullptr;
  bool ownWindow = false;
  SDL_GLContext context = nullptr;
};

bool makeContext(SDL_Window* window, Context& out, std::string& why) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no video: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  out.window = window;
  if (out.window == nullptr) {
    out.window = qelPortCreateGlWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (out.window == nullptr) {
      why = std::string("no OpenGL window: ") + SDL_GetError();
      return false;
    }
    out.ownWindow = true;
  }
  out.context = SDL_GL_CreateContext(out.window);
  if (out.context == nullptr) {
    why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    if (out.ownWindow) SDL_DestroyWindow(out.window);
    out = Context{};
    return false;
  }
  if (epoxy_gl_version() < 33) {
    why = "the OpenGL context is older than 3.3";
    SDL_GL_DeleteContext(out.context);
    if (out.ownWindow) SDL_DestroyWindow(out.window);
    out = Context{};
    return false;
  }
  return true;
}

class GlBackend final : public QelGpuBackend {
 public:
  explicit GlBackend(const Context& c) : mCtx(c) {
    glGenVertexArrays(1, &mVao);
    glBindVertexArray(mVao);
    glGenSamplers(16, mSamplers.data());
    glGenBuffers(1, &mScratchIndices);
    glGenTextures(1, &mBlack);
    glBindTexture(GL_TEXTURE_2D, mBlack);
    const std::uint32_t black = 0xFF000000u;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &black);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glFrontFace(GL_CCW);
    mClipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    mRenderer = renderer != nullptr ? renderer : "unknown renderer";
  }

  ~GlBackend() override {
    current();
    for (auto& [k, s] : mSurfaces) release(s);
    for (auto& [k, b] : mBuffers) glDeleteBuffers(1, &b.buffer);
    for (auto& [k, s] : mShaders) releaseShader(s);
    for (auto& [k, p] : mPrograms) glDeleteProgram(p.program);
    for (auto& [k, f] : mFramebuffers) glDeleteFramebuffers(1, &f.fbo);
    glDeleteSamplers(16, mSamplers.data());
    glDeleteBuffers(1, &mScratchIndices);
    glDeleteTextures(1, &mBlack);
    glDeleteVertexArrays(1, &mVao);
    SDL_GL_MakeCurrent(mCtx.window, nullptr);
    SDL_GL_DeleteContext(mCtx.context);
    if (mCtx.ownWindow) SDL_DestroyWindow(mCtx.window);
  }

  const char* name() const override { return "opengl"; }
  const std::string& renderer() const { return mRenderer; }

  bool prepareProgram(const std::shared_ptr<QelGpuProgram>& program) override {
    current();
    const GLuint shader = compile(*program, QelGpuCmp::Always);
    if (shader == 0) return false;
    sweep(mShaders, [](GlShader& s) { releaseShader(s); });
    GlShader& entry = mShaders[program.get()];
    releaseShader(entry);
    entry.owner = program;
    entry.raw = program.get();
    entry.shader = shader;
    if (program->pixel) entry.facts = qelGpuPixelFacts(*program);
    else qelGpuVertexColourInputs(*program, entry.colour0, entry.colour1);
    return true;
  }

  void draw(QelGpuDeviceState& st, const QelGpuDrawCall& call, std::uint64_t indexCount) override;
  void clear(QelGpuDeviceState& st, std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) override;
  void present(QelGpuDeviceState& st) override;
  void syncToMemory(QelGpuPixels& pixels) override;

 private:
  void current() {
    if (SDL_GL_GetCurrentContext() != mCtx.context) SDL_GL_MakeCurrent(mCtx.window, mCtx.context);
  }
  // The program's shader object with the alpha test `alphaFunc` (pixel
  // programs); 0 when it cannot be translated or compiled.
  static GLuint compile(const QelGpuProgram& program, QelGpuCmp alphaFunc) {
    std::string glsl, why;
    if (alphaFunc == kPlainSample) {
      const QelGpuPixelFacts f = qelGpuPixelFacts(program);
      if (f.plainSampler < 0) return 0;
      glsl = qelGpuPlainSampleGlsl(f.plainSampler, f.plainCoord);
    } else if (!qelGpuTranslateGlsl(program, glsl, why, alphaFunc)) {
      return 0;
    }
    const GLuint shader = glCreateShader(program.pixel ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    const char* text = glsl.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      std::fprintf(stderr, "graphics: a shader did not compile for OpenGL: %s\n", log);
      glDeleteShader(shader);
      return 0;
    }
    return shader;
  }
  static void releaseShader(GlShader& s) {
    if (s.shader != 0) glDeleteShader(s.shader);
    for (GLuint t : s.tested)
      if (t != 0) glDeleteShader(t);
    if (s.plain != 0) glDeleteShader(s.plain);
    s.shader = 0;
    s.tested = {};
    s.plain = 0;
  }

  template <class Map, class Release>
  static void sweep(Map& map, Release release) {
    for (auto it = map.begin(); it != map.end();) {
      if (!it->second.alive()) {
        release(it->second);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  }
  static void release(GlSurface& s) {
    if (s.texture != 0) glDeleteTextures(1, &s.texture);
    if (s.renderbuffer != 0) glDeleteRenderbuffers(1, &s.renderbuffer);
  }
  void sweepAll() {
    sweep(mSurfaces, [](GlSurface& s) { release(s); });
    sweep(mBuffers, [](GlBuffer& b) { glDeleteBuffers(1, &b.buffer); });
    for (auto it = mPrograms.begin(); it != mPrograms.end();) {
      if (!it->second.vs.alive() || !it->second.ps.alive()) {
        glDeleteProgram(it->second.program);
        it = mPrograms.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = mFramebuffers.begin(); it != mFramebuffers.end();) {
      const bool depthGone = it->second.depth.raw != nullptr && !it->second.depth.alive();
      if (!it->second.colour.alive() || depthGone) {
        glDeleteFramebuffers(1, &it->second.fbo);
        it = mFramebuffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  GlSurface& surface(const std::shared_ptr<QelGpuPixels>& px);
  GLuint buffer(const std::shared_ptr<QelGpuBytes>& bytes, GLenum target);
  // The linked pair, with the pixel program's form for the alpha test `alphaFunc`.
  GlProgram* program(const std::shared_ptr<const QelGpuProgram>& vs, const std::shared_ptr<const QelGpuProgram>& ps,
                     QelGpuCmp alphaFunc);
  // Binds the framebuffer of a target with its depth surface (null: none).
  void bindTarget(const std::shared_ptr<QelGpuPixels>& colour, const std::shared_ptr<QelGpuPixels>& depth);
  // `mirror`: the height of a framebuffer whose first row is its bottom one.
  void setPixelRect(const PixelRect& rect, bool& empty, std::uint32_t mirror = 0);
  GlSurface* bindDrawTarget(const std::shared_ptr<QelGpuPixels>& colour, const std::shared_ptr<QelGpuPixels>& depth,
                            const PixelRect& rect);
  // Whether a draw may take its pixel program's plain-sample form: the
  // program reduces to one with colour 0 at one and colour 1 at zero, which
  // every vertex of the draw (a quad at most) gives, and its discards and
  // the alpha test cannot fire on the texture, which has no alpha-0 texel.
  bool plainSampleHolds(const QelGpuDeviceState& st, const QelGpuDrawCall& call, std::uint64_t indexCount,
                        QelGpuCmp alphaFunc);
  // Whether every vertex the draw reads holds `reg` at least one (`floor`)
  // or at most zero in all four components.
  bool vertexInputIs(const QelGpuDeviceState& st, std::uint64_t first, std::uint64_t count, int reg, bool floor);
  // Keeps the target's proof of no alpha-0 texel through a draw only when
  // the draw cannot store alpha 0.
  void noteAlphaAfterDraw(GlSurface& target, const QelGpuDeviceState& st);

  // --- The back buffer in the window ---------------------------------------
  // Whether the back buffer may live in the window this frame.
  bool windowPass(const QelGpuDeviceState& st);
  // Follows the device's back buffer; a new one (reset) starts in its texture.
  void noteBack(const QelGpuDeviceState& st);
  bool isBack(const QelGpuPixels& px) const { return mBack.raw == &px && mBack.alive(); }
  // Decides where an operation on the back buffer goes (true: the window)
  // and brings what it keeps of the picture there first.
  bool routeBack(bool eligible, bool needsDepth, bool replacesAll);
  // Binds the window for drawing with the pixel rectangle; false when empty.
  bool bindWindow(const PixelRect& rect);
  void setUpperLeft(bool upperLeft);
  void backWindowToTexture();
  void clearBackToBlack(bool window);
  void clearNow(const PendingClear& c);
  // The depth and stencil part of a clear, on the depth surface alone.
  void clearDepthNow(const PendingClear& c);
  void keepDepthClear(PendingClear c);
  // Carries out the kept depth clear when it is for `depth` (null: any).
  void flushDepthClear(const QelGpuPixels* depth) {
    if (!mPendingDepth.active || (depth != nullptr && depth != mPendingDepth.depth.get())) return;
    const PendingClear c = std::move(mPendingDepth);
    mPendingDepth = PendingClear{};
    clearDepthNow(c);
  }
  void flushClear() {
    if (!mPendingClear.active) return;
    const PendingClear c = std::move(mPendingClear);
    mPendingClear = PendingClear{};
    clearNow(c);
  }
  PendingClear mPendingClear;
  PendingClear mPendingDepth;  // a depth surface's clear taken apart from the window's

  bool mClipControl = false;  // the clip origin can be turned (needed for the window pass)
  bool mUpperLeft = false;    // the clip origin now set
  Mirror<QelGpuPixels> mBack;
  bool mBackInWindow = false;  // the back buffer's picture is in the window, not its texture
  bool mBackDiscarded = false;  // presented from the window: no picture until drawn

  Context mCtx;
  std::string mRenderer;
  GLuint mVao = 0;
  std::array<GLuint, 16> mSamplers{};
  std::array<std::array<std::uint32_t, 4>, 16> mSamplerSet{};
  bool mSamplersKnown = false;
  GLuint mScratchIndices = 0;
  GLuint mBlack = 0;
  std::uint32_t mEnabledAttribs = 0;
  int mSwapInterval = -1;
  std::unordered_map<const QelGpuPixels*, GlSurface> mSurfaces;
  std::unordered_map<const QelGpuBytes*, GlBuffer> mBuffers;
  std::unordered_map<const QelGpuProgram*, GlShader> mShaders;
  std::map<std::tuple<const QelGpuProgram*, const QelGpuProgram*, QelGpuCmp>, GlProgram> mPrograms;
  std::map<std::pair<const QelGpuPixels*, const QelGpuPixels*>, GlFramebuffer> mFramebuffers;
  std::vector<std::uint32_t> mConvert;
  std::vector<std::uint32_t> mIndices;
};

GlSurface& GlBackend::surface(const std::shared_ptr<QelGpuPixels>& px) {
  GlSurface& s = mSurfaces[px.get()];
  if (!s.alive()) {
    release(s);
    s = GlSurface{};
    s.owner = px;
    s.raw = px.get();
  }
  const bool depth = qelGpuIsDepthFormat(px->format);
  if (depth) {
    if (s.renderbuffer == 0) {
      glGenRenderbuffers(1, &s.renderbuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, s.renderbuffer);
      glRenderbufferStorage(GL_RENDERBUFFER, px->format == QelGpuFormat::D24S8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
                            static_cast<GLsizei>(px->width), static_cast<GLsizei>(px->height));
      s.version = px->version;
      // New depth surfaces hold zero depth and stencil, as the memory copy.
      bindTarget(nullptr, px);
      glDisable(GL_SCISSOR_TEST);
      glDepthMask(GL_TRUE);
      glStencilMask(0xFF);
      glClearDepth(0.0);
      glClearStencil(0);
      glClear(GL_DEPTH_BUFFER_BIT | (px->format == QelGpuFormat::D24S8 ? GL_STENCIL_BUFFER_BIT : 0));
    }
    return s;
  }
  if (s.texture == 0) {
    glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Surfaces without alpha read it as one when blending, as on the software
    // device. The base formats let the driver keep the texels in the order
    // they are sent and read back, blue first: a software rasteriser then
    // neither swaps channels on every upload nor leaves its quick path for
    // textured rectangles.
    const bool opaque = opaqueFormat(px->format);
    glTexImage2D(GL_TEXTURE_2D, 0, opaque ? GL_RGB : GL_RGBA, static_cast<GLsizei>(px->width),
                 static_cast<GLsizei>(px->height), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  }
  if (s.version != px->version) {
    glBindTexture(GL_TEXTURE_2D, s.texture);
    const void* data = px->data.data();
    if (px->bytesPerPixel == 4) {
      glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(px->pitch / 4));
    } else {
      // Other formats widen to 8 bits a channel exactly as the sampler reads them.
      mConvert.resize(static_cast<std::size_t>(px->width) * px->height);
      for (std::uint32_t y = 0; y < px->height; ++y)
        for (std::uint32_t x = 0; x < px->width; ++x)
          mConvert[static_cast<std::size_t>(y) * px->width + x] = qelGpuReadArgb(*px, x, y);
      data = mConvert.data();
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(px->width), static_cast<GLsizei>(px->height), GL_BGRA,
                    GL_UNSIGNED_BYTE, data);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    s.version = px->version;
    s.gpuNewer = false;
    s.alphaAboveZero = false;
  }
  return s;
}

GLuint GlBackend::buffer(const std::shared_ptr<QelGpuBytes>& bytes, GLenum target) {
  GlBuffer& b = mBuffers[bytes.get()];
  if (!b.alive()) {
    if (b.buffer != 0) glDeleteBuffers(1, &b.buffer);
    b = GlBuffer{};
    b.owner = bytes;
    b.raw = bytes.get();
    glGenBuffers(1, &b.buffer);
  }
  glBindBuffer(target, b.buffer);
  if (b.version == bytes->version && b.size == bytes->data.size()) return b.buffer;
  if (b.size == bytes->data.size() && b.version == bytes->cleanVersion) {
    // Only the bytes locked since this copy was taken. A stream buffer is
    // filled a draw's worth at a time, so each draw sends just its own.
    const std::size_t begin = bytes->dirtyBegin, end = bytes->dirtyEnd;
    if (end > begin)
      glBufferSubData(target, static_cast<GLintptr>(begin), static_cast<GLsizeiptr>(end - begin),
                      bytes->data.data() + begin);
  } else {
    glBufferData(target, static_cast<GLsizeiptr>(bytes->data.size()), bytes->data.data(), GL_STREAM_DRAW);
    b.size = bytes->data.size();
  }
  bytes->markClean();
  b.version = bytes->version;
  return b.buffer;
}

GlProgram* GlBackend::program(const std::shared_ptr<const QelGpuProgram>& vs,
                              const std::shared_ptr<const QelGpuProgram>& ps, QelGpuCmp alphaFunc) {
  const auto key = std::make_tuple(vs.get(), ps.get(), alphaFunc);
  auto it = mPrograms.find(key);
  if (it != mPrograms.end() && it->second.vs.alive() && it->second.ps.alive()) return &it->second;
  if (it != mPrograms.end()) {
    glDeleteProgram(it->second.program);
    mPrograms.erase(it);
  }
  auto vsIt = mShaders.find(vs.get());
  auto psIt = mShaders.find(ps.get());
  if (vsIt == mShaders.end() || psIt == mShaders.end() || !vsIt->second.alive() || !psIt->second.alive())
    return nullptr;
  GLuint pixelShader = psIt->second.shader;
  if (alphaFunc == kPlainSample) {
    GLuint& form = psIt->second.plain;
    if (form == 0) form = compile(*ps, alphaFunc);
    if (form == 0) return nullptr;
    pixelShader = form;
  } else if (alphaFunc != QelGpuCmp::Always) {
    GLuint& form = psIt->second.tested[static_cast<std::size_t>(alphaFunc)];
    if (form == 0) form = compile(*ps, alphaFunc);
    if (form == 0) return nullptr;
    pixelShader = form;
  }
  GlProgram p;
  p.vs.owner = vs;
  p.vs.raw = vs.get();
  p.ps.owner = ps;
  p.ps.raw = ps.get();
  p.program = glCreateProgram();
  glAttachShader(p.program, vsIt->second.shader);
  glAttachShader(p.program, pixelShader);
  glBindFragDataLocation(p.program, 0, "qColor");
  glLinkProgram(p.program);
  GLint ok = 0;
  glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
    std::fprintf(stderr, "graphics: a shader pair did not link for OpenGL: %s\n", log);
    glDeleteProgram(p.program);
    return nullptr;
  }
  glUseProgram(p.program);
  p.vsConst = glGetUniformLocation(p.program, "qVc");
  p.psConst = glGetUniformLocation(p.program, "qPc");
  p.pixel = glGetUniformLocation(p.program, "qPixel");
  p.alphaRef = glGetUniformLocation(p.program, "qAlphaRef");
  for (int s = 0; s < 16; ++s) {
    char name[16];
    std::snprintf(name, sizeof name, "s%d", s);
    const GLint loc = glGetUniformLocation(p.program, name);
    if (loc >= 0) glUniform1i(loc, s);
  }
  auto [slot, inserted] = mPrograms.emplace(key, std::move(p));
  (void)inserted;
  return &slot->second;
}

void GlBackend::bindTarget(const std::shared_ptr<QelGpuPixels>& colour, const std::shared_ptr<QelGpuPixels>& depth) {
  setUpperLeft(false);
  const auto key = std::make_pair(colour.get(), depth.get());
  GlFramebuffer& f = mFramebuffers[key];
  const bool stale = (colour && !f.colour.alive()) || (depth && !f.depth.alive());
  if (f.fbo == 0 || stale) {
    if (f.fbo != 0) glDeleteFramebuffers(1, &f.fbo);
    f = GlFramebuffer{};
    glGenFramebuffers(1, &f.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    if (colour) {
      f.colour.owner = colour;
      f.colour.raw = colour.get();
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface(colour).texture, 0);
    } else {
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
    }
    if (depth) {
      f.depth.owner = depth;
      f.depth.raw = depth.get();
      const GLuint rb = mSurfaces[depth.get()].renderbuffer;
      glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                depth->format == QelGpuFormat::D24S8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                GL_RENDERBUFFER, rb);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
}

// Viewport, limited by the scissor rectangle while the test is on, as the
// scissor; the viewport as OpenGL's.
void GlBackend::setPixelRect(const PixelRect& rect, bool& empty, std::uint32_t mirror) {
  const QelGpuViewport& vp = rect.viewport;
  const std::int64_t vpY = mirror != 0 ? static_cast<std::int64_t>(mirror) - vp.y - vp.height : vp.y;
  glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vpY), static_cast<GLsizei>(vp.width),
             static_cast<GLsizei>(vp.height));
  glDepthRange(vp.minZ, vp.maxZ);
  std::int64_t l = vp.x, t = vp.y, r = static_cast<std::int64_t>(vp.x) + vp.width,
               b = static_cast<std::int64_t>(vp.y) + vp.height;
  if (rect.scissorOn) {
    l = std::max<std::int64_t>(l, rect.scissor.left);
    t = std::max<std::int64_t>(t, rect.scissor.top);
    r = std::min<std::int64_t>(r, rect.scissor.right);
    b = std::min<std::int64_t>(b, rect.scissor.bottom);
  }
  empty = l >= r || t >= b;
  if (empty) return;
  glEnable(GL_SCISSOR_TEST);
  const std::int64_t y = mirror != 0 ? static_cast<std::int64_t>(mirror) - b : t;
  glScissor(static_cast<GLint>(l), static_cast<GLint>(y), static_cast<GLsizei>(r - l), static_cast<GLsizei>(b - t));
}

bool GlBackend::windowPass(const QelGpuDeviceState& st) {
  if (!mClipControl || st.params.swapEffect != QelGpuSwapEffect::Discard || st.params.window == nullptr ||
      st.params.window->glWindow() != mCtx.window)
    return false;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(mCtx.window, &w, &h);
  return static_cast<std::int64_t>(w) == st.backBuffer->width && static_cast<std::int64_t>(h) == st.backBuffer->height;
}

void GlBackend::noteBack(const QelGpuDeviceState& st) {
  if (isBack(*st.backBuffer)) return;
  if (mPendingDepth.active) {
    current();
    flushDepthClear(nullptr);
  }
  mBack.owner = st.backBuffer;
  mBack.raw = st.backBuffer.get();
  mBackInWindow = false;
  mBackDiscarded = false;
}

void GlBackend::setUpperLeft(bool upperLeft) {
  if (upperLeft == mUpperLeft) return;
  glClipControl(upperLeft ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  mUpperLeft = upperLeft;
}

bool GlBackend::bindWindow(const PixelRect& rect) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  setUpperLeft(true);
  auto back = mBack.owner.lock();
  bool empty = false;
  setPixelRect(rect, empty, back->height);
  return !empty;
}

// The window's picture into the back buffer's texture, rows mirrored.
void GlBackend::backWindowToTexture() {
  auto back = mBack.owner.lock();
  GlSurface& s = surface(back);
  bindTarget(back, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const GLint w = static_cast<GLint>(back->width), h = static_cast<GLint>(back->height);
  glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  s.gpuNewer = true;
  s.alphaAboveZero = false;
  mBackInWindow = false;
}

// A discarded back buffer reads as black; what draws on part of it finds black.
void GlBackend::clearBackToBlack(bool window) {
  auto back = mBack.owner.lock();
  if (window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    GlSurface& s = surface(back);
    s.gpuNewer = true;
    s.alphaAboveZero = false;
    bindTarget(back, nullptr);
  }
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

bool GlBackend::routeBack(bool eligible, bool needsDepth, bool replacesAll) {
  // The window has no place for the depth surface: draws that test depth or
  // stencil take the texture.
  const bool window = eligible && !needsDepth && (mBackInWindow || mBackDiscarded || replacesAll);
  if (!replacesAll && mBackDiscarded) clearBackToBlack(window);
  else if (!window && mBackInWindow && !replacesAll) backWindowToTexture();
  mBackDiscarded = false;
  mBackInWindow = window;
  return window;
}

// Binds the state's target with `depth` and sets the pixel rectangle; null
// when the rectangle is empty.
GlSurface* GlBackend::bindDrawTarget(const std::shared_ptr<QelGpuPixels>& colour,
                                     const std::shared_ptr<QelGpuPixels>& depth, const PixelRect& rect) {
  if (depth) surface(depth);
  GlSurface& target = surface(colour);
  bindTarget(colour, depth);
  bool empty = false;
  setPixelRect(rect, empty);
  return empty ? nullptr : &target;
}

bool GlBackend::vertexInputIs(const QelGpuDeviceState& st, std::uint64_t first, std::uint64_t count, int reg,
                              bool floor) {
  const QelGpuInputDecl* in = nullptr;
  for (const QelGpuInputDecl& i : st.vertexShader->inputs)
    if (i.reg == reg) in = &i;
  if (in == nullptr) return false;
  const QelGpuVertexElement* el = nullptr;
  for (const QelGpuVertexElement& e : *st.decl)
    if (static_cast<std::uint8_t>(e.usage) == in->usage && e.usageIndex == in->usageIndex) el = &e;
  if (el == nullptr) return false;
  const std::vector<std::uint8_t>& data = st.stream->data;
  const std::size_t size = el->type == QelGpuDeclType::UByte4 ? 4 : (static_cast<std::size_t>(el->type) + 1) * 4;
  for (std::uint64_t v = first; v < first + count; ++v) {
    const std::uint64_t at = st.streamOffset + v * st.streamStride + el->offset;
    if (at + size > data.size()) return false;
    // Components the element lacks read as OpenGL's (0, 0, 0, 1).
    float c[4] = {0, 0, 0, 1};
    if (el->type == QelGpuDeclType::UByte4) {
      for (int k = 0; k < 4; ++k) c[k] = data[at + k];
    } else {
      std::memcpy(c, &data[at], size);
    }
    for (float x : c)
      if (floor ? !(x >= 1.0f) : !(x <= 0.0f)) return false;
  }
  return true;
}

bool GlBackend::plainSampleHolds(const QelGpuDeviceState& st, const QelGpuDrawCall& call, std::uint64_t indexCount,
                                 QelGpuCmp alphaFunc) {
  auto vsIt = mShaders.find(st.vertexShader.get());
  auto psIt = mShaders.find(st.pixelShader.get());
  if (vsIt == mShaders.end() || psIt == mShaders.end()) return false;
  const QelGpuPixelFacts& facts = psIt->second.facts;
  const int mod = vsIt->second.colour0, add = vsIt->second.colour1;
  if (facts.plainSampler < 0 || facts.plainSampler >= 16 || mod < 0 || add < 0) return false;
  // Sampled alpha is at least 1/255, which these tests keep.
  const std::uint32_t ref = st.get(QelGpuRenderState::AlphaRef) & 0xFF;
  const bool testKeeps = alphaFunc == QelGpuCmp::Always ||
                         ((alphaFunc == QelGpuCmp::Greater || alphaFunc == QelGpuCmp::NotEqual) && ref == 0) ||
                         (alphaFunc == QelGpuCmp::GreaterEqual && ref <= 1);
  if (!testKeeps) return false;
  const std::shared_ptr<QelGpuPixels>& tex = st.textures[facts.plainSampler];
  if (!tex || tex == st.renderTarget || qelGpuIsDepthFormat(tex->format)) return false;
  if (!opaqueFormat(tex->format)) {
    auto it = mSurfaces.find(tex.get());
    if (it == mSurfaces.end() || !it->second.alive() || it->second.version != tex->version ||
        !it->second.alphaAboveZero)
      return false;
  }
  const std::uint64_t first = call.indexed ? call.firstVertex : call.startIndex;
  const std::uint64_t count = call.indexed ? call.vertexCount : indexCount;
  return count <= 6 && vertexInputIs(st, first, count, mod, true) && vertexInputIs(st, first, count, add, false);
}

void GlBackend::noteAlphaAfterDraw(GlSurface& target, const QelGpuDeviceState& st) {
  if (!target.alphaAboveZero || (st.get(QelGpuRenderState::ColorWriteEnable) & kQelGpuWriteAlpha) == 0) return;
  // Stored alpha is the source's: blending off, or alpha blended One, Zero, add.
  bool source = st.get(QelGpuRenderState::AlphaBlendEnable) == 0;
  if (!source) {
    const bool separate = st.get(QelGpuRenderState::SeparateAlphaBlendEnable) != 0;
    const std::uint32_t srcA = st.get(separate ? QelGpuRenderState::SrcBlendAlpha : QelGpuRenderState::SrcBlend);
    const std::uint32_t dstA = st.get(separate ? QelGpuRenderState::DestBlendAlpha : QelGpuRenderState::DestBlend);
    const std::uint32_t opA = st.get(separate ? QelGpuRenderState::BlendOpAlpha : QelGpuRenderState::BlendOp);
    source = srcA == static_cast<std::uint32_t>(QelGpuBlend::One) &&
             dstA == static_cast<std::uint32_t>(QelGpuBlend::Zero) && blendOp(opA) == GL_FUNC_ADD;
  }
  // The source alpha of a kept pixel stores as one or more when the program
  // discards every lower one or the alpha test keeps only higher ones.
  bool kept = false;
  auto psIt = mShaders.find(st.pixelShader.get());
  if (psIt != mShaders.end()) kept = psIt->second.facts.keepsAlpha;
  if (st.get(QelGpuRenderState::AlphaTestEnable) != 0) {
    const auto func = static_cast<QelGpuCmp>(st.get(QelGpuRenderState::AlphaFunc) & 7);
    const std::uint32_t ref = st.get(QelGpuRenderState::AlphaRef) & 0xFF;
    kept = kept || (func == QelGpuCmp::Greater && ref >= 1) || (func == QelGpuCmp::GreaterEqual && ref >= 2) ||
           func == QelGpuCmp::Never;
  }
  target.alphaAboveZero = source && kept;
}

void GlBackend::draw(QelGpuDeviceState& st, const QelGpuDrawCall& call, std::uint64_t indexCount) {
  current();
  flushClear();
  QelGpuCmp alphaFunc = st.get(QelGpuRenderState::AlphaTestEnable) != 0
                            ? static_cast<QelGpuCmp>(st.get(QelGpuRenderState::AlphaFunc) & 7)
                            : QelGpuCmp::Always;
  if (plainSampleHolds(st, call, indexCount, alphaFunc)) alphaFunc = kPlainSample;
  GlProgram* prog = program(st.vertexShader, st.pixelShader, alphaFunc);
  if (prog == nullptr) return;
  const QelGpuProgram& vs = *st.vertexShader;
  const QelGpuProgram& ps = *st.pixelShader;

  // Depth and stencil only with a depth surface at least the target's size.
  std::shared_ptr<QelGpuPixels> depth = st.depthStencil;
  if (depth && (depth->width < st.renderTarget->width || depth->height < st.renderTarget->height)) depth.reset();
  bool window = false;
  if (st.renderTarget == st.backBuffer) {
    noteBack(st);
    const bool needsDepth =
        depth && (st.get(QelGpuRenderState::ZEnable) != 0 ||
                  (depth->format == QelGpuFormat::D24S8 && st.get(QelGpuRenderState::StencilEnable) != 0));
    window = routeBack(windowPass(st), needsDepth, false);
    if (window) depth.reset();
  }
  GlSurface* target = nullptr;
  if (window) {
    if (!bindWindow(pixelRectOf(st))) return;
  } else {
    flushDepthClear(depth.get());
    target = bindDrawTarget(st.renderTarget, depth, pixelRectOf(st));
    if (target == nullptr) return;
  }

  glUseProgram(prog->program);
  // Constants with the program's def values in place, sent when they change.
  auto sendConstants = [&](const QelGpuProgram& p, const float (*regs)[4], std::size_t count, std::vector<float>& last,
                           GLint loc) {
    thread_local std::vector<float> merged;
    merged.assign(&regs[0][0], &regs[0][0] + count * 4);
    for (const auto& d : p.defs)
      if (d.first < count) std::memcpy(&merged[d.first * 4u], d.second.data(), 16);
    if (last.size() == merged.size() && std::memcmp(last.data(), merged.data(), merged.size() * 4) == 0) return;
    glUniform4fv(loc, static_cast<GLsizei>(count), merged.data());
    last = merged;
  };
  sendConstants(vs, st.vsConst, 256, prog->vsLast, prog->vsConst);
  sendConstants(ps, st.psConst, 32, prog->psLast, prog->psConst);
  const float pixel[2] = {1.0f / static_cast<float>(st.viewport.width), 1.0f / static_cast<float>(st.viewport.height)};
  if (pixel[0] != prog->pixelLast[0] || pixel[1] != prog->pixelLast[1]) {
    glUniform2fv(prog->pixel, 1, pixel);
    prog->pixelLast[0] = pixel[0];
    prog->pixelLast[1] = pixel[1];
  }
  const int alphaRef = static_cast<int>(st.get(QelGpuRenderState::AlphaRef) & 0xFF);
  if (prog->alphaRef >= 0 && alphaRef != prog->alphaRefLast) {
    glUniform1i(prog->alphaRef, alphaRef);
    prog->alphaRefLast = alphaRef;
  }

  // Textures and samplers of the pixel program.
  for (int i = 0; i < 16; ++i) {
    if ((ps.samplerMask & (1u << i)) == 0) continue;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    const std::shared_ptr<QelGpuPixels>& tex = st.textures[i];
    // A texture that is also the target reads its pixels from before the draw.
    glBindTexture(GL_TEXTURE_2D, tex && tex != st.renderTarget ? surface(tex).texture : mBlack);
    std::array<std::uint32_t, 4> want = {st.sampler[i][0], st.sampler[i][1], st.sampler[i][2], st.sampler[i][3]};
    if (!mSamplersKnown || mSamplerSet[i] != want) {
      const GLuint s = mSamplers[i];
      glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, want[0] == 1 ? GL_LINEAR : GL_NEAREST);
      glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, want[1] == 1 ? GL_LINEAR : GL_NEAREST);
      glSamplerParameteri(s, GL_TEXTURE_WRAP_S, want[2] == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
      glSamplerParameteri(s, GL_TEXTURE_WRAP_T, want[3] == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
      mSamplerSet[i] = want;
    }
    glBindSampler(static_cast<GLuint>(i), mSamplers[i]);
  }
  mSamplersKnown = true;

  // Vertex inputs from the declaration; inputs it lacks read (0, 0, 0, 1).
  buffer(st.stream, GL_ARRAY_BUFFER);
  std::uint32_t enabled = 0;
  for (const QelGpuInputDecl& in : vs.inputs) {
    const QelGpuVertexElement* el = nullptr;
    for (const QelGpuVertexElement& e : *st.decl)
      if (static_cast<std::uint8_t>(e.usage) == in.usage && e.usageIndex == in.usageIndex) el = &e;
    if (el == nullptr) {
      glVertexAttrib4f(in.reg, 0.0f, 0.0f, 0.0f, 1.0f);
      continue;
    }
    enabled |= 1u << in.reg;
    const std::uintptr_t offset = st.streamOffset + el->offset;
    if (el->type == QelGpuDeclType::UByte4)
      glVertexAttribPointer(in.reg, 4, GL_UNSIGNED_BYTE, GL_FALSE, static_cast<GLsizei>(st.streamStride),
                            reinterpret_cast<const void*>(offset));
    else
      glVertexAttribPointer(in.reg, static_cast<GLint>(el->type) + 1, GL_FLOAT, GL_FALSE,
                            static_cast<GLsizei>(st.streamStride), reinterpret_cast<const void*>(offset));
  }
  for (std::uint32_t r = 0; r < 16; ++r) {
    const std::uint32_t bit = 1u << r;
    if ((enabled & bit) && !(mEnabledAttribs & bit)) glEnableVertexAttribArray(r);
    if (!(enabled & bit) && (mEnabledAttribs & bit)) glDisableVertexAttribArray(r);
  }
  mEnabledAttribs = enabled;

  // Pipeline state.
  const bool depthTest = depth && st.get(QelGpuRenderState::ZEnable) != 0;
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(compareFunc(st.get(QelGpuRenderState::ZFunc)));
    glDepthMask(st.get(QelGpuRenderState::ZWriteEnable) != 0 ? GL_TRUE : GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  const bool stencil =
      depth && depth->format == QelGpuFormat::D24S8 && st.get(QelGpuRenderState::StencilEnable) != 0;
  if (stencil) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(compareFunc(st.get(QelGpuRenderState::StencilFunc)),
                  static_cast<GLint>(st.get(QelGpuRenderState::StencilRef) & 0xFF),
                  st.get(QelGpuRenderState::StencilMask) & 0xFF);
    glStencilOp(stencilOp(st.get(QelGpuRenderState::StencilFail)), stencilOp(st.get(QelGpuRenderState::StencilZFail)),
                stencilOp(st.get(QelGpuRenderState::StencilPass)));
    glStencilMask(st.get(QelGpuRenderState::StencilWriteMask) & 0xFF);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  auto blendOf = [](std::uint32_t v) { return static_cast<QelGpuBlend>(v <= 10 ? v : 1); };
  if (st.get(QelGpuRenderState::AlphaBlendEnable) != 0) {
    glEnable(GL_BLEND);
    const bool separate = st.get(QelGpuRenderState::SeparateAlphaBlendEnable) != 0;
    const auto src = QelGpuRenderState::SrcBlend, dst = QelGpuRenderState::DestBlend, op = QelGpuRenderState::BlendOp;
    const auto srcA = separate ? QelGpuRenderState::SrcBlendAlpha : src;
    const auto dstA = separate ? QelGpuRenderState::DestBlendAlpha : dst;
    const auto opA = separate ? QelGpuRenderState::BlendOpAlpha : op;
    glBlendFuncSeparate(blendFactor(blendOf(st.get(src))), blendFactor(blendOf(st.get(dst))),
                        blendFactor(blendOf(st.get(srcA))), blendFactor(blendOf(st.get(dstA))));
    glBlendEquationSeparate(blendOp(st.get(op)), blendOp(st.get(opA)));
  } else {
    glDisable(GL_BLEND);
  }
  const std::uint32_t mask = st.get(QelGpuRenderState::ColorWriteEnable);
  // The window's alpha stays one, as the back buffer, which has none, reads it.
  glColorMask((mask & kQelGpuWriteRed) != 0, (mask & kQelGpuWriteGreen) != 0, (mask & kQelGpuWriteBlue) != 0,
              !window && (mask & kQelGpuWriteAlpha) != 0);
  const std::uint32_t cull = st.get(QelGpuRenderState::CullMode);
  if (cull == static_cast<std::uint32_t>(QelGpuCull::CW) || cull == static_cast<std::uint32_t>(QelGpuCull::CCW)) {
    glEnable(GL_CULL_FACE);
    glCullFace(cull == static_cast<std::uint32_t>(QelGpuCull::CCW) ? GL_BACK : GL_FRONT);
  } else {
    glDisable(GL_CULL_FACE);
  }

  GLenum mode = GL_TRIANGLES;
  switch (call.type) {
    case QelGpuPrimitive::PointList: mode = GL_POINTS; break;
    case QelGpuPrimitive::LineList: mode = GL_LINES; break;
    case QelGpuPrimitive::TriangleList: mode = GL_TRIANGLES; break;
    case QelGpuPrimitive::TriangleStrip: mode = GL_TRIANGLE_STRIP; break;
  }
  if (target != nullptr) {
    target->gpuNewer = true;
    if (!opaqueFormat(st.renderTarget->format)) noteAlphaAfterDraw(*target, st);
  }
  if (!call.indexed) {
    glDrawArrays(mode, static_cast<GLint>(call.startIndex), static_cast<GLsizei>(indexCount));
    return;
  }
  // Indices must name vertices inside the range the caller gave; primitives
  // that reach outside it draw nothing, as on the software device.
  const bool wide = st.indexFormat == QelGpuFormat::Index32;
  const std::uint8_t* ib = st.indices->data.data() + static_cast<std::size_t>(call.startIndex) * (wide ? 4 : 2);
  auto at = [&](std::uint64_t i) -> std::int64_t {
    std::uint32_t v = 0;
    if (wide) {
      std::memcpy(&v, ib + i * 4, 4);
    } else {
      std::uint16_t s;
      std::memcpy(&s, ib + i * 2, 2);
      v = s;
    }
    return static_cast<std::int64_t>(call.baseVertex) + v;
  };
  const std::int64_t lo = call.firstVertex, hi = static_cast<std::int64_t>(call.firstVertex) + call.vertexCount;
  bool inside = true;
  for (std::uint64_t i = 0; i < indexCount && inside; ++i) {
    const std::int64_t v = at(i);
    inside = v >= lo && v < hi;
  }
  if (inside) {
    buffer(st.indices, GL_ELEMENT_ARRAY_BUFFER);
    glDrawElementsBaseVertex(mode, static_cast<GLsizei>(indexCount), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.startIndex) * (wide ? 4 : 2)),
                             call.baseVertex);
    return;
  }
  mIndices.clear();
  auto good = [&](std::int64_t v) { return v >= lo && v < hi; };
  const std::uint32_t per = call.type == QelGpuPrimitive::PointList ? 1 : call.type == QelGpuPrimitive::LineList ? 2 : 3;
  for (std::uint64_t p = 0; p < call.primitiveCount; ++p) {
    std::int64_t v[3];
    if (call.type == QelGpuPrimitive::TriangleStrip) {
      // Odd triangles swap their first two vertices to keep the winding.
      v[0] = at(p + ((p & 1) ? 1 : 0));
      v[1] = at(p + ((p & 1) ? 0 : 1));
      v[2] = at(p + 2);
    } else {
      for (std::uint32_t k = 0; k < per; ++k) v[k] = at(p * per + k);
    }
    bool ok = true;
    for (std::uint32_t k = 0; k < per; ++k) ok = ok && good(v[k]);
    if (!ok) continue;
    for (std::uint32_t k = 0; k < per; ++k) mIndices.push_back(static_cast<std::uint32_t>(v[k]));
  }
  if (mIndices.empty()) return;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mScratchIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndices.size() * 4), mIndices.data(), GL_STREAM_DRAW);
  glDrawElements(call.type == QelGpuPrimitive::TriangleStrip ? GL_TRIANGLES : mode, static_cast<GLsizei>(mIndices.size()),
                 GL_UNSIGNED_INT, nullptr);
}

namespace {

// The area a clear covers, as the software device takes it.
QelGpuClearArea areaOf(const PixelRect& r) {
  QelGpuClearArea a{r.viewport.x, r.viewport.y, static_cast<std::int64_t>(r.viewport.x) + r.viewport.width,
                    static_cast<std::int64_t>(r.viewport.y) + r.viewport.height};
  if (r.scissorOn) {
    a.left = std::max<std::int64_t>(a.left, r.scissor.left);
    a.top = std::max<std::int64_t>(a.top, r.scissor.top);
    a.right = std::min<std::int64_t>(a.right, r.scissor.right);
    a.bottom = std::min<std::int64_t>(a.bottom, r.scissor.bottom);
  }
  return a;
}

// Whether `later` writes every value `earlier` writes.
bool covers(const PendingClear& later, const PendingClear& earlier) {
  const std::uint32_t depthParts = kQelGpuClearZBuffer | kQelGpuClearStencil;
  const std::uint32_t e = earlier.flags & (kQelGpuClearTarget | (earlier.depth ? depthParts : 0u));
  const std::uint32_t l = later.flags & (kQelGpuClearTarget | (later.depth ? depthParts : 0u));
  if ((e & ~l) != 0 || later.target != earlier.target || ((e & depthParts) != 0 && later.depth != earlier.depth))
    return false;
  const QelGpuClearArea a = areaOf(later.rect), b = areaOf(earlier.rect);
  return a.left <= b.left && a.top <= b.top && a.right >= b.right && a.bottom >= b.bottom;
}

}  // namespace

// A clear that a later one covers whole never reaches OpenGL: the frame's
// back buffer is cleared twice before its first draw.
void GlBackend::clear(QelGpuDeviceState& st, std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) {
  PendingClear next;
  next.target = st.renderTarget;
  next.depth = st.depthStencil;
  next.rect = pixelRectOf(st);
  next.flags = flags;
  next.argb = argb;
  next.z = z;
  next.stencil = stencil;
  next.active = true;
  if (st.renderTarget == st.backBuffer) {
    noteBack(st);
    next.back = true;
    next.windowPass = windowPass(st);
  }
  if (mPendingClear.active && !covers(next, mPendingClear)) {
    current();
    flushClear();
  }
  mPendingClear = std::move(next);
}

void GlBackend::clearDepthNow(const PendingClear& c) {
  surface(c.depth);
  bindTarget(nullptr, c.depth);
  bool empty = false;
  setPixelRect(c.rect, empty);
  if (empty) return;
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearDepth(c.z);
  glClearStencil(static_cast<GLint>(c.stencil & 0xFF));
  glClear(((c.flags & kQelGpuClearZBuffer) ? GL_DEPTH_BUFFER_BIT : 0) |
          ((c.flags & kQelGpuClearStencil) ? GL_STENCIL_BUFFER_BIT : 0));
}

void GlBackend::keepDepthClear(PendingClear c) {
  if (mPendingDepth.active) {
    const QelGpuClearArea a = areaOf(c.rect), b = areaOf(mPendingDepth.rect);
    const bool covered = mPendingDepth.depth == c.depth && (mPendingDepth.flags & ~c.flags) == 0 && a.left <= b.left &&
                         a.top <= b.top && a.right >= b.right && a.bottom >= b.bottom;
    if (!covered) flushDepthClear(nullptr);
  }
  c.target.reset();
  c.active = true;
  mPendingDepth = std::move(c);
}

void GlBackend::clearNow(const PendingClear& c) {
  std::uint32_t flags = c.flags;
  const std::uint32_t argb = c.argb, stencil = c.stencil;
  const float z = c.z;
  std::shared_ptr<QelGpuPixels> depth = c.depth;
  bool window = false;
  if (c.back && isBack(*c.target) && (flags & kQelGpuClearTarget) != 0) {
    const QelGpuClearArea a = areaOf(c.rect);
    const bool all = a.left <= 0 && a.top <= 0 && a.right >= c.target->width && a.bottom >= c.target->height;
    window = routeBack(c.windowPass, false, all);
  }
  if (depth && (window || depth->width < c.target->width || depth->height < c.target->height)) {
    // Cleared on its own: the target cannot take it as its depth surface.
    // Beside the window it waits until something uses it, which in most
    // frames nothing does.
    if ((flags & (kQelGpuClearZBuffer | kQelGpuClearStencil)) != 0) {
      PendingClear d = c;
      d.flags &= kQelGpuClearZBuffer | kQelGpuClearStencil;
      if (window) {
        keepDepthClear(std::move(d));
      } else {
        flushDepthClear(depth.get());
        clearDepthNow(d);
      }
    }
    flags &= kQelGpuClearTarget;
    depth.reset();
    if (flags == 0) return;
  }
  GlSurface* target = nullptr;
  if (window) {
    if (!bindWindow(c.rect)) return;
  } else {
    flushDepthClear(depth.get());
    target = bindDrawTarget(c.target, depth, c.rect);
    if (target == nullptr) return;
  }
  GLbitfield bits = 0;
  if (flags & kQelGpuClearTarget) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, window ? 1.0f : static_cast<float>(argb >> 24) / 255.0f);
    bits |= GL_COLOR_BUFFER_BIT;
    if (target != nullptr) {
      target->gpuNewer = true;
      // A whole clear with alpha starts the proof that no texel holds 0.
      const QelGpuClearArea a = areaOf(c.rect);
      const bool all = a.left <= 0 && a.top <= 0 && a.right >= c.target->width && a.bottom >= c.target->height;
      if ((argb >> 24) == 0) target->alphaAboveZero = false;
      else if (all) target->alphaAboveZero = true;
    }
  }
  if (depth && (flags & kQelGpuClearZBuffer)) {
    glDepthMask(GL_TRUE);
    glClearDepth(z);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (depth && (flags & kQelGpuClearStencil)) {
    glStencilMask(0xFF);
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  if (bits != 0) glClear(bits);
}

void GlBackend::syncToMemory(QelGpuPixels& px) {
  if (mPendingClear.active && (mPendingClear.target.get() == &px || mPendingClear.depth.get() == &px)) {
    current();
    flushClear();
  }
  if (mPendingDepth.active && mPendingDepth.depth.get() == &px) {
    current();
    flushDepthClear(&px);
  }
  if (isBack(px) && mBackDiscarded) {
    std::fill(px.data.begin(), px.data.end(), std::uint8_t{0});
    return;
  }
  if (isBack(px) && mBackInWindow) {
    current();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    mConvert.resize(static_cast<std::size_t>(px.width) * px.height);
    glReadPixels(0, 0, static_cast<GLsizei>(px.width), static_cast<GLsizei>(px.height), GL_BGRA, GL_UNSIGNED_BYTE,
                 mConvert.data());
    // The window's first row is its bottom one.
    for (std::uint32_t y = 0; y < px.height; ++y)
      std::memcpy(px.row(y), &mConvert[static_cast<std::size_t>(px.height - 1 - y) * px.width], px.width * 4u);
    return;
  }
  auto it = mSurfaces.find(&px);
  if (it == mSurfaces.end() || !it->second.alive() || !it->second.gpuNewer || it->second.texture == 0) return;
  current();
  bindTarget(it->second.owner.lock(), nullptr);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  if (px.bytesPerPixel == 4) {
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(px.pitch / 4));
    glReadPixels(0, 0, static_cast<GLsizei>(px.width), static_cast<GLsizei>(px.height), GL_BGRA, GL_UNSIGNED_BYTE,
                 px.data.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  } else {
    mConvert.resize(static_cast<std::size_t>(px.width) * px.height);
    glReadPixels(0, 0, static_cast<GLsizei>(px.width), static_cast<GLsizei>(px.height), GL_BGRA, GL_UNSIGNED_BYTE,
                 mConvert.data());
    for (std::uint32_t y = 0; y < px.height; ++y) {
      std::uint8_t* row = px.row(y);
      for (std::uint32_t x = 0; x < px.width; ++x) {
        const std::uint32_t v = qelGpuPackArgb(px.format, mConvert[static_cast<std::size_t>(y) * px.width + x]);
        if (px.bytesPerPixel == 2) {
          const std::uint16_t s = static_cast<std::uint16_t>(v);
          std::memcpy(row + x * 2, &s, 2);
        } else {
          row[x] = static_cast<std::uint8_t>(v);
        }
      }
    }
  }
  it->second.gpuNewer = false;
}

void GlBackend::present(QelGpuDeviceState& st) {
  current();
  flushClear();
  sweepAll();
  QelGpuPresenter* window = st.params.window;
  if (window == nullptr) {
    // Frames kept in memory finish here, as the software device's do, so
    // they cannot pile up ahead of the caller.
    glFinish();
    return;
  }
  const bool vsync = st.params.presentInterval == QelGpuPresentInterval::One;
  if (window->glWindow() != mCtx.window) {
    // A window OpenGL cannot draw in takes the pixels.
    syncToMemory(*st.backBuffer);
    const QelGpuPixels& bb = *st.backBuffer;
    window->present(reinterpret_cast<const std::uint32_t*>(bb.data.data()), bb.width, bb.height, bb.width, vsync);
    return;
  }
  noteBack(st);
  if (mBackDiscarded) {
    // Nothing was drawn since the last present: the window shows black, as
    // the back buffer reads.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  } else if (!mBackInWindow) {
    surface(st.backBuffer);
    bindTarget(st.backBuffer, nullptr);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffers[{st.backBuffer.get(), nullptr}].fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mCtx.window, &w, &h);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The copy covers the whole window, so nothing is cleared first. Rows are
    // stored top first; the window's first row is its bottom one.
    glBlitFramebuffer(0, 0, static_cast<GLint>(st.backBuffer->width), static_cast<GLint>(st.backBuffer->height), 0, h, w,
                      0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // A discarded picture leaves with the swap (drawn in the window, it is
  // gone from the back buffer), whichever side it was drawn on.
  mBackDiscarded = mBackDiscarded || mBackInWindow || windowPass(st);
  mBackInWindow = false;
  const int interval = vsync ? 1 : 0;
  if (interval != mSwapInterval) {
    SDL_GL_SetSwapInterval(interval);
    mSwapInterval = interval;
  }
  SDL_GL_SwapWindow(mCtx.window);
}

}  // namespace

QelGpuDeviceChoice qelGpuParseDeviceChoice(const char* text, bool* known) {
  if (known != nullptr) *known = true;
  if (text == nullptr) return QelGpuDeviceChoice::Automatic;
  const std::string t = text;
  if (t == "opengl" || t == "gl") return QelGpuDeviceChoice::OpenGl;
  if (t == "software") return QelGpuDeviceChoice::Software;
  if (t != "auto" && known != nullptr) *known = false;
  return QelGpuDeviceChoice::Automatic;
}

void qelGpuSetDeviceOption(QelGpuDeviceChoice choice) { sOption = choice; }

void qelGpuChooseDevice(QelGpuAdapter& adapter, bool headless) {
  QelGpuDeviceChoice choice = sOption;
  sReason = "asked for by the start-up option";
  if (choice == QelGpuDeviceChoice::Automatic) {
    bool known = true;
    const char* env = std::getenv("QEL_GPU_DEVICE");
    choice = qelGpuParseDeviceChoice(env, &known);
    sReason = "asked for by QEL_GPU_DEVICE";
    if (!known) std::fprintf(stderr, "graphics: QEL_GPU_DEVICE=%s is not a device; choosing by itself\n", env);
  }
  sAutomatic = false;
  if (choice == QelGpuDeviceChoice::Automatic) {
    sReason = headless ? "the run is headless" : "its renderer is not a software rasteriser";
    if (headless) choice = QelGpuDeviceChoice::Software;
    sAutomatic = !headless;
  }
  if (choice == QelGpuDeviceChoice::Software) {
    std::fprintf(stderr, "graphics: software device, %s\n", sReason);
    adapter.setBackendFactory(nullptr);
    return;
  }
  adapter.setBackendFactory(&qelGpuMakeOpenGlBackend);
}

std::unique_ptr<QelGpuBackend> qelGpuMakeOpenGlBackend(const QelGpuPresentParams& params, std::string& why) {
  Context c;
  SDL_Window* window = params.window != nullptr ? params.window->glWindow() : nullptr;
  if (!makeContext(window, c, why)) {
    why = "the OpenGL device is not available: " + why;
    return nullptr;
  }
  auto backend = std::make_unique<GlBackend>(c);
  if (sAutomatic && qelGpuIsSoftwareRasteriser(backend->renderer())) {
    // The software device draws the same frames with less work than a
    // rasteriser that runs the translated shaders on the processor.
    why = "chosen by itself: OpenGL runs on " + backend->renderer() + ", a software rasteriser";
    sReason = "";
    return nullptr;
  }
  if (*sReason != '\0') std::fprintf(stderr, "graphics: OpenGL device on %s, %s\n", backend->renderer().c_str(), sReason);
  sReason = "";
#if defined(__GLIBC__)
  // The driver makes and frees buffers of the window's size whenever the
  // window changes size (a switch between window and full screen). The C
  // library's threshold for mapping a block from the system follows the
  // largest mapped block freed, so after the first switch the driver's
  // buffers came from its heap, whose freed blocks it keeps: each switch
  // left megabytes held. A threshold set once stays, and blocks from 1 MB
  // up are mapped and given back when freed. (The software device's
  // passes keep blocks of about that size per draw, and it sets none.)
  static const bool thresholdSet = mallopt(M_MMAP_THRESHOLD, 1 << 20) != 0;
  (void)thresholdSet;
#endif
  return backend;
}

bool qelGpuIsSoftwareRasteriser(const std::string& renderer) {
  std::string r = renderer;
  for (char& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

bool qelGpuOpenGlAvailable(std::string& why) {
  Context c;
  if (!makeContext(nullptr, c, why)) return false;
  SDL_GL_MakeCurrent(c.window, nullptr);
  SDL_GL_DeleteContext(c.context);
  SDL_DestroyWindow(c.window);
  return true;
}
