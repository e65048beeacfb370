#pragma once
// Fixture of the terrain adjust tests: the side-view map-code table, the
// scroll engine pointing at a scroll context, and stage scrolls drawn as
// text with the scroll writer. No graphics engine: the scrolls are built
// with an empty window, so they make no map chips.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustControlState.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"

// Map codes of the side-view table that the fixtures draw with.
namespace adjcode {
constexpr uint32_t kBlock = 16;
constexpr uint32_t kPlatform = 0x80000000u | 16;  // kind 0
constexpr uint32_t kFlowLeft = 0x20000000u | 16;  // kind 1
constexpr uint32_t kFlowRight = 0x40000000u | 16;  // kind 2
constexpr uint32_t kSinking = 0x10000000u | 16;  // kind 16
constexpr uint32_t kFastSinking = 0x10040000u | 16;  // kinds 16 and 19
constexpr uint32_t kSandBody = 0x10000000u | 1;  // kind 7 as a body attribute
}  // namespace adjcode

// The legend the fixtures draw with: '#' block, '=' platform, '<' and '>'
// floor flows, '~' sinking floor, '!' fast sinking floor, 'a'..'o' slope
// shapes 1 to 15 and 'A'..'O' shapes 17 to 31; `extra` adds or overrides.
std::map<char, uint32_t> terrainLegend(const std::map<char, uint32_t>& extra = {});

class AdjustTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Draws the stage: one string per tile row, top row first, in the
  // terrain legend with `extra` added.
  void setTerrain(const std::vector<std::string>& rowsTopFirst, const std::map<char, uint32_t>& extra = {});
  // A control with an object controller at `position`, in the first state.
  QelAdjustControl::SPtr makeControl(const QelVec3& position, const QelAdjustHitBox& box, int32_t firstState);
  QelObjController& moverOf(const QelAdjustControl& c);

  // A moving body owned by its own control, hung from a node the test moves.
  struct Body {
    QelAdjustControl::SPtr control;
    QelObjParams* node = nullptr;
  };
  Body makeBody(const QelVec3& centre, float width, float height, uint32_t attributes);
  // Moves the body's node to `centre` and lets its control record the move.
  void moveBody(Body& body, const QelVec3& centre);

  QelScrollContext mContext;
  QelScroll::SPtr mScroll;

 private:
  struct Owner;
  std::vector<Owner*> mOwners;
};
