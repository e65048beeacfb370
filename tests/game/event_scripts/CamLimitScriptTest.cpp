// The camera-limit areas the side-view scripts of areas A, B and C register
// when they are made: the rectangles (area B's from the map's height), and
// the camera's limit held while the player is inside and free outside.
#include <vector>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/event_scripts/cEvA_Side.h"
#include "game/event_scripts/cEvB_Side.h"
#include "game/event_scripts/cEvC.h"
#include "game/events/cEventCamLimitState.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/events/EventStatesFixture.h"

namespace {

using Rect = std::vector<float>;

class ScriptCamLimits : public EventStatesTest {
 protected:
  Rect cameraLimit() const {
    const cTaskCamera* c = stageScene->getCamera();
    return {c->mLimitLeft, c->mLimitBottom, c->mLimitRight, c->mLimitTop};
  }
};

TEST_F(ScriptCamLimits, EachSideViewScriptRegistersItsAreaAndTheCameraKeepsItOnlyInside) {
  struct Case {
    const char* what;
    int mapRows;  // 16-pixel rows of a stage with a floor; 0 no map; -1 a bare map 2400 high
    float height;
    Rect limit, area;
    QelVec3 inside, outside;
  };
  // No map first: the fixture's scene has none yet.
  const Case cases[] = {
      {"B side, no map", 0, 0, {0, 0, 0, -624}, {9984, -960, 11648, -480}, {}, {}},
      {"A side", 15, 256, {0, 960, 0, 0}, {2040, 750, 2496, 1664}, {2100, 800, 0}, {2000, 800, 0}},
      {"B side, H 2400", -1, 2400, {0, 0, 0, 1776}, {9984, 1440, 11648, 1920}, {10000, 1500, 0}, {10000, 1400, 0}},
      {"C side", 15, 256, {1568, 720, 2079, 1120}, {1568, 720, 2079, 1120}, {2079, 1120, 0}, {2080, 1120, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mapRows > 0) {
      std::vector<std::string> rows(c.mapRows - 1, std::string(26, '.'));
      rows.push_back(std::string(26, '#'));
      stage(rows);
    } else if (c.mapRows < 0) {
      // Thirty screens of five 16-pixel rows.
      qelscroll::Map m = qelscroll::basicMap(1, 30);
      m.screenHeight = 5;
      for (auto& screen : m.screens) screen.resize(size_t{m.screenWidth} * m.screenHeight, screen.empty() ? 0 : screen[0]);
      startStageScroll(m);
    }
    QelSScrollEng* scrolls = QelSScrollEng::getInstance();
    const QelScroll* scroll = scrolls ? scrolls->stageScroll() : nullptr;
    if (c.mapRows != 0) {
      ASSERT_NE(scroll, nullptr);
      ASSERT_EQ(scroll->getMapHeight(), c.height) << "rows " << c.mapRows;
    }
    cPlSDorran* p = c.mapRows != 0 ? dorran({100, 100, 0}) : nullptr;
    boot(0x1000004);
    cEventCamLimitState* limits = control->camLimitState();
    ASSERT_NE(limits, nullptr);
    limits->mAreas.clear();
    cTaskEvent::SPtr script;
    if (std::string(c.what).rfind("A", 0) == 0) script = new cEvA_Side(demo);
    else if (std::string(c.what).rfind("B", 0) == 0) script = new cEvB_Side(demo);
    else script = new cEvC_Side(demo);
    ASSERT_EQ(limits->mAreas.size(), 1u);
    const cEventCamLimitState::Area& a = limits->mAreas[0];
    EXPECT_EQ(Rect(a.limit.v, a.limit.v + 4), c.limit);
    EXPECT_EQ(Rect(a.trigger.v, a.trigger.v + 4), c.area);
    if (!p) continue;
    // The player's centre is the work's; move it where the probe should be.
    QelVec3 centre;
    p->getCenterPos(centre);
    const QelVec3 offset = centre - p->mObjController.mPosition;
    p->setPosition(c.inside.x - offset.x, c.inside.y - offset.y, 0);
    frames(1);
    EXPECT_EQ(cameraLimit(), c.limit) << "held inside the area";
    p->setPosition(c.outside.x - offset.x, c.outside.y - offset.y, 0);
    frames(1);
    EXPECT_EQ(cameraLimit(), (Rect{-1, -1, -1, -1})) << "free outside it";
    script.reset();
    game->dropDemo();
    frames(1);
  }
}

}  // namespace
