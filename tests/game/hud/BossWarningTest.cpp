// The boss warning as the player sees and hears it, frame by frame: the
// red flashes, the frame's tracks, the texts and the name plate fading in
// and out, for the long and short forms, the MA variant and the rush.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/flow/cScreenMask.h"
#include "game/hud/cHudBossWarning.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using namespace hudtest;
using Warning = Hearing<cHudBossWarning>;

// Track names for the test's own packages. SetUp() also uses these lists to turn a track hash back
// into its name, so a track missing here would show as "?" in the events.
const char* const kFrameTracks[] = {"Open_S",    "Line_S",    "Open_L",    "Line_L",    "Close_L", "Open_S_MA",
                                    "Line_S_MA", "Open_L_MA", "Line_L_MA", "Close_L_MA", "Zako"};
const char* const kTextTracks[] = {"Warning", "Warning_LA", "Lair", "Lair_MA"};
const char* const kNameTracks[] = {"Nickname", "Name"};

// One event: the frame (0 the element's first) and what changed.
struct Event {
  int frame;
  std::string what;
  // Equality serves the comparison of whole event lists and std::find; the stream operator below
  // lets a failed check print the events.
  bool operator==(const Event& o) const { return frame == o.frame && what == o.what; }
};
std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.frame << " " << e.what; }

class BossWarningTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    std::vector<TrackSpec> frame;
    // The lengths set part of the timings: Line_S starts at 48 and its 10 frames bring Open_L at
    // 58, and Close_L from 312 is gone at 322. Zako gets 100 frames so that it runs past the
    // rush's end at 67.
    for (const char* t : kFrameTracks) frame.push_back({t, std::string(t) == "Zako" ? 100.0f : 10.0f});
    addPackage("Warning_Frame.osb", trackPackage(frame));
    std::vector<TrackSpec> text;
    for (const char* t : kTextTracks) text.push_back({t});
    addPackage("Warning_Text.osb", trackPackage(text));
    for (const char* name : {"Warning_Bs01_01.osb", "Warning_Mbsa01_01.osb", "Warning_Mbsb01_01.osb",
                             "Warning_Bs03_01_En.osb", "Warning_Bs03_02.osb"})
      addPackage(name, trackPackage({{"Nickname"}, {"Name"}}));
    addPackage("black.osb", trackPackage({{"BlackBg"}}, {"Root"}));
    for (const char* t : kFrameTracks) names[hashName(t)] = t;
    for (const char* t : kTextTracks) names[hashName(t)] = t;
    for (const char* t : kNameTracks) names[hashName(t)] = t;
    sounds = {{cHudBossWarning::kSirenSound, "siren"},
              {cHudBossWarning::kSirenSoundMA, "siren MA"},
              {cHudBossWarning::kNameSound, "name sound"},
              {cHudBossWarning::kNameSoundMA, "name sound MA"},
              {cHudBossWarning::kStingerSound, "stinger"}};
  }

  // What a sequence shows: its track while visible, else "".
  std::string showing(QelObjSeq* seq) {
    // No sequence, a hidden one and one without a track all count as showing nothing, so the rush,
    // which has no name sequence, can run through play() as well.
    if (!seq || !seq->mParams.mVisible || seq->trackHash() == 0) return "";
    auto it = names.find(seq->trackHash());
    return it == names.end() ? "?" : it->second;
  }
  // Runs the warning until it has ended (at most `limit` frames) and lists
  // every change of what its sequences show, every sound and the end.
  std::vector<Event> play(Warning* w, int limit = 400) {
    std::vector<Event> events;
    const char* labels[] = {"frame", "text", "name"};
    std::string was[3];
    size_t heard = 0;
    for (int i = 0; i < limit; ++i) {
      frames(1);
      // The end is tested first and stops the list, so what disappears on that last frame gives no
      // event of its own: the short form ends with the text and name still listed as shown. A
      // warning that runs past the limit leaves no "ended" event.
      if (!w->getParent()) {
        events.push_back({i, "ended"});
        break;
      }
      for (; heard < w->heard.size(); ++heard) events.push_back({i, sounds[w->heard[heard].label]});
      for (int s = 0; s < 3; ++s) {
        const std::string now = showing(w->seq(s));
        // A change from one track straight to another gives one event, and "hidden" appears when
        // nothing takes its place. As was starts empty, a sequence not yet shown adds nothing.
        if (now != was[s]) events.push_back({i, std::string(labels[s]) + (now.empty() ? " hidden" : ": " + now)});
        was[s] = now;
      }
    }
    return events;
  }
  // Held by the test, so it can be read after it has ended.
  Warning* warning(int32_t index) {
    // play() reads getParent() after the warning has left the task tree, so a reference in held
    // must keep it alive.
    held.emplace_back(attach(new Warning(index, 0, 0, 0), cHudBossWarning::kSceneLayer));
    return static_cast<Warning*>(held.back().get());
  }

  std::vector<cHudBossWarning::SPtr> held;
  std::map<uint32_t, std::string> names;
  std::map<uint32_t, std::string> sounds;
};

TEST_F(BossWarningTest, TheLongFormFrameByFrame) {
  Warning* w = warning(0);
  // A flash starts every 66 frames, marked by its siren: five, at 0, 66, 132, 198 and 264. The
  // warning ends 67 frames after the last one starts, 264 + 67 = 331. Texts and names go 65 frames
  // into a flash: 132 + 65 = 197 and 264 + 65 = 329.
  const std::vector<Event> expected = {
      {0, "siren"},           {0, "frame: Open_S"}, {0, "text: Warning"},     {48, "stinger"},
      {48, "frame: Line_S"},  {58, "frame: Open_L"}, {65, "text hidden"},     {66, "siren"},
      {66, "name sound"},     {66, "text: Lair"},    {66, "name: Nickname"},  {132, "siren"},
      {197, "name hidden"},   {198, "siren"},        {198, "name sound"},     {198, "name: Name"},
      {264, "siren"},         {276, "stinger"},      {276, "frame: Line_L"},  {312, "frame: Close_L"},
      {322, "frame hidden"},  {329, "text hidden"},  {329, "name hidden"},    {331, "ended"},
  };
  EXPECT_EQ(play(w), expected);
}

TEST_F(BossWarningTest, TheShortFormShowsOnlyTheNameAndFlashesThreeTimes) {
  Warning* w = warning(10);
  EXPECT_EQ(w->flashCount(), 3);
  // Three flashes start at 0, 66 and 132, so the end is at 132 + 67 = 199. Close_L from 192 would
  // need its 10 frames until 202, so no "frame hidden" is seen.
  const std::vector<Event> expected = {
      {0, "siren"},          {0, "frame: Open_S"}, {0, "text: Warning"},  {48, "stinger"},
      {48, "frame: Line_S"}, {58, "frame: Open_L"}, {65, "text hidden"},  {66, "siren"},
      {66, "name sound"},    {66, "text: Lair"},    {66, "name: Name"},   {132, "siren"},
      {156, "stinger"},      {156, "frame: Line_L"}, {192, "frame: Close_L"}, {199, "ended"},
  };
  EXPECT_EQ(play(w), expected);
}

TEST_F(BossWarningTest, TheMaVariantUsesItsOwnTracksAndSounds) {
  Warning* w = warning(14);
  EXPECT_EQ(w->mLongForm, 1);
  EXPECT_EQ(w->mMaVariant, 1);
  const std::vector<Event> events = play(w);
  auto has = [&](const Event& e) { return std::find(events.begin(), events.end(), e) != events.end(); };
  for (const Event& e : {Event{0, "siren MA"}, Event{0, "frame: Open_S_MA"}, Event{0, "text: Warning_LA"},
                         Event{48, "frame: Line_S_MA"}, Event{58, "frame: Open_L_MA"}, Event{66, "name sound MA"},
                         Event{66, "text: Lair_MA"}, Event{66, "name: Nickname"}, Event{198, "name: Name"},
                         Event{276, "frame: Line_L_MA"}, Event{312, "frame: Close_L_MA"}, Event{331, "ended"}})
    EXPECT_TRUE(has(e)) << e;
  EXPECT_EQ(w->count(cHudBossWarning::kSirenSoundMA), 5);
  EXPECT_EQ(w->count(cHudBossWarning::kStingerSound), 2) << "the stinger has one sound for both";
}

TEST_F(BossWarningTest, TheRushFlashesOnceWithItsOwnFrameAndNoName) {
  Warning* w = warning(cHudBossBase::kRushWarning);
  EXPECT_FALSE(w->seq(cHudBossWarning::kName)) << "no name package";
  // One flash gives 0 + 67 = 67 for the end. No second siren comes at 66, and no stinger at 48.
  const std::vector<Event> expected = {
      {0, "siren"}, {0, "frame: Zako"}, {0, "text: Warning"}, {65, "text hidden"}, {67, "ended"},
  };
  // The frame's track (100 frames) outlasts the single flash: the end comes
  // first.
  EXPECT_EQ(play(w), expected);
}

TEST_F(BossWarningTest, EachFlashTurnsTheScreenRedToFourFifthsAndBack) {
  Warning* w = warning(10);
  frames(1);
  cScreenMask* mask = nullptr;
  for (const QelTaskNode::SPtr& child : w->getChildren())
    if (cScreenMask* m = cScreenMask::castFrom(child.get())) mask = m;
  ASSERT_NE(mask, nullptr);
  QelObjSeq* m = mask->mask();
  EXPECT_EQ(m->layer(), 31);
  EXPECT_EQ(m->mParams.mLocalAddColor[0], 1.0f);
  EXPECT_EQ(m->mParams.mLocalAddColor[1], 0.0f);
  EXPECT_EQ(m->mParams.mLocalAddColor[2], 0.0f);
  EXPECT_FLOAT_EQ(m->mParams.mLocalColor[3], 0.8f / 32.0f);
  frames(31);
  EXPECT_FLOAT_EQ(m->mParams.mLocalColor[3], 0.8f) << "red at 0.8 after 32 frames";
  // Frame 1 + 31 = 32 is the peak, 32 frames back would end at 64, and this reads frame 65. Frame
  // 66 hides the mask and frame 67 starts the next flash, which gives the beat of 66 frames.
  frames(33);
  EXPECT_FLOAT_EQ(m->mParams.mLocalColor[3], 0.0f) << "back over 32 frames";
  frames(1);
  EXPECT_FALSE(m->mParams.mVisible);
}

TEST_F(BossWarningTest, NamePackagesFollowTheLanguageAndBadIndexesPlayTheShortFormWithoutAName) {
  struct Case {
    int32_t index, language;
    const char* package;  // null: none
  };
  for (const Case& k : {Case{2, 1, "Warning_Bs03_01_En.osb"}, Case{3, 1, "Warning_Bs03_02.osb"},
                        Case{3, 0, "Warning_Bs03_02.osb"}, Case{27, 0, nullptr}, Case{-1, 0, nullptr}}) {
    SCOPED_TRACE(k.index);
    // The language is set before create(), which picks the name package; the checks read the
    // warning before it has run a frame.
    mApp->setLanguage(k.language);
    cHudBossWarning::SPtr w = cHudBossWarning::create(k.index);
    EXPECT_EQ(w->getParent(), mScene->context().layerTask(cHudBossWarning::kSceneLayer));
    QelObjSeq* name = w->seq(cHudBossWarning::kName);
    if (k.package) {
      ASSERT_TRUE(name && name->resource());
      EXPECT_EQ(name->resource()->name(), k.package);
    } else {
      // Indexes 27 and -1 leave the name sequence null, so code that reads it must test the
      // pointer first.
      EXPECT_FALSE(name);
      EXPECT_EQ(w->flashCount(), 3);
      EXPECT_EQ(w->mLongForm, 0);
    }
    w->setKill(true);
    frames(1);
  }
}

}  // namespace
