// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IZelTagUtils.h"

static_assert(IZelTagUtils::kDefaultIID == hs::PMIID{0xC1A35});
