#pragma once
// The host's vector type.

#include <vector>

namespace hs {

template <class T>
using K2Vector = std::vector<T>;

}  // namespace hs
