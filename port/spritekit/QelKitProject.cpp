/*
 * Reads a binary project front to back into a ProjectData, or gives one reason why it cannot.
 * readProject drives the order, with readText and readNames taking the length-prefixed parts, all
 * through one Reader whose failure state they share. Once that state is set the loops stop, and
 * the end of readProject turns it into the error text.
 */
#include "port/spritekit/QelKitProject.h"

#include <cstring>

#include "engine/core/data/QelByteReader.h"

namespace ss {
namespace {

// The reader's short reads describe themselves; a fault that is not a short
// read also keeps a sentence of its own here.
struct Reader {
  QelByteReader r;
  std::string why;
  void refuse(uint64_t at, const char* field, std::string reason) {
    // The first fault wins, so a later check cannot replace the reason that matters.
    if (!r.ok()) return;
    r.fail(at, field);
    why = std::move(reason) + " at " + std::to_string(at);
  }
};

bool readText(Reader& in, const char* field, std::string& out) {
  QelByteReader& r = in.r;
  const uint64_t at = r.pos();
  const uint16_t length = r.readU16(field);
  const uint8_t* text = r.bytes(r.pos(), length, field);
  // Must come before memchr, since the text pointer cannot be used after a short read.
  if (!r.ok()) return false;
  if (std::memchr(text, 0, length)) {
    in.refuse(at, field, std::string("zero byte in the ") + field);
    return false;
  }
  out.assign(reinterpret_cast<const char*>(text), length);
  // bytes only looks at the range, so the position is moved past the text here.
  r.seek(r.pos() + length);
  return true;
}

bool readNames(Reader& in, const char* countField, const char* field, std::vector<std::string>& out) {
  const uint16_t count = in.r.readU16(countField);
  // Testing ok on each round stops a large count at the first short read.
  for (uint32_t i = 0; i < count && in.r.ok(); ++i) {
    out.emplace_back();
    if (!readText(in, field, out.back())) return false;
  }
  return in.r.ok();
}

}  // namespace

bool readProject(const uint8_t* bytes, uint64_t size, ProjectData& project, std::string& error) {
  project = ProjectData{};
  Reader in{QelByteReader(bytes, size), {}};
  QelByteReader& r = in.r;
  const uint8_t* magic = r.bytes(0, 4, "project magic");
  if (magic && std::memcmp(magic, "QSKP", 4) != 0) in.refuse(0, "project magic", "not a sprite-kit project");
  r.seek(4);
  const uint16_t version = r.readU16("project version");
  if (r.ok() && version != kProjectVersion)
    in.refuse(4, "project version", "project version " + std::to_string(version) + " unknown");
  const uint16_t maps = r.readU16("cell-map count");
  for (uint32_t i = 0; i < maps && r.ok(); ++i) {
    CellMap m;
    if (!readText(in, "cell-map name", m.name)) break;
    // Taken before the read, so the error points at the path's length field.
    const uint64_t at = r.pos();
    if (!readText(in, "cell-map image path", m.imagePath)) break;
    if (m.imagePath.empty()) in.refuse(at, "cell-map image path", "cell map " + std::to_string(i) + " without an image");
    project.cellMaps.push_back(std::move(m));
  }
  const uint16_t packs = r.readU16("pack count");
  for (uint32_t i = 0; i < packs && r.ok(); ++i) {
    AnimePack p;
    if (!readText(in, "pack name", p.name)) break;
    if (!readNames(in, "part count", "part name", p.parts)) break;
    std::vector<std::string> names;
    if (!readNames(in, "animation count", "animation name", names)) break;
    for (std::string& n : names) p.animations.push_back(Animation{std::move(n)});
    project.packs.push_back(std::move(p));
  }
  if (r.ok() && r.remaining() != 0)
    in.refuse(r.pos(), "project end", std::to_string(r.remaining()) + " bytes after the last pack");
  if (r.ok()) return true;
  // why is empty for a short read, which the reader describes itself.
  error = in.why.empty() ? r.failure().describe() : in.why;
  // Drops what was read before the fault, so a caller never sees part of a project.
  project = ProjectData{};
  return false;
}

}  // namespace ss
