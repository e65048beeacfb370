// The pixel art of the built-in skin parts, drawn by code: shapes are
// tested per texel centre, so every image is symmetric and crisp.
#include <cmath>

#include "engine/graphics/wnd/QelSWndEng.h"

namespace {

struct Rgba { uint8_t r, g, b, a; };

using Shader = Rgba (*)(float x, float y, float w, float h);

// Calls the shader once per texel, beginning at (0.5, 0.5), and stores the rows from the top with
// four bytes per texel.
QelWndSkinPart paint(const char* name, uint32_t w, uint32_t h, Shader shade) {
  QelWndSkinPart p{name, w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const Rgba c = shade(float(x) + 0.5f, float(y) + 0.5f, float(w), float(h));
      uint8_t* t = &p.rgba[(size_t(y) * w + x) * 4];
      t[0] = c.r, t[1] = c.g, t[2] = c.b, t[3] = c.a;
    }
  }
  return p;
}

constexpr Rgba kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

// Distance of (x, y) from the centre, and from the two diagonals.
float radius(float x, float y, float w, float h) { return std::hypot(x - w / 2, y - h / 2); }
// The second diagonal is taken as x + y = w, which fits square images only. Thickness counts to
// either side along a row, so a stroke is twice that wide there.
bool onCross(float x, float y, float w, float thickness) {
  return std::fabs(x - y) < thickness || std::fabs(x + y - w) < thickness;
}

// A shadow mask: opaque on the half towards the window. Rows run top down,
// so the window lies below (y > 2) for the top parts.
template <int SX, int SY>
Rgba shadow(float x, float y, float, float) {
  // A positive SX or SY keeps the texels past 2, a negative one those before 2, and 0 leaves that
  // axis open. So shadow<1, 1> fills just the lower right 2x2 of its 4x4 image, while shadow<0, 1>
  // fills both lower rows.
  const bool inX = SX == 0 || (SX > 0 ? x > 2 : x < 2);
  const bool inY = SY == 0 || (SY > 0 ? y > 2 : y < 2);
  return inX && inY ? kWhite : kClear;
}

Rgba cursor(float x, float y, float, float) {
  // An arrow pointing up-left: a triangle with a dark rim.
  if (x > y + 0.5f || x + y * 0.45f > 15) return kClear;
  // The rim tests the same three edges moved inwards. In the row at y = 5.5 the arrow covers x =
  // 0.5 to 5.5, black at both ends and white between.
  const bool rim = x < 1.5f || x > y - 1.0f || x + y * 0.45f > 13.5f;
  return rim ? Rgba{0, 0, 0, 255} : kWhite;
}

// w bounds both axes, so the image must be square. At 32x32 the cross lies between 8 and 24, which
// leaves a clear border of eight texels.
Rgba closeMark(float x, float y, float w, float) {
  const bool inside = x > 8 && x < w - 8 && y > 8 && y < w - 8;
  return inside && onCross(x, y, w, 2.0f) ? kWhite : kClear;
}

Rgba folder(float x, float y, float, float, bool open) {
  const bool tab = y > 4 && y < 8 && x > 2 && x < 12;
  const bool body = y > 7 && y < 22 && x > 2 && x < 24;
  // The flap's left edge slants from x = 5 at y = 12 to x = 7 at y = 22. It overlaps the body, so
  // its colour has to be chosen first.
  const bool flap = open && y > 12 && y < 22 && x > 5 + (y - 12) * 0.2f && x < 25;
  if (flap) return {250, 214, 120, 255};
  if (tab || body) return {220, 170, 60, 255};
  return kClear;
}
Rgba folderOpen(float x, float y, float w, float h) { return folder(x, y, w, h, true); }
Rgba folderClosed(float x, float y, float w, float h) { return folder(x, y, w, h, false); }

Rgba arrow(float x, float y, float w, float h) {
  // A triangle pointing right.
  const float dy = std::fabs(y - h / 2);
  // The half height shrinks by 0.6 per column and reaches zero at w - 4. In the 17x17 part it is
  // 5.1 at x = 4.5, which covers 11 rows, and 0.3 at x = 12.5, which covers one.
  return x > 4 && x < w - 4 && dy < (w - 4 - x) * 0.6f ? kWhite : kClear;
}

Rgba box(float x, float y, float w, float h, bool checked) {
  const bool frame = x > 2 && x < w - 2 && y > 2 && y < h - 2;
  const bool inner = x > 4 && x < w - 4 && y > 4 && y < h - 4;
  // Two strokes, along y = x + 3 and y = 23 - x, cross at (10, 13). They lie on the inner area, so
  // they are tested before its dark fill. These constants are tied to the 20-texel image, while
  // frame and inner follow w and h.
  if (checked && inner && (std::fabs(y - (x + 3)) < 1.5f || std::fabs(y - (23 - x)) < 1.5f) && x > 5) return kWhite;
  if (frame && !inner) return kWhite;
  return inner ? Rgba{40, 40, 60, 255} : kClear;
}
Rgba boxEmpty(float x, float y, float w, float h) { return box(x, y, w, h, false); }
Rgba boxTicked(float x, float y, float w, float h) { return box(x, y, w, h, true); }

// The radii are tested from the outside in, and each test relies on the larger ones having
// returned already.
Rgba radio(float x, float y, float w, float h, bool checked) {
  const float r = radius(x, y, w, h);
  if (r > 8.5f) return kClear;
  if (r > 6.5f) return kWhite;
  return checked && r < 4.0f ? kWhite : Rgba{40, 40, 60, 255};
}
Rgba radioEmpty(float x, float y, float w, float h) { return radio(x, y, w, h, false); }
Rgba radioChecked(float x, float y, float w, float h) { return radio(x, y, w, h, true); }

// The message icons: a coloured disc (or triangle) with a white mark.
Rgba info(float x, float y, float w, float h) {
  // Sizes here are fixed for a 66x66 image with its centre at 33, so the disc leaves three texels
  // free on each side. Rows run top down, hence the dot at y = 18 stands above the bar.
  if (radius(x, y, w, h) > 30) return kClear;
  const bool dot = std::hypot(x - w / 2, y - 18) < 4;
  const bool bar = std::fabs(x - w / 2) < 3.5f && y > 26 && y < 50;
  return dot || bar ? kWhite : Rgba{40, 110, 210, 255};
}
Rgba caution(float x, float y, float w, float) {
  // Apex at the top, base at the bottom.
  const float half = (y - 4) * 0.58f;
  if (y < 4 || y > 60 || std::fabs(x - w / 2) > half) return kClear;
  const bool bar = std::fabs(x - w / 2) < 3.5f && y > 20 && y < 44;
  const bool dot = std::hypot(x - w / 2, y - 52) < 4;
  return bar || dot ? Rgba{30, 30, 30, 255} : Rgba{240, 190, 40, 255};
}
Rgba error(float x, float y, float w, float h) {
  if (radius(x, y, w, h) > 30) return kClear;
  // The square from 18 to 48 cuts the cross off well inside the disc: its corners are about 21
  // texels from the centre, against a radius of 30.
  const bool mark = x > 18 && x < w - 18 && y > 18 && y < h - 18 && onCross(x, y, w, 4.0f);
  return mark ? kWhite : Rgba{210, 50, 50, 255};
}

Rgba item(float x, float y, float w, float h) {
  const float r = radius(x, y, w, h);
  if (r > 15) return kClear;
  return r > 13 ? kWhite : Rgba{90, 120, 160, 255};
}

}  // namespace

// Paints every image anew on each call. The names are lookup keys, for example "QelWndPartsFace"
// in the tree rows, so renaming one means changing its users as well.
std::vector<QelWndSkinPart> qelWndBuiltinParts() {
  std::vector<QelWndSkinPart> parts;
  // All nine texels are alike, so the part shows no pattern when it is stretched over a whole row.
  parts.push_back(paint("QelWndPartsFace", 3, 3, [](float, float, float, float) { return kWhite; }));
  parts.push_back(paint("QelWndPartsCursor", 18, 18, &cursor));
  parts.push_back(paint("QelWndPartsClose", 32, 32, &closeMark));
  parts.push_back(paint("QelWndPartsShadowLT", 4, 4, &shadow<1, 1>));
  parts.push_back(paint("QelWndPartsShadowT", 4, 4, &shadow<0, 1>));
  parts.push_back(paint("QelWndPartsShadowRT", 4, 4, &shadow<-1, 1>));
  parts.push_back(paint("QelWndPartsShadowR", 4, 4, &shadow<-1, 0>));
  parts.push_back(paint("QelWndPartsShadowRB", 4, 4, &shadow<-1, -1>));
  parts.push_back(paint("QelWndPartsShadowB", 4, 4, &shadow<0, -1>));
  parts.push_back(paint("QelWndPartsShadowLB", 4, 4, &shadow<1, -1>));
  parts.push_back(paint("QelWndPartsShadowL", 4, 4, &shadow<1, 0>));
  parts.push_back(paint("QelWndPartsFldOpen", 26, 26, &folderOpen));
  parts.push_back(paint("QelWndPartsFldClose", 26, 26, &folderClosed));
  parts.push_back(paint("QelWndPartsArrow", 17, 17, &arrow));
  parts.push_back(paint("QelWndPartsBox", 20, 20, &boxEmpty));
  parts.push_back(paint("QelWndPartsBoxChecked", 20, 20, &boxTicked));
  parts.push_back(paint("QelWndPartsRadio", 20, 20, &radioEmpty));
  parts.push_back(paint("QelWndPartsRadioChecked", 20, 20, &radioChecked));
  parts.push_back(paint("QelWndPartsInfo", 66, 66, &info));
  parts.push_back(paint("QelWndPartsCaution", 66, 66, &caution));
  parts.push_back(paint("QelWndPartsError", 66, 66, &error));
  parts.push_back(paint("QelWndPartsItem", 34, 34, &item));
  return parts;
}
