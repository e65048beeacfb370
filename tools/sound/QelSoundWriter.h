#pragma once
// Writers of the sound data files: bank files, group files with cues of
// every kind, MIDI instrument banks and Standard MIDI Files.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sound/QelSoundEncoder.h"

// The plain (unscrambled) bytes of a bank file.
struct QelBankGroupSpec {
  uint32_t groupKey;
  uint8_t limit;
};
QelBytes qelWriteSoundBank(const std::vector<QelBankGroupSpec>& groups, uint32_t recordSize = 8);

struct QelPcmCueSpec {
  uint32_t key = 0;
  uint32_t groupKey = 0xcde723a5u;  // no group
  uint8_t kind = 3;                 // 0 Range, 3 DCT
  uint8_t yield = 0;
  uint32_t rate = 48000;
  uint8_t channels = 1;
  uint8_t bits = 16;
  uint8_t subKey = 0;
  uint32_t flags = 0;  // bit 0 loop
  uint32_t codecParam = 0;
  uint32_t introFrames = 0;
  QelBytes intro;
  uint32_t loopFrames = 0;
  QelBytes loop;
};

struct QelMidiCueSpec {
  uint32_t key = 0;
  uint32_t groupKey = 0xcde723a5u;
  uint8_t yield = 0;
  uint32_t bankCue = 0;
  QelBytes smf;
  uint32_t loopStart = 0;
  uint8_t volume = 180;
  uint8_t subKey = 0;
};

class QelSoundGroupWriter {
 public:
  void addPcm(const QelPcmCueSpec& cue);
  void addMidi(const QelMidiCueSpec& cue);
  // An instrument-bank cue (kind 1) holding the bank's bytes.
  void addInstrumentBank(uint32_t key, const QelBytes& bank);
  // A bare record of any kind (1 silent, 4 and above).
  void addPlain(uint32_t key, uint8_t kind, uint32_t groupKey = 0xcde723a5u);
  QelBytes finish() const;

 private:
  struct Entry {
    std::vector<uint8_t> record;  // kQelCueRecordSize bytes
    // (record offset field, blob) pairs resolved when the file is laid out
    std::vector<std::pair<uint32_t, QelBytes>> blobs;
  };
  std::vector<Entry> mEntries;
};

struct QelInstrumentRegionSpec {
  uint32_t cueKey;
  uint8_t lowVelocity = 0, highVelocity = 127, rootNote = 60;
  int8_t fineTune = 0;
  uint8_t volume = 127;
};
struct QelInstrumentSpec {
  uint8_t program = 0;
  uint8_t volume = 127;
  // Regions per note; notes not listed are silent.
  std::vector<std::pair<uint8_t, std::vector<QelInstrumentRegionSpec>>> notes;
};
QelBytes qelWriteInstrumentBank(const std::vector<QelInstrumentSpec>& instruments,
                                uint32_t entrySize = 520);

// A Standard MIDI File built event by event, one track at a time.
class QelSmfWriter {
 public:
  explicit QelSmfWriter(uint16_t division = 480) : mDivision(division) {}
  void beginTrack();
  // Each event takes the delta ticks since the previous event of the track.
  void noteOn(uint32_t delta, uint8_t channel, uint8_t note, uint8_t velocity);
  void noteOff(uint32_t delta, uint8_t channel, uint8_t note);
  void controller(uint32_t delta, uint8_t channel, uint8_t number, uint8_t value);
  void program(uint32_t delta, uint8_t channel, uint8_t program);
  void pitchBend(uint32_t delta, uint8_t channel, int32_t bend);  // -8192..8191
  void tempo(uint32_t delta, uint32_t microsPerQuarter);
  void marker(uint32_t delta, const std::string& text);
  void raw(uint32_t delta, const QelBytes& bytes);
  QelBytes finish();

 private:
  void delta(uint32_t ticks);
  uint16_t mDivision;
  std::vector<QelBytes> mTracks;
};

// A bank file as stored: the plain bytes scrambled with the bank's key.
QelBytes qelScrambleSoundBank(QelBytes plain);
