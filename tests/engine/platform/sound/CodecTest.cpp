// Decoder behaviour on hand-built parts: block shapes, prediction and
// malformed input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/sound/QelSoundCodec.h"
#include "tools/sound/QelSoundEncoder.h"

namespace {

// Writes one block as the decoder reads it: the low 24 bits of the head, low byte first, then the
// packed values.
QelBytes rangeBlock(uint32_t width, int16_t lo, int16_t hi, const std::vector<uint8_t>& packed) {
  uint32_t g = qelRangeBlockHead(width, lo, hi);
  QelBytes raw = {uint8_t(g), uint8_t(g >> 8), uint8_t(g >> 16)};
  raw.insert(raw.end(), packed.begin(), packed.end());
  return raw;
}

TEST(SoundInflate, StreamsInflateByTheWindowTheirHeadDeclares) {
  QelBytes raw(5000);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = uint8_t((i * 7) ^ (i >> 5));
  auto inflateAll = [](QelSoundInflate& in, const QelBytes& z) {
    in.begin(z.data(), uint32_t(z.size()));
    QelBytes got;
    // The buffer is far smaller than the 5000 bytes, so a stream takes at least 20 reads and the
    // inflater must keep its place between them. A read of 0 ends the loop.
    uint8_t buf[256];
    while (uint32_t n = in.read(buf, sizeof buf)) got.insert(got.end(), buf, buf + n);
    return got;
  };
  QelSoundInflate in;
  // Restarts over streams of other window sizes reuse the same state.
  for (int bits : {15, 9, 12, 15})
    EXPECT_EQ(inflateAll(in, qelSoundZlibStream(raw.data(), raw.size(), bits)), raw) << "window bits " << bits;
  // Heads that pass the check value unless the case is about it.
  struct Case { const char* name; uint8_t cmf, flg; } damaged[] = {
      {"method other than deflate", 0x77, 0xC3},
      {"window above 32 KB", 0x88, 0xD6},
      {"check value wrong", 0x78, 0xDB},
      {"preset dictionary", 0x78, 0xBB},
  };
  // The zlib head starts at byte 4, after the leading value that the decoder skips. Its two bytes,
  // read as one big-endian number, must divide by 31: 0x77C3 is 30659 = 31 × 989 and passes, so
  // that case fails for its method alone, while 0x78DB is 30939 and leaves 1.
  for (const Case& c : damaged) {
    QelBytes z = qelSoundZlibStream(raw.data(), raw.size(), 15);
    z[4] = c.cmf;
    z[5] = c.flg;
    EXPECT_TRUE(inflateAll(in, z).empty()) << c.name;
  }
  // A refused stream must not spoil the object for the next begin().
  EXPECT_EQ(inflateAll(in, qelSoundZlibStream(raw.data(), raw.size(), 15)), raw) << "after refused heads";
}

TEST(RangeDecoder, EqualLimitsGiveAConstantWhateverTheValues) {
  // With both limits at 4096 the range is zero, so the six packed bytes, one per frame at width 8,
  // cannot move the sample.
  QelBytes raw = rangeBlock(8, 4096, 4096, {0x00, 0xFF, 0x13, 0x80, 0x7F, 0x42});
  QelBytes z = qelSoundZlibStream(raw.data(), raw.size());
  QelSoundCodecDecoderRange d;
  d.setup(z.data(), uint32_t(z.size()), 6, 6, 16, 1);
  int16_t out[6];
  uint32_t got = 0;
  EXPECT_TRUE(d.decode(out, 6, got));
  ASSERT_EQ(got, 6u);
  for (int16_t s : out) EXPECT_EQ(s, 4096);
}

TEST(RangeDecoder, ValuesArePackedLowBitsFirstAcrossBytes) {
  // Width 3, minimum 0, maximum 7 × 64 = 448: sample = 448 × v / 7 = 64 v.
  // Values 1..5 packed: 001 010 011 100 101 -> bits low first.
  uint32_t bits = 1 | (2 << 3) | (3 << 6) | (4 << 9) | (5 << 12);
  // The packed number is 0x58D1, stored as 0xD1 then 0x58. Value 3 takes bits 6 to 8 and so
  // crosses the byte border, and the top bit is padding.
  QelBytes raw = rangeBlock(3, 0, 448, {uint8_t(bits), uint8_t(bits >> 8)});
  // A second block starts on a fresh byte: one frame of value 7 (width 3).
  QelBytes second = rangeBlock(3, 0, 448, {0x07});
  raw.insert(raw.end(), second.begin(), second.end());
  QelBytes z = qelSoundZlibStream(raw.data(), raw.size());
  QelSoundCodecDecoderRange d;
  d.setup(z.data(), uint32_t(z.size()), 6, 5, 16, 1);
  int16_t out[6];
  uint32_t got = 0;
  // Ten frames are asked for, but the part has six and so does the buffer: the decoder must stop
  // at the part's total.
  EXPECT_TRUE(d.decode(out, 10, got));
  ASSERT_EQ(got, 6u);
  const int16_t want[] = {64, 128, 192, 256, 320, 448};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], want[i]) << "frame " << i;
}

TEST(RangeDecoder, RefusedSettingsAndShortStreamsEndThePart) {
  std::vector<int16_t> pcm(300, 1000);
  QelBytes z = qelEncodeRange(pcm.data(), 300, 1, 50, 8);
  struct Case { const char* name; uint32_t size; uint32_t fpb; uint32_t channels; uint32_t maxFrames; } cases[] = {
      {"zero frames per block", uint32_t(z.size()), 0, 1, 0},
      {"three channels", uint32_t(z.size()), 50, 3, 0},
      {"stream cut short", uint32_t(z.size() / 2), 50, 1, 299},
      {"only the skipped value", 4, 50, 1, 0},
  };
  // The part claims 300 frames in every case. Refused settings must yield none, and the halved
  // stream at least one fewer than claimed.
  for (const Case& c : cases) {
    QelSoundCodecDecoderRange d;
    d.setup(z.data(), c.size, 300, c.fpb, 16, c.channels);
    std::vector<int16_t> out(600);
    uint32_t got = 0, total = 0;
    bool end = false;
    // The limit of 100 calls makes a decoder that never reports its end fail the test rather than
    // hang it.
    for (int i = 0; i < 100 && !end; ++i) {
      end = d.decode(out.data() + total, 300 - total, got);
      total += got;
    }
    EXPECT_TRUE(end) << c.name;
    EXPECT_LE(total, c.maxFrames) << c.name;
  }
}

// Fills blocks[block][channel][band] from a function, with 16 frames per block. The parameter is a
// plain function pointer, so a lambda passed here cannot capture anything.
QelDctCoefficients dctBlocks(uint32_t channels, uint32_t bands, uint32_t blocks, int16_t (*coef)(uint32_t, uint32_t, uint32_t)) {
  QelDctCoefficients c;
  c.channels = channels;
  c.bands = bands;
  c.scale = 2;
  c.totalFrames = blocks * 16;
  for (uint32_t b = 0; b < blocks; ++b) {
    std::vector<std::vector<int16_t>> per(channels, std::vector<int16_t>(bands));
    for (uint32_t ch = 0; ch < channels; ++ch)
      for (uint32_t k = 0; k < bands; ++k) per[ch][k] = coef(b, ch, k);
    c.blocks.push_back(per);
  }
  return c;
}

TEST(DctDecoder, BandZeroAloneGivesEqualSamplesPerBlock) {
  // The coefficients are 10, 15 and 30. A straight line through the first two predicts 20 for the
  // third, so that block needs a residual of 10 and the test covers more than prediction.
  auto c = dctBlocks(1, 16, 3, [](uint32_t b, uint32_t, uint32_t k) -> int16_t { return k == 0 ? int16_t(10 + 5 * b * b) : 0; });
  QelBytes part = qelEncodeDctCoefficients(c);
  QelSoundCodecDecoderDCT d;
  ASSERT_TRUE(d.setup(part.data(), uint32_t(part.size())));
  int16_t out[48];
  uint32_t got = 0;
  EXPECT_TRUE(d.decode(out, 48, got));
  ASSERT_EQ(got, 48u);
  for (uint32_t b = 0; b < 3; ++b) {
    // scale 2 × w[0] 4 × a[0] 1/4 = 2 per unit of coefficient.
    int16_t want = int16_t(2 * (10 + 5 * b * b));
    for (uint32_t n = 0; n < 16; ++n) EXPECT_EQ(out[b * 16 + n], want) << "block " << b << " frame " << n;
  }
}

// Falls by a fixed 7 + k per block, so two blocks predict the next exactly: for channel 0, band 0
// the values are 100 and 93, then 2 × 93 - 100 = 86.
int16_t trend(uint32_t b, uint32_t ch, uint32_t k) { return int16_t(100 + 30 * k + ch - (7 + int(k)) * int(b)); }

// The side stream's length is a 24-bit number stored low byte first.
uint32_t sideBytes(const QelBytes& part) { return part[272] | (part[273] << 8) | (part[274] << 16); }

TEST(DctDecoder, LinearTrendNeedsNoResidualsFromTheThirdBlock) {
  QelBytes part = qelEncodeDctCoefficients(dctBlocks(2, 4, 8, trend));
  // The same trend cut after two blocks shows how many side bytes the start costs, which leaves
  // the rest to be measured against it.
  QelBytes firstTwo = qelEncodeDctCoefficients(dctBlocks(2, 4, 2, trend));
  // Blocks 2..7 add one zero side bit per coefficient (symbol 0, residual 0):
  // 2 channels × 4 bands × 6 blocks = 48 bits after the first two blocks' bits.
  const uint32_t sideOff = part[268] | (part[269] << 8);
  const uint32_t headBytes = sideBytes(firstTwo);
  // The 48 zero bits fill at most 6 more bytes; fewer if the last byte of the start still has
  // room.
  EXPECT_LE(sideBytes(part), headBytes + 6);
  for (uint32_t i = headBytes; i < sideBytes(part); ++i) EXPECT_EQ(part[sideOff + i], 0) << "side byte " << i;

  // And the prediction rebuilds the trend exactly.
  QelSoundCodecDecoderDCT d;
  ASSERT_TRUE(d.setup(part.data(), uint32_t(part.size())));
  std::vector<int16_t> out(8 * 16 * 2);
  uint32_t got = 0;
  EXPECT_TRUE(d.decode(out.data(), 8 * 16, got));
  ASSERT_EQ(got, 128u);
  float table[16][16];
  qelBuildDctTable(2, table);
  for (uint32_t b = 0; b < 8; ++b)
    for (uint32_t n = 0; n < 16; ++n) {
      float x[2] = {0, 0};
      for (uint32_t ch = 0; ch < 2; ++ch)
        for (uint32_t k = 0; k < 4; ++k) x[ch] += trend(b, ch, k) * table[k][n];
      // Each channel is rounded before the sum and difference are taken. The order matters: 0.4
      // and 0.4 round to 0 + 0 = 0, whereas their sum of 0.8 would round to 1.
      int16_t x0 = int16_t(std::lround(x[0])), x1 = int16_t(std::lround(x[1]));
      EXPECT_EQ(out[(b * 16 + n) * 2], int16_t(x0 + x1)) << "block " << b << " frame " << n;
      EXPECT_EQ(out[(b * 16 + n) * 2 + 1], int16_t(x0 - x1)) << "block " << b << " frame " << n;
    }
}

TEST(DctDecoder, RequestBeyondThePartDeliversTheRest) {
  auto c = dctBlocks(1, 1, 2, [](uint32_t, uint32_t, uint32_t) -> int16_t { return 3; });
  // Two blocks hold 32 frames, but the part declares 20, so the last 12 must not be delivered.
  c.totalFrames = 20;
  QelBytes part = qelEncodeDctCoefficients(c);
  QelSoundCodecDecoderDCT d;
  ASSERT_TRUE(d.setup(part.data(), uint32_t(part.size())));
  int16_t out[64];
  uint32_t got = 0;
  // 15 frames stop one short of the block's end. The next call has to hand out that leftover frame
  // and then 4 from the second block, which makes 5.
  EXPECT_FALSE(d.decode(out, 15, got));
  EXPECT_EQ(got, 15u);
  EXPECT_TRUE(d.decode(out, 40, got));
  EXPECT_EQ(got, 5u);
  // Asking again after the end is allowed and keeps returning true with no frames.
  EXPECT_TRUE(d.decode(out, 40, got));
  EXPECT_EQ(got, 0u);
}

TEST(DctDecoder, MalformedHeadsAreRefusedAndShortStreamsEnd) {
  std::vector<int16_t> pcm(64 * 2, 500);
  QelBytes good = qelEncodeDct(pcm.data(), 64, 2, 1, 8);
  struct Case { const char* name; size_t at; uint8_t value; bool setupOk; } cases[] = {
      {"seventeen bands", 5, 17, false},
      {"three channels", 6, 3, false},
      {"no channel", 6, 0, false},
  };
  for (const Case& c : cases) {
    QelBytes part = good;
    part[c.at] = c.value;
    QelSoundCodecDecoderDCT d;
    EXPECT_EQ(d.setup(part.data(), uint32_t(part.size())), c.setupOk) << c.name;
    int16_t out[256];
    // Starts at 1 so that the check below proves decode() writes 0 itself, even after a refused
    // setup.
    uint32_t got = 1;
    EXPECT_TRUE(d.decode(out, 64, got)) << c.name;
    EXPECT_EQ(got, 0u) << c.name;
  }
  QelSoundCodecDecoderDCT d;
  EXPECT_FALSE(d.setup(good.data(), kQelDctHeadSize - 1)) << "short head";
  // Streams outside the part count as absent: decoding ends at once.
  EXPECT_TRUE(d.setup(good.data(), kQelDctHeadSize + 8));
  int16_t out[256];
  uint32_t got = 0;
  EXPECT_TRUE(d.decode(out, 64, got));
  EXPECT_EQ(got, 0u);
}

}  // namespace
