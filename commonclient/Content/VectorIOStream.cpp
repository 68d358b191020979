/*
 * Binds a standard stream to its member buffer once that member is constructed.
 */
#include "commonclient/Content/VectorIOStream.h"

VectorIOStream::VectorIOStream(std::vector<std::uint8_t>& bytes) : std::iostream(nullptr), buffer_(bytes)
{
    // Also clears the bad state left by the null buffer.
    rdbuf(&buffer_);
}
