// The booter: which two scripts each area code makes for the standard and
// the guest pilot, and what it does without a creation record or a row.
#include <gtest/gtest.h>

#include <string>

#include "game/event_scripts/cTaskEventBooter.h"
#include "game/events/cTaskEvent.h"

namespace {

std::string className(const cTaskEvent* task) { return task ? task->getDTI()->getName() : "null"; }

TEST(EventBooter, EachAreaCodeMakesTheCommonScriptAndItsRowsScript) {
  struct Case {
    uint32_t areaCode;
    const char* standard;
    const char* guest;
  };
  const Case cases[] = {
      {0x1000002, "cEvA_Side", "cExPlayerSkarle_EvA_Side"},
      {0x1010003, "cEvA_Top", "cExPlayerSkarle_EvA_Top"},
      {0x900002d, "cEvTitle", "cEv0000"},
      {0x900002f, "cEvStageSelect", "cEv0000"},
      {0x2000004, "cEvB_Side", "cExPlayerSkarle_EvB_Side"},
      {0x2010005, "cEvB_Top", "cExPlayerSkarle_EvB_Top"},
      {0x3000006, "cEvC_Side", "cExPlayerSkarle_EvC_Side"},
      {0x3010007, "cEvC_Top", "cExPlayerSkarle_EvC_Top"},
      {0x4000008, "cEvD_Side", "cEv0000"},
      {0x4010009, "cEvD_Top", "cEv0000"},
      {0x500000a, "cEvE_Side", "cExPlayerSkarle_EvE_Side"},
      {0x501000b, "cEv0000", "cEv0000"},
      // Area F's second maps make the classes of its first.
      {0x600000c, "cEvF_Side", "cExPlayerSkarle_EvF_Side"},
      {0x601000d, "cEvF_Top", "cExPlayerSkarle_EvF_Top"},
      {0x600002a, "cEvF_Side", "cExPlayerSkarle_EvF_Side"},
      {0x601002b, "cEvF_Top", "cExPlayerSkarle_EvF_Top"},
      // The middle areas, the final area and the endings.
      {0x8000010, "cEvOmega_Side", "cExPlayerSkarle_EvOmega_Side"},
      {0x8010011, "cEvOmega_Top", "cExPlayerSkarle_EvOmega_Top"},
      {0x3000019, "cEvMidC_1", "cEv0000"},
      {0x300001c, "cEvMidC_4", "cExPlayerSkarle_EvMidC_4"},
      {0x400001d, "cEvMidD_1", "cExPlayerSkarle_EvMidD_1"},
      {0x5000021, "cEvMidE_1", "cExPlayerSkarle_EvMidE_1"},
      {0x7000026, "cEvMidG_1", "cExPlayerSkarle_EvMidG_1"},
      {0x7000027, "cEvMidG_2", "cExPlayerSkarle_EvMidG_2"},
      {0x7000028, "cEvMidG_3", "cExPlayerSkarle_EvMidG_3"},
      {0x7000029, "cEvMidG_4", "cExPlayerSkarle_EvMidG_4"},
      {0x900002e, "cEvEnding", "cEv0000"},
      {0x1000012, "cEvMidA_1", "cExPlayerSkarle_EvMidA_1"},
      {0x301001b, "cEvMidC_3", "cExPlayerSkarle_EvMidC_3"},
      {0x5000022, "cEvMidE_2", "cEv0000"},
      {0x401001e, "cEvMidD_2", "cExPlayerSkarle_EvMidD_2"},
      {0x5000023, "cEvMidE_3", "cExPlayerSkarle_EvMidE_3"},
      {0x400002c, "cEvMid_Grd", "cExPlayerSkarle_EvMid_Grd"},
      // Only the low byte picks the row.
      {0x2010016, "cEv0000", "cEv0000"},
      {0x16, "cEv0000", "cEv0000"},
      {0x1000102, "cEvA_Side", "cExPlayerSkarle_EvA_Side"},
      // Past the tables: no area script, but the guest's empty one.
      {0x1000030, "null", "cEv0000"},
      {0xff, "null", "cEv0000"},
  };
  for (const Case& c : cases) {
    for (int32_t mode : {0, 1}) {
      SCOPED_TRACE(testing::Message() << std::hex << "area code 0x" << c.areaCode << " mode " << mode);
      cTaskEventBooter::cBootParam param;
      param.mMode = mode;
      param.mAreaCode = c.areaCode;
      cTaskEventBooter::cCreateInfo info;
      ASSERT_TRUE(cTaskEventBooter::boot(param, &info));
      EXPECT_EQ(className(info.mAreaEvent.get()), mode == 1 ? c.guest : c.standard);
      EXPECT_EQ(className(info.mCommonEvent.get()), mode == 1 ? "cExPlayerSkarle_EvCommon" : "cEvCommon");
    }
  }
}

TEST(EventBooter, ADefaultRecordIsAreaASideViewOfTheStandardTable) {
  cTaskEventBooter::cCreateInfo info;
  ASSERT_TRUE(cTaskEventBooter::boot({}, &info));
  EXPECT_EQ(className(info.mAreaEvent.get()), "cEvA_Side");
  EXPECT_EQ(className(info.mCommonEvent.get()), "cEvCommon");
  // Any mode but 1 is the standard table.
  cTaskEventBooter::cBootParam other;
  other.mMode = 2;
  ASSERT_TRUE(cTaskEventBooter::boot(other, &info));
  EXPECT_EQ(className(info.mAreaEvent.get()), "cEvA_Side");
}

TEST(EventBooter, WithoutACreationRecordNothingIsMade) {
  EXPECT_FALSE(cTaskEventBooter::boot({}, nullptr));
}

}  // namespace
