// Frames of the game's effects through the program's own frame loop,
// headless and frame-exact, with the demo's "Battle.osb":
// - 300 battle effects of every kind, kept at 300 by making a new one for
//   each that played out, plus 60 enemies of three display rectangles each
//   carrying their status effect, a third stunned, a third shocked and a
//   third burning, so their marks come and go;
// - one electrical line of 400 pixels, a strip of eight points per segment,
//   whose chain of segments is rebuilt every frame, bent anew;
// - a top-view first pilot (a stand-in under the pilot classes' names, as
//   no pilot class is in the program) whose controller runs every effect in
//   turn: mantle, charge shell and flicker, form and reflector glows, trail,
//   helmet, counter mark on a moving target, muzzle flashes, dash smoke and
//   water ripple, with 40 vehicle particles homing on it, kept at 40; one
//   iteration is 600 frames.
// A frame is one pass of the loop: the task tree's update, the recording and
// the software device's drawing (the scene's pass of the demo's "Shader.osb"
// into its 416 x 240 target); "pixels:0" leaves the pixel work out. "draws"
// counts the device's draw calls per frame, so a run that draws nothing
// shows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "bench/GameBenchEngine.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/record/HitParamData.h"
#include "game/actor/cPlWork.h"
#include "game/effects/cEffPilotReads.h"
#include "game/effects/cEffSPL.h"
#include "game/effects/cEffSpawners.h"
#include "game/effects/cEffTDorran.h"
#include "game/effects/cEffTDorranControl.h"
#include "game/effects/cEffTDorranLine.h"
#include "game/effects/cEffWork01.h"
#include "game/effects/cLineEffectData.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuGl.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoPlayerEffects.h"
#include "tools/demo/QelDemoTank.h"

namespace {

constexpr int kBattleEffects = 300, kEnemies = 60, kRects = 3;

// The arc's package: a strip node "Root" of eight points on a looping track.
constexpr const char* kStripPackage = "Thunder.osb";
qelosbwriter::Package stripPackage() {
  namespace w = qelosbwriter;
  w::Package p;
  p.textures.push_back({"diffuse", 4, 4, 0, w::solidPixels(4, 4, 0xffffe840u)});
  p.cells.push_back(w::quadCell(4, 4));
  w::Node root;
  root.name = "Root";
  root.trailPoints = 7;  // eight points with the head
  root.trailWidth = 4;
  root.colorBlend = 3;
  root.tracks = {{w::kCell, {{0, w::kStep, 0}, {8, w::kStep, 0}, {9, w::kStep, 0}}, true, 0}};
  p.tracks.push_back({"Thunder", 8, {root}});
  return p;
}

// An enemy of three display rectangles, each on a sprite of its own.
struct MarkedEnemy : cEmWork {
  MarkedEnemy() : cEmWork(0, 0, 0, 0, 0) {
    for (int i = 0; i < kRects; ++i) {
      QelObjSeq* s = createObjSeq(qeldemo::kBattlePackage, nullptr, false);
      s->playTrack(hashName("Shadow_S"));
      s->mParams.mLocalMatrix.setTranslation(QelVec3(10.0f * static_cast<float>(i) - 10.0f, 8.0f, 0.0f));
      const int32_t rect[4] = {0, 8, 16, 16};
      setDispSortRect(this, s, rect);
    }
  }
  void loadHitParam(HitParamData& out) override {
    out = HitParamData();
    out.mHp = 30000;
  }
  cHitControlChara* chara() { return charaHitControl(); }
};

// The program headless with a running scene of the application, the effects'
// spawners and the package filed.
class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    filePackages([&] {
      qelosbwriter::Package shaders;
      std::string why;
      return qeldemo::shaderPackage(shaders, &why) && file("Shader.osb", shaders) &&
             file(qeldemo::kBattlePackage, qeldemo::battlePackage()) && file(kStripPackage, stripPackage()) &&
             file(qeldemo::kDorranPackage, qeldemo::playerEffectPackage(qeldemo::kDorranPackage)) &&
             file(qeldemo::kCounterPackage, qeldemo::playerEffectPackage(qeldemo::kCounterPackage)) &&
             file(qeldemo::kTankEffectPackage, qeldemo::tankEffectPackage());
    });
    openScene();
    installEffectSpawners();
    drawEveryFrame();
    frame();
  }
  ~Stage() {
    stopDrawing();
    removeEffectSpawners();
  }
  QelSceneTaskRoot* group(int index) { return mScene->context().layerTask(index); }
  static uint64_t draws() { return QelSGraEng::getInstance()->device().mDevice->callCounts().draw; }
};

// A point of the view on a fixed walk.
QelVec3 spot(int i) {
  return QelVec3(static_cast<float>((i * 73) % 400) - 200.0f, static_cast<float>((i * 37) % 224) - 112.0f, 0.0f);
}

void BM_BattleAndStatusEffects(benchmark::State& state) {
  // Argument 0: the device checks and counts every call but skips the
  // pixels, which leaves the update and the recording.
  qelGpuSetPixelsSkipped(state.range(0) == 0);
  Stage stage;
  if (!stage.ok() || !stage.drawing()) {
    state.SkipWithError("the engine did not start or its scene draws nothing");
    return;
  }
  std::vector<MarkedEnemy*> enemies;
  for (int i = 0; i < kEnemies; ++i) {
    MarkedEnemy* e = stage.place(new MarkedEnemy, 6);
    const QelVec3 at = spot(i * 7 + 3);
    e->setPosition(at.x, at.y, 0.0f);
    enemies.push_back(e);
  }
  stage.frame();
  for (int i = 0; i < kEnemies; ++i) {
    cHitControlChara* c = enemies[static_cast<size_t>(i)]->chara();
    if (c == nullptr) continue;
    (i % 3 == 0 ? c->mStun : i % 3 == 1 ? static_cast<cHitStatusBaseAilmentControl&>(c->mElectrical)
                                        : static_cast<cHitStatusBaseAilmentControl&>(c->mFlame))
        .mTime = 1.0e9f;
  }
  std::vector<QelTWeakPointer<cEffWork00>> battles(kBattleEffects);
  int made = 0;
  auto topUp = [&] {
    for (QelTWeakPointer<cEffWork00>& b : battles)
      if (b.get() == nullptr || b.get()->isKill()) {
        b = cEffWork01::createBattleEffect(nullptr, made % kBattleEffectKindCount, 0.0f, spot(made), 23, false);
        ++made;
      }
  };
  // Into the steady state: every mark kind has come and gone once.
  for (int f = 0; f < 60; ++f) {
    topUp();
    stage.frame();
  }
  const uint64_t drawsBefore = Stage::draws();
  int64_t frames = 0;
  for (auto _ : state) {
    topUp();
    stage.frame();
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["draws"] = static_cast<double>(Stage::draws() - drawsBefore) / static_cast<double>(frames);
  state.counters["made_per_frame"] = static_cast<double>(made - kBattleEffects) / static_cast<double>(frames + 60);
  qelGpuSetPixelsSkipped(false);
}
BENCHMARK(BM_BattleAndStatusEffects)->Arg(1)->Arg(0)->ArgName("pixels")->Unit(benchmark::kMillisecond);

void BM_ElectricalChain400(benchmark::State& state) {
  Stage stage;
  if (!stage.ok() || !stage.drawing()) {
    state.SkipWithError("the engine did not start or its scene draws nothing");
    return;
  }
  cActWork* owner = stage.place(new cActWork, 5);
  cEffTDorranLine* host = cEffTDorranLine::create(owner, cLineEffectBaseData::kNone);
  cLineEffectSetup setup;
  setup.mFile = kStripPackage;
  setup.mDrawLayer = 23;
  setup.mTrack = hashName("Thunder");
  setup.mNode = hashName("Root");
  cLineElectricalEffectData* arc = host->addElectricalLine(setup);
  if (arc == nullptr) {
    state.SkipWithError("no line");
    return;
  }
  arc->mStart = QelVec3(-200.0f, 0.0f, 0.0f);
  arc->mEnd = QelVec3(200.0f, 0.0f, 0.0f);
  stage.frame();
  const uint64_t drawsBefore = Stage::draws();
  int64_t frames = 0;
  for (auto _ : state) {
    stage.frame();
    ++frames;
  }
  int segments = 0, points = 0;
  for (cLineElectricalEffectData* s = arc; s != nullptr; s = s->mNext.get()) {
    ++segments;
    if (s->points() != nullptr) points += static_cast<int>(s->points()->size());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["draws"] = static_cast<double>(Stage::draws() - drawsBefore) / static_cast<double>(frames);
  state.counters["segments"] = segments;
  state.counters["points"] = points;
}
BENCHMARK(BM_ElectricalChain400)->Unit(benchmark::kMicrosecond);

// The pilot classes' names, for the effects' reads of their pilot.
struct HumanRecord : QelDTI {
  HumanRecord() : QelDTI("cPlTHumanBase", &cPlWork::sDTI, 0, 0, 1) {}
  QelObjectBase* create() const override { return nullptr; }
};
HumanRecord gHumanRecord;
struct DorranRecord : QelDTI {
  DorranRecord() : QelDTI("cPlTDorran", &gHumanRecord, 0, 0, 1) {}
  QelObjectBase* create() const override { return nullptr; }
};
DorranRecord gDorranRecord;

// The pilot as its effects read it: the bench sets its state each frame.
struct StandInDorran : cPlWork, cTDorranRead, cTHumanCounterPoints {
  const QelDTI* getDTI() const override { return &gDorranRecord; }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    body.load(qeldemo::kDorranPackage, this, 20);
    control = cEffTDorranControl::createFor(this);
    for (;;) {
      if (control) control->update(this);
      prev = state;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void readTDorranState(cTDorranState& out) override {
    out = state;
    out.prevKind = prev.kind;
    out.prevStep = prev.step;
    out.prevForm = prev.form;
    out.seq = body.get();
    out.layer = 20;
    out.paletteGroup = hashName("Pl_Dorran_01.osp");
    out.paletteNormal = &palette[0];
    out.paletteDamage = &palette[1];
  }
  cEffTDorranControl* tdorranControl() override { return control.get(); }
  void giveCounterPoints(float) override {}
  cObjSeq body;
  cEffTDorranControl::SPtr control;
  cTDorranState state, prev;
  uint32_t palette[2] = {};
};

void BM_TopPilotEffects600(benchmark::State& state) {
  constexpr int kParticles = 40, kFrames = 600;
  Stage stage;
  if (!stage.ok() || !stage.drawing()) {
    state.SkipWithError("the engine did not start or its scene draws nothing");
    return;
  }
  StandInDorran* pilot = stage.place(new StandInDorran, 5);
  cActWork* target = stage.place(new cActWork, 6);
  stage.frame();
  if (!pilot->control) {
    state.SkipWithError("the pilot has no effect controller");
    return;
  }
  // Each 60 frames the next action: counter, charged dash, reflector,
  // counter aim, dash; in and out of water each 120 frames, the form
  // changing each 300, the charge rising to 95 each 100.
  constexpr int32_t kKinds[5][2] = {{10, 0}, {7, 2}, {9, 0}, {5, 0}, {8, 0}};
  int64_t frame = 0, made = 0;
  auto step = [&] {
    const int phase = static_cast<int>(frame / 60) % 5;
    cTDorranState& s = pilot->state;
    s.kind = kKinds[phase][0];
    s.step = kKinds[phase][1];
    s.mode = (frame / 120) % 2 == 0 ? 1 : 0;
    s.form = (frame / 300) % 2 == 0 ? 2 : 0;
    s.charge = static_cast<float>(frame % 100) * 0.95f;
    s.facing = static_cast<int32_t>(frame / 8) % 8;
    s.counterDirection = (s.facing + 3) % 8;
    s.velocity = QelVec3(2.0f, 1.0f, 0.0f);
    s.counterTarget = target;
    const QelVec3 at = spot(static_cast<int>(frame / 30));
    target->setPosition(at.x, at.y, 0.0f);
    if (frame % 60 == 0 && !pilot->control->isCounterOpen())
      cEffTDorranCounter::startOrStop(pilot->control.get(), pilot, pilot->mObjController.mPosition, 1, 0.0f);
    if (frame % 10 == 0) pilot->control->spawnWeaponEffect(pilot);
    int live = 0;
    // The particles live in the effects' group 8.
    for (const QelTaskNode::SPtr& n : stage.group(8)->getChildren())
      if (cEffSPLTerrunParticle* e = cEffSPLTerrunParticle::dtiCast(n.get()); e != nullptr && !e->isKill()) ++live;
    for (; live < kParticles; ++live, ++made)
      cEffSPLTerrunParticle::create(spot(static_cast<int>(made)), pilot, 0, static_cast<int32_t>(made % 3),
                                    static_cast<int32_t>(made & 1));
    stage.frame();
    ++frame;
  };
  const uint64_t drawsBefore = Stage::draws();
  for (auto _ : state)
    for (int f = 0; f < kFrames; ++f) step();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
  state.counters["draws"] = static_cast<double>(Stage::draws() - drawsBefore) / static_cast<double>(frame);
  state.counters["particles_per_frame"] = static_cast<double>(made) / static_cast<double>(frame);
  // The effect works alive at the end, so a run whose effects never start shows.
  state.counters["effect_works"] = static_cast<double>(stage.group(8)->getChildren().size());
}
BENCHMARK(BM_TopPilotEffects600)->Unit(benchmark::kMillisecond);

}  // namespace
