// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IKelItemSuite.h"

static_assert(IKelItemSuite::kDefaultIID == hs::PMIID{0xC1A38});
