#pragma once
// The asset id a drag of the asset flavour carries.

#include "host/objects/IPMUnknown.h"
#include "ui/dam/ZelDAMIDs.h"

/** Lives on the flavour's data-exchange handler: the drag source writes the id, the drop reads it
    through the same handler. */
class IVyDAMScrapData : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID = IID_IVYDAMSCRAPDATA;

    virtual void SetBinaryId(hs::int32 binaryId) = 0;
    virtual hs::int32 GetBinaryId() const = 0;
};
