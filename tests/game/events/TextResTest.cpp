// Text tables: lookups by label, page and language on images the table writer
// builds, the search trees' layout and unsigned order, the object form round
// trip, and images that break the layout.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextRes.h"
#include "game/events/record/TextTableImage.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace {

using qeltexttable::Bytes;
using qeltexttable::section;

// Most tests follow one path: a source is described in code, the table writer turns it into image
// bytes, bufferOf copies them into a shared buffer, and setImage checks the layout before any
// lookup reads it. The damage tests change single words of a good image with put32, at offsets
// read from the image's own head with get32. Each test builds its own table, so no state passes
// between them.
QelSharedBuffer::SPtr bufferOf(const Bytes& bytes) {
  QelSharedBuffer::SPtr b(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
  // The guard matters because an empty vector may return a null pointer, which memcpy must not be
  // given even for zero bytes.
  if (!bytes.empty()) std::memcpy(b->data(), bytes.data(), bytes.size());
  return b;
}

Bytes bytesOf(const QelSharedBuffer& b) { return Bytes(b.data(), b.data() + b.size()); }

// Languages ja and en; "A-01" has three pages, the second empty in English
// and the third without English; "TAGONLY" has text in Japanese only;
// "EMPTY" has no English text on any page; "NOTAG" has text but no tag.
qeltexttable::Source talkTable() {
  const std::vector<std::string> ja_en = {"ja", "en"};
  qeltexttable::Source s;
  s.languages = ja_en;
  s.sections.push_back(
      section("A-01", ja_en, {{"<name a>", {"konnichiwa", "Hello"}}, {"<face 2>", {"ni", ""}}, {"<t3>", {"san"}}}));
  s.sections.push_back(section("TAGONLY", ja_en, {{"<tag>", {"nihongo"}}}));
  s.sections.push_back(section("EMPTY", ja_en, {{"<x>", {"a", ""}}, {"<y>", {"b"}}}));
  s.sections.push_back(section("NOTAG", ja_en, {{"", {"nashi", "Untagged"}}}));
  return s;
}

cTextRes::SPtr tableOf(const Bytes& image) {
  cTextRes::SPtr t(new cTextRes);
  // EXPECT is used because gtest's ASSERT needs a function returning void. After a refusal the
  // caller goes on with a table that has no image.
  EXPECT_TRUE(t->setImage(bufferOf(image)));
  return t;
}

// Writes the low byte first, so 0x12345678 is stored as 78 56 34 12. Four bytes must be left from
// `at` on.
void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const Bytes& b, size_t at) { return TextTable::readU32(b.data() + at); }

}  // namespace

TEST(TextTable, LabelLookupsGiveTheTagFollowedByTheText) {
  cTextRes::SPtr t = tableOf(qeltexttable::image(talkTable()));
  struct Case {
    const char* label;
    const char* language;
    const char* text;
  };
  // The tag belongs to the page and not to a language, so a known label gives its tag even when
  // the language is unknown, null or without text. Only an unknown or null label gives nothing.
  const Case cases[] = {
      {"A-01", "en", "<name a>Hello"}, {"A-01", "ja", "<name a>konnichiwa"},
      {"TAGONLY", "en", "<tag>"},      {"NOTAG", "en", "Untagged"},
      {"MISSING", "en", ""},           {"A-01", "fr", "<name a>"},
      {"A-01", nullptr, "<name a>"},   {nullptr, "en", ""},
  };
  for (const Case& c : cases) {
    QelString text = t->getText(c.label, c.language);
    // The null checks are needed because streaming a null char pointer is undefined.
    EXPECT_STREQ(text.c_str(), c.text) << (c.label ? c.label : "null") << " in " << (c.language ? c.language : "null");
  }
}

TEST(TextTable, PageLookupsSkipPagesWithoutText) {
  cTextRes::SPtr t = tableOf(qeltexttable::image(talkTable()));
  struct Case {
    const char* label;
    const char* language;
    int32_t from;
    const char* text;
    int32_t page;
  };
  // The page goes in as the place to start and comes out as the page found. When no later page has
  // text it comes out as the page count: EMPTY has two pages, so a search from 0 ends at 2.
  const Case cases[] = {
      {"A-01", "en", 0, "<name a>Hello", 0},
      {"A-01", "en", 1, "", 3},  // page 1 is empty and page 2 has no English text
      {"A-01", "ja", 1, "<face 2>ni", 1},
      {"A-01", "ja", 2, "<t3>san", 2},
      {"A-01", "ja", 5, "", 5},  // already past the end: left as it is
      {"EMPTY", "en", 0, "", 2},
      {"NOTAG", "en", 0, "Untagged", 0},
      {"MISSING", "en", 4, "", 4},  // an unknown label leaves the page alone
  };
  for (const Case& c : cases) {
    int32_t page = c.from;
    QelString text = t->getPageText(c.label, c.language, page);
    EXPECT_STREQ(text.c_str(), c.text) << c.label << " " << c.language << " from page " << c.from;
    EXPECT_EQ(page, c.page) << c.label << " " << c.language << " from page " << c.from;
  }
}

TEST(TextTable, TreesAreInPreOrderOverTheSortedKeys) {
  // build(0, 2, 5): 2, then build(0, 1, 2): 1, 0, then build(3, 4, 5): 4, 3.
  const std::vector<TextTable::TreeSlot> tree = TextTable::treeOrder(5);
  // The root is the middle key, (0 + 5) / 2 = 2. Its left half fills slots 1 and 2 directly after
  // it, so its right child lands in slot 3. A child of -1 means there is none.
  const uint32_t sorted[] = {2, 1, 0, 4, 3};
  const int32_t left[] = {1, 2, -1, 4, -1};
  const int32_t right[] = {3, -1, -1, -1, -1};
  ASSERT_EQ(tree.size(), 5u);
  for (size_t i = 0; i < tree.size(); ++i) {
    EXPECT_EQ(tree[i].sorted, sorted[i]) << "slot " << i;
    EXPECT_EQ(tree[i].left, left[i]) << "slot " << i;
    EXPECT_EQ(tree[i].right, right[i]) << "slot " << i;
  }
  // A paragraph is keyed by the hash of label, page and language joined with colons, so one tree
  // serves all sections.
  EXPECT_EQ(TextTable::paragraphKey("A-01", 2, "en"), hashName("A-01:2:en"));
}

TEST(TextTable, TheWrittenLayoutFollowsTheHeadAndTables) {
  const Bytes image = qeltexttable::image(talkTable());
  EXPECT_EQ(get32(image, 0), TextTable::kMagic);
  // The directory starts at 8 and holds a count and an offset for each of four tables, 4 * 8 = 32
  // bytes, so the first table starts at 40.
  EXPECT_EQ(get32(image, 4), 8u);
  // Languages, sections, pages and paragraphs. The pages are 3 + 1 + 2 + 1 = 7 and the paragraphs
  // 5 + 1 + 3 + 2 = 11; an empty text counts as a paragraph, an absent one does not.
  const uint32_t counts[] = {2, 4, 7, 11};
  uint32_t offset = 40;
  for (uint32_t t = 0; t < 4; ++t) {
    EXPECT_EQ(get32(image, 8 + 8 * t), counts[t]) << "table " << t;
    EXPECT_EQ(get32(image, 12 + 8 * t), offset) << "table " << t;
    // Every table must begin exactly where the one before it ends, without padding.
    offset += counts[t] * TextTable::kRecordSize[t];
  }
  // Languages in ascending hash order, first in the pool.
  const bool jaFirst = hashName("ja") < hashName("en");
  // The first word of a language record is the offset of its code, so this follows the record at
  // 40 into the pool.
  EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + get32(image, 40)), jaFirst ? "ja" : "en");
  EXPECT_EQ(get32(image, 40), offset) << "the pool follows the paragraph table";
}

TEST(TextTable, KeysCompareUnsignedInBuildAndSearch) {
  // Enough labels that hashes on both sides of 0x80000000 meet in one tree.
  qeltexttable::Source s;
  s.languages = {"en"};
  bool low = false, high = false;
  for (int i = 0; i < 200; ++i) {
    const std::string label = "L" + std::to_string(i);
    s.sections.push_back(section(label, {"en"}, {{"", {"text " + std::to_string(i)}}}));
    (hashName(label.c_str()) >= 0x80000000u ? high : low) = true;
  }
  // Guards the test itself: if all hashes lay on one side of 0x80000000, signed and unsigned order
  // would agree and the lookups would prove nothing.
  ASSERT_TRUE(low && high);
  cTextRes::SPtr t = tableOf(qeltexttable::image(s));
  for (int i = 0; i < 200; ++i) {
    const std::string label = "L" + std::to_string(i);
    EXPECT_STREQ(t->getText(label.c_str(), "en").c_str(), ("text " + std::to_string(i)).c_str()) << label;
  }
}

TEST(TextTable, OfTwoLabelsThatHashAlikeTheFirstOnThePathWins) {
  // The whole test rests on these two labels having the same hash, so that is made sure of first.
  ASSERT_EQ(hashName("T_AT0QF"), hashName("T_LAF0A"));
  qeltexttable::Source s;
  s.languages = {"en"};
  s.sections.push_back(section("T_AT0QF", {"en"}, {{"<first>", {}}}));
  s.sections.push_back(section("T_LAF0A", {"en"}, {{"<second>", {}}}));
  cTextRes::SPtr t = tableOf(qeltexttable::image(s));
  // Two equal keys: the root is the second of the sorted pair.
  EXPECT_STREQ(t->getText("T_AT0QF", "en").c_str(), "<second>");
  // The search compares hashes and not label texts, so either label stops at the root and
  // "<first>" is not reached.
  EXPECT_STREQ(t->getText("T_LAF0A", "en").c_str(), "<second>");
}

TEST(TextTable, LanguagesAreSelectedOnlyWhenTheTableCarriesThem) {
  cTextRes::SPtr t = tableOf(qeltexttable::image(talkTable()));
  EXPECT_EQ(t->mLanguageCount, 2);
  // Setting an image selects no language; the index stays -1 until a selectLanguage call succeeds.
  EXPECT_EQ(t->mCurrentLanguage, -1);
  EXPECT_TRUE(t->selectLanguage(1, "en"));
  EXPECT_EQ(t->mCurrentLanguage, 1);
  EXPECT_FALSE(t->selectLanguage(7, "ru"));
  EXPECT_EQ(t->mCurrentLanguage, 1) << "a code the table lacks keeps the current language";
  EXPECT_TRUE(t->selectLanguage(1, "ru")) << "the current index is accepted at once";
  t->addLanguage("en");
  EXPECT_EQ(t->mLanguageCount, 2) << "a code already present is not added twice";
}

TEST(TextTable, SetImageRefusesNullAndUnknownMagicAndKeepsTheOldImage) {
  Bytes image = qeltexttable::image(talkTable());
  cTextRes::SPtr t = tableOf(image);
  const QelSharedBuffer::SPtr kept = t->image();
  EXPECT_FALSE(t->setImage(nullptr));
  Bytes wrong = image;
  // Only the magic differs from the good image, so the refusal can have no other cause.
  put32(wrong, 0, 0x12345678u);
  std::string reason;
  EXPECT_FALSE(t->setImage(bufferOf(wrong), &reason));
  EXPECT_NE(reason.find("magic"), std::string::npos) << reason;
  // Compares the pointers: a refused image must leave the very same buffer in place.
  EXPECT_EQ(t->image(), kept);
  EXPECT_TRUE(t->setImage(kept)) << "the same buffer again";
  Bytes alt = image;
  put32(alt, 0, TextTable::kMagicAlt);
  cTextRes::SPtr other = tableOf(alt);
  EXPECT_STREQ(other->getText("A-01", "en").c_str(), "<name a>Hello") << "the second magic reads the same";
  t->dropImage();
  EXPECT_STREQ(t->getText("A-01", "en").c_str(), "");
}

TEST(TextTable, TheObjectFormWritesTheSameImageBack) {
  const Bytes image = qeltexttable::image(talkTable());
  cTextRes::SPtr t = tableOf(image);
  // Takes the image apart into section, page and paragraph objects and lets it go, and the lookups
  // read only the image. Packing it again brings them back.
  t->setForm(cTextRes::kObjects);
  EXPECT_EQ(t->image(), nullptr);
  EXPECT_STREQ(t->getText("A-01", "en").c_str(), "") << "the object form has no lookups";
  ASSERT_EQ(t->mSectionCount, 4);
  const cTextSection& a = *t->mSections.at(hashName("A-01"));
  ASSERT_EQ(a.mPages.size(), 3u);
  // An absent paragraph and an empty one are different things here. If the object form mixed them
  // up, the image packed from it would not match byte for byte.
  EXPECT_EQ(a.mPages[2]->mParagraphs.count(hashName("en")), 0u) << "no English text on the third page";
  EXPECT_EQ(a.mPages[1]->mParagraphs.count(hashName("en")), 1u) << "an empty text is still a paragraph";
  t->setForm(cTextRes::kPacked);
  ASSERT_NE(t->image(), nullptr);
  EXPECT_EQ(bytesOf(*t->image()), image);
  EXPECT_EQ(t->mSectionCount, 0);
  EXPECT_STREQ(t->getText("A-01", "en").c_str(), "<name a>Hello");
}

TEST(TextTable, DamagedImagesAreRefusedWhole) {
  const Bytes good = qeltexttable::image(talkTable());
  // Directory entry t has its count at 8 + 8 * t and its offset at 12 + 8 * t, so the section
  // table (1) is found at 20, and the paragraph table (3) at 36 with its count at 32.
  const size_t sections = get32(good, 20), paragraphs = get32(good, 36);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // Several values are the first ones out of range: with 4 sections, 7 pages and 11 paragraphs the
  // last valid indexes are 3, 6 and 10. For a child, -1 is the one negative value allowed, so -2
  // must be refused.
  const Case cases[] = {
      {"directory past the end", 4, 0xFFFFFFF0u},
      {"section table past the end", 20, static_cast<uint32_t>(good.size())},
      {"paragraph count too large", 32, 1000},
      {"section child past its table", sections + 4, 4},
      {"section child -2", sections + 8, 0xFFFFFFFEu},
      {"section pages past the page table", sections + 12, 99},
      {"section first page past the page table", sections + 16, 7},
      {"label offset past the end", sections + 20, static_cast<uint32_t>(good.size())},
      {"paragraph child past its table", paragraphs + 4, 11},
      {"text offset past the end", paragraphs + 12, 0x7FFFFFFFu},
  };
  for (const Case& c : cases) {
    // A new copy for each case keeps the damage to one word, so a refusal belongs to that word.
    Bytes bad = good;
    put32(bad, c.at, c.value);
    cTextRes t;
    std::string reason;
    EXPECT_FALSE(t.setImage(bufferOf(bad), &reason)) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
    EXPECT_STREQ(t.getText("A-01", "en").c_str(), "") << c.what;
  }
  cTextRes t;
  // 30 bytes are fewer than the 40 that the head and directory take.
  EXPECT_FALSE(t.setImage(bufferOf(Bytes(good.begin(), good.begin() + 30)))) << "a cut head";
  Bytes unterminated = good;
  // The last byte of the image is the zero that ends the last string in the pool.
  unterminated.back() = 'x';
  EXPECT_FALSE(t.setImage(bufferOf(unterminated))) << "the last string runs off the end";
}

TEST(TextTable, ACyclicTreeEndsTheSearch) {
  // Every child index stays inside its table, but the root's right child
  // points back at the root: a search for an absent key must still end.
  Bytes image = qeltexttable::image(talkTable());
  const size_t sections = get32(image, 20), paragraphs = get32(image, 36);
  // Slot 0 is the root, as the trees are in pre-order, and both its children become 0. That is a
  // valid index, so the range checks accept the image and the search itself has to stop.
  put32(image, sections + 4, 0);
  put32(image, sections + 8, 0);
  put32(image, paragraphs + 4, 0);
  put32(image, paragraphs + 8, 0);
  cTextRes::SPtr t = tableOf(image);
  int32_t page = 0;
  EXPECT_STREQ(t->getPageText("NOT THERE", "en", page).c_str(), "");
  EXPECT_STREQ(t->getText("NOT THERE", "en").c_str(), "");
}
