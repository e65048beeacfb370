#pragma once
// The minions' masters are later pieces, and so are their packages: a
// package of one plain 16-pixel cell per name, every track showing it (the
// one-shot ones ending after `shortFrames`), with the palette group, for the
// minions to run on in tests.
#include <string>
#include <utility>
#include <vector>

#include "tools/demo/QelDemoArt.h"
#include "tools/objseq/QelOsbWriter.h"

namespace miniontest {

struct TrackName {
  const char* name;
  bool once;
};

inline qelosbwriter::Package plainPackage(const char* paletteGroupName, const std::vector<TrackName>& tracks,
                                          float shortFrames = 6.0f) {
  namespace w = qelosbwriter;
  w::Package p;
  p.longForm = true;
  p.textures.push_back(qeldemo::texture(16, 16, [](uint32_t, uint32_t) -> uint32_t { return 0xFF808080u; }));
  p.cells.push_back(w::quadCell(16.0f, 16.0f));
  p.cellRects = {{{{0, 0, 12, 12, 0}}, {{0, 0, 16, 16, 0}}}};
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  p.paletteGroups = {qeldemo::paletteGroup(paletteGroupName, {"Wait", "Damage", "Critical", "N_Wait"})};
  for (const TrackName& t : tracks)
    p.tracks.push_back(qeldemo::cellTrack(t.name, {0, 0}, t.once ? shortFrames / 2 : 20.0f, t.once));
  return p;
}

inline qelosbwriter::Package bs02Package() {
  return plainPackage("Bs02_01.osp", {{"Shell_Stone1", false}, {"Shell_Stone4", false}});
}
inline qelosbwriter::Package mbsd01Package() {
  return plainPackage("Mbsd01_01.osp", {{"Fshield_Body_Wait", false},
                                        {"Fshield_Body_Expansion", false},
                                        {"Fshield_Start", true},
                                        {"Fshield_Wait", false},
                                        {"Fshield_End", true}});
}
inline qelosbwriter::Package mbse01Package() {
  return plainPackage("Mbse01_01.osp", {{"Energy_Shell", false},
                                        {"Energy_Shell_naname", false},
                                        {"Energy_Shell_End", true},
                                        {"Energy_Shell_naname_End", true},
                                        {"Detonation", false},
                                        {"Detonation_End", true}});
}

}  // namespace miniontest
