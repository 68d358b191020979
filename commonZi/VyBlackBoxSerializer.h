#pragma once
// Serialiser of a record in a blob interface of the model plug-in, chosen by its ID.

#include "commonZi/VyRecordSerializer.h"

/**
    Moves a record between memory and a one-block blob interface on any object: IVyDataPersist
    (0xC1A3D, a story's text model) or IVyPageData (0xC1A03). Any other ID finds no storage: the
    serialiser reads as invalid and stores nothing.
*/
class VyBlackBoxSerializer final : public VyRecordSerializer
{
public:
    static constexpr hs::int32 kTag = 1;

    VyBlackBoxSerializer(const hs::UIDRef& target, int mode, hs::PMIID interfaceID);
    /** Write mode: stores the record once, whatever was written (an empty payload reads back as
        absent). A failed store is one ERROR line; never throws. */
    ~VyBlackBoxSerializer() override;

private:
    hs::PMIID interfaceID_;
};
