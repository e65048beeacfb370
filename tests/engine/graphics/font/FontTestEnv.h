#pragma once
// The font engine over the graphics fixture, with a glyph source made in
// code: every character but those in `missing` is a block half the size
// wide and the size high; ascent three quarters, descent a quarter of the
// size, so a line of size 16 is 16 pixels high.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/platform/resource/QelRes.h"
#include "port/gpu/testing/QelGpuTestDevice.h"
#include "tests/engine/graphics/scene/SceneTestEnv.h"

class FakeFace : public QelGlyph {
 public:
  FakeFace(float size, const std::string& missing) : mSize(static_cast<int32_t>(size)), mMissing(missing) {}

  DataPtr getGlyphData(QelString& ch, bool, uint8_t) override {
    const std::string s = ch.c_str();
    if (s.size() == 1 && mMissing.find(s[0]) != std::string::npos) return nullptr;
    if (DataPtr hit = cached(ch.getHash())) return hit;
    auto* d = new QelGlyphData();
    const uint32_t w = static_cast<uint32_t>(mSize / 2 - 2), h = static_cast<uint32_t>(mSize - 2);
    d->pixels = qelNewGlyphBlock(nullptr, w, h, 0, 0);
    d->cellWidth = static_cast<int32_t>(w + 2);
    d->cellHeight = static_cast<int32_t>(h + 2);
    d->advance = (mSize / 2) * 64;
    d->bearingY = (mSize * 3 / 4) * 64;
    d->key = ch.getHash();
    DataPtr out(d);
    remember(d);
    ++renders;
    return out;
  }
  int32_t ascender() const override { return (mSize * 3 / 4) * 64; }
  int32_t descender() const override { return -(mSize / 4) * 64; }

  int renders = 0;

 private:
  int32_t mSize;
  std::string mMissing;
};

// The scene fixture's graphics and scene-graph engines on the software
// device with a write buffer open, and the font engine on the glyph source
// above.
class FontTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    mFonts = QelSFontEng::create();
    mFonts->setFaceSource(&FontTest::makeFace, this);
  }
  void TearDown() override {
    QelSFontEng::destroy();
    SceneTest::TearDown();
  }
  // The ids of the commands recorded so far (not executed); opens a fresh buffer.
  std::vector<uint32_t> commandIds() { return ids(takeCommands()); }
  static QelGlyph* makeFace(float size, void* user) {
    return new FakeFace(size, static_cast<FontTest*>(user)->missing);
  }

  // A sprite of the default style (size 16, spacing 4) with tags on.
  QelSFontEng::QelTextSprite::SPtr sprite(uint8_t tags = 1) {
    QelSFontEng::QelTextSprite::SPtr s(new QelSFontEng::QelTextSprite());
    s->style.size = 16;
    s->style.lineSpacing = 4;
    s->style.tags = tags;
    return s;
  }
  void layout(QelSFontEng::QelTextSprite* s, const char* text, uint8_t build = 1, int32_t h = 0, int32_t v = 0,
              const QelSFontEng::Variables* vars = nullptr) {
    QelString t(text);
    mFonts->layoutVectorText(s, h, v, t, build, vars);
  }

  struct Vertex { float x, y, z, u, v, r, g, b, a; };
  // The vertices of the sprite's current cell.
  static std::vector<Vertex> vertices(QelSFontEng::QelTextSprite* s) {
    std::vector<Vertex> out;
    QelSharedBuffer* cells = s->sprite->cells();
    if (cells == nullptr) return out;
    uint32_t count = 0;
    std::memcpy(&count, cells->data() + 4 + 16, 4);
    out.resize(count);
    std::memcpy(out.data(), cells->data() + 28, count * sizeof(Vertex));
    return out;
  }
  size_t texelWrites() {
    size_t n = 0;
    for (uint32_t id : commandIds()) n += id == G::CmdWriteTex::kId;
    return n;
  }

  // Draws the sprite alone by the default pass (the default renderers
  // created) on the device initDevice opened at width by height, the origin
  // at the frame's centre, and captures the frame.
  void drawAndCapture(QelSFontEng::QelTextSprite* s, int32_t width, int32_t height, QelGpuImage& img) {
    QelSceneGraph::SPtr graph(new QelSceneGraph());
    graph->linkToPassList(s->sprite.get(), 0);
    QelSceneGraph::QelSOPassList::SPtr list = mEng->defaultRenderingPass()->createPassList(nullptr, nullptr, graph.get());
    QelSceneGraph::QelPassContext* ctx = list->mContexts.front().get();
    const float w = float(width), h = float(height);
    const float scissor[4] = {-w / 2, -h / 2, w, h};
    std::memcpy(ctx->mScissor, scissor, sizeof scissor);
    const float ortho[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ctx->mCameraMatrix.assign(ortho);
    ctx->mMatricesDirty = 1;
    newFrame();
    QelGraCmd::QelCmdBuffer::push(G::CmdBeginScene());
    mEng->renderer(QelSceneGraph::QelSO::kPassList)->draw(nullptr, list.get());
    QelGraCmd::QelCmdBuffer::push(G::CmdEndScene());
    runFrame();
    ASSERT_TRUE(qelGpuSucceeded(mGfx->device().mDevice->capture(nullptr, img)));
  }

  QelSFontEng* mFonts = nullptr;
  std::string missing;
};
