// The stored records of annotation shapes: golden bytes of both kinds, the old record version,
// reserved values, damaged records and creation by kind.

#include "AnnotTestSupport.h"
#include "LargestAllocation.h"

#include "common/VyMemSerializer.h"
#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using annot_test::ByteBuilder;
using annot_test::Bytes;

// The shape record of the golden text note, from the kind to the author password; version 2.
ByteBuilder TextBaseRecord(std::uint32_t version = 2)
{
    // Six integers of 4 bytes come first, which fixes the offsets used below: kind at 0, version
    // at 4, reserved values at 8 and 16, and the byte count of the author name at 24.
    ByteBuilder b;
    b.I32(1).U32(version).I32(0).I32(0x101).I32(0).I32(7).WStr(L"Ann");
    // Only version 1 stores the two times in 4 bytes each; any other version has 8 bytes each, so
    // the fields after them shift by 8 bytes in total.
    if (version == 1)
        b.U32(1700000000).U32(1700000100);
    else
        b.I64(1700000000).I64(1700000100);
    b.F64(10.5).F64(20).F64(1).F64(0).F64(0).F64(1).F64(2).WStr(L"pw");
    return b;
}

Bytes GoldenText(std::uint32_t version = 2)
{
    return TextBaseRecord(version)
        .U32(1)
        .F64(100)
        .F64(50)
        .F64(1)
        .F64(1)
        .F64(0.5)
        .F64(1)
        .F64(14)
        .WStr(L"Hi\nthere")
        .F64(0)
        .F64(0)
        .F64(1)
        .F64(1)
        .Get();
}

Bytes GoldenStroke()
{
    // The record ends with the point count and three points of two doubles, so the count starts 3
    // * 16 + 4 = 52 bytes before the end.
    return ByteBuilder()
        .I32(2).U32(2).I32(0).I32(0x202).I32(0).I32(0).WStr(L"").I64(5).I64(6)
        .F64(0).F64(0).F64(0).F64(0).F64(0).F64(1).F64(3).WStr(L"")
        .U32(1).U32(3).F64(0).F64(0).F64(10).F64(0).F64(20).F64(0)
        .Get();
}

std::unique_ptr<VyAnnotTextShape> MakeGoldenText()
{
    auto text = std::make_unique<VyAnnotTextShape>(10.5, 20, 100, 50);
    text->SetSpreadUID(0x101);
    text->SetAuthor(7, L"Ann", L"pw");
    text->SetCreated(1700000000);
    // The setters that follow do not stamp the note, or this time would no longer match the golden
    // bytes.
    text->SetModified(1700000100);
    text->SetColour(1, 0, 0, 1);
    text->SetLineWidth(2);
    text->SetBackgroundColour(1, 1, 0.5, 1);
    text->SetFontSize(14);
    text->SetText(L"Hi\nthere");
    text->SetTextColour(0, 0, 1, 1);
    return text;
}

// Takes any serializable object, and the buffer is copied before the serializer that owns it goes
// away.
Bytes Written(const VySerializable& record)
{
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    EXPECT_TRUE(record.Write(out));
    return Bytes(out.GetData(), out.GetData() + out.GetSize());
}

// Doubles are stored whole, so exact comparison is right. Blue is the channel checked for the
// background and the text because there the golden values, 0.5 and 1, differ from those of a new
// note, 1 and 0.
void ExpectSameText(const VyAnnotTextShape& a, const VyAnnotTextShape& b)
{
    EXPECT_EQ(a.GetSpreadUID(), b.GetSpreadUID());
    EXPECT_EQ(a.GetAuthorId(), b.GetAuthorId());
    EXPECT_EQ(a.GetAuthorName(), b.GetAuthorName());
    EXPECT_EQ(a.GetAuthorPassword(), b.GetAuthorPassword());
    EXPECT_EQ(a.GetCreated(), b.GetCreated());
    EXPECT_EQ(a.GetModified(), b.GetModified());
    EXPECT_EQ(a.GetX(), b.GetX());
    EXPECT_EQ(a.GetY(), b.GetY());
    EXPECT_EQ(a.GetColour().red, b.GetColour().red);
    EXPECT_EQ(a.GetColour().alpha, b.GetColour().alpha);
    EXPECT_EQ(a.GetLineWidth(), b.GetLineWidth());
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetHeight(), b.GetHeight());
    EXPECT_EQ(a.GetBackgroundColour().blue, b.GetBackgroundColour().blue);
    EXPECT_EQ(a.GetFontSize(), b.GetFontSize());
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_EQ(a.GetTextColour().blue, b.GetTextColour().blue);
}

TEST(VyAnnotShapeRecord, TextNoteWritesTheGoldenBytesAndReadsThemBack)
{
    const auto text = MakeGoldenText();
    EXPECT_EQ(Written(*text), GoldenText());

    const Bytes golden = GoldenText();
    VyMemSerializer in(golden.data(), golden.size(), VySerializer::kModeRead);
    // Built with zeros so that the position and size compared below can only come from the record.
    VyAnnotTextShape read(0, 0, 0, 0);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(in.GetRemaining(), 0u);
    ExpectSameText(read, *text);
    // The lines are not stored, so a note that was just read has to be laid out before it can be
    // drawn.
    EXPECT_TRUE(read.IsLayoutDirty());
}

TEST(VyAnnotShapeRecord, StrokeWritesTheGoldenBytesAndReadsThemBack)
{
    VyAnnotBezier stroke(0, 0);
    stroke.SetSpreadUID(0x202);
    stroke.SetCreated(5);
    stroke.SetModified(6);
    stroke.SetLineWidth(3);
    stroke.AddPoint(10, 0);
    stroke.AddPoint(20, 0);
    EXPECT_EQ(Written(stroke), GoldenStroke());

    const Bytes golden = GoldenStroke();
    VyMemSerializer in(golden.data(), golden.size(), VySerializer::kModeRead);
    // The constructor already puts one point, (99, 99), on the path. Reading must replace it:
    // three points are expected, not four.
    VyAnnotBezier read(99, 99);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(in.GetRemaining(), 0u);
    ASSERT_EQ(read.GetPoints().size(), 3u);
    EXPECT_EQ(read.GetPoints()[2], VyAnnotPoint(20, 0));
    // Control points are not in the record either; they are worked out again from the points, two
    // for these three.
    EXPECT_EQ(read.GetControlPoints().size(), 2u);
    EXPECT_EQ(read.GetLineWidth(), 3);
    EXPECT_EQ(read.GetSpreadUID(), 0x202);
    EXPECT_EQ(read.GetCreated(), 5);
}

TEST(VyAnnotShapeRecord, VersionOneTimesAreUnsignedAndReadAsVersionTwoOnWriting)
{
    ByteBuilder old;
    old.I32(1).U32(1).I32(0).I32(0).I32(0).I32(0).WStr(L"");
    // These bytes are 0x80000000 in little-endian order. Read as unsigned they give 2147483648, or
    // 1 << 31; a signed 32-bit read would turn the time negative.
    old.Append({0x00, 0x00, 0x00, 0x80}).U32(0xFFFFFFFF);
    old.F64(0).F64(0).F64(0).F64(0).F64(0).F64(1).F64(0).WStr(L"");
    old.U32(1).F64(1).F64(1).F64(1).F64(1).F64(1).F64(1).F64(12).WStr(L"").F64(0).F64(0).F64(0).F64(1);
    VyMemSerializer in(old.Get().data(), old.Get().size(), VySerializer::kModeRead);
    VyAnnotTextShape read(0, 0, 0, 0);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.GetCreated(), std::int64_t{1} << 31);
    EXPECT_EQ(read.GetModified(), std::int64_t{0xFFFFFFFF});
    const Bytes again = Written(read);
    // Byte 4 is the lowest byte of the version.
    EXPECT_EQ(again[4], 2) << "a record is always written as version 2";
}

TEST(VyAnnotShapeRecord, AnyOtherVersionReadsTheWideTimes)
{
    // An unknown version is not refused: 0, 3, 7 and the largest value all take the layout of
    // version 2, and writing replaces the number with 2.
    for (std::uint32_t version : {0u, 3u, 7u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        const Bytes bytes = GoldenText(version);
        VyMemSerializer in(bytes.data(), bytes.size(), VySerializer::kModeRead);
        VyAnnotTextShape read(0, 0, 0, 0);
        ASSERT_TRUE(read.Read(in));
        EXPECT_EQ(read.GetCreated(), 1700000000);
        EXPECT_EQ(read.GetModified(), 1700000100);
        EXPECT_EQ(Written(read), GoldenText(2));
    }
}

TEST(VyAnnotShapeRecord, ReservedValuesSurviveARoundTrip)
{
    Bytes bytes = GoldenText();
    // Only the lowest byte of each integer changes. The reader must carry both values along
    // without interpreting them, so that the record is written back byte for byte.
    bytes[8] = 0x2A;  // reserved 1
    bytes[16] = 0x99; // reserved 2
    VyMemSerializer in(bytes.data(), bytes.size(), VySerializer::kModeRead);
    VyAnnotTextShape read(0, 0, 0, 0);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.GetReserved1(), 0x2A);
    EXPECT_EQ(read.GetReserved2(), 0x99);
    EXPECT_EQ(Written(read), bytes);
}

TEST(VyAnnotShapeRecord, EveryCutRecordFails)
{
    for (const Bytes& golden : {GoldenText(), GoldenStroke()}) {
        // Lengths 0 to 3 cut the kind itself and later ones the fields. In each case the result is
        // null, not a half-filled shape.
        for (std::size_t length = 0; length < golden.size(); ++length) {
            SCOPED_TRACE(length);
            VyMemSerializer in(golden.data(), length, VySerializer::kModeRead);
            EXPECT_EQ(VyAnnotShape::CreateFromSerializer(in), nullptr);
        }
    }
}

TEST(VyAnnotShapeRecord, BogusCountsFailWithoutAllocating)
{
    Bytes longName = GoldenText();
    // With the top byte left at 0 the count becomes 0x00FFFFFF, nearly 16 MiB, far beyond the
    // record.
    longName[24] = 0xFF; // the author name's byte count, past the end
    longName[25] = 0xFF;
    longName[26] = 0xFF;
    Bytes manyPoints = GoldenStroke();
    const std::size_t countAt = manyPoints.size() - 3 * 16 - 4;
    // The count becomes 4294967295, which at 16 bytes a point does not fit 32 bits, so a check
    // done in 32-bit arithmetic could wrap.
    for (std::size_t i = 0; i < 4; ++i)
        manyPoints[countAt + i] = 0xFF;
    Bytes morePoints = GoldenStroke();
    // The near miss: 4 points need 64 bytes and 48 remain.
    morePoints[countAt] = 4; // one point more than there is

    for (const Bytes& bytes : {longName, manyPoints, morePoints}) {
        VyMemSerializer in(bytes.data(), bytes.size(), VySerializer::kModeRead);
        VyAnnotBezier stroke(1, 2);
        // Tracking covers the read alone. The buffers, the serializer and the stroke are made
        // before it starts, so their allocations do not count.
        gLargestAllocation = 0;
        gTrackAllocations = true;
        // The first byte is the lowest one of the kind. A text record goes through creation by
        // kind, while a stroke record is read into the existing stroke, which shows whether a
        // failed read touches its path.
        const bool read = bytes[0] == 1 ? VyAnnotShape::CreateFromSerializer(in) != nullptr
                                        : stroke.Read(in);
        gTrackAllocations = false;
        EXPECT_FALSE(read);
        // The limit leaves room for the small allocations of a normal read, but not for a buffer
        // sized from a bogus count.
        EXPECT_LT(gLargestAllocation.load(), 4096u) << "a large buffer was requested";
        ASSERT_EQ(stroke.GetPoints().size(), 1u) << "the path stays unchanged";
        EXPECT_EQ(stroke.GetPoints()[0], VyAnnotPoint(1, 2));
    }
}

// The last row holds one sound shape so that the reader gets as far as the deleted count,
// 268435456. Reserving that many 8-byte pointers would ask for 2 GiB before a single deleted shape
// was read.
TEST(VyAnnotShapeRecord, BogusLayerCountsFailWithoutAllocating)
{
    const Bytes text = GoldenText();
    // Shape count, then deleted count, each bogus while the other is 0.
    const Bytes rows[] = {
        ByteBuilder().I32(1).I32(-1).I32(0).Get(),
        ByteBuilder().I32(1).I32(0x7FFFFFFF).Append(text).I32(0).Get(),
        ByteBuilder().I32(1).I32(0).I32(-7).Get(),
        ByteBuilder().I32(1).I32(1).Append(text).I32(0x10000000).I32(1).Append(text).Get(),
    };
    for (const Bytes& bytes : rows) {
        VyAnnotLayer layer(nullptr);
        VyMemSerializer in(bytes.data(), bytes.size(), VySerializer::kModeRead);
        gLargestAllocation = 0;
        gTrackAllocations = true;
        // The layer is built without an owner, so reading must cope with having nobody to notify.
        const bool read = layer.Read(in);
        gTrackAllocations = false;
        EXPECT_FALSE(read);
        EXPECT_LT(gLargestAllocation.load(), 4096u) << "a large buffer was requested";
        std::vector<VyAnnotShape*> deleted;
        layer.GetDeletedShapes(deleted);
        EXPECT_TRUE(deleted.empty());
    }
}

TEST(VyAnnotShapeRecord, CreateFromSerializerMakesTheStoredKindOnly)
{
    const Bytes text = GoldenText();
    VyMemSerializer textIn(text.data(), text.size(), VySerializer::kModeRead);
    const auto readText = VyAnnotShape::CreateFromSerializer(textIn);
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readText->GetKind(), VyAnnotShape::kTextKind);

    const Bytes stroke = GoldenStroke();
    VyMemSerializer strokeIn(stroke.data(), stroke.size(), VySerializer::kModeRead);
    const auto readStroke = VyAnnotShape::CreateFromSerializer(strokeIn);
    ASSERT_NE(readStroke, nullptr);
    EXPECT_EQ(readStroke->GetKind(), VyAnnotShape::kBezierKind);

    // Only kinds 1 and 2 exist; these values lie on both sides of them. The rest of the record
    // stays sound, so the kind alone causes the failure.
    for (std::int32_t kind : {0, 3, 99, -1}) {
        Bytes other = GoldenText();
        std::memcpy(other.data(), &kind, 4);
        VyMemSerializer in(other.data(), other.size(), VySerializer::kModeRead);
        EXPECT_EQ(VyAnnotShape::CreateFromSerializer(in), nullptr) << kind;
        EXPECT_EQ(VyAnnotShape::Create(kind), nullptr) << kind;
    }
}

TEST(VyAnnotShapeRecord, TouchStampsFromTheClock)
{
    // The clock is shared by all shapes, so this test must put the real one back before it ends.
    VyAnnotShape::SetClock([] { return std::int64_t{1000}; });
    VyAnnotTextShape text(0, 0, 10, 10);
    text.Touch();
    // The first stamp fills both times because the creation time is still 0; the second, at 2000,
    // moves only the modification time.
    EXPECT_EQ(text.GetCreated(), 1000);
    EXPECT_EQ(text.GetModified(), 1000);
    VyAnnotShape::SetClock([] { return std::int64_t{2000}; });
    text.Touch();
    EXPECT_EQ(text.GetCreated(), 1000);
    EXPECT_EQ(text.GetModified(), 2000);
    // Null restores the running clock, whose time must lie beyond the golden 1700000000.
    VyAnnotShape::SetClock(nullptr);
    text.Touch();
    EXPECT_GT(text.GetModified(), 1700000000);
}

} // namespace
