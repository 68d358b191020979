// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"

static_assert(IVyKelDataTagTextAttr::kDefaultIID == hs::PMIID{0xC1A06});
