// The annotation side file: its path, its golden bytes over two layers, reading back and damaged
// files.

#include "AnnotTestSupport.h"

#include "TestTemporaryHome.h"
#include "common/VyFileUtils.h"
#include "commonZi/Annotations/AnnotSideFilePath.h"
#include "commonZi/Annotations/AnnotSpreadRecords.h"
#include "commonZi/Annotations/VyAnnotFile.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using annot_test::ByteBuilder;
using annot_test::Bytes;

// A document of spreads in order, some with a layer.
class TestAnnotFile : public VyAnnotFile
{
public:
    bool WriteBody(VySerializer& out) override { return WriteAnnotSpreadRecords(out, spreads); }
    // The reader asks for a layer by the UID found in the file, so the order of the spreads list
    // does not matter for reading. Null tells it that this document has no such spread.
    bool ReadBody(VySerializer& in) override
    {
        return ReadAnnotSpreadRecords(in, [this](std::uint32_t uid) -> VyAnnotLayer* {
            for (const AnnotSpreadLayer& spread : spreads) {
                if (spread.uid == uid)
                    return const_cast<VyAnnotLayer*>(spread.layer);
            }
            return nullptr;
        });
    }
    std::wstring GetPath() override { return path; }

    // The entries point to layers owned by the test, which must outlive each Write and Read.
    std::vector<AnnotSpreadLayer> spreads;
    std::wstring path;
};

// The bytes of the note that Note() builds; the two must change together. The kind comes first,
// the fourth value is spread UID 9, and author 4, "Bo", the times 60 and 61 and the position 5, 6
// follow. Values that Note() does not set, such as the 12, are what a new note holds. The record
// is 208 bytes long, with L"hi" taking eight: a count of 4 and two units of two bytes.
Bytes NoteRecord()
{
    return ByteBuilder()
        .I32(1).U32(2).I32(0).I32(9).I32(0).I32(4).WStr(L"Bo").I64(60).I64(61)
        .F64(5).F64(6).F64(0).F64(0).F64(0).F64(1).F64(1).WStr(L"")
        .U32(1).F64(40).F64(30).F64(1).F64(1).F64(1).F64(1).F64(12).WStr(L"hi").F64(0).F64(0).F64(0).F64(1)
        .Get();
}

// Version 1, two spreads: UID 5 with an empty layer, UID 9 with one note.
Bytes GoldenFile()
{
    return ByteBuilder()
        .I32(1).U32(2)
        .U32(5).I32(1).I32(0).I32(0)
        .U32(9).I32(1).I32(1).Append(NoteRecord()).I32(0)
        .Get();
}

std::unique_ptr<VyAnnotTextShape> Note()
{
    auto note = std::make_unique<VyAnnotTextShape>(5, 6, 40, 30);
    note->SetSpreadUID(9);
    note->SetAuthor(4, L"Bo", L"");
    note->SetCreated(60);
    note->SetModified(61);
    note->SetLineWidth(1);
    note->SetText(L"hi");
    return note;
}

std::size_t ShapeCount(const VyAnnotLayer& layer)
{
    std::vector<VyAnnotShape*> shapes;
    layer.GetShapes(shapes);
    return shapes.size();
}

// The test framework builds a new fixture for each test, so both layers start without shapes.
class AnnotSideFile : public testing::Test
{
protected:
    std::wstring PathOf(const char* name) const { return ToWidePath(folder_.Path() / name); }

    TestTemporaryHome folder_;
    VyAnnotLayer first_{nullptr};
    VyAnnotLayer second_{nullptr};
};

TEST_F(AnnotSideFile, WritesTheGoldenBytesAndReadsThemBackIntoFreshLayers)
{
    // The first layer stays empty, so the golden file also covers a spread without notes.
    second_.AddShape(Note());
    TestAnnotFile file;
    file.path = PathOf("doc.vyal");
    file.spreads = {{5, &first_}, {9, &second_}};
    ASSERT_TRUE(file.Write());
    const std::string written = TestTemporaryHome::ReadFile(folder_.Path() / "doc.vyal");
    EXPECT_EQ(Bytes(written.begin(), written.end()), GoldenFile());

    VyAnnotLayer fresh5(nullptr), fresh9(nullptr);
    TestAnnotFile reader;
    reader.path = file.path;
    // Listed in the opposite order to the file: the layers are filled by UID, not by place.
    reader.spreads = {{9, &fresh9}, {5, &fresh5}};
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.GetVersion(), 1);
    EXPECT_EQ(ShapeCount(fresh5), 0u);
    // Stops the test here unless there is exactly one shape, since shapes[0] is used below.
    ASSERT_EQ(ShapeCount(fresh9), 1u);
    std::vector<VyAnnotShape*> shapes;
    fresh9.GetShapes(shapes);
    EXPECT_EQ(static_cast<VyAnnotTextShape*>(shapes[0])->GetText(), L"hi");
}

// The file holds spreads 5 and 9 and the document has just 77. The note of spread 9 is passed over
// without an error, and the layer of 77 stays empty.
TEST_F(AnnotSideFile, UnknownSpreadsLoadNothingAndSucceed)
{
    const Bytes golden = GoldenFile();
    TestTemporaryHome::WriteFile(folder_.Path() / "doc.vyal", std::string(golden.begin(), golden.end()));
    TestAnnotFile reader;
    reader.path = PathOf("doc.vyal");
    reader.spreads = {{77, &first_}};
    EXPECT_TRUE(reader.Read());
    EXPECT_EQ(ShapeCount(first_), 0u);
}

// What was written before the failure stays in the file: the count of 2, all of spread 5 and the
// bare UID 9.
TEST_F(AnnotSideFile, ASpreadWithoutALayerFailsTheWriteAfterItsUID)
{
    TestAnnotFile file;
    file.path = PathOf("doc.vyal");
    file.spreads = {{5, &first_}, {9, nullptr}};
    EXPECT_FALSE(file.Write());
    const std::string written = TestTemporaryHome::ReadFile(folder_.Path() / "doc.vyal");
    EXPECT_EQ(Bytes(written.begin(), written.end()),
              ByteBuilder().I32(1).U32(2).U32(5).I32(1).I32(0).I32(0).U32(9).Get());
}

TEST_F(AnnotSideFile, NoPathOrNoFileFails)
{
    TestAnnotFile file;
    file.spreads = {{5, &first_}};
    EXPECT_FALSE(file.Write());
    EXPECT_FALSE(file.Read());
    file.path = PathOf("missing.vyal");
    EXPECT_FALSE(file.Read());
    // Writing does not create a folder that is absent.
    file.path = PathOf("no-folder/doc.vyal");
    EXPECT_FALSE(file.Write());
}

struct DamagedFileRow
{
    const char* name;
    Bytes bytes;
    // Shapes expected in the layer of spread 9 after the failed read, wherever that spread stands
    // in the file.
    std::size_t firstShapes;
};

class DamagedSideFile : public testing::TestWithParam<DamagedFileRow>
{
};

// Spreads 9 (first) and 5; the first layer read keeps its note. A damaged file fails rather than
// succeeds with what was read before the damage: success would hide the annotations past it.
TEST_P(DamagedSideFile, FailsWithoutCrashing)
{
    const DamagedFileRow& row = GetParam();
    TestTemporaryHome folder;
    TestTemporaryHome::WriteFile(folder.Path() / "doc.vyal", std::string(row.bytes.begin(), row.bytes.end()));
    VyAnnotLayer layer5(nullptr), layer9(nullptr);
    TestAnnotFile reader;
    reader.path = ToWidePath(folder.Path() / "doc.vyal");
    // Both spreads of the file have a layer here, so a count of 0 comes from the damage and not
    // from an unknown UID.
    reader.spreads = {{5, &layer5}, {9, &layer9}};
    EXPECT_FALSE(reader.Read());
    EXPECT_EQ(ShapeCount(layer9), row.firstShapes);
}

Bytes NoteFirst()
{
    return ByteBuilder().I32(1).U32(2).U32(9).I32(1).I32(1).Append(NoteRecord()).I32(0)
        .U32(5).I32(1).I32(0).I32(0).Get();
}

// Spread 5's layer holds a shape of an unknown kind; spread 9's note after it is never reached.
Bytes DamageBeforeTheNote()
{
    return ByteBuilder().I32(1).U32(2).U32(5).I32(1).I32(1).I32(99).I32(1)
        .U32(9).I32(1).I32(1).Append(NoteRecord()).I32(0).Get();
}

// The drop must not exceed the size, as the unsigned subtraction would wrap round to a huge
// length.
Bytes Cut(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// The spread count follows the four-byte version, hence offset 4; the bytes must already hold both
// values.
Bytes WithCount(Bytes bytes, std::uint32_t count)
{
    std::memcpy(bytes.data() + 4, &count, 4);
    return bytes;
}

// NoteFirst() is 248 bytes: 8 of header, 224 for spread 9 and 16 for spread 5. Cutting 1 byte
// damages spread 5 alone, so the note stays. Cutting 30 removes spread 5 and the last 14 bytes of
// spread 9, which reaches into the note, so none is kept. A count of 3 fails after both spreads
// were read, whereas the huge count fails before the note is loaded.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedSideFile,
    testing::Values(DamagedFileRow{"Empty", {}, 0}, DamagedFileRow{"VersionOnly", ByteBuilder().I32(1).Get(), 0},
                    DamagedFileRow{"CountPastTheEnd", WithCount(NoteFirst(), 3), 1},
                    DamagedFileRow{"HugeCount", WithCount(NoteFirst(), 0xFFFFFFFF), 0},
                    DamagedFileRow{"CutSecondLayer", Cut(NoteFirst(), 1), 1},
                    DamagedFileRow{"CutFirstLayer", Cut(NoteFirst(), 30), 0},
                    DamagedFileRow{"DamagedLayerBeforeANote", DamageBeforeTheNote(), 0}),
    [](const testing::TestParamInfo<DamagedFileRow>& info) { return std::string(info.param.name); });

// A dot counts as the start of an extension just inside the file name and not at its front: the
// dot in the folder "a.b" and the leading one of ".hidden" are left alone and the new extension is
// appended. An empty path stays empty, which Write and Read treat as a failure.
TEST(AnnotSideFilePath, ReplacesTheExtension)
{
    EXPECT_EQ(AnnotSideFilePath(L"/docs/p1(00001).indd"), L"/docs/p1(00001).vyal");
    EXPECT_EQ(AnnotSideFilePath(L"p1(00001).indd"), L"p1(00001).vyal");
    EXPECT_EQ(AnnotSideFilePath(L"/a.b/doc"), L"/a.b/doc.vyal");
    EXPECT_EQ(AnnotSideFilePath(L"/docs/.hidden"), L"/docs/.hidden.vyal");
    EXPECT_EQ(AnnotSideFilePath(L""), L"");
}

} // namespace
