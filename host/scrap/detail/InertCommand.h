#pragma once
// What the next inert command runs (host-internal; see RunInsideCommand).

#include <functional>

namespace hs::scrap {

std::function<void()>& InsideRun();

}  // namespace hs::scrap
