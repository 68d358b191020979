#pragma once
// Stream buffer over a growable byte vector in memory.

#include <cstdint>
#include <streambuf>
#include <vector>

/**
    Lets standard stream code read and write a byte vector. Reading starts at the vector's first
    byte; writing starts at its end, so writes append. Writing past the end grows the vector; the
    get area always covers the whole vector, so bytes written are readable at once.

    Seeking: from the start, a negative offset lands at 0; from the current position, the base is the
    put position when output is asked for (or when input is not asked for and the get position lies
    before the put position), else the get position; from the end, the vector's size. A target past
    the end grows the vector with zero bytes when output is asked for and fails (-1, nothing moved)
    otherwise. A successful seek moves both positions.

    Holds a reference to the vector (not owned): the vector must outlive the buffer and must not be
    changed behind its back. Not copyable; not thread-safe.
*/
class VectorStreamBuf : public std::streambuf
{
public:
    explicit VectorStreamBuf(std::vector<std::uint8_t>& bytes);
    VectorStreamBuf(const VectorStreamBuf&) = delete;
    VectorStreamBuf& operator=(const VectorStreamBuf&) = delete;

protected:
    /** End-of-file writes nothing and answers 0. */
    int_type overflow(int_type byte) override;
    std::streamsize xsputn(const char_type* data, std::streamsize count) override;
    int_type underflow() override;
    std::streamsize xsgetn(char_type* data, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    // Grows the vector to at least size bytes (new ones zero) and seats both areas on it again.
    void GrowTo(std::uint64_t size);
    // Seats the areas on the vector with the get and put positions at these offsets.
    void Seat(std::uint64_t getOffset, std::uint64_t putOffset);
    std::uint64_t GetOffset() const { return static_cast<std::uint64_t>(gptr() - eback()); }
    std::uint64_t PutOffset() const { return static_cast<std::uint64_t>(pptr() - pbase()); }

    std::vector<std::uint8_t>& bytes_;
};
