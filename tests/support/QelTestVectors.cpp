/*
 * Holds the one compiled copy of each vector the header declares extern.
 */
#include "tests/support/QelTestVectors.h"

template class std::vector<uint8_t>;
template class std::vector<uint32_t>;
template class std::vector<int>;
template class std::vector<float>;
