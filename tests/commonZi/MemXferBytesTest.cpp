// The memory byte stream: growth at the capacity, appends, truncation, reads at and past the end.

#include "commonZi/MemXferBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Drives the stream through writes, seeks, cuts and reads and checks position, length, capacity
// and end state. They share one position, so every step starts where the last one left off.
TEST(MemXferBytesTest, GrowsWhenAWriteReachesTheCapacity)
{
    const struct {
        hs::uint32 count;
        // Reaching the capacity is enough to grow: a write of 0x100000 bytes gives 0x100000 +
        // 0x100000 + 1. One byte less still leaves room for the spare zero byte.
        std::uint64_t capacity;
    } rows[] = {{0x100000 - 1, 0x100000}, {0x100000, 0x200001}};
    for (const auto& row : rows) {
        MemXferBytes stream;
        std::vector<std::uint8_t> bytes(row.count, 0x5A);
        EXPECT_EQ(stream.Write(bytes.data(), row.count), row.count);
        EXPECT_EQ(stream.GetCapacity(), row.capacity) << row.count;
        hs::uint32 length = 0;
        const std::uint8_t* buffer = stream.GetBuffer(length);
        EXPECT_EQ(length, row.count);
        EXPECT_EQ(buffer[row.count - 1], 0x5A);
        EXPECT_EQ(buffer[row.count], 0) << "the spare byte stays zero";
    }
}

TEST(MemXferBytesTest, SeekWriteSetEndAndReads)
{
    MemXferBytes stream;
    const char text[] = "0123456789abcdefghij";
    stream.Write(text, 20);
    // Seeking past the end is allowed and by itself adds no bytes: the append below still gives
    // 22.
    EXPECT_EQ(stream.Seek(4, hs::kSeekFromEnd), 24u);
    stream.Seek(0, hs::kSeekFromEnd);
    stream.Write("XY", 2);
    hs::uint32 length = 0;
    const std::uint8_t* buffer = stream.GetBuffer(length);
    EXPECT_EQ(length, 22u) << "seek to the end, then write appends";
    EXPECT_EQ(buffer[20], 'X');

    stream.Seek(10, hs::kSeekFromStart);
    // Cuts the stream at the current position, which is then also the end.
    EXPECT_EQ(stream.SetEnd(), 10u);
    stream.GetBuffer(length);
    EXPECT_EQ(length, 10u);

    char out[8] = {};
    EXPECT_EQ(stream.Read(out, 8), 0u) << "a read at the end";
    EXPECT_EQ(stream.GetState(), hs::kStreamStateEOF);
    EXPECT_EQ(stream.Seek(-6, hs::kSeekFromCurrent), 4u);
    EXPECT_EQ(stream.GetState(), hs::kStreamStateGood) << "a seek clears the end state";
    // Only bytes 4 to 9 are left, so a request for 8 gives 6 and sets the end state.
    EXPECT_EQ(stream.Read(out, 8), 6u);
    EXPECT_EQ(stream.GetState(), hs::kStreamStateEOF);
    EXPECT_EQ(std::string(out, 6), "456789");

    EXPECT_EQ(stream.Seek(-100, hs::kSeekFromCurrent), 0u) << "a negative seek stops at 0";
    EXPECT_EQ(stream.Seek(1000, hs::kSeekFromStart), 1000u);
    EXPECT_EQ(stream.Read(out, 4), 0u) << "a read after a seek past the end";
    EXPECT_EQ(stream.GetState(), hs::kStreamStateEOF);
    EXPECT_EQ(stream.Read(nullptr, 4), 0u);
    EXPECT_EQ(stream.Write(nullptr, 4), 0u);
}

TEST(MemXferBytesTest, AWritePastFourGiBRaisesAndLeavesTheStream)
{
    MemXferBytes stream;
    stream.Write("abc", 3);
    stream.Seek(-1, hs::kSeekFromStart);
    // Offsets are signed 32-bit, so the limit takes three steps: two reach 0xFFFFFFFE and the
    // third is held at 0xFFFFFFFF.
    stream.Seek(0x7FFFFFFF, hs::kSeekFromStart);
    stream.Seek(0x7FFFFFFF, hs::kSeekFromCurrent);
    stream.Seek(0x7FFFFFFF, hs::kSeekFromCurrent);
    EXPECT_EQ(stream.Seek(0, hs::kSeekFromCurrent), 0xFFFFFFFFu) << "the position stops at 4 GiB - 1";
    const char byte = 'x';
    // One more byte would need a length of 0x100000000, which 32 bits can't hold; the check must
    // come before length or buffer change.
    EXPECT_THROW(stream.Write(&byte, 1), std::bad_alloc);
    hs::uint32 length = 0;
    stream.GetBuffer(length);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(stream.GetCapacity(), MemXferBytes::kStep);
}

} // namespace
