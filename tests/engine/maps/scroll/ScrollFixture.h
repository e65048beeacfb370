#pragma once
// Fixture of the scroll tests: the graphics and scene engines of the scene
// tests, and scrolls built from tool-written maps the way the loader and the
// scroll engine build them.
#include <string>

#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/maps/scroll/QelMapTaskLayer.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelScrollAnimes.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "tests/engine/graphics/scene/SceneTestEnv.h"
#include "tools/scroll/QelScrollWriter.h"

namespace ms = qelscroll;

class ScrollTest : public SceneTest {
 protected:
  static constexpr float kStep = -64.516129f, kBase = 1000.0f;

  // The resource the loader makes of the map's bytes.
  QelResScroll::SPtr load(const ms::Map& map, const char* name = "test.scb");
  // A scroll of the map; null with the reason when the scroll refuses it.
  QelScroll::SPtr build(const ms::Map& map, std::string* reason = nullptr, uint32_t window = QelScroll::kStageWindow);
  // Puts the camera so that the scroll sees the view point (x, y).
  void viewAt(float x, float y) { mCamera.mLocalMatrix.setTranslation({-x, -y, 0}); }

  QelObjParams mCamera;
};

// A map whose tile at (column, row) of a 4-column-per-screen grid has a UV
// telling its column and row: 64 tiles, tile = row * 8 + column for the
// first 8 x 8 cells.
ms::Map gridMap(uint8_t screensAcross, uint8_t screensDown);
