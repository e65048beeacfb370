#include "tools/demo/QelDemoBs04Stage.h"

#include <cstring>

#include "tools/datafile/QelDataTool.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kSolid = 16;

int32_t column(float x) { return int32_t(x / 16.0f); }

// Clear marsh air, mossy ground and the dark mud under it, side by side in
// the texture; the tiles of the legend come in its order ('#', then 'm').
void paintMarsh(qelscroll::Map& m) {
  m.textureWidth = 48;
  m.textureHeight = 16;
  m.diffuse.assign(size_t{48} * 16 * 4, 0);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 16; x < 48; ++x) {
      const bool mud = x >= 32;
      const uint32_t c = mud ? ((x * 5 + y * 3) % 11 == 0 ? 0xFF2A2418u : 0xFF1E1A12u)
                             : (y < 3 ? 0xFF5A8A3Cu : ((x * 3 + y) % 7 == 0 ? 0xFF3A3020u : 0xFF56482Eu));
      std::memcpy(&m.diffuse[(y * 48 + x) * 4], &c, 4);
    }
  for (size_t i = 0; i < m.uvs.size(); ++i) m.uvs[i] = {float(i) / 3.0f, 1.0f};
}

}  // namespace

qelscroll::Map bs04StageScroll() {
  std::vector<std::string> rows(kBs04Rows, std::string(kBs04Columns, '.'));
  // Rows from the top; the floor's top is kBs04Floor.
  const size_t floorRow = kBs04Rows - 1 - size_t(kBs04Floor / 16.0f - 1.0f);
  rows[floorRow] = std::string(kBs04Columns, '#');
  for (size_t r = floorRow + 1; r < kBs04Rows; ++r) rows[r] = std::string(kBs04Columns, 'm');
  // The walls west of the start and right of the boss's heads, up past the view.
  for (size_t r = floorRow - 40; r < floorRow; ++r) {
    rows[r][size_t(column(kBs04WestWallX))] = '#';
    for (int32_t c = column(kBs04EastWallX); c < int32_t(kBs04Columns); ++c) rows[r][size_t(c)] = '#';
  }
  qelscroll::Map m = qelscroll::terrainMap(rows, {{'#', kSolid}, {'m', kSolid}});
  paintMarsh(m);
  return m;
}

std::vector<qelsetdata::Set> bs04StageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  const uint8_t fight = uint8_t(kBs04Fight);
  // Pad 01 on the floor where the tank comes down, level with the tank so
  // that it can take off there again; then, placed as the first boss's room
  // is, the trigger box in the arena, the walk-in mark a little further, the
  // camera frame over the two screens of the arena, reaching three tiles into
  // the mud so that the floor stays in the view, and the boss at its home
  // point, wading in the marsh.
  sets[0].kinds = {0x60004, 0x600FF, 0x600FE, 0x600FC, 0x20004};
  sets[0].entries = {
      {0x60004, kBs04StartX, kBs04Floor, 0, 0, 0, 0, 0},
      {0x600FF, kBs04TriggerX, kBs04Floor + 24.0f, 0, fight, 96, 48, 0},
      {0x600FE, kBs04WalkInX, kBs04Floor + 8.0f, 0, fight, 0, 0, 0},
      {0x600FC, (kBs04ArenaLeft + kBs04ArenaRight) / 2.0f, kBs04Floor + 216.0f, 0, fight, 832, 528, 0},
      {0x20004, kBs04BossX, kBs04Floor - kBs04WadeDepth, 0, 0, 0, 0, 0},
  };
  return sets;
}

std::vector<qelsetdata::Marker> bs04StageMarkers() { return {{"Start0", kBs04StartX, kBs04Floor + 8.0f, 1}}; }

bool writeBs04StageData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  return qeldatatool::writeDataFile(ctx, kBs04StageSet, stb->mode,
                                    qelsetdata::writeSetData(bs04StageSets(), bs04StageMarkers(), kBs04StageScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kBs04StageScroll, scb->mode, qelscroll::writeMap(bs04StageScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kBs04StageMap, qelmapb::Map(), error);
}

}  // namespace qeldemo
