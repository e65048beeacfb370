#include <algorithm>
#include <cstring>
#include <string>

#include "game/actor/cWorkDTI.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/flow/cScene.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

class WorkDTI : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    frames(1);
  }
};

int countLines(const std::string& text, const char* name) {
  int lines = 0;
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) ++lines;
  return lines;
}

// One class of each family, made by name: the record is the class's own, the
// work holds the four integers, and its constructor saw them (a class with a
// user word gets 0 there).
TEST_F(WorkDTI, MakesAWorkOfEachFamilyByNameWithItsFourIntegers) {
  struct Case {
    const char* name;
    int32_t args[4];
  };
  const Case kCases[] = {
      {"cEmWorkS01", {1, -2, 3, 4}},           // a side-view enemy (four values and a user word)
      {"cEmWorkT01", {1, 0, 7, -8}},           // a top-view enemy that reads its first value
      {"cGmkWorkff", {4, 64, 32, 0}},          // a gimmick
      {"cEshWorkT07", {2, 0, 0, 9}},           // an enemy shot
      {"cEffTLismeAddCP", {5, 6, 7, 8}},       // an effect through its base's constructor
      {"cPshWorkS03", {0, 1, 0, 0}},           // a player shot, made from its empty boot block
      {"cHudBossWarning", {3, 0, 0, 0}},       // a HUD element
  };
  for (const Case& c : kCases) {
    cWork::SPtr made(createWorkByName(c.name, c.args[0], c.args[1], c.args[2], c.args[3]));
    ASSERT_TRUE(made) << c.name;
    EXPECT_STREQ(made->getDTI()->getName(), c.name);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(made->mCreateArgs[i], c.args[i]) << c.name << " integer " << i;
    EXPECT_EQ(made->getContextWord(), 0u) << c.name;
  }
}

TEST_F(WorkDTI, TheConstructorGetsTheIntegers) {
  // T01 joins its scene's group from its constructor when its first value is 1.
  cWork::SPtr member(createWorkByName("cEmWorkT01", cEmWorkT01::kGroup, 0, 0, 0));
  cWork::SPtr alone(createWorkByName("cEmWorkT01", cEmWorkT01::kAlone, 0, 0, 0));
  ASSERT_TRUE(member && alone);
  cEmWorkT01ShareParams* share = cEmWorkT01ShareParams::current(false);
  ASSERT_NE(share, nullptr);
  const auto& group = share->mGroup.members();
  EXPECT_EQ(std::count(group.begin(), group.end(), member.get()), 1);
  EXPECT_EQ(std::count(group.begin(), group.end(), alone.get()), 0);
  // The gimmick ff's definition word is set by its constructor either way.
  cWork::SPtr ff(createWorkByName("cGmkWorkff", 1, 2, 3, 4));
  ASSERT_TRUE(ff);
  EXPECT_EQ(ff->mWorkDef, 255u);
}

TEST_F(WorkDTI, UnknownAbstractAndOtherFamiliesGiveNullAndOneLogLinePerName) {
  const char* const kRefused[] = {
      "cNoSuchWork",   // no class of that name
      "cEshWork",      // the abstract enemy-shot base
      "cSceneTitle",   // a scene, not a work
      "cHitControl",   // an abstract object outside the works
  };
  for (const char* name : kRefused) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(createWorkByName(name, 1, 2, 3, 4), nullptr) << name;
    EXPECT_EQ(createWorkByName(name, 1, 2, 3, 4), nullptr) << name;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, name), 1) << name << ": " << log;
  }
  EXPECT_EQ(createWorkByName(nullptr, 0, 0, 0, 0), nullptr);
  // The plain creation of a work record still makes the class with zeros.
  const cWorkDTI* record = cWorkDTI::from(QelDTI::findByName("cHudBossWarning"));
  ASSERT_NE(record, nullptr);
  cWork::SPtr plain(cWork::castFrom(record->create()));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->mCreateArgs[0], 0);
  EXPECT_EQ(cWorkDTI::from(QelDTI::findByName("cSceneTitle")), nullptr);
}

}  // namespace
