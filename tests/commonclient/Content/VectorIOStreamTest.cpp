// The byte-vector stream: reading, appending, overwriting and every way of seeking.

#include "commonclient/Content/VectorIOStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <string>
#include <vector>

namespace {

using ByteVector = std::vector<std::uint8_t>;

// Exercises a stream and its buffer that work directly on a caller's byte vector. Reading starts
// at the first byte and writing at the end, so fresh output is appended unless a seek moves the
// put position first. Writes reach the vector itself, which grows when they pass its end. The seek
// table then runs each combination of direction and side against a fresh four-byte buffer, and a
// last test covers absolute positions.
ByteVector BytesOf(const std::string& text)
{
    return ByteVector(text.begin(), text.end());
}

TEST(VectorIOStreamTest, ReadsTheVectorAndAppendsWhatIsWritten)
{
    ByteVector bytes = BytesOf("abc");
    VectorIOStream stream(bytes);
    std::string read(3, '\0');
    ASSERT_TRUE(stream.read(read.data(), 3));
    EXPECT_EQ(read, "abc");
    stream.put('d');
    stream.write("ef", 2);
    stream.flush();
    EXPECT_EQ(bytes, BytesOf("abcdef"));
    // ByteVector written are readable at once after the earlier end.
    std::string rest(3, '\0');
    // The get position stayed at 3 after the first read, so this read goes on with the new bytes
    // without any seek.
    ASSERT_TRUE(stream.read(rest.data(), 3));
    EXPECT_EQ(rest, "def");
    EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
}

TEST(VectorIOStreamTest, WritingAfterASeekOverwritesInPlaceAndGrowsPastTheEnd)
{
    ByteVector bytes = BytesOf("abcd");
    VectorIOStream stream(bytes);
    stream.seekp(2);
    // X and Y replace c and d at indexes 2 and 3, and Z is appended, which makes the size 5.
    stream.write("XYZ", 3);
    stream.flush();
    EXPECT_EQ(bytes, BytesOf("abXYZ"));
}

TEST(VectorIOStreamTest, OverwritingTheStartLeavesTheWholeVectorReadable)
{
    ByteVector bytes = BytesOf("abcd");
    VectorIOStream stream(bytes);
    stream.seekp(0);
    stream.put('x');
    stream.seekg(0);
    std::string read(4, '\0');
    // One byte was written at index 0, but the readable end must remain at 4 and not shrink to the
    // put position.
    ASSERT_TRUE(stream.read(read.data(), 4));
    EXPECT_EQ(read, "xbcd");
}

TEST(VectorIOStreamTest, EndOfFileWrittenAsAByteAnswersZeroAndWritesNothing)
{
    ByteVector bytes = BytesOf("ab");
    VectorIOStream stream(bytes);
    EXPECT_EQ(stream.rdbuf()->sputc('c'), 'c');
    // overflow is reached through a derived call only at the end of the put area.
    struct Probe : VectorStreamBuf
    {
        using VectorStreamBuf::overflow;
        using VectorStreamBuf::VectorStreamBuf;
    };
    Probe probe(bytes);
    // The answer 0 differs from the end-of-file value, so the caller sees success although no byte
    // was added.
    EXPECT_EQ(probe.overflow(std::char_traits<char>::eof()), 0);
    EXPECT_EQ(bytes, BytesOf("abc"));
}

// One seek on the buffer holding "abcd", with the position it should return and the vector's size
// afterwards.
struct SeekCase
{
    const char* name;
    std::streamoff offset;
    std::ios_base::seekdir direction;
    std::ios_base::openmode which;
    std::streamoff expected; // -1: fails
    std::size_t sizeAfter;
};

class VectorStreamBufSeekTest : public ::testing::TestWithParam<SeekCase>
{
};

TEST_P(VectorStreamBufSeekTest, LandsWhereExpected)
{
    const SeekCase& c = GetParam();
    ByteVector bytes = BytesOf("abcd");
    VectorStreamBuf buffer(bytes);
    // Get position 1, put position 4 (the end).
    ASSERT_EQ(buffer.sbumpc(), 'a');
    const std::streamoff landed = buffer.pubseekoff(c.offset, c.direction, c.which);
    EXPECT_EQ(landed, c.expected);
    ASSERT_EQ(bytes.size(), c.sizeAfter);
    // Index 4 is the first byte after the original "abcd", so the loop has nothing to check unless
    // the seek grew the vector.
    for (std::size_t i = 4; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], 0) << "grown bytes are zero";
    if (c.expected < 0) {
        EXPECT_EQ(buffer.sgetc(), 'b') << "a failed seek moves nothing";
    } else if (c.expected < 4) {
        // This also holds for output-only seeks: the -1 from the put position 4 lands on 3, and
        // the next byte read is 'd'. Landings at 4 or beyond are skipped because "abcd" has no
        // character there.
        EXPECT_EQ(buffer.sgetc(), "abcd"[c.expected]) << "the get position moved too";
    }
}

const auto kIn = std::ios_base::in;
const auto kOut = std::ios_base::out;
const auto kBoth = std::ios_base::in | std::ios_base::out;
// Relative offsets start from get position 1 or put position 4. For example, +1 for input gives 2,
// -2 for both sides gives 4 - 2 = 2, and +2 from the end for output gives 6 and grows the vector
// to 6 bytes.
const SeekCase kSeekCases[] = {
    {"OutputPastTheEndGrowsWithZeros", 10, std::ios_base::beg, kOut, 10, 10},
    {"InputPastTheEndFails", 10, std::ios_base::beg, kIn, -1, 4},
    {"NegativeFromStartLandsAtZero", -3, std::ios_base::beg, kIn, 0, 4},
    {"CurrentForOutputCountsFromPut", -1, std::ios_base::cur, kOut, 3, 4},
    {"CurrentForInputCountsFromGet", 1, std::ios_base::cur, kIn, 2, 4},
    {"CurrentForBothCountsFromPut", -2, std::ios_base::cur, kBoth, 2, 4},
    {"CurrentWithNeitherSideUsesPutWhenGetIsBefore", -1, std::ios_base::cur, std::ios_base::openmode{}, 3, 4},
    {"CurrentBelowZeroFails", -5, std::ios_base::cur, kIn, -1, 4},
    {"FromEnd", -1, std::ios_base::end, kIn, 3, 4},
    {"FromEndBelowZeroFails", -5, std::ios_base::end, kBoth, -1, 4},
    {"FromEndPastItForOutputGrows", 2, std::ios_base::end, kOut, 6, 6},
};

// The row's name becomes part of the test name, so GoogleTest requires names that are unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, VectorStreamBufSeekTest, ::testing::ValuesIn(kSeekCases),
                         [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

TEST(VectorStreamBufTest, SeekPositionIsASeekFromTheStart)
{
    ByteVector bytes = BytesOf("abcd");
    VectorStreamBuf buffer(bytes);
    EXPECT_EQ(buffer.pubseekpos(2, kIn), 2);
    EXPECT_EQ(buffer.sgetc(), 'c');
    // Position 7 lies past the four bytes, and a seek for input must fail there instead of growing
    // the vector.
    EXPECT_EQ(buffer.pubseekpos(7, kIn), -1);
}

} // namespace
