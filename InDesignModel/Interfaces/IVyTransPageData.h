#pragma once
// Three flags on a page that record what the import of a server page did to it.

#include "host/objects/IPMUnknown.h"

/**
    On pages: flag 1 the template frames were applied, flag 2 the order value was set from the
    server, flag 3 the adverts were placed; false when created, sent back when the document is put.
    Main thread only.

    The operations keep this order in both plug-ins (slots 3 to 8 after the three of IPMUnknown).
*/
class IVyTransPageData : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A2C};

    virtual void SetFlag1(bool value) = 0;
    virtual bool GetFlag1() const = 0;
    virtual void SetFlag2(bool value) = 0;
    virtual bool GetFlag2() const = 0;
    virtual void SetFlag3(bool value) = 0;
    virtual bool GetFlag3() const = 0;
    virtual ~IVyTransPageData() = default;
};
