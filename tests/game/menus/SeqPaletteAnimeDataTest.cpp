// Palette animations started on many sprites at once, and the wallpaper
// that fades through one.
#include <gtest/gtest.h>

#include "engine/core/object/QelDTI.h"
#include "game/actor/cObjSeq.h"
#include "game/menus/cHudWallpaper.h"
#include "game/menus/cSeqPaletteAnimeData.h"
#include "tests/game/menus/FrontMenuEnv.h"

namespace {

using namespace menutest;

class PaletteListTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    w::Package p = package(stills({"Icon"}));
    addFades(p, {{"Data_01.osp", 5, 5}});
    addPackage("Data.osb", p);
    w::Package wall = package(stills({"Wall01"}));
    addFades(wall, {{"Wallpaper01_P.osp", 4, 7}});
    addPackage("Wallpaper01.osb", wall);
    startScene();
    frames(1);
    mOwner = place(new cWork, 18);
  }
  QelObjSeq* sprite() {
    QelObjSeq* s = mOwner->createObjSeq("Data.osb", nullptr, false);
    s->playTrack(hashName("Icon"), "", true);
    return s;
  }
  cWork* mOwner = nullptr;
};

TEST_F(PaletteListTest, PlayAllRestartsEveryRecordAndForgetsTheDead) {
  cSeqPaletteAnimeDataListControl list;
  list.playAll(hashName("In"));  // empty: nothing happens
  EXPECT_TRUE(list.records().empty());

  QelObjSeq::SPtr a = sprite(), b = sprite();
  list.add(a.get(), hashName("Data_01.osp"));
  list.add(b.get(), hashName("Data_01.osp"));
  list.add(a.get(), hashName("Other.osp"));  // a second record of the same sequence
  list.playAll(hashName("In"));
  ASSERT_EQ(list.records().size(), 3u);
  const QelPaletteAnimePlayer::SPtr first = list.records().front()->getPlayer();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->hasAnime());
  EXPECT_EQ(list.findPlayer(a.get()), first) << "the first record of a sequence answers";
  EXPECT_TRUE(list.findPlayer(b.get()));
  EXPECT_FALSE(list.records().back()->getPlayer()) << "a group the package lacks";

  // An animation the package does not hold: play still succeeds and keeps
  // no player, so the sequence's records answer none.
  cSeqPaletteAnimeData record;
  record.bind(b.get(), hashName("Data_01.osp"));
  EXPECT_TRUE(record.play(hashName("Blink")));
  EXPECT_FALSE(record.getPlayer());
  cSeqPaletteAnimeDataListControl single;
  single.add(b.get(), hashName("Data_01.osp"));
  single.playAll(hashName("Blink"));
  EXPECT_FALSE(single.findPlayer(b.get()));

  // The sequence goes: the record stays until the next playAll or prune.
  b->requestEnd();
  b.reset();
  frames(2);
  EXPECT_EQ(list.records().size(), 3u);
  EXPECT_FALSE(record.play(hashName("In")));
  list.playAll(hashName("Out"));
  EXPECT_EQ(list.records().size(), 2u);
  a->requestEnd();
  a.reset();
  frames(2);
  list.prune();
  EXPECT_TRUE(list.records().empty());
  EXPECT_FALSE(list.findPlayer(nullptr));

  // Both classes are made by name.
  for (const char* name : {"cSeqPaletteAnimeData", "cSeqPaletteAnimeDataListControl"}) {
    const QelDTI* dti = QelDTI::findByName(name);
    ASSERT_NE(dti, nullptr) << name;
    QelObjectBase* made = dti->create();
    EXPECT_NE(made, nullptr) << name;
    delete made;
  }
}

TEST_F(PaletteListTest, TheWallpaperFadesOutThroughItsPalette) {
  auto* wall = place(new cHudWallpaper(0, 0, 0, 0), 18);
  ASSERT_NE(wall->seq(), nullptr);
  EXPECT_EQ(wall->seq()->trackHash(), hashName("Wall01"));
  EXPECT_EQ(wall->seq()->layer(), 0);
  EXPECT_EQ(wall->mFadeGroup, hashName("Wallpaper01_P.osp"));
  frames(1);
  wall->startFadeOut(512);
  int done = -1;
  for (int f = 1; f <= 20 && done < 0; ++f) {
    frames(1);
    if (!wall->isFading()) done = f;
  }
  // Seven frames of animation; the player reports its end in the next
  // sequence update and the fade sees it in the frame after.
  EXPECT_EQ(done, 7 + 2);

  // No other variant has a row.
  auto* none = place(new cHudWallpaper(1, 0, 0, 0), 18);
  EXPECT_EQ(none->seq(), nullptr);
  none->startFadeIn(512);
  frames(1);
  EXPECT_FALSE(none->isFading());
}

}  // namespace
