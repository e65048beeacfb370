/*
 * Builds packages, scroll layers, bitmap fonts and effect files with the writers in tools/ and
 * checks what the engine makes of them. The tests take two paths: some hand the bytes straight to
 * a builder, as build() does, while others store them with putFile() and let a loader read them
 * back over the frames that runLoaders() runs. The refusal tests start from bytes that build,
 * change a field or two or cut the end, and compare the reason text. Resources are found in a
 * shared pool by the hash of their name, so names matter wherever two resources live in one test.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/graphics/objseq/QelObjSeqFormat.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/objseq/QelSetLayerLoaders.h"
#include "port/spritekit/QelSpriteKit.h"
#include "tests/engine/graphics/objseq/ObjSeqTestEnv.h"
#include "tools/objseq/QelFaceFontWriter.h"
#include "tools/objseq/QelGfxDataWriters.h"
#include "tools/objseq/QelOsbWriter.h"

namespace w = qelosbwriter;
using G = QelSGraEng;

namespace {
// The tests that damage this package count on its shape: one cell, one node, three keys in the
// first key track and the cell indices in the second. An added key or a swapped track shifts the
// offsets they poke.
w::Package basicPackage() {
  w::Package p;
  p.textures.push_back({"diffuse", 4, 4, 0, w::solidPixels(4, 4, 0xff00ff00)});
  p.cells.push_back(w::quadCell(8, 8));
  // The track keeps the writer's default name, which the lookup test finds as "main".
  w::Track main;
  w::Node body;
  body.name = "body";
  body.tracks.push_back({w::kPosX, {{0, w::kLinear, 0}, {30, w::kLinear, 10}, {60, w::kLinear, 0}}});
  body.tracks.push_back({w::kCell, {{0, w::kStep, 0}, {60, w::kStep, 0}}});
  main.nodes.push_back(body);
  p.tracks.push_back(main);
  return p;
}

QelSharedBuffer::SPtr bufferOf(const w::Bytes& bytes) {
  QelSharedBuffer::SPtr b(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
  // An empty vector may return null from data(), which memcpy must not be given.
  if (!bytes.empty()) std::memcpy(b->data(), bytes.data(), bytes.size());
  return b;
}

// The buffer is a temporary that lives until the builder has returned; this helper keeps no
// pointer to it.
bool build(QelResObjSeq& res, const w::Bytes& bytes, std::string& reason) {
  return qelBuildObjSeq(res, *bufferOf(bytes), reason);
}

// Overwrites sizeof(T) bytes at offset `at`, so the T written at the call sets how much changes: 2
// bytes for uint16_t, 4 for uint32_t. memcpy allows any alignment. Nothing checks the range, so at
// + sizeof(T) must stay within b.
template <class T>
void poke(w::Bytes& b, size_t at, T v) {
  std::memcpy(&b[at], &v, sizeof v);
}
}  // namespace

TEST_F(ObjSeqTest, HeaderSizeChoosesTheTexturesAndThePalette) {
  struct Case {
    uint32_t header;
    bool longForm;
    bool normal, palette;
  } cases[] = {{56, false, true, false}, {55, false, false, false}, {107, true, false, false}, {108, true, false, true}};
  // The sizes sit on both sides of two limits: 55 bytes lose the normal map that 56 keep, and 107
  // lose the palette that 108 keep. Both short cases are written with the normal map's pixels, so
  // its absence comes from the header size alone.
  for (const Case& c : cases) {
    w::Package p;
    p.headerSize = c.header;
    p.tracks.push_back({"main", 10, {}});
    p.textures.push_back({"diffuse", 2, 2, 0, w::solidPixels(2, 2, 0xffffffff)});
    if (!c.longForm) p.textures.push_back({"NormalMap", 2, 2, 0, w::solidPixels(2, 2, 0xff8080ff)});
    p.longForm = c.longForm;
    if (c.longForm) {
      // The palette fields hold values in both cases; only 108 bytes reads them.
      p.paletteRows = 1;
      // One palette row is 256 entries of 4 bytes, 1024 bytes in all.
      p.palette.assign(256 * 4, 0x40);
    }
    const w::Bytes bytes = w::writePackage(p);
    QelResObjSeq res("p.osb");
    std::string reason;
    ASSERT_TRUE(build(res, bytes, reason)) << c.header << ": " << reason;
    G::QelTextureSet* set = res.textureSet().get();
    EXPECT_NE(set->getTexture(hashName("diffuse")), nullptr) << c.header;
    EXPECT_EQ(set->getTexture(hashName("NormalMap")) != nullptr, c.normal) << c.header;
    EXPECT_EQ(set->getTexture(hashName("PALETTE")) != nullptr, c.palette) << c.header;
  }
}

TEST_F(ObjSeqTest, PackageKeepsObjectDataCellsAndFindsTracksByHash) {
  w::Package p = basicPackage();
  for (const char* extra : {"walk", "jump", "idle"}) {
    w::Track t = p.tracks[0];
    t.name = extra;
    p.tracks.push_back(t);
  }
  // The writer reports where it put its blocks, so the sizes below are compared with the file as
  // written and not with numbers fixed here.
  w::Offsets at;
  const w::Bytes bytes = w::writePackage(p, at);
  QelResObjSeq res("p.osb");
  std::string reason;
  ASSERT_TRUE(build(res, bytes, reason)) << reason;
  ASSERT_EQ(static_cast<uint32_t>(res.objectData()->size()), at.objectSize);
  // The cell data runs from its block to the end of the file, so its length is whatever remains
  // after at.cellBlock.
  EXPECT_EQ(static_cast<uint32_t>(res.cells()->size()), bytes.size() - at.cellBlock);
  const uint8_t* obj = res.objectData()->data();
  for (const char* name : {"main", "walk", "jump", "idle"})
    EXPECT_GE(qelosb::findTrack(obj, at.objectSize, hashName(name)), 0) << name;
  // Track index 0 is a valid result, so a failed search has to return -1 and callers test for >=
  // 0.
  EXPECT_EQ(qelosb::findTrack(obj, at.objectSize, hashName("run")), -1);
  // A short package without texture size has no texture but keeps its tracks.
  p.textures[0].width = 0;
  QelResObjSeq bare("b.osb");
  ASSERT_TRUE(build(bare, w::writePackage(p), reason)) << reason;
  EXPECT_TRUE(bare.textureSet()->entries().empty());
}

TEST_F(ObjSeqTest, LongFormMakesRenderTargetsShadersAndPasses) {
  w::Package p = basicPackage();
  p.textures[0].slot = "diffuse";
  p.longForm = true;
  p.targets.push_back({"glow", 64, 32, 0});
  p.shaders.push_back({"vs", 0, {1, 2, 3}, {0xfe, 0xff, 0, 0}, {{2, 0, 0, "POSITION"}, {1, 4, 0, "TEXCOORD"}}});
  p.shaders.push_back({"ps", 1, {}, {0xff, 0xff, 0, 0}, {}});
  // The 7 is a pass key: the set maps it to the shaders vs and ps by name, and the pass below
  // carries the same key. The later set->find(7) returns this entry.
  p.shaderSets.push_back({"lit", {{7, "vs", "ps", 0}}});
  QelSceneGraph::QelPassParams pass;
  pass.passKey = 7;
  w::Bytes record(100);
  // The record is the first 100 bytes of the struct as it lies in memory, so a change to the
  // layout of QelPassParams also changes what this test writes.
  std::memcpy(record.data(), &pass, 100);
  p.passes.push_back(record);
  QelResObjSeq res("p.osb");
  std::string reason;
  ASSERT_TRUE(build(res, w::writePackage(p), reason)) << reason;
  ASSERT_EQ(res.renderTargets().size(), 1u);
  // A target is pooled under the hash of its own name, just as a package is. The name clash at the
  // end of this test follows from that.
  EXPECT_EQ(QelSResPool::getInstance()->findHash(hashName("glow")), res.renderTargets()[0].get());
  EXPECT_EQ(res.renderTargets()[0]->mWidth, 64u);
  ASSERT_TRUE(res.renderingPass());
  QelSceneGraph::QelShaderSet* set = res.renderingPass()->shaderSet(hashName("lit"));
  ASSERT_NE(set, nullptr);
  const QelSceneGraph::QelShaderSet::Entry* entry = set->find(7);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->vertex);
  EXPECT_EQ(entry->vertex->handle()->data().attrs.size(), 2u);
  EXPECT_EQ(res.renderingPass()->mPasses.size(), 1u);
  // Without passes there is no rendering pass, but the targets are made.
  p.passes.clear();
  // res and its target "glow" are still alive here, so the second package gets a target with
  // another name to stay clear of it in the pool.
  p.targets[0].name = "glow2";
  QelResObjSeq plain("q.osb");
  ASSERT_TRUE(build(plain, w::writePackage(p), reason)) << reason;
  EXPECT_FALSE(plain.renderingPass());
  EXPECT_EQ(plain.renderTargets().size(), 1u);
  // A target named like the package itself would take the package's place in
  // the pool: the package is refused and nothing of it is built.
  p.targets[0].name = "self.osb";
  QelResObjSeq self("self.osb");
  EXPECT_FALSE(build(self, w::writePackage(p), reason));
  EXPECT_EQ(reason, "render target has the package's own name");
  EXPECT_FALSE(self.objectData());
  // The refusal must leave the pool entry alone: the name still leads to the package and not to a
  // render target.
  EXPECT_EQ(QelSResPool::getInstance()->findHash(hashName("self.osb")), &self);
}

TEST_F(ObjSeqTest, DamagedPackagesAreRefusedWithTheirReason) {
  w::Offsets at;
  // This call also fills `at`, so it has to run before the offsets are read on the next line.
  const w::Bytes good = w::writePackage(basicPackage(), at);
  // Key track 0 takes 80 bytes, a 20-byte head and three keys of 20 bytes. So keys + 80 is key
  // track 1, and 20 + 8 further on lies the cell index of its first key. The package has one cell,
  // which makes index 1 the first one out of range.
  const uint32_t keys = at.firstKeyTrack, node = at.firstNodeTable, track = at.trackTable;
  struct Case {
    const char* what;
    std::function<void(w::Bytes&)> damage;
    const char* reason;
  } cases[] = {
      {"one key", [&](w::Bytes& b) { poke<uint32_t>(b, keys + 4, 1); },
       "track 0: node 0: key track 0: 1 key(s), at least 2 needed"},
      {"loop key past the end", [&](w::Bytes& b) { poke<uint32_t>(b, keys + 12, 1); poke<uint32_t>(b, keys + 16, 2); },
       "loop key"},
      {"looping track of length 0",
       [&](w::Bytes& b) { poke<uint32_t>(b, keys + 12, 1); poke<float>(b, keys + 20 + 20, 0.0f); }, "length 0"},
      {"unknown parent", [&](w::Bytes& b) { poke<uint32_t>(b, node + 8, hashName("nobody")); }, "parent"},
      {"cell past the table", [&](w::Bytes& b) { poke<uint16_t>(b, keys + 80 + 20 + 8, 1); },
       "track 0: node 0: key track 1: cell index past the cell table"},
      {"track tree loop", [&](w::Bytes& b) { poke<int32_t>(b, track + 12, 0); }, "twice"},
      {"node table past the data", [&](w::Bytes& b) { poke<uint32_t>(b, track + 20, 1000); }, "outside"},
      {"truncated", [&](w::Bytes& b) { b.resize(b.size() - 3); }, "cell block"},
      {"short head", [&](w::Bytes& b) { b.resize(20); }, "wanted"},
  };
  // Each case damages its own copy, so the changes do not add up. A refused package must also
  // leave objectData() empty, not half filled.
  for (const Case& c : cases) {
    w::Bytes bytes = good;
    c.damage(bytes);
    QelResObjSeq res("bad.osb");
    std::string reason;
    EXPECT_FALSE(build(res, bytes, reason)) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    EXPECT_FALSE(res.objectData()) << c.what;
  }
}

TEST_F(ObjSeqTest, EmittersWhoseParticlesAndTrailsAFrameCannotPlayAreRefused) {
  // An emitter on the body, its particles living 4 frames, and a trailed
  // node beside it. A high rate alone or a long trail alone plays; both
  // together would keep millions of trail points alive.
  struct Case {
    float rate;
    uint32_t trail;
    // A particle lives fadeIn + hold + fadeOut frames, so a hold of 2 gives 1 + 2 + 1 = 4 and a
    // hold of 200 gives 202.
    float hold;
    bool accepted;
  } cases[] = {
      {120, 0, 2, true},          {2e9f, 0, 2, true},         {120, 0x100000, 2, true},
      {2e9f, 0x100000, 2, false}, {600, 1024, 200, false},    {-1, 0x100000, 1e30f, true},
      {120, 16, 1e30f, false},    {120, 16, std::nanf(""), true},
  };
  // The limit depends on rate, life and trail length together, so 600 with 1024 points is refused
  // once the life is 202 frames. A rate of -1 passes even with a hold of 1e30, and a NaN hold
  // passes where 1e30 with the same rate and trail is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.rate << ", trail " << c.trail << ", hold " << c.hold);
    w::Package p = basicPackage();
    w::Emitter e;
    e.rate = c.rate;
    e.fadeIn = 1;
    e.hold = c.hold;
    e.fadeOut = 1;
    p.emitters.push_back(e);
    p.tracks[0].nodes[0].emitter = 0;
    // The trail sits on a second node and not on the emitting one, yet the refused cases show that
    // the two are weighed together.
    w::Node tail;
    tail.name = "tail";
    tail.trailPoints = c.trail;
    tail.trailWidth = 2;
    p.tracks[0].nodes.push_back(tail);
    QelResObjSeq res("emitting.osb");
    std::string reason;
    EXPECT_EQ(build(res, w::writePackage(p), reason), c.accepted) << reason;
    if (!c.accepted) EXPECT_NE(reason.find("more than a frame can play"), std::string::npos) << reason;
  }
}

TEST_F(ObjSeqTest, ANodeNameGivenTwiceInOneTrackIsRefused) {
  // body, arm under body, then body again under arm: the player would hang
  // body under its own child.
  w::Package p = basicPackage();
  w::Node arm;
  arm.name = "arm";
  arm.parent = "body";
  // A full copy of body, key tracks included, with a new parent. It follows body and arm and so
  // becomes node 2, the index the reason names.
  w::Node again = p.tracks[0].nodes[0];
  again.parent = "arm";
  p.tracks[0].nodes.push_back(arm);
  std::string reason;
  // The tree of body and arm has to build first; that pins the later refusal on the repeated name
  // and not on the nesting.
  QelResObjSeq fine("tree.osb");
  ASSERT_TRUE(build(fine, w::writePackage(p), reason)) << reason;
  p.tracks[0].nodes.push_back(again);
  QelResObjSeq res("loop.osb");
  EXPECT_FALSE(build(res, w::writePackage(p), reason));
  EXPECT_EQ(reason, "track 0: node 2: name given twice");
  EXPECT_FALSE(res.objectData());
}

TEST_F(ObjSeqTest, DamagedRectangleTablesAndPaletteAnimationsAreRefused) {
  w::Package p = basicPackage();
  p.paletteRows = 1;
  p.palette.assign(256 * 4, 0);
  p.paletteGroups = {{hashName("body.osp"), 0, 0, 2, {1, 2}, {{hashName("glow"), 0, {{0, 4}}}}}};
  p.cellRects = {{{{0, 0, 4, 4, 0}}, {}}};
  const w::Bytes good = w::writePackage(p);
  // Fields read back from the written header: 40 holds the offset of the rectangle table, 104 that
  // of the palette animations and 76 the size of the object data. Both offsets count from the
  // start of the file, so they index `good` directly.
  uint32_t rects, block, objectSize;
  std::memcpy(&rects, &good[40], 4);
  std::memcpy(&block, &good[104], 4);
  std::memcpy(&objectSize, &good[76], 4);
  {
    // The undamaged file has to build, or the refusals below would prove nothing about the damage.
    QelResObjSeq res("good.osb");
    std::string reason;
    ASSERT_TRUE(build(res, good, reason)) << reason;
  }
  // Reads from `good` and not from the copy being damaged, so a case can derive a new value from
  // the old one: word(rects + 4) + 2 moves the rectangles two bytes off their alignment.
  const auto word = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, &good[at], 4);
    return v;
  };
  // The offset stored at block + 48 counts from the start of the palette block, so block is added
  // to get a place in the file.
  const uint32_t anime = block + word(block + 48);
  struct Case {
    const char* what;
    std::function<void(w::Bytes&)> damage;
    const char* reason;
  } cases[] = {
      {"rectangle table past the data", [&](w::Bytes& b) { poke<uint32_t>(b, 40, objectSize - 8); }, "rectangle table outside"},
      {"rectangles past the data", [&](w::Bytes& b) { poke<uint32_t>(b, rects + 4, 0x7ffffff0u); }, "rectangles outside"},
      {"unaligned rectangles", [&](w::Bytes& b) { poke<uint32_t>(b, rects + 4, word(rects + 4) + 2); }, "aligned"},
      {"palette animations past the data", [&](w::Bytes& b) { poke<uint32_t>(b, 104, objectSize); },
       "palette animations outside"},
      {"palette past its block", [&](w::Bytes& b) { poke<uint32_t>(b, block + 40, 0x7fffff00u); }, "palette outside"},
      {"loop frame past the frames", [&](w::Bytes& b) { poke<uint16_t>(b, anime + 14, 3); }, "loop frame"},
  };
  // The table moved to objectSize - 8 starts inside the data and still runs past its end, so a
  // check of its start alone would let it through.
  for (const Case& c : cases) {
    w::Bytes bytes = good;
    c.damage(bytes);
    QelResObjSeq res("bad.osb");
    std::string reason;
    EXPECT_FALSE(build(res, bytes, reason)) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

TEST_F(ObjSeqTest, PackageLoadersShareOnePooledResource) {
  putFile("hero.osb", w::writePackage(basicPackage()));
  QelResUpdaterLoadOSB::SPtr a(new QelResUpdaterLoadOSB("hero.osb"));
  // The prefixed name leads to the same pooled resource as the plain one: two loaders, one result.
  QelResUpdaterLoadOSB::SPtr b(new QelResUpdaterLoadOSB("Addon:1:hero.osb"));
  ASSERT_TRUE(a->resource());
  EXPECT_EQ(a->resource(), b->resource());
  // No loader frame has run yet, so the shared resource exists but is not built.
  EXPECT_FALSE(a->resource()->isReady());
  // A synchronous load of a name still loading returns the shared resource.
  QelResUpdaterLoadOSB::SPtr now(new QelResUpdaterLoadOSB("hero.osb", QelResUpdaterLoadOSB::Mode::kSynchronous));
  EXPECT_EQ(now->resource(), a->resource());
  EXPECT_FALSE(now->resource()->isReady());
  // Waiting on a is enough, since b holds the same resource. runLoaders gives up after 100 frames,
  // so a load that never ends shows as a failed check and not as a hang.
  runLoaders([&] { return a->resource()->isReady(); });
  ASSERT_TRUE(b->resource()->isReady());
  EXPECT_EQ(a->status(), QelResUpdater::kStatusLoaded);
  EXPECT_TRUE(a->resource()->objectData());
  // Synchronous loads return with the package built.
  putFile("black.osb", w::writePackage(basicPackage()));
  QelResUpdaterLoadOSB::SPtr black(new QelResUpdaterLoadOSB("black.osb", QelResUpdaterLoadOSB::Mode::kSynchronous));
  EXPECT_TRUE(black->resource()->isReady());
  EXPECT_TRUE(black->resource()->objectData());
}

TEST_F(ObjSeqTest, CorruptOrMissingFilesFailTheirLoad) {
  w::Bytes bad = w::writePackage(basicPackage());
  // Forty bytes are too few for a package, but putFile still stores them as a proper data file.
  // This load fails in the builder, while none.osb has no file to read; both must end in the same
  // status.
  bad.resize(40);
  putFile("bad.osb", bad);
  QelResUpdaterLoadOSB::SPtr corrupt(new QelResUpdaterLoadOSB("bad.osb"));
  QelResUpdaterLoadOSB::SPtr missing(new QelResUpdaterLoadOSB("none.osb"));
  // A failed load turns its resource ready too, but without object data. Code that waits for
  // isReady() must therefore check objectData() before using it.
  runLoaders([&] { return corrupt->resource()->isReady() && missing->resource()->isReady(); });
  for (auto* l : {corrupt.get(), missing.get()}) {
    EXPECT_EQ(l->status(), QelResUpdater::kStatusUnreadable) << l->name();
    EXPECT_FALSE(l->resource()->objectData()) << l->name();
  }
  EXPECT_FALSE(corrupt->failureReason().empty());
}

TEST_F(ObjSeqTest, ScrollLayersGetTheirTexturesAndARoundedPalette) {
  qelgfxwriter::Scroll s;
  s.width = 2;
  s.height = 2;
  s.diffuse = w::solidPixels(2, 2, 0xffff0000);
  s.normal = w::solidPixels(2, 2, 0xff8080ff);
  // Five rows are written and the texture comes out eight high, the next power of two.
  s.paletteRows = 5;
  s.palette.assign(5 * 256 * 4, 0x7f);
  // These three bytes follow the 132 of the fixed header, and data() keeps them: 132 + 3 = 135.
  s.extraHeader = {1, 2, 3};
  putFile("stage.scb", qelgfxwriter::writeScroll(s));
  s.headerSize = 40;  // too short to hold the header fields
  putFile("short.scb", qelgfxwriter::writeScroll(s));
  QelResUpdaterLoadSCB::SPtr good(new QelResUpdaterLoadSCB("stage.scb"));
  QelResUpdaterLoadSCB::SPtr missing(new QelResUpdaterLoadSCB("none.scb"));
  QelResScroll::SPtr res = good->resource();
  // A scroll loader whose file is missing drops its resource, unlike the package loader, which
  // keeps a ready but empty one. The wait therefore tests for null, as calling isReady() through a
  // dropped resource would dereference null.
  runLoaders([&] { return res->isReady() && !missing->resource(); });
  EXPECT_EQ(good->status(), QelResUpdater::kStatusLoaded);
  ASSERT_TRUE(res->data());
  EXPECT_EQ(res->data()->size(), 132 + 3);
  G::QelResTexture* palette = res->textureSet()->getTexture(hashName("PALETTE"));
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->mHeight, 8u);
  EXPECT_NE(res->textureSet()->getTexture(hashName("normal")), nullptr);
  EXPECT_FALSE(missing->resource());
  // A header cut short still reads its fields from the file bytes that follow,
  // but a file cut before them is refused and dropped.
  w::Bytes cut = qelgfxwriter::writeScroll(s);
  // Sixty bytes hold less than half of the 132-byte header.
  cut.resize(60);
  QelResScroll shortRes("cut.scb");
  std::string reason;
  QelSharedBuffer::SPtr buf(new QelSharedBuffer(60));
  std::memcpy(buf->data(), cut.data(), 60);
  EXPECT_FALSE(qelBuildScroll(shortRes, *buf, reason));
  EXPECT_FALSE(reason.empty());
}

TEST_F(ObjSeqTest, BitmapFontsKeepTheirLanguageTree) {
  qelgfxwriter::Font f;
  f.width = 4;
  f.height = 4;
  f.page.assign(16, 0xff);
  f.languages.push_back({"ja", true, {{"A", 0, 0, 2, 2, 128}}});
  f.languages.push_back({"en", true, {{"A", 0, 0, 2, 2, 128}, {"B", 2, 0, 2, 2, 128}}});
  // fr is written with its flag false and no glyphs; findLanguage must answer for it as for de,
  // which was not written at all.
  f.languages.push_back({"fr", false, {}});
  putFile("BMPFont12.bfb", qelgfxwriter::writeFont(f));
  // The stored file is BMPFont12.bfb, yet a loader given another name succeeds: the name passed in
  // does not pick the file that is read.
  QelResUpdaterLoadBFB::SPtr a(new QelResUpdaterLoadBFB("whatever.bfb"));
  runLoaders([&] { return a->resource()->isReady(); });
  ASSERT_EQ(a->status(), QelResUpdater::kStatusLoaded) << a->failureReason();
  const QelResBMPFont& font = *a->resource();
  EXPECT_NE(font.findLanguage(hashName("ja")), nullptr);
  EXPECT_NE(font.findLanguage(hashName("en")), nullptr);
  EXPECT_EQ(font.findLanguage(hashName("fr")), nullptr);
  EXPECT_EQ(font.findLanguage(hashName("de")), nullptr);
  EXPECT_NE(font.textureSet()->getTexture(hashName("diffuse")), nullptr);
  // A zero page size gets the header but no texture; a broken tree is refused.
  f.width = 0;
  QelResBMPFont empty("e.bfb");
  std::string reason;
  EXPECT_TRUE(qelBuildBMPFont(empty, *bufferOf(qelgfxwriter::writeFont(f)), reason)) << reason;
  EXPECT_TRUE(empty.header());
  EXPECT_TRUE(empty.textureSet()->entries().empty());
  w::Bytes loop = qelgfxwriter::writeFont(f);
  // The language tree starts at byte 48, and a record's child links lie at + 4 and + 8. Setting
  // both to 0 makes the root its own child, so a search for an absent language would never end.
  poke<int32_t>(loop, 48 + 4, 0);
  poke<int32_t>(loop, 48 + 8, 0);
  QelResBMPFont broken("b.bfb");
  EXPECT_FALSE(qelBuildBMPFont(broken, *bufferOf(loop), reason));
  EXPECT_FALSE(broken.header());
}

// The glyph record of `text` in the tree at `tree`, or null.
const uint8_t* findGlyph(const uint8_t* tree, const std::string& text) {
  const uint32_t hash = hashName(text.c_str());
  // The tree is a binary search tree over an array of 28-byte records: the hash at 0, the link for
  // smaller hashes at 4 and for larger ones at 8. Links are record indices, the root is 0 and a
  // negative link ends the search.
  for (int32_t i = 0; i >= 0;) {
    const uint8_t* rec = tree + 28 * i;
    uint32_t h;
    std::memcpy(&h, rec, 4);
    if (h == hash) return rec;
    // Overwrites i with the chosen link, which is the loop's step.
    std::memcpy(&i, rec + (hash < h ? 4 : 8), 4);
  }
  return nullptr;
}

TEST_F(ObjSeqTest, ABitmapFontRenderedFromAFaceLoadsWithItsGlyphs) {
  qelgfxwriter::FaceFont spec;
  spec.facePath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
  spec.pixelSize = 16;
  spec.pageWidth = 32;  // narrow, so the glyphs take several rows
  spec.languages = {{"en", "Hi! "}, {"ja", "日本"}};
  qelgfxwriter::Font f;
  std::string error;
  ASSERT_TRUE(qelgfxwriter::renderFaceFont(spec, f, error)) << error;
  EXPECT_GT(f.ascent, 0);
  EXPECT_GT(f.descent, 0);
  EXPECT_EQ(f.width, 32u);
  // The glyphs are 16 pixels in size, so a page higher than 16 shows that they did not fit in one
  // row.
  EXPECT_GT(f.height, 16u);
  QelResBMPFont font("BMPFont12.bfb");
  std::string reason;
  ASSERT_TRUE(qelBuildBMPFont(font, *bufferOf(qelgfxwriter::writeFont(f)), reason)) << reason;
  // "Invalid" is in neither language's text, yet both must have it: the font writer adds it. The
  // space has an advance but no ink.
  const struct {
    const char *language, *glyph;
    bool inked;
  } cases[] = {{"en", "H", true}, {"en", "!", true}, {"en", " ", false}, {"en", "Invalid", true},
               {"ja", "日", true}, {"ja", "本", true}, {"ja", "Invalid", true}};
  for (const auto& c : cases) {
    const uint8_t* tree = font.findLanguage(hashName(c.language));
    ASSERT_NE(tree, nullptr) << c.language;
    const uint8_t* g = findGlyph(tree, c.glyph);
    ASSERT_NE(g, nullptr) << c.language << " " << c.glyph;
    // The position is unsigned, while the box size and advance are signed; reading them with the
    // wrong type would hide a negative value from the checks below.
    uint16_t x, y;
    int16_t w, h, advance;
    std::memcpy(&x, g + 12, 2);
    std::memcpy(&y, g + 14, 2);
    std::memcpy(&w, g + 16, 2);
    std::memcpy(&h, g + 18, 2);
    std::memcpy(&advance, g + 20, 2);
    EXPECT_GT(advance, 0) << c.glyph;
    ASSERT_LE(x + w, 32) << c.glyph;
    ASSERT_LE(uint32_t(y + h), f.height) << c.glyph;
    int ink = 0;
    // The page has one byte per texel and is 32 wide, so column x + k of row y + r is at (y + r) *
    // 32 + x + k.
    for (int r = 0; r < h; ++r)
      for (int k = 0; k < w; ++k) ink += f.page[size_t(y + r) * 32 + x + k] != 0;
    EXPECT_EQ(ink > 0, c.inked) << c.language << " " << c.glyph << " has " << ink << " inked texels";
    // The box's last column and row are clear: the layout draws the box one
    // texel short each way, so all the ink shows and neighbours never bleed.
    if (!c.inked) continue;
    for (int r = 0; r < h; ++r) EXPECT_EQ(f.page[size_t(y + r) * 32 + x + w - 1], 0) << c.glyph << " row " << r;
    for (int k = 0; k < w; ++k) EXPECT_EQ(f.page[size_t(y + h - 1) * 32 + x + k], 0) << c.glyph << " column " << k;
    int lastInk = 0;
    // Checks that just one row is left clear: in a box 12 high, row 11 is empty and row 10 must
    // hold ink. The last column is skipped, as it was found clear above.
    for (int k = 0; k < w - 1; ++k) lastInk += f.page[size_t(y + h - 2) * 32 + x + k] != 0;
    EXPECT_GT(lastInk, 0) << c.glyph << ": the row above the clear one holds ink";
  }
  EXPECT_EQ(findGlyph(font.findLanguage(hashName("en")), "日"), nullptr) << "each language has its own glyphs";

  // The byte 0xff occurs in no valid UTF-8 text.
  spec.languages = {{"en", "\xff"}};
  EXPECT_FALSE(qelgfxwriter::renderFaceFont(spec, f, error));
  EXPECT_NE(error.find("not UTF-8"), std::string::npos) << error;
  // The bad text is still in spec, but the failure is reported for the face that cannot be opened.
  spec.facePath = "/nonexistent.ttf";
  EXPECT_FALSE(qelgfxwriter::renderFaceFont(spec, f, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(ObjSeqTest, EffectDataRegistersItsProjectAndPlacesTextures) {
  qelgfxwriter::Effect e;
  e.folder = "fx";
  e.project = qelkitwriter::projectOfImages({"spark.png"});
  e.effectData = {9, 9, 9};
  e.textures.push_back({"spark.png", "diffuse", 2, 2, 0, w::solidPixels(2, 2, 0xffffffff)});
  putFile("fx/spark.ssbpi", qelgfxwriter::writeEffect(e));
  // The second file keeps the project that names spark.png but carries no texture; it must still
  // load and register.
  e.textures.clear();
  putFile("fx/plain.ssbpi", qelgfxwriter::writeEffect(e));
  QelResUpdaterLoadSSBPI::SPtr a(new QelResUpdaterLoadSSBPI("fx/spark.ssbpi"));
  QelResUpdaterLoadSSBPI::SPtr b(new QelResUpdaterLoadSSBPI("fx/plain.ssbpi"));
  runLoaders([&] { return a->resource()->isReady() && b->resource()->isReady(); });
  ASSERT_EQ(a->status(), QelResUpdater::kStatusLoaded) << a->failureReason();
  ASSERT_EQ(b->status(), QelResUpdater::kStatusLoaded) << b->failureReason();
  ss::ResourceManager* kit = ss::ResourceManager::getInstance();
  // The project's key is the file name without its folder, plus .ssbp. The texture's key does keep
  // the folder: fx/spark.png.
  const uint32_t project = hashName("spark.ssbpi.ssbp");
  EXPECT_TRUE(kit->hasData(project));
  EXPECT_TRUE(kit->hasData(hashName("plain.ssbpi.ssbp")));
  G::QelTextureSet* set = kit->textureSet(project, hashName("fx/spark.png"));
  ASSERT_NE(set, nullptr);
  EXPECT_NE(set->getTexture(hashName("diffuse")), nullptr);
  EXPECT_EQ(a->resource()->effectData()->size(), 3);
  // Releasing the resource takes the project back from the kit.
  a.reset();
  // Loaders also hang under the root task, so the test drops those references as well before it
  // expects the resource to be gone.
  mRoot->removeAllChildren();
  EXPECT_FALSE(kit->hasData(project));

  // With every texture slot in use the load fails with its reason and
  // registers nothing.
  std::vector<int32_t> taken;
  // Each call takes a new slot although the name is the same, until kNoSlot reports a full table.
  // The slots are remembered so that they can be given back.
  for (int32_t s; (s = loadKitTexture("filler")) != QelKitTextureTable::kNoSlot;) taken.push_back(s);
  QelResUpdaterLoadSSBPI::SPtr full(new QelResUpdaterLoadSSBPI("fx/spark.ssbpi"));
  runLoaders([&] { return full->resource()->isReady(); });
  EXPECT_EQ(full->status(), QelResUpdater::kStatusUnreadable);
  EXPECT_NE(full->failureReason().find("no free texture slot"), std::string::npos) << full->failureReason();
  EXPECT_FALSE(kit->hasData(project));
  EXPECT_EQ(full->resource()->project(), nullptr);
  // The table is a singleton that TearDown does not reset, so slots kept here would be lost to
  // later tests in the same process.
  for (int32_t s : taken) QelKitTextureTable::instance().release(s);
}

// The set layers' loader: a package of a kind's list ends up pooled and
// built; a missing one still turns ready, so the layer's wait for it ends.
TEST_F(ObjSeqTest, SetLayersLoadTheirKindsPackagesIntoThePool) {
  putFile("Emh01_01.osb", w::writePackage(basicPackage()));
  QelRes::SPtr found = qelLoadForSetLayer("Emh01_01.osb", QelSetLayer::ResourceKind::kObjectSequence);
  QelRes::SPtr missing = qelLoadForSetLayer("Emh99_01.osb", QelSetLayer::ResourceKind::kObjectSequence);
  ASSERT_TRUE(found && missing);
  runLoaders([&] { return found->isReady() && missing->isReady(); });
  ASSERT_TRUE(found->isReady());
  EXPECT_TRUE(missing->isReady());
  QelResObjSeq* package = dynamic_cast<QelResObjSeq*>(QelSResPool::getInstance()->findHash(hashName("Emh01_01.osb")));
  ASSERT_NE(package, nullptr) << "pooled under its name";
  EXPECT_EQ(package, found.get());
  EXPECT_TRUE(package->objectData());
  // Ready means that the load is over, not that it worked; the empty object data tells the missing
  // package apart.
  EXPECT_FALSE(dynamic_cast<QelResObjSeq*>(missing.get())->objectData());
}
