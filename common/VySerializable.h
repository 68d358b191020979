#pragma once
// Interface of the records that store themselves on a typed binary stream.

class VySerializer;

/**
    A record that writes its fields to a VySerializer in a fixed order and reads them back in the same
    order. Read stops at the first failed read and answers false; the record's state is then
    unspecified and the caller drops it.
*/
class VySerializable
{
public:
    virtual bool Write(VySerializer& out) const = 0;
    virtual bool Read(VySerializer& in) = 0;
    virtual ~VySerializable() = default;
};
