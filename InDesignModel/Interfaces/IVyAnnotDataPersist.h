#pragma once
// The model plug-in's annotation layer on spreads, saved with the document.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

class VyAnnotLayer;

namespace hs {
class IPMStream;
}

/**
    The persistent interface on every spread that embeds the spread's annotation layer. The host
    saves, loads and snapshots it with the spread; the user-interface plug-in edits the layer the
    model plug-in created through GetAnnotLayer. Main thread only.
*/
class IVyAnnotDataPersist : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A1E};

    /** The embedded layer, owned by the interface; never null. */
    virtual VyAnnotLayer* GetAnnotLayer() = 0;
    /** Records the undo state and marks the document changed; the layer calls it whenever its
        lists or one of its shapes change. */
    virtual void MarkDirty() = 0;
    virtual ~IVyAnnotDataPersist() = default;
    /** The interface's stored form (8-byte prefix, then the layer), in the direction the stream
        gives. */
    virtual void ReadWrite(hs::IPMStream* stream, hs::ImplementationID id) = 0;
};
