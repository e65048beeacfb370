/*
 * Moves hit-parameter tables between three forms: JSON object text, rows in memory and the binary
 * record-table image. Going forward, each listed JSON object is checked by a RowReader and becomes
 * a row, and the rows are then packed into records, a text area and an index keyed by name hash.
 * Going back, the image is checked first, its index is walked to find each record's key, and an
 * actor id that differs from the name is recovered by hashing the stored texts. Both the JSON
 * reader and the image builder refuse clashing actor ids. Failures come back as false or an empty
 * image with the reason in `error`, and `out` may then hold the rows read so far.
 */
#include "tools/hitparam/QelHitParamTable.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/data/QelJSONDecoder.h"
#include "engine/core/data/QelJSONValue.h"
#include "engine/core/kvr/QelRecordTable.h"
#include "engine/core/text/QelHashName.h"
#include "tools/objectfile/QelObjectFileWriter.h"
#include "tools/rectable/QelRecordTableWriter.h"

namespace {

constexpr const char* kRecordClass = "cHitParamData";
constexpr const char* kLabelMember = "Label";

// Null and the missing-child marker both count as absent, so a chain of getChild calls needs only
// one test at its end.
bool present(QelJSONValue* node) { return node != nullptr && node != QelJSONValue::missingChild(); }

// A decimal integer, written as a JSON number or a string.
bool parseInteger(QelJSONValue* node, int64_t& value) {
  const char* text = node->c_str();
  if (text == nullptr || *text == '\0') return false;
  // strtoll reports overflow only through errno and never clears it, so a stale value would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  // The whole text must be consumed: "12" passes, while "12x", "1.5" and "12 " stop early and
  // fail. `value` is untouched on failure.
  if (errno != 0 || end == text || *end != '\0') return false;
  value = v;
  return true;
}

std::string recordError(const QelHitParamRow& row, const std::string& field, const std::string& what) {
  return "record ObjectId " + std::to_string(row.objectId) + " (mName \"" + row.name + "\"): field " + field + ": " +
         what;
}

// Reads one cHitParamData entry; every failure names the record and field.
class RowReader {
 public:
  // Keeps a reference to `error`, so the caller's string must outlive the reader.
  RowReader(QelJSONValue* entry, uint32_t objectId, std::string& error)
      : mProps(entry->getChild("Propertys")), mError(error) {
    // Set before anything is read, so even a failure on mName can say which object it concerns.
    mRow.objectId = objectId;
  }

  // Fills mRow field by field and copies it to `out` only at the end, so a failed read leaves
  // `out` as it was. mName comes first because the messages for later fields quote it.
  bool read(QelHitParamRow& out) {
    if (!text("mName", mRow.name)) return false;
    if (mRow.name.size() > size_t(HitParam::kMaxNameLength))
      return fail("mName", "longer than " + std::to_string(HitParam::kMaxNameLength) + " characters");
    int64_t v;
    // The limits are those of int16_t, which keeps the cast below lossless: 32768 is refused here
    // instead of turning into -32768.
    if (!integer("mHp", -32768, 32767, v)) return false;
    mRow.data.mHp = static_cast<int16_t>(v);
    if (!integer("mDropType", -32768, 32767, v)) return false;
    mRow.data.mDropType = static_cast<int16_t>(v);
    for (int i = 0; i < HitParam::kReactionCount; ++i) {
      // Each reaction is stored in one byte, so 256 must fail here or it would be stored as 0.
      if (!integer(HitParam::kReactionProperty[i], 0, 255, v)) return false;
      mRow.data.mHitReactionReaction[i] = static_cast<uint8_t>(v);
    }
    for (int i = 0; i < HitParam::kElementCount; ++i) {
      if (!integer(HitParam::kElementProperty[i], 0, 255, v)) return false;
      mRow.data.mElementReaction[i] = static_cast<uint8_t>(v);
    }
    out = mRow;
    return true;
  }

  // Returns false so that a check can report and leave in one statement.
  bool fail(const std::string& field, const std::string& what) {
    mError = recordError(mRow, field, what);
    return false;
  }

 private:
  // The single element of a property.
  QelJSONValue* element(const char* property) {
    // The message is set at the step that fails, so callers only test for null and must not
    // overwrite `error`.
    QelJSONValue* p = mProps->getChild(property);
    if (!present(p)) {
      fail(property, "missing");
      return nullptr;
    }
    int64_t n = 0;
    // The fields read here are single values, so a property that declares two elements is refused
    // rather than cut to its first.
    if (!parseInteger(p->getChild("ArrayNum"), n) || n != 1) {
      fail(property, "ArrayNum must be 1");
      return nullptr;
    }
    // Steps to the first element of the array and then to its text, the shape that
    // QelObjectFileWriter::Entry::value writes.
    QelJSONValue* value = p->getChild("Value")->getChild("0")->getChild("");
    if (!present(value)) fail(property, "no value");
    return present(value) ? value : nullptr;
  }

  bool text(const char* property, std::string& out) {
    QelJSONValue* value = element(property);
    if (value == nullptr) return false;
    out = value->c_str();
    return true;
  }

  bool integer(const char* property, int64_t low, int64_t high, int64_t& out) {
    QelJSONValue* value = element(property);
    if (value == nullptr) return false;
    // Parsing into 64 bits lets the range test see the number as written, before any narrowing.
    if (!parseInteger(value, out)) return fail(property, std::string("\"") + value->c_str() + "\" is not an integer");
    if (out < low || out > high) {
      return fail(property, std::to_string(out) + " is outside " + std::to_string(low) + " to " +
                                std::to_string(high));
    }
    return true;
  }

  QelJSONValue* mProps;
  std::string& mError;
  QelHitParamRow mRow;
};

// Actor ids must be unique, and so must their name hashes: the index is keyed
// by the hash alone.
bool checkActorIds(const QelHitParamTable& table, std::string& error) {
  // Holds pointers into table.rows, which stay valid because the table is const and does not
  // change during the check.
  std::map<uint32_t, const QelHitParamRow*> byHash;
  for (const QelHitParamRow& row : table.rows) {
    // Blames the member that supplied the actor id, since that is the text an editor has to
    // change.
    const std::string field = row.label.empty() ? "mName" : kLabelMember;
    // emplace keeps the entry already there, so on a clash `it` leads to the earlier row and the
    // message can name both records.
    auto [it, fresh] = byHash.emplace(hashName(row.actorId().c_str()), &row);
    if (fresh) continue;
    const QelHitParamRow& first = *it->second;
    const std::string other = " of record ObjectId " + std::to_string(first.objectId) + " (mName \"" + first.name +
                              "\")";
    // Two cases share this report: the same id used twice, and two different ids whose hashes
    // happen to be equal. The second also has to fail, because a lookup by hash could not tell the
    // two records apart.
    error = recordError(row, field,
                        "actor id \"" + row.actorId() + "\" " +
                            (first.actorId() == row.actorId() ? "is already the actor id" + other
                                                              : "has the name hash of \"" + first.actorId() + "\"" + other));
    return false;
  }
  return true;
}

}  // namespace

bool qelReadHitParamJson(const std::string& text, const std::string& file, QelHitParamTable& out,
                         std::string& error) {
  out.rows.clear();
  QelJSONValue::SPtr root;
  if (!QelJSONDecoder::decode(text.c_str(), root) || !root) {
    error = file + ": not a valid JSON document";
    return false;
  }
  QelJSONValue* objects = root->getChild("Objects");
  // Entry 0 is the database object, and its mTbl gives the records and their order.
  QelJSONValue* table = objects->getChild("0")->getChild("Propertys")->getChild("mTbl");
  int64_t count = 0;
  // A table without records is an error here, although qelHitParamImage itself accepts one.
  if (!present(table) || !parseInteger(table->getChild("ArrayNum"), count) || count <= 0) {
    error = file + ": the database entry lists no records in mTbl";
    return false;
  }
  QelJSONValue* values = table->getChild("Value");
  for (int64_t i = 0; i < count; ++i) {
    const std::string where = file + ": mTbl element " + std::to_string(i);
    int64_t id = 0;
    // Id 0 is the database entry itself, and the upper limit keeps the later cast to uint32_t
    // exact.
    if (!parseInteger(values->getChild(std::to_string(i).c_str())->getChild("ObjectId"), id) || id <= 0 ||
        id > 0xffffffffLL) {
      error = where + ": no ObjectId of a created object";
      return false;
    }
    // The entry at position id holds the members of the object with that id.
    QelJSONValue* entry = objects->getChild(std::to_string(id).c_str());
    int64_t entryId = -1;
    // The position in "Objects" and the entry's own ObjectId must agree. If mTbl names 5, the
    // sixth entry must say ObjectId 5, so inserting an entry without renumbering those after it is
    // caught here.
    if (!present(entry) || std::string(entry->getChild("IsCreated")->c_str()) != "true" ||
        std::string(entry->getChild("Class")->c_str()) != kRecordClass ||
        !parseInteger(entry->getChild("ObjectId"), entryId) || entryId != id) {
      error = where + ": ObjectId " + std::to_string(id) + " names no created " + kRecordClass + " entry";
      return false;
    }
    QelHitParamRow row;
    RowReader reader(entry, static_cast<uint32_t>(id), error);
    if (!reader.read(row)) {
      // RowReader knows the record and field but not the file, so the file name is put in front
      // here.
      error = file + ": " + error;
      return false;
    }
    if (QelJSONValue* label = entry->getChild(kLabelMember); present(label)) {
      row.label = label->c_str();
      // An empty label already means "same as mName" in a row. A label equal to the name is
      // refused too: qelHitParamFromImage sets a label only where the key differs from the name's
      // hash, so such a label would be lost on the way back.
      if (row.label.empty() || row.label == row.name || row.label.size() > size_t(HitParam::kMaxNameLength)) {
        error = file + ": " +
                recordError(row, kLabelMember,
                            "must be another actor id than mName, of at most " +
                                std::to_string(HitParam::kMaxNameLength) + " characters");
        return false;
      }
    }
    out.rows.push_back(row);
  }
  // Runs once all rows are in, because a clash can involve any two of them.
  if (!checkActorIds(out, error)) {
    error = file + ": " + error;
    return false;
  }
  return true;
}

// Expects row ids that are unique and not 0. A repeated id would add its properties to the same
// entry a second time, and id 0 would write into the database entry.
std::string qelHitParamJson(const QelHitParamTable& table) {
  QelObjectFileWriter writer;
  std::vector<int64_t> ids;
  for (const QelHitParamRow& row : table.rows) ids.push_back(row.objectId);
  writer.entry(0).references("mTbl", ids);
  for (const QelHitParamRow& row : table.rows) {
    // Ids may have gaps: with rows 1 and 3, entry 2 is written as an empty object. The reference
    // is used only within this pass, since a later call to entry() can move the entries.
    QelObjectFileWriter::Entry& e = writer.entry(row.objectId);
    e.create(kRecordClass, row.objectId);
    // Has to follow create(), which replaces the head text that this call appends to.
    if (!row.label.empty()) e.entryMember(kLabelMember, row.label);
    e.value("mName", row.name);
    e.value("mHp", std::to_string(row.data.mHp));
    e.value("mDropType", std::to_string(row.data.mDropType));
    for (int i = 0; i < HitParam::kReactionCount; ++i)
      e.value(HitParam::kReactionProperty[i], std::to_string(row.data.mHitReactionReaction[i]));
    for (int i = 0; i < HitParam::kElementCount; ++i)
      e.value(HitParam::kElementProperty[i], std::to_string(row.data.mElementReaction[i]));
  }
  return writer.toJson(true);
}

std::vector<uint8_t> qelHitParamImage(const QelHitParamTable& table, std::string& error) {
  // Repeated here because a table need not come from the JSON reader, and the index cannot hold
  // two records under one hash.
  if (!checkActorIds(table, error)) return {};
  QelRecordTableParts parts;
  parts.recordSize = HitParam::kRecordSize;
  // One more than the rows, for the empty record 0; the zero fill below already gives that record
  // its content.
  parts.recordCount = static_cast<uint32_t>(table.rows.size() + 1);
  parts.records.assign(size_t(parts.recordCount) * HitParam::kRecordSize, 0);
  // The unused tail of a record, which the text area may take over in the last one.
  parts.stringsOverlap = HitParam::kRecordSize - HitParam::kRecordDataSize;
  std::map<std::string, uint32_t> textAt{{"", 0}};
  // Returns the offset of a text and stores each distinct text once, with a closing zero byte. A
  // text of three characters takes four bytes, so the next new one starts four further on.
  auto place = [&](const std::string& text) {
    auto [it, fresh] = textAt.emplace(text, static_cast<uint32_t>(parts.strings.size()));
    if (fresh) parts.strings += text + '\0';
    return it->second;
  };
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const QelHitParamRow& row = table.rows[i];
    // Records are numbered by row order, not by ObjectId: rows with ids 5 and 9 become records 1
    // and 2, and come back from the image with those ids.
    const int32_t record = static_cast<int32_t>(i + 1);
    HitParam::encodeRecord(row.data, place(row.name), &parts.records[size_t(record) * HitParam::kRecordSize]);
    // The key comes from the actor id, so a labelled record is found by its label and not by its
    // name.
    parts.labels.push_back({hashName(row.actorId().c_str()), record});
  }
  // Ids indexed under another text than their name keep that text after the
  // names, so that the editable form can be written back from the image.
  for (const QelHitParamRow& row : table.rows)
    if (!row.label.empty()) place(row.label);
  // No link of the tree may lead to this node, because the walk in qelHitParamFromImage rejects
  // any node for record 0.
  parts.extraNodes.push_back({0, 0, 0, 0});
  return qelAssembleRecordTable(parts, error);
}

bool qelHitParamFromImage(const uint8_t* image, size_t size, QelHitParamTable& out, std::string& error) {
  out.rows.clear();
  // Must come first: the code below follows offsets and record numbers stored in the image without
  // bounds tests of its own.
  if (std::string fault = qelCheckRecordTable(image, size); !fault.empty()) {
    error = "not a sound record table: " + fault;
    return false;
  }
  const QelRecordTable view(image, size);
  const uint32_t count = view.recordCount();
  if (view.recordSize() != HitParam::kRecordSize || count == 0) {
    error = "not a hit-parameter table: records of " + std::to_string(view.recordSize()) + " bytes";
    return false;
  }
  // Compares only the data bytes. When record 0 is also the last record, its padding can already
  // hold text.
  for (uint32_t i = 0; i < HitParam::kRecordDataSize; ++i) {
    if (view.record(0)[i] != 0) {
      error = "record 0 is not the empty record";
      return false;
    }
  }
  // Every text of the string area by hash, for ids that differ from the name.
  std::map<uint32_t, std::string> texts;
  // Turns the address of the first text into an offset from the image start, so the loop can stop
  // at the end of the image.
  const uint32_t stringsAt = static_cast<uint32_t>(view.string(0) - reinterpret_cast<const char*>(image));
  for (uint32_t at = 0; stringsAt + at < size;) {
    const char* s = view.string(at);
    if (s == nullptr) break;
    const std::string t = s;
    texts.emplace(hashName(t.c_str()), t);
    // Steps over the text and its closing zero byte: after a text of four characters at 0, the
    // next is read at 5.
    at += static_cast<uint32_t>(t.size()) + 1;
  }
  // The labels reached from the root: exactly one per record but record 0.
  std::vector<int64_t> keyOf(count, -1);
  // The node area's offset is stored low byte first in bytes 8 to 11. The top byte is widened
  // before the shift so that it cannot run into the sign bit of an int.
  const uint32_t labelsAt = image[8] | image[9] << 8 | image[10] << 16 | uint32_t(image[11]) << 24;
  // A depth-first walk from node 0 with its own stack. The order of visits does not matter, as
  // results are stored by record number.
  std::vector<int32_t> todo{0};
  while (!todo.empty()) {
    const uint8_t* node = image + labelsAt + size_t(todo.back()) * QelRecordTable::kNodeSize;
    todo.pop_back();
    auto word = [node](int at) {
      return uint32_t(node[at]) | uint32_t(node[at + 1]) << 8 | uint32_t(node[at + 2]) << 16 |
             uint32_t(node[at + 3]) << 24;
    };
    // A node holds its key at byte 0, two links at 4 and 8, and its record number at 12.
    const uint32_t record = word(12);
    // This also ends the walk if links form a loop, because a node met again brings a record that
    // already has a key.
    if (record == 0 || keyOf[record] != -1) {
      error = "record " + std::to_string(record) + " is indexed more than once or is record 0";
      return false;
    }
    keyOf[record] = word(0);
    // A link of -1 means there is no child on that side.
    for (int link : {4, 8})
      if (static_cast<int32_t>(word(link)) != -1) todo.push_back(static_cast<int32_t>(word(link)));
  }
  for (uint32_t i = 1; i < count; ++i) {
    const uint8_t* rec = view.record(i);
    const char* name = view.string(HitParam::recordNameOffset(rec));
    // Catches records that the walk never reached as well as those without a readable name.
    if (name == nullptr || keyOf[i] == -1) {
      error = "record " + std::to_string(i) + " has no name or no index entry";
      return false;
    }
    QelHitParamRow row;
    row.objectId = i;
    row.name = name;
    row.data = HitParam::decodeRecord(rec);
    const uint32_t key = static_cast<uint32_t>(keyOf[i]);
    // The index keeps only a hash, so a differing actor id is looked up among the stored texts.
    // For name "A" and label "B" the key is the hash of "B", and the text that qelHitParamImage
    // placed after the names gives "B" back.
    if (hashName(name) != key) {
      auto it = texts.find(key);
      if (it == texts.end()) {
        error = "record " + std::to_string(i) + " (" + row.name + ") is indexed under a key no text gives";
        return false;
      }
      row.label = it->second;
    }
    out.rows.push_back(row);
  }
  return true;
}

bool qelHitParamBuildSource(const std::string& jsonPath, const std::string& outPath, const std::string& symbol,
                            std::string& error) {
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) {
    error = jsonPath + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  QelHitParamTable table;
  // This message already begins with the path, whereas one from qelHitParamImage gets it added
  // below.
  if (!qelReadHitParamJson(text.str(), jsonPath, table, error)) return false;
  const std::vector<uint8_t> image = qelHitParamImage(table, error);
  // A built image holds at least record 0, so an empty result can only mean failure.
  if (image.empty()) {
    error = jsonPath + ": " + error;
    return false;
  }
  // Writing is the last step, so a table that fails any check leaves the previous output in place.
  if (!qelWriteRecordTableSource(outPath, image, symbol, jsonPath + " by qel-hitparam")) {
    error = outPath + ": cannot be written";
    return false;
  }
  return true;
}
