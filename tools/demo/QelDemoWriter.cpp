#include "tools/demo/QelDemoWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoContent.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/sound/QelSoundWriter.h"

namespace qeldemo {
namespace {

constexpr double kPi = 3.14159265358979323846;

double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// A plucked tone: a sine with a little second harmonic, a short attack and an
// exponential decay, mixed into `out` from frame `at`.
void addPluck(std::vector<int16_t>& out, uint32_t at, uint32_t frames, double hz, double amplitude) {
  for (uint32_t i = 0; i < frames && at + i < out.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double attack = std::min(1.0, i / 64.0);
    const double release = std::min(1.0, double(frames - i) / 256.0);
    const double env = attack * release * std::exp(-t * 6.0);
    const double s = std::sin(2 * kPi * hz * t) + 0.25 * std::sin(4 * kPi * hz * t);
    const double v = out[at + i] + amplitude * env * s;
    out[at + i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
  }
}

std::vector<int16_t> tone(int midiNote) {
  std::vector<int16_t> pcm(kSampleRate / 4);
  addPluck(pcm, 0, uint32_t(pcm.size()), noteHz(midiNote), 9000);
  return pcm;
}

std::vector<int16_t> noiseBurst() {
  std::vector<int16_t> pcm(kSampleRate * 3 / 10);
  uint32_t seed = 0x1234567u;
  for (size_t i = 0; i < pcm.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double white = (int32_t(seed >> 8) - 0x800000) / double(0x800000);
    const double env = std::exp(-double(i) / kSampleRate * 12.0) * std::min(1.0, (pcm.size() - i) / 128.0);
    pcm[i] = static_cast<int16_t>(7000 * env * white);
  }
  return pcm;
}

// Two bars at 120 beats a minute: a bass note per beat under an eighth-note
// arpeggio, A minor then F major, so the loop point falls on a downbeat.
std::vector<int16_t> musicLoop() {
  const uint32_t eighth = kSampleRate / 4;
  std::vector<int16_t> pcm(eighth * 16);
  const int arps[2][4] = {{69, 72, 76, 72}, {65, 69, 72, 69}};
  const int bass[2] = {45, 41};
  for (uint32_t step = 0; step < 16; ++step) {
    const int bar = step / 8;
    addPluck(pcm, step * eighth, eighth, noteHz(arps[bar][step % 4] + 12 * ((step / 4) % 2)), 5000);
    if (step % 2 == 0) addPluck(pcm, step * eighth, 2 * eighth, noteHz(bass[bar]), 6000);
  }
  return pcm;
}

QelBytes song() {
  QelSmfWriter smf(96);
  smf.beginTrack();
  smf.tempo(0, 500000);
  smf.program(0, 0, 0);
  const uint8_t notes[] = {72, 76, 79, 84, 79, 76};
  for (uint8_t n : notes) {
    smf.noteOn(0, 0, n, 96);
    smf.noteOff(48, 0, n);
  }
  // The loop marker: the song starts over from tick 0.
  smf.marker(48, "]");
  return smf.finish();
}

QelPcmCueSpec dctCue(uint32_t key, const std::vector<int16_t>& pcm) {
  QelPcmCueSpec c;
  c.key = key;
  c.groupKey = kEffectsBankGroup;
  c.kind = 3;
  c.rate = kSampleRate;
  c.loopFrames = uint32_t(pcm.size());
  c.loop = qelEncodeDct(pcm.data(), c.loopFrames, 1, 1, 16);
  return c;
}


// Columns of the stage map's texture, one 16-pixel tile each.
enum StageColumn : uint16_t { kEmpty, kGround, kBrick, kWater0, kWater1, kWater2, kHill, kHillTop, kColumns };
// The tile every water cell shows; its animation points it at the water
// columns in turn.
constexpr uint16_t kWaterTile = kStageWater;
static_assert(kWaterTile == kColumns, "the water tile follows the columns' own tiles");
constexpr uint32_t kScreenAcross = 16, kScreenDown = kStageHeight / kStageTile;

uint32_t stageTexel(uint32_t column, uint32_t x, uint32_t y) {
  switch (column) {
    case kGround:
      if (y < 3) return 0xFF48A048u;  // grass
      return (x * 7 + y * 3) % 11 == 0 ? 0xFF5E3E22u : 0xFF7A5230u;
    case kBrick: {
      const bool mortar = y % 8 == 7 || x == ((y / 8) % 2 != 0 ? 3u : 11u);
      return mortar ? 0xFF5A2A18u : 0xFFB85A34u;
    }
    case kWater0:
    case kWater1:
    case kWater2: {
      const uint32_t f = column - kWater0;
      if (y < 2 && (x + 5 * f) % 16 < 6) return 0xFFE0F0FFu;  // foam
      if (y < 4) return 0xFF5A98E4u;                          // crest
      return kWaterColours[f];
    }
    case kHill:
      return (x * 5 + y * 9) % 13 == 0 ? 0xFF30663Cu : 0xFF3C7A4Au;
    case kHillTop: {
      const double dx = x + 0.5 - 8, dy = y + 0.5 - 16;
      return dx * dx + dy * dy < 12.5 * 12.5 ? 0xFF3C7A4Au : 0u;
    }
    default:
      return 0u;  // see-through
  }
}

// The front layer's tile at map column c, row r (row 0 at the bottom).
uint16_t frontTile(uint32_t c, uint32_t r) {
  if (r == 0) return kWaterTile;
  if (r == 1 && c % 16 >= 11) return kGround;  // islands
  if (r == 3 && c % 12 >= 3 && c % 12 <= 6) return kBrick;
  if (r == 5 && c % 20 >= 10 && c % 20 <= 14) return kBrick;
  return kEmpty;
}

// The hill layer's tile: a ridge of hills up to row 6.
uint16_t hillTile(uint32_t c, uint32_t r) {
  const double top = 2 + 1.2 * (1 + std::sin(c * 0.21)) + 0.8 * (1 + std::sin(c * 0.57 + 1.0));
  const uint32_t height = static_cast<uint32_t>(top);
  return r < height ? kHill : r == height ? kHillTop : kEmpty;
}

bool put(const QelDataPathContext& ctx, const char* kindName, const std::string& name, const QelBytes& raw,
         std::string* error) {
  const qeldatatool::Kind* kind = qeldatatool::findKind(kindName);
  return kind != nullptr && qeldatatool::writeDataFile(ctx, name, kind->mode, raw, kind->flags, kind->key, error);
}

}  // namespace

QelPcmCueSpec rangeCue(uint32_t key, const std::vector<int16_t>& pcm, bool loop) {
  constexpr uint32_t kBlock = 128;
  QelPcmCueSpec c;
  c.key = key;
  c.kind = 0;
  c.rate = kSampleRate;
  c.codecParam = kBlock;
  c.flags = loop ? 1 : 0;
  c.loopFrames = uint32_t(pcm.size());
  c.loop = qelEncodeRange(pcm.data(), c.loopFrames, 1, kBlock, 8);
  return c;
}

qelscroll::Map stageMap() {
  namespace sw = qelscroll;
  sw::Map m;
  m.tileWidth = m.tileHeight = kStageTile;
  m.screenWidth = kScreenAcross;
  m.screenHeight = kScreenDown;
  const uint32_t across = kStageWidth / (kStageTile * kScreenAcross);
  m.screensAcross = static_cast<uint8_t>(across);
  m.screensDown = 1;
  m.cells1.assign(across, 0);
  m.textureWidth = static_cast<uint16_t>(kColumns * kStageTile);
  m.textureHeight = static_cast<uint16_t>(kStageTile);
  m.diffuse.resize(size_t{m.textureWidth} * m.textureHeight * 4);
  for (uint32_t y = 0; y < kStageTile; ++y) {
    for (uint32_t x = 0; x < m.textureWidth; ++x) {
      const uint32_t c = stageTexel(x / kStageTile, x % kStageTile, y);
      std::memcpy(&m.diffuse[(size_t{y} * m.textureWidth + x) * 4], &c, 4);
    }
  }
  for (uint16_t t = 0; t <= kWaterTile; ++t) {
    const uint16_t column = t == kWaterTile ? uint16_t{kWater0} : t;
    m.uvs.push_back({float(column) / float(kColumns), 1.0f});
    m.codes.push_back(column == kGround || column == kBrick ? 16u : 0u);
  }
  // One screen of each layer per screen column, tiles from the top row.
  using TileAt = uint16_t (*)(uint32_t, uint32_t);
  const TileAt layerTiles[2] = {&frontTile, &hillTile};
  const uint8_t ids[2] = {0, 130};
  for (int l = 0; l < 2; ++l) {
    sw::Layer layer;
    layer.across = static_cast<uint8_t>(across);
    layer.down = 1;
    layer.id = ids[l];
    for (uint32_t s = 0; s < across; ++s) {
      std::vector<uint16_t> screen;
      for (uint32_t r = kScreenDown; r-- > 0;)
        for (uint32_t x = 0; x < kScreenAcross; ++x) screen.push_back(layerTiles[l](s * kScreenAcross + x, r));
      layer.screens.push_back(static_cast<uint16_t>(m.screens.size()));
      m.screens.push_back(std::move(screen));
    }
    m.layers.push_back(layer);
  }
  m.sequences.push_back({hashName("Wave"), kWaterTile, 1, 0,
                         {{kWater0, kWaterFrameTime}, {kWater1, kWaterFrameTime}, {kWater2, kWaterFrameTime}}});
  // The palette row: a dusk and a night set of four colours, swapped slowly.
  m.paletteRows = 1;
  m.palette.assign(256 * 4, 0xFF);
  m.paletteGroups.push_back({hashName("Sea"), 0, 0, 4,
                             {0xFF2058B0u, 0xFF5A98E4u, 0xFFE0F0FFu, 0xFF2E5E3Au, 0xFF102C58u, 0xFF2C4C72u,
                              0xFF8090A0u, 0xFF17301Eu},
                             {{hashName("Tide"), 0, {{0, 60}, {1, 60}}}}});
  m.taskGrids.push_back({1, 1, {1}});
  m.commandLists.push_back({1,
                            {sw::selectLayer(0), sw::setLayerVisible(1), sw::selectLayer(1), sw::setLayerVisible(1),
                             sw::setLayerFactor(0.5f, 1.0f), sw::setLayerWave(2.0f, 0.05f, 0.35f, 0, 0, 0),
                             sw::startSequence(hashName("Wave")),
                             sw::startPaletteAnime(0, hashName("Sea"), hashName("Tide"))}});
  return m;
}

std::vector<uint32_t> spriteTexels() {
  constexpr int N = kSpriteSize;
  std::vector<uint32_t> px(N * N, 0);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const double dx = x + 0.5 - N / 2.0, dy = y + 0.5 - N / 2.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      uint32_t& p = px[y * N + x];
      if (r > N / 2.0 - 1) continue;  // transparent outside the disc
      if (r > N / 2.0 - 3) {
        p = 0xFFFFFFFFu;  // white rim
      } else if (std::abs(dx) < 5 && std::abs(dy) < 5) {
        p = kSpriteCentre;
      } else {
        // Blue at the top fading to magenta at the bottom.
        const uint32_t red = uint32_t(64 + 160 * y / N);
        p = 0xFF000000u | red << 16 | 0x40u << 8 | 0xE0u;
      }
    }
  }
  return px;
}

bool writeDemoData(const std::string& dir, std::string* error) {
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::path(dir) / "DataHash";
  std::filesystem::create_directories(root, ec);
  if (ec) {
    if (error) *error = "cannot create " + root.string() + ": " + ec.message();
    return false;
  }
  const QelDataPathContext ctx = qeldatatool::folderContext(root.string());

  if (!put(ctx, "bank", "Sounds/TRV2.bisar", qelWriteSoundBank({{kEffectsBankGroup, kEffectsLimit}}), error))
    return false;

  QelSoundGroupWriter effects;
  const int toneNotes[] = {72, 76, 79};
  for (size_t i = 0; i < std::size(kToneCues); ++i) effects.addPcm(dctCue(kToneCues[i], tone(toneNotes[i])));
  QelPcmCueSpec noise = rangeCue(kNoiseCue, noiseBurst(), false);
  noise.groupKey = kEffectsBankGroup;
  effects.addPcm(noise);
  // Every note of the song's range plays the first tone, pitched from its root.
  QelInstrumentSpec pluck;
  for (uint8_t n = 60; n <= 96; ++n) pluck.notes.push_back({n, {{kToneCues[0], 0, 127, 72, 0, 110}}});
  effects.addInstrumentBank(kInstrumentBankCue, qelWriteInstrumentBank({pluck}));
  QelMidiCueSpec songCue;
  songCue.key = kSongCue;
  songCue.bankCue = kInstrumentBankCue;
  songCue.smf = song();
  songCue.loopStart = 0;
  effects.addMidi(songCue);
  if (!put(ctx, "plain", std::string(kEffectsGroup) + ".bigrp", effects.finish(), error)) return false;

  QelSoundGroupWriter music;
  music.addPcm(rangeCue(kMusicCue, musicLoop(), true));
  if (!put(ctx, "plain", qelSoundOnDemandName(kMusicCue) + ".bigrp", music.finish(), error)) return false;

  const std::vector<uint32_t> texels = spriteTexels();
  qelosbwriter::Package sprite;
  qelosbwriter::Texture diffuse{"diffuse", kSpriteSize, kSpriteSize, 0, {}};
  diffuse.pixels.resize(texels.size() * 4);
  std::memcpy(diffuse.pixels.data(), texels.data(), diffuse.pixels.size());
  sprite.textures.push_back(diffuse);
  sprite.cells.push_back(qelosbwriter::quadCell(float(kSpriteSize), float(kSpriteSize)));
  qelosbwriter::Node body;
  body.name = "body";
  body.tracks.push_back({qelosbwriter::kCell, {{0, qelosbwriter::kStep, 0}, {1, qelosbwriter::kStep, 0}}});
  sprite.tracks.push_back({"main", 1, {body}});
  if (!put(ctx, "osb", kSpriteFile, qelosbwriter::writePackage(sprite), error)) return false;
  if (!writeFrontEndData(ctx, error)) return false;
  return qelscroll::writeMapFile(root.string(), kStageFile, stageMap(), error);
}

}  // namespace qeldemo
