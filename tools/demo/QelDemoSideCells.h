#pragma once
// The package of the side-view cell cluster S08, drawn by code:
// "Emv08_01.osb" holds the core cell (a dark nucleus in a membrane), the
// common cell of its ring and the common cell's regrowth (a bud swelling to
// full size). Each cell carries an attack and a defence rectangle of its
// size; the palette has the "Supply" glow of a repair.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kS08Package = "Emv08_01.osb";
inline constexpr float kCellRegrowLength = 16.0f;

qelosbwriter::Package s08Package();
bool writeSideCellData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
