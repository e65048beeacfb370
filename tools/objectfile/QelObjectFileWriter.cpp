/*
 * Assembles JSON object files from text fragments. Entry methods turn their arguments into
 * finished member texts, kept either in the entry's head or in its property list, and toJson joins
 * these when asked. Nothing looks for repeated names, so setting a property twice writes it twice.
 */
#include "tools/objectfile/QelObjectFileWriter.h"

#include <cstdio>

std::string QelObjectFileWriter::quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);  // other bytes are read back unchanged
    }
  }
  return out + "\"";
}

namespace {
// Wraps elements that are already joined; `count` must match them, as readers go by ArrayNum. Ids
// 1 and 2 under "mTbl" give "mTbl":{"ArrayNum":2,"Value":[{"ObjectId":1},{"ObjectId":2}]}.
std::string member(const std::string& property, size_t count, const std::string& elements) {
  return QelObjectFileWriter::quote(property) + ":{\"ArrayNum\":" + std::to_string(count) + ",\"Value\":[" +
         elements + "]}";
}
// An empty list is taken to mean that no item came before, so no comma is written.
void join(std::string& list, const std::string& item) {
  if (!list.empty()) list += ',';
  list += item;
}
}  // namespace

QelObjectFileWriter::Entry& QelObjectFileWriter::Entry::create(const std::string& className, uint32_t objectId) {
  // Replaces the whole head, so any entryMember call must come after this one.
  mHead = "\"IsCreated\":\"true\",\"Class\":" + quote(className) + ",\"ObjectId\":" + std::to_string(objectId);
  return *this;
}

QelObjectFileWriter::Entry& QelObjectFileWriter::Entry::values(const std::string& property,
                                                               const std::vector<std::string>& texts) {
  std::string elements;
  for (const std::string& t : texts) join(elements, "{\"\":" + quote(t) + "}");
  mProperties.push_back(member(property, texts.size(), elements));
  return *this;
}

QelObjectFileWriter::Entry& QelObjectFileWriter::Entry::references(const std::string& property,
                                                                   const std::vector<int64_t>& ids) {
  std::string elements;
  for (int64_t id : ids) join(elements, "{\"ObjectId\":" + std::to_string(id) + "}");
  mProperties.push_back(member(property, ids.size(), elements));
  return *this;
}

QelObjectFileWriter::Entry& QelObjectFileWriter::Entry::keyedReferences(
    const std::string& property, const std::vector<std::pair<int64_t, int64_t>>& items) {
  std::string elements;
  for (const auto& [key, id] : items) {
    // Integer keys are written bare, while textKeyedReferences quotes and escapes its keys.
    join(elements, "{\"ObjectId\":" + std::to_string(id) + ",\"Key\":" + std::to_string(key) + "}");
  }
  mProperties.push_back(member(property, items.size(), elements));
  return *this;
}

QelObjectFileWriter::Entry& QelObjectFileWriter::Entry::textKeyedReferences(
    const std::string& property, const std::vector<std::pair<std::string, int64_t>>& items) {
  std::string elements;
  for (const auto& [key, id] : items) {
    join(elements, "{\"ObjectId\":" + std::to_string(id) + ",\"Key\":" + quote(key) + "}");
  }
  mProperties.push_back(member(property, items.size(), elements));
  return *this;
}

QelObjectFileWriter::Entry& QelObjectFileWriter::Entry::entryMember(const std::string& key,
                                                                    const std::string& text) {
  join(mHead, quote(key) + ":" + quote(text));
  return *this;
}

QelObjectFileWriter::Entry& QelObjectFileWriter::Entry::rawMember(const std::string& jsonMember) {
  // Placed among the properties exactly as given, with no quoting or checking.
  mProperties.push_back(jsonMember);
  return *this;
}

QelObjectFileWriter::Entry& QelObjectFileWriter::entry(uint32_t position) {
  // Growing can move the entries, so a reference returned earlier may not be used after a call
  // with a higher position. The cast keeps position + 1 from wrapping.
  if (mEntries.size() <= position) mEntries.resize(static_cast<size_t>(position) + 1);
  return mEntries[position];
}

std::string QelObjectFileWriter::toJson(bool entryPerLine) const {
  std::string entries;
  for (const Entry& e : mEntries) {
    std::string body = e.mHead;
    std::string props;
    for (const std::string& p : e.mProperties) join(props, p);
    // An entry that was never filled is written as {}, which keeps later entries at the index
    // equal to their id.
    if (!props.empty()) join(body, "\"Propertys\":{" + props + "}");
    if (entryPerLine) entries += entries.empty() ? "\n" : ",\n";
    else if (!entries.empty()) entries += ',';
    entries += "{" + body + "}";
  }
  return "{\"Objects\":[" + entries + (entryPerLine ? "\n]}\n" : "]}");
}

bool QelObjectFileWriter::writeFile(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const std::string text = toJson();
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write; it also reports
  // errors from the final flush.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}
