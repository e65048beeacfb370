#include "app/QelDemoBoot.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxBuiltinShaders.h"
#include "engine/graphics/device/QelGfxBytes.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelLoadLog.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "port/window/QelPortWindow.h"
#include "tools/demo/QelDemoContent.h"

using G = QelSGraEng;

namespace {

QelSpriteVertex vertex(float x, float y, float u, float v) {
  return {x, y, 0, u, v, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
}

uint32_t toByte(float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The sprite's package, loaded synchronously: the boot runs once and needs
// the art before its first frame. The loader logs why a load failed.
QelResObjSeq::SPtr loadSprite() {
  QelResUpdaterLoadOSB::SPtr loader(new QelResUpdaterLoadOSB(qeldemo::kSpriteFile, QelResUpdaterLoadOSB::Mode::kSynchronous));
  if (loader->status() != QelResUpdater::kStatusLoaded || !loader->resource()->textureSet()) return {};
  return loader->resource();
}

// The stage map's file, also loaded before the first frame; null when it
// cannot be read (the loader logs why).
QelResScroll::SPtr loadStage() {
  QelResUpdaterLoadSCB::SPtr loader(new QelResUpdaterLoadSCB(qeldemo::kStageFile));
  // The loader's own update, not the tree's: the boot waits for the read.
  while (!loader->update()) {
    qelWaitQueuedWork();
    std::this_thread::yield();
  }
  return loader->resource();
}

// The scene's depth of draw layer 0 and its step per layer.
constexpr float kDepthBase = 1000.0f;
constexpr float kDepthStep = -2000.0f / 31.0f;
constexpr float kViewWidth = 416.0f, kViewHeight = 240.0f;

// The demo's own files with their path modes.
std::vector<std::pair<std::string, int>> demoFiles() {
  return {{qeldemo::kSpriteFile, qeldemo::kSpritePathMode},
          {qeldemo::kStageFile, kQelPathPlatform},
          {"Sounds/TRV2.bisar", kQelPathShared},
          {std::string(qeldemo::kEffectsGroup) + ".bigrp", kQelPathShared},
          {qelSoundOnDemandName(qeldemo::kMusicCue) + ".bigrp", kQelPathShared}};
}

std::string programFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

bool demoDataPresent() {
  std::error_code ec;
  return std::filesystem::is_regular_file(qelResolveDataPath(qeldemo::kSpriteFile, qeldemo::kSpritePathMode), ec);
}

void demoBootApp() {
  if (!demoDataPresent()) return;
  QelDemoBoot::create()->boot();
  // The demo records the whole frame itself, before the root view is drawn:
  // the root view must not clear it away.
  QelSWndEng* wnd = QelSWndEng::getInstance();
  QelWndView* root = wnd != nullptr ? wnd->rootView() : nullptr;
  if (root != nullptr && root->passContext() != nullptr) root->passContext()->mFlags &= ~7u;
}

void demoPostUpdateApp() {
  if (QelDemoBoot* demo = QelDemoBoot::getInstance()) demo->frame();
}

}  // namespace

bool qelCheckDemoData() {
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  // The same choice as the engine's start-up makes.
  QelDataPathContext ctx;
  ctx.dataRoot = chooseDataRoot(ec ? std::string(".") : current.string(), programFolder());
  std::string missing;
  if (!std::filesystem::is_directory(ctx.dataRoot, ec)) {
    missing = "The data folder " + ctx.dataRoot + " was not found. Start the game from a folder that holds DataHash, "
              "or put DataHash beside the program.";
  } else {
    std::string files;
    for (const auto& [name, mode] : demoFiles()) {
      if (!std::filesystem::is_regular_file(qelResolveDataPath(ctx, name, mode), ec)) {
        files += (files.empty() ? "" : ", ") + name;
      }
    }
    if (!files.empty()) missing = "The data folder " + ctx.dataRoot + " lacks the demo's files: " + files + ".";
  }
  if (missing.empty()) return true;
  qelPortMessageBox("Error", missing);
  return false;
}

void qelInstallDemoBoot() {
  QelGameHooks& hooks = qelGameHooks();
  hooks.bootApp = &demoBootApp;
  hooks.postUpdateApp = &demoPostUpdateApp;
}

namespace {
void hashDemo(QelStateHasher& hasher, void* user) {
  const QelDemoBoot& demo = *static_cast<const QelDemoBoot*>(user);
  hasher.addValue(demo.frames());
  hasher.addValue(demo.spriteX());
  hasher.addValue(demo.spriteY());
  hasher.addValue(demo.clearColour());
  if (const QelScroll* stage = demo.stage()) {
    hasher.addValue(stage->viewPoint().x);
    hasher.addValue(stage->uv(qeldemo::kStageWater)[0]);
  }
}
}  // namespace

QelDemoBoot::QelDemoBoot() { qelAddStateHashField(&hashDemo, this); }

QelDemoBoot::~QelDemoBoot() {
  qelRemoveStateHashField(&hashDemo, this);
  // Players first: they hold voices and the groups they play from.
  mEffect = nullptr;
  mSong = nullptr;
  mMusic = nullptr;
  mEffects = nullptr;
  mStagePasses = nullptr;
  mStage = nullptr;
  mStageGraph = nullptr;
  mStageData = nullptr;
}

void QelDemoBoot::boot() {
  if (QelSSoundEng* sound = QelSSoundEng::getInstance()) {
    sound->createXAudio2();
    sound->setMasterVolume(1.5f);
    mEffects = sound->loadGroup(qeldemo::kEffectsGroup);
    // Slot 0, priority 128; its group is fetched on demand.
    mMusic = sound->play(0x8000, qeldemo::kMusicCue, 0.7f, 1.0f, nullptr);
  }
  createArt();
  createStage();
}

void QelDemoBoot::createStage() {
  mStageData = loadStage();
  QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance();
  if (!mStageData || eng == nullptr || eng->defaultRenderingPass() == nullptr) return;
  std::string reason;
  // The smaller of the two tile windows still covers the view, with a
  // third of the quads to draw.
  mStage = QelScroll::create(mStageData->data().get(), mStageData->textureSet().get(), QelScroll::kObjSeqWindow,
                             kDepthStep, kDepthBase, reason);
  if (!mStage) {
    qelLogLoadFailure(qeldemo::kStageFile, kQelPathPlatform, reason);
    return;
  }
  mStageGraph = new QelSceneGraph;
  mStage->setSceneGraph(mStageGraph.get());
  mStage->mParams.mParent = &mCamera;
  mStage->setMinFilterPoint();
  mStage->setMagFilterPoint();
  mStagePasses = eng->defaultRenderingPass()->createPassList(nullptr, nullptr, mStageGraph.get());
}

void QelDemoBoot::drawStage(int32_t width, int32_t height, float t) {
  QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance();
  if (!mStage || !mStagePasses || mStagePasses->mContexts.empty() || eng == nullptr) return;
  // The view's centre goes from the map's left end to its right end and back,
  // a pixel a frame; the view's bottom is the map's.
  const float span = float(qeldemo::kStageWidth) - kViewWidth;
  const float along = std::fmod(t, 2 * span);
  const float x = kViewWidth / 2 + (along < span ? along : 2 * span - along);
  mCamera.mLocalMatrix.setTranslation({-x, -kViewHeight / 2, 0});
  mStage->updateFrame();
  QelSceneGraph::QelPassContext* ctx = mStagePasses->mContexts.front().get();
  ctx->mFlags &= ~7u;  // the frame is cleared already
  ctx->mDepthTest = 0;
  // The tile window is wider than the view: only the view is drawn.
  const float scissor[4] = {-kViewWidth / 2, -kViewHeight / 2, kViewWidth, kViewHeight};
  std::memcpy(ctx->mScissor, scissor, sizeof scissor);
  // A pixel a unit; stage depths 1000 to -1000 into 0 to 1.
  const float ortho[16] = {2.0f / float(width), 0, 0, 0, 0, 2.0f / float(height), 0, 0, 0, 0, 1.0f / 2000, 0, 0, 0,
                           0.5f, 1};
  ctx->mCameraMatrix.assign(ortho);
  ctx->mMatricesDirty = 1;
  eng->renderer(QelSceneGraph::QelSO::kPassList)->draw(nullptr, mStagePasses.get());
}

void QelDemoBoot::createArt() {
  mShader = new G::QelResShader();
  mVertices = new G::QelResVB();
  QelGraCmd::QelCmdBuffer::push(G::CmdCreateShader(mShader->handle(), kQelSpriteVertexShaderSource, qelSpriteVertexLayout()));
  mSprite = loadSprite();
  if (mSprite) mTexture = mSprite->textureSet()->getTexture(hashName("diffuse"));
  if (!mTexture) {
    // An unreadable package still gets a visible square.
    const std::vector<uint8_t> white(16, 0xFF);
    mTexture = new G::QelResTexture();
    QelGraCmd::QelCmdBuffer::push(G::CmdCreateTex(mTexture.get(), 0, 0, 2, 2, 0));
    QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(mTexture->handle(), qelNewSharedBuffer(white.data(), 16), 0, 0, 0, 2, 2));
  }
  QelGraCmd::QelCmdBuffer::push(G::CmdCreateVB(mVertices->handle(), 1, qelSpriteVertexLayout(), 6, 1));
}

void QelDemoBoot::updateSound() {
  QelSSoundEng* sound = QelSSoundEng::getInstance();
  if (sound == nullptr || !mEffects || !mEffects->ready() || mEffects->failed()) return;
  // The song joins quietly once its group is in; a short cue every 1.5 s.
  if (!mSong) mSong = sound->play(0x8002, qeldemo::kSongCue, 0.4f, 1.0f, nullptr);
  if (mFrames % 90 != 45) return;
  const uint32_t n = mNextCue++ % 4;
  const uint32_t cue = n < 3 ? qeldemo::kToneCues[n] : qeldemo::kNoiseCue;
  mEffect = sound->play(0x8001, cue, 0.8f, 1.0f, nullptr);
}

void QelDemoBoot::frame() {
  updateSound();
  int32_t w = 0, h = 0;
  qelFrameGraphics().backBufferSize(w, h);
  if (w <= 0 || h <= 0) return;
  const float t = static_cast<float>(mFrames++);

  const float r = 0.15f + 0.1f * std::sin(t * 0.011f);
  const float g = 0.2f + 0.1f * std::sin(t * 0.017f + 2.0f);
  const float b = 0.35f + 0.15f * std::sin(t * 0.007f + 4.0f);
  mClearColour = 0xFF000000u | toByte(r) << 16 | toByte(g) << 8 | toByte(b);

  // The sprite's centre from the back buffer's centre, y up.
  const float cx = std::round(0.3f * w * std::sin(t * 0.02f));
  const float cy = std::round(0.3f * h * std::sin(t * 0.031f));
  const float half = 16.0f * kDrawScale;
  mSpriteX = w / 2 + static_cast<int32_t>(cx);
  mSpriteY = h / 2 - static_cast<int32_t>(cy);

  QelMatrix view, viewProj;
  const float proj[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  viewProj.assign(proj);
  const float x0 = cx - half, x1 = cx + half, y0 = cy - half, y1 = cy + half;
  const QelSpriteVertex quad[6] = {vertex(x0, y0, 0, 1), vertex(x0, y1, 0, 0), vertex(x1, y1, 1, 0),
                                vertex(x0, y0, 0, 1), vertex(x1, y1, 1, 0), vertex(x1, y0, 1, 1)};
  using QelGraCmd::QelCmdBuffer;
  QelCmdBuffer::push(G::CmdSetCissorRect(float(-w / 2), float(-h / 2), float(w), float(h)));
  QelCmdBuffer::push(G::CmdClear(r, g, b, 1, 1, 0, 7));
  drawStage(w, h, t);
  // The sprite goes anywhere on the back buffer.
  QelCmdBuffer::push(G::CmdSetCissorRect(float(-w / 2), float(-h / 2), float(w), float(h)));
  QelCmdBuffer::push(G::CmdSetFaceCullingMode(0));
  QelCmdBuffer::push(G::CmdSetViewProjMat(mShader->handle(), view, viewProj));
  QelCmdBuffer::push(G::CmdSetCurrentShader(mShader->handle()));
  QelCmdBuffer::push(G::CmdSetCurrentTex(mTexture->handle(), 0));
  // Point sampling, clamped at the edges.
  QelCmdBuffer::push(G::CmdSetSamplerState(0, 0, 0));
  QelCmdBuffer::push(G::CmdSetSamplerState(0, 1, 0));
  QelCmdBuffer::push(G::CmdSetSamplerState(0, 2, 1));
  QelCmdBuffer::push(G::CmdSetSamplerState(0, 3, 1));
  QelCmdBuffer::push(G::CmdSetBlendMode(1, 1));
  QelCmdBuffer::push(G::CmdSetCurrentVB(mVertices->handle()));
  QelCmdBuffer::push(G::CmdWriteVB(mVertices->handle(), qelNewSharedBuffer(quad, sizeof quad)));
  QelCmdBuffer::push(G::CmdDraw(2, 0, 2));
}
