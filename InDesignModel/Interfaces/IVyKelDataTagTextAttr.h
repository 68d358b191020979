#pragma once
// The values of a content tag: the text attribute that ties a run of story text to a content node.

#include "host/base/HostTypes.h"
#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"

/**
    The data of the content-tag text attribute: the tag name (the content element's name), value 1
    the node id, value 2 the object type (6 editorial item), value 3 the object id and value 4 the
    node's place among nodes sharing its id (SetValue4). Main thread only.

    The operations keep this order in both plug-ins (slots 3 to 9 after the three of IPMUnknown).
*/
class IVyKelDataTagTextAttr : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A06};

    virtual hs::PMString GetName() const = 0;
    virtual hs::int32 GetValue1() const = 0;
    virtual hs::int32 GetValue2() const = 0;
    virtual hs::int32 GetValue3() const = 0;
    virtual hs::int32 GetValue4() const = 0;
    /** Value 4 stays as it is. */
    virtual void Set(const hs::PMString& name, hs::int32 value1, hs::int32 value2, hs::int32 value3) = 0;
    virtual bool IsEqual(const IVyKelDataTagTextAttr* other) const = 0;
    virtual ~IVyKelDataTagTextAttr() = default;
    /** Value 4: the place of the tag's node among the nodes of the content that share its node id
        (0 for the first), so that the runs of two such nodes written side by side stay apart.
        IsEqual does not compare it: the runs still name one node id. */
    virtual void SetValue4(hs::int32 value4) = 0;
};
