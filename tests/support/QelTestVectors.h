// The lists of plain numbers that nearly every test file fills: compiled
// once, in the test support library that every test program links
// (QelTestVectors.cpp), rather than again in every batch of test files.
#pragma once

#include <cstdint>
#include <vector>

extern template class std::vector<uint8_t>;
extern template class std::vector<uint32_t>;
extern template class std::vector<int>;
extern template class std::vector<float>;
