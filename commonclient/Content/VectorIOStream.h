#pragma once
// Input/output stream over a growable byte vector.

#include "commonclient/Content/VectorStreamBuf.h"

#include <cstdint>
#include <iostream>
#include <vector>

/**
    A standard byte stream that reads and writes the given vector through its own VectorStreamBuf
    (see there for positions and seeking). The vector must outlive the stream. Not copyable.
*/
class VectorIOStream : public std::iostream
{
public:
    explicit VectorIOStream(std::vector<std::uint8_t>& bytes);
    VectorIOStream(const VectorIOStream&) = delete;
    VectorIOStream& operator=(const VectorIOStream&) = delete;

private:
    VectorStreamBuf buffer_;
};
