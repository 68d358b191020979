// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"

static_assert(IVyKelTextSuite::kDefaultIID == hs::PMIID{0xC1A33});
