#include "host/base/UIDRef.h"

namespace hs {

const UIDRef UIDRef::gNull{};

}  // namespace hs
