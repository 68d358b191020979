// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IVyTransDocData.h"

static_assert(IVyTransDocData::kDefaultIID == hs::PMIID{0xC1A29});
