/*
 * Builds a small world for the adjust tests out of text rows and plain numbers. Setting up
 * installs the map-code table and points the scroll engine at the fixture's context, and drawing
 * terrain then hangs a stage on that context. The controls handed to a test work on movers and
 * nodes kept in the owners list, which stay alive until teardown.
 */
#include "tests/engine/maps/adjust/AdjustFixture.h"

#include <memory>

#include "engine/graphics/device/QelGfxBytes.h"
#include "tools/scroll/QelScrollWriter.h"

// The node comes first because the mover is constructed with its address. Owners are allocated one
// by one, so these addresses hold when the list grows.
struct AdjustTest::Owner {
  QelObjParams node;
  QelObjController mover{&node};
};

void AdjustTest::SetUp() {
  setupMapCodeTable(false);
  QelSScrollEng::create()->setContext(&mContext);
}

void AdjustTest::TearDown() {
  mScroll.reset();
  mContext.mStageScroll.reset();
  QelSScrollEng::destroy();
  QelMapCodeManager::destroy();
  // The test body has returned by now, so controls held in its locals are gone before their movers
  // and nodes.
  for (Owner* o : mOwners) delete o;
  mOwners.clear();
}

std::map<char, uint32_t> terrainLegend(const std::map<char, uint32_t>& extra) {
  std::map<char, uint32_t> legend = {
      {'#', adjcode::kBlock},     {'=', adjcode::kPlatform}, {'<', adjcode::kFlowLeft},
      {'>', adjcode::kFlowRight}, {'~', adjcode::kSinking},  {'!', adjcode::kFastSinking},
  };
  for (uint32_t s = 1; s < 16; ++s) {
    legend[static_cast<char>('a' + s - 1)] = s;
    legend[static_cast<char>('A' + s - 1)] = s + 16;
  }
  for (const auto& [ch, code] : extra) legend[ch] = code;
  return legend;
}

void AdjustTest::setTerrain(const std::vector<std::string>& rowsTopFirst, const std::map<char, uint32_t>& extra) {
  const qelscroll::Bytes bytes = qelscroll::writeMap(qelscroll::terrainMap(rowsTopFirst, terrainLegend(extra)));
  QelSharedBuffer::SPtr data(qelNewSharedBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
  std::string reason;
  mScroll = QelScroll::create(data.get(), nullptr, 0, 0, 0, reason);
  ASSERT_TRUE(mScroll) << reason;
  mContext.mStageScroll = mScroll.get();
}

QelAdjustControl::SPtr AdjustTest::makeControl(const QelVec3& position, const QelAdjustHitBox& box,
                                              int32_t firstState) {
  auto* owner = new Owner();
  mOwners.push_back(owner);
  owner->mover.mPosition = owner->mover.mBasePosition = position;
  QelAdjustControl::SPtr c(new QelAdjustControl());
  c->init(nullptr, &owner->mover, box, firstState);
  return c;
}

QelObjController& AdjustTest::moverOf(const QelAdjustControl& c) { return *c.mMover; }

AdjustTest::Body AdjustTest::makeBody(const QelVec3& centre, float width, float height, uint32_t attributes) {
  auto* owner = new Owner();
  mOwners.push_back(owner);
  owner->node.mLocalMatrix.setTranslation(centre);
  Body b;
  b.node = &owner->node;
  b.control = new QelAdjustControl();
  b.control->init(nullptr, &owner->mover, {}, QelAdjustControl::kFree);
  b.control->createObjAdjust(&owner->node, {0, 0, width, height}, attributes, {});
  return b;
}

// The node moves first because the update reads it. Calling this twice with one centre leaves the
// body at rest, with a last move of zero.
void AdjustTest::moveBody(Body& body, const QelVec3& centre) {
  body.node->mLocalMatrix.setTranslation(centre);
  body.control->updateObjAdjust();
}
