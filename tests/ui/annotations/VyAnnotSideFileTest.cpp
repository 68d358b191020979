// The annotation side file of a document: its path, its bytes, reading it back and damaged files.

#include "AnnotTestHost.h"
#include "SeededProperty.h"

#include "host/base/IDFile.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace annottest
{
namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Appends the value's raw memory, so the bytes come out in the machine's own order: on a
// little-endian machine the 32-bit value 1 becomes 01 00 00 00. The width written is the size of
// T, which makes the caller's type part of the file format.
template <class T>
void Put(Bytes& bytes, T value)
{
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// Builds file contents field by field. Each method returns the writer, so a chain reads in file
// order, and the parameter type fixes the width: a literal 1 takes 4 bytes in I32 and 8 in F64. No
// padding goes between fields.
struct Writer
{
    Bytes bytes;
    Writer& I32(std::int32_t v) { Put(bytes, v); return *this; }
    Writer& U32(std::uint32_t v) { Put(bytes, v); return *this; }
    Writer& I64(std::int64_t v) { Put(bytes, v); return *this; }
    Writer& F64(double v) { Put(bytes, v); return *this; }
    Writer& Colour(double r, double g, double b, double a) { return F64(r).F64(g).F64(b).F64(a); }
    // Byte count, then UTF-16LE code units (ASCII here).
    Writer& WStr(const std::string& text)
    {
        // The count is in bytes, not characters: "ann" gives 6 and then three 2-byte units, 10
        // bytes in all. An empty text still writes its count of 0.
        U32(static_cast<std::uint32_t>(text.size() * 2));
        for (const char c : text)
            Put(bytes, static_cast<std::uint16_t>(c));
        return *this;
    }
    // The common shape record: kind, version 2, reserved, spread UID, reserved, author, times,
    // position, black colour, line width 0 and an empty password.
    Writer& Shape(std::int32_t kind, double x, double y, std::int64_t created, std::int64_t modified)
    {
        // The record takes 110 bytes: 24 for the six integers, 10 for "ann", 16 for the times, 16
        // for the position, 32 for the colour, 8 for the width and 4 for the empty text. The
        // author is fixed, so a shape compared with it must belong to user 7 named "ann".
        return I32(kind).U32(2).I32(0).I32(0).I32(0).I32(7).WStr("ann").I64(created).I64(modified).F64(x).F64(y)
            .Colour(0, 0, 0, 1).F64(0).WStr("");
    }
};

// A file that cannot be opened gives an empty result here, so it is the caller's comparison that
// reports it. Binary mode keeps bytes that look like line ends unchanged.
Bytes ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream closes when the function returns, so the bytes are in the file before a test goes on
// to load it.
void WriteBytes(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Drives IVyAnnotDoc on documents saved in the home folder. Fill puts known shapes in the spread
// layers, SaveFile writes them, and Golden gives the bytes expected, built without the code under
// test. The document made last has a special part: its builder supplies the spread UIDs for
// LayerOf and mostly for the tests too, so the order in which documents are created matters.
class VyAnnotSideFileTest : public AnnotTestHost
{
protected:
    VyAnnotSideFileTest() : AnnotTestHost(false) {}

    // A two-spread document saved as the file, front from now on.
    hs::UIDRef SavedTwoSpreadDocument(const std::string& name)
    {
        // The vector holds pointers, so the builder reference below stays valid when later
        // documents make the vector grow, and earlier documents stay alive until the test ends.
        documents_.push_back(std::make_unique<hs::DocBuilder>());
        hs::DocBuilder& builder = *documents_.back();
        builder.AddSpread(1);
        // A new builder already has one spread, so adding one makes two. These checks are EXPECT
        // because an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(builder.GetSpreads().size(), 2u);
        EXPECT_EQ(host_->GetDocuments().SaveAs(builder.GetDocument(), hs::IDFile(home_.Path() / name)), hs::kSuccess);
        return builder.GetDocument();
    }
    hs::InterfacePtr<IVyAnnotDoc> AnnotationsOf(const hs::UIDRef& document)
    {
        return hs::InterfacePtr<IVyAnnotDoc>(document, IVyAnnotDoc::kDefaultIID);
    }
    // Joins the given document's database with a spread UID of the newest document. For an older
    // document this finds the right layer only while both have the same spread UIDs. An index out
    // of range throws from at().
    VyAnnotLayer& LayerOf(const hs::UIDRef& document, int index)
    {
        const hs::UID spread = documents_.back()->GetSpreads().at(index);
        const hs::InterfacePtr<IVyAnnotDataPersist> data(hs::UIDRef(document.GetDataBase(), spread),
                                                         IVyAnnotDataPersist::kDefaultIID);
        // The interface pointer is released on return, so the reference relies on the spread's
        // data keeping the layer alive.
        return *data->GetAnnotLayer();
    }
    // A note on the first spread, and a deleted stroke on the second.
    void Fill(const hs::UIDRef& document)
    {
        auto note = std::make_unique<VyAnnotTextShape>(10, 20, 30, 40);
        note->SetAuthor(7, L"ann", L"");
        note->SetText(L"hi");
        note->SetCreated(100);
        note->SetModified(200);
        LayerOf(document, 0).AddShape(std::move(note));
        auto stroke = std::make_unique<VyAnnotBezier>(3, 4);
        stroke->AddPoint(5, 6);
        stroke->SetAuthor(7, L"ann", L"");
        // AddShape takes the ownership away, so the raw pointer is taken first; SelectShape needs
        // it to name the shape to delete.
        VyAnnotShape* deleted = stroke.get();
        LayerOf(document, 1).AddShape(std::move(stroke));
        LayerOf(document, 1).SelectShape(deleted);
        LayerOf(document, 1).DeleteSelected();
    }
    // The side file of Fill, by hand: file version, record count, then per spread its UID and layer.
    Bytes Golden(const std::vector<hs::UID>& spreads)
    {
        // The whole file is 404 bytes: 8 of header, 226 for the first spread and 170 for the
        // second.
        Writer w;
        w.I32(1).U32(2);
        // After the UID and a 1 comes the number of shapes, here one. The deleted shapes have a
        // count of their own after the last shape, the 0 written below.
        w.U32(spreads[0]).I32(1).I32(1);
        // Fill sets neither the two colours nor the font size 12, so these pin the values a new
        // note starts with.
        w.Shape(1, 10, 20, 100, 200).U32(1).F64(30).F64(40).Colour(1, 1, 1, 1).F64(12).WStr("hi").Colour(0, 0, 0, 1);
        w.I32(0);
        // No shapes, then one deleted. A deleted shape has one more integer, this 2, ahead of its
        // common record; a shape that is not deleted has none.
        w.U32(spreads[1]).I32(1).I32(0).I32(1).I32(2);
        // The times are 0 because Fill sets none, which also pins that deleting does not stamp
        // them. The second 2 counts the points: the constructor's (3, 4) and the added (5, 6).
        w.Shape(2, 3, 4, 0, 0).U32(1).U32(2).F64(3).F64(4).F64(5).F64(6);
        return w.bytes;
    }

    std::vector<std::unique_ptr<hs::DocBuilder>> documents_;
};

TEST_F(VyAnnotSideFileTest, PathBesideTheDocumentFile)
{
    const hs::UIDRef document = SavedTwoSpreadDocument("p1(00001).indd");
    // Only the extension changes; the bracketed number in the name stays.
    EXPECT_EQ(fs::path(AnnotationsOf(document)->GetFilePath()), home_.Path() / "p1(00001).vyal");
}

TEST_F(VyAnnotSideFileTest, ANeverSavedDocumentHasNoSideFile)
{
    // Built outside SavedTwoSpreadDocument, so it has no file for a path to be derived from.
    hs::DocBuilder unsaved;
    const hs::InterfacePtr<IVyAnnotDoc> annotations = AnnotationsOf(unsaved.GetDocument());
    EXPECT_EQ(annotations->GetFilePath(), L"");
    EXPECT_FALSE(annotations->SaveFile());
    EXPECT_FALSE(annotations->LoadFile());
}

TEST_F(VyAnnotSideFileTest, WritesTheHandBuiltBytesAndReadsThemBackIntoAFreshCopy)
{
    const hs::UIDRef document = SavedTwoSpreadDocument("first.indd");
    Fill(document);
    ASSERT_TRUE(AnnotationsOf(document)->SaveFile());
    const std::vector<hs::UID> spreads = documents_.back()->GetSpreads();
    const Bytes written = ReadBytes(home_.Path() / "first.vyal");
    EXPECT_EQ(written, Golden(spreads));

    // The same structure in a second document gives the same spread UIDs.
    const hs::UIDRef copy = SavedTwoSpreadDocument("copy.indd");
    // Records are matched to spreads by UID. With other UIDs LoadFile would still succeed but load
    // nothing, and the checks below would fail for a misleading reason.
    ASSERT_EQ(documents_.back()->GetSpreads(), spreads);
    fs::copy_file(home_.Path() / "first.vyal", home_.Path() / "copy.vyal");
    ASSERT_TRUE(AnnotationsOf(copy)->LoadFile());
    std::vector<VyAnnotShape*> shapes, deleted;
    AnnotationsOf(copy)->GetShapes(shapes);
    AnnotationsOf(copy)->GetDeletedShapes(deleted);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(static_cast<VyAnnotTextShape*>(shapes[0])->GetText(), L"hi");
    EXPECT_EQ(deleted[0]->GetKind(), VyAnnotShape::kBezierKind);
    // Saving the copy again covers the fields not checked one by one: a value lost in reading
    // would change the bytes.
    ASSERT_TRUE(AnnotationsOf(copy)->SaveFile());
    EXPECT_EQ(ReadBytes(home_.Path() / "copy.vyal"), written);
}

TEST_F(VyAnnotSideFileTest, WritingFailsAtASpreadWithoutData)
{
    const hs::UIDRef document = SavedTwoSpreadDocument("gap.indd");
    // The first spread keeps its data, so one spread without data is enough to fail the save.
    FakeAnnotDataPersist::NoData().insert(documents_.back()->GetSpreads()[1]);
    EXPECT_FALSE(AnnotationsOf(document)->SaveFile());
}

TEST_F(VyAnnotSideFileTest, RecordsOfUnknownSpreadsLoadNothingAndSucceed)
{
    const hs::UIDRef document = SavedTwoSpreadDocument("unknown.indd");
    Writer w;
    // The record is complete, a stroke with 0 points and no deleted shapes, so the unknown UID is
    // the only thing unusual about it.
    w.I32(1).U32(1).U32(0x7FFFFF).I32(1).I32(1).Shape(2, 3, 4, 0, 0).U32(1).U32(0).I32(0);
    WriteBytes(home_.Path() / "unknown.vyal", w.bytes);
    EXPECT_TRUE(AnnotationsOf(document)->LoadFile());
    std::vector<VyAnnotShape*> shapes;
    AnnotationsOf(document)->GetShapes(shapes);
    EXPECT_THAT(shapes, IsEmpty());
}

// A file cut inside its second record fails, and the annotations the document holds stay as they
// were: the first record, read whole, does not replace the first spread's note either.
TEST_F(VyAnnotSideFileTest, ACutSideFileFailsAndChangesNoAnnotation)
{
    const hs::UIDRef document = SavedTwoSpreadDocument("cut.indd");
    auto mine = std::make_unique<VyAnnotTextShape>(1, 2, 3, 4);
    mine->SetText(L"mine");
    LayerOf(document, 0).AddShape(std::move(mine));
    // Uses this document's own UIDs, so the first record does match the spread holding "mine" and
    // would replace it if records were applied while reading.
    Bytes bytes = Golden(documents_.back()->GetSpreads());
    // Cuts 404 bytes to 392. The last 16 bytes are the point (5, 6), so reading stops after 4 of
    // the 8 bytes of the 5.
    bytes.resize(bytes.size() - 12);  // inside the second spread's deleted stroke
    WriteBytes(home_.Path() / "cut.vyal", bytes);
    EXPECT_FALSE(AnnotationsOf(document)->LoadFile());
    std::vector<VyAnnotShape*> shapes, deleted;
    AnnotationsOf(document)->GetShapes(shapes);
    AnnotationsOf(document)->GetDeletedShapes(deleted);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(static_cast<VyAnnotTextShape*>(shapes[0])->GetText(), L"mine");
    EXPECT_THAT(deleted, IsEmpty());
}

// Loading the side file replaces what the spreads hold: the document's own file loaded again, or a
// file loaded twice, leaves one copy of each shape.
TEST_F(VyAnnotSideFileTest, LoadingReplacesTheAnnotationsOfTheSpreads)
{
    const hs::UIDRef document = SavedTwoSpreadDocument("again.indd");
    Fill(document);
    ASSERT_TRUE(AnnotationsOf(document)->SaveFile());
    const Bytes written = ReadBytes(home_.Path() / "again.vyal");
    ASSERT_TRUE(AnnotationsOf(document)->LoadFile());
    // If loading appended, the note of Fill and two loads would make three.
    ASSERT_TRUE(AnnotationsOf(document)->LoadFile());
    // Collected only after the loads, as a load replaces the shapes and earlier pointers would not
    // name the new ones.
    std::vector<VyAnnotShape*> shapes, deleted;
    AnnotationsOf(document)->GetShapes(shapes);
    AnnotationsOf(document)->GetDeletedShapes(deleted);
    EXPECT_EQ(shapes.size(), 1u);
    EXPECT_EQ(deleted.size(), 1u);
    ASSERT_TRUE(AnnotationsOf(document)->SaveFile());
    EXPECT_EQ(ReadBytes(home_.Path() / "again.vyal"), written);
}

TEST_F(VyAnnotSideFileTest, AMissingSideFileDoesNotLoad)
{
    const hs::UIDRef document = SavedTwoSpreadDocument("missing.indd");
    EXPECT_FALSE(AnnotationsOf(document)->LoadFile());
}

// ---- Generated annotations ----

VyAnnotColour DrawColour()
{
    // Braces evaluate their elements from left to right, so the four draws keep a fixed order.
    // Values outside 0 to 1 are drawn as well: the file has to store a colour as it is.
    return {*rc::gen::arbitrary<double>(), *rc::gen::arbitrary<double>(), *rc::gen::arbitrary<double>(),
            *rc::gen::arbitrary<double>()};
}

// A note or a stroke with every stored field drawn.
std::unique_ptr<VyAnnotShape> DrawShape()
{
    std::unique_ptr<VyAnnotShape> shape;
    if (*rc::gen::arbitrary<bool>()) {
        auto note = std::make_unique<VyAnnotTextShape>(*rc::gen::arbitrary<double>(), *rc::gen::arbitrary<double>(),
                                                       *rc::gen::arbitrary<double>(), *rc::gen::arbitrary<double>());
        note->SetText(*seeded_property::WideText());
        note->SetFontSize(*rc::gen::arbitrary<double>());
        note->SetBackgroundColour(DrawColour());
        note->SetTextColour(DrawColour());
        shape = std::move(note);
    } else {
        auto stroke = std::make_unique<VyAnnotBezier>(*rc::gen::arbitrary<double>(), *rc::gen::arbitrary<double>());
        std::vector<VyAnnotPoint> points;
        for (const auto& [x, y] : *rc::gen::arbitrary<std::vector<std::pair<double, double>>>())
            points.emplace_back(x, y);
        // The drawn list may be empty, which covers a stroke with no points.
        stroke->SetPoints(points);
        shape = std::move(stroke);
    }
    // The setters above need the concrete type; from here on the fields are common to both kinds.
    shape->SetColour(DrawColour());
    shape->SetLineWidth(*rc::gen::arbitrary<double>());
    // The stored UID need not be that of the spread holding the shape, since the record in the
    // file names the spread separately.
    shape->SetSpreadUID(*rc::gen::arbitrary<std::int32_t>());
    shape->SetAuthor(*rc::gen::arbitrary<std::int32_t>(), *seeded_property::WideText(), *seeded_property::WideText());
    shape->SetCreated(*rc::gen::arbitrary<std::int64_t>());
    shape->SetModified(*rc::gen::arbitrary<std::int64_t>());
    return shape;
}

// Shapes and deleted shapes drawn on both spreads of a document, saved to the side file, loaded into a
// copy of the document and saved again, and loaded back into the document itself and saved again:
// the same bytes each time.
TEST_F(VyAnnotSideFileTest, GeneratedAnnotationsComeBackWholeThroughTheSideFile)
{
    // The copy is made first so that the drawn document is the newest, whose spreads LayerOf looks
    // up; equal structure makes the UIDs fit the copy too.
    const hs::UIDRef copy = SavedTwoSpreadDocument("drawn-copy.indd");
    const hs::UIDRef document = SavedTwoSpreadDocument("drawn.indd");
    seeded_property::Check(
        [&] {
            for (int spread = 0; spread < 2; ++spread) {
                // Both documents live through all the runs, so each run starts by emptying what
                // the one before left.
                LayerOf(copy, spread).Clear();
                VyAnnotLayer& layer = LayerOf(document, spread);
                layer.Clear();
                // The upper bound is excluded: 0 to 3 shapes, and below 0 to 2 deleted ones.
                const auto shapes = *rc::gen::inRange(0, 4);
                for (int i = 0; i < shapes; ++i)
                    layer.AddShape(DrawShape());
                const auto deleted = *rc::gen::inRange(0, 3);
                for (int i = 0; i < deleted; ++i) {
                    std::unique_ptr<VyAnnotShape> shape = DrawShape();
                    VyAnnotShape* added = shape.get();
                    layer.AddShape(std::move(shape));
                    layer.SelectShape(added);
                    layer.DeleteSelected();
                }
            }
            RC_ASSERT(AnnotationsOf(document)->SaveFile());
            const Bytes written = ReadBytes(home_.Path() / "drawn.vyal");

            // From the second run on the target exists, and without the overwrite option copy_file
            // would throw.
            fs::copy_file(home_.Path() / "drawn.vyal", home_.Path() / "drawn-copy.vyal",
                          fs::copy_options::overwrite_existing);
            RC_ASSERT(AnnotationsOf(copy)->LoadFile());
            RC_ASSERT(AnnotationsOf(copy)->SaveFile());
            RC_ASSERT(ReadBytes(home_.Path() / "drawn-copy.vyal") == written);

            // The document still holds the shapes it saved, so this load has to replace them;
            // appending would lengthen the next file.
            RC_ASSERT(AnnotationsOf(document)->LoadFile());
            RC_ASSERT(AnnotationsOf(document)->SaveFile());
            RC_ASSERT(ReadBytes(home_.Path() / "drawn.vyal") == written);
        },
        {.cases = 60});
}

} // namespace
} // namespace annottest
