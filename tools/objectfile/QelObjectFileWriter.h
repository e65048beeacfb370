#pragma once
// Builds JSON object files: an "Objects" array whose entry at position i
// describes the object with id i (entry 0 the root), each with its created
// class and id and its properties' elements.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QelObjectFileWriter {
 public:
  class Entry {
   public:
    // Makes the reader create an object of the class under `objectId`.
    Entry& create(const std::string& className, uint32_t objectId);
    // Value elements (type codes 0 to 17) in their text forms.
    Entry& values(const std::string& property, const std::vector<std::string>& texts);
    Entry& value(const std::string& property, const std::string& text) { return values(property, {text}); }
    // Object-reference and embedded-object elements by id.
    Entry& references(const std::string& property, const std::vector<int64_t>& ids);
    // Elements of maps keyed by integer or by text: {key, id}.
    Entry& keyedReferences(const std::string& property, const std::vector<std::pair<int64_t, int64_t>>& items);
    Entry& textKeyedReferences(const std::string& property,
                               const std::vector<std::pair<std::string, int64_t>>& items);
    // A text member of the entry itself, beside "Class" and "ObjectId":
    // readers that know it use it, the object reader passes over it.
    Entry& entryMember(const std::string& key, const std::string& text);
    // A raw member text, for malformed fixtures.
    Entry& rawMember(const std::string& jsonMember);

   private:
    friend class QelObjectFileWriter;
    std::string mHead;
    std::vector<std::string> mProperties;
  };

  // The entry at `position`; the array grows with empty entries as needed.
  Entry& entry(uint32_t position);
  // With `entryPerLine` each entry of "Objects" starts a line of its own, so
  // that files kept in the repository diff by entry.
  std::string toJson(bool entryPerLine = false) const;
  bool writeFile(const std::string& path) const;

  // A JSON string literal of the bytes (quotes included).
  static std::string quote(const std::string& text);

 private:
  std::vector<Entry> mEntries;
};
