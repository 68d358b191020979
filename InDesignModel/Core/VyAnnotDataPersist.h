#pragma once
// The model plug-in's persistent annotation layer of a spread (IVyAnnotDataPersist on spreads).

#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "host/framework/CPMUnknown.h"

/**
    Embeds the spread's VyAnnotLayer, which tells it of every change through MarkDirty (the host's
    PreDirty, so the host snapshots the layer for undo and marks the document changed).

    Stored form, little-endian: int32 1, int32 N, then the N bytes of the layer's own form. Reading
    replaces the layer (shapes and deleted shapes) with what the stream holds, and never marks the
    document changed: MarkDirty does nothing while ReadWrite reads. Every layer that is written
    reads back, whatever its size. A prefix cut short or N of 0 or less leaves the layer untouched
    (a negative N adds one ERROR line); a payload cut short is read as far as its shapes are whole.
    A layer whose form passes the int32 count cannot be stored: the write logs one ERROR line and
    stores N = 0. Main thread only.
*/
class VyAnnotDataPersist final : public hs::CPMUnknown<IVyAnnotDataPersist>
{
public:
    static constexpr hs::int32 kVersion = 1;

    explicit VyAnnotDataPersist(hs::IPMUnknown* boss);

    VyAnnotLayer* GetAnnotLayer() override { return &layer_; }
    void MarkDirty() override;
    /** Never throws: a failure is logged as one ERROR line and the layer is left as it then is. */
    void ReadWrite(hs::IPMStream* stream, hs::ImplementationID id) override;

private:
    void Read(hs::IPMStream& stream);
    void Write(hs::IPMStream& stream) const;

    VyAnnotLayer layer_;
    bool reading_ = false;
};
