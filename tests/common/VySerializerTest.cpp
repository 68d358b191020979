/*
 * Holds the memory stream and the file stream to one byte layout and to the same behaviour on
 * success and failure. A parameterized fixture makes a writer, takes its bytes and makes a reader
 * over given bytes, so the same tests run on both kinds. Separate tests cover what belongs to one
 * kind, such as a file growing while open or a memory writer being overwritten in place. At the
 * end, a minimal stream with only raw operations goes through the same writes and reads as the
 * memory stream, and the results must agree.
 */
#include "common/VyFileSerializer.h"
#include "common/VyMemSerializer.h"
#include "common/VySerializable.h"

#include "LargestAllocation.h"
#include "ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in the given order, which lets a test put a length field in front of a fixed
// tail.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

enum class StreamKind { Memory, File };

// Makes writers and readers of one stream kind over the same bytes.
class SerializerStreams : public ::testing::TestWithParam<StreamKind>
{
protected:
    // The file kind always uses stream.bin, the name TakeBytes and MakeReader use too, so a test
    // must finish with one file stream before it makes the next.
    std::unique_ptr<VySerializer> MakeWriter()
    {
        if (GetParam() == StreamKind::Memory)
            return std::make_unique<VyMemSerializer>(nullptr, 0, VySerializer::kModeWrite);
        return std::make_unique<VyFileSerializer>(folder_.Wide("stream.bin"), VySerializer::kModeWrite);
    }

    // The bytes a writer has produced; the writer is closed.
    Bytes TakeBytes(std::unique_ptr<VySerializer> writer)
    {
        if (GetParam() == StreamKind::Memory) {
            // The cast relies on the writer coming from MakeWriter under the same parameter. The
            // bytes are copied out before the writer is destroyed on return.
            const auto& memory = static_cast<const VyMemSerializer&>(*writer);
            return Bytes(memory.GetData(), memory.GetData() + memory.GetSize());
        }
        // The file must be closed first; bytes still held in the writer's buffer would be missing
        // from what is read below.
        writer.reset();
        std::ifstream in(folder_.Path() / "stream.bin", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<VySerializer> MakeReader(const Bytes& bytes)
    {
        // The memory reader works in place on the bytes it is given, so the fixture keeps a copy
        // that outlives the call. The next MakeReader call replaces that copy, and an earlier
        // memory reader must not be read after it.
        readerBytes_ = bytes;
        if (GetParam() == StreamKind::Memory)
            return std::make_unique<VyMemSerializer>(readerBytes_.data(), readerBytes_.size(),
                                                     VySerializer::kModeRead);
        {
            // The block closes the output before the serializer opens the same file, so that the
            // reader finds the full content.
            std::ofstream out(folder_.Path() / "stream.bin", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        return std::make_unique<VyFileSerializer>(folder_.Wide("stream.bin"), VySerializer::kModeRead);
    }

    ScopedTempFolder folder_;
    Bytes readerBytes_;
};

// One value kind: how to write it, the bytes it gives, and what reading those bytes must give.
struct ValueCase
{
    const char* name;
    std::function<bool(VySerializer&)> write; // null: a read-only case
    // Serves twice: as the output expected from `write` and as the input given to `checkRead`.
    Bytes bytes;
    // Must consume the bytes to their end, because the test afterwards expects nothing to remain.
    std::function<void(VySerializer&)> checkRead;
};

// Covers three ways of being unpaired: a low surrogate with no high one before it, a high one
// followed by an ordinary letter, and a high one at the end. The units are cast from integers
// because a universal character name cannot denote a surrogate.
const std::wstring kLoneSurrogates{static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0xD800), L'A',
                                   static_cast<wchar_t>(0xD800)};

// In these cases text and blocks begin with a four-byte little-endian length that counts bytes,
// not characters: "abc" has length 3 as narrow text and 6 as wide text. Numbers are little-endian
// with no prefix. Most readers start from a value other than the expected one, so a read that
// reports success without storing anything is caught.
std::vector<ValueCase> ValueCases()
{
    return {
        {"narrow abc", [](VySerializer& s) { return s.WriteString("abc"); },
         {0x03, 0, 0, 0, 'a', 'b', 'c'},
         [](VySerializer& s) {
             std::string text;
             ASSERT_TRUE(s.ReadString(text));
             EXPECT_EQ(text, "abc");
         }},
        {"wide abc", [](VySerializer& s) { return s.WriteWString(L"abc"); },
         {0x06, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0},
         [](VySerializer& s) {
             std::wstring text;
             ASSERT_TRUE(s.ReadWString(text));
             EXPECT_EQ(text, L"abc");
         }},
        {"empty narrow", [](VySerializer& s) { return s.WriteString(""); }, {0, 0, 0, 0},
         [](VySerializer& s) {
             // The old content shows that reading an empty string clears the target instead of
             // leaving it.
             std::string text = "old";
             ASSERT_TRUE(s.ReadString(text));
             EXPECT_EQ(text, "");
         }},
        {"empty wide", [](VySerializer& s) { return s.WriteWString(L""); }, {0, 0, 0, 0},
         [](VySerializer& s) {
             std::wstring text = L"old";
             ASSERT_TRUE(s.ReadWString(text));
             EXPECT_EQ(text, L"");
         }},
        {"bool true", [](VySerializer& s) { return s.WriteBool(true); }, {0x01},
         [](VySerializer& s) {
             bool value = false;
             ASSERT_TRUE(s.ReadBool(&value));
             EXPECT_TRUE(value);
         }},
        {"bool false", [](VySerializer& s) { return s.WriteBool(false); }, {0x00},
         [](VySerializer& s) {
             bool value = true;
             ASSERT_TRUE(s.ReadBool(&value));
             EXPECT_FALSE(value);
         }},
        {"bool byte 02 reads true", nullptr, {0x02},
         [](VySerializer& s) {
             bool value = false;
             ASSERT_TRUE(s.ReadBool(&value));
             EXPECT_TRUE(value);
         }},
        {"double 1.0", [](VySerializer& s) { return s.WriteDouble(1.0); },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
         [](VySerializer& s) {
             // 1.0 has the bits 0x3FF0000000000000; lowest byte first, that is six zeros, then F0
             // and 3F.
             double value = 0;
             ASSERT_TRUE(s.ReadDouble(&value));
             EXPECT_EQ(value, 1.0);
         }},
        {"character above U+FFFF", [](VySerializer& s) { return s.WriteWString(L"\U0001F600"); },
         {0x04, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE},
         [](VySerializer& s) {
             // 0x1F600 - 0x10000 is 0xF600. Its upper bits 0x3D give the high surrogate 0xD83D and
             // its lower ten bits 0x200 the low one 0xDE00, so one character takes four bytes.
             std::wstring text;
             ASSERT_TRUE(s.ReadWString(text));
             EXPECT_EQ(text, L"\U0001F600");
         }},
        {"lone surrogates kept", [](VySerializer& s) { return s.WriteWString(kLoneSurrogates); },
         {0x08, 0, 0, 0, 0x00, 0xDC, 0x00, 0xD8, 'A', 0, 0x00, 0xD8},
         [](VySerializer& s) {
             // Four units make eight bytes: the surrogates pass through unchanged both ways
             // instead of being replaced or refused.
             std::wstring text;
             ASSERT_TRUE(s.ReadWString(text));
             EXPECT_EQ(text, kLoneSurrogates);
         }},
        {"zero unit inside wide", [](VySerializer& s) { return s.WriteWString(std::wstring(L"a\0b", 3)); },
         {0x06, 0, 0, 0, 'a', 0, 0, 0, 'b', 0},
         [](VySerializer& s) {
             // The explicit count of 3 is needed, since building the string from the literal alone
             // would stop at the zero.
             std::wstring text;
             ASSERT_TRUE(s.ReadWString(text));
             EXPECT_EQ(text, std::wstring(L"a\0b", 3));
         }},
        {"zero byte inside narrow is kept", nullptr, {0x03, 0, 0, 0, 'a', 0, 'b', 0x2A, 0, 0, 0},
         [](VySerializer& s) {
             // The length decides where the text ends, not the zero byte. The int32 behind it,
             // 0x2A or 42, comes out right only if exactly three text bytes were consumed.
             std::string text;
             ASSERT_TRUE(s.ReadString(text));
             EXPECT_EQ(text, std::string("a\0b", 3));
             std::int32_t next = 0;
             ASSERT_TRUE(s.ReadInt32(&next)); // the whole block was consumed
             EXPECT_EQ(next, 42);
         }},
        {"odd wide byte count drops the last byte", nullptr, {0x03, 0, 0, 0, 'a', 0, 'b'},
         [](VySerializer& s) {
             // Three bytes hold one unit and a half. The odd 'b' is left out of the text but still
             // consumed, which the test's check of the remaining size confirms.
             std::wstring text;
             ASSERT_TRUE(s.ReadWString(text));
             EXPECT_EQ(text, L"a");
         }},
        {"int32 unread", [](VySerializer& s) { return s.WriteInt32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF},
         [](VySerializer& s) {
             std::int32_t first = 0, again = 0;
             ASSERT_TRUE(s.ReadInt32(&first));
             // Goes back over the four bytes just read, so the second read form starts at the same
             // place.
             s.UnreadInt32();
             ASSERT_TRUE(s.ReadInt32Value(again));
             EXPECT_EQ(first, -2);
             EXPECT_EQ(again, -2);
         }},
        {"uint32", [](VySerializer& s) { return s.WriteUInt32(0xDEADBEEF); }, {0xEF, 0xBE, 0xAD, 0xDE},
         [](VySerializer& s) {
             std::uint32_t value = 0;
             ASSERT_TRUE(s.ReadUInt32(&value));
             EXPECT_EQ(value, 0xDEADBEEFu);
         }},
        {"int64", [](VySerializer& s) { return s.WriteInt64(-0x0102030405060708LL); },
         {0xF8, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE},
         [](VySerializer& s) {
             // In two's complement the value is 0xFEFDFCFBFAF9F8F8, so the lowest byte F8 comes
             // first and FE last.
             std::int64_t value = 0;
             ASSERT_TRUE(s.ReadInt64(&value));
             EXPECT_EQ(value, -0x0102030405060708LL);
         }},
        {"blocks signed and unsigned, skipped",
         [](VySerializer& s) { return s.WriteBlock("xy", 2) && s.WriteBlockUnsigned("z", 1) && s.WriteBool(true); },
         {0x02, 0, 0, 0, 'x', 'y', 0x01, 0, 0, 0, 'z', 0x01},
         [](VySerializer& s) {
             // Passes six bytes, the length 2 and "xy". The unsigned form has the same layout, so
             // its length is read next and its single byte fits into `byte`.
             ASSERT_TRUE(s.SkipBlock());
             std::uint32_t length = 0;
             char byte = 0;
             ASSERT_TRUE(s.ReadLength(&length));
             ASSERT_TRUE(s.ReadBytes(&byte, length));
             EXPECT_EQ(byte, 'z');
             bool flag = false;
             ASSERT_TRUE(s.ReadBool(&flag));
             EXPECT_TRUE(flag);
         }},
    };
}

// Writing is compared with the table's bytes, and reading starts from those same bytes rather than
// from the writer's output. An error made alike in both directions therefore cannot cancel itself
// out.
TEST_P(SerializerStreams, ValuesHaveTheirByteLayoutAndReadBack)
{
    for (const ValueCase& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        // An empty function tests false, so the read-only cases go straight to the reader.
        if (c.write) {
            auto writer = MakeWriter();
            ASSERT_TRUE(writer->IsValid());
            ASSERT_TRUE(c.write(*writer));
            EXPECT_EQ(TakeBytes(std::move(writer)), c.bytes);
        }
        auto reader = MakeReader(c.bytes);
        ASSERT_TRUE(reader->IsValid());
        // A failed ASSERT inside checkRead leaves only that function; the checks below still run
        // for the case.
        c.checkRead(*reader);
        EXPECT_EQ(reader->GetRemaining(), 0u);
        // Starts as true, so that a failed read has to change it to false to pass. The int64 and
        // string targets in the next test behave differently: they keep their old value.
        bool value = true;
        EXPECT_FALSE(reader->ReadBool(&value)) << "nothing is left";
        EXPECT_FALSE(value) << "a failed bool read leaves false";
    }
}

TEST_P(SerializerStreams, FailedReadsLeaveTheirTargetsAsDocumented)
{
    auto reader = MakeReader({0x01, 0x02, 0x03});
    // Three bytes are too few for the eight of an int64, and no part of them may reach the target.
    std::int64_t wide = 77;
    EXPECT_FALSE(reader->ReadInt64(&wide));
    EXPECT_EQ(wide, 77);

    // The length promises five bytes but two follow, so the read fails without storing the partial
    // text "ab".
    reader = MakeReader({0x05, 0, 0, 0, 'a', 'b'});
    std::string text = "kept";
    EXPECT_FALSE(reader->ReadString(text));
    EXPECT_EQ(text, "kept");

    // StepBack further than the position does nothing.
    reader = MakeReader({0x2A, 0, 0, 0, 0x2B, 0, 0, 0});
    std::int32_t value = 0;
    reader->StepBack(1);
    ASSERT_TRUE(reader->ReadInt32(&value));
    EXPECT_EQ(value, 42);
    // The position is 4 after the first int32, so a step of 5 is ignored as a whole rather than
    // cut to 4. The next read therefore gives 0x2B, which is 43, and not 42 again.
    reader->StepBack(5);
    ASSERT_TRUE(reader->ReadInt32(&value));
    EXPECT_EQ(value, 43);
}

TEST_P(SerializerStreams, WideTextThatUtf16CannotHoldFailsBeforeWriting)
{
    auto writer = MakeWriter();
    // 0x110000 is one above the last code point, 0x10FFFF, and no surrogate pair reaches it. The
    // int32 written next must stand alone in the output, which shows that the refused text left
    // not even its length behind.
    EXPECT_FALSE(writer->WriteWString(std::wstring(1, static_cast<wchar_t>(0x110000))));
    ASSERT_TRUE(writer->WriteInt32(1));
    EXPECT_EQ(TakeBytes(std::move(writer)), (Bytes{0x01, 0, 0, 0}));
}

// A record of mixed values, as the records stored in documents are.
struct MixedRecord : VySerializable
{
    std::int32_t kind = 0;
    std::uint32_t flags = 0;
    std::int64_t id = 0;
    double scale = 0;
    bool locked = false;
    std::string name;
    std::wstring title;

    // The stream carries no names or kinds, so this order is the format. A new field has to be
    // added at the same place in Read, and in operator== to be compared at all. The first failed
    // write ends the chain.
    bool Write(VySerializer& out) const override
    {
        return out.WriteInt32(kind) && out.WriteUInt32(flags) && out.WriteInt64(id) &&
               out.WriteDouble(scale) && out.WriteBool(locked) && out.WriteString(name) &&
               out.WriteWString(title);
    }

    // Follows the order of Write. After a failure the fields read before it already hold their new
    // values.
    bool Read(VySerializer& in) override
    {
        return in.ReadInt32(&kind) && in.ReadUInt32(&flags) && in.ReadInt64(&id) && in.ReadDouble(&scale) &&
               in.ReadBool(&locked) && in.ReadString(name) && in.ReadWString(title);
    }

    bool operator==(const MixedRecord& other) const
    {
        return std::tie(kind, flags, id, scale, locked, name, title) ==
               std::tie(other.kind, other.flags, other.id, other.scale, other.locked, other.name, other.title);
    }
};

MixedRecord SampleRecord()
{
    // The values reach past the simple cases: flags has its top bit set, id needs more than 32
    // bits, name has a character outside ASCII and title ends with one that needs a surrogate
    // pair.
    MixedRecord record;
    record.kind = 3;
    record.flags = 0x80000001u;
    record.id = 1LL << 40;
    record.scale = -2.5;
    record.locked = true;
    record.name = "página";
    record.title = L"Titulo \u00f1 \U0001F4F0";
    return record;
}

TEST_P(SerializerStreams, MixedRecordReadsBackAfterRewind)
{
    const MixedRecord written = SampleRecord();
    auto writer = MakeWriter();
    ASSERT_TRUE(written.Write(*writer));
    ASSERT_TRUE(written.Write(*writer));

    // A memory writer is rewound and read back in place; a file is reopened for reading.
    std::unique_ptr<VySerializer> reader;
    if (GetParam() == StreamKind::Memory) {
        // The writer itself becomes the reader: Rewind moves it to the start, and its bytes stay
        // in the same buffer.
        writer->Rewind();
        reader = std::move(writer);
    } else {
        reader = MakeReader(TakeBytes(std::move(writer)));
    }
    MixedRecord first, second;
    ASSERT_TRUE(first.Read(*reader));
    ASSERT_TRUE(second.Read(*reader));
    EXPECT_EQ(first, written);
    EXPECT_EQ(second, written);
    // The two records used up the stream, so a third read has to fail at its first field.
    EXPECT_FALSE(MixedRecord().Read(*reader));

    // Rewinding must also work after a failed read, and the first record must come back from the
    // start.
    reader->Rewind();
    MixedRecord again;
    ASSERT_TRUE(again.Read(*reader));
    EXPECT_EQ(again, written);
}

// A length field larger than what is left fails at once: the 4 length bytes are consumed and no
// buffer of that length is ever requested.
TEST_P(SerializerStreams, LengthsBeyondTheDataFailWithoutAllocating)
{
    // Six bytes, which sets the small length used below: 7 is one more than is there.
    const Bytes tail = {'a', 0, 'b', 0, 'c', 0};
    struct Reading
    {
        const char* name;
        std::function<bool(VySerializer&)> read;
    };
    // The text readers return true if the read succeeds or if it changes the target, so false
    // means both that it failed and that the old text was kept.
    const std::vector<Reading> readings = {
        {"narrow", [](VySerializer& s) { std::string t = "kept"; return s.ReadString(t) || t != "kept"; }},
        {"wide", [](VySerializer& s) { std::wstring t = L"kept"; return s.ReadWString(t) || t != L"kept"; }},
        {"skip", [](VySerializer& s) { return s.SkipBlock(); }},
    };
    const std::vector<Bytes> lengths = {{0xFF, 0xFF, 0xFF, 0xFF}, {0x07, 0, 0, 0}};
    for (const Reading& reading : readings) {
        for (const Bytes& length : lengths) {
            SCOPED_TRACE(std::string(reading.name) + " with length byte " + std::to_string(length[0]));
            auto reader = MakeReader(Concat({length, tail}));
            gLargestAllocation = 0;
            // Tracking covers the read alone, so what MakeReader and the test macros allocate does
            // not count. The outcome is stored and checked after tracking ends.
            gTrackAllocations = true;
            const bool succeeded = reading.read(*reader);
            gTrackAllocations = false;
            EXPECT_FALSE(succeeded);
            EXPECT_LT(gLargestAllocation.load(), 64u * 1024) << "a large buffer was requested";
            // Of the ten bytes the four of the length are used up, which leaves the six of the
            // tail.
            EXPECT_EQ(reader->GetRemaining(), tail.size()) << "the length bytes stay consumed";
        }
    }
}

// Runs each TEST_P above once per stream kind; the lambda gives the runs readable names instead of
// numbers.
INSTANTIATE_TEST_SUITE_P(BothStreams, SerializerStreams, ::testing::Values(StreamKind::Memory, StreamKind::File),
                         [](const auto& info) { return info.param == StreamKind::Memory ? "Memory" : "File"; });

TEST(VyFileSerializer, RemainingIsTheFilesRealRemainingSize)
{
    ScopedTempFolder folder;
    const auto path = folder.Path() / "data.bin";
    {
        std::ofstream out(path, std::ios::binary);
        // The count is given because the data contains zero bytes: two int32 values, 1 and 2, and
        // two single bytes.
        out.write("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x04", 10);
    }
    VyFileSerializer reader(folder.Wide("data.bin"), VySerializer::kModeRead);
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.GetRemaining(), 10u);
    std::int32_t value = 0;
    ASSERT_TRUE(reader.ReadInt32(&value));
    EXPECT_EQ(reader.GetRemaining(), 6u);
    reader.UnreadInt32();
    EXPECT_EQ(reader.GetRemaining(), 10u);
    ASSERT_TRUE(reader.ReadInt32(&value));
    ASSERT_TRUE(reader.ReadInt32(&value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(reader.GetRemaining(), 2u);

    // Another writer appends while the file is open: the stream sees the new size.
    {
        // Two bytes were left and four are added, so 6 must be reported. A size remembered from
        // the time of opening would still give 2.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out.write("\x05\x06\x07\x08", 4);
    }
    EXPECT_EQ(reader.GetRemaining(), 6u);
    std::int16_t pair = 0;
    // Takes the last two bytes of the old content, 03 04, which make 0x0403 on a little-endian
    // machine. The int32 after it lies fully in the appended part, so reading must go on past the
    // old end too.
    ASSERT_TRUE(reader.ReadRaw(&pair, 2));
    EXPECT_EQ(pair, 0x0403);
    ASSERT_TRUE(reader.ReadInt32(&value));
    EXPECT_EQ(value, 0x08070605);
    EXPECT_EQ(reader.GetRemaining(), 0u);
}

TEST(VyFileSerializer, WriteModeTruncatesAndMissingFilesAreInvalid)
{
    ScopedTempFolder folder;
    {
        std::ofstream out(folder.Path() / "old.bin", std::ios::binary);
        out << "previous content";
    }
    {
        // The block closes the writer before the size is taken. One byte must be left of the
        // sixteen that were there.
        VyFileSerializer writer(folder.Wide("old.bin"), VySerializer::kModeWrite);
        ASSERT_TRUE(writer.IsValid());
        ASSERT_TRUE(writer.WriteBool(true));
    }
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "old.bin"), 1u);

    VyFileSerializer missing(folder.Wide("missing.bin"), VySerializer::kModeRead);
    EXPECT_FALSE(missing.IsValid());
    std::int32_t value = 0;
    // A stream that could not be opened can still be called: reads fail and nothing remains.
    EXPECT_FALSE(missing.ReadInt32(&value));
    EXPECT_EQ(missing.GetRemaining(), 0u);

    // A lone surrogate has no valid UTF-8 form, so no file name can be made from this path, and
    // write mode must not create a file for it.
    VyFileSerializer badPath(std::wstring(1, static_cast<wchar_t>(0xD800)), VySerializer::kModeWrite);
    EXPECT_FALSE(badPath.IsValid());
}

TEST(VyMemSerializer, ReadModeNeedsBytesAndNeverWritesThem)
{
    const std::uint8_t byte = 7;
    // A null pointer with a length and a valid pointer with length 0 are tried apart, since either
    // one alone makes a read stream invalid.
    EXPECT_FALSE(VyMemSerializer(nullptr, 4, VySerializer::kModeRead).IsValid());
    EXPECT_FALSE(VyMemSerializer(&byte, 0, VySerializer::kModeRead).IsValid());
    VyMemSerializer invalid(nullptr, 0, VySerializer::kModeRead);
    EXPECT_FALSE(invalid.WriteInt32(1));
    bool flag = true;
    EXPECT_FALSE(invalid.ReadBool(&flag));

    VyMemSerializer reader(&byte, 1, VySerializer::kModeRead);
    ASSERT_TRUE(reader.IsValid());
    // As the reader uses the caller's own byte, a write let through in read mode would change that
    // byte; the refused write below is checked against this.
    EXPECT_EQ(reader.GetData(), &byte) << "read in place, not copied";
    EXPECT_FALSE(reader.WriteBool(false));
    EXPECT_EQ(byte, 7);
}

TEST(VyMemSerializer, WriterGrowsAndExposesWhatWasWritten)
{
    VyMemSerializer writer(nullptr, 0, VySerializer::kModeWrite);
    EXPECT_EQ(writer.GetSize(), 0u);
    EXPECT_EQ(writer.GetData(), nullptr);
    // Writes 10000 values of four bytes, 40000 in total, so the buffer has to grow on the way
    // without losing earlier bytes. The last value starts at 39996.
    for (std::int32_t i = 0; i < 10000; ++i)
        ASSERT_TRUE(writer.WriteInt32(i));
    ASSERT_EQ(writer.GetSize(), 40000u);
    std::int32_t last = 0;
    std::memcpy(&last, writer.GetData() + 39996, 4);
    EXPECT_EQ(last, 9999);

    // Rewound and written again, the bytes are overwritten in place.
    writer.Rewind();
    ASSERT_TRUE(writer.WriteInt32(-1));
    EXPECT_EQ(writer.GetSize(), 40000u);
    std::int32_t value = 0;
    // Reading and writing share one position. After four bytes were overwritten it stands at 4,
    // where the second value, 1, is still unchanged.
    ASSERT_TRUE(writer.ReadInt32(&value));
    EXPECT_EQ(value, 1);
}

// A stream over a vector with nothing but the five raw operations: every typed value goes through
// the base's forms, which the memory stream's own inline forms must match byte for byte.
class BaseFormsStream final : public VySerializer
{
public:
    BaseFormsStream() : VySerializer(kModeWrite) {}
    explicit BaseFormsStream(Bytes bytes) : VySerializer(kModeRead), bytes_(std::move(bytes)) {}

    bool IsValid() const override { return true; }
    void Rewind() override { position_ = 0; }
    bool WriteRaw(const void* data, std::uint64_t length) override
    {
        if (GetMode() == kModeRead)
            return false;
        const auto* from = static_cast<const std::uint8_t*>(data);
        // Grows only when the write passes the end. At position 0 of 40 bytes, a write of 4
        // replaces the first four and the size stays 40.
        if (position_ + length > bytes_.size())
            bytes_.resize(position_ + length);
        std::copy(from, from + length, bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
        position_ += length;
        return true;
    }
    bool ReadRaw(void* buffer, std::uint64_t length) override
    {
        // The subtraction cannot wrap because the position never passes the size, whereas adding a
        // very large length to the position could. A failed read leaves the position where it was.
        if (length > bytes_.size() - position_)
            return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), length, static_cast<std::uint8_t*>(buffer));
        position_ += length;
        return true;
    }
    void StepBack(std::uint64_t length) override
    {
        // A step larger than the position is ignored entirely, the behaviour the fixture's tests
        // expect of the other two streams.
        if (position_ >= length)
            position_ -= length;
    }
    std::uint32_t GetRemaining() override { return static_cast<std::uint32_t>(bytes_.size() - position_); }

    const Bytes& GetBytes() const { return bytes_; }

private:
    Bytes bytes_;
    // Shared by reads and writes. Every operation keeps it between 0 and the size of bytes_, and
    // ReadRaw depends on that.
    std::uint64_t position_ = 0;
};

// Writes a table of mixed values (texts of every length across the buffer's growth steps, empty
// ones, zero bytes, a rewrite after rewinding) to a stream; false at the first failed write.
bool WriteMixedTable(VySerializer& stream)
{
    bool ok = true;
    for (std::int32_t i = 0; i < 600 && ok; ++i) {
        // The lengths run from 0 to 299 twice. The text is empty at i = 0 and i = 300, where i % 7
        // is 0 and 6, so the zero byte below is always put over an existing character.
        std::string text(static_cast<std::size_t>(i % 300), static_cast<char>('a' + i % 26));
        if (i % 7 == 3)
            text[text.size() / 2] = '\0';
        // The numbers cover both signs and the upper ranges: the int32 runs from -300 to 299, the
        // int64 is shifted past 32 bits, and the uint32 reaches 0xFFFFFFFF when i % 16 is 15.
        ok = stream.WriteInt32(i - 300) && stream.WriteDouble(i * 0.25) && stream.WriteString(text) &&
             stream.WriteBool(i % 2 == 0) && stream.WriteString(i % 5 == 0 ? std::string() : "item-" + std::to_string(i)) &&
             stream.WriteInt64(-static_cast<std::int64_t>(i) << 33) && stream.WriteUInt32(0xFFFFFFF0u + static_cast<std::uint32_t>(i % 16));
    }
    // Rewound, the first values are written over in place: the size stays the furthest byte.
    stream.Rewind();
    // The two strings take 8 and 5004 bytes with their lengths, so the first 5012 bytes of the
    // table are replaced and the rest stays.
    return ok && stream.WriteString("over") && stream.WriteString(std::string(5000, 'z'));
}

// Reads a stream to its end as alternating strings and int32 values, recording every result, so
// that two streams over the same bytes must give the same record.
std::vector<std::string> ReadAsStringsAndInts(VySerializer& stream)
{
    std::vector<std::string> record;
    // The loop normally ends when no int32 can be read; the bound stops it if a faulty stream
    // keeps reporting success without moving.
    for (int guard = 0; guard < 10000; ++guard) {
        // Recorded after a failed read too, so a stream that alters the target on failure gives a
        // different record.
        std::string text = "unchanged";
        const bool read = stream.ReadString(text);
        record.push_back((read ? "s:" : "fail:") + text);
        std::int32_t value = 0;
        // Read even after a failed string. Its value depends on where that failure left the
        // position, so a difference between two streams shows up here.
        const bool number = stream.ReadInt32(&value);
        record.push_back(number ? "i:" + std::to_string(value) : "end");
        if (!number)
            break;
    }
    record.push_back("left:" + std::to_string(stream.GetRemaining()));
    return record;
}

TEST(VyMemSerializer, OwnFormsGiveTheBaseFormsBytesAndReads)
{
    VyMemSerializer memory(nullptr, 0, VySerializer::kModeWrite);
    BaseFormsStream base;
    ASSERT_TRUE(WriteMixedTable(memory));
    ASSERT_TRUE(WriteMixedTable(base));
    const Bytes written(memory.GetData(), memory.GetData() + memory.GetSize());
    // Compares the complete output, including the part written over after the rewind, before
    // anything is read.
    ASSERT_EQ(written, base.GetBytes());

    // Read back as written.
    VyMemSerializer reader(written.data(), written.size(), VySerializer::kModeRead);
    std::string text;
    ASSERT_TRUE(reader.ReadString(text));
    EXPECT_EQ(text, "over");
    ASSERT_TRUE(reader.ReadString(text));
    EXPECT_EQ(text, std::string(5000, 'z'));

    // Over other bytes (lengths that run past the end, a truncated length) both read alike: the
    // same values, the same failures, the same position after each.
    const std::vector<Bytes> others = {
        written,
        Bytes(written.begin(), written.begin() + 1000),
        {0x05, 0, 0, 0, 'a', 'b'},
        {0x02, 0, 0, 0, 'a', 0, 0x07, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x00, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0},
    };
    for (std::size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(i);
        VyMemSerializer fast(others[i].data(), others[i].size(), VySerializer::kModeRead);
        BaseFormsStream slow(others[i]);
        // Example with the fourth input: the string is 'a' and a zero byte, the int32 is 7, the
        // length 0xFFFFFFFF then fails after its four bytes are consumed, and the record closes
        // with "end" and "left:0".
        EXPECT_EQ(ReadAsStringsAndInts(fast), ReadAsStringsAndInts(slow));
    }

    // A writer in read mode writes nothing, as the base.
    const std::uint8_t byte = 1;
    VyMemSerializer readOnly(&byte, 1, VySerializer::kModeRead);
    EXPECT_FALSE(readOnly.WriteString("x"));
    EXPECT_EQ(readOnly.GetSize(), 1u);
}

} // namespace
