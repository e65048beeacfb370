#pragma once
// The hit-parameter tables in both forms: the editable JSON object file (a
// database whose "mTbl" lists one cHitParamData object per actor) and the
// compiled record-table image the game reads. Reading checks every value so
// that a bad table fails the build with the file, record and field named.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/actor/record/HitParamData.h"

struct QelHitParamRow {
  uint32_t objectId = 0;
  std::string name;   // mName, the text stored with the record
  // The actor id the record is indexed under when it is not mName; kept in
  // the object entry's "Label" member.
  std::string label;
  HitParamData data;

  const std::string& actorId() const { return label.empty() ? name : label; }
};

// Records 1 to N; record 0, the empty record, is implied.
struct QelHitParamTable {
  std::vector<QelHitParamRow> rows;
};

// Reads the editable form; on failure `error` names `file`, the record (its
// ObjectId and mName) and the field.
bool qelReadHitParamJson(const std::string& text, const std::string& file, QelHitParamTable& out,
                         std::string& error);
// The editable form, one object entry a line; rows keep their ObjectIds.
std::string qelHitParamJson(const QelHitParamTable& table);

// The compiled image: record 0 all zeros with the empty name, reached only by
// an extra index entry (key 0, both links 0) after the tree; the text area
// starts in the last record's padding.
std::vector<uint8_t> qelHitParamImage(const QelHitParamTable& table, std::string& error);
// Back from an image; rows get their record index as ObjectId.
bool qelHitParamFromImage(const uint8_t* image, size_t size, QelHitParamTable& out, std::string& error);

// The build step: reads `jsonPath` and replaces `outPath` with the image as a
// C++ source; on any failure nothing is written.
bool qelHitParamBuildSource(const std::string& jsonPath, const std::string& outPath, const std::string& symbol,
                            std::string& error);
