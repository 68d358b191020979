// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IZelEIContentManager.h"

static_assert(IZelEIContentManager::kDefaultIID == hs::PMIID{0xC1A39});
