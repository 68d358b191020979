#pragma once
// The model plug-in's persistent page blob (IVyPageData on pages).

#include "InDesignModel/Core/VyPersistBlob.h"
#include "InDesignModel/Interfaces/IVyPageData.h"
#include "host/framework/CPMUnknown.h"

/**
    Keeps a page's record blob; created, saved, loaded and snapshotted by the host. SetData calls
    PreDirty first, so the host's undo restores the previous blob.
*/
class VyPageDataPersist final : public hs::CPMUnknown<IVyPageData>
{
public:
    explicit VyPageDataPersist(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void SetData(const void* bytes, hs::int32 length) override;
    hs::int32 GetData(void* destination, hs::int32 capacity) const override { return blob_.Get(destination, capacity); }
    /** The persistence function registered with the implementation. */
    void ReadWrite(hs::IPMStream* stream, hs::ImplementationID id);

private:
    VyPersistBlob blob_;
};
