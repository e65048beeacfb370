#include "tools/demo/QelDemoWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoContent.h"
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

bool put(const QelDataPathContext& ctx, const char* kindName, const std::string& name, const QelBytes& raw,
         std::string* error) {
  const qeldatatool::Kind* kind = qeldatatool::findKind(kindName);
  return kind != nullptr && qeldatatool::writeDataFile(ctx, name, kind->mode, raw, kind->flags, kind->key, error);
}

}  // namespace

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
  return put(ctx, "osb", kSpriteFile, qelosbwriter::writePackage(sprite), error);
}

}  // namespace qeldemo
