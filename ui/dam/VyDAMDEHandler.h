#pragma once
// The data-exchange handler of the asset flavour.

#include "host/dragdrop/CDataExchangeHandlerFor.h"
#include "ui/dam/ZelDAMIDs.h"

/** Handles the flavour 0x4D46; its boss carries the drag's IVyDAMScrapData. */
class VyDAMDEHandler final : public hs::CDataExchangeHandlerFor<kVyDAMFlavor>
{
public:
    explicit VyDAMDEHandler(hs::IPMUnknown* boss) : CDataExchangeHandlerFor(boss) {}
};
