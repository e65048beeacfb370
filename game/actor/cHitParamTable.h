#pragma once
// The compiled hit-parameter tables, normal and hard, and the lookup of an
// actor's hit parameters by its id. The hard table is in force when byte 1
// (bits 8 to 15) of the game manager's first slot-summary word is 2; until a
// summary source is set (no game manager) the normal table is.
#include <cstdint>

#include "game/actor/record/HitParamData.h"

class QelRecordTable;

namespace HitParam {

const QelRecordTable& normalTable();
const QelRecordTable& hardTable();
// The table a slot-summary word chooses.
const QelRecordTable& tableForSummary(uint32_t summaryWord);

// Answers the first slot-summary word, or false while there is none.
using SummarySource = bool (*)(uint32_t& summaryWord);
// Null removes the source.
void setSummarySource(SummarySource source);
// The table in force now.
const QelRecordTable& currentTable();

// The record indexed under `key` (a name hash), or null. The index is a
// binary search tree ordered by the key as an unsigned number.
const uint8_t* findInIndexTree(const QelRecordTable& table, uint32_t key);

// The parameters of `actorId` from the table in force. An id without a
// record gets record 0 (all zeros) and is reported once per id.
void loadHitParam(const char* actorId, HitParamData& out);
// The same from a given table; false when `actorId` has no record or the
// table's records are shorter than a hit-parameter record.
bool loadHitParam(const QelRecordTable& table, const char* actorId, HitParamData& out);

}  // namespace HitParam
