#pragma once
// Fixture of the event-script tests: the event fixture's running scene and
// demo controller, the talk tables the scripts read (one page each), and
// the map's scripts registered as the booter would: an area script under
// "main" and the common script under "common".
#include <string>
#include <vector>

#include "game/event_scripts/cEvCommon.h"
#include "game/events/EvCmdSeqBg.h"
#include "game/menus/HudWorkTalk.h"
#include "tests/game/events/EventTestEnv.h"

class ScriptTest : public EventTest {
 protected:
  static constexpr int32_t kDecide = 36;

  // The music the demos ask for is kept by the application's sound.
  ScriptTest() { mExtraSingletons.push_back("QelSSoundEng"); }

  void SetUp() override {
    EventTest::SetUp();
    std::vector<std::pair<std::string, std::vector<std::string>>> area;
    for (const char* label : {"A-01", "A-02", "A-03-1", "A-03-2", "A-03-3", "A-03-4", "A-04", "A-05", "A-06", "A-07",
                              "A-08-1", "A-08-2"})
      area.push_back({label, {std::string("<MAIN>") + label}});
    addTable("demo_area_a.tb2", menutest::table(area));
    addTable("demo_receiver.tb2", menutest::table({{"RCV-DORRAN01", {"<SUB>call"}}}));
  }
  // Registers the area script and a common script of its own.
  template <class T>
  T* boot(T* area) {
    demo->registEvent(hashName("main"), area);
    common = new cEvCommon(demo);
    demo->registEvent(hashName("common"), common.get());
    return area;
  }
  bool request(int32_t number) { return EvCmdSeq::requestEvent(demo, number); }
  // The skip key's notice, as the controller sends it.
  void skip() { demo->broadcastEventNotice(EvCmdSeq::cDemo::kNoticeSkip); }
  bool talking() const { return demo->isTalkRunning(); }
  bool demoRunning() const { return demo->checkFlagBit(6); }
  // Frames until a talk shows, at most `limit`; -1 when none did.
  int untilTalk(int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (talking()) return n;
    }
    return -1;
  }
  // Reads every page with Decide until no demo runs (flag 6 clear); false
  // when it still runs after `limit` frames.
  bool readToEnd(int limit = 2000) {
    for (int n = 0; n < limit; n += 10) {
      if (!demoRunning() && !talking()) return true;
      if (talking()) tap(kDecide);
      frames(9);
    }
    return false;
  }
  // The package of the picture under "main", empty without one.
  std::string picture() const {
    const EvCmdSeq::cHudWorkBg* b = bg ? bg->find(hashName("main")) : nullptr;
    return b ? b->mPackage : "";
  }
  cGameManager* game() const { return getGameManager(); }

  cTaskEvent::SPtr common;
};
