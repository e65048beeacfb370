#pragma once
// What the front-end screen tests share on top of the menu fixture: palette
// groups whose "In" and "Out" take a known number of frames, and the
// look-ups of a screen's sequences by track and of their places.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "tests/game/menus/MenuTestEnv.h"

namespace menutest {

struct Fade {
  std::string group;
  uint16_t inFrames, outFrames;
};
// The looping animations of the file select's palettes, each showing a
// colour of its own so a test can tell which one a player plays.
constexpr const char* kLoopAnimes[] = {"Wait", "Dark", "Delete", "Delete_Dark"};
inline uint32_t loopColour(int i) { return 0xff000002u + uint32_t(i); }

// Each group's fades step from one palette to the other and end after
// their frames; the loops of kLoopAnimes run until replaced.
inline void addFades(w::Package& p, const std::vector<Fade>& fades) {
  p.paletteRows = 2;
  p.palette.assign(size_t{2} * 256 * 4, 0);
  for (const Fade& f : fades) {
    w::PaletteGroup g{hashName(f.group.c_str()), 1, 0, 1, {0xff000000u, 0xffffffffu},
                      {{hashName("In"), 0xFFFF, {{0, uint16_t(f.inFrames - 1)}, {1, 1}}},
                       {hashName("Out"), 0xFFFF, {{1, uint16_t(f.outFrames - 1)}, {0, 1}}}}};
    for (int i = 0; i < 4; ++i) {
      g.palettes.push_back(loopColour(i));
      g.animes.push_back({hashName(kLoopAnimes[i]), 0, {{uint16_t(2 + i), 4}}});
    }
    p.paletteGroups.push_back(g);
  }
}

// The colour of the animation last started on the sequence; 0 for none.
inline uint32_t lastAnimeColour(const QelObjSeq* s) {
  if (!s || s->paletteAnimes().empty() || !s->paletteAnimes().back()->palette()) return 0;
  uint32_t c = 0;
  std::memcpy(&c, s->paletteAnimes().back()->palette(), 4);
  return c;
}

// One still track per name, each with one node at the origin.
inline std::vector<w::Track> stills(const std::vector<std::string>& names, float length = 1) {
  std::vector<w::Track> tracks;
  for (const std::string& n : names) tracks.push_back({n, length, {standing("body", 0, 0, length)}});
  return tracks;
}

inline float seqX(const QelObjSeq* s) { return s->mParams.mLocalMatrix[12]; }
inline float seqY(const QelObjSeq* s) { return s->mParams.mLocalMatrix[13]; }

// The sequences among the task's children that play the track, in order.
inline std::vector<QelObjSeq*> seqsPlaying(const QelTaskNode* owner, const char* track) {
  std::vector<QelObjSeq*> out;
  for (const auto& child : owner->getChildren()) {
    auto* seq = dynamic_cast<QelObjSeq*>(child.get());
    if (seq && !seq->endRequested() && seq->trackHash() == hashName(track)) out.push_back(seq);
  }
  return out;
}

// Whether a palette animation is running on the sequence.
inline bool isPaletteAnimating(const QelObjSeq* s) { return s && !s->paletteAnimes().empty(); }

}  // namespace menutest
