#pragma once
// The model plug-in's persistent blob on the text models of stories (IVyDataPersist).

#include "InDesignModel/Core/VyPersistBlob.h"
#include "InDesignModel/Interfaces/IVyDataPersist.h"
#include "host/framework/CPMUnknown.h"

/**
    Keeps a story's record blob; SetData calls PreDirty first, so the host's undo restores the
    previous blob. Not registered itself: ZelTextModelDataPersist is the registered class.
*/
class VyDataPersist : public hs::CPMUnknown<IVyDataPersist>
{
public:
    explicit VyDataPersist(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void SetData(const void* bytes, hs::int32 length) override;
    hs::int32 GetData(void* destination, hs::int32 capacity) const override { return blob_.Get(destination, capacity); }
    void ReadWrite(hs::IPMStream* stream, hs::ImplementationID id) override;

private:
    VyPersistBlob blob_;
};
