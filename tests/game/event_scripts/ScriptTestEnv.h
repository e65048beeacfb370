#pragma once
// Fixture of the event-script tests: the event fixture's running scene and
// demo controller, the talk tables the scripts read (one page each), and
// the map's scripts registered as the booter would: an area script under
// "main" and the common script under "common".
#include <string>
#include <vector>

#include "game/actor/cEmWork.h"
#include "game/event_scripts/cEvCommon.h"
#include "game/events/EvCmdSeqBg.h"
#include "game/events/cTextSprite.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/events/EventTestEnv.h"

// A work that keeps the demo commands it is sent, then acts on them.
class RecordingWork : public cEmWork {
 public:
  struct Message {
    int32_t command;
    uint32_t a, b;
  };
  RecordingWork() : cEmWork(0, 0, 0, 0, 0) {}
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override {
    log.push_back({command, a, b});
    cEmWork::onEventCommand(command, a, b);
  }
  // Talk demos that wait for the player's footing find it at once.
  bool isGrounded() override { return true; }
  std::vector<Message> log;
};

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
  // A table whose every label has one page reading the label.
  void addTalks(const char* file, std::initializer_list<const char*> labels) {
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    for (const char* label : labels) rows.push_back({label, {std::string("<MAIN>") + label}});
    addTable(file, menutest::table(rows));
  }
  // The text in the talk window, as far as it is shown.
  std::string shownTalk() const {
    const HudWorkTalk::cHudWorkTalk* talk = demo->getTalk();
    for (int32_t slot : {0, 1})
      if (cHudTextBase* t = talk ? talk->text(slot) : nullptr)
        if (t->textSprite()->mText.charCount() > 0) return t->textSprite()->mText.c_str();
    return "";
  }
  // Reads every page with Decide until no demo runs, and returns the pages
  // seen in order (each at its fullest); `each` runs every frame.
  template <class F>
  std::vector<std::string> readPages(F&& each, int limit = 4000) {
    std::vector<std::string> pages;
    std::string current;
    for (int n = 0; n < limit; ++n) {
      each();
      const std::string shown = shownTalk();
      if (!shown.empty()) {
        if (shown.rfind(current, 0) == 0) {
          current = shown;
        } else {
          pages.push_back(current);
          current = shown;
        }
      }
      if (!demoRunning() && !talking() && n > 0) break;
      if (talking() && n % 10 == 5) tap(kDecide);
      else frames(1);
    }
    if (!current.empty()) pages.push_back(current);
    return pages;
  }
  std::vector<std::string> readPages(int limit = 4000) {
    return readPages([] {}, limit);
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
