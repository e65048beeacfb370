/*
 * Builds sprite-kit projects as bytes in memory, registers them with the resource manager and
 * checks the texture slots, paths, texture sets and animation index that come out. The first test
 * works on a slot table of its own. Tests that register projects go through the shared resource
 * manager and slot table, so they remove what they added, and slot counts are checked against a
 * known starting state. Refused projects must leave neither data nor slots behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "port/spritekit/QelSpriteKit.h"
#include "tools/spritekit/QelKitProjectWriter.h"

namespace {

namespace w = qelkitwriter;
using Table = QelKitTextureTable;

// Registers a project under a name hash and passes on the manager's verdict. The error text is
// optional; callers that expect success leave it null.
bool add(uint32_t name, const w::Bytes& bytes, const std::string& folder, std::string* error = nullptr) {
  return ss::ResourceManager::getInstance()->addData(name, bytes.data(), static_cast<uint32_t>(bytes.size()), folder,
                                                     0, error);
}

// load takes the first free slot at or after the cursor and leaves the cursor one past it.
// Releasing slot 1 doesn't move the cursor back, so the next load gets 3, and slot 1 is reused
// only after the search has passed the last slot and started again at 0.
TEST(KitTextureTable, SearchStartsAtTheCursorAndWrapsPast511) {
  Table t;
  EXPECT_EQ(t.load("a"), 0);
  EXPECT_EQ(t.load("b"), 1);
  EXPECT_EQ(t.load("c"), 2);
  EXPECT_EQ(t.cursor(), 3);
  t.release(1);
  EXPECT_EQ(t.texture(1), nullptr);
  EXPECT_EQ(t.path(1), "");
  EXPECT_EQ(t.load("d"), 3) << "a freed slot behind the cursor is not taken before the wrap";
  // Fills the rest of the table. Taking the last slot brings the cursor back to 0.
  for (int32_t s = 4; s < Table::kSlotCount; ++s) ASSERT_EQ(t.load("e"), s);
  EXPECT_EQ(t.cursor(), 0);
  EXPECT_EQ(t.load("f"), 1) << "after the wrap the search passes slot 0 and finds 1";
  EXPECT_EQ(t.path(1), "f");
  EXPECT_EQ(t.cursor(), 2);
  ASSERT_NE(t.texture(1), nullptr);
  // A freshly taken slot already has a texture set to put textures into, though its width is still
  // 0.
  EXPECT_NE(t.texture(1)->textureSet(), nullptr);
  EXPECT_EQ(t.texture(1)->width(), 0);
  // Full: nothing is made and the search ends where it began.
  EXPECT_EQ(t.load("g"), Table::kNoSlot);
  EXPECT_EQ(t.slotsInUse(), Table::kSlotCount);
  EXPECT_EQ(t.cursor(), 2);
  // Indices just outside either end are accepted and change nothing.
  t.release(-1);
  t.release(Table::kSlotCount);
  EXPECT_EQ(t.texture(Table::kSlotCount), nullptr);
}

// One separator is put between folder and image unless the folder already ends in a slash or
// backslash. An image path that starts with a slash ignores the folder, and an empty folder adds
// nothing, so "a.png" doesn't turn into "/a.png".
TEST(KitTextureGlue, ImagePathsJoinTheFolder) {
  const struct {
    const char *folder, *image, *joined;
  } cases[] = {
      {"fx", "a.png", "fx/a.png"},    {"fx/", "a.png", "fx/a.png"},     {"fx\\", "a.png", "fx\\a.png"},
      {"", "a.png", "a.png"},         {"fx", "/abs/a.png", "/abs/a.png"}, {"", "/a.png", "/a.png"},
      {"fx/sub", "img/a.png", "fx/sub/img/a.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(joinKitImagePath(c.folder, c.image), c.joined) << c.folder << " + " << c.image;
  // A project registered from either folder form finds its image by the same hash.
  for (const char* folder : {"fx", "fx/"}) {
    // Both rounds use the same name, which is why the project is removed at the end of each.
    const uint32_t name = hashName("join.ssbp");
    ASSERT_TRUE(add(name, w::writeProject(w::projectOfImages({"a.png", "/root/b.png"})), folder)) << folder;
    const ss::ResourceManager* kit = ss::ResourceManager::getInstance();
    EXPECT_NE(kit->textureSet(name, hashName("fx/a.png")), nullptr) << folder;
    EXPECT_NE(kit->textureSet(name, hashName("/root/b.png")), nullptr) << folder;
    // The joined paths keep the order of the images in the project.
    EXPECT_EQ(kit->getData(name)->textures().paths, (std::vector<std::string>{"fx/a.png", "/root/b.png"}));
    ss::ResourceManager::getInstance()->removeData(name);
  }
}

// The ordinal is one counter running through all packs. An animation named exactly "Setup" is
// indexed with the counter's current value but doesn't advance it, so it shares its ordinal with
// the next counted animation.
TEST(KitTextureGlue, AnimationOrdinalsSkipSetup) {
  w::Project p;
  p.packs = {{"hero", {"body", "arm"}, {"Setup", "run", "walk"}}, {"fx", {"spark"}, {"burst", "setup", "Setup", "fade"}}};
  ss::ProjectData data;
  std::string error;
  const w::Bytes bytes = w::writeProject(p);
  ASSERT_TRUE(ss::readProject(bytes.data(), bytes.size(), data, error)) << error;
  QelKitAnimationIndex index;
  indexKitAnimations(index, data);
  // Traced: hero/Setup gets 0 without counting, run 0, walk 1. The counter goes on into the second
  // pack with burst 2. The lower-case setup counts and gets 3, Setup shows 4 without counting, and
  // fade takes 4.
  const struct {
    const char* key;
    int32_t ordinal;
  } expected[] = {{"hero/Setup", 0}, {"hero/run", 0}, {"hero/walk", 1},
                  {"fx/burst", 2},   {"fx/setup", 3}, {"fx/Setup", 4}, {"fx/fade", 4}};
  ASSERT_EQ(index.size(), 7u);
  for (const auto& e : expected) {
    auto i = index.find(hashName(e.key));
    ASSERT_NE(i, index.end()) << e.key;
    EXPECT_EQ(i->second.ordinal, e.ordinal) << e.key;
    EXPECT_EQ(i->second.key.toStdString(), e.key);
  }
  const QelKitAnimationRef& walk = index.at(hashName("hero/walk"));
  EXPECT_EQ(walk.packName, "hero");
  // The index points into the project data rather than holding copies, so data has to outlive it
  // and its packs must not move.
  EXPECT_EQ(walk.animation, &data.packs[0].animations[2]);
  EXPECT_EQ(walk.pack, &data.packs[0]);
  // Part numbers are positions within the animation's own pack; parts of other packs don't appear.
  EXPECT_EQ(walk.partIndex.at(hashName("arm")), 1);
  EXPECT_EQ(walk.partIndex.count(hashName("spark")), 0u);
}

TEST(SpriteKit, RegisteringTakesASlotPerImageAndRemovingFreesThem) {
  Table& table = Table::instance();
  // The table is shared by the whole process, so the test counts relative to what is already in
  // use.
  const int32_t before = table.slotsInUse();
  const uint32_t name = hashName("hero.ssbp");
  w::Project p = w::projectOfImages({"hero.png", "hero_n.png"});
  p.packs = {{"hero", {"body"}, {"Setup", "run"}}};
  ASSERT_TRUE(add(name, w::writeProject(p), "chr"));
  EXPECT_EQ(table.slotsInUse(), before + 2);
  ss::ResourceManager* kit = ss::ResourceManager::getInstance();
  const ss::ResourceSet* set = kit->getData(name);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->textures().records.size(), 2u);
  const int32_t slot = set->textures().records[0].slot;
  EXPECT_EQ(table.path(slot), "chr/hero.png");
  ASSERT_NE(set->findAnimation(hashName("hero/run")), nullptr);
  EXPECT_EQ(set->findAnimation(hashName("hero/run"))->ordinal, 0);

  QelTSharedPointer<QelSGraEng::QelResTexture> tex(new QelSGraEng::QelResTexture);
  // The image is named by the hash of its joined path. The bare "hero.png" used further down
  // therefore matches nothing, and the set keeps its single entry.
  placeKitTexture(name, hashName("chr/hero.png"), hashName("diffuse"), tex.get());
  EXPECT_EQ(kit->textureSet(name, hashName("chr/hero.png"))->getTexture(hashName("diffuse")), tex.get());
  EXPECT_EQ(kit->textureSet(name, hashName("chr/hero_n.png"))->getTexture(hashName("diffuse")), nullptr);
  // Unknown projects and images are left alone.
  placeKitTexture(hashName("other.ssbp"), hashName("chr/hero.png"), hashName("NormalMap"), tex.get());
  placeKitTexture(name, hashName("hero.png"), hashName("NormalMap"), tex.get());
  EXPECT_EQ(kit->textureSet(name, hashName("chr/hero.png"))->entries().size(), 1u);

  // The texture set outlives its slot while someone holds it.
  QelTSharedPointer<QelSGraEng::QelTextureSet> held(kit->textureSet(name, hashName("chr/hero.png")));
  kit->removeData(name);
  EXPECT_FALSE(kit->hasData(name));
  EXPECT_EQ(table.slotsInUse(), before);
  EXPECT_EQ(table.texture(slot), nullptr);
  EXPECT_EQ(held->getTexture(hashName("diffuse")), tex.get());
  placeKitTexture(name, hashName("chr/hero.png"), hashName("diffuse"), tex.get());  // gone: nothing
}

TEST(SpriteKit, AFullTableFailsTheLoadAndKeepsNoSlot) {
  Table& table = Table::instance();
  // Remembers the filler slots so that they can be given back at the end; otherwise later tests
  // would find the shared table full.
  std::vector<int32_t> taken;
  // Leave exactly one slot free: a two-image project cannot register.
  while (table.slotsInUse() < Table::kSlotCount - 1) taken.push_back(table.load("filler"));
  const uint32_t name = hashName("full.ssbp");
  std::string error;
  // a.png takes the last free slot and b.png finds none, so the whole registration fails and the
  // message names the second image.
  EXPECT_FALSE(add(name, w::writeProject(w::projectOfImages({"a.png", "b.png"})), "fx", &error));
  EXPECT_NE(error.find("no free texture slot for fx/b.png"), std::string::npos) << error;
  EXPECT_FALSE(ss::ResourceManager::getInstance()->hasData(name));
  EXPECT_EQ(table.slotsInUse(), Table::kSlotCount - 1) << "the slot of the first image is given back";
  // One image still fits; then the table is full.
  EXPECT_TRUE(add(name, w::writeProject(w::projectOfImages({"a.png"})), "fx"));
  // Goes through the shared table, which is full now.
  EXPECT_EQ(loadKitTexture("more"), Table::kNoSlot);
  ss::ResourceManager::getInstance()->removeData(name);
  for (int32_t s : taken) table.release(s);
}

TEST(SpriteKit, TheReaderRefusesWhatItCannotRead) {
  w::Project good = w::projectOfImages({"a.png"});
  good.packs = {{"p", {"part"}, {"anim"}}};
  const w::Bytes valid = w::writeProject(good);
  // Each change is made to a fresh copy of the valid bytes, so a case differs from a good project
  // only by that change.
  auto with = [&](auto change) {
    w::Bytes b = valid;
    change(b);
    return b;
  };
  w::Project zero = good;
  // The length of 5 is needed: without it the string would end at the zero byte and hold just
  // "an".
  zero.packs[0].animations[0] = std::string("an\0im", 5);
  w::Project noImage = good;
  noImage.cellMaps[0].image = "";
  w::Project v2 = good;
  v2.version = 2;
  // reason is a piece of the expected message, so a case passes only if the project is refused for
  // the intended cause.
  const struct {
    const char* what;
    w::Bytes bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "project magic"},
      {"other magic", with([](w::Bytes& b) { b[0] = 'X'; }), "not a sprite-kit project"},
      {"version 2", w::writeProject(v2), "project version 2 unknown"},
      {"zero byte in a name", w::writeProject(zero), "zero byte in the animation name"},
      {"cell map without image", w::writeProject(noImage), "without an image"},
      {"trailing byte", with([](w::Bytes& b) { b.push_back(0); }), "1 bytes after the last pack"},
      {"count past the end", with([](w::Bytes& b) { b[6] = 9; }), "wanted"},
  };
  const int32_t before = Table::instance().slotsInUse();
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(add(hashName("bad.ssbp"), c.bytes, "fx", &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // Every cut of a good project is a short read.
  for (size_t n = 0; n < valid.size(); ++n) {
    // n stops one short of the full size, since the complete project is valid. n = 0 covers empty
    // input.
    std::string error;
    EXPECT_FALSE(add(hashName("bad.ssbp"), w::Bytes(valid.begin(), valid.begin() + n), "fx", &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
  EXPECT_FALSE(ss::ResourceManager::getInstance()->hasData(hashName("bad.ssbp")));
  // Checked after all the refusals, so a slot lost in any one of them would show here.
  EXPECT_EQ(Table::instance().slotsInUse(), before);
  // The uncut bytes register under the same name, so the earlier failures have not blocked it.
  EXPECT_TRUE(add(hashName("bad.ssbp"), valid, "fx"));
  ss::ResourceManager::getInstance()->removeData(hashName("bad.ssbp"));
}

}  // namespace
