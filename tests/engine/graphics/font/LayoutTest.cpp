#include <gtest/gtest.h>

#include "tests/engine/graphics/font/FontTestEnv.h"

namespace {

using TS = QelSFontEng::QelTextSprite;

TEST_F(FontTest, TagsOffLayEveryCharacterOut) {
  auto s = sprite(0);
  layout(s.get(), "<size/30>", 0);
  EXPECT_EQ(s->glyphBoxes.size(), 9u);
}

TEST_F(FontTest, SizeTagsPushAndPopAndWidenTheLine) {
  auto s = sprite();
  layout(s.get(), "<size/30>A<size>B");
  ASSERT_EQ(s->glyphBoxes.size(), 2u);
  EXPECT_EQ(s->glyphBoxes[0].width, 15);
  EXPECT_EQ(s->glyphBoxes[1].width, 8);
  // Ascent 22 and descent 7 of size 30; one line has no spacing.
  EXPECT_EQ(s->bounds[3], 29);
  EXPECT_EQ(s->glyphBoxes[1].height, 29);
}

TEST_F(FontTest, ColorTagsColourTheVertices) {
  struct Case { const char* text; float r, g, b, a; } cases[] = {
      {"<color/red>x", 1.0f, 0.5f, 0.5f, 1.0f},
      {"<color/1/0/0/1>x", 1, 0, 0, 1},
      {"<color/mauve>x", 1, 1, 1, 1},
      {"<color/1/0/0>x", 1, 1, 1, 1},
      {"<color/red><color>x", 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    auto s = sprite();
    layout(s.get(), c.text);
    auto v = vertices(s.get());
    ASSERT_EQ(v.size(), 4u) << c.text;
    EXPECT_EQ(v[0].r, c.r) << c.text;
    EXPECT_EQ(v[0].g, c.g) << c.text;
    EXPECT_EQ(v[3].b, c.b) << c.text;
    EXPECT_EQ(v[3].a, c.a) << c.text;
  }
}

TEST_F(FontTest, VariablesHoldTagsAndASelfReferenceEnds) {
  QelSFontEng::Variables vars;
  vars[hashName("v")] = "<color/green>abc";
  vars[hashName("me")] = "a<var/me>";
  auto s = sprite();
  layout(s.get(), "<var/v>d<var/none>", 1, 0, 0, &vars);
  auto v = vertices(s.get());
  ASSERT_EQ(v.size(), 16u);
  EXPECT_EQ(v[0].r, 0.5f);
  EXPECT_EQ(v[0].g, 1.0f);
  layout(s.get(), "<var/me>", 0, 0, 0, &vars);
  EXPECT_GT(s->glyphBoxes.size(), 1u);
  EXPECT_LT(s->glyphBoxes.size(), 100u);
}

TEST_F(FontTest, LineFeedsMakeLinesAndTheBoundsCountThem) {
  struct Case { const char* text; float height; size_t glyphs; } cases[] = {
      {"a", 16, 1}, {"a\n", 16, 1}, {"a\nb", 36, 2}, {"a\n\nb", 56, 2}, {"", 16, 0},
  };
  for (const Case& c : cases) {
    auto s = sprite();
    layout(s.get(), c.text, 0);
    EXPECT_EQ(s->bounds[3], c.height) << c.text;
    EXPECT_EQ(s->glyphBoxes.size(), c.glyphs) << c.text;
  }
}

TEST_F(FontTest, CentredLinesAndBottomAlignment) {
  auto s = sprite();
  layout(s.get(), "ab\nabcd", 1, 1, 2);
  EXPECT_EQ(s->bounds[0], -16);
  EXPECT_EQ(s->bounds[2], 32);
  EXPECT_EQ(s->bounds[1], 36);
  EXPECT_EQ(s->bounds[3], 36);
  ASSERT_EQ(s->glyphBoxes.size(), 6u);
  EXPECT_EQ(s->glyphBoxes[0].x, -8);
  EXPECT_EQ(s->glyphBoxes[2].x, -16);
  // Bottom alignment lifts the text so its last line ends at y = 0.
  EXPECT_EQ(s->glyphBoxes[2].y, 0);
  EXPECT_EQ(s->glyphBoxes[0].y, 16);  // the bottom of its slot, spacing included
}

TEST_F(FontTest, WrappingAndTheHeightLimit) {
  auto s = sprite();
  s->style.wrapWidth = 20;
  layout(s.get(), "abcde", 0);
  ASSERT_EQ(s->glyphBoxes.size(), 5u);
  EXPECT_EQ(s->glyphBoxes[2].x, 0);
  EXPECT_EQ(s->bounds[3], 16 + 20 + 20);
  // A glyph wider than the wrap width on an empty line stops the layout.
  s->style.wrapWidth = 4;
  layout(s.get(), "abc", 0);
  EXPECT_TRUE(s->glyphBoxes.empty());

  auto cut = sprite();
  cut->style.heightLimit = 20;
  layout(cut.get(), "ab\ncd");
  EXPECT_EQ(cut->glyphBoxes.size(), 2u);
  EXPECT_EQ(vertices(cut.get()).size(), 8u);
  EXPECT_EQ(cut->bounds[3], 36);
}

TEST_F(FontTest, PositionMarksAndCodeTags) {
  auto s = sprite();
  layout(s.get(), "ab<pos/here>c<code/0x41><code/0xd800><code/0>", 0);
  ASSERT_EQ(s->glyphBoxes.size(), 4u);
  ASSERT_EQ(s->positionMarks.count(hashName("here")), 1u);
  EXPECT_EQ(s->positionMarks[hashName("here")].x, 16);
  EXPECT_EQ(s->glyphBoxes[3].width, 8);
}

// A code tag's character is laid out as a character even when it is "<":
// read as the start of a tag, it took the text after it along and no "<"
// could be written.
TEST_F(FontTest, ACodeTagForATagStartLaysTheCharacterOut) {
  auto s = sprite();
  layout(s.get(), "<code/60>code/60>", 0);
  EXPECT_EQ(s->glyphBoxes.size(), 9u);
  auto twice = sprite();
  layout(twice.get(), "<code/0x3c><code/0x3c>size/30>A", 0);
  EXPECT_EQ(twice->glyphBoxes.size(), 11u) << "both characters, then the text after them as it stands";
}

// A size no glyph of which an atlas holds leaves the size as it was.
TEST_F(FontTest, SizeTagsOutsideAnAtlasAreDropped) {
  for (const char* text : {"<size/1e10>A", "<size/-4>A", "<size/0>A", "<size/4096>A", "<size/nan>A"}) {
    auto s = sprite();
    layout(s.get(), text, 0);
    ASSERT_EQ(s->glyphBoxes.size(), 1u) << text;
    EXPECT_EQ(s->glyphBoxes[0].width, 8) << text;
  }
  auto largest = sprite();
  layout(largest.get(), "<size/2048>A", 0);
  ASSERT_EQ(largest->glyphBoxes.size(), 1u);
  EXPECT_EQ(largest->glyphBoxes[0].width, 1024);
}

TEST_F(FontTest, UnchangedTextUploadsNothingAndSpritesShareRectangles) {
  auto a = sprite(), b = sprite();
  commandIds();
  layout(a.get(), "hello");
  // The atlas clear, then the four distinct letters.
  EXPECT_EQ(texelWrites(), 5u);
  layout(a.get(), "hello");
  EXPECT_EQ(texelWrites(), 0u);
  layout(b.get(), "oh");
  EXPECT_EQ(texelWrites(), 0u);
  ASSERT_EQ(mFonts->atlases().size(), 1u);
  EXPECT_EQ(a->atlas, b->atlas);
  for (auto& e : b->glyphRects) EXPECT_EQ(a->glyphRects[e.first], e.second);
  // A letter no longer shown by anyone leaves the atlas.
  layout(a.get(), "hell");
  layout(b.get(), "h");
  EXPECT_EQ(a->atlas->glyphRects.size(), 3u);
}

TEST_F(FontTest, CharactersWithoutAnyGlyphTakeNoRoomAndMakeNoAtlases) {
  missing = "~?";
  auto s = sprite();
  for (int i = 0; i < 3; ++i) layout(s.get(), "a~b~");
  EXPECT_EQ(s->glyphBoxes.size(), 2u);
  EXPECT_EQ(mFonts->atlases().size(), 1u);
  missing = "~";
  auto q = sprite();
  q->style.size = 20;  // a new glyph list, so the new source applies
  layout(q.get(), "~");
  ASSERT_EQ(q->glyphBoxes.size(), 1u);
  EXPECT_EQ(q->glyphBoxes[0].width, 10);
}

TEST_F(FontTest, ANewAtlasIsClearedBeforeAnyGlyph) {
  commandIds();
  auto s = sprite();
  layout(s.get(), "x");
  std::vector<uint32_t> texCmds;
  for (uint32_t id : commandIds())
    if (id == G::CmdCreateTex::kId || id == G::CmdWriteTex::kId) texCmds.push_back(id);
  EXPECT_EQ(texCmds, (std::vector<uint32_t>{G::CmdCreateTex::kId, G::CmdWriteTex::kId, G::CmdWriteTex::kId}));
}

TEST_F(FontTest, NoGlyphListKeepsThePreviousGeometry) {
  auto s = sprite();
  layout(s.get(), "ab");
  QelSharedBuffer* before = s->sprite->cells();
  s->style.fontName = "unregistered";
  layout(s.get(), "abc");
  EXPECT_EQ(s->sprite->cells(), before);
  EXPECT_TRUE(s->glyphBoxes.empty());
  EXPECT_EQ(s->bounds[3], 0);
}

}  // namespace
