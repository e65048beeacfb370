/*
 * Writes a map to bytes, reads them back as a resource and builds a scroll from it, so tests
 * exercise the file format too.
 */
#include "tests/engine/maps/scroll/ScrollFixture.h"

QelResScroll::SPtr ScrollTest::load(const ms::Map& map, const char* name) {
  const ms::Bytes bytes = ms::writeMap(map);
  QelSharedBuffer::SPtr file(qelNewSharedBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
  QelResScroll::SPtr res(new QelResScroll(name));
  std::string reason;
  EXPECT_TRUE(qelBuildScroll(*res, *file, reason)) << reason;
  return res;
}

QelScroll::SPtr ScrollTest::build(const ms::Map& map, std::string* reason, uint32_t window) {
  QelResScroll::SPtr res = load(map);
  std::string why;
  QelScroll::SPtr s = QelScroll::create(res->data().get(), res->textureSet().get(), window, kStep, kBase, why);
  // Without a reason pointer a refusal fails the test; null is returned either way, so callers
  // still check it.
  if (reason != nullptr) *reason = why;
  else EXPECT_TRUE(s) << why;
  if (s) {
    // Points at the fixture's own camera, so later viewAt calls move the view without a rebuild.
    s->mParams.mParent = &mCamera;
    s->setClearTexels(res->clearTexels().get());
  }
  return s;
}

ms::Map gridMap(uint8_t screensAcross, uint8_t screensDown) {
  ms::Map m = ms::basicMap(screensAcross, screensDown);
  m.uvs.clear();
  m.codes.clear();
  for (int t = 0; t < 256; ++t) {
    // v is the tile's bottom edge, hence the + 1: tile 17 gets u = 1/64, v = 2/16.
    m.uvs.push_back({static_cast<float>(t % 16) / 64, static_cast<float>(t / 16 + 1) / 16});
    m.codes.push_back(static_cast<uint32_t>(t));
  }
  return m;
}
