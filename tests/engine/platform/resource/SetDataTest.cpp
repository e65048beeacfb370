/*
 * Builds set data files in memory with the writer, then checks how the engine's reader judges and
 * reads them. One test damages copies of a good file, one field at a time, and expects validate()
 * to refuse each with a reason that names the problem. The other loads a file with shorter entry
 * records and compares the fields that come back.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/resource/QelResSetData.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using qelsetdata::Entry;
using qelsetdata::Set;

// Works on any offset, aligned or not, in the machine's own byte order. The caller keeps at + 4
// within the buffer.
void put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
uint32_t get32(const Bytes& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

Bytes goodFile(bool sorted = true, bool sentinels = true) {
  // The entries stand at x 30, 10 and 20 on purpose: without the writer's sorting the file breaks
  // the x order that validate() demands.
  Set s{"main", {0x10001}, {Entry{0x10001, 30.0f}, Entry{0x10001, 10.0f}, Entry{0x10001, 20.0f}}};
  s.sorted = sorted;
  s.sentinels = sentinels;
  return qelsetdata::writeSetData({s}, {{"Start", 1, 2, 0}, {"Goal", 3, 4, -1}});
}

TEST(SetData, RefusesFilesThatDisagreeWithTheirSize) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* reason;
  };
  // Each set count, offset or size is a 32-bit word. The set record starts at byte 20, with its
  // kind list offset at +8, its entry count at +16 and its entry offset at +20; the first word at
  // that entry offset is the stride.
  const Case cases[] = {
      {"good", [](Bytes&) {}, nullptr},
      {"short header", [](Bytes& b) { b.resize(12); }, "marker table offset"},
      {"set count", [](Bytes& b) { put32(b, 4, 1000); }, "set count 1000"},
      {"entry count", [](Bytes& b) { put32(b, 20 + 16, get32(b, 20 + 16) + 100); }, "run past"},
      {"entry offset", [](Bytes& b) { put32(b, 20 + 20, 0x7ffffff0); }, "entry stride"},
      {"kind list", [](Bytes& b) { put32(b, 20 + 8, 0x40000000); }, "kind list"},
      {"stride", [](Bytes& b) { put32(b, get32(b, 20 + 20), 2); }, "entry stride 2"},
      {"marker table", [](Bytes& b) { put32(b, 16, get32(b, 16) + 4); }, "marker table"},
      {"marker child", [](Bytes& b) { put32(b, get32(b, 16) + 4, 7); }, "points at record 7"},
      {"too few entries", [](Bytes& b) { put32(b, 20 + 16, 1); }, "no room for the two sentinels"},
  };
  for (const Case& c : cases) {
    Bytes b = goodFile();
    c.damage(b);
    std::string reason;
    const bool ok = QelResSetData::validate(b.data(), b.size(), reason);
    if (c.reason == nullptr) {
      EXPECT_TRUE(ok) << c.what << ": " << reason;
    } else {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
  }
  std::string reason;
  Bytes unsorted = goodFile(false);
  EXPECT_FALSE(QelResSetData::validate(unsorted.data(), unsorted.size(), reason));
  EXPECT_NE(reason.find("out of x order"), std::string::npos) << reason;
  Bytes bare = goodFile(true, false);
  EXPECT_FALSE(QelResSetData::validate(bare.data(), bare.size(), reason));
  EXPECT_NE(reason.find("lacks its sentinels"), std::string::npos) << reason;
}

TEST(SetData, ReadsEntriesWithTheirOwnRecordSize) {
  // The 99 lies beyond a 32-byte record, so it must not come back when the entry is read.
  Set s{"main", {}, {Entry{0x10001, 5.0f, 6.0f, 2, 7, -1, -2, -3, 99}}};
  s.recordSize = 32;  // no extra parameter: it reads as 0
  const Bytes b = qelsetdata::writeSetData({s});
  QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(b.size())));
  std::memcpy(buf->data(), b.data(), b.size());
  QelResSetData data("a.stb");
  data.setData(buf);
  const QelSetRecord set = data.set(data.findSet(hashName("main")));
  // One entry plus the two sentinels around it makes 3, so the real entry is at index 1.
  ASSERT_EQ(set.entryCount, 3u);
  const QelSetEntry e = data.entry(set, 1);
  EXPECT_EQ(e.kind, 0x10001u);
  EXPECT_EQ(e.respawn, 2);
  EXPECT_EQ(e.param, 7);
  EXPECT_EQ(e.c, -3);
  EXPECT_EQ(e.y, 6.0f);
  EXPECT_EQ(e.extra, 0u);
  EXPECT_EQ(data.findSet(hashName("other")), -1);
}

}  // namespace
