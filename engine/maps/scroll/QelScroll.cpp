/*
 * Builds a scroll from a parsed file and drives it frame by frame. create() parses the data, and
 * the constructor copies the tables that change at run time, makes the layers and points the
 * terrain view at layer 0. Each frame updateFrame() derives the view from the parent's matrix,
 * lets the task layers run command lists, updates and links the visible layers, then steps the
 * animations. Command lists go through runCommand(), which either starts and stops animations or
 * changes the layer that mCurrentLayer selects. Running players live in maps keyed by hash, and
 * leave them when they end or are stopped.
 */
#include "engine/maps/scroll/QelScroll.h"

#include <cmath>
#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxBytes.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/maps/scroll/QelMapTaskLayer.h"
#include "engine/maps/scroll/QelScrollAnimes.h"
#include "engine/maps/scroll/QelScrollLayer.h"

using G = QelSGraEng;
using qelscb::rd16;
using qelscb::rd32;

namespace {

// The translation of the inverse of an affine row-vector matrix: where the
// camera sits when `m` is the world-to-view transform.
QelVec3 inverseTranslation(const QelMatrix& m) {
  const float* a = m.values();
  const float a00 = a[0], a01 = a[1], a02 = a[2], a10 = a[4], a11 = a[5], a12 = a[6], a20 = a[8], a21 = a[9],
              a22 = a[10];
  // Entries of the adjugate, which are the inverse's entries before the division by the
  // determinant.
  const float c00 = a11 * a22 - a12 * a21, c01 = a02 * a21 - a01 * a22, c02 = a01 * a12 - a02 * a11;
  const float c10 = a12 * a20 - a10 * a22, c11 = a00 * a22 - a02 * a20, c12 = a02 * a10 - a00 * a12;
  const float c20 = a10 * a21 - a11 * a20, c21 = a01 * a20 - a00 * a21, c22 = a00 * a11 - a01 * a10;
  // Example: a scale of 2 with translation (10, 0, 0) gives c00 = 4 and det = 8, so x becomes -(10
  // * 4) / 8 = -5.
  const float det = a00 * c00 + a01 * c10 + a02 * c20;
  const float tx = a[12], ty = a[13], tz = a[14];
  // A matrix without an inverse, such as one with a scale of 0, falls back to the negated
  // translation, which is exact for a matrix that only translates.
  if (det == 0) return {-tx, -ty, -tz};
  const float k = 1 / det;
  // -t x A^-1, with A^-1 = adjugate / det.
  return {-(tx * c00 + ty * c10 + tz * c20) * k, -(tx * c01 + ty * c11 + tz * c21) * k,
          -(tx * c02 + ty * c12 + tz * c22) * k};
}

constexpr uint32_t kPaletteSlot = hashName("PALETTE");
// Command 5 picks from these by index, 0 to 4: index 1 gives 0.75.
constexpr float kFactorPresets[5] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};

// A search in a tree of nodes found by index; visits at most `limit` nodes,
// so a cycle in a file's children cannot hold it.
template <class Key, class Read>
const uint8_t* searchTree(const uint8_t* tree, uint32_t nodeSize, uint32_t none, uint32_t limit, Key key, Read read) {
  uint32_t i = 0;
  for (uint32_t steps = 0; steps <= limit && i != none; ++steps) {
    const uint8_t* node = tree + uint64_t{i} * nodeSize;
    Key k;
    uint32_t left, right;
    read(node, k, left, right);
    if (k == key) return node;
    i = key < k ? left : right;
  }
  return nullptr;
}

const uint8_t* findHashed(const uint8_t* tree, uint32_t nodeSize, uint32_t hash) {
  // kNoChild16 serves twice, as the child value that ends the search and as its step limit.
  return searchTree(tree, nodeSize, qelscb::kNoChild16, qelscb::kNoChild16, hash,
                    [](const uint8_t* n, uint32_t& k, uint32_t& l, uint32_t& r) {
                      k = rd32(n);
                      l = rd16(n + 4);
                      r = rd16(n + 6);
                    });
}

}  // namespace

QelScroll::SPtr QelScroll::create(QelSharedBuffer* data, QelSGraEng::QelTextureSet* textures, uint32_t windowSize,
                                  float depthStep, float depthBase, std::string& reason) {
  if (data == nullptr) {
    reason = "no scroll data";
    return nullptr;
  }
  qelscb::Layout layout;
  // The constructor divides by the tile sizes and reads the file's tables without tests of its
  // own, so it must run only on a layout that parseScroll accepted.
  if (!qelscb::parseScroll(data->data(), static_cast<uint64_t>(data->size()), windowSize, layout, reason)) return nullptr;
  return SPtr(new QelScroll(data, layout, textures, windowSize, depthStep, depthBase));
}

QelScroll::QelScroll(QelSharedBuffer* data, const qelscb::Layout& layout, QelSGraEng::QelTextureSet* textures,
                     uint32_t windowSize, float depthStep, float depthBase)
    : mDepthStep(depthStep),
      mDepthBase(depthBase),
      mData(data),
      mBytes(data->data()),
      mLayout(layout),
      mTileWidth(layout.tileWidth),
      mTileHeight(layout.tileHeight),
      mTileProduct(layout.tileProduct),
      mScreenTiles(layout.screenWidth * layout.screenHeight),
      mWindowSize(windowSize),
      mWindowAcross(windowSize / layout.tileWidth),
      mWindowDown(windowSize / layout.tileHeight),
      mTextures(textures) {
  // Tile animations rewrite this copy, never the pooled resource's bytes.
  mUV.resize(2 * size_t{layout.tileCount});
  if (layout.tileCount > 0) std::memcpy(mUV.data(), mBytes + layout.uvTable, mUV.size() * sizeof(float));
  mCodes.resize(layout.tileCount);
  for (uint32_t t = 0; t < layout.tileCount; ++t) mCodes[t] = rd32(mBytes + layout.codeTable + 4 * size_t{t});
  for (uint32_t i = 0; i < layout.layerCount; ++i) {
    QelLayer::SPtr l(new QelLayer(this, i));
    // The complement reverses the map's order: id 200 gets key 55 and comes before id 0 with key
    // 255. A later layer with the same id takes the earlier one's place here, while mLayers keeps
    // both.
    mLayerMap[0xFFu - l->id()] = l;
    // With a command tree in the file, layers start hidden until command 1 shows them.
    if (layout.commandTree != 0) l->mVisible = 0;
    mLayers.push_back(l);
  }
  if (textures != nullptr) mPaletteTexture = textures->getTexture(kPaletteSlot);
  // The terrain view keeps this pointer, so mCodes must not be resized from here on.
  mTerrain.mCodes = mCodes.data();
  mTerrain.mCodeCount = layout.tileCount;
  mTerrain.mTileWidth = mTileWidth;
  mTerrain.mTileHeight = mTileHeight;
  mTerrain.mScreenTilesAcross = layout.screenWidth;
  mTerrain.mScreenTilesDown = layout.screenHeight;
  if (!mLayers.empty()) {
    mTerrain.mGrid = mLayers[0]->gridData();
    mTerrain.mColumns = mLayers[0]->columns();
    mTerrain.mRows = mLayers[0]->rows();
  }
  // Each record holds the grid's width and height in screens in its first two bytes and the offset
  // of its cells at byte 4.
  for (uint32_t i = 0; i < layout.taskGridCount; ++i) {
    const uint8_t* rec = mBytes + layout.taskGrids + i * qelscb::kTaskGridRecord;
    addMapTaskLayer(mBytes + rd32(rec + 4), rec[0], rec[1]);
  }
}

QelScroll::~QelScroll() {
  // The chips are linked into the scene's pass lists without a reference.
  for (const QelLayer::SPtr& l : mLayers) l->chip()->unlink();
  // Cleared while the scroll is still whole, because a task layer's destructor detaches a task
  // that was added as a child of this scroll.
  mTaskLayers.clear();
}

bool QelScroll::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The loop has no exit: the task runs one frame per resume until something outside ends it.
  for (;;) {
    updateFrame();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void QelScroll::updateFrame() {
  const float dt = qelFrameStep() * mParams.getWorldTimeScale();
  QelVec3 view;
  if (mParams.mParent != nullptr) view = inverseTranslation(mParams.mParent->mLocalMatrix);
  // Reduced to whole numbers once, so the task layers, the layers and the scroll's transform all
  // work from the same position.
  view.x = static_cast<float>(qelTruncSat(view.x));
  view.y = static_cast<float>(qelTruncSat(view.y));
  mViewPoint = view;
  mParams.mLocalMatrix.setTranslation({view.x, view.y, 0});
  // A callback may add or end task layers' tasks, never the list itself.
  for (const QelMapTaskLayer::SPtr& t : mTaskLayers) t->update(view);
  uint8_t drawn = 0;
  for (auto& [key, layer] : mLayerMap) {
    (void)key;
    // A hidden layer skips advanceScroll too, so its scrolling gets no time while it is hidden,
    // and it is taken out of the pass list.
    if (layer->mVisible != 0) {
      layer->advanceScroll(dt);
      layer->updateChip(view);
      if (mSceneGraph) mSceneGraph->linkToPassList(layer->chip(), layer->mDrawLayer);
      layer->mParams.mVisible = 1;
      ++drawn;
    } else {
      layer->chip()->unlink();
      layer->mParams.mVisible = 0;
    }
  }
  mDrawnLayers = drawn;
  // Comes after the task layers, so an animation started by a command list takes its first step in
  // the same frame.
  advanceAnimes(dt);
}

void QelScroll::advanceAnimes(float dt) {
  // advance() returns true at the end of a player. erase() already gives the next element, so the
  // iterator must not be stepped again.
  for (auto it = mSequences.begin(); it != mSequences.end();)
    it = it->second->advance(dt) ? mSequences.erase(it) : std::next(it);
  for (auto it = mCAnimes.begin(); it != mCAnimes.end();)
    it = it->second->advance(dt) ? mCAnimes.erase(it) : std::next(it);
  for (auto it = mPaletteAnimes.begin(); it != mPaletteAnimes.end();) {
    QelPaletteAnimePlayer* p = it->second.get();
    const bool ended = p->advance(dt);
    G::QelResTexture* tex = mPaletteTexture.get();
    // The test below compares the count with the width left after the column: column 240 and 16
    // colours just fit a width of 256. Testing column <= width first keeps the unsigned
    // subtraction from wrapping.
    const uint32_t count = p->colourCount(), column = p->column();
    // A row that does not fit the palette texture is not written.
    if (p->changed() && tex != nullptr && p->palette() != nullptr && count > 0 && column <= tex->mWidth &&
        count <= tex->mWidth - column && p->row() < tex->mHeight) {
      QelSharedBuffer::SPtr row(qelNewSharedBuffer(p->palette(), static_cast<int32_t>(count * 4)));
      QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(tex->handle(), row.get(), 0, static_cast<int32_t>(column),
                                                   p->row(), static_cast<int32_t>(count), 1));
    }
    // Erased only after the write, so a palette change made in the ending step still reaches the
    // texture.
    it = ended ? mPaletteAnimes.erase(it) : std::next(it);
  }
}

QelScroll::QelLayer* QelScroll::layer(uint32_t index) const {
  return index < mLayers.size() ? mLayers[index].get() : nullptr;
}

QelScroll::QelLayer* QelScroll::layerById(uint8_t id) const {
  // Must use the same complement as the constructor's key.
  auto it = mLayerMap.find(0xFFu - id);
  return it != mLayerMap.end() ? it->second.get() : nullptr;
}

uint16_t QelScroll::getTile(uint32_t index, int32_t column, int32_t row) const {
  const QelLayer* l = layer(index);
  if (l == nullptr || column < 0 || row < 0 || static_cast<uint32_t>(column) >= l->columns() ||
      static_cast<uint32_t>(row) >= l->rows())
    return 0;
  return l->tile(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
}

void QelScroll::setTile(uint32_t index, int32_t column, int32_t row, uint16_t tile) {
  QelLayer* l = layer(index);
  // A tile beyond the UV and code tables would send every later read out of them.
  if (l == nullptr || column < 0 || row < 0 || static_cast<uint32_t>(column) >= l->columns() ||
      static_cast<uint32_t>(row) >= l->rows() || tile >= mLayout.tileCount)
    return;
  l->setTileAt(static_cast<uint32_t>(column), static_cast<uint32_t>(row), tile);
}

// An unknown id gives 0, which is also the first layer's index, so the result does not tell
// whether the id exists. Of two layers with one id this finds the first, while layerById() finds
// the later.
uint32_t QelScroll::getLayerIndex(uint8_t id) const {
  for (uint32_t i = 0; i < mLayers.size(); ++i)
    if (mLayers[i]->id() == id) return i;
  return 0;
}

// The height of layer 0 in pixels: 3 screens of 14 tiles of 16 pixels give 672.
float QelScroll::getMapHeight() const {
  if (mLayers.empty()) return 0;
  return static_cast<float>(mLayers[0]->screensDown() * mLayout.screenHeight * mTileHeight);
}

uint32_t QelScroll::getScreenCell(const QelVec3& point) const {
  // The division is signed and 64-bit, so a negative position gives zero or a negative number that
  // the clamp turns into 0; unsigned arithmetic would turn it into a huge column. With screens of
  // 16 tiles of 16 pixels, x = 700 gives 700 / 256 = 2.
  int64_t column = qelTruncSat(point.x) / static_cast<int64_t>(mLayout.screenWidth * mTileWidth);
  int64_t row = qelTruncSat(point.y) / static_cast<int64_t>(mLayout.screenHeight * mTileHeight);
  // Needs n > 0, since n = 0 would give -1. That is why both branches below return early on an
  // empty grid.
  const auto clamp = [](int64_t v, uint32_t n) { return v < 0 ? 0 : (v >= n ? int64_t{n} - 1 : v); };
  // From this version on the cells are 32-bit values behind a record with its own grid size; older
  // files hold one byte per cell, in the layout's grid.
  if (mLayout.version >= qelscb::kVersionCells2) {
    if (mLayout.cells2 == 0) return 0;
    const uint8_t* rec = mBytes + mLayout.cells2;
    if (rec[0] == 0 || rec[1] == 0) return 0;
    column = clamp(column, rec[0]);
    row = clamp(row, rec[1]);
    // Cells run row by row: in a grid 5 across, row 2 and column 3 give cell 2 * 5 + 3 = 13.
    return rd32(mBytes + rd32(rec + 4) + 4 * (row * rec[0] + column));
  }
  if (mLayout.screensAcross == 0 || mLayout.screensDown == 0) return 0;
  column = clamp(column, mLayout.screensAcross);
  row = clamp(row, mLayout.screensDown);
  return mBytes[mLayout.cells1 + row * mLayout.screensAcross + column];
}

// A tile beyond the table has code 0.
uint32_t QelScroll::mapCodeOf(uint16_t tile) const { return tile < mCodes.size() ? mCodes[tile] : 0; }

bool QelScroll::isClearTile(uint16_t tile) const {
  const uint32_t texW = mLayout.textureWidth, texH = mLayout.textureHeight;
  // Whatever cannot be decided counts as not clear, here and in the tests below.
  if (!mClearTexels || tile >= mUV.size() / 2 || texW == 0 || texH == 0) return false;
  // One bit per texel is needed: a 256 x 256 texture takes 8192 bytes.
  if (static_cast<uint64_t>(mClearTexels->size()) * 8 < uint64_t{texW} * texH) return false;
  // u is the left edge and v the bottom edge of the tile's picture; rows
  // count from the top of the texture.
  const float* t = uv(tile);
  // Rounded because a UV times the texture size may land just beside the whole texel. With v =
  // 0.25, a height of 256 and tiles 16 high, the bottom is 64 and the top row 48.
  const double x = std::round(double{t[0]} * texW), bottom = std::round(double{t[1]} * texH);
  const double y = bottom - mTileHeight;
  // Written as a negated test so that a UV that is not a number fails as well. It also keeps the
  // casts below within range.
  if (!(x >= 0 && y >= 0 && x + mTileWidth <= texW && bottom <= texH)) return false;
  const uint32_t x0 = static_cast<uint32_t>(x), y0 = static_cast<uint32_t>(y);
  // Keyed by the picture's corner and not by the tile, because an animation can give the tile
  // another picture.
  const uint64_t key = uint64_t{x0} << 32 | y0;
  if (auto it = mClearAt.find(key); it != mClearAt.end()) return it->second;
  const uint8_t* bits = mClearTexels->data();
  bool clear = true;
  // Both loops stop at the first texel that is not clear.
  for (uint32_t row = y0; clear && row < y0 + mTileHeight; ++row)
    for (uint32_t col = x0; clear && col < x0 + mTileWidth; ++col) {
      // Texel 3 of row 1 in a texture 256 wide is k = 259, which is bit 3 of byte 32.
      const uint64_t k = uint64_t{row} * texW + col;
      clear = (bits[k / 8] >> (k % 8) & 1) != 0;
    }
  mClearAt.emplace(key, clear);
  return clear;
}

void QelScroll::setMinFilterPoint() {
  mMinFilter = 0;
  // Each chip holds its own filter value, so a change has to be handed to all of them.
  for (const QelLayer::SPtr& l : mLayers) l->chip()->mMinFilter = mMinFilter;
}

void QelScroll::setMagFilterPoint() {
  mMagFilter = 0;
  for (const QelLayer::SPtr& l : mLayers) l->chip()->mMagFilter = mMagFilter;
}

namespace {

// Restarts the player running under the hash, or starts one for the hash's
// node of the tree; null without a tree or such a node.
template <class Player>
Player* startTilePlayer(QelScroll* scroll, std::map<uint32_t, QelTSharedPointer<Player>>& running, uint32_t tree,
                        uint32_t nodeSize, uint32_t hash) {
  // Offset 0 stands for a file without this kind of animation.
  if (tree == 0) return nullptr;
  auto it = running.find(hash);
  if (it != running.end()) {
    it->second->restart();
    // The map owns the player, so the returned pointer is good only until the animation ends or is
    // stopped.
    return it->second.get();
  }
  const uint8_t* node = findHashed(scroll->bytes() + tree, nodeSize, hash);
  if (node == nullptr) return nullptr;
  QelTSharedPointer<Player> p(new Player(scroll, node));
  running[hash] = p;
  return p.get();
}

}  // namespace

QelScroll::QelSequencePlayer* QelScroll::startSequence(uint32_t hash) {
  return startTilePlayer(this, mSequences, mLayout.sequenceTree, mLayout.seqNodeSize, hash);
}

void QelScroll::stopSequence(uint32_t hash) { mSequences.erase(hash); }
bool QelScroll::isSequencePlaying(uint32_t hash) const { return mSequences.count(hash) != 0; }

QelScroll::QelCAnimePlayer* QelScroll::startCAnime(uint32_t hash) {
  return startTilePlayer(this, mCAnimes, mLayout.cellTree, mLayout.cellNodeSize, hash);
}

void QelScroll::stopCAnime(uint32_t hash) { mCAnimes.erase(hash); }
bool QelScroll::isCAnimePlaying(uint32_t hash) const { return mCAnimes.count(hash) != 0; }

uint64_t QelScroll::paletteAnimeKey(uint8_t row, uint32_t group, uint32_t anime) {
  // The row fills the top 8 bits, the group's upper 28 bits the next 28 and the animation's upper
  // 28 bits the rest; the lowest four bits of both hashes take no part. Row 1, group 0x12345678
  // and animation 0x9ABCDEF0 give 0x0112345679ABCDEF.
  return uint64_t{row} << 56 | uint64_t{group >> 8} << 32 | uint64_t{(group >> 4) & 0xF} << 28 | (anime >> 4);
}

void QelScroll::startPaletteAnime(uint8_t row, uint32_t group, uint32_t anime) {
  if (mLayout.paletteBlock == 0) return;
  const uint64_t key = paletteAnimeKey(row, group, anime);
  // A running palette animation goes on undisturbed, whereas starting a tile or cell animation
  // again restarts it.
  if (mPaletteAnimes.count(key) != 0) return;
  // The 8-bit row is below 256 in every case, so the group's default row is never used from here.
  // A player that found no animation is stored too, and advanceAnimes() drops it at its first
  // step.
  mPaletteAnimes[key] = new QelPaletteAnimePlayer(mData.get(), mBytes + mLayout.paletteBlock, group, anime, row);
}

void QelScroll::stopPaletteAnime(uint8_t row, uint32_t group, uint32_t anime) {
  mPaletteAnimes.erase(paletteAnimeKey(row, group, anime));
}

void QelScroll::addMapTaskLayer(const uint8_t* cells, uint32_t across, uint32_t down) {
  mTaskLayers.push_back(QelMapTaskLayer::SPtr(new QelMapTaskLayer(this, cells, across, down)));
}

const uint8_t* QelScroll::findCommandList(uint8_t key) const {
  if (mLayout.commandTree == 0) return nullptr;
  // Here the key and both children are single bytes at the start of the node.
  return searchTree(mBytes + mLayout.commandTree, qelscb::kCommandNode, qelscb::kNoChild8, qelscb::kNoChild8, key,
                    [](const uint8_t* n, uint8_t& k, uint32_t& l, uint32_t& r) {
                      k = n[0];
                      l = n[1];
                      r = n[2];
                    });
}

void QelScroll::runCommandList(uint8_t key) {
  const uint8_t* node = findCommandList(key);
  if (node == nullptr) return;
  // The list's offset at byte 8 counts from the start of the command tree, not of the file; byte 4
  // holds the number of commands.
  const uint8_t* p = mBytes + mLayout.commandTree + rd32(node + 8);
  for (uint32_t n = rd32(node + 4); n > 0; --n) {
    runCommand(p);
    // Commands differ in length, so the opcode's entry in the table leads to the next one.
    p += qelscb::kCommandLength[p[0]];
  }
}

void QelScroll::runCommand(const uint8_t* p) {
  using qelscb::rdf;
  const uint8_t op = p[0];
  // The layer commands act on the current layer; a scroll without layers
  // has none to act on.
  QelLayer* l = layer(mCurrentLayer);
  // Commands that need no layer are handled first and return, so they work even when mCurrentLayer
  // selects none.
  switch (op) {
    // The choice is kept in the scroll, so it also holds for lists run later.
    case 0: mCurrentLayer = p[1]; return;
    case 8: startSequence(rd32(p + 4)); return;
    case 9: stopSequence(rd32(p + 4)); return;
    case 12: startCAnime(rd32(p + 4)); return;
    case 13: stopCAnime(rd32(p + 4)); return;
    case 16: startPaletteAnime(p[1], rd32(p + 4), rd32(p + 8)); return;
    case 17: stopPaletteAnime(p[1], rd32(p + 4), rd32(p + 8)); return;
    default: break;
  }
  // An index beyond the layers gives null, and the layer commands are then ignored.
  if (l == nullptr) return;
  QelSOMapChip* chip = l->chip();
  switch (op) {
    case 1: l->mVisible = p[1]; break;
    case 2: l->mDrawLayer = p[1]; break;
    case 3: chip->mColorBlend = p[1]; break;
    case 4: l->mOffset = {rdf(p + 4), rdf(p + 8), 0}; break;
    case 5:
      l->mFactorX = kFactorPresets[p[1]];
      l->mFactorY = kFactorPresets[p[2]];
      break;
    case 6:
      l->mAutoVelocity = {rdf(p + 4), rdf(p + 8), 0};
      // The wrap distances are given in screens and stored in pixels: 2 screens of 16 tiles of 16
      // pixels give 512.
      l->mWrapX = static_cast<float>(p[1] * mLayout.screenWidth * mTileWidth);
      l->mWrapY = static_cast<float>(p[2] * mLayout.screenHeight * mTileHeight);
      // Starts the automatic scroll from zero, so nothing of the old movement carries into the new
      // wrap distance.
      l->mAutoOffset = {};
      break;
    case 7:
      l->mWaveAmpX = rdf(p + 4);
      l->mWaveSpeedX = rdf(p + 8);
      l->mWaveFreqX = rdf(p + 12);
      l->mWaveAmpY = rdf(p + 16);
      l->mWaveSpeedY = rdf(p + 20);
      l->mWaveFreqY = rdf(p + 24);
      // Both phases restart, so a new wave does not begin in the middle of the old one.
      l->mWavePhaseX = l->mWavePhaseY = 0;
      break;
    case 10:
      // Four floats, in bytes 4 to 19 of the command.
      for (int i = 0; i < 4; ++i) chip->mParams.mLocalColor[i] = rdf(p + 4 + 4 * i);
      break;
    case 11:
      for (int i = 0; i < 4; ++i) chip->mParams.mLocalAddColor[i] = rdf(p + 4 + 4 * i);
      break;
    case 14:
      l->mFactorX = rdf(p + 4);
      l->mFactorY = rdf(p + 8);
      break;
    case 15: {
      const uint32_t hash = rd32(p + 4);
      // Hash 0 takes the shader set off the chip.
      if (hash == 0) {
        chip->setShaderSet(nullptr);
        break;
      }
      QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance();
      const QelSSceneGraphEng::ShaderSetGroup* group = eng != nullptr ? eng->findShaderSetGroup(mLayout.shaderGroup) : nullptr;
      // Without the file's shader group the chip keeps the set it has; a group that lacks the hash
      // clears it instead.
      if (group == nullptr) break;
      auto it = group->find(hash);
      chip->setShaderSet(it != group->end() ? it->second.get() : nullptr);
      break;
    }
    default: break;
  }
}
