// Texel formats: sizes, conversion to and from 0xAARRGGBB, and sampling.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "port/gpu/QelGpuInternal.h"

std::uint32_t qelGpuFormatBytes(QelGpuFormat format) {
  switch (format) {
    case QelGpuFormat::A8R8G8B8:
    case QelGpuFormat::X8R8G8B8:
    case QelGpuFormat::D24S8:
    case QelGpuFormat::Index32:
      return 4;
    case QelGpuFormat::A1R5G5B5:
    case QelGpuFormat::R5G6B5:
    case QelGpuFormat::A4R4G4B4:
    case QelGpuFormat::D16:
    case QelGpuFormat::Index16:
      return 2;
    case QelGpuFormat::A8:
      return 1;
    case QelGpuFormat::Unknown:
      break;
  }
  return 0;
}

bool qelGpuIsDepthFormat(QelGpuFormat format) {
  return format == QelGpuFormat::D24S8 || format == QelGpuFormat::D16;
}

bool qelGpuIsColorFormat(QelGpuFormat format) {
  switch (format) {
    case QelGpuFormat::A8R8G8B8:
    case QelGpuFormat::X8R8G8B8:
    case QelGpuFormat::A1R5G5B5:
    case QelGpuFormat::R5G6B5:
    case QelGpuFormat::A4R4G4B4:
    case QelGpuFormat::A8:
      return true;
    default:
      return false;
  }
}

namespace {
// Surfaces from this size on are mapped whole (qelGpuAllocateSurface), in
// whole huge pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMappedSurface = 2 * kHugePage;
constexpr std::align_val_t kSurfaceAlignment{64};
std::size_t mappedBytes(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace

void* qelGpuAllocateSurface(std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kMappedSurface) {
    // Mapped a huge page more than asked for and trimmed to a run of whole
    // huge pages: a sprite's rows are a pitch apart, each on a page of its
    // own, and a frame's targets span more small pages than the processor
    // keeps translations for. The pages are asked for before anything
    // touches them; the answer changes nothing but speed.
    const std::size_t length = mappedBytes(bytes);
    void* base = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(base, aligned - start);
    const std::uintptr_t end = aligned + length, mappedEnd = start + length + kHugePage;
    if (mappedEnd > end) munmap(reinterpret_cast<void*>(end), mappedEnd - end);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
  }
#endif
  // On a line of its own, as a mapped one is: rows whose pitch is whole
  // lines then start on lines, which the streamed stores need.
  return ::operator new(bytes, kSurfaceAlignment);
}

void qelGpuFreeSurface(void* p, std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kMappedSurface) {
    munmap(p, mappedBytes(bytes));
    return;
  }
#endif
  ::operator delete(p, kSurfaceAlignment);
}

void QelGpuSurfaceBytes::assign(std::size_t bytes, std::uint8_t value) {
  release();
  if (bytes == 0) return;
  mBytes = static_cast<std::uint8_t*>(qelGpuAllocateSurface(bytes));
  mSize = bytes;
#if defined(__linux__)
  // A fresh mapping reads as zeros already; its pages are then touched
  // only where they are drawn.
  if (value == 0 && bytes >= kMappedSurface) return;
#endif
  std::memset(mBytes, value, bytes);
}

void QelGpuSurfaceBytes::release() {
  if (mBytes != nullptr) qelGpuFreeSurface(mBytes, mSize);
  mBytes = nullptr;
  mSize = 0;
}

std::shared_ptr<QelGpuPixels> qelGpuMakePixels(std::uint32_t width, std::uint32_t height, QelGpuFormat format) {
  auto pixels = std::make_shared<QelGpuPixels>();
  pixels->width = width;
  pixels->height = height;
  pixels->format = format;
  // Depth formats keep a full word per pixel whatever their nominal size.
  pixels->bytesPerPixel = qelGpuIsDepthFormat(format) ? 4 : qelGpuFormatBytes(format);
  pixels->pitch = width * pixels->bytesPerPixel;
  const std::size_t bytes = static_cast<std::size_t>(pixels->pitch) * height;
  pixels->data.assign(bytes, 0);
  return pixels;
}

namespace {

inline std::uint32_t expand(std::uint32_t v, int bits) {
  // Replicates the top bits so that the largest value maps to 0xFF.
  switch (bits) {
    case 1: return v ? 0xFFu : 0u;
    case 4: return v * 17u;
    case 5: return (v << 3) | (v >> 2);
    case 6: return (v << 2) | (v >> 4);
    default: return v;
  }
}

inline std::uint32_t loadTexel(const std::uint8_t* p, std::uint32_t bytes) {
  if (bytes == 4) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  if (bytes == 2) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  return *p;
}

inline std::uint32_t texelToArgb(QelGpuFormat format, std::uint32_t t) {
  switch (format) {
    case QelGpuFormat::A8R8G8B8: return t;
    case QelGpuFormat::X8R8G8B8: return t | 0xFF000000u;
    case QelGpuFormat::A1R5G5B5:
      return (expand(t >> 15, 1) << 24) | (expand((t >> 10) & 31, 5) << 16) | (expand((t >> 5) & 31, 5) << 8) |
             expand(t & 31, 5);
    case QelGpuFormat::R5G6B5:
      return 0xFF000000u | (expand(t >> 11, 5) << 16) | (expand((t >> 5) & 63, 6) << 8) | expand(t & 31, 5);
    case QelGpuFormat::A4R4G4B4:
      return (expand(t >> 12, 4) << 24) | (expand((t >> 8) & 15, 4) << 16) | (expand((t >> 4) & 15, 4) << 8) |
             expand(t & 15, 4);
    case QelGpuFormat::A8: return t << 24;
    default: return 0;
  }
}

constexpr float kInv255 = 1.0f / 255.0f;

// Wraps or clamps an integer texel coordinate into [0, size).
inline std::int32_t address(std::int32_t i, std::int32_t size, QelGpuAddress mode) {
  if (mode == QelGpuAddress::Clamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
  const std::int32_t m = i % size;
  return m < 0 ? m + size : m;
}

// Keeps a scaled coordinate inside the range where float-to-int is defined.
inline float safeCoord(float x) {
  if (!(x > -16777216.0f)) return -16777216.0f;  // also catches NaN
  if (x > 16777216.0f) return 16777216.0f;
  return x;
}

}  // namespace

std::uint32_t qelGpuReadArgb(const QelGpuPixels& pixels, std::uint32_t x, std::uint32_t y) {
  return texelToArgb(pixels.format, loadTexel(pixels.row(y) + x * pixels.bytesPerPixel, pixels.bytesPerPixel));
}

std::uint32_t qelGpuPackArgb(QelGpuFormat format, std::uint32_t argb) {
  const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  switch (format) {
    case QelGpuFormat::A8R8G8B8:
    case QelGpuFormat::X8R8G8B8:
      return argb;
    case QelGpuFormat::A1R5G5B5: return ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case QelGpuFormat::R5G6B5: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case QelGpuFormat::A4R4G4B4: return ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    case QelGpuFormat::A8: return a;
    default: return 0;
  }
}

void qelGpuSample(const QelGpuSamplerSetup& sampler, const float* u, const float* v, float (*rgba)[kQelGpuLanes],
                  std::uint32_t lanes) {
  const QelGpuPixels* px = sampler.pixels;
  if (px == nullptr || px->width == 0 || px->height == 0) {
    for (std::uint32_t i = 0; i < kQelGpuLanes; ++i) {
      rgba[0][i] = rgba[1][i] = rgba[2][i] = 0.0f;
      rgba[3][i] = 1.0f;
    }
    return;
  }
  const std::int32_t w = static_cast<std::int32_t>(px->width), h = static_cast<std::int32_t>(px->height);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  QelGpuFilter filter = sampler.magFilter;
  if (sampler.minFilter != sampler.magFilter && lanes >= 2) {
    // One level only: minification or magnification is judged from the
    // texel step between neighbouring pixels of the group.
    const float du = std::fabs(u[1] - u[0]) * fw, dv = std::fabs(v[1] - v[0]) * fh;
    if ((du > dv ? du : dv) > 1.0f) filter = sampler.minFilter;
  }
  const std::uint32_t bytes = px->bytesPerPixel;
  const QelGpuFormat format = px->format;
  constexpr std::uint32_t N = kQelGpuLanes;
  if (filter == QelGpuFilter::Point) {
    // In stages the compiler can vectorise: texel addresses, the loads, then
    // the unpacking.
    alignas(64) std::int32_t index[N];
    alignas(64) std::uint32_t argb[N];
    const bool wrapMaskU = (w & (w - 1)) == 0, wrapMaskV = (h & (h - 1)) == 0;
    const bool vectorAddress = (sampler.addressU == QelGpuAddress::Clamp || wrapMaskU) &&
                               (sampler.addressV == QelGpuAddress::Clamp || wrapMaskV);
    if (vectorAddress) {
      const QelGpuV4 lo = qelGpuSplat(-16777216.0f), hi = qelGpuSplat(16777216.0f);
      const QelGpuV4 vw = qelGpuSplat(fw), vh = qelGpuSplat(fh);
      const QelGpuV4 fzero = qelGpuSplat(0.0f), wmax = qelGpuSplat(fw - 1.0f), hmax = qelGpuSplat(fh - 1.0f);
      const QelGpuV4i zero = {0, 0, 0, 0};
      int wShift = -1;
      if (wrapMaskU) {
        wShift = 0;
        while ((1 << wShift) < w) ++wShift;
      }
      const QelGpuV4i wi = {w, w, w, w}, hi1 = {h - 1, h - 1, h - 1, h - 1}, wi1 = {w - 1, w - 1, w - 1, w - 1};
      for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) {
        QelGpuV4 x = qelGpuVecs(u)[k] * vw, y = qelGpuVecs(v)[k] * vh;
        QelGpuV4i xi, yi;
        // Clamped axes clamp in float first: the floor of the clamped value
        // is the clamped floor, and NaN lands on texel 0 as below.
        if (sampler.addressU == QelGpuAddress::Clamp) {
          x = qelGpuMin(qelGpuMax(x, fzero), wmax);
          xi = __builtin_convertvector(x, QelGpuV4i);
        } else {
          // Same range limits as safeCoord, NaN included.
          x = qelGpuMin(qelGpuMax(x, lo), hi);
          xi = __builtin_convertvector(x, QelGpuV4i);
          xi += x < __builtin_convertvector(xi, QelGpuV4) ? QelGpuV4i{-1, -1, -1, -1} : zero;  // floor
          xi &= wi1;
        }
        if (sampler.addressV == QelGpuAddress::Clamp) {
          y = qelGpuMin(qelGpuMax(y, fzero), hmax);
          yi = __builtin_convertvector(y, QelGpuV4i);
        } else {
          y = qelGpuMin(qelGpuMax(y, lo), hi);
          yi = __builtin_convertvector(y, QelGpuV4i);
          yi += y < __builtin_convertvector(yi, QelGpuV4) ? QelGpuV4i{-1, -1, -1, -1} : zero;
          yi &= hi1;
        }
        reinterpret_cast<QelGpuV4i*>(index)[k] = (wShift >= 0 ? yi << wShift : yi * wi) + xi;
      }
    } else {
      for (std::uint32_t i = 0; i < N; ++i) {
        const float x = safeCoord(u[i] * fw), y = safeCoord(v[i] * fh);
        std::int32_t xi = static_cast<std::int32_t>(x), yi = static_cast<std::int32_t>(y);
        xi -= static_cast<std::int32_t>(x < static_cast<float>(xi));  // floor
        yi -= static_cast<std::int32_t>(y < static_cast<float>(yi));
        xi = address(xi, w, sampler.addressU);
        yi = address(yi, h, sampler.addressV);
        index[i] = yi * w + xi;
      }
    }
    if (format == QelGpuFormat::A8R8G8B8) {
      const std::uint8_t* base = px->data.data();
      for (std::uint32_t i = 0; i < N; ++i) std::memcpy(&argb[i], base + static_cast<std::size_t>(index[i]) * 4u, 4);
    } else {
      for (std::uint32_t i = 0; i < N; ++i)
        argb[i] = texelToArgb(format, loadTexel(px->data.data() + static_cast<std::size_t>(index[i]) * bytes, bytes));
    }
    const QelGpuV4 k = qelGpuSplat(kInv255);
    const QelGpuV4u byte = {0xFF, 0xFF, 0xFF, 0xFF};
    for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
      const QelGpuV4u t = reinterpret_cast<const QelGpuV4u*>(argb)[j];
      qelGpuVecs(rgba[0])[j] = __builtin_convertvector(reinterpret_cast<QelGpuV4i>((t >> 16) & byte), QelGpuV4) * k;
      qelGpuVecs(rgba[1])[j] = __builtin_convertvector(reinterpret_cast<QelGpuV4i>((t >> 8) & byte), QelGpuV4) * k;
      qelGpuVecs(rgba[2])[j] = __builtin_convertvector(reinterpret_cast<QelGpuV4i>(t & byte), QelGpuV4) * k;
      qelGpuVecs(rgba[3])[j] = __builtin_convertvector(reinterpret_cast<QelGpuV4i>(t >> 24), QelGpuV4) * k;
    }
    return;
  }
  const bool wrapMaskU = (w & (w - 1)) == 0, wrapMaskV = (h & (h - 1)) == 0;
  if ((sampler.addressU == QelGpuAddress::Clamp || wrapMaskU) &&
      (sampler.addressV == QelGpuAddress::Clamp || wrapMaskV)) {
    // Four lanes at a time with the same operations in the same order as the
    // lane loop below, so the results are bit for bit the same: texel
    // positions and weights, the four texels of every lane, then the sums.
    alignas(64) std::int32_t index[4][N];
    alignas(64) float weight[4][N];
    const QelGpuV4 lo = qelGpuSplat(-16777216.0f), hi = qelGpuSplat(16777216.0f);
    const QelGpuV4 vw = qelGpuSplat(fw), vh = qelGpuSplat(fh), half = qelGpuSplat(0.5f), one = qelGpuSplat(1.0f);
    const QelGpuV4i zero = {0, 0, 0, 0}, minus = {-1, -1, -1, -1}, oneI = {1, 1, 1, 1};
    const QelGpuV4i wMax = {w - 1, w - 1, w - 1, w - 1}, hMax = {h - 1, h - 1, h - 1, h - 1};
    const QelGpuV4i wi = {w, w, w, w};
    auto addressV4 = [&](QelGpuV4i i, QelGpuV4i max, QelGpuAddress mode) {
      if (mode == QelGpuAddress::Clamp) {
        i = i < zero ? zero : i;
        return i > max ? max : i;
      }
      return i & max;  // a power-of-two size wraps by its mask, negatives included
    };
    for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) {
      const QelGpuV4 x = qelGpuMin(qelGpuMax(qelGpuVecs(u)[k] * vw, lo), hi);
      const QelGpuV4 y = qelGpuMin(qelGpuMax(qelGpuVecs(v)[k] * vh, lo), hi);
      const QelGpuV4 sx = x - half, sy = y - half;
      QelGpuV4i x0 = __builtin_convertvector(sx, QelGpuV4i), y0 = __builtin_convertvector(sy, QelGpuV4i);
      x0 += sx < __builtin_convertvector(x0, QelGpuV4) ? minus : zero;  // floor
      y0 += sy < __builtin_convertvector(y0, QelGpuV4) ? minus : zero;
      const QelGpuV4 ax = sx - __builtin_convertvector(x0, QelGpuV4), ay = sy - __builtin_convertvector(y0, QelGpuV4);
      const QelGpuV4i xa = addressV4(x0, wMax, sampler.addressU), xb = addressV4(x0 + oneI, wMax, sampler.addressU);
      const QelGpuV4i ya = addressV4(y0, hMax, sampler.addressV) * wi, yb = addressV4(y0 + oneI, hMax, sampler.addressV) * wi;
      reinterpret_cast<QelGpuV4i*>(index[0])[k] = ya + xa;
      reinterpret_cast<QelGpuV4i*>(index[1])[k] = ya + xb;
      reinterpret_cast<QelGpuV4i*>(index[2])[k] = yb + xa;
      reinterpret_cast<QelGpuV4i*>(index[3])[k] = yb + xb;
      qelGpuVecs(weight[0])[k] = (one - ax) * (one - ay);
      qelGpuVecs(weight[1])[k] = ax * (one - ay);
      qelGpuVecs(weight[2])[k] = (one - ax) * ay;
      qelGpuVecs(weight[3])[k] = ax * ay;
    }
    alignas(64) std::uint32_t texel[4][N];
    const std::uint8_t* base = px->data.data();
    // Rows are packed (pitch = width * bytes), so a texel index addresses the data directly.
    if (format == QelGpuFormat::A8R8G8B8) {
      for (int t = 0; t < 4; ++t)
        for (std::uint32_t i = 0; i < N; ++i) std::memcpy(&texel[t][i], base + static_cast<std::size_t>(index[t][i]) * 4u, 4);
    } else {
      for (int t = 0; t < 4; ++t)
        for (std::uint32_t i = 0; i < N; ++i)
          texel[t][i] = texelToArgb(format, loadTexel(base + static_cast<std::size_t>(index[t][i]) * bytes, bytes));
    }
    const QelGpuV4 k255 = qelGpuSplat(kInv255);
    const QelGpuV4u byte = {0xFF, 0xFF, 0xFF, 0xFF};
    const int shifts[4] = {16, 8, 0, 24};
    for (std::uint32_t j = 0; j < kQelGpuVecs; ++j) {
      for (int c = 0; c < 4; ++c) {
        QelGpuV4 acc;
        for (int t = 0; t < 4; ++t) {
          const QelGpuV4u tv = reinterpret_cast<const QelGpuV4u*>(texel[t])[j];
          const QelGpuV4 value = __builtin_convertvector(reinterpret_cast<QelGpuV4i>((tv >> shifts[c]) & byte), QelGpuV4);
          const QelGpuV4 term = qelGpuVecs(weight[t])[j] * value;
          acc = t == 0 ? term : acc + term;
        }
        qelGpuVecs(rgba[c])[j] = acc * k255;
      }
    }
    return;
  }
  for (std::uint32_t i = 0; i < lanes; ++i) {
    const float x = safeCoord(u[i] * fw), y = safeCoord(v[i] * fh);
    const float sx = x - 0.5f, sy = y - 0.5f;
    const float fx0 = std::floor(sx), fy0 = std::floor(sy);
    const float ax = sx - fx0, ay = sy - fy0;
    const std::int32_t x0 = static_cast<std::int32_t>(fx0), y0 = static_cast<std::int32_t>(fy0);
    const std::int32_t xs[2] = {address(x0, w, sampler.addressU), address(x0 + 1, w, sampler.addressU)};
    const std::int32_t ys[2] = {address(y0, h, sampler.addressV), address(y0 + 1, h, sampler.addressV)};
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
      for (int k = 0; k < 2; ++k) {
        const float weight = (k ? ax : 1.0f - ax) * (j ? ay : 1.0f - ay);
        const std::uint8_t* p =
            px->row(static_cast<std::uint32_t>(ys[j])) + static_cast<std::uint32_t>(xs[k]) * bytes;
        const std::uint32_t argb = texelToArgb(format, loadTexel(p, bytes));
        acc[0] += weight * static_cast<float>((argb >> 16) & 0xFF);
        acc[1] += weight * static_cast<float>((argb >> 8) & 0xFF);
        acc[2] += weight * static_cast<float>(argb & 0xFF);
        acc[3] += weight * static_cast<float>(argb >> 24);
      }
    }
    for (int c = 0; c < 4; ++c) rgba[c][i] = acc[c] * kInv255;
  }
}
