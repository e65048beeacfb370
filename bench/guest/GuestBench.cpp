// Frames of the guest's support unit and effects through the program's own
// frame loop, headless and frame-exact, with the demo's "Pl_Skarle_WarUrn.osb"
// and "Pl_Skarle_Effect.osb": a stand-in pilot walking to and fro carries a
// support unit whose eight bits are placed from the default formation's
// nodes every frame, with their trails, and keeps 32 guest effects alive (a
// new one of the next kind for each that played out, with a HookVertex
// thread and a struggling cloth among them). One iteration is 600 frames;
// "per_frame" is the time of one frame. No drawing: the figure is the
// task tree's update.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GameBenchEngine.h"
#include "game/actor/cPlWork.h"
#include "game/guest/cEffSkarleFollowers.h"
#include "game/guest/cEffSkarleSimple.h"
#include "game/guest/cEffSkarle_WarUrn_Base_Control.h"
#include "tools/demo/QelDemoSkarle.h"

namespace {

constexpr int kEffects = 32, kFrames = 600;

class cBenchPibBo : public cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo {};

class cBenchUnit : public cEffSkarle_WarUrn_Base_Control {
 public:
  cMoveController_Base_PibBo::SPtr createPibBoController(cWork*) override {
    return cMoveController_Base_PibBo::SPtr(new cBenchPibBo);
  }
};

// Walks 2 pixels a frame between x 0 and 300, driving its unit and keeping
// its effects topped up.
class cBenchPilot : public cPlWork {
 public:
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    unit->setup(this);
    for (;;) {
      QEL_CO_YIELD();
      walk();
      unit->update(this);
      topUp();
    }
    QEL_CO_END();
  }
  void walk() {
    QelVec3& p = mObjController.mPosition;
    p.x += step;
    if (p.x > 300.0f || p.x < 0.0f) step = -step;
  }
  void topUp() {
    for (cEffWork::SPtr& e : effects) {
      if (e && !e->isKill()) continue;
      ++made;
      const QelVec3 at(mObjController.mPosition.x + float(made % 64), float(made % 32), 0.0f);
      if (made % 16 == 0) {
        auto* cloth = cEffSkarle_SilkPike_Cloth::createAtClothStop(this, made % 32 == 0 ? 1 : 0, 1, QelVec3(1, 0.2f, 0));
        e = cloth;
      } else {
        e = cEffSkarleSimple::create(this, made % cEffSkarleSimple::kKindCount, at);
      }
    }
    if (!thread) thread = cEffSkarle_HookVertex_Thread::create();
    thread->mStart = mObjController.mPosition;
    thread->mEnd = mObjController.mPosition + QelVec3(120.0f, 40.0f, 0.0f);
  }
  QelTSharedPointer<cBenchUnit> unit{new cBenchUnit};
  std::vector<cEffWork::SPtr> effects = std::vector<cEffWork::SPtr>(kEffects);
  cEffSkarle_HookVertex_Thread::SPtr thread;
  float step = 2.0f;
  int64_t made = 0;
};

class GuestStage : public GameBenchStage {
 public:
  GuestStage() {
    start();
    filePackages([&] {
      return file(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage()) &&
             file(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    });
    openScene();
    pilot = place(new cBenchPilot, 5);
  }
  ~GuestStage() {
    if (pilot) pilot->thread.reset();
    pilot = nullptr;
  }
  cBenchPilot* pilot = nullptr;
};

void BM_SupportUnitAnd32Effects600(benchmark::State& state) {
  GuestStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the packages did not build");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) stage.frame();
    frames += kFrames;
  }
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["effects_made_per_frame"] = static_cast<double>(stage.pilot->made) / static_cast<double>(frames);
}
BENCHMARK(BM_SupportUnitAnd32Effects600)->Unit(benchmark::kMillisecond);

}  // namespace
