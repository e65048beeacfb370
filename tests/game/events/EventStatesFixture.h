#pragma once
// A stage with a pilot on foot whose map's events are booted with their
// states through the demo controller, as a map change boots them.
#include <cstring>
#include <vector>

#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/events/cWarpInfo.h"
#include "tests/game/players/PilotFixture.h"
#include "tools/setdata/QelSetDataWriter.h"

class EventStatesTest : public PilotTest {
 protected:
  void TearDown() override {
    if (game) game->dropDemo();
    frames(1);
    PilotTest::TearDown();
  }
  // The map's markers, the warp table filled from them, and the map's
  // events booted with their states; `areaScript` boots the area's own
  // script too (else row 0's).
  void boot(uint32_t area, const std::vector<qelsetdata::Marker>& markers = {}, bool areaScript = false) {
    game->mAreaCode = area;
    const std::vector<uint8_t> raw = qelsetdata::writeSetData({qelsetdata::Set{"main", {}, {}}}, markers);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(raw.size())));
    std::memcpy(file->data(), raw.data(), raw.size());
    QelResSetData::SPtr data(new QelResSetData("area.stb"));
    data->setData(file);
    stageScene->context().mSetState.mAreaHolder = data;
    stageScene->context().mAreaHolder = data;
    game->mWarp->setupForMap();
    demo = game->getDemo();
    demo->setScene(stageScene);
    demo->bootEvents(areaScript ? area : 0, EvCmdSeq::cDemo::kBootEventStates);
    stageScene->mEventsBooted = true;
    control = demo->getEventStates();
    ASSERT_NE(control, nullptr);
    frames(2);
  }

  EvCmdSeq::cDemo* demo = nullptr;
  cEventStateControl* control = nullptr;
};
