// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IVyTransPageData.h"

static_assert(IVyTransPageData::kDefaultIID == hs::PMIID{0xC1A2C});
