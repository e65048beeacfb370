#pragma once
// One loaded text table. A label names a section, a section is a list of
// pages, and a page has one tag shared by every language plus one text per
// language; a lookup gives the tag followed by the text. The normal form is
// the packed image (game/events/record/TextTableImage.h), searched in place;
// the editable object form of sections, pages and paragraphs is built from
// it and written back into the same layout. An image is checked whole before
// it is kept, so lookups never leave it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object/QelObject.h"
#include "engine/core/text/QelString.h"
#include "engine/platform/storage/QelSharedBuffer.h"

class cTextParagraph : public QelObject {
  QEL_DECLARE_DTI(cTextParagraph)
 public:
  using SPtr = QelTSharedPointer<cTextParagraph>;
  void collectProperties(std::vector<QelPropertyInfo>& list) override;
  QelString mText;
};

class cTextPage : public QelObject {
  QEL_DECLARE_DTI(cTextPage)
 public:
  using SPtr = QelTSharedPointer<cTextPage>;
  void collectProperties(std::vector<QelPropertyInfo>& list) override;
  QelString mTag;
  // By the hash of the language code.
  std::map<uint32_t, cTextParagraph::SPtr> mParagraphs;
};

class cTextSection : public QelObject {
  QEL_DECLARE_DTI(cTextSection)
 public:
  using SPtr = QelTSharedPointer<cTextSection>;
  void collectProperties(std::vector<QelPropertyInfo>& list) override;
  QelString mLabel;
  std::vector<cTextPage::SPtr> mPages;
};

class cTextRes : public QelObject {
  QEL_DECLARE_DTI(cTextRes)
 public:
  using SPtr = QelTSharedPointer<cTextRes>;
  enum Form : int32_t { kPacked = 0, kObjects = 1 };

  // The table loaded under the name hash of its file name (without folders),
  // or null.
  static cTextRes* find(uint32_t fileNameHash);

  void collectProperties(std::vector<QelPropertyInfo>& list) override;

  // Keeps the image and takes its languages. False, changing nothing, for a
  // null buffer or an image that breaks the layout (the fault in `reason`
  // when given); true at once for the buffer already kept.
  bool setImage(const QelSharedBuffer::SPtr& buffer, std::string* reason = nullptr);
  // Inserts the code under its hash; an earlier code of the hash stays.
  void addLanguage(const QelString& code);
  void dropImage();
  // Makes the index current when the table carries the code; true at once
  // for the current index.
  bool selectLanguage(int32_t index, const char* code);
  bool hasLanguage(uint32_t codeHash) const { return mLanguages.count(codeHash) != 0; }

  // The first page's tag followed by its text in the language; empty in the
  // object form, without an image or for an unknown label.
  QelString getText(const char* label, const char* language) const;
  // The first page at or after `page` whose text in the language is not
  // empty: its tag and text, with `page` moved to it. When none is left the
  // text is empty and `page` is the page count; an unknown label leaves
  // `page` alone.
  QelString getPageText(const char* label, const char* language, int32_t& page) const;
  // 1 builds the object form from the image and drops the image; 0 writes a
  // new image from the sections (when there are any) and clears them.
  void setForm(int32_t form);

  int32_t mForm = kPacked;
  std::map<uint32_t, cTextSection::SPtr> mSections;
  int32_t mSectionCount = 0;
  std::map<uint32_t, QelString> mLanguages;
  int32_t mLanguageCount = 0;
  int32_t mCurrentLanguage = -1;

  const QelSharedBuffer::SPtr& image() const { return mImage; }

 private:
  // The section and paragraph records of a key, or null.
  const uint8_t* findSection(uint32_t labelHash) const;
  const uint8_t* findParagraph(uint32_t key) const;
  // A string of the image (checked to end inside it).
  const char* string(uint32_t offset) const;
  void buildObjects();

  QelSharedBuffer::SPtr mImage;
  const uint8_t* mHead = nullptr;
  const uint8_t* mDirectory = nullptr;
  const uint8_t* mLanguageTable = nullptr;
  const uint8_t* mSectionTable = nullptr;
  const uint8_t* mPageTable = nullptr;
  const uint8_t* mParagraphTable = nullptr;
};
