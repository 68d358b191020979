// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"

static_assert(IZelInsPointDataAttr::kDefaultIID == hs::PMIID{0xC1A3F});
