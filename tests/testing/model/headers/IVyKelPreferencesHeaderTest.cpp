// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IVyKelPreferences.h"

static_assert(IVyKelPreferences::kDefaultIID == hs::PMIID{0xC1A09});
