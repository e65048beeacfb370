#pragma once
// PNG reading and writing for golden-image tests, and the golden comparison
// itself: images are 0xAARRGGBB words, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

bool qelPngWrite(const std::string& path, std::uint32_t width, std::uint32_t height, const std::uint32_t* argb);
bool qelPngRead(const std::string& path, std::uint32_t& width, std::uint32_t& height, std::vector<std::uint32_t>& argb);

// Compares an image byte for byte with `goldenDir/name.png`. Returns an empty
// text on a match; otherwise what differs, after writing the actual image to
// `actualDir/name.png`. With QEL_UPDATE_GOLDENS=1 in the environment the
// golden is (re)written instead and the comparison passes.
//
// Runs with QEL_TEST_DEVICE=opengl compare within kQelGoldenChannelTolerance
// per channel instead, and let up to kQelGoldenEdgeShare of the pixels
// exceed it where the golden has an edge (a neighbour differing by more than
// the tolerance): rasterisers may decide pixels on an edge differently. The
// comparison prints the tolerance and every pixel beyond it, and never
// rewrites a golden.
constexpr int kQelGoldenChannelTolerance = 2;
constexpr double kQelGoldenEdgeShare = 0.02;
bool qelGoldenTolerant();

std::string qelMatchGolden(const std::string& goldenDir, const std::string& actualDir, const std::string& name,
                           std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& argb);
