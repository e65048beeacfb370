// Truncated and corrupted sound files: each loader refuses (or cuts) the file
// and says which read failed first, and where.
#include <string>

#include "engine/platform/sound/QelSoundCodec.h"
#include "engine/platform/sound/QelSoundMIDIPlayer.h"
#include "tests/engine/platform/sound/SoundFixture.h"

namespace {

// The failure a damaged file must report: its kind, the name of the field being read and the byte
// offset where that read began.
struct Expect {
  QelSoundFileError error;
  const char* field;
  uint64_t offset;
};

void expectFailure(const QelSoundLoadFailure& f, const Expect& e, const std::string& what) {
  EXPECT_EQ(f.error, e.error) << what << ": " << f.describe();
  // Stops here when no field was recorded, because the next line builds a string from the pointer.
  // Being a helper, it returns to the caller's loop and the remaining cases still run.
  ASSERT_NE(f.read.field, nullptr) << what;
  EXPECT_EQ(std::string(f.read.field), e.field) << what;
  EXPECT_EQ(f.read.offset, e.offset) << what;
}

// Works on its own copy, so one intact file serves several cases. The size must not exceed the
// original, or resize would pad with zeros.
QelBytes cut(QelBytes b, size_t size) {
  b.resize(size);
  return b;
}

// Little-endian, without a bounds check: four bytes must be there from the given offset. The top
// byte is widened to unsigned first, since a value of 0x80 or more shifted by 24 does not fit an
// int.
uint32_t u32At(const QelBytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

class SoundFileFailure : public SoundFixture {};

TEST_F(SoundFileFailure, BankAndGroupTablesReportTheFirstFailedRead) {
  const QelBytes bank = qelWriteSoundBank({{0x77, 3}});
  ASSERT_TRUE(eng->loadBankData(bank.data(), bank.size()));
  EXPECT_FALSE(eng->bankFailure());
  // The bank has a 12-byte head and 8-byte records. Cut to 8 bytes, it ends just where the count
  // begins; cut to 15, the table at 12 has 3 bytes of its 8. The reported offset is where the read
  // starts, not where the file ends.
  const struct {
    QelBytes bytes;
    Expect expect;
  } banks[] = {
      {cut(bank, 8), {QelSoundFileError::Truncated, "bank record count", 8}},
      {cut(bank, 15), {QelSoundFileError::Truncated, "bank group table", 12}},
      {qelWriteSoundBank({{0x88, 3}}, 12), {QelSoundFileError::BadRecordSize, "bank record size", 4}},
  };
  for (const auto& c : banks) {
    EXPECT_FALSE(eng->loadBankData(c.bytes.data(), c.bytes.size()));
    expectFailure(eng->bankFailure(), c.expect, "bank of " + std::to_string(c.bytes.size()) + " bytes");
  }

  QelSoundGroupWriter w;
  w.addPlain(0x10, 1);
  w.addPlain(0x11, 1);
  const QelBytes group = w.finish();
  ASSERT_TRUE(QelSoundGroupData(group).valid());
  EXPECT_FALSE(QelSoundGroupData(group).failure());
  // Taken from the file's own head, so the expected table offset follows the writer's layout.
  const uint32_t first = u32At(group, 0);
  QelBytes badStride = group;
  // Bytes 4 to 7 hold the record size, rewritten here as 8 in little-endian order.
  badStride[4] = 8;
  badStride[5] = badStride[6] = badStride[7] = 0;
  // The second case cuts the table 10 bytes into its second record. The failure still names the
  // start of the table, and the intact first record is not kept either.
  const struct {
    QelBytes bytes;
    Expect expect;
  } groups[] = {
      {cut(group, 3), {QelSoundFileError::Truncated, "group first record", 0}},
      {cut(group, first + kQelCueRecordSize + 10), {QelSoundFileError::Truncated, "group cue table", first}},
      {badStride, {QelSoundFileError::BadRecordSize, "group record size", 4}},
  };
  for (const auto& c : groups) {
    QelSoundGroupData g(c.bytes);
    EXPECT_FALSE(g.valid());
    EXPECT_TRUE(g.cues().empty());
    expectFailure(g.failure(), c.expect, "group of " + std::to_string(c.bytes.size()) + " bytes");
  }
}

TEST_F(SoundFileFailure, MidiFileAndInstrumentBankReportWhereTheirChunksEnd) {
  QelSmfWriter writer;
  writer.beginTrack();
  writer.noteOn(0, 0, 60, 100);
  writer.noteOff(480, 0, 60);
  const QelBytes smf = writer.finish();
  const QelBytes bank = qelWriteInstrumentBank({QelInstrumentSpec{}});
  {
    QelSoundMIDISequence good(0, nullptr, smf.data(), smf.size(), bank.data(), bank.size(), nullptr);
    EXPECT_EQ(good.trackCount(), 1u);
    EXPECT_FALSE(good.smfFailure()) << good.smfFailure().describe();
    EXPECT_FALSE(good.bankFailure()) << good.bankFailure().describe();
  }
  // Byte 14 follows the 14-byte file head, so it is the first letter of the track's tag.
  QelBytes badTag = smf;
  badTag[14] = 'X';
  // The track head takes 8 bytes from 14, and its data starts at 22. A file of 18 bytes breaks off
  // inside that head and gives no track; one of 24 bytes still has 2 bytes of data and counts as a
  // track.
  const struct {
    QelBytes bytes;
    size_t tracks;  // a track cut short still plays what it holds
    Expect expect;
  } files[] = {
      {cut(smf, 10), 0, {QelSoundFileError::Truncated, "smf head", 0}},
      {cut(smf, 18), 0, {QelSoundFileError::Truncated, "smf track head", 14}},
      {cut(smf, 24), 1, {QelSoundFileError::Truncated, "smf track data", 22}},
      {badTag, 0, {QelSoundFileError::BadTag, "smf track tag", 14}},
  };
  for (const auto& c : files) {
    QelSoundMIDISequence s(0, nullptr, c.bytes.data(), c.bytes.size(), bank.data(), bank.size(), nullptr);
    EXPECT_EQ(s.trackCount(), c.tracks);
    expectFailure(s.smfFailure(), c.expect, "smf of " + std::to_string(c.bytes.size()) + " bytes");
  }
  const QelBytes shortBank = cut(bank, 100);
  QelSoundMIDISequence s(0, nullptr, smf.data(), smf.size(), shortBank.data(), shortBank.size(), nullptr);
  expectFailure(s.bankFailure(), {QelSoundFileError::Truncated, "instrument table", u32At(bank, 0)}, "bank");
  // The sequence is still built without its instrument table, but the channel is left with no
  // instrument.
  EXPECT_EQ(s.channel(0).instrument, -1);
}

TEST_F(SoundFileFailure, DctHeadShortOrBeyondTheDecoderIsRefused) {
  const int16_t pcm[64] = {};
  const QelBytes part = qelEncodeDct(pcm, 64, 1, 8, 4);
  // One decoder takes all the parts in turn, so a refusal has to come from the part just given and
  // not be masked by the earlier success.
  QelSoundCodecDecoderDCT d;
  ASSERT_TRUE(d.setup(part.data(), static_cast<uint32_t>(part.size())));
  EXPECT_FALSE(d.headFailure());
  QelBytes noChannels = part;
  // Bytes 6 onward hold the channel count; zero channels is a complete head that the decoder
  // cannot serve, hence Unsupported rather than Truncated.
  noChannels[6] = 0;
  const struct {
    QelBytes bytes;
    Expect expect;
  } heads[] = {
      {cut(part, 100), {QelSoundFileError::Truncated, "dct head", 0}},
      {noChannels, {QelSoundFileError::Unsupported, "dct channels", 6}},
  };
  for (const auto& c : heads) {
    EXPECT_FALSE(d.setup(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())));
    expectFailure(d.headFailure(), c.expect, "dct part of " + std::to_string(c.bytes.size()) + " bytes");
  }
}

}  // namespace
