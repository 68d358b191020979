/*
 * Presents a byte vector as one stream area for reading and writing, with both areas spanning the
 * whole vector. Growing the vector can move its storage and leave the area pointers dangling, so
 * positions are carried across as offsets and Seat rebuilds the pointers from them. Any new code
 * that resizes the vector has to end in Seat too.
 */
#include "commonclient/Content/VectorStreamBuf.h"

#include <algorithm>
#include <climits>
#include <cstring>

VectorStreamBuf::VectorStreamBuf(std::vector<std::uint8_t>& bytes) : bytes_(bytes)
{
    Seat(0, bytes_.size());
}

void VectorStreamBuf::Seat(std::uint64_t getOffset, std::uint64_t putOffset)
{
    char* data = reinterpret_cast<char*>(bytes_.data());
    char* end = data + bytes_.size();
    setg(data, data + getOffset, end);
    // setp puts the put position back at the start, so the offset is added below.
    setp(data, end);
    // pbump takes an int: a put offset beyond INT_MAX is reached in steps.
    while (putOffset > 0) {
        const int step = static_cast<int>(std::min<std::uint64_t>(putOffset, INT_MAX));
        pbump(step);
        putOffset -= static_cast<std::uint64_t>(step);
    }
}

void VectorStreamBuf::GrowTo(std::uint64_t size)
{
    // Both offsets are taken before the resize, while the old pointers can still be subtracted.
    const std::uint64_t get = GetOffset();
    const std::uint64_t put = PutOffset();
    if (size > bytes_.size())
        bytes_.resize(size, 0);
    Seat(get, put);
}

VectorStreamBuf::int_type VectorStreamBuf::overflow(int_type byte)
{
    if (traits_type::eq_int_type(byte, traits_type::eof()))
        return 0;
    // With 3 bytes and the put position at 3, the vector grows to 4, the byte lands at index 3 and
    // the put position becomes 4.
    const std::uint64_t put = PutOffset();
    GrowTo(put + 1);
    bytes_[put] = static_cast<std::uint8_t>(traits_type::to_char_type(byte));
    pbump(1);
    return byte;
}

std::streamsize VectorStreamBuf::xsputn(const char_type* data, std::streamsize count)
{
    if (count <= 0)
        return 0;
    const std::uint64_t put = PutOffset();
    // Grows only by what passes the end: 5 bytes put at offset 8 of 10 overwrite two and extend
    // the size to 13.
    GrowTo(put + static_cast<std::uint64_t>(count));
    std::memcpy(bytes_.data() + put, data, static_cast<std::size_t>(count));
    Seat(GetOffset(), put + static_cast<std::uint64_t>(count));
    return count;
}

VectorStreamBuf::int_type VectorStreamBuf::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // The get area already spans the vector, so there is nothing to refill from.
    return traits_type::eof();
}

std::streamsize VectorStreamBuf::xsgetn(char_type* data, std::streamsize count)
{
    if (count <= 0)
        return 0;
    const std::streamsize available = egptr() - gptr();
    // Near the end the read is cut short: asking for 8 with 3 left copies 3 and returns 3.
    const std::streamsize taken = std::min(count, available);
    std::memcpy(data, gptr(), static_cast<std::size_t>(taken));
    setg(eback(), gptr() + taken, egptr());
    return taken;
}

VectorStreamBuf::pos_type VectorStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                   std::ios_base::openmode which)
{
    const pos_type failed = pos_type(off_type(-1));
    const bool input = (which & std::ios_base::in) != 0;
    const bool output = (which & std::ios_base::out) != 0;
    const auto get = static_cast<off_type>(GetOffset());
    const auto put = static_cast<off_type>(PutOffset());
    off_type target = 0;
    if (direction == std::ios_base::beg) {
        target = std::max<off_type>(offset, 0);
    } else if (direction == std::ios_base::cur) {
        // With neither flag set, the larger of the two positions is the base.
        const off_type base = (output || (!input && get < put)) ? put : get;
        target = base + offset;
    } else if (direction == std::ios_base::end) {
        target = static_cast<off_type>(bytes_.size()) + offset;
    } else {
        return failed;
    }
    // Reached with a negative target only from the current position or the end, as an offset from
    // the start was raised to 0.
    if (target < 0)
        return failed;
    const auto position = static_cast<std::uint64_t>(target);
    if (position > bytes_.size()) {
        if (!output)
            return failed;
        bytes_.resize(position, 0);
    }
    Seat(position, position);
    return pos_type(target);
}

VectorStreamBuf::pos_type VectorStreamBuf::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}
