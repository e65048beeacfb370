#include "tools/texttable/QelTextTableWriter.h"

#include "tools/datafile/QelDataTool.h"

namespace qeltexttable {

Section section(const std::string& label, const std::vector<std::string>& languages,
                const std::vector<std::pair<std::string, std::vector<std::string>>>& pages) {
  Section s;
  s.label = label;
  for (const auto& [tag, texts] : pages) {
    Page& p = s.pages.emplace_back();
    p.tag = tag;
    for (size_t i = 0; i < texts.size() && i < languages.size(); ++i) p.texts[languages[i]] = texts[i];
  }
  return s;
}

Bytes image(const Source& source) { return TextTable::writeImage(source); }

Bytes encodeFile(const Source& source) {
  const qeldatatool::Kind* kind = qeldatatool::findKind("text");
  return qeldatatool::encode(image(source), kind->flags, kind->key);
}

bool writeTable(const QelDataPathContext& ctx, const std::string& name, const Source& source, std::string* error) {
  const qeldatatool::Kind* kind = qeldatatool::findKind("text");
  return qeldatatool::writeDataFile(ctx, name, kind->mode, image(source), kind->flags, kind->key, error);
}

}  // namespace qeltexttable
