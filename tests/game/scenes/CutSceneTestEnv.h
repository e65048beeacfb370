#pragma once
// Fixture of the cut-scene and credits scenes: the front-end fixture with a
// demo map's set data (four layers, "Start0" in the first file only) and
// scroll map, and a recording area task in place of every map's script. The
// task notes its boot and every event asked of it with the frame, and
// raises the end flag the cut-scenes wait for kFlagDelay frames after their
// event: 1 and 64 raise 15, 73 raises 16, 74 raises 17.
#include <map>
#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/event_scripts/cTaskEventBooter.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cTaskEvent.h"
#include "game/flow/cGameManager.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace cutscenetest {

struct Heard {
  std::string what;
  uint32_t frame;
};

struct RecordingAreaTask : cTaskEvent {
  static constexpr float kFlagDelay = 5.0f;
  RecordingAreaTask(EvCmdSeq::cDemo* demo, std::vector<Heard>* log, const QelTestEngine* engine, uint32_t mapId)
      : cTaskEvent(demo), log(log), engine(engine), mapId(mapId) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  void onEventBoot() override { note("boot " + std::to_string(mapId)); }
  void onSceneExit() override { note("exit"); }
  int32_t startEvent(int32_t, int32_t number) override {
    note("event " + std::to_string(number));
    static const std::map<int32_t, int32_t> kFlags = {{1, 15}, {64, 15}, {73, 16}, {74, 17}};
    auto it = kFlags.find(number);
    if (it == kFlags.end() || !answers) return kNoSuchEvent;
    flag = it->second;
    startCoroutine(&RecordingAreaTask::coRaise, nullptr, kEventPriority);
    return kStarted;
  }
  bool coRaise(QEL_CO_PARAMS) {
    QEL_CO_LOCALS(float left = kFlagDelay;);
    QEL_CO_BEGIN();
    while (L.left > 0.0f) {
      L.left -= 1.0f;
      QEL_CO_YIELD();
    }
    setDemoFlag(flag);
    QEL_CO_END();
  }
  void note(const std::string& what) { log->push_back({what, engine->frame()}); }
  std::vector<Heard>* log;
  const QelTestEngine* engine;
  uint32_t mapId;
  int32_t flag = 0;
  bool answers = true;
};

class CutSceneTest : public FrontEndTest {
 protected:
  CutSceneTest() {
    auto frontEnd = mWriteData;
    mWriteData = [frontEnd](const std::string& folder, std::string* error) {
      if (!frontEnd(folder, error)) return false;
      const QelDataPathContext ctx = qeldatatool::folderContext(folder + "/DataHash");
      const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
      const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
      std::vector<qelsetdata::Set> sets;
      for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
      return qeldatatool::writeDataFile(ctx, "with_start.stb", stb->mode,
                                        qelsetdata::writeSetData(sets, {{"Start0", 300.0f, 200.0f, 1}}),
                                        stb->flags, stb->key, error) &&
             qeldatatool::writeDataFile(ctx, "set_demo_ed_bad.stb", stb->mode, qelsetdata::writeSetData(sets),
                                        stb->flags, stb->key, error) &&
             qeldatatool::writeDataFile(ctx, "Area_Omega_Side.scb", scb->mode,
                                        qelscroll::writeMap(qelscroll::basicMap(3, 3)), scb->flags, scb->key,
                                        error);
    };
  }
  void SetUp() override {
    FrontEndTest::SetUp();
    cTaskEventBooter::setAreaFactory([this](const cTaskEventBooter::cBootParam& p) -> cTaskEvent* {
      auto* task = new RecordingAreaTask(p.mDemo, &mHeard, mEngine.get(), p.mAreaCode);
      task->answers = mTasksAnswer;
      return task;
    });
  }
  void TearDown() override {
    cTaskEventBooter::setAreaFactory({});
    FrontEndTest::TearDown();
  }

  // The frame the recording task heard `what` first; 0 when never.
  uint32_t heardAt(const std::string& what) const {
    for (const Heard& h : mHeard)
      if (h.what == what) return h.frame;
    return 0;
  }
  std::vector<std::string> heard() const {
    std::vector<std::string> out;
    for (const Heard& h : mHeard) out.push_back(h.what);
    return out;
  }
  cGameManager* game() const { return mApp->getGameManager(); }

  std::vector<Heard> mHeard;
  bool mTasksAnswer = true;
};

}  // namespace cutscenetest
