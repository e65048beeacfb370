/*
 * Stores pictures as PNG files, loads them back and judges a drawn picture against a stored one.
 * qelMatchGolden drives the rest: it reads the golden, compares sizes first because the pixel
 * loops index both images alike, then takes either the exact or the tolerant comparison. An empty
 * string means a match all the way up; a mismatch also leaves the drawn picture on disk. The
 * caller must hand over width times height pixels, since the length of the vector is not checked.
 */
#include "port/gpu/testing/QelPng.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Largest difference over the four bytes, alpha included. Bytes are widened to int before
// subtracting so that a negative result does not wrap: 0xFF102030 against 0xFF132030 gives 3.
int channelDifference(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, d < 0 ? -d : d);
  }
  return worst;
}

// The tolerant comparison; prints its report, returns the failure if any.
std::string tolerantDifference(const std::string& name, std::uint32_t width, std::uint32_t height,
                               const std::vector<std::uint32_t>& argb, const std::vector<std::uint32_t>& golden) {
  std::size_t beyond = 0, inner = 0;
  std::string listed;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const int d = channelDifference(argb[i], golden[i]);
      if (d <= kQelGoldenChannelTolerance) continue;
      ++beyond;
      // The edge is looked for in the golden and not in the drawn picture, so a wrongly drawn edge
      // cannot excuse itself. One of the four direct neighbours differing enough is sufficient;
      // diagonal ones do not count.
      bool edge = false;
      const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
      for (int k = 0; k < 4; ++k) {
        const std::int64_t nx = static_cast<std::int64_t>(x) + dx[k], ny = static_cast<std::int64_t>(y) + dy[k];
        // Neighbours outside the picture are skipped. The coordinates are signed 64-bit so that x
        // = 0 minus 1 is -1 and not a huge unsigned number.
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        edge = edge || channelDifference(golden[i], golden[static_cast<std::size_t>(ny) * width + nx]) >
                           kQelGoldenChannelTolerance;
      }
      if (!edge) ++inner;
      char text[96];
      std::snprintf(text, sizeof text, " (%u, %u) 0x%08X golden 0x%08X%s;", x, y, argb[i], golden[i],
                    edge ? "" : " not on an edge");
      // Caps the text near 4000 characters for badly wrong pictures; the counters go on, so the
      // totals stay exact.
      if (listed.size() < 4000) listed += text;
    }
  }
  // The share is rounded down: 64x48 gives 61.44, so 61 pixels, and a picture of fewer than 50
  // pixels allows none.
  const std::size_t allowed = static_cast<std::size_t>(kQelGoldenEdgeShare * static_cast<double>(width) * height);
  std::printf("%s: tolerance %d/255 per channel, up to %zu edge pixels beyond it; %zu beyond it%s%s\n", name.c_str(),
              kQelGoldenChannelTolerance, allowed, beyond, beyond ? ":" : "", listed.c_str());
  // Both conditions must hold: a single pixel away from an edge fails the picture, however small
  // the share.
  if (inner == 0 && beyond <= allowed) return {};
  char text[160];
  std::snprintf(text, sizeof text, "%zu pixels beyond the tolerance (%zu off any edge, %zu allowed on edges)", beyond,
                inner, allowed);
  return text;
}

}  // namespace

bool qelGoldenTolerant() {
  const char* device = std::getenv("QEL_TEST_DEVICE");
  return device != nullptr && std::string(device) == "opengl";
}

bool qelPngWrite(const std::string& path, std::uint32_t width, std::uint32_t height, const std::uint32_t* argb) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // Pictures of the screen are opaque: they are kept without their alpha
  // and packed hard, for they are many and large. Both are read after the
  // error jump's setjmp, so they live in memory, not in registers.
  const volatile bool opaque = std::all_of(argb, argb + static_cast<std::size_t>(width) * height,
                                  [](std::uint32_t p) { return (p >> 24) == 0xFF; });
  const volatile std::size_t channels = opaque ? 3 : 4;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * channels);
  // libpng reports an error by jumping back here, which skips the rest of the function. The row
  // buffer is built before this point so that its destructor still runs on the failure return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
      png_byte* out = &row[x * channels];
      // The word is split by shifts, so the file gets R, G, B order whatever the byte order of the
      // machine.
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
      if (!opaque) out[3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// width and height are set on success alone, but argb may already hold part of the picture when a
// later row fails to decode. Callers must go by the return value.
bool qelPngRead(const std::string& path, std::uint32_t& width, std::uint32_t& height, std::vector<std::uint32_t>& argb) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // Bounds the allocation below before any pixel is decoded, and keeps empty pictures out.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Whatever is stored comes back as 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Must follow the conversions above: it makes png_get_rowbytes answer for the converted rows
  // instead of the stored ones.
  png_read_update_info(png, info);
  row.resize(png_get_rowbytes(png, info));
  // The loop below reads four bytes per pixel, so a shorter row is refused first.
  if (row.size() < static_cast<std::size_t>(w) * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  argb.assign(static_cast<std::size_t>(w) * h, 0);
  for (png_uint_32 y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (png_uint_32 x = 0; x < w; ++x) {
      const png_byte* p = &row[x * 4];
      argb[static_cast<std::size_t>(y) * w + x] = (static_cast<std::uint32_t>(p[3]) << 24) |
                                                  (static_cast<std::uint32_t>(p[0]) << 16) |
                                                  (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  width = w;
  height = h;
  return true;
}

std::string qelMatchGolden(const std::string& goldenDir, const std::string& actualDir, const std::string& name,
                           std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& argb) {
  const std::string goldenPath = goldenDir + "/" + name + ".png";
  const std::string actualPath = actualDir + "/" + name + ".png";
  const char* update = std::getenv("QEL_UPDATE_GOLDENS");
  const bool tolerant = qelGoldenTolerant();
  if (!tolerant && update != nullptr && std::string(update) == "1") {
    if (!qelPngWrite(goldenPath, width, height, argb.data())) return "cannot write " + goldenPath;
    return {};
  }
  std::uint32_t gw = 0, gh = 0;
  std::vector<std::uint32_t> golden;
  std::string problem;
  if (!qelPngRead(goldenPath, gw, gh, golden)) {
    problem = "no readable golden " + goldenPath;
  } else if (gw != width || gh != height) {
    problem = "size " + std::to_string(width) + "x" + std::to_string(height) + " differs from the golden's " +
              std::to_string(gw) + "x" + std::to_string(gh);
  } else if (tolerant) {
    problem = tolerantDifference(name, width, height, argb, golden);
    if (problem.empty()) return {};
  } else {
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < golden.size(); ++i) {
      if (golden[i] != argb[i]) {
        // The post-increment makes this true for the first difference alone, which fixes the index
        // to report. At width 64, index 130 is reported as (2, 2).
        if (differing++ == 0) first = i;
      }
    }
    if (differing == 0) return {};
    char text[160];
    std::snprintf(text, sizeof text, "%zu pixels differ; first at (%zu, %zu): 0x%08X, golden 0x%08X", differing,
                  first % width, first / width, argb[first], golden[first]);
    problem = text;
  }
  // The result of this write is not looked at: the mismatch is reported either way.
  qelPngWrite(actualPath, width, height, argb.data());
  return name + ": " + problem + " (actual image: " + actualPath + ")";
}
