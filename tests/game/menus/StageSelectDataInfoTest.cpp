// The planet data panel: the frames, filled icons and brackets of a large
// and a medium planet, the guest pilot's variant, contents built only once
// the window is open and taken away before it closes, the window sounds,
// the panel ending itself, and the item, classification and icon tables.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudStageSelectDataInfo.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/StageSelectTestEnv.h"

namespace {

using Info = cHudStageSelectInfoBase;
using Icons = cHudStageSelectIconInfo;
using Data = menutest::Hearing<cHudStageSelectDataInfo>;
using stageselecttest::nodeName;

// What a part shows and where: its node and track.
struct Shown {
  std::string node;
  std::string track;
};

class StageSelectDataInfo : public StageSelectTest {
 protected:
  // A panel opened as the scene does: made, attached, bit 0 set at once.
  Data* openData(int32_t variant, int32_t planet) {
    mMap->kind = variant == 0 ? cStageSelectView::kLargePlanet : cStageSelectView::kMediumPlanet;
    mMap->planet = planet;
    mData = new Data(variant, 0, 0, 0);
    open(mData.get());
    mData->mPanelFlags |= Info::kOpenRequest;
    return mData.get();
  }
  int openFully() {
    int n = 0;
    while (!(mData->mPanelFlags & Info::kOpen) && n < 60) {
      frames(1);
      ++n;
    }
    return n;
  }
  static void expectParts(const HudPartsMap& map, const std::vector<std::pair<uint32_t, Shown>>& want,
                          const std::string& what) {
    ASSERT_EQ(map.size(), want.size()) << what;
    for (const auto& [key, shown] : want) {
      auto it = map.find(key);
      ASSERT_NE(it, map.end()) << what << " key " << key;
      auto* part = static_cast<cHudWorkPartsObjSeq*>(it->second.get());
      EXPECT_EQ(part->mNodeHash, hashName(shown.node.c_str())) << what << " key " << key << " node " << shown.node;
      ASSERT_NE(part->seq(), nullptr) << what << " key " << key;
      EXPECT_EQ(part->seq()->trackHash(), hashName(shown.track.c_str())) << what << " key " << key << " " << shown.track;
      EXPECT_TRUE(part->isAttached()) << what << " key " << key;
    }
  }
  QelTSharedPointer<Data> mData;
};

TEST_F(StageSelectDataInfo, LargePlanetBWithNothingPickedUpShowsEightFramesUnderFourBrackets) {
  openData(0, 1);
  openFully();
  expectParts(mData->mBaseIcons,
              {{0, {nodeName("I", 0, 1), "Weapon_Base"}}, {1, {nodeName("I", 0, 2), "Weapon_Base"}},
               {7, {nodeName("I", 1, 1), "Map01_Icon_Base"}}, {8, {nodeName("I", 1, 2), "Map02_Icon_Base"}},
               {9, {nodeName("I", 1, 3), "Map02_Icon_Base"}}, {10, {nodeName("I", 1, 4), "Map02_Icon_Base"}},
               {11, {nodeName("I", 1, 5), "Key_Icon_Base"}}, {12, {nodeName("I", 1, 6), "Quest_Base"}}},
              "frames");
  EXPECT_TRUE(mData->mGotIcons.empty());
  expectParts(mData->mBrackets,
              {{0, {nodeName("B", 0, 1), "Base02"}}, {1, {nodeName("B", 1, 1), "Base04"}},
               {2, {nodeName("B", 1, 5), "Base01"}}, {3, {nodeName("B", 1, 6), "Base01"}}},
              "brackets");
  auto* icon = static_cast<cHudWorkPartsObjSeq*>(mData->mBaseIcons.at(0).get());
  auto* bracket = static_cast<cHudWorkPartsObjSeq*>(mData->mBrackets.at(0).get());
  EXPECT_EQ(icon->seq()->layer(), 31);
  EXPECT_EQ(bracket->seq()->layer(), 28);
  EXPECT_EQ(icon->seq()->resource()->name(), "Item.osb");
  EXPECT_EQ(bracket->seq()->resource()->name(), "Planet_Select.osb");
  EXPECT_EQ(std::string(mData->text()->textSprite()->mText.c_str()), "PLANET_UNKNOWN") << "flag 107 is clear";
}

TEST_F(StageSelectDataInfo, PickedUpItemsShowTheirFilledIconOverTheFrame) {
  for (int32_t f : {96, 318, 262}) setFlag(f);
  openData(0, 0);
  openFully();
  EXPECT_EQ(mData->mBaseIcons.size(), 5u);
  expectParts(mData->mGotIcons, {{1, {nodeName("I", 0, 2), "SEARCH_Sub"}}, {8, {nodeName("I", 1, 2), "Map02_Icon"}}},
              "filled icons");
  EXPECT_EQ(mData->mGotIcons.at(1)->mNodeHash, mData->mBaseIcons.at(1)->mNodeHash);
  EXPECT_EQ(std::string(mData->text()->textSprite()->mText.c_str()), "PLANET_A");
  // The slots run 307 318 327 | 254 262: weapons, a life up | maps of both
  // kinds, which share one bracket.
  expectParts(mData->mBrackets,
              {{0, {nodeName("B", 0, 1), "Base02"}}, {1, {nodeName("B", 0, 3), "Base01"}},
               {2, {nodeName("B", 1, 1), "Base02"}}},
              "brackets");
}

TEST_F(StageSelectDataInfo, TheGuestPilotsPanelShowsItsOwnWeaponsAndNoQuestPeople) {
  game()->setPlayerKind(6);
  setFlag(427);
  openData(0, 5);
  openFully();
  ASSERT_NE(dynamic_cast<const cHudStageSelect_Skarle_IconInfo*>(mData->iconInfo()), nullptr);
  // 311 427 334 | 281 and the quest person 298, whom the guest does not see.
  expectParts(mData->mBaseIcons,
              {{0, {nodeName("I", 0, 1), "Weapon_Base"}}, {1, {nodeName("I", 0, 2), "Weapon_Base"}},
               {2, {nodeName("I", 0, 3), "LifeUp_Icon_Base"}}, {7, {nodeName("I", 1, 1), "Map02_Icon_Base"}}},
              "guest frames");
  expectParts(mData->mGotIcons, {{1, {nodeName("I", 0, 2), "GlowTrap_Sub"}}}, "guest filled icons");
  expectParts(mData->mBrackets,
              {{0, {nodeName("B", 0, 1), "Base02"}}, {1, {nodeName("B", 0, 3), "Base01"}},
               {2, {nodeName("B", 1, 1), "Base01"}}},
              "guest brackets");
  auto* icon = static_cast<cHudWorkPartsObjSeq*>(mData->mBaseIcons.at(0).get());
  EXPECT_EQ(icon->seq()->resource()->name(), "Item_Pl03.osb");
}

TEST_F(StageSelectDataInfo, MediumPlanetsLayOutOneRowOfFour) {
  openData(1, 11);
  openFully();
  EXPECT_EQ(mData->window()->trackHash(), hashName("Medium_Window"));
  // 336 274 276: a gauge up, then two maps.
  expectParts(mData->mBaseIcons,
              {{0, {nodeName("I", 0, 1), "LifeUp_Icon_Base"}}, {1, {nodeName("I", 0, 2), "Map02_Icon_Base"}},
               {2, {nodeName("I", 0, 3), "Map02_Icon_Base"}}},
              "medium frames");
  expectParts(mData->mBrackets, {{0, {nodeName("B", 0, 1), "Base01"}}, {1, {nodeName("B", 0, 2), "Base02"}}},
              "medium brackets");
  mData->detach(true);
  mData.reset();
  openData(1, 23);
  openFully();
  EXPECT_TRUE(mData->mBaseIcons.empty() && mData->mGotIcons.empty() && mData->mBrackets.empty());
}

TEST_F(StageSelectDataInfo, ContentsComeWithTheOpenWindowAndGoBeforeItCloses) {
  openData(0, 1);
  frames(1);
  EXPECT_EQ(mData->count(Info::kOpenSound), 1);
  EXPECT_EQ(mData->window()->trackHash(), hashName("Main_Window_In"));
  EXPECT_FALSE(mData->text()->QelObjParams::mVisible);
  // Nothing while the in-track plays.
  int opening = 1;
  while (!(mData->mPanelFlags & Info::kOpen)) {
    ASSERT_TRUE(mData->mBaseIcons.empty()) << "frame " << opening;
    frames(1);
    ASSERT_LT(++opening, 40);
  }
  EXPECT_EQ(opening, int(stageselecttest::kInLength) + 1) << "made, opened at once, then the in-track";
  EXPECT_EQ(mData->window()->trackHash(), hashName("Main_Window"));
  EXPECT_TRUE(mData->text()->QelObjParams::mVisible);
  EXPECT_EQ(mData->mBaseIcons.size(), 8u);
  std::vector<QelObjSeq::SPtr> parts;
  for (const auto& [key, part] : mData->mBaseIcons) parts.push_back(static_cast<cHudWorkPartsObjSeq*>(part.get())->seq());

  cHudStageSelectDataInfo::WPtr link(mData.get());
  mData->mPanelFlags |= Info::kCloseRequest;
  frames(1);
  // The contents are gone; the window has not started closing.
  EXPECT_TRUE(mData->mBaseIcons.empty() && mData->mBrackets.empty());
  for (const QelObjSeq::SPtr& s : parts) EXPECT_TRUE(s->endRequested());
  EXPECT_FALSE(mData->text()->QelObjParams::mVisible);
  EXPECT_EQ(mData->window()->trackHash(), hashName("Main_Window"));
  EXPECT_EQ(mData->count(Info::kCloseSound), 0);
  frames(1);
  EXPECT_EQ(mData->window()->trackHash(), hashName("Main_Window_Out"));
  EXPECT_EQ(mData->count(Info::kCloseSound), 1);
  EXPECT_EQ(mData->mPanelFlags & (Info::kOpening | Info::kClosing), Info::kClosing);
  mData.reset();
  int closing = 0;
  while (link.get() && closing < 40) {
    frames(1);
    ++closing;
  }
  EXPECT_EQ(link.get(), nullptr) << "the panel ended itself";
  EXPECT_EQ(closing, int(stageselecttest::kOutLength) + 1);
}

TEST(StageSelectIconInfo, TheTablesClassifyEveryItemRange) {
  struct Case {
    uint32_t flag;
    int32_t kind, icon;
    const char* frame;
    const char* filled;
  };
  const Case cases[] = {{248, Icons::kKey, 5, "Key_Icon_Base", "Key_Icon01"},
                        {253, Icons::kKey, 5, "Key_Icon_Base", "Key_Icon01"},
                        {254, Icons::kMap, 3, "Map01_Icon_Base", "Map01_Icon"},
                        {262, Icons::kMap, 4, "Map02_Icon_Base", "Map02_Icon"},
                        {285, Icons::kMap, 4, "Map02_Icon_Base", "Map02_Icon"},
                        {296, Icons::kQuest, 6, "Quest_Base", "Zudrel_Icon"},
                        {298, Icons::kQuest, 8, "Quest_Base", "Pellit_Icon"},
                        {307, Icons::kSubWeapon, 9, "Weapon_Base", "HOVER_Sub"},
                        {326, Icons::kSubWeapon, 28, "Weapon_Base", "B-REFLECTOR_Sub"},
                        {327, Icons::kLifeUp, 1, "LifeUp_Icon_Base", "LifeUp_Icon"},
                        {335, Icons::kSpecialUp, 2, "LifeUp_Icon_Base", "SPUp_Icon"},
                        {286, Icons::kNone, 0, "LifeUp_Icon_Base", "LifeUp_Icon"},
                        {340, Icons::kNone, 0, "LifeUp_Icon_Base", "LifeUp_Icon"}};
  cHudStageSelectIconInfo base;
  for (const Case& c : cases) {
    int32_t icon = -1;
    EXPECT_EQ(base.classifyItemFlag(c.flag, icon), c.kind) << "flag " << c.flag;
    EXPECT_EQ(icon, c.icon) << "flag " << c.flag;
    EXPECT_EQ(base.getIconTrack(icon, 0), hashName(c.frame)) << "flag " << c.flag;
    EXPECT_EQ(base.getIconTrack(icon, 1), hashName(c.filled)) << "flag " << c.flag;
  }
  EXPECT_EQ(base.getIconTrack(29, 1), 0u) << "the base has no icon 29";
  EXPECT_EQ(std::string(base.getOsbName()), "Item.osb");
}

TEST(StageSelectIconInfo, TheGuestOverridesItsWeaponsAndThreeSlots) {
  struct Case {
    uint32_t flag;
    int32_t kind, icon;
    const char* filled;
  };
  const Case cases[] = {{296, Icons::kNone, 0, nullptr},
                        {317, Icons::kSubWeapon, 19, "ZapFlurry_Sub"},
                        {326, Icons::kSubWeapon, 28, "DropCatch_Sub"},
                        {427, Icons::kSubWeapon, 29, "GlowTrap_Sub"},
                        {431, Icons::kSubWeapon, 30, "ZapFlurry_Sub"},
                        {316, Icons::kSubWeapon, 18, "IMPACT_Sub"},
                        {262, Icons::kMap, 4, "Map02_Icon"}};
  cHudStageSelect_Skarle_IconInfo guest;
  for (const Case& c : cases) {
    int32_t icon = -1;
    EXPECT_EQ(guest.classifyItemFlag(c.flag, icon), c.kind) << "flag " << c.flag;
    EXPECT_EQ(icon, c.icon) << "flag " << c.flag;
    if (c.filled) {
      EXPECT_EQ(guest.getIconTrack(icon, 1), hashName(c.filled)) << "flag " << c.flag;
    }
  }
  EXPECT_EQ(guest.getIconTrack(25, 0), hashName("Weapon_Base"));
  EXPECT_EQ(std::string(guest.getOsbName()), "Item_Pl03.osb");

  cHudStageSelectIconInfo base;
  const uint16_t planet3[] = {314, 315, 332, 338, 431, 0, 0};
  const uint16_t planet5[] = {311, 427, 334, 0};
  for (int32_t s = 0; s < 7; ++s) EXPECT_EQ(guest.getLargePlanetItemFlag(3, s), planet3[s]) << "slot " << s;
  for (int32_t s = 0; s < 4; ++s) EXPECT_EQ(guest.getLargePlanetItemFlag(5, s), planet5[s]) << "slot " << s;
  EXPECT_EQ(base.getLargePlanetItemFlag(3, 4), 0);
  EXPECT_EQ(guest.getItemFlag(Icons::kLargeLayout, 5, 1), 427);
  EXPECT_EQ(guest.getMediumPlanetItemFlag(0, 0), base.getMediumPlanetItemFlag(0, 0));
}

TEST(StageSelectIconInfo, IndexesWithoutARowHoldNothing) {
  cHudStageSelectIconInfo base;
  EXPECT_EQ(base.getItemFlag(Icons::kMediumLayout, 0, 1), 264);
  EXPECT_EQ(base.getItemFlag(Icons::kLargeLayout, 1, 12), 296);
  EXPECT_EQ(base.getItemFlag(3, 0, 0), -1);
  for (int32_t s = 0; s < Icons::kLargeSlots; ++s)
    EXPECT_EQ(base.getLargePlanetItemFlag(6, s), 0) << "planet G has no row; slot " << s;
  for (auto [planet, slot] : {std::pair{7, 0}, {-1, 0}, {0, 14}, {0, -1}})
    EXPECT_EQ(base.getLargePlanetItemFlag(planet, slot), 0) << planet << ", " << slot;
  for (auto [planet, slot] : {std::pair{24, 0}, {-1, 0}, {0, 4}, {23, 0}})
    EXPECT_EQ(base.getMediumPlanetItemFlag(planet, slot), 0) << planet << ", " << slot;
}

}  // namespace
