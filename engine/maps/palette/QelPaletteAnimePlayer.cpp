/*
 * Reads a palette animation block in two ways: a check of the whole block and a player for one of
 * its animations. Both use Block, whose sizes() must succeed first because the tree code steps by
 * the node sizes it loads. The check walks the group tree from node 0 and each group's animation
 * tree, while the player looks up one group and one animation by hash. Both put an animation
 * through the same animeOk test. The player sets mAnime only after that test passes, so advance()
 * and palette() take a non-null mAnime as leave to read the records.
 */
#include "engine/maps/palette/QelPaletteAnimePlayer.h"

#include <cstring>
#include <vector>

namespace {

// Copies the bytes because a field may sit at any address, where a cast pointer could be
// misaligned. The value is taken in the machine's own byte order.
uint16_t rd16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
uint32_t rd32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

struct Block {
  const uint8_t* p;
  uint64_t size;
  uint32_t groupSize = 0, animeSize = 0;

  // Subtracts instead of adding so that large values cannot wrap: with size 100, offset 90 and 20
  // bytes, 20 <= 10 fails. The first test keeps size - offset from going below zero.
  bool has(uint64_t offset, uint64_t bytes) const { return offset <= size && bytes <= size - offset; }
  bool sizes() {
    if (!has(0, 20)) return false;
    groupSize = rd32(p + 12);
    animeSize = rd32(p + 16);
    return groupSize >= QelPaletteAnimePlayer::kGroupNodeMin && animeSize >= QelPaletteAnimePlayer::kAnimeNodeMin;
  }
  // The node of `hash` in the tree of `nodeSize` records at `tree`, or null.
  // A search visits at most as many nodes as the block can hold, so a cycle
  // in the children ends it too.
  const uint8_t* find(uint64_t tree, uint32_t nodeSize, uint32_t hash) const {
    int64_t i = 0;
    for (uint64_t steps = size / nodeSize + 1; steps > 0 && i >= 0; --steps) {
      const uint64_t at = tree + static_cast<uint64_t>(i) * nodeSize;
      if (!has(at, nodeSize)) return nullptr;
      const uint32_t h = rd32(p + at);
      if (h == hash) return p + at;
      // Children are read as signed, so -1 ends the loop through i >= 0. Smaller hashes lie to the
      // left (+4), larger ones to the right (+8).
      i = static_cast<int32_t>(rd32(p + at + (hash < h ? 4 : 8)));
    }
    return nullptr;
  }
  // The animation's frame records and palettes lie in the block.
  bool animeOk(const uint8_t* group, const uint8_t* anime, std::string* why) const {
    const uint32_t frameSize = rd32(group + 20), colours = rd32(group + 36), palettes = rd32(group + 40);
    const uint32_t frames = rd16(anime + 12), loop = rd16(anime + 14), records = rd32(anime + 16);
    const auto no = [&](const char* text) {
      if (why) *why = text;
      return false;
    };
    if (frameSize < QelPaletteAnimePlayer::kFrameRecordMin) return no("frame record size too small");
    if (frames == 0) return no("animation without frames");
    if (loop != QelPaletteAnimePlayer::kNoLoop && loop >= frames) return no("loop frame beyond the frames");
    // The last record needs only its first 4 bytes: 3 frames of 8 bytes need 2 * 8 + 4 = 20 bytes.
    if (!has(records, uint64_t{frames - 1} * frameSize + 4)) return no("frame records outside the block");
    for (uint32_t f = 0; f < frames; ++f) {
      const uint64_t number = rd16(p + records + uint64_t{f} * frameSize);
      // Palette `number` ends after number + 1 palettes: number 2 with 16 colours needs 3 * 16 * 4
      // = 192 bytes. The product is 64-bit and stays within 2^50.
      if (!has(palettes, (number + 1) * colours * 4)) return no("palette outside the block");
    }
    return true;
  }
};

template <class F>
bool walk(const Block& b, uint64_t tree, uint32_t nodeSize, F visit) {
  const uint64_t limit = b.size / nodeSize + 1;
  std::vector<uint8_t> seen;
  std::vector<int64_t> todo{0};
  while (!todo.empty()) {
    const int64_t i = todo.back();
    todo.pop_back();
    if (i < 0) continue;
    const uint64_t at = tree + static_cast<uint64_t>(i) * nodeSize;
    // The index is tested before `seen` grows, so a wild child index cannot ask for more memory
    // than the block's size justifies.
    if (static_cast<uint64_t>(i) >= limit || !b.has(at, nodeSize)) return false;
    if (static_cast<size_t>(i) >= seen.size()) seen.resize(static_cast<size_t>(i) + 1, 0);
    // A node reached a second time is skipped, not refused, so a cycle ends and a shared subtree
    // is visited once.
    if (seen[static_cast<size_t>(i)]) continue;
    seen[static_cast<size_t>(i)] = 1;
    if (!visit(b.p + at)) return false;
    todo.push_back(static_cast<int32_t>(rd32(b.p + at + 4)));
    todo.push_back(static_cast<int32_t>(rd32(b.p + at + 8)));
  }
  return true;
}

}  // namespace

bool qelCheckPaletteBlock(const uint8_t* block, uint64_t size, std::string& reason) {
  Block b{block, size};
  if (!b.sizes()) {
    reason = "node sizes missing or too small";
    return false;
  }
  // animeOk writes its own reason, so one still empty after a failure means that a walk met a bad
  // node.
  reason.clear();
  const bool ok = walk(b, 0, b.groupSize, [&](const uint8_t* group) {
    return walk(b, rd32(group + 48), b.animeSize, [&](const uint8_t* anime) { return b.animeOk(group, anime, &reason); });
  });
  if (!ok && reason.empty()) reason = "tree node outside the block";
  return ok;
}

QelPaletteAnimePlayer::QelPaletteAnimePlayer(QelSharedBuffer* data, const uint8_t* block, uint32_t groupHash,
                                             uint32_t animeHash, uint16_t startRow)
    : mData(data) {
  if (data == nullptr || block < data->data() || block >= data->data() + data->size()) return;
  Block b{block, static_cast<uint64_t>(data->data() + data->size() - block)};
  if (!b.sizes()) return;
  mGroup = b.find(0, b.groupSize, groupHash);
  if (mGroup == nullptr) return;
  // Set before the animation is looked up, so a player that finds only its group still reports a
  // row.
  mRow = startRow < 256 ? static_cast<uint8_t>(startRow) : mGroup[24];
  const uint8_t* anime = b.find(rd32(mGroup + 48), b.animeSize, animeHash);
  if (anime == nullptr || !b.animeOk(mGroup, anime, nullptr)) return;
  mAnime = anime;
  mPalettes = block + rd32(mGroup + 40);
  mFrames = block + rd32(anime + 16);
  mFrameSize = rd32(mGroup + 20);
}

const uint8_t* QelPaletteAnimePlayer::frameRecord(uint32_t frame) const { return mFrames + uint64_t{frame} * mFrameSize; }

uint32_t QelPaletteAnimePlayer::column() const { return mGroup != nullptr ? rd32(mGroup + 32) : 0; }
uint32_t QelPaletteAnimePlayer::colourCount() const { return mGroup != nullptr ? rd32(mGroup + 36) : 0; }

const uint8_t* QelPaletteAnimePlayer::palette() const {
  if (mAnime == nullptr) return nullptr;
  const uint32_t number = rd16(frameRecord(static_cast<uint32_t>(mClock.mFrame)));
  return mPalettes + uint64_t{number} * colourCount() * 4;
}

bool QelPaletteAnimePlayer::advance(float dt) {
  // Without an animation the player reports its end at once and no change, so its owner writes
  // nothing and can drop it.
  if (mAnime == nullptr) {
    mEnded = 1;
    mChanged = 0;
    return true;
  }
  const uint32_t frames = rd16(mAnime + 12), loop = rd16(mAnime + 14);
  // Unlike the tile animations, only 0xFFFF means "no loop" here.
  if (!mClock.consume(frames, loop != kNoLoop, loop, [&](uint32_t f) { return rd16(frameRecord(f) + 2); })) {
    mEnded = 1;
    // The last frame stays current.
    mClock.mFrame = static_cast<int32_t>(frames - 1);
  }
  mChanged = mClock.takeChange() ? 1 : 0;
  // Added after the frames were consumed, so this call steps by the time gathered earlier and its
  // own dt counts from the next call.
  mClock.mTime += dt;
  return mEnded != 0;
}
