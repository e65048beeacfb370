// Text sprites in a running scene: the language column they read, the font
// and scale the language chooses, named tags, alignment, and how they are
// linked, drawn and sorted. The outline font is the distribution's Gothic
// face; the bitmap font is rendered from it with the font writer.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/graphics/scene/QelSceneObject.h"
#include "engine/platform/resource/QelResObject.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cDispSortManager.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/objseq/QelFaceFontWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace {

// The face the bitmap font is rendered from. addBitmapFont fails its assertion, and so the test,
// when the face cannot be rendered from this path.
constexpr const char* kGothic = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

// Every test starts with a running scene, the table talk.tb2 and the font BMPFont12.bfb, both
// built in memory by the writers. The sprites are never handed either object: they find the table
// and the font by name, so the names given here must match the ones the tests use.
class TextSpriteTest : public GameTest {
 protected:
  // Set in the constructor because the test framework runs it before SetUp, so the list is filled
  // by the time GameTest::SetUp runs.
  TextSpriteTest() { mExtraSingletons = {"QelSFontEng"}; }
  void SetUp() override {
    GameTest::SetUp();
    qeltexttable::Source s;
    // The order of the codes gives the columns: "ja" is column 0 and "en" is column 1, the numbers
    // getLangIndex is checked against.
    s.languages = {"ja", "en"};
    s.sections.push_back(qeltexttable::section("HELLO", s.languages, {{"", {"konnichiwa", "Hello"}}}));
    // The English text of page 0 is left empty on purpose: it makes a search from page 0 move on
    // to page 1.
    s.sections.push_back(qeltexttable::section("LINES", s.languages, {{"", {"ichi", ""}}, {"", {"ni", "two"}}}));
    const qeltexttable::Bytes image = qeltexttable::image(s);
    QelSharedBuffer::SPtr buffer(new QelSharedBuffer(static_cast<int32_t>(image.size())));
    std::memcpy(buffer->data(), image.data(), image.size());
    cTextRes* table = new cTextRes;
    ASSERT_TRUE(table->setImage(buffer));
    mTable = new QelResObject("talk.tb2", table);
    mTable->setReady(true);
    addBitmapFont();
    startScene<cScene>();
    frames(1);
  }
  void TearDown() override {
    // Both resources are let go before the base class takes its environment down.
    mTable.reset();
    mFont.reset();
    GameTest::TearDown();
  }
  void addBitmapFont() {
    qelgfxwriter::Font font;
    std::string why;
    // The ten characters cover the texts whose glyphs are counted in the bitmap font, "Bob!" and
    // "Hello!". A new text there needs its characters added here for both languages.
    ASSERT_TRUE(
        qelgfxwriter::renderFaceFont({kGothic, 12, 256, {{"ja", "ABCHBbelo!"}, {"en", "ABCHBbelo!"}}, true}, font, why))
        << why;
    const qelgfxwriter::Bytes bytes = qelgfxwriter::writeFont(font);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(file->data(), bytes.data(), bytes.size());
    mFont = new QelResBMPFont("BMPFont12.bfb");
    ASSERT_TRUE(qelBuildBMPFont(*mFont, *file, why)) << why;
  }
  cTextSprite* sprite(const char* table = "talk.tb2") { return mScene->createTextSprite(table); }
  // Counts the boxes the last layout made, not the characters of the stored text. The two differ
  // when a text is stored without being laid out, or when a tag is replaced by its value.
  static size_t glyphs(cTextSprite* t) { return t->sprite()->glyphBoxes.size(); }

  QelResObject::SPtr mTable;
  QelResBMPFont::SPtr mFont;
};

}  // namespace

// The link is kept as a hash of the bare file name, so "Text/talk.tb2" and "talk.tb2" give the
// same table. A hash that is not found returns false and leaves the old link, while 0 is a valid
// request that removes it.
TEST_F(TextSpriteTest, TheTableIsLinkedByItsFileNameWhileItIsInThePool) {
  cTextSprite* t = sprite("Text/talk.tb2");
  EXPECT_EQ(t->table(), cTextRes::castFrom(mTable->payload())) << "the folders do not count";
  EXPECT_FALSE(t->setTextTable(hashName("none.tb2")));
  EXPECT_EQ(t->mTableHash, hashName("talk.tb2")) << "an unknown table changes nothing";
  EXPECT_TRUE(t->setTextTable(0));
  EXPECT_EQ(t->table(), nullptr);
  EXPECT_FALSE(t->setTextByLabel(0, 0, "HELLO")) << "no table";
  EXPECT_EQ(sprite("none.tb2")->table(), nullptr);
}

// The application's language is looked up among the table's own columns, then the fallback is
// tried the same way. Language 7 with fallback 1 goes from "ru", which has no column, to "en", so
// the text is "Hello" and the column 1. With neither usable, the column is -1 and the text is
// empty.
TEST_F(TextSpriteTest, TheLanguageColumnFallsBackAndOtherwiseShowsNothing) {
  struct Case {
    int32_t language, fallback;
    const char* text;
    int32_t column;
  };
  const Case cases[] = {
      {1, -1, "Hello", 1}, {0, -1, "konnichiwa", 0},
      {7, -1, "", -1},     // "ru" is not in the table and there is no fallback
      {7, 1, "Hello", 1},  // the fallback's column
      {7, 20, "", -1},     // a fallback outside the language table
  };
  for (const Case& c : cases) {
    const std::string what = "language " + std::to_string(c.language) + " fallback " + std::to_string(c.fallback);
    mApp->setLanguage(c.language);
    mApp->setFallbackLanguage(c.fallback);
    // A new sprite for each case, so an empty result cannot be confused with text left by the case
    // before.
    cTextSprite* t = sprite();
    // The call succeeds even where no column is usable, because an empty text is still laid out.
    // The return value therefore does not tell whether the label gave any text.
    EXPECT_TRUE(t->setTextByLabel(0, 0, "HELLO")) << what << ": the layout's result";
    EXPECT_STREQ(t->mText.c_str(), c.text) << what;
    EXPECT_EQ(t->getLangIndex(), c.column) << what;
  }
}

// The second argument is the page to start from, not the page to return. From page 0 the empty
// English entry is skipped and page 1 gives "two"; page 2 is past the end and gives an empty
// string, as does a null label.
TEST_F(TextSpriteTest, PagesAreReadFromTheGivenPageOn) {
  mApp->setLanguage(1);
  cTextSprite* t = sprite();
  EXPECT_STREQ(t->getTextByLabel("LINES", 0).c_str(), "two") << "page 0 has no English text";
  EXPECT_STREQ(t->getTextByLabel("LINES", 2).c_str(), "");
  EXPECT_STREQ(t->getTextByLabel(nullptr, 0).c_str(), "");
  mApp->setLanguage(7);
  EXPECT_STREQ(t->getTextByLabel("LINES", 0).c_str(), "") << "no usable language";
}

// Kind -1 leaves the font to the language and the application's choice, and overwrites the style's
// font name, with an empty name for the outline font. Kinds 0 and 1 force bitmap and outline and
// keep the name. The scale is the wanted size over the font's pixel size: 16 / 8 = 2 for font
// index 1, 12 / 64 = 0.1875 for the outline font. Index 9 gives the same font as index 0.
TEST_F(TextSpriteTest, TheLanguageChoosesTheFontUnlessAKindIsSet) {
  struct Case {
    const char* what;
    int32_t language, choice, kind, index;
    float size;
    const char* fontName;
    float pixelSize;
  };
  const Case cases[] = {
      {"English, bitmap choice", 1, 0, -1, 0, 12.0f, "BMPFont12.bfb", 12.0f},
      {"English, outline choice", 1, 1, -1, 0, 12.0f, "", 64.0f},
      {"French is always outline", 2, 0, -1, 0, 12.0f, "", 64.0f},
      {"font index 1", 0, 0, -1, 1, 16.0f, "BMPFont12.bfb", 8.0f},
      {"font index outside the table", 0, 0, -1, 9, 12.0f, "BMPFont12.bfb", 12.0f},
      {"explicit bitmap keeps the name", 2, 0, 0, 0, 24.0f, "Preset.bfb", 12.0f},
      {"explicit outline keeps the name", 0, 0, 1, 0, 32.0f, "Preset.bfb", 64.0f},
  };
  for (const Case& c : cases) {
    mApp->setLanguage(c.language);
    mApp->mFontChoice = c.choice;
    cTextSprite* t = sprite();
    // A name no font choice produces, so the check below shows whether setText replaced it or left
    // it.
    t->sprite()->style.fontName = "Preset.bfb";
    t->mFontKind = c.kind;
    t->mFontIndex = c.index;
    t->mSize = c.size;
    // Set before setText, which writes the scale into the diagonal of this same matrix and must
    // not disturb the translation in elements 12 and 13.
    t->mLocalMatrix.setTranslation(QelVec3(5.0f, -7.0f, 0.0f));
    EXPECT_TRUE(t->setText(1, 1, "ABC")) << c.what;
    EXPECT_STREQ(t->sprite()->style.fontName.c_str(), c.fontName) << c.what;
    EXPECT_EQ(t->sprite()->style.size, c.pixelSize) << c.what;
    EXPECT_FLOAT_EQ(t->mScale, c.size / c.pixelSize) << c.what;
    EXPECT_FLOAT_EQ(t->mLocalMatrix[0], t->mScale) << c.what;
    EXPECT_FLOAT_EQ(t->mLocalMatrix[10], t->mScale) << c.what;
    EXPECT_EQ(t->mLocalMatrix[12], 5.0f) << c.what << ": the position stays";
    EXPECT_EQ(t->mLocalMatrix[13], -7.0f) << c.what << ": the position stays";
  }
}

// Alignments run from 0 to 2 on both axes. The text is stored even when an alignment is refused,
// so after a false return mText holds "AB" while the five glyphs of "Hello" are still the ones
// laid out. A null text counts as an empty one.
TEST_F(TextSpriteTest, AlignmentAboveTwoKeepsTheLayoutAndStoresTheText) {
  mApp->setLanguage(1);
  mApp->mFontChoice = 1;
  cTextSprite* t = sprite();
  ASSERT_TRUE(t->setText(0, 0, "Hello"));
  ASSERT_EQ(glyphs(t), 5u);
  EXPECT_FALSE(t->setText(3, 0, "AB"));
  EXPECT_FALSE(t->setText(0, 3, "AB"));
  EXPECT_STREQ(t->mText.c_str(), "AB");
  EXPECT_EQ(glyphs(t), 5u) << "nothing laid out";
  EXPECT_TRUE(t->setText(0, 0, nullptr));
  EXPECT_STREQ(t->mText.c_str(), "");
}

// An argument without a table hash is put in as it stands; with one, its value is a label looked
// up in that table. "<var/who>!" becomes "Bob!" with 4 glyphs or "Hello!" with 6, and only "!" is
// left when the table is not loaded.
TEST_F(TextSpriteTest, NamedTagsTakeLiteralAndTableValues) {
  mApp->setLanguage(1);
  // Both fonts are run through the same tags, since each has to replace them in its own layout.
  for (int32_t choice : {1, 0}) {
    mApp->mFontChoice = choice;
    // No table name is given to the sprite, so "HELLO" has to be found through the argument's own
    // hash.
    cTextSprite* t = sprite(nullptr);
    const std::string font = choice ? "outline" : "bitmap";
    const cTextSprite::FormatArg literal[] = {{"who", "Bob"}};
    ASSERT_TRUE(t->setText(0, 0, "<var/who>!", std::begin(literal), std::end(literal)));
    EXPECT_EQ(glyphs(t), 4u) << font << ": Bob!";
    const cTextSprite::FormatArg fromTable[] = {{"who", "HELLO", hashName("talk.tb2")}};
    ASSERT_TRUE(t->setText(0, 0, "<var/who>!", std::begin(fromTable), std::end(fromTable)));
    EXPECT_EQ(glyphs(t), 6u) << font << ": Hello!";
    const cTextSprite::FormatArg notLoaded[] = {{"who", "HELLO", hashName("none.tb2")}};
    ASSERT_TRUE(t->setText(0, 0, "<var/who>!", std::begin(notLoaded), std::end(notLoaded)));
    EXPECT_EQ(glyphs(t), 1u) << font << ": a table that is not loaded gives no value";
  }
}

// The pass index picks both the layer the sprite is linked into and its depth. For 29 the world
// depth is 1000 - 29 * 64.51613, about -870.97; the scene's own depth is taken off because the
// sprite's matrix is relative to its parent.
TEST_F(TextSpriteTest, EachFrameTheTextIsLinkedAtItsPassIndexAndSortedByIt) {
  cTextSprite* t = sprite();
  t->mPassIndex = 29;
  frames(1);
  QelSceneGraph* graph = t->textLayer();
  ASSERT_EQ(graph, mScene->context().mSceneGraph);
  EXPECT_EQ(graph->layerHead(29)->mNext, t->sprite()->sprite.get());
  EXPECT_FLOAT_EQ(t->mLocalMatrix[14], 1000.0f - 29 * 64.51613f - mScene->mParams.getWorldMatrix()[14]);
  t->detach();
  // The sort entry goes away in the frame after the detach, so the count is read only after this
  // step.
  frames(1);
  EXPECT_EQ(mScene->getDispSortManager()->findSortData(mScene.get())->mTextEntries.size(), 0u)
      << "a gone sprite leaves the sort";
}

// The current scene is cleared before the sprite is constructed, and the sprite is then hung under
// the scene only so that it gets a frame to run.
TEST_F(TextSpriteTest, WithoutASceneTheSpriteEndsInItsFirstFrame) {
  QelSSceneContext::getInstance()->setCurrent(nullptr);
  // The shared pointer keeps the sprite alive after it has detached itself, so its parent can
  // still be read below.
  cTextSprite::SPtr lone(new cTextSprite);
  mScene->addChild(lone.get());
  EXPECT_EQ(lone->textLayer(), nullptr);
  frames(1);
  EXPECT_EQ(lone->getParent(), nullptr) << "ended and detached";
}

// A HUD sprite takes its parent and context word from the owner and is sorted in the owner's
// group, not the scene's. The part of the table name before the colon does not affect the lookup.
TEST_F(TextSpriteTest, AHudTextSpriteHangsFromItsOwner) {
  cWork* owner = place(new cWork, 18);
  owner->setContextWord(7);
  cTextSprite* t = createTextSprite(owner, "Menus:talk.tb2");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getParent(), owner);
  EXPECT_EQ(t->QelObjParams::mParent, owner);
  EXPECT_EQ(t->getContextWord(), 7u);
  EXPECT_TRUE(t->mHud);
  EXPECT_NE(t->table(), nullptr);
  // A null table name still makes a sprite, the second entry counted in the owner's sort group
  // below. A null owner makes none.
  EXPECT_EQ(createTextSprite(owner, nullptr)->table(), nullptr);
  EXPECT_EQ(createTextSprite(nullptr, "talk.tb2"), nullptr);
  cDispSortData* group = mScene->getDispSortManager()->findSortData(owner);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->mTextEntries.size(), 2u);
}
