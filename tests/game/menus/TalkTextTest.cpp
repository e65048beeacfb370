#include <string>

#include <gtest/gtest.h>

#include "game/menus/cTalkText.h"

namespace {

using HudWorkTalk::parseTalkText;

struct Case {
  const char* page;
  int32_t speaker;
  int32_t face;
  std::string text;  // with the zero byte where the page keeps it
};

std::string z(const char* s) { return std::string(s) + '\0'; }

TEST(TalkTextTest, PagesParseIntoSpeakerPortraitAndText) {
  const Case cases[] = {
      {"<MAIN><TFACE/FACE_LISME_02>Hello.", 0, 6, z("Hello.")},
      {"<sub> <tface/ face_rivo_01 >", 1, 12, z(" ")},
      {"Go<EMOJI/ 12 >now", 0, 0, z("Go<emoji/12>now")},
      {"<MAINLY>x", 0, 0, z("x")},
      {"<SUB><XMAIN>x", 1, 0, z("x")},
      {"a<b>c", 0, 0, z("ac")},
      // Plain text passes byte for byte but for carriage returns; UTF-8 and
      // a lone greater-than sign are ordinary.
      {"one\r\ntwo\tthree > four \xe3\x81\x82", 0, 0, z("one\ntwo\tthree > four \xe3\x81\x82")},
      {"", 0, 0, z("")},
      // A typo keeps the portrait an earlier tag of the page set.
      {"<TFACE/FACE_NUBI_00><TFACE/FACE_NUBY_00>x", 0, 20, z("x")},
      {"<TFACE/FACE_NUBY_00>x", 0, 0, z("x")},
      // The last tag wins; bytes after a completed name are ignored.
      {"<SUB>a<MAIN>b<TFACE/FACE_HOBB_00xyz>c", 0, 9, z("abc")},
      // Letters match in either case, other keyword bytes only exactly.
      {"<Tface/Face_Dorran_01>x", 0, 2, z("x")},
      {"<TFACE\\FACE_DORRAN_01>x", 0, 0, z("x")},
      {"<TFACE/FACE-DORRAN-01>x", 0, 0, z("x")},
      // A less-than sign inside a tag is a byte there, not a new tag.
      {"<<MAIN>x", 0, 0, z("x")},
      {"<SUB><M<AIN>x", 1, 0, z("x")},
      {"<EMOJI/1<2>x", 0, 0, z("<emoji/1<2>x")},
      // A page that ends inside a tag: the text before it, no zero byte,
      // except inside an emoji tag, which copies what it read and the zero.
      {"ab<SUB", 1, 0, "ab"},
      {"ab<TFACE/FACE_HOBB_00", 0, 9, "ab"},
      {"ab<EMOJI/ 3", 0, 0, z("ab<emoji/3")},
  };
  for (const Case& c : cases) {
    const HudWorkTalk::cTalkText t = parseTalkText(c.page);
    EXPECT_EQ(t.mSpeaker, c.speaker) << c.page;
    EXPECT_EQ(t.mFace, c.face) << c.page;
    EXPECT_EQ(t.mText, c.text) << c.page;
  }
}

TEST(TalkTextTest, EveryPortraitNameSelectsItsIndex) {
  for (int32_t f = 0; f < HudWorkTalk::kFaceCount; ++f) {
    const std::string page = std::string("<TFACE/") + HudWorkTalk::kTalkFaces[f].markup + ">";
    EXPECT_EQ(parseTalkText(page.c_str()).mFace, f) << page;
  }
  EXPECT_EQ(parseTalkText(nullptr).mText, z(""));
}

}  // namespace
