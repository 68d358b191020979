#pragma once
// The id of an insertion-point marker (the data of attribute class 0xC1A5B).

#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "host/base/HostIDs.h"
#include "host/framework/CPMUnknown.h"

namespace hs {
class IPMStream;
}

/**
    The id of the editorial item whose content goes where the marker is; 0 at creation. Stored
    with the attribute as one int32, so a marker keeps its id when the document is saved and
    reopened, and markers with different ids stay separate runs. Main thread only.
*/
class ZelInsPointDataAttr final : public hs::CPMUnknown<IZelInsPointDataAttr>
{
public:
    explicit ZelInsPointDataAttr(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::int32 GetId() const override { return id_; }
    void SetId(hs::int32 id) override { id_ = id; }

    /** The persistence function registered with the implementation; never throws. */
    void ReadWrite(hs::IPMStream* stream, hs::ImplementationID id);

private:
    hs::int32 id_ = 0;
};
