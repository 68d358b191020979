#pragma once
// The data of the insertion-point marker: the id of the editorial item whose content goes there.

#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

/**
    Plain data on the insertion-point text attribute (one U+FEFF character carries it). Main thread
    only. The operations keep this order in both plug-ins (slots 3 and 4 after those of IPMUnknown).
*/
class IZelInsPointDataAttr : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A3F};

    virtual hs::int32 GetId() const = 0;
    virtual void SetId(hs::int32 id) = 0;
    virtual ~IZelInsPointDataAttr() = default;
};
