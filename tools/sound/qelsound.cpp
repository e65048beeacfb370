// Writes sound data files from the writers of this folder.
//   qelsound seeds <dir>   seed inputs for the sound fuzz targets, one
//                          sub-folder per target
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sound/QelSoundWriter.h"

namespace {
// Creates missing parent folders first. The file is closed even after a short write, and a failed
// close counts as an error because buffered bytes may be written then.
bool writeFile(const std::filesystem::path& path, const QelBytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The sine advances per sample, not per frame, so in stereo the right channel runs 0.05 radians
// ahead of the left and their difference isn't zero.
std::vector<int16_t> tone(uint32_t frames, uint32_t channels) {
  std::vector<int16_t> pcm(frames * channels);
  for (uint32_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(6000 * std::sin(i * 0.05));
  return pcm;
}

// Times are deltas within a track: note 60 ends at tick 60 (10 + 10 + 0 + 40) and the marker falls
// at tick 80. The second track counts from its own start again.
QelBytes song() {
  QelSmfWriter smf(96);
  smf.beginTrack();
  smf.tempo(0, 500000);
  smf.program(0, 0, 0);
  smf.noteOn(0, 0, 60, 100);
  smf.controller(10, 0, 11, 90);
  smf.pitchBend(10, 0, 2000);
  smf.controller(0, 0, 1, 64);
  smf.noteOff(40, 0, 60);
  smf.marker(20, "]");
  smf.beginTrack();
  smf.noteOn(5, 1, 62, 80);
  smf.raw(5, {0xF0, 0x01, 0x02, 0xF7});
  smf.noteOff(30, 1, 62);
  return smf.finish();
}

// Results are gathered with &=, so one failed file doesn't stop the others from being written, but
// the function still returns false.
bool seeds(const std::filesystem::path& dir) {
  bool ok = true;
  // Range: [flags, frames per block (12 bits), total frames (14 bits), request] + stream.
  auto pcm = tone(200, 2);
  // The 64 and 200 must match the frames per block and frame count passed to the encoder below;
  // both are written low byte first.
  QelBytes range = {0x04, 64, 0, 200, 0, 33};
  QelBytes rangeStream = qelEncodeRange(pcm.data(), 200, 2, 64, 6);
  range.insert(range.end(), rangeStream.begin(), rangeStream.end());
  ok &= writeFile(dir / "fuzz_sound_range" / "stereo", range);
  // DCT: [request] + part.
  QelBytes dct = {17};
  // Kept for reuse: the group file further down stores the same part as a cue's loop.
  QelBytes part = qelEncodeDct(pcm.data(), 200, 2, 2, 12);
  dct.insert(dct.end(), part.begin(), part.end());
  ok &= writeFile(dir / "fuzz_sound_dct" / "stereo", dct);
  // DCT from PCM: [0x80 | request, channels - 1, bands, scale - 1, damage] + PCM.
  for (uint32_t channels : {1u, 2u}) {
    const std::vector<int16_t> samples = tone(200, channels);
    // The 1 stands for scale 2, so these seeds use the same scale and 12 bands as the part encoded
    // above.
    QelBytes encoded = {0x80 | 17, static_cast<uint8_t>(channels - 1), 12, 1, 0};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    encoded.insert(encoded.end(), bytes, bytes + samples.size() * sizeof(int16_t));
    ok &= writeFile(dir / "fuzz_sound_dct" / (channels == 1 ? "encoded-mono" : "encoded-stereo"), encoded);
  }
  // SMF: [bank share / 8, loop start / 16, step kind] + bank + file.
  QelInstrumentSpec ins;
  ins.notes.push_back({60, {{0x10, 0, 127, 60, 0, 127}}});
  // Two regions split note 62 by velocity, 0-63 and 64-127. Their keys 0x10 and 0x11 are those of
  // the PCM cues in the group below.
  ins.notes.push_back({62, {{0x10, 0, 63, 60, -20, 100}, {0x11, 64, 127, 62, 10, 127}}});
  QelBytes bank = qelWriteInstrumentBank({ins});
  // Padded with zeros to a multiple of 8, because the head byte holds the size divided by 8; 541
  // bytes would become 544.
  bank.resize((bank.size() + 7) / 8 * 8, 0);
  QelBytes smf = {static_cast<uint8_t>(bank.size() / 8), 0, 1};
  smf.insert(smf.end(), bank.begin(), bank.end());
  QelBytes file = song();
  smf.insert(smf.end(), file.begin(), file.end());
  ok &= writeFile(dir / "fuzz_sound_smf" / "song", smf);
  // Group: a cue of every kind.
  QelSoundGroupWriter w;
  auto mono = tone(1000, 1);
  QelPcmCueSpec a;
  a.key = 0x10;
  a.kind = 0;
  // Must equal the block length given to both qelEncodeRange calls.
  a.codecParam = 128;
  a.introFrames = 300;
  a.intro = qelEncodeRange(mono.data(), 300, 1, 128, 8);
  a.loopFrames = 700;
  // The loop continues where the intro ends: 300 + 700 frames use up the 1000-frame tone.
  a.loop = qelEncodeRange(mono.data() + 300, 700, 1, 128, 8);
  a.flags = 1;
  w.addPcm(a);
  QelPcmCueSpec b;
  b.key = 0x11;
  b.kind = 3;
  b.channels = 2;
  // Matches the 200 stereo frames encoded in part; the intro stays empty.
  b.loopFrames = 200;
  b.loop = part;
  w.addPcm(b);
  w.addInstrumentBank(0x20, qelWriteInstrumentBank({ins}));
  QelMidiCueSpec m;
  m.key = 0x30;
  // Refers to the instrument bank cue added just above under key 0x20.
  m.bankCue = 0x20;
  m.smf = file;
  w.addMidi(m);
  w.addPlain(0x40, 4);
  ok &= writeFile(dir / "fuzz_sound_group" / "kinds", w.finish());
  ok &= writeFile(dir / "fuzz_sound_group" / "bank", qelWriteSoundBank({{0x5000, 1}, {0x6000, 3}}));
  return ok;
}
}  // namespace

// Exits with 0 when the seeds were written, 1 when a file failed and 2 for wrong arguments.
int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "seeds") return seeds(argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: qelsound seeds <dir>\n");
  return 2;
}
