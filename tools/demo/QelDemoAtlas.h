#pragma once
// Pictures of a demo package packed into one texture.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoWordNodes.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// Pictures packed into one texture, shelf by shelf; each becomes one cell
// of its size, centred on its node, or starting at the node and one unit
// long for a bar that the cockpit stretches along x.
class Atlas {
 public:
  static constexpr uint32_t kWidth = 256;
  explicit Atlas(uint32_t width = kWidth) : mWidth(width) {}

  uint32_t add(uint32_t width, uint32_t height, const Texel& texel, bool bar = false) {
    if (mX + width > mWidth) {
      mX = 0;
      mY += mShelf;
      mShelf = 0;
    }
    mPictures.push_back({mX, mY, width, height, texel, bar});
    mX += width + 1;
    mShelf = std::max(mShelf, height + 1);
    return static_cast<uint32_t>(mPictures.size() - 1);
  }

  // A picture of words: the nodes that show it are noted as words when the
  // package is built (QelDemoWordNodes.h). The language is that of their
  // letters unless given (kSharedWords for names and keys).
  uint32_t addWords(uint32_t width, uint32_t height, const Texel& texel, const std::string& text,
                    const std::string& language = "") {
    const uint32_t cell = add(width, height, texel);
    mWords.push_back({cell, text, language.empty() ? wordsLanguage(text) : language});
    return cell;
  }

  void build(qelosbwriter::Package& p) const {
    const uint32_t first = static_cast<uint32_t>(p.cells.size());
    const uint32_t height = mY + mShelf;
    qelosbwriter::Texture t{"diffuse", mWidth, height, 0, qelosbwriter::Bytes(size_t{mWidth} * height * 4, 0)};
    for (const Picture& pic : mPictures)
      for (uint32_t y = 0; y < pic.height; ++y)
        for (uint32_t x = 0; x < pic.width; ++x) {
          const uint32_t c = pic.texel(x, y);
          std::memcpy(&t.pixels[(size_t{pic.y + y} * mWidth + pic.x + x) * 4], &c, 4);
        }
    p.textures.push_back(t);
    for (const Picture& pic : mPictures) {
      const float u0 = float(pic.x) / mWidth, v0 = float(pic.y) / height;
      const float u1 = float(pic.x + pic.width) / mWidth, v1 = float(pic.y + pic.height) / height;
      qelosbwriter::Cell cell = qelosbwriter::quadCell(float(pic.width), float(pic.height), u0, v0, u1, v1);
      if (pic.bar) {
        const float h = float(pic.height) / 2;
        cell.vertices = {0, -h, 0, u0, v1, 0, h, 0, u0, v0, 1, h, 0, u1, v0, 1, -h, 0, u1, v1};
      }
      p.cells.push_back(cell);
    }
    noteWordNodes(p, first, mWords);
  }

 private:
  struct Picture {
    uint32_t x, y, width, height;
    Texel texel;
    bool bar;
  };
  std::vector<Picture> mPictures;
  std::vector<WordPicture> mWords;
  uint32_t mWidth;
  uint32_t mX = 0, mY = 0, mShelf = 0;
};

}  // namespace qeldemo
