// The header compiles on its own, under its fixed interface ID.
#include "InDesignModel/Interfaces/IVyXMLSnapshotInterface.h"

static_assert(IVyXMLSnapshotInterface::kDefaultIID == hs::PMIID{0xC1A31});
