#include "game/events/cTextRes.h"

#include <cstring>

#include "engine/core/data/QelPropertyBuild.h"
#include "engine/platform/resource/QelResObject.h"
#include "game/events/record/TextTableImage.h"

QEL_DEFINE_DTI(cTextParagraph, QelObject)
QEL_DEFINE_DTI(cTextPage, QelObject)
QEL_DEFINE_DTI(cTextSection, QelObject)
QEL_DEFINE_DTI(cTextRes, QelObject)

using TextTable::readU32;

void cTextParagraph::collectProperties(std::vector<QelPropertyInfo>& list) {
  list.push_back(qelProperty(this, "mText", &mText));
}

void cTextPage::collectProperties(std::vector<QelPropertyInfo>& list) {
  list.push_back(qelProperty(this, "mTag", &mTag));
  list.push_back(qelObjectProperty(this, "mParagraphs", &mParagraphs));
}

void cTextSection::collectProperties(std::vector<QelPropertyInfo>& list) {
  list.push_back(qelProperty(this, "mLabel", &mLabel));
  list.push_back(qelObjectProperty(this, "mPages", &mPages));
}

void cTextRes::collectProperties(std::vector<QelPropertyInfo>& list) {
  list.push_back(qelObjectProperty(this, "mSections", &mSections));
}

cTextRes* cTextRes::find(uint32_t fileNameHash) {
  QelSResPool* pool = QelSResPool::getInstance();
  auto* res = pool ? dynamic_cast<QelResObject*>(pool->findHash(fileNameHash)) : nullptr;
  return res ? castFrom(res->payload()) : nullptr;
}

bool cTextRes::setImage(const QelSharedBuffer::SPtr& buffer, std::string* reason) {
  if (!buffer) return false;
  if (buffer == mImage) return true;
  std::string fault;
  if (!TextTable::checkImage(buffer->data(), static_cast<uint64_t>(buffer->size()), fault)) {
    if (reason) *reason = fault;
    return false;
  }
  mImage = buffer;
  mHead = mImage->data();
  mDirectory = mHead + readU32(mHead + 4);
  const uint8_t* tables[TextTable::kTableCount];
  for (uint32_t t = 0; t < TextTable::kTableCount; ++t) tables[t] = mHead + readU32(mDirectory + 8 * t + 4);
  mLanguageTable = tables[TextTable::kLanguages];
  mSectionTable = tables[TextTable::kSections];
  mPageTable = tables[TextTable::kPages];
  mParagraphTable = tables[TextTable::kParagraphs];
  mLanguages.clear();
  const uint32_t languages = readU32(mDirectory + 8 * TextTable::kLanguages);
  for (uint32_t i = 0; i < languages; ++i) addLanguage(string(readU32(mLanguageTable + 4 * i)));
  mLanguageCount = static_cast<int32_t>(mLanguages.size());
  return true;
}

void cTextRes::addLanguage(const QelString& code) {
  QelString c = code;
  mLanguages.emplace(c.getHash(), c);
  mLanguageCount = static_cast<int32_t>(mLanguages.size());
}

void cTextRes::dropImage() {
  mImage.reset();
  mHead = mDirectory = mLanguageTable = mSectionTable = mPageTable = mParagraphTable = nullptr;
}

bool cTextRes::selectLanguage(int32_t index, const char* code) {
  if (index == mCurrentLanguage) return true;
  if (!hasLanguage(hashName(code))) return false;
  mCurrentLanguage = index;
  return true;
}

const char* cTextRes::string(uint32_t offset) const { return reinterpret_cast<const char*>(mHead + offset); }

const uint8_t* cTextRes::findSection(uint32_t labelHash) const {
  if (!mSectionTable) return nullptr;
  const uint32_t count = readU32(mDirectory + 8 * TextTable::kSections);
  const int32_t i =
      TextTable::findRecord(mSectionTable, count, TextTable::kRecordSize[TextTable::kSections], labelHash);
  return i < 0 ? nullptr
               : mSectionTable + uint64_t{static_cast<uint32_t>(i)} * TextTable::kRecordSize[TextTable::kSections];
}

const uint8_t* cTextRes::findParagraph(uint32_t key) const {
  if (!mParagraphTable) return nullptr;
  const uint32_t count = readU32(mDirectory + 8 * TextTable::kParagraphs);
  const uint32_t size = TextTable::kRecordSize[TextTable::kParagraphs];
  const int32_t i = TextTable::findRecord(mParagraphTable, count, size, key);
  return i < 0 ? nullptr : mParagraphTable + uint64_t{static_cast<uint32_t>(i)} * size;
}

QelString cTextRes::getText(const char* label, const char* language) const {
  QelString result;
  if (mForm != kPacked || !mImage || !label) return result;
  if (const uint8_t* section = findSection(hashName(label)))
    if (readU32(section + 12) > 0) result.append(string(readU32(mPageTable + 4 * uint64_t{readU32(section + 16)})));
  if (const uint8_t* paragraph = findParagraph(TextTable::paragraphKey(label, 0, language)))
    result.append(string(readU32(paragraph + 12)));
  return result;
}

QelString cTextRes::getPageText(const char* label, const char* language, int32_t& page) const {
  QelString result;
  if (mForm != kPacked || !mImage || !label) return result;
  const uint8_t* section = findSection(hashName(label));
  if (!section) return result;
  const int32_t pages = static_cast<int32_t>(readU32(section + 12));
  const char* text = nullptr;
  if (page < 0) page = 0;
  for (; page < pages; ++page) {
    const uint8_t* paragraph = findParagraph(TextTable::paragraphKey(label, static_cast<uint32_t>(page), language));
    if (paragraph && *string(readU32(paragraph + 12)) != '\0') {
      text = string(readU32(paragraph + 12));
      break;
    }
  }
  if (!text) return result;
  result.append(string(readU32(mPageTable + 4 * (uint64_t{readU32(section + 16)} + static_cast<uint32_t>(page)))));
  result.append(text);
  return result;
}

void cTextRes::buildObjects() {
  const uint32_t count = readU32(mDirectory + 8 * TextTable::kSections);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = mSectionTable + uint64_t{i} * TextTable::kRecordSize[TextTable::kSections];
    cTextSection::SPtr section(new cTextSection);
    section->mLabel = string(readU32(record + 20));
    const char* label = section->mLabel.c_str();
    const uint32_t pages = readU32(record + 12), first = readU32(record + 16);
    for (uint32_t j = 0; j < pages; ++j) {
      cTextPage::SPtr page(new cTextPage);
      page->mTag = string(readU32(mPageTable + 4 * (uint64_t{first} + j)));
      for (auto& [hash, code] : mLanguages) {
        const uint8_t* paragraph = findParagraph(TextTable::paragraphKey(label, j, code.c_str()));
        if (!paragraph) continue;
        cTextParagraph::SPtr text(new cTextParagraph);
        text->mText = string(readU32(paragraph + 12));
        page->mParagraphs[hash] = text;
      }
      section->mPages.push_back(page);
    }
    mSections[section->mLabel.getHash()] = section;
  }
  mSectionCount = static_cast<int32_t>(mSections.size());
}

void cTextRes::setForm(int32_t form) {
  if (form == kObjects && mForm == kPacked) {
    if (mImage) buildObjects();
    dropImage();
  } else if (form == kPacked && mForm == kObjects) {
    if (!mSections.empty()) {
      TextTable::Source source;
      for (auto& [hash, code] : mLanguages) source.languages.push_back(code.toStdString());
      for (auto& [hash, section] : mSections) {
        TextTable::Section& s = source.sections.emplace_back();
        s.label = section->mLabel.toStdString();
        for (const cTextPage::SPtr& page : section->mPages) {
          TextTable::Page& p = s.pages.emplace_back();
          p.tag = page->mTag.toStdString();
          for (auto& [code, text] : page->mParagraphs) {
            auto language = mLanguages.find(code);
            if (language != mLanguages.end() && text)
              p.texts[language->second.toStdString()] = text->mText.toStdString();
          }
        }
      }
      const std::vector<uint8_t> bytes = TextTable::writeImage(source);
      QelSharedBuffer::SPtr buffer(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
      std::memcpy(buffer->data(), bytes.data(), bytes.size());
      mForm = kPacked;
      setImage(buffer);
    }
    mSections.clear();
    mSectionCount = 0;
  }
  mForm = form;
}
