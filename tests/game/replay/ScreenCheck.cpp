/*
 * Plays a recorded game log and, at the frames the log names, judges what stands on the screen and
 * compares it with a stored picture. While a capture runs, a draw watch gathers the sprites of the
 * frame in sDrawn; ending the capture takes the watch off, reads the pixels back and sorts those
 * sprites into texts, shapes and headings by finding the task that owns each. checkScreen then
 * holds the resulting ScreenShot against the rules of the screen. sDrawn is the state that begin
 * and end share, so a capture must be begun before the frame is drawn and ended after it.
 * screenWatch makes those calls from the frame numbers, and checkScreenTour builds the replay that
 * runs it.
 */
#include "tests/game/replay/ScreenCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelResObjSeq.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "engine/graphics/scene/QelSceneObject.h"
#include "engine/graphics/scene/QelShaderSet.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/resource/QelRes.h"
#include "game/actor/cHudWork.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextSprite.h"
#include "game/events/record/TextTableImage.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/menus/cHudTextBase.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoWordNodes.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The game's view, in texels of its render target.
constexpr float kViewWidth = 416.0f, kViewHeight = 240.0f;
// The package every menu heading is drawn from.
constexpr const char* kHeadingPackage = "GraphicText02.osb";

// One object a frame drew, with what its pass maps it through.
struct Drawn {
  // Held through an SPtr because the sprite is examined when the capture ends, long after its draw
  // call has returned.
  QelSceneGraph::QelSO::SPtr object;
  QelMatrix viewProj;
  float targetWidth = 0, targetHeight = 0;
  bool fullScreen = false;
};
// In the order of drawing: a sprite's index here becomes the order by which checkScreen decides
// what lies over what.
std::vector<Drawn> sDrawn;

// Objects of other kinds are dropped here, which is what makes the later casts to QelSOSprite
// valid. The matrix, target size and flag are taken at the draw, while the pass context still
// describes this object's pass.
void recordDrawn(QelSceneGraph::QelSO* object, QelSceneGraph::QelPassContext* context, int, void*) {
  if (object->kind() != QelSceneGraph::QelSO::kSprite) return;
  Drawn d;
  d.object = object;
  d.viewProj = context->viewProjMatrix();
  context->targetSize(d.targetWidth, d.targetHeight);
  d.fullScreen = (context->mShaderEntry.flags & QelSceneGraph::QelShaderSet::kFullScreen) != 0;
  sDrawn.push_back(std::move(d));
}

// A point of the world through the pass, in units of the view.
struct Place {
  // Both members are references, so a Place may be used only while the matrix and the Drawn it was
  // made from exist.
  const QelMatrix& world;
  const Drawn& pass;
  // Points are row vectors, with the translation in elements 12 to 14: first through the world
  // matrix, then through the pass. The result has its origin in the middle of the view and y
  // upwards; on a target 416 wide, cx / cw = 1 gives 208, the right edge.
  bool at(float x, float y, float z, float& ux, float& uy) const {
    const float* w = world.values();
    const float wx = x * w[0] + y * w[4] + z * w[8] + w[12], wy = x * w[1] + y * w[5] + z * w[9] + w[13],
                wz = x * w[2] + y * w[6] + z * w[10] + w[14];
    const float* m = pass.viewProj.values();
    const float cx = wx * m[0] + wy * m[4] + wz * m[8] + m[12], cy = wx * m[1] + wy * m[5] + wz * m[9] + m[13],
                cw = wx * m[3] + wy * m[7] + wz * m[11] + m[15];
    // Dividing by a cw of nearly zero would throw the point to infinity. Written as a negated
    // comparison, the test turns away a NaN as well.
    if (!(std::fabs(cw) > 1e-6f)) return false;
    ux = cx / cw * pass.targetWidth / 2;
    uy = cy / cw * pass.targetHeight / 2;
    return true;
  }
};

// Starts inside out, with left at 1e9 and right at -1e9, so that the first point added sets all
// four sides and empty() holds until then. A single point is not empty, though its width is 0.
struct Bounds {
  ScreenBox box{1e9f, -1e9f, 1e9f, -1e9f};
  void add(float x, float y) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.bottom = std::min(box.bottom, y);
    box.top = std::max(box.top, y);
  }
  bool empty() const { return box.left > box.right; }
};

// The vertices of a cell of a sprite's cell block (QelSOSprite.h): x, y,
// z, u, v first in each; none for a cell outside the block.
struct CellVertices {
  const uint8_t* first = nullptr;
  uint32_t count = 0, stride = 0;
  // Copied bytewise, since the block promises no alignment for floats. The caller keeps v below
  // count; what a 36-byte vertex holds after its first five floats is passed over.
  void at(uint32_t v, float (&out)[5]) const { std::memcpy(out, first + size_t(v) * stride, sizeof out); }
};
// The block is a 32-bit count followed by 24-byte records. In a record, word 1 picks the vertex
// size, word 2 is the offset of the vertices from the record itself, and word 4 is their number.
// For cell 1 the record is at 4 + 24 = 28, so an offset of 100 puts its vertices at 128.
CellVertices cellVertices(const QelSharedBuffer* cells, int32_t cell) {
  if (!cells || cell < 0 || cells->size() < 4) return {};
  const uint8_t* base = cells->data();
  const size_t size = size_t(cells->size());
  uint32_t count = 0;
  std::memcpy(&count, base, 4);
  // The count alone does not prove that the record is there: a block cut short must be turned away
  // before 24 bytes are read from it.
  if (uint32_t(cell) >= count || 4 + 24 * (size_t(cell) + 1) > size) return {};
  const uint8_t* record = base + 4 + 24 * size_t(cell);
  uint32_t word[6];
  std::memcpy(word, record, sizeof word);
  const uint32_t stride = word[1] == 0 ? 20 : 36;
  const size_t offset = size_t(record - base) + word[2];
  // The whole run of vertices has to end within the block, as CellVertices::at does no checking of
  // its own.
  if (offset + size_t(word[4]) * stride > size) return {};
  return {base + offset, word[4], stride};
}

// The corners of a cell of a sprite's cell block through the place.
void addCell(Bounds& b, const QelSharedBuffer* cells, int32_t cell, const Place& place) {
  // Each vertex goes through the place by itself, so a turned or scaled sprite gets the upright
  // box round its corners. A missing cell adds nothing and leaves the bounds as they were.
  const CellVertices vertices = cellVertices(cells, cell);
  for (uint32_t v = 0; v < vertices.count; ++v) {
    float xyzuv[5];
    vertices.at(v, xyzuv);
    float ux = 0, uy = 0;
    if (place.at(xyzuv[0], xyzuv[1], xyzuv[2], ux, uy)) b.add(ux, uy);
  }
}

// The mean alpha of the texels a cell's texture coordinates span.
struct Texels {
  // Keeps each texture read back, so sprites that share one cost a single capture. A std::map does
  // not move its entries, so the pointer image() hands out stays good while others are added.
  std::map<const QelGpuTexture*, QelGpuImage> images;
  // The sprite's texture as the device holds it, or null.
  const QelGpuImage* image(const QelSOSprite& sprite) {
    QelSGraEng::QelTextureSet* set = sprite.textureSet();
    QelSGraEng::QelResTexture* tex = set ? set->getTexture(hashName("diffuse")) : nullptr;
    QelSGraEng* gfx = QelSGraEng::getInstance();
    // A sprite may lack its texture set, the "diffuse" entry or a device texture behind the
    // handle; each gives null, which alpha() takes as opaque.
    if (!tex || !tex->handle() || !tex->handle()->data().texture || !gfx || !gfx->device().mDevice) return nullptr;
    const QelGpuTexture* texture = tex->handle()->data().texture.get();
    auto it = images.find(texture);
    if (it == images.end()) {
      QelGpuImage img;
      // A failed capture is not remembered, so the next sprite with this texture tries again.
      if (!qelGpuSucceeded(gfx->device().mDevice->capture(*texture, img))) return nullptr;
      it = images.emplace(texture, std::move(img)).first;
    }
    return &it->second;
  }
  // Returns 1 whenever the texels cannot be known: a sprite without a readable texture then counts
  // as hiding what lies under it, as far as its colour does.
  float alpha(const QelSOSprite& sprite, const QelSharedBuffer* cells, int32_t cell) {
    const QelGpuImage* found = image(sprite);
    if (!found) return 1.0f;
    const QelGpuImage& img = *found;
    const CellVertices vertices = cellVertices(cells, cell);
    if (vertices.count == 0 || img.width == 0 || img.height == 0) return 1.0f;
    // Low ends start at 1 and high ends at 0, so the first vertex narrows both to its own
    // coordinates when these lie within 0 to 1.
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (uint32_t v = 0; v < vertices.count; ++v) {
      float xyzuv[5];
      vertices.at(v, xyzuv);
      u0 = std::min(u0, xyzuv[3]);
      u1 = std::max(u1, xyzuv[3]);
      v0 = std::min(v0, xyzuv[4]);
      v1 = std::max(v1, xyzuv[4]);
    }
    // The low side is rounded down and the high side up, with at least one texel between them so
    // that the division below has no zero. In a texture 64 wide, u from 0.25 to 0.5 takes texels
    // 16 to 31; u of 0.5 at both ends takes texel 32 alone.
    const int32_t x0 = std::clamp(int32_t(u0 * img.width), 0, int32_t(img.width) - 1),
                  x1 = std::clamp(int32_t(std::ceil(u1 * img.width)), x0 + 1, int32_t(img.width)),
                  y0 = std::clamp(int32_t(v0 * img.height), 0, int32_t(img.height) - 1),
                  y1 = std::clamp(int32_t(std::ceil(v1 * img.height)), y0 + 1, int32_t(img.height));
    double sum = 0;
    // The top byte of a pixel is its alpha.
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) sum += double(img.pixels[size_t(y) * img.width + size_t(x)] >> 24) / 255.0;
    return float(sum / (double(x1 - x0) * double(y1 - y0)));
  }
};

// The strings of a text table, by language.
struct TableStrings {
  // A string may stand in more than one set, as two labels can give the same words in different
  // ways. checkScreen therefore looks in shared before it calls a text foreign by its letters.
  std::set<std::string> japanese, english, shared;
};

// Every page of every label in Japanese and in English, as a lookup gives
// it (the page's tag before its text).
TableStrings readTable(const cTextRes& table) {
  TableStrings out;
  const QelSharedBuffer::SPtr& image = table.image();
  if (!image) return out;
  const uint8_t* data = image->data();
  // The directory holds eight bytes an entry, a count and then an offset from the start of the
  // image. The entry read here is the one after the kSections sections, that of the labels.
  const uint32_t directory = TextTable::readU32(data + 4);
  const uint32_t count = TextTable::readU32(data + directory + 8 * TextTable::kSections);
  const uint32_t at = TextTable::readU32(data + directory + 8 * TextTable::kSections + 4);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = data + at + size_t(i) * TextTable::kRecordSize[TextTable::kSections];
    const char* label = reinterpret_cast<const char*>(data + TextTable::readU32(record + 20));
    const int32_t pages = static_cast<int32_t>(TextTable::readU32(record + 12));
    for (int32_t p = 0; p < pages; ++p) {
      // The lookup is given its own copy of the page number for each language, since it can change
      // it.
      int32_t ja = p, en = p;
      const std::string jaText = table.getPageText(label, "ja", ja).c_str();
      const std::string enText = table.getPageText(label, "en", en).c_str();
      // A changed number means the lookup answered for another page than p. Comparing that text
      // with page p of the other language would sort both wrongly.
      if (ja != p || en != p) continue;
      if (jaText == enText) {
        out.shared.insert(jaText);
      } else {
        // Where one language is left blank, only the other's words are kept, so the empty string
        // does not become a word of one language.
        if (!jaText.empty()) out.japanese.insert(jaText);
        if (!enText.empty()) out.english.insert(enText);
      }
    }
  }
  return out;
}

// In UTF-8 the bytes of a character outside ASCII are all 0x80 or above. The cast is needed
// because char may be signed, and such bytes would then compare as negative.
bool beyondAscii(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}
// Two letters in a row: an English word, where nothing else stands beside.
bool hasLatinWord(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(text[i])) && std::isalpha(static_cast<unsigned char>(text[i + 1])))
      return true;
  return false;
}
// Kana, kanji or full-width forms among the letters.
bool hasJapaneseScript(const std::string& text) {
  // Walks the UTF-8 text a character at a time, the length taken from the lead byte. The bytes E3
  // 81 82 give 0x3000 + 0x40 + 2 = 0x3042, a hiragana letter. A character cut off at the end is
  // not decoded, and as each step moves on by at least one byte, malformed text still ends the
  // loop.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (length == 3 && i + 2 < text.size()) {
      const uint32_t code = (uint32_t(c & 0x0F) << 12) | (uint32_t(text[i + 1] & 0x3F) << 6) | uint32_t(text[i + 2] & 0x3F);
      if ((code >= 0x3000 && code <= 0x30FF) || (code >= 0x3400 && code <= 0x9FFF) || (code >= 0xFF00 && code <= 0xFFEF))
        return true;
    }
    i += length;
  }
  return false;
}
// A word that starts in lower case: a phrase's, where names and keys are
// written with a capital.
bool hasLowerCaseWord(const std::string& text) {
  bool start = true;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]), next = static_cast<unsigned char>(text[i + 1]);
    if (start && std::islower(c) && std::isalpha(next)) return true;
    start = std::isspace(c) != 0;
  }
  return false;
}
bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The task tree under a node, each task with the HUD element it belongs to.
void walk(const QelTaskNode* node, const std::string& owner, std::set<const QelTaskNode*>& seen,
          const std::function<void(QelTaskNode*, const std::string&)>& visit) {
  // The set is shared between the calls for several roots, so a subtree reachable from two of them
  // is walked once and a ring of tasks cannot recurse for ever. The starting node itself is not
  // given to visit, only what lies below it.
  if (!seen.insert(node).second) return;
  for (const auto& child : node->getChildren()) {
    QelTaskNode* task = child.get();
    // Without this a task already walked would be visited again, and the owner noted for it first
    // would be replaced by the later one.
    if (seen.count(task)) continue;
    std::string mine = owner;
    // A cHudTextBase passes on the name of the element round it, so its texts are reported under
    // that element and not under the text helper.
    if (auto* hud = dynamic_cast<cHudWork*>(task); hud && !dynamic_cast<cHudTextBase*>(task))
      mine = hud->getDTI()->getName();
    visit(task, mine);
    walk(task, mine, seen, visit);
  }
}

// The relative luminance of a colour (sRGB channels made linear).
float luminance(uint32_t argb) {
  // The curve is worked out once for the 256 values a channel can have, as a contrast check asks
  // for the luminance of each pixel in a text's box. Alpha is ignored; white gives 1 and black 0.
  static const std::array<float, 256> linear = [] {
    std::array<float, 256> t{};
    for (int v = 0; v < 256; ++v) {
      const float c = float(v) / 255.0f;
      t[size_t(v)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return t;
  }();
  return 0.2126f * linear[(argb >> 16) & 0xFF] + 0.7152f * linear[(argb >> 8) & 0xFF] + 0.0722f * linear[argb & 0xFF];
}

// The demo's word pictures, by track, node and cell: each with its words
// and their language, read from the list the demo files beside its data
// folder (the test engine's current folder while it runs).
struct WordKey {
  uint32_t track, node;
  int32_t cell;
  // The order std::map sorts and finds by: a field left out of it would make different pictures
  // share one entry.
  bool operator<(const WordKey& o) const {
    return std::tie(track, node, cell) < std::tie(o.track, o.node, o.cell);
  }
};
// The track's name is kept beside the key because the key holds only its hash, which cannot be
// turned back into a name for a message.
struct Words {
  std::string track, text, language;
  // The package that draws it, "*" for any.
  std::string package;
};
const std::map<WordKey, std::vector<Words>>& wordPictures() {
  // Read again only when the current folder changes, which replaces what an earlier returned
  // reference points to.
  static std::map<WordKey, std::vector<Words>> words;
  static std::string readFrom;
  const std::string path = (std::filesystem::current_path() / qeldemo::kWordNodesFile).string();
  if (readFrom == path) return words;
  // The path is noted before the file is opened, so a list that is not there gives an empty map
  // for as long as the folder stays the same. The data must be written before the first call.
  readFrom = path;
  words.clear();
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    size_t at = 0;
    // Splits off five fields: track, node, cell, package and language. After the fifth, at points
    // just behind its tab, so the rest of the line is the text, further tabs included.
    for (size_t tab; (tab = line.find('\t', at)) != std::string::npos && f.size() < 5; at = tab + 1)
      f.push_back(line.substr(at, tab - at));
    // A line with fewer than five tabs, such as an empty one, is no entry.
    if (f.size() != 5) continue;
    std::string text;
    for (size_t i = at; i < line.size(); ++i) {
      // A line break within the words is written as a backslash and an n, as each entry takes one
      // line of the file; a backslash before another letter stays as it is.
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
        text += '\n';
        ++i;
      } else {
        text += line[i];
      }
    }
    // Several lines may share a key, one for each package or language that draws at this place;
    // endScreenCapture picks among them.
    words[{hashName(f[0].c_str()), hashName(f[1].c_str()), std::atoi(f[2].c_str())}].push_back(
        {f[0], text, f[4], f[3]});
  }
  return words;
}

std::string actualDir() {
  const char* tmp = std::getenv("QEL_TEST_TMP");
  return tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
}

}  // namespace

std::string ScreenBox::describe() const {
  char text[96];
  std::snprintf(text, sizeof text, "x %.1f..%.1f, y %.1f..%.1f", left, right, bottom, top);
  return text;
}

// The second field is added to a screen's name to find its golden picture, so it must differ
// between settings: two alike would be compared with the same file.
const ScreenSetting kScreenSettings[4] = {{"English", "", false, false},
                                          {"Japanese", "_ja", true, false},
                                          {"English1080", "_1080", false, true},
                                          {"Japanese1080", "_ja_1080", true, true}};

// GoogleTest finds this by its name and argument type and prints the setting by it, where it would
// otherwise dump the bytes.
void PrintTo(const ScreenSetting& s, std::ostream* out) { *out << s.name; }

// Looks for three by two squares of 4 view units in two alternating colours, and returns where the
// first such patch lies, or an empty string when there is none or the image is unusable.
std::string findCheckerboard(const QelGpuImage& image) {
  if (image.width == 0 || image.height == 0 || image.pixels.size() < size_t{image.width} * image.height) return "";
  // The view keeps its shape and is centred. At 1920 by 1080 the scale is min(4.615, 4.5) = 4.5,
  // which leaves (1920 - 1872) / 2 = 24 pixels at the left and none at the top.
  const float scale = std::min(float(image.width) / kViewWidth, float(image.height) / kViewHeight);
  const float originX = (float(image.width) - kViewWidth * scale) / 2;
  const float originY = (float(image.height) - kViewHeight * scale) / 2;
  const float cell = 4.0f * scale;
  // Each square is sampled at its four corners (a pixel inside its edges)
  // and its middle.
  const int inset = scale >= 2.0f ? 1 : 0;
  // The distance between the samples at two edges of a square. At scale 4.5 a square is 18 pixels
  // and span is 15, so pixels 1 and 16 are read; at scale 1 the four pixels are read from 0 to 3.
  const int span = int(std::floor(cell)) - 1 - 2 * inset;
  // Below half size a square has no two separate edges left to sample.
  if (span < 1) return "";
  // Every pixel starts a candidate: the first test reads its row through a
  // plain pointer, as test code is built unoptimised.
  const uint32_t* pixels = image.pixels.data();
  const size_t stride = image.width;
  // Alpha is masked off, so that only the visible colour is compared.
  const auto at = [pixels, stride](int x, int y) { return pixels[size_t(y) * stride + size_t(x)] & 0xFFFFFFu; };
  // The patch's full size bounds both loops, so the samples of a candidate stay within the image.
  const int width = int(std::ceil(3 * cell)), height = int(std::ceil(2 * cell));
  const int next = int(std::lround(cell));
  for (int y = 0; y + height < int(image.height); ++y) {
    const uint32_t* row = pixels + size_t(y + inset) * stride + inset;
    for (int x = 0; x + width < int(image.width); ++x) {
      const uint32_t a = row[x] & 0xFFFFFFu;
      // The cheap test that ends most candidates: the first square must have the same colour at
      // both ends, and the square beside it another one. A plain area fails the second half.
      if ((row[x + span] & 0xFFFFFFu) != a || (row[x + next] & 0xFFFFFFu) == a) continue;
      const uint32_t b = row[x + next] & 0xFFFFFFu;
      bool board = true;
      for (int j = 0; j < 2 && board; ++j)
        for (int i = 0; i < 3 && board; ++i) {
          // Each square is rounded from the start of the patch and not from its neighbour, so
          // fractions do not add up: with squares of 13.33 pixels the third starts at 27, where
          // two steps of 13 would give 26.
          const int cx = x + int(std::lround(float(i) * cell)) + inset, cy = y + int(std::lround(float(j) * cell)) + inset;
          const uint32_t want = (i + j) % 2 ? b : a;
          board = at(cx, cy) == want && at(cx + span, cy) == want && at(cx, cy + span) == want &&
                  at(cx + span, cy + span) == want && at(cx + span / 2, cy + span / 2) == want;
        }
      if (!board) continue;
      char where[64];
      // Back from pixels to the view's units, the origin in the middle and y upwards: at 1920 by
      // 1080, pixel 24, 0 is x -208, y 120.
      std::snprintf(where, sizeof where, "view x %.0f, y %.0f", (float(x) - originX) / scale - kViewWidth / 2,
                    kViewHeight / 2 - (float(y) - originY) / scale);
      return where;
    }
  }
  return "";
}

// Takes view units; at 1920 by 1080 the point 0, 0 is pixel 24 + 208 * 4.5 = 960, 540. A point
// outside, or a shot without a picture, gives 0 with *inside false, so the caller must look at
// inside to tell it from a black pixel. The pointer must not be null.
uint32_t screenPixelAt(const ScreenShot& shot, float x, float y, bool* inside) {
  const int px = int(shot.originX + (x + kViewWidth / 2) * shot.scale);
  const int py = int(shot.originY + (kViewHeight / 2 - y) * shot.scale);
  *inside = px >= 0 && py >= 0 && px < int(shot.image.width) && py < int(shot.image.height) &&
            shot.image.pixels.size() >= size_t{shot.image.width} * shot.image.height;
  return *inside ? shot.image.pixels[size_t(py) * shot.image.width + size_t(px)] : 0u;
}

// Measures the first shape of the sequence from the picture itself: starting at its right end, it
// counts yellow pixels along the middle row, one for each view unit. 0 means a bar that is drawn
// but shows no yellow at that end, -1 that the bar was not drawn at all.
float drawnLifeBarLength(const ScreenShot& shot, const void* bar) {
  for (const ScreenShape& s : shot.shapes) {
    if (s.sequence != bar) continue;
    const float y = (s.box.bottom + s.box.top) / 2;
    float length = 0;
    // Starts half a unit inside the edge, to sample the middle of each unit. The lower bound stops
    // the walk a little past a full bar, should something yellow lie beyond it.
    for (float x = s.box.right - 0.5f; x > s.box.right - cHudBossCockpit::kFullWidth - 8.0f; x -= 1.0f) {
      bool inside = false;
      const uint32_t c = screenPixelAt(shot, x, y, &inside);
      const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
      // Yellow has red and green high and blue well below them: 0xFFE020 passes with 224 > 150 and
      // 255 - 32 = 223 > 100, while white fails because its blue is as high.
      if (!inside || !(std::min(r, g) > 150 && std::max(r, g) - b > 100)) break;
      length += 1.0f;
    }
    return length;
  }
  return -1.0f;
}

void beginScreenCapture() {
  // Drops what an earlier capture may have left, as the orders are indices into this list.
  sDrawn.clear();
  QelSceneGraph::setDrawWatch(&recordDrawn, nullptr);
}

ScreenShot endScreenCapture(bool japanese) {
  // Taken off first, so that nothing is added to sDrawn while it is walked below.
  QelSceneGraph::setDrawWatch(nullptr, nullptr);
  ScreenShot shot;
  // A null texture asks for the frame itself. Without a device the image stays empty and the scale
  // and origin keep their defaults.
  if (QelSGraEng* gfx = QelSGraEng::getInstance(); gfx && gfx->device().mDevice) {
    EXPECT_TRUE(qelGpuSucceeded(gfx->device().mDevice->capture(nullptr, shot.image))) << "the frame was not captured";
  }
  if (shot.image.width > 0 && shot.image.height > 0) {
    shot.scale = std::min(float(shot.image.width) / kViewWidth, float(shot.image.height) / kViewHeight);
    shot.originX = (float(shot.image.width) - kViewWidth * shot.scale) / 2;
    shot.originY = (float(shot.image.height) - kViewHeight * shot.scale) / 2;
  }

  // Which task each drawn sprite belongs to.
  std::unordered_map<const QelSOSprite*, std::pair<cTextSprite*, std::string>> texts;
  struct SeqNode {
    QelObjSeq* seq;
    QelObjSeq::QelNode* node;
    std::string owner;
  };
  // Keyed by the bare sprite pointer, which is how the draw list is matched to the tasks; a sprite
  // found in neither map is taken as the world's.
  std::unordered_map<const QelSOSprite*, SeqNode> nodes;
  // The tasks of the engine's root and of every scene's layers.
  std::vector<const QelTaskNode*> roots;
  if (QelSApplication* engine = QelSApplication::getInstance(); engine && engine->rootTask())
    roots.push_back(engine->rootTask());
  if (cApplication* app = getCurrentApplication(); app && app->getSceneManager())
    for (const cSceneManager::Record& r : app->getSceneManager()->records())
      if (cScene* scene = r.scene.get())
        for (int32_t layer = 0; layer < 32; ++layer)
          if (const QelTaskNode* root = scene->context().layerTask(layer)) roots.push_back(root);
  std::set<const QelTaskNode*> seen;
  // The engine's root goes first, so a task reachable from there and from a scene's layer keeps
  // the owner found on the first way.
  for (const QelTaskNode* root : roots)
    walk(root, "", seen, [&](QelTaskNode* task, const std::string& owner) {
      if (auto* text = dynamic_cast<cTextSprite*>(task); text && text->sprite() && text->sprite()->sprite)
        texts[text->sprite()->sprite.get()] = {text, owner};
      else if (auto* seq = dynamic_cast<QelObjSeq*>(task))
        for (QelObjSeq::QelNode* node : seq->usedNodes())
          if (node->mSprite) nodes[node->mSprite.get()] = {seq, node, owner};
    });
  // Sequences a scene holds itself (its descent, its loading indicator).
  if (cApplication* app = getCurrentApplication(); app && app->getSceneManager())
    for (const cSceneManager::Record& r : app->getSceneManager()->records())
      if (cScene* scene = r.scene.get())
        for (const auto& child : scene->getChildren())
          if (auto* seq = dynamic_cast<QelObjSeq*>(child.get()))
            for (QelObjSeq::QelNode* node : seq->usedNodes())
              if (node->mSprite) nodes.try_emplace(node->mSprite.get(), SeqNode{seq, node, std::string()});

  // The strings of each table that a drawn text uses, read once for the shot however many texts
  // share it.
  std::map<const cTextRes*, TableStrings> tables;
  std::set<std::string> otherPackages;
  Texels texels;
  // The index counts the sprites skipped below as well, so orders can have gaps but still tell
  // which of two was drawn later.
  for (size_t order = 0; order < sDrawn.size(); ++order) {
    const Drawn& d = sDrawn[order];
    auto* sprite = static_cast<QelSOSprite*>(d.object.get());
    // Only what is drawn into the game's view; the view's own copy to the
    // window and other targets are not read by the player as such.
    if (std::fabs(d.targetWidth - kViewWidth) > 0.5f || std::fabs(d.targetHeight - kViewHeight) > 0.5f) continue;
    // With a colour less than a twentieth opaque the sprite is as good as unseen; kept, a text
    // fading out would be read and judged.
    if (sprite->mParams.getWorldColor()[3] < 0.05f) continue;
    // A sprite over the whole view (a fade's cover) hides what it is drawn
    // over as far as its colour is opaque.
    if (d.fullScreen) {
      // Its opacity is the colour's alone, the texture is not sampled, and it gets no owner, which
      // keeps it from being taken as a frame.
      ScreenShape cover;
      cover.order = order;
      cover.box = kScreenView;
      cover.opacity = sprite->mParams.getWorldColor()[3];
      shot.shapes.push_back(cover);
      continue;
    }
    if (auto t = texts.find(sprite); t != texts.end()) {
      cTextSprite* text = t->second.first;
      ScreenText st;
      st.order = order;
      st.sprite = text;
      st.owner = t->second.second;
      st.text = text->mText.c_str();
      // The laid-out box: the bounds (left, top, width, height; the top
      // above the anchor by the vertical alignment) through the text's
      // transform.
      const float* b = text->sprite()->bounds;
      const Place place{text->getWorldMatrix(), d};
      Bounds box;
      // Two opposite corners are enough for a text that stands upright. Heights run down from the
      // top: bounds of 10, 8, 100, 16 give the corners 10, 8 and 110, -8.
      for (const auto& [x, y] : {std::pair{b[0], b[1]}, std::pair{b[0] + b[2], b[1] - b[3]}}) {
        float ux = 0, uy = 0;
        if (place.at(x, y, 0, ux, uy)) box.add(ux, uy);
      }
      if (!box.empty()) st.box = box.box;
      if (const cTextRes* table = text->table(); table && !tables.count(table)) tables[table] = readTable(*table);
      shot.texts.push_back(std::move(st));
      // A text does not become a shape as well, so one text is never held to cover another.
      continue;
    }
    const Place place{sprite->mParams.getWorldMatrix(), d};
    Bounds area;
    addCell(area, sprite->cells(), sprite->cellIndex(), place);
    // A sprite can draw batches beside its own cell; the box is the one round them all.
    for (const QelSOSprite::Batch& batch : sprite->mBatches) addCell(area, batch.cells.get(), batch.cell, place);
    if (area.empty()) continue;
    ScreenShape shape;
    shape.order = order;
    shape.box = area.box;
    // The mean alpha of the texels times the colour's alpha: a picture half opaque drawn at 0.8
    // counts as 0.4. The texels are those of the sprite's own cell, not of its batches.
    shape.opacity = texels.alpha(*sprite, sprite->cells(), sprite->cellIndex()) * sprite->mParams.getWorldColor()[3];
    const float thin = std::min(shape.box.width(), shape.box.height()),
                longSide = std::max(shape.box.width(), shape.box.height());
    // A stroke 2 by 60 is a line; a mark 3 by 8 is too short to be one.
    shape.line = thin <= 3.0f && longSide >= 12.0f;
    if (auto n = nodes.find(sprite); n != nodes.end()) {
      QelObjSeq* seq = n->second.seq;
      shape.sequence = seq;
      shape.owner = n->second.owner;
      shape.track = seq->trackHash();
      if (seq->resource()) shape.package = seq->resource()->name();
      // The heading is noted here and still goes on to be a text or a shape.
      if (shape.package == kHeadingPackage) shot.headings.push_back(shape.box);
      // A package of the other language's form: "X_En.osb" in Japanese,
      // "X.osb" in English while "X_En.osb" is loaded too.
      const std::string& p = shape.package;
      const size_t dot = p.rfind(".osb");
      if (dot != std::string::npos) {
        // Needs three characters before the dot, or the subtraction would wrap. In "Menu_En.osb"
        // the dot is at 7 and the three from 4 are "_En".
        const bool english = dot >= 3 && p.compare(dot - 3, 3, "_En") == 0;
        if (japanese && english) otherPackages.insert(p);
        // A package without an "_En" twin in the pool serves both languages and is not reported.
        if (!japanese && !english)
          if (QelSResPool* pool = QelSResPool::getInstance();
              pool && pool->findHash(hashName((p.substr(0, dot) + "_En.osb").c_str())))
            otherPackages.insert(p);
      }
      // A picture of words: read like a text.
      const auto& pictures = wordPictures();
      if (auto w = pictures.find({seq->trackHash(), n->second.node->mNameHash, sprite->cellIndex()});
          w != pictures.end()) {
        ScreenText st;
        st.order = order;
        st.picture = true;
        st.box = area.box;
        // The pictures of its package (packages of one layout put others
        // at the same place); of the packages that draw it alike, the one
        // in the screen's language.
        std::vector<const Words*> alike;
        for (const Words& c : w->second)
          if (c.package == p) alike.push_back(&c);
        if (alike.empty())
          for (const Words& c : w->second) alike.push_back(&c);
        // When no picture is in the screen's language the first one stands, and its language then
        // makes checkScreen report it.
        const Words* best = alike.front();
        for (const Words* c : alike)
          if (c->language == (japanese ? "ja" : "en") || c->language == "*") best = c;
        st.text = best->text;
        st.pictureLanguage = best->language;
        st.owner = (p.empty() ? std::string("a package") : p) + " " + best->track;
        shot.texts.push_back(std::move(st));
        continue;
      }
    }
    shot.shapes.push_back(std::move(shape));
  }
  // Lets go of the sprites the list has kept alive.
  sDrawn.clear();
  shot.otherLanguagePackages.assign(otherPackages.begin(), otherPackages.end());
  std::set<std::string> ja, en, shared;
  for (const auto& [table, strings] : tables) {
    ja.insert(strings.japanese.begin(), strings.japanese.end());
    en.insert(strings.english.begin(), strings.english.end());
    shared.insert(strings.shared.begin(), strings.shared.end());
  }
  shot.japaneseOnly.assign(ja.begin(), ja.end());
  shot.englishOnly.assign(en.begin(), en.end());
  shot.shared.assign(shared.begin(), shared.end());
  return shot;
}

// The small form of endScreenCapture: it keeps only the sprites of one sequence and sets no
// opacity, owner, package or texts. As each shape carries the sequence, drawnLifeBarLength can
// find it in the result, though it needs picture to be true, since without it no pixels are read
// back.
ScreenShot endSequenceCapture(QelObjSeq* seq, bool picture) {
  QelSceneGraph::setDrawWatch(nullptr, nullptr);
  ScreenShot shot;
  if (QelSGraEng* gfx = QelSGraEng::getInstance(); picture && gfx && gfx->device().mDevice) {
    EXPECT_TRUE(qelGpuSucceeded(gfx->device().mDevice->capture(nullptr, shot.image))) << "the frame was not captured";
  }
  if (shot.image.width > 0 && shot.image.height > 0) {
    shot.scale = std::min(float(shot.image.width) / kViewWidth, float(shot.image.height) / kViewHeight);
    shot.originX = (float(shot.image.width) - kViewWidth * shot.scale) / 2;
    shot.originY = (float(shot.image.height) - kViewHeight * shot.scale) / 2;
  }
  // A null sequence leaves this empty, and so the shot has no shapes.
  std::set<const QelSOSprite*> own;
  if (seq != nullptr)
    for (QelObjSeq::QelNode* node : seq->usedNodes())
      if (node->mSprite) own.insert(node->mSprite.get());
  for (size_t order = 0; order < sDrawn.size(); ++order) {
    const Drawn& d = sDrawn[order];
    auto* sprite = static_cast<QelSOSprite*>(d.object.get());
    if (!own.count(sprite) || std::fabs(d.targetWidth - kViewWidth) > 0.5f ||
        std::fabs(d.targetHeight - kViewHeight) > 0.5f)
      continue;
    const Place place{sprite->mParams.getWorldMatrix(), d};
    Bounds area;
    addCell(area, sprite->cells(), sprite->cellIndex(), place);
    for (const QelSOSprite::Batch& batch : sprite->mBatches) addCell(area, batch.cells.get(), batch.cell, place);
    if (area.empty()) continue;
    ScreenShape shape;
    shape.order = order;
    shape.box = area.box;
    shape.sequence = seq;
    shot.shapes.push_back(shape);
  }
  sDrawn.clear();
  return shot;
}

// The ratio of the lighter to the darker luminance, each with 0.05 added: from 1 for no difference
// to 1.05 / 0.05 = 21 for black and white. 0 means there was nothing to measure, no picture or a
// box outside the view, and lies below what a real pair of colours can give.
float screenTextContrast(const ScreenShot& shot, const ScreenBox& box) {
  const QelGpuImage& img = shot.image;
  if (img.width == 0 || img.height == 0) return 0.0f;
  const auto px = [&](float x) { return shot.originX + (x - kScreenView.left) * shot.scale; };
  const auto py = [&](float y) { return shot.originY + (kScreenView.top - y) * shot.scale; };
  // Cut to the view before it is turned into pixels, then to the image, so that the bars beside
  // the view are not measured.
  const int32_t x0 = std::max(0, int32_t(std::floor(px(std::max(box.left, kScreenView.left))))),
                x1 = std::min(int32_t(img.width), int32_t(std::ceil(px(std::min(box.right, kScreenView.right))))),
                y0 = std::max(0, int32_t(std::floor(py(std::min(box.top, kScreenView.top))))),
                y1 = std::min(int32_t(img.height), int32_t(std::ceil(py(std::max(box.bottom, kScreenView.bottom)))));
  if (x1 <= x0 || y1 <= y0) return 0.0f;
  const auto lum = [&](int32_t x, int32_t y) { return luminance(img.pixels[size_t(y) * img.width + size_t(x)]); };
  // What is behind: the middle of the pixels along the inside of the box's
  // edges, where the laid-out line leaves room round the glyphs; a ring
  // outside would take in the lines of a cursor or frame that hug it, the
  // whole box the ink of dense glyphs.
  const int32_t m = std::max(1, int32_t(std::lround(shot.scale)));
  std::vector<float> inside, edge;
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      inside.push_back(lum(x, y));
      // The rim is one view unit wide, 5 pixels at scale 4.5. The box has at least one pixel here
      // and its first row belongs to the rim, so edge is not empty when its middle is taken.
      if (x < x0 + m || x >= x1 - m || y < y0 + m || y >= y1 - m) edge.push_back(inside.back());
    }
  // Only the middle value is wanted, so a partial sort will do.
  std::nth_element(edge.begin(), edge.begin() + edge.size() / 2, edge.end());
  const float behind = edge[edge.size() / 2];
  // The ink: the twentieth of the box's pixels that differ most from it,
  // the cores of strokes a pixel or two wide at the view's size.
  const size_t k = std::max<size_t>(1, inside.size() / 20);
  // Sorted by distance from the background, greatest first, so the ink stands in front. A box of
  // 100 by 20 pixels gives the 100 most different of 2000.
  std::nth_element(inside.begin(), inside.begin() + (k - 1), inside.end(),
                   [&](float a, float b) { return std::fabs(a - behind) > std::fabs(b - behind); });
  float ink = 0;
  for (size_t i = 0; i < k; ++i) ink += inside[i];
  ink /= float(k);
  // Taking the larger and the smaller makes light on dark and dark on light measure the same.
  return (std::max(ink, behind) + 0.05f) / (std::min(ink, behind) + 0.05f);
}

// Reports through EXPECT and ADD_FAILURE, which do not stop it, so one run lists all that is wrong
// with a screen. It first works out what covers what and which frames there are, then goes through
// the texts, panels, headings and background, and compares the whole picture last.
void checkScreen(const std::string& screen, const ScreenSetting& setting, const ScreenShot& shot,
                 const ScreenRules& rules) {
  const std::string where = screen + " (" + setting.name + ")";
  // The sprite drawn later over the whole box: opaque, it hides what lies
  // under it; translucent, that shows through.
  const auto over = [&](const ScreenBox& box, size_t order, bool opaque) -> const ScreenShape* {
    // Only the part within the view has to be covered: what runs off the screen cannot be seen
    // anyway.
    const ScreenBox seen = {std::max(box.left, kScreenView.left), std::min(box.right, kScreenView.right),
                            std::max(box.bottom, kScreenView.bottom), std::min(box.top, kScreenView.top)};
    for (const ScreenShape& s : shot.shapes)
      if (s.order > order && !s.line && (s.opacity >= 0.9f) == opaque && seen.inside(s.box, 0.5f)) return &s;
    return nullptr;
  };
  const auto covered = [&](const ScreenBox& box, size_t order) { return over(box, order, true) != nullptr; };
  // An opaque sprite drawn later over part of the box: a window much larger
  // than the text lies over it (a question over a page); a smaller one hides
  // part of what should be read.
  const auto overlap = [](const ScreenBox& a, const ScreenBox& b) {
    // Negative where the boxes lie apart, which the test below turns into an area of 0.
    const float w = std::min(a.right, b.right) - std::max(a.left, b.left), h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
    return w > 0 && h > 0 ? w * h : 0.0f;
  };
  const auto partlyUnder = [&](const ScreenBox& box, size_t order, bool window) -> const ScreenShape* {
    // For a text of 100 by 10 units, a sprite must overlap at least 100 square units to matter;
    // from 4000 on it counts as a window, below that as something in the way.
    const float area = box.width() * box.height();
    for (const ScreenShape& s : shot.shapes)
      if (s.order > order && !s.line && s.opacity >= 0.9f && overlap(box, s.box) >= 0.1f * area &&
          (s.box.width() * s.box.height() >= 4 * area) == window)
        return &s;
    return nullptr;
  };
  // The frames round the texts: panels, and each sequence's lines together.
  std::vector<std::pair<ScreenBox, size_t>> frames;
  // Points into shot.shapes, which is const here and so does not move.
  std::vector<const ScreenShape*> lines;
  std::map<const void*, size_t> lineOrders;
  std::map<const void*, Bounds> lineFrames;
  std::map<const void*, int> lineCounts;
  for (const ScreenShape& s : shot.shapes) {
    if (covered(s.box, s.order)) continue;
    // The world's own thin sprites are not frames.
    if (s.owner.empty()) continue;
    if (s.line) lines.push_back(&s);
    if (s.line && s.sequence) {
      Bounds& b = lineFrames[s.sequence];
      b.add(s.box.left, s.box.bottom);
      b.add(s.box.right, s.box.top);
      ++lineCounts[s.sequence];
      // The frame counts as drawn when the last of its lines is, since a text belongs to a frame
      // only if it comes after the whole of it.
      lineOrders[s.sequence] = std::max(lineOrders[s.sequence], s.order);
    } else if (!s.line && s.box.width() >= 20.0f && s.box.height() >= 10.0f &&
               !(s.box.width() >= 400.0f && s.box.height() >= 230.0f)) {
      // At least 20 by 10 units, so not an icon, and not close to the view's 416 by 240, so not a
      // background.
      frames.push_back({s.box, s.order});
    }
  }
  // It takes four lines for four sides; an underline or a pair of rules does not enclose a text.
  for (const auto& [seq, b] : lineFrames)
    if (lineCounts[seq] >= 4) frames.push_back({b.box, lineOrders[seq]});

  size_t read = 0;
  for (const ScreenText& t : shot.texts) {
    // Wholly beside the view (a page slid away): not shown.
    if (!t.box.crosses(kScreenView, 0.0f)) continue;
    // Counts pictures of words too, so a screen whose words are all drawn as sprites is not
    // wordless.
    if (!t.text.empty() && !covered(t.box, t.order)) ++read;
    const std::string what = where + ": the " + t.owner + (t.picture ? " picture \"" : " text \"") + t.text + "\"";
    if (t.text.empty()) {
      EXPECT_TRUE(contains(rules.mayBeEmpty, t.owner)) << where << ": a " << t.owner << " text box stands empty";
      continue;
    }
    EXPECT_TRUE(t.box.width() > 0 && t.box.height() > 0) << what << " has no laid-out box";
    // Hidden by what was drawn over it, or under a window laid over it:
    // not read.
    if (covered(t.box, t.order) || partlyUnder(t.box, t.order, true)) continue;
    if (const ScreenShape* s = partlyUnder(t.box, t.order, false))
      ADD_FAILURE() << what << " is partly hidden by the sprite drawn over it at " << s->box.describe();
    EXPECT_TRUE(t.box.inside(kScreenView) || contains(rules.mayRunOff, t.owner))
        << what << " at " << t.box.describe() << " runs off the screen";
    for (const ScreenShape* s : lines)
      EXPECT_FALSE(s->box.crosses(t.box, 0.5f)) << what << " is crossed by the frame line at " << s->box.describe();
    // Its window: the smallest frame drawn behind it round its middle.
    const float cx = (t.box.left + t.box.right) / 2, cy = (t.box.bottom + t.box.top) / 2;
    const ScreenBox* frame = nullptr;
    // Of nested frames the smallest wins: a button's label is held to the button and not to the
    // window round it.
    for (const auto& [f, order] : frames)
      if (order < t.order && f.contains(cx, cy) && (!frame || f.width() * f.height() < frame->width() * frame->height()))
        frame = &f;
    if (frame) {
      EXPECT_TRUE(t.box.inside(*frame, 0.5f)) << what << " at " << t.box.describe() << " runs out of its frame at "
                                              << frame->describe();
    }
    // One language.
    if (t.picture) {
      const std::string other = setting.japanese ? "en" : "ja";
      EXPECT_NE(t.pictureLanguage, other) << what << " is a picture of the other language's words";
      // Marked alike in every language, it must read alike: names, keys
      // and digits do, and so do both languages' words in one picture; a
      // phrase of one language does not.
      if (t.pictureLanguage == "*") {
        // A phrase such as "Press start" fails here, while "OK" or a name passes.
        if (setting.japanese)
          EXPECT_FALSE(!hasJapaneseScript(t.text) && hasLowerCaseWord(t.text))
              << what << " reads in English on a Japanese screen, though marked alike in every language";
        else
          EXPECT_FALSE(hasJapaneseScript(t.text) && !hasLatinWord(t.text))
              << what << " reads in Japanese on an English screen, though marked alike in every language";
      }
    } else if (setting.japanese) {
      EXPECT_FALSE(contains(shot.englishOnly, t.text)) << what << " is English on a Japanese screen";
      // Catches English that is in no table, such as a text put together in code: it is all ASCII,
      // has a word in it, and is not a string both languages share.
      EXPECT_FALSE(!beyondAscii(t.text) && hasLatinWord(t.text) && !contains(shot.shared, t.text))
          << what << " reads in English on a Japanese screen";
    } else {
      EXPECT_FALSE(contains(shot.japaneseOnly, t.text)) << what << " is Japanese on an English screen";
      EXPECT_FALSE(beyondAscii(t.text) && !contains(shot.shared, t.text)) << what << " reads in Japanese on an English screen";
    }
    if (const float contrast = screenTextContrast(shot, t.box);
        contrast < kScreenContrastFloor && !contains(rules.dimmed, t.owner)) {
      // Names the cause where it can: a translucent sprite over the text washes it out, otherwise
      // its colours are too close to the background.
      if (const ScreenShape* veil = over(t.box, t.order, false))
        ADD_FAILURE() << what << " shows through the sprite drawn over it at " << veil->box.describe() << " ("
                      << (veil->package.empty() ? std::string("no package") : veil->package)
                      << (veil->owner.empty() ? std::string("") : ", " + veil->owner) << ", contrast " << contrast << ")";
      else
        ADD_FAILURE() << what << " hardly stands out from what is behind it (contrast " << contrast << ")";
    }
  }
  if (!rules.wordless) {
    EXPECT_GT(read, 0u) << where << ": no words are shown";
  }
  for (const ScreenRules::Panel& panel : rules.holdWords) {
    const std::string name = panel.package + " " + panel.track;
    bool drawn = false;
    // Every visible box that matches must hold a text's middle, and at least one must be drawn.
    // The package is matched by its start, so one rule can serve both "X.osb" and "X_En.osb".
    for (const ScreenShape& s : shot.shapes) {
      if (s.line || s.track != hashName(panel.track.c_str()) || s.package.rfind(panel.package, 0) != 0 ||
          !s.box.crosses(kScreenView, 0.0f) || covered(s.box, s.order))
        continue;
      drawn = true;
      const bool holds = std::any_of(shot.texts.begin(), shot.texts.end(), [&](const ScreenText& t) {
        return !t.text.empty() && !covered(t.box, t.order) &&
               s.box.contains((t.box.left + t.box.right) / 2, (t.box.bottom + t.box.top) / 2);
      });
      EXPECT_TRUE(holds) << where << ": the " << name << " box at " << s.box.describe() << " stands empty";
    }
    EXPECT_TRUE(drawn) << where << ": the " << name << " box is not drawn";
  }
  for (const ScreenBox& h : shot.headings) {
    // The heading of a page that lies beside the view: not shown.
    if (!h.crosses(kScreenView, 0.0f)) continue;
    EXPECT_TRUE(h.inside(kScreenView)) << where << ": the heading at " << h.describe() << " runs off the screen";
    for (const ScreenShape* s : lines)
      EXPECT_FALSE(s->box.crosses(h, 0.5f)) << where << ": the heading at " << h.describe()
                                            << " is crossed by the frame line at " << s->box.describe();
  }
  for (const std::string& p : shot.otherLanguagePackages)
    ADD_FAILURE() << where << ": " << p << " is drawn, the other language's pictures";
  if (!rules.hidesStage.empty()) {
    // The page's background over the whole view: the most opaque of them.
    const auto ofPage = [&](const std::string& package) {
      return std::any_of(rules.hidesStage.begin(), rules.hidesStage.end(),
                         [&](const std::string& start) { return package.rfind(start, 0) == 0; });
    };
    // Stays null when no sprite of the page spans the view, which is a failure by itself.
    const ScreenShape* cover = nullptr;
    for (const ScreenShape& s : shot.shapes)
      if (!s.line && ofPage(s.package) && kScreenView.inside(s.box, 0.5f) && (!cover || s.opacity > cover->opacity))
        cover = &s;
    // What it must hide: the world's sprites and the cockpit's.
    const ScreenShape* last = nullptr;
    // Only the one drawn last is needed: if the background comes after that, it comes after them
    // all.
    for (const ScreenShape& s : shot.shapes)
      if ((s.owner.empty() || s.package.rfind("Cokpit", 0) == 0) && (!last || s.order > last->order)) last = &s;
    if (!cover) {
      ADD_FAILURE() << where << ": no background of the page covers the whole view";
    } else {
      EXPECT_GE(cover->opacity, 0.99f) << where << ": the stage shows through the page's " << cover->package
                                       << " background at " << cover->box.describe() << " (opacity " << cover->opacity
                                       << ")";
      if (last)
        EXPECT_GT(cover->order, last->order) << where << ": the sprite of " << (last->package.empty() ? "the world" : last->package)
                                              << " at " << last->box.describe() << " is drawn over the page's background";
    }
  }
  if (rules.check) rules.check(where, shot);
  // An empty result means a match. The screen's name and the setting's suffix together name the
  // golden picture.
  EXPECT_EQ(qelMatchGolden(std::string(QEL_SOURCE_DIR "/tests/golden/") + "game/screens", actualDir(), screen + setting.suffix,
                           shot.image.width, shot.image.height, shot.image.pixels),
            "")
      << where;
}

// The returned function keeps references to log, setting and tour, so they must outlive the
// replay. For a screen at frame 120 the call for 119 begins the capture and the call for 120 ends
// and checks it.
QelReplayFrameWatch screenWatch(const QelReplayLog& log, const ScreenSetting& setting, const ScreenTour& tour,
                                std::vector<std::string>* seen) {
  return [&log, &setting, &tour, seen](uint32_t frame) {
    // Screens on neighbouring frames need the log in rising order: the call then ends the first
    // capture before it begins the second, where the other way round it would end the one just
    // begun.
    for (const QelReplayLog::Screen& s : log.screens) {
      if (s.frame == frame) {
        ScreenShot shot = endScreenCapture(setting.japanese);
        const auto rules = tour.rules.find(s.name);
        // A screen the tour has no rules for is checked by the default ones.
        checkScreen(s.name, setting, shot, rules != tour.rules.end() ? rules->second : ScreenRules{});
        if (seen) seen->push_back(s.name);
        qelGpuSetPixelsSkipped(true);
      }
      if (s.frame == frame + 1) {
        // Pixels are drawn for the captured frame alone, as the picture read back needs them; the
        // frames between are played without.
        qelGpuSetPixelsSkipped(false);
        beginScreenCapture();
      }
    }
  };
}

void checkScreenTour(const std::string& logName, const ScreenSetting& setting, const ScreenTour& tour) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay(logName, log, &error)) << error;
  ASSERT_FALSE(log.screens.empty()) << logName << " names no screen";
  // writeData captures nothing and reads these instead. They are set anew on each call and point
  // to the caller's objects, which last until the replay is over.
  static const ScreenSetting* sSetting;
  static const ScreenTour* sTour;
  sSetting = &setting;
  sTour = &tour;
  GameReplaySetup setup;
  setup.name = tour.name;
  setup.pixels = true;
  // Offers a single display mode, so a game that starts in full screen has just this size to take.
  if (setting.fullScreen) setup.displayModes = {{1920, 1080, 60, QelGpuFormat::X8R8G8B8}};
  setup.writeData = [](const std::string& folder, std::string* error) {
    if (!writeDemoDataOnce(folder, error)) return false;
    // Without a save the game starts with no file, and the language is left to the locale set
    // below.
    if (!sTour->save) return true;
    // The test engine points the writable data folder into the scratch
    // folder only after the data is written: the save goes where it will.
    setenv("XDG_DATA_HOME", (folder + "/xdg-data").c_str(), 1);
    cDataManager image;
    sTour->save(image);
    // Written after the tour has filled the save, so the setting under test wins over what the
    // tour put there.
    qelsave::setSetting(image, cDataManager::kSetLanguage, sSetting->japanese ? 0 : 1);
    qelsave::setSetting(image, cDataManager::kSetWindowed, sSetting->fullScreen ? 0 : 1);
    qelsave::setSetting(image, cDataManager::kSetWindowSize, 2);
    const std::string dir = qelWritableDataFolder();
    std::error_code ec;
    // An error here is not looked at, as writing the file then fails and is reported.
    std::filesystem::create_directories(dir, ec);
    if (qelsave::writeFile(dir + "/" + cTaskBackup::kFileName, qelsave::encodeSaveFile(image))) return true;
    if (error) *error = "the save file could not be written in " + dir;
    return false;
  };
  // Set before the replay starts and unset when the function returns, so that the choice does not
  // reach the next test.
  struct Locale {
    explicit Locale(bool japanese) { setenv("LANG", japanese ? "ja_JP.UTF-8" : "en_US.UTF-8", 1); }
    ~Locale() { unsetenv("LANG"); }
  } locale(setting.japanese);
  // Begins without pixels; screenWatch turns them on for the frames it captures.
  setup.started = [](QelTestEngine&) { qelGpuSetPixelsSkipped(true); };
  // Takes the watch off and restores drawing even when the replay ends between the beginning and
  // the end of a capture, since both are global and would carry over into later tests.
  setup.finished = [](QelTestEngine&) {
    QelSceneGraph::setDrawWatch(nullptr, nullptr);
    qelGpuSetPixelsSkipped(false);
  };
  std::vector<std::string> seen;
  setup.watch = screenWatch(log, setting, tour, &seen);
  playGameReplay(log, setup);
  std::vector<std::string> named;
  for (const QelReplayLog::Screen& s : log.screens) named.push_back(s.name);
  // Compares names, number and order, so a replay that stops early fails by the screens it did not
  // reach.
  EXPECT_EQ(seen, named) << logName << " (" << setting.name << "): the screens reached";
}
