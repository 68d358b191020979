// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IZelContentManager.h"

static_assert(IZelContentManager::kDefaultIID == hs::PMIID{0xC1A36});
