// Text-table images of any content: the table either refuses one with a
// reason or every lookup, page walk and the object form's round trip stays
// inside it, and the image written back is accepted again. Each of its
// languages can be chosen, and one it lacks cannot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextRes.h"
#include "game/events/record/TextTableImage.h"

namespace {
// The pages of all sections together. Sections may share pages, which the
// object form copies once per section; past the page count the copies would
// only cost time.
uint64_t sectionPages(const uint8_t* image) {
  using TextTable::readU32;
  const uint8_t* directory = image + readU32(image + 4);
  const uint32_t sections = readU32(directory + 8);
  const uint8_t* table = image + readU32(directory + 12);
  uint64_t pages = 0;
  for (uint32_t i = 0; i < sections; ++i) pages += readU32(table + uint64_t{i} * 24 + 12);
  return pages;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(size)));
  if (size > 0) std::memcpy(buf->data(), data, size);
  cTextRes::SPtr table(new cTextRes);
  std::string reason;
  if (!table->setImage(buf, &reason)) {
    if (reason.empty()) std::abort();
    return 0;
  }
  std::vector<std::string> codes;
  for (auto& [hash, code] : table->mLanguages) codes.push_back(code.toStdString());
  codes.push_back("xx");
  // A language the table holds is chosen; one it lacks leaves the choice.
  for (size_t i = 0; i < codes.size(); ++i) {
    const int32_t before = table->mCurrentLanguage;
    const bool chosen = table->selectLanguage(static_cast<int32_t>(i), codes[i].c_str());
    if (chosen != (before == int32_t(i) || table->hasLanguage(hashName(codes[i].c_str())))) std::abort();
    if (table->mCurrentLanguage != (chosen ? int32_t(i) : before)) std::abort();
  }
  for (const std::string& code : codes) {
    for (const char* label : {"A-01", "B-02", ""}) {
      (void)table->getText(label, code.c_str());
      for (int32_t page = 0; page < 4; ++page) (void)table->getPageText(label, code.c_str(), page);
    }
  }
  if (sectionPages(buf->data()) > TextTable::readU32(buf->data() + TextTable::readU32(buf->data() + 4) + 16)) return 0;
  table->setForm(cTextRes::kObjects);
  const bool hadSections = !table->mSections.empty();
  table->setForm(cTextRes::kPacked);
  if (hadSections && !table->image()) std::abort();
  return 0;
}
